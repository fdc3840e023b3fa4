#pragma once
// One refrigerant: its equation of state, saturation and single-phase state solvers.
//
// Units throughout: K, Pa, kg/m3, J/kg, J/(kg K), m3/kg. Enthalpy and entropy are on the IIR
// reference state (h = 200 kJ/kg, s = 1 kJ/(kg K) for saturated liquid at 0 degC; bubble-point
// liquid for the pseudo-pure blends).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "eos.hpp"
#include "fluid_data.hpp"
#include "fluid_types.hpp"

namespace kelvra::fluids {

class Fluid {
public:
    // Builds the fluid; on failure returns null and says why in `error`.
    static std::unique_ptr<Fluid> create(const FluidData& data, std::string& error);
    // A blend of fixed composition on its mixture model: bubble and dew lines from the phase
    // equilibrium, single-phase states from the model. Its data() holds what the solvers need
    // (name, molar mass, reducing state, the components' common range, the critical point found).
    static std::unique_ptr<Fluid> create_blend(const std::string& name,
                                               std::shared_ptr<const MixtureModel> mixture,
                                               std::string& error);
    ~Fluid();

    const FluidData& data() const { return data_; }
    const std::string& name() const { return data_.name; }
    bool pseudo_pure() const { return data_.pseudo_pure; }
    // The mixture model of a blend, null for a pure or pseudo-pure fluid.
    const MixtureModel* mixture() const { return model_.mixture(); }
    // Bubble and dew lines apart (a pseudo-pure blend, or a blend on its mixture model).
    bool zeotropic() const { return data_.pseudo_pure || mixture() != nullptr; }

    // Critical point of the equation of state itself (for pure fluids the point where
    // dp/drho = d2p/drho2 = 0; for the pseudo-pure blends their published critical point; for a
    // blend on its mixture model the point where its bubble line ends, where liquid and incipient
    // vapour become one: extrapolated from the last bubble points the equilibrium solver finds).
    double T_crit() const { return T_crit_; }
    double p_crit() const { return p_crit_; }
    double rho_crit() const { return rho_crit_molar_ * data_.molar_mass; }
    // Lowest temperature of the saturation lines, and the pressure there.
    double T_min_saturation() const { return T_min_sat_; }
    // Highest temperature the saturation calls answer at: the critical temperature, or for a
    // blend on its mixture model the end of its tabulated lines (a little below it).
    double T_max_saturation() const;

    // --- fast calls (tabulated saturation, good starting values) ---
    Status dew_pressure(double T, double& p) const;
    Status bubble_pressure(double T, double& p) const;
    Status dew_temperature(double p, double& T) const;
    Status bubble_temperature(double p, double& T) const;
    // Saturated liquid (bubble line) enthalpy at T.
    Status saturated_liquid_enthalpy(double T, double& h) const;
    // Saturated liquid (bubble line) state at T, below the critical temperature.
    Status saturated_liquid(double T, Props& out) const;
    // Single-phase state at (p, T) in the requested phase: vapour for T at or above the dew
    // temperature, liquid at or below the bubble temperature; above the critical temperature
    // both name the one fluid state.
    Status state(double p, double T, Phase phase, Props& out) const;

    // Vapour-side temperature at pressure p with the given enthalpy h [J/kg] or entropy s
    // [J/(kg K)]: the T at which `state(p, T, Phase::vapour)` has that value. Below the critical
    // pressure T lies at or above the dew temperature, above it at or above the critical
    // temperature; a value below that limit's gives no_such_phase, one above the equation's top
    // temperature out_of_range. Newton's method on density and temperature together with the
    // equation's own derivatives, from tabulated starts; a bracketed search along the isobar when
    // it does not settle. The answer depends on (p, value) only. From the entropy the state's
    // enthalpy comes too (the isentropic end state of a compression).
    Status vapour_temperature_ph(double p, double h, double& T) const;
    Status vapour_temperature_ps(double p, double s, double& T, double& h) const;

    // --- exact solvers (no tables), used to build and check the fast ones ---
    Status saturation_exact(double T, Saturation& out) const;
    Status dew_temperature_exact(double p, double& T) const;
    Status bubble_temperature_exact(double p, double& T) const;
    Status saturated_liquid_enthalpy_exact(double T, double& h) const;

