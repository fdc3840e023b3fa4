// Vapour-side temperatures from pressure and enthalpy or entropy.
//
// The discharge of a compressor is known by its pressure and its enthalpy (from the energy
// balance) or its entropy (the isentropic end state). Newton's method on density and temperature
// together solves p(rho, T) = p and h(rho, T) = h (or s) with the equation of state's own
// derivatives: one equation-of-state evaluation per step and no density solve inside. Below the
// critical pressure it starts at the dew point (the tabulated saturated-vapour density), so that
// its first step is the isobaric step T += (h - h_dew) / cp; above it, from the supercritical
// grid's states. An answer is taken only where the isobar's vapour-side state is unique (at or
// above the start temperature, no denser than the start, on a rising isotherm); otherwise a
// bracketed search along the isobar takes over.

#include <algorithm>
#include <cmath>
#include <limits>

#include "fluid.hpp"
#include "fluid_tables.hpp"

namespace kelvra::fluids {

namespace {

constexpr int kNewtonSteps = 30;
constexpr int kSearchSteps = 200;
// A Newton step this small (relative) ends the iteration: the error after it is of its square.
constexpr double kStepTolerance = 1e-7;
// The value counts as reached within this share of its scale (|value| + R/M, or + R T/M).
constexpr double kValueTolerance = 1e-11;

}  // namespace

Status Fluid::vapour_temperature_ph(double p, double h, double& T) const {
    double h_found = 0;
    return vapour_temperature_from(p, h, false, T, h_found);
}

Status Fluid::vapour_temperature_ps(double p, double s, double& T, double& h) const {
    return vapour_temperature_from(p, s, true, T, h);
}

// Above the critical temperature: the grid's node temperatures along the isobar, the first whose
// value reaches the target, and the start interpolated between it and the node before.
bool Fluid::supercritical_isobar_start(double p, double target, bool entropy, double& T,
                                       double& rho_molar) const {
    const SupercriticalGrid& g = supercritical_grid();
    if (!(g.dT > 0) || !(g.dlp > 0)) return false;
    const double y = (std::log(p) - g.lp0) / g.dlp;
    if (!(y >= 0)) return false;
    const int j = std::min(static_cast<int>(y), SupercriticalGrid::np - 2);
    if (y > j + 1) return false;
    const double v = y - j;
    const std::vector<double>& value = entropy ? g.s : g.h;
    int before = -1;  // the last node with a state, below the target
    double previous = 0;
    for (int i = 0; i < SupercriticalGrid::nT; ++i) {
        const double x = (1 - v) * value[g.index(i, j)] + v * value[g.index(i, j + 1)];
        if (!std::isfinite(x)) continue;  // no state found at this node: the next one decides
        if (x >= target) {
            if (before < 0) return false;  // at or below the lowest node: no start here
            const double u = std::clamp((target - previous) / (x - previous), 0.0, 1.0);
            const double lr0 = (1 - v) * g.at(before, j) + v * g.at(before, j + 1);
            const double lr1 = (1 - v) * g.at(i, j) + v * g.at(i, j + 1);
            T = g.T0 + ((1 - u) * before + u * i) * g.dT;
            rho_molar = std::exp((1 - u) * lr0 + u * lr1);
            return std::isfinite(rho_molar);
        }
        before = i;
        previous = x;
    }
    return false;
}

Status Fluid::vapour_temperature_from(double p, double target, bool entropy, double& T_out,
                                      double& h_out) const {
    if (!std::isfinite(p) || !std::isfinite(target) || p <= 0) return Status::invalid_argument;
    if (p > data_.p_max) return Status::out_of_range;

    // The lowest temperature of the isobar's vapour side, and the start.
    const double inf = std::numeric_limits<double>::infinity();
    double T_lo = T_crit_, rho_lo = inf;
    double T = 0, rho = 0;
    bool start = false;
    if (p < p_crit_) {
        if (Status st = dew_temperature(p, T_lo); st != Status::ok) return st;
        T_lo = std::max(T_lo, data_.T_triple);
        const Table& t = table();
        double s;
        int j;
        if (t.locate(std::sqrt(std::max(0.0, 1 - T_lo / T_crit_)), s, j)) {
            rho_lo = t.at(t.rhoV, s, j);
            T = T_lo, rho = rho_lo;
            start = rho > 0;
        }
    } else {
        start = supercritical_isobar_start(p, target, entropy, T, rho);
    }

    const double RM = R_ / data_.molar_mass;
    const double tolerance = kValueTolerance * (std::fabs(target) + (entropy ? RM : RM * T_lo));
    const double rr = data_.rho_reducing;
    for (int it = 0; start && it < kNewtonSteps; ++it) {
        Eos::Cache c;
        model_.prepare(data_.T_reducing / T, c);
        const double delta = rho / rr;
        const ResidualDerivs r = model_.residual(delta, c);
        const IdealDerivs i = model_.ideal(c.tau);
        const double RT = R_ * T;
        // pressure and its derivatives (molar density)
        const double F1 = rho * RT * (1 + r.d) - p;
        const double P_rho = RT * (1 + 2 * r.d + r.dd);
        const double P_T = rho * R_ * (1 + r.d - r.dt);
        // enthalpy and its derivatives, and the value's
        const double H = RM * T * (1 + i.t + r.t + r.d) + h_offset_;
        const double H_T = RM * (1 + r.d - i.tt - r.tt - r.dt);
        const double H_rho = RM * T * (r.dt + r.d + r.dd) / rho;
        double G = H, G_rho = H_rho, G_T = H_T;
        if (entropy) {
            G = RM * (i.t + r.t - i.a - std::log(delta) - r.a) + s_offset_;
            G_T = -RM * (i.tt + r.tt) / T;
            G_rho = RM * (r.dt - 1 - r.d) / rho;
        }
        const double F2 = G - target;
        if (it == 0 && T == T_lo) {
            // At the dew point (from the tables) the value is the vapour side's lowest. Below it
            // the exact states of the isobar search decide whether there is an answer at all.
            if (F2 > tolerance) break;
            if (F2 >= -tolerance) {
                T_out = T_lo;
                h_out = H;
                return Status::ok;
            }
        }
        const double det = P_rho * G_T - P_T * G_rho;
        if (!std::isfinite(F1) || !std::isfinite(F2) || !std::isfinite(det) || det == 0) break;
        const double d_rho = (-F1 * G_T + P_T * F2) / det;
        const double d_T = (-P_rho * F2 + G_rho * F1) / det;
        if (std::fabs(d_T) <= kStepTolerance * T && std::fabs(d_rho) <= kStepTolerance * rho) {
            const double T_new = T + d_T, rho_new = rho + d_rho;
            // Taken only where the isobar's vapour-side state at T_new is unique.
            if (T_new >= T_lo * (1 - 1e-12) && T_new <= data_.T_max && P_rho > 0 &&
                rho_new <= rho_lo * (1 + 1e-9)) {
                T_out = T_new;
                h_out = H + H_T * d_T + H_rho * d_rho;  // what is left is of the step's square
                return Status::ok;
            }
            break;
        }
        // Damped so that density stays within a factor of two and temperature in the range.
        double lambda = 1;
        if (rho + d_rho < 0.5 * rho) lambda = std::min(lambda, -0.5 * rho / d_rho);
        if (rho + d_rho > 2 * rho) lambda = std::min(lambda, rho / d_rho);
        if (T + d_T > data_.T_max) lambda = std::min(lambda, 0.5 * (data_.T_max - T) / d_T);
        if (T + d_T < data_.T_triple) lambda = std::min(lambda, 0.5 * (data_.T_triple - T) / d_T);
        if (!(lambda > 0)) break;
        rho += lambda * d_rho;
        T += lambda * d_T;
    }
    return isobar_search(p, target, entropy, T_lo, T_out, h_out);
}

// Safeguarded Newton along the isobar: each trial temperature's state comes from `state`, the
// step from cp (dh/dT = cp, ds/dT = cp/T at constant pressure), and the bracket keeps every step
// between temperatures known to lie below and above the answer.
Status Fluid::isobar_search(double p, double target, bool entropy, double T_lo, double& T_out,
                            double& h_out) const {
    Props lo_state, hi_state;
    Status st = state(p, T_lo, Phase::vapour, lo_state);
    if (st == Status::no_such_phase) {
        // the dew temperature's last digits may fall just inside the two-phase region
        T_lo *= 1 + 1e-12;
        st = state(p, T_lo, Phase::vapour, lo_state);
    }
    if (st != Status::ok) return st;
    if (Status s = state(p, data_.T_max, Phase::vapour, hi_state); s != Status::ok) return s;
    const double value_lo = entropy ? lo_state.s : lo_state.h;
    const double value_hi = entropy ? hi_state.s : hi_state.h;
    const double RM = R_ / data_.molar_mass;
    const double tolerance = kValueTolerance * (std::fabs(target) + (entropy ? RM : RM * T_lo));
    if (target < value_lo - tolerance) return Status::no_such_phase;
    if (target > value_hi + tolerance) return Status::out_of_range;
    double lo = T_lo, hi = data_.T_max;
    double T = lo + (hi - lo) * std::clamp((target - value_lo) / (value_hi - value_lo), 0.0, 1.0);
    for (int it = 0; it < kSearchSteps; ++it) {
        Props s;
        if (Status sst = state(p, T, Phase::vapour, s); sst != Status::ok) return sst;
        const double f = (entropy ? s.s : s.h) - target;
        if (std::fabs(f) <= tolerance || hi - lo <= 1e-12 * hi) {
            T_out = T;
            h_out = s.h;
            return Status::ok;
        }
        if (f < 0) lo = T; else hi = T;
        const double slope = entropy ? s.cp / T : s.cp;
        double Tn = slope > 0 ? T - f / slope : 0.5 * (lo + hi);
        if (!(Tn > lo && Tn < hi)) Tn = 0.5 * (lo + hi);
        T = Tn;
    }
    return Status::not_converged;
}

}  // namespace kelvra::fluids
