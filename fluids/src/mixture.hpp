#pragma once
// The multi-fluid Helmholtz model of a blend of fixed composition, over the components' own
// equations of state:
//
//   alpha_r(delta, tau, x) = sum_i x_i alpha_r_i(delta, tau) + sum_{i<j} x_i x_j F_ij alpha_r_ij(delta, tau)
//   delta = rho / rho_r(x),  tau = T_r(x) / T
//
// with the Kunz-Wagner reducing functions T_r(x), rho_r(x) and the pairs' departure functions,
// read from the mixture data file (`blends.mixture`). Phase equilibrium comes on top of this.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fluid_data.hpp"
#include "fluid_types.hpp"
#include "helmholtz.hpp"

namespace kelvra::fluids {

// --- the data file ---------------------------------------------------------------------------

struct BinaryPair {
    std::string first, second;  // the pair's parameters hold for i = first, j = second
    std::string reference;      // literature key
    bool linear = false;        // given as xi (K) and zeta (m3/mol) rather than betas and gammas
    double beta_T = 1, gamma_T = 1, beta_v = 1, gamma_v = 1;
    double xi = 0, zeta = 0;
    double F = 0;              // weight of the departure function
    std::string function;      // departure function's name, empty for none
};

struct DepartureTerm {
    double n = 0, t = 0, d = 0, l = 0;  // n delta^d tau^t exp(-delta^l); no exponential where l = 0
};

struct DepartureFunction {
    std::string name, reference;
    std::vector<DepartureTerm> terms;
};

struct BlendRecipe {
    std::string name;
    std::vector<std::string> components;
    std::vector<double> mass_percent;
};

struct MixtureData {
    std::vector<BinaryPair> pairs;
    std::vector<DepartureFunction> functions;
    std::vector<BlendRecipe> blends;

    const BinaryPair* pair(std::string_view a, std::string_view b, bool& swapped) const;
    const DepartureFunction* function(std::string_view name) const;
};

struct MixtureParse {
    bool ok = false;
    MixtureData data;
    std::string error;  // "line N: what is wrong" when not ok
};

// Reads the text of the mixture data file. Never throws; reports the first problem with its
// line; a text without its closing "end" is refused.
MixtureParse parse_mixture_data(std::string_view text);

// The mixture data built into the library.
const MixtureParse& builtin_mixture_data();

// --- the model -------------------------------------------------------------------------------

class MixtureModel {
public:
    static constexpr std::size_t kMaxComponents = 6;
    static constexpr std::size_t kMaxDepartureTerms = 160;  // over every pair of one blend

    // The model of `components` at mole fractions `x` (summing to one). Null, with the reason in
    // `error`, when a departure function the data names is missing or the fractions are bad.
    // The model keeps its own copy of the data.
    static std::unique_ptr<MixtureModel> create(const std::vector<const FluidData*>& components,
                                                const std::vector<double>& x,
                                                const MixtureData& data, std::string& error);

    // Mole fractions from mass fractions (any scale) and the components' molar masses; empty when
    // the shares do not match the components or are not positive.
    static std::vector<double> mole_fractions(const std::vector<const FluidData*>& components,
                                              const std::vector<double>& mass);

    double T_reducing() const { return T_r_; }
    double rho_reducing() const { return rho_r_; }  // mol/m3
    double gas_constant() const { return R_; }      // J/(mol K), the mole-weighted average
    double molar_mass() const { return M_; }        // kg/mol

    // Residual part and its scaled derivatives at (delta, tau), composition fixed.
    ResidualDerivs residual(double delta, double tau) const;

    // The components' tau-dependent factors at one tau, computed once for every density there.
    struct Prepared {
        double tau = 0;
        double second_virial = 0;  // lim delta->0 of alphar_delta
        std::array<HelmholtzModel::TauCache, kMaxComponents> caches;
        std::array<double, kMaxDepartureTerms> departure_tau;  // n tau^t of every departure term
    };
    void prepare(double tau, Prepared& out) const;
    Prepared prepared_at(double T) const {
        Prepared p;
        prepare(T_r_ / T, p);
        return p;
    }
    // The residual energy at (delta, the prepared tau); with the components' own values and the
    // departure functions' values (unweighted) where asked.
    ResidualDerivs residual_parts(double delta, const Prepared& prepared,
                                  std::vector<double>* component_a = nullptr,
                                  std::vector<double>* departure_a = nullptr) const;
    // Only what a density solve needs: delta*alphar_delta and delta^2*alphar_deltadelta.
    void residual_pressure(double delta, const Prepared& prepared, double& d, double& dd) const;
    // The ideal part as a function of the mixture's tau alone, the mixture's ln delta apart
    // (delta = rho / rho_r): ideal(T, rho).a = ideal_reduced(T_r / T).a + ln delta.
    IdealDerivs ideal_reduced(double tau) const;
    // Ideal part at (T, rho molar): sum_i x_i (alpha0_i(rho/rho_c,i, T_c,i/T) + ln x_i); a, and
    // t and tt as T-derivatives written in the mixture's tau (t = tau d/dtau, tt = tau^2 d2/dtau2).
    IdealDerivs ideal(double T, double rho_molar) const;

    // Pressure [Pa] at (T, rho molar).
    double pressure(double T, double rho_molar) const;

    // The state at (T, rho molar), in mass units as `Fluid::props` gives them; enthalpy and
    // entropy on the reference `set_iir_reference` fixed (none before: the equations' own).
    Props props(double T, double rho_molar) const;
    // IIR reference: h = 200 kJ/kg and s = 1 kJ/(kg K) for the saturated liquid (bubble point)
    // at 0 degC.
    Status set_iir_reference();