    // Equation of state at (T, rho[kg/m3]).
    double pressure(double T, double rho) const;
    Props props(double T, double rho) const;

private:
    explicit Fluid(const FluidData& data);
    Fluid(const FluidData& data, std::shared_ptr<const MixtureModel> mixture);
    // After the range and critical point are known: the reference state and the lowest
    // saturation pressures.
    bool finish(std::string& error);
    Status blend_critical_point();

    struct Table;  // saturation lines tabulated on a grid uniform in u = sqrt(1 - T/Tc)
    const Table& table() const;
    void build_blend_lines(Table& t) const;
    struct SupercriticalGrid;  // starting densities above the critical temperature
    const SupercriticalGrid& supercritical_grid() const;
    bool supercritical_start(double T, double p, double& rho_molar) const;

    Status check_saturation_T(double T) const;
    Status check_line_T(double T) const;
    Status line_pressure(double T, bool dew, double& p) const;  // the dew or the bubble line  // and, for a blend, at or below the end of its lines
    // Exact saturation; use_table lets pure fluids start from the tabulated densities, which
    // near the critical point are far better starting values than the ancillaries.
    Status saturation_solve(double T, Saturation& out, bool use_table) const;
    // With `state`, the residual set at the density found comes back too.
    Status solve_density(double T, double p, Phase phase, const Eos::Cache& c, double& rho_molar,
                         ResidualDerivs* state = nullptr) const;
    Status pure_saturation(double T, double rhoL0, double rhoV0, double& pL, double& rhoL,
                           double& rhoV) const;
    // rough: one Newton step on the interpolating cubic from the line between the bracketing
    // nodes (a start for the blends' ancillaries)
    Status temperature_from_table(double p, bool dew, double& T, bool rough = false) const;
    Status blend_temperature_exact(double p, bool dew, double& T) const;
    Status blend_line_temperature(double p, bool dew, double& T) const;
    Status blend_temperature(const Ancillary& anc, double p, double T0, double& T) const;
    Status critical_point_of_eos();
    Props props_molar(double T, double rho_molar, const Eos::Cache& c) const;
    Props props_from(double T, double rho_molar, const ResidualDerivs& r, const IdealDerivs& i) const;
    Status vapour_temperature_from(double p, double target, bool entropy, double& T,
                                   double& h) const;
    bool supercritical_isobar_start(double p, double target, bool entropy, double& T,
                                    double& rho_molar) const;
    Status isobar_search(double p, double target, bool entropy, double T_lo, double& T,
                         double& h) const;
    double pressure_molar(double T, double rho_molar, const Eos::Cache& c) const;

    FluidData data_;
    Eos model_;
    double R_ = 0;  // J/(mol K)
    double T_crit_ = 0, p_crit_ = 0, rho_crit_molar_ = 0;
    double T_min_sat_ = 0, p_min_dew_ = 0, p_min_bub_ = 0;
    double h_offset_ = 0, s_offset_ = 0;  // J/kg, J/(kg K)

    mutable std::once_flag table_once_;
    mutable std::unique_ptr<Table> table_;
    mutable std::once_flag grid_once_;
    mutable std::unique_ptr<SupercriticalGrid> grid_;
};

// The state at (T, rho molar) from the reduced Helmholtz energy's derivatives: the ideal part's
// a (its ln delta apart, or 0 there when a holds it), t and tt, the residual part's set; gas
// constant R, molar mass M, and the reference offsets of h and s (mass units).
Props helmholtz_props(double T, double rho_molar, double R, double M, const ResidualDerivs& r,
                      double ideal_a, double ln_delta, double ideal_t, double ideal_tt, double h_offset,
                      double s_offset);

// Value of an ancillary equation at T (pressure in Pa or density in mol/m3).
double ancillary_value(const Ancillary& a, double T);
// d(ln value)/dT of an exponential-form ancillary.
double ancillary_dlog_dT(const Ancillary& a, double T);

}  // namespace kelvra::fluids