    // ln phi_i, the fugacity coefficients of the components at (T, rho molar): the derivative of
    // n alpha_r by the mole number n_i at constant T, V and the other mole numbers, less ln Z.
    std::vector<double> ln_fugacity_coefficients(double T, double rho_molar) const;
    void ln_fugacity_coefficients(const Prepared& prepared, double rho_molar, std::vector<double>& out) const;

    // Molar density of the liquid-like or vapour-like root of p(rho) = p at T: Newton from above
    // (liquid) or from the ideal gas (vapour), on the side where p rises with density.
    Status density(double T, double p, Phase phase, double& rho_molar) const;
    // The same at the prepared temperature; a start > 0 (a nearby root on the same side) is
    // tried first.
    Status density(const Prepared& prepared, double T, double p, Phase phase, double start,
                   double& rho_molar) const;

    // The same blend at other mole fractions (for an incipient phase).
    std::unique_ptr<MixtureModel> with_fractions(const std::vector<double>& x, std::string& error) const;

    const std::vector<double>& fractions() const { return x_; }
    std::size_t size() const { return components_.size(); }
    const FluidData& component(std::size_t i) const { return *components_[i].data; }

    // Phase equilibrium at this overall composition and temperature: the bubble point (this
    // composition liquid, the incipient vapour's found) or the dew point (this composition
    // vapour, the incipient liquid's found), by successive substitution on the equilibrium ratios
    // K_i = phi_i(liquid) / phi_i(vapour) from Raoult's law on the components' saturation lines.
    struct Equilibrium {
        double p = 0;                   // Pa
        double rho_liquid = 0, rho_vapour = 0;  // mol/m3
        std::vector<double> incipient;  // mole fractions of the phase that appears
    };
    // start: a neighbouring equilibrium (of the same kind) whose pressure and incipient phase
    // start the iteration instead of Raoult's law.
    Status bubble_point(double T, Equilibrium& out, const Equilibrium* start = nullptr) const;
    Status dew_point(double T, Equilibrium& out, const Equilibrium* start = nullptr) const;
    // The temperature of the bubble (dew) point at pressure p [Pa]: a secant on ln p over 1/T
    // between the points of the two calls above, to 1e-9 K.
    Status bubble_temperature(double p, double& T, Equilibrium& out) const;
    Status dew_temperature(double p, double& T, Equilibrium& out) const;

private:
    struct Component {
        const FluidData* data;
        std::shared_ptr<const HelmholtzModel> model;  // shared with the same blend at other fractions
        double x;
    };
    struct Departure {
        std::size_t i, j;
        double weight;  // x_i x_j F_ij
        const DepartureFunction* function;
        std::size_t first = 0;  // its terms in departure_terms_
        double F = 0;
    };
    // A departure function's term with its powers of delta as small integers where they are.
    struct FlatTerm {
        double t, d, l;
        int d_int, l_int;  // -1: not an integer
    };
    // The departure functions' sum at delta, unweighted per pair (a, delta a_delta, delta^2
    // a_deltadelta, tau a_tau, tau^2 a_tautau, delta tau a_deltatau).
    ResidualDerivs departure(const Departure& dep, double delta, const Prepared& prepared,
                             const HelmholtzModel::DeltaPowers& powers, bool pressure_only) const;
    // One pair's part of the reducing functions: c x_i x_j (x_i + x_j) / (beta^2 x_i + x_j), for
    // T_r (c = 2 beta_T gamma_T sqrt(T_c,i T_c,j)) and for 1/rho_r.
    struct ReducingPair {
        std::size_t i, j;
        double beta_T, c_T, beta_v, c_v;
    };
    static std::unique_ptr<MixtureModel> build(
        const std::vector<const FluidData*>& components, const std::vector<double>& x,
        std::shared_ptr<const MixtureData> data, std::string& error,
        const std::vector<std::shared_ptr<const HelmholtzModel>>* models = nullptr);
    Status density_from(const Prepared& prepared, double RT, double p, bool liquid, double rho,
                        double& rho_out) const;
    // start: a neighbouring equilibrium whose pressure and incipient phase start the iteration
    Status equilibrium(double T, bool bubble, Equilibrium& out, const Equilibrium* start = nullptr) const;
    // ln K_i = ln(phi_i,L p_L / (phi_i,V p_V)) of the two phases at (T, p): this blend and the
    // incipient phase of fractions `other` (liquid or vapour as bubble says); densities started
    // from rhoL, rhoV where positive, and returned.
    Status ratios(const Prepared& own, double T, double p, bool bubble, const std::vector<double>& other,
                  MixtureModel& incipient, double& rhoL, double& rhoV, std::vector<double>& lnK) const;
    // The same blend at other mole fractions (positive, adding up to one), in place: what
    // depends on the composition (reducing state, gas constant, molar mass, departure weights).
    void refit(const std::vector<double>& x);
    Status substitution(const Prepared& own, double T, bool bubble, double& p, std::vector<double>& other,
                        double& rhoL, double& rhoV, Equilibrium& out) const;
    Status newton(const Prepared& own, double T, bool bubble, double p, std::vector<double> other,
                  double rhoL, double rhoV, Equilibrium& out) const;
    Status temperature_at(double p, bool bubble, double& T, Equilibrium& out) const;
    std::vector<Component> components_;
    std::vector<Departure> departures_;
    std::vector<FlatTerm> departure_terms_;
    std::vector<ReducingPair> reducing_pairs_;
    std::vector<double> x_;
    double h_offset_ = 0, s_offset_ = 0;  // J/kg, J/(kg K)
    std::shared_ptr<const MixtureData> data_;  // the departure functions point into it
    double T_r_ = 0, rho_r_ = 0, R_ = 0, M_ = 0;
    int max_l_ = 0;  // the largest integer l of exp(-delta^l) among components and departures
};

}  // namespace kelvra::fluids
