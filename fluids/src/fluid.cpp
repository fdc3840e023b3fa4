#include "fluid.hpp"
#include "fluid_tables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvra::fluids {

const char* describe(Status s) {
    switch (s) {
        case Status::ok: return "no error";
        case Status::unknown_fluid: return "unknown fluid";
        case Status::invalid_argument: return "invalid argument (not a finite number, or a pressure not above zero)";
        case Status::out_of_range: return "outside the range of the equation of state";
        case Status::no_such_phase: return "the requested phase does not exist at this state";
        case Status::not_converged: return "the solution did not converge";
    }
    return "unknown error";
}

namespace {

constexpr int kMaxSteps = 100;
constexpr double kT0 = 273.15;
constexpr int kTableNodes = 320;
// A blend's lines: each node costs two phase equilibria, and 200 nodes hold the lines to a few
// parts in a million of the pressure and a fraction of a J/kg.
constexpr int kBlendTableNodes = 200;
// A state counts as on the requested side of a saturation line within this relative pressure band.
constexpr double kPhaseTolerance = 1e-7;

bool finite(double x) { return std::isfinite(x); }

// Safeguarded Newton iteration for p(rho) = p at the prepared temperature. The solution is
// looked for on one side of the two-phase region: `liquid_side` moves out of an unstable
// (dp/drho <= 0) region towards higher densities, otherwise towards lower ones. lo and hi bound
// the root where known (hi may be infinite).
// With `state`, every step evaluates the whole residual set and the last one (at the root
// returned) is handed back, so that the state's properties need no evaluation of their own.
bool density_newton(const Eos& model, const Eos::Cache& c, double RT,
                    double rr, double p, double r, double lo, double hi, bool liquid_side,
                    double& rho_out, ResidualDerivs* state = nullptr) {
    for (int it = 0; it < kMaxSteps; ++it) {
        double d, dd;
        if (state) {
            *state = model.residual(r / rr, c);
            d = state->d;
            dd = state->dd;
        } else {
            model.residual_pressure(r / rr, c, d, dd);
        }
        const double f = r * RT * (1 + d) - p;
        const double fp = RT * (1 + 2 * d + dd);
        if (!std::isfinite(f) || !std::isfinite(fp)) return false;
        const double noise = 1e-11 * p + 1e-14 * r * std::fabs(fp);
        if (fp > 0) {
            if (std::fabs(f) <= noise) {
                rho_out = r;
                return true;
            }
            if (f < 0) lo = std::max(lo, r); else hi = std::min(hi, r);
        }
        double rn = fp > 0 ? r - f / fp : std::numeric_limits<double>::quiet_NaN();
        if (!(rn > lo && rn < hi)) {
            if (fp <= 0) rn = liquid_side ? (std::isfinite(hi) ? 0.5 * (r + hi) : 1.1 * r) : 0.5 * (lo + r);
            else rn = std::isfinite(hi) ? 0.5 * (lo + hi) : 1.5 * r;
        }
        if (std::fabs(rn - r) <= 1e-15 * r) {
            if (fp > 0 && std::fabs(f) <= 1000 * noise) {
                rho_out = r;
                return true;
            }
            return false;
        }
        r = rn;
    }
    return false;
}

}  // namespace

double ancillary_value(const Ancillary& a, double T) {
    const double theta = 1.0 - T / a.T_r;
    double sum = 0;
    if (theta > 0) {
        const double lt = std::log(theta);
        for (std::size_t i = 0; i < a.n.size(); ++i) sum += a.n[i] * std::exp(a.t[i] * lt);
    }
    if (a.form == Ancillary::Form::noexp_sum) return a.reducing_value * (1 + sum);
    if (a.using_tau_r) sum *= a.T_r / T;
    return a.reducing_value * std::exp(sum);
}

namespace {

// sum n theta^t of an ancillary and its derivative by theta, at theta = 1 - T/T_r > 0.
void ancillary_sums(const Ancillary& a, double theta, double& sum, double& dsum) {
    const double lt = std::log(theta);
    sum = dsum = 0;
    for (std::size_t i = 0; i < a.n.size(); ++i) {
        const double v = a.n[i] * std::exp(a.t[i] * lt);
        sum += v;
        dsum += a.t[i] * v / theta;
    }
}

}  // namespace

double ancillary_dlog_dT(const Ancillary& a, double T) {
    const double theta = 1.0 - T / a.T_r;
    if (theta <= 0) return 0;
    double s, ds;  // sum and d(sum)/dtheta
    ancillary_sums(a, theta, s, ds);
    // dtheta/dT = -1/T_r
    if (a.using_tau_r) return -a.T_r / (T * T) * s - ds / T;
    return -ds / a.T_r;
}

Fluid::~Fluid() = default;

Fluid::Fluid(const FluidData& data) : data_(data), model_(data_) { R_ = data_.gas_constant; }

Fluid::Fluid(const FluidData& data, std::shared_ptr<const MixtureModel> mixture)
    : data_(data), model_(data_, std::move(mixture)) {
    R_ = data_.gas_constant;
}

std::unique_ptr<Fluid> Fluid::create(const FluidData& data, std::string& error) {
    std::unique_ptr<Fluid> f(new Fluid(data));
    const FluidData& d = f->data_;
    if (d.pseudo_pure) {
        f->T_crit_ = d.T_crit;
        f->p_crit_ = d.p_crit;
        f->rho_crit_molar_ = d.rho_crit;
        f->T_min_sat_ = std::max({d.T_triple, d.p_liquid.Tmin, d.p_vapour.Tmin});
        f->T_crit_ = std::min({d.T_crit, d.p_liquid.Tmax, d.p_vapour.Tmax, d.p_liquid.T_r});
    } else {
        if (f->critical_point_of_eos() != Status::ok) {
            error = d.name + ": the critical point of the equation of state was not found";
            return nullptr;
        }
        f->T_min_sat_ = std::max(d.T_triple, d.p_sat.Tmin);
    }
    if (!f->finish(error)) return nullptr;
    return f;
}

std::unique_ptr<Fluid> Fluid::create_blend(const std::string& name,
                                           std::shared_ptr<const MixtureModel> mixture,
                                           std::string& error) {
    if (!mixture || mixture->size() == 0) {
        error = name + ": no mixture model";
        return nullptr;
    }
    // The blend's range is the one its components' equations share, except at the top: vapour
    // states (compressor discharge) extrapolate the lower limits of the HFOs' equations up to the
    // highest limit among the components, to 450 K at most, where the ideal-gas part dominates.
    FluidData d;
    d.name = name;
    d.reference = "multi-fluid mixture model";
    d.molar_mass = mixture->molar_mass();
    d.gas_constant = mixture->gas_constant();
    d.T_reducing = mixture->T_reducing();
    d.rho_reducing = mixture->rho_reducing();
    d.p_max = std::numeric_limits<double>::infinity();
    double T_top = 0, T_common = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < mixture->size(); ++i) {
        const FluidData& c = mixture->component(i);
        d.T_triple = std::max(d.T_triple, c.T_triple);
        T_top = std::max(T_top, c.T_max);
        T_common = std::min(T_common, c.T_max);
        d.p_max = std::min(d.p_max, c.p_max);
    }
    d.T_max = std::max(T_common, std::min(T_top, 450.0));
    std::unique_ptr<Fluid> f(new Fluid(d, std::move(mixture)));
    f->T_min_sat_ = d.T_triple;
    if (f->blend_critical_point() != Status::ok) {
        error = name + ": the end of the bubble line (the critical point) was not found";
        return nullptr;
    }
    f->data_.T_crit = f->T_crit_;
    f->data_.p_crit = f->p_crit_;
    f->data_.rho_crit = f->rho_crit_molar_;
    if (!f->finish(error)) return nullptr;
    return f;
}

bool Fluid::finish(std::string& error) {
    const FluidData& d = data_;
    // Reference state: h = 200 kJ/kg, s = 1 kJ/(kg K) for saturated (bubble) liquid at 0 degC.
    Saturation sat;
    if (saturation_solve(kT0, sat, false) != Status::ok) {
        error = d.name + ": no saturated liquid at 0 degC for the reference state";
        return false;
    }
    double rho_molar = sat.rho_liquid / d.molar_mass;
    Eos::Cache c;
    model_.prepare(d.T_reducing / kT0, c);
    Props raw = props_molar(kT0, rho_molar, c);
    h_offset_ = 200000.0 - raw.h;
    s_offset_ = 1000.0 - raw.s;

    if (d.pseudo_pure) {
        p_min_dew_ = ancillary_value(d.p_vapour, T_min_sat_);
        p_min_bub_ = ancillary_value(d.p_liquid, T_min_sat_);
        return true;
    }
    Saturation low;
    if (saturation_solve(T_min_sat_, low, false) != Status::ok) {
        error = d.name + ": no saturation at the lowest temperature";
        return false;
    }
    p_min_dew_ = low.p_dew;
    p_min_bub_ = low.p_bub;
    return true;
}

Status Fluid::blend_critical_point() {
    // Bubble points traced upwards from the liquid range, each started from the last. Near the
    // critical point the liquid and its incipient vapour approach one another as
    // (rho_L - rho_V)^2 ~ (T_c - T) (the model is analytic there): every two points extrapolate
    // to T_c, and the next point goes half of the way there (no further than the step), so the
    // distance halves point by point; a point without equilibrium halves the step instead. The
    // last two points give T_c, ln p along the line p_c.
    const MixtureModel& m = *model_.mixture();
    struct Point {
        double T, p, rhoL, rhoV;
    };
    auto gap = [](const Point& q) { return (q.rhoL - q.rhoV) * (q.rhoL - q.rhoV); };
    auto extrapolated = [&](const Point& a, const Point& b) {
        const double ga = gap(a), gb = gap(b);
        return ga > gb ? b.T + gb * (b.T - a.T) / (ga - gb) : std::numeric_limits<double>::quiet_NaN();
    };
    std::vector<Point> line;
    MixtureModel::Equilibrium last;
    double T = std::max(T_min_sat_ + 1, 0.75 * m.T_reducing());
    double step = 0.05 * m.T_reducing();
    for (int it = 0; it < 200 && step > 2e-3; ++it) {
        MixtureModel::Equilibrium e;
        const Status st = m.bubble_point(T, e, line.empty() ? nullptr : &last);
        // A point whose phases have come together far faster than the line's last two points
        // promise is a solver's collapse onto one density, not the line.
        bool along = st == Status::ok && e.rho_liquid > e.rho_vapour * (1 + 1e-3);
        if (along && line.size() >= 2) {
            const Point& a = line[line.size() - 2];
            const Point& b = line.back();
            const double predicted = gap(b) + (gap(b) - gap(a)) / (b.T - a.T) * (T - b.T);
            along = gap({T, e.p, e.rho_liquid, e.rho_vapour}) > 0.5 * predicted;
        }
        if (along) {
            line.push_back({T, e.p, e.rho_liquid, e.rho_vapour});
            last = e;
            double next = step;
            if (line.size() >= 2) {
                const Point& a = line[line.size() - 2];
                const double Tc = extrapolated(a, line.back());
                if (finite(Tc) && Tc > T) {
                    // close enough, from points no closer together than to T_c
                    if (Tc - T < 0.1 && T - a.T >= 0.5 * (Tc - T)) break;
                    next = std::min(step, 0.5 * (Tc - T));
                }
            }
            T += next;
        } else {
            if (line.empty()) return st == Status::ok ? Status::not_converged : st;
            step = 0.5 * (T - line.back().T);
            T = line.back().T + step;
        }
    }
    if (line.size() < 2) return Status::not_converged;
    const Point& a = line[line.size() - 2];
    const Point& b = line.back();
    T_crit_ = extrapolated(a, b);
    if (!finite(T_crit_)) return Status::not_converged;
    const double slope = std::log(b.p / a.p) / (b.T - a.T);
    p_crit_ = b.p * std::exp(slope * (T_crit_ - b.T));
    rho_crit_molar_ = 0.5 * (b.rhoL + b.rhoV);
    return finite(p_crit_) ? Status::ok : Status::not_converged;
}

Status Fluid::critical_point_of_eos() {
    const FluidData& d = data_;
    const double Tr = d.T_reducing, rr = d.rho_reducing;
    bool nonanalytic = std::any_of(d.residual.begin(), d.residual.end(), [](const ResidualTerm& t) {
        return t.kind == ResidualTerm::Kind::nonanalytic;
    });
    Eos::Cache c;
    auto f1 = [&](double tau, double delta) {
        model_.prepare(tau, c);
        double dd1, dd2;
        model_.residual_pressure(delta, c, dd1, dd2);
        return 1 + 2 * dd1 + dd2;
    };
    auto f2 = [&](double tau, double delta) {
        const double h = 1e-4 * delta;
        return (f1(tau, delta + h) - f1(tau, delta - h)) / (2 * h);
    };
    double tau = Tr / d.T_crit, delta = d.rho_crit / rr;
    bool ok = false;
    if (!nonanalytic) {
        for (int it = 0; it < 60; ++it) {
            const double a = f1(tau, delta), b = f2(tau, delta);
            const double ht = 1e-5 * tau, hd = 1e-4 * delta;
            const double a_t = (f1(tau + ht, delta) - f1(tau - ht, delta)) / (2 * ht);
            const double a_d = (f1(tau, delta + hd) - f1(tau, delta - hd)) / (2 * hd);
            const double b_t = (f2(tau + ht, delta) - f2(tau - ht, delta)) / (2 * ht);
            const double b_d = (f2(tau, delta + hd) - f2(tau, delta - hd)) / (2 * hd);
            const double det = a_t * b_d - a_d * b_t;
            if (!finite(det) || det == 0) break;
            const double dtau = -(a * b_d - b * a_d) / det;
            const double ddelta = -(a_t * b - b_t * a) / det;
            tau += dtau;
            delta += ddelta;
            if (!finite(tau) || !finite(delta) || delta <= 0 || tau <= 0) break;
            if (std::fabs(dtau) < 1e-12 * tau && std::fabs(ddelta) < 1e-9 * delta) {
                ok = true;
                break;
            }
        }
        if (ok && (std::fabs(Tr / tau - d.T_crit) > 1.0 || std::fabs(delta * rr / d.rho_crit - 1) > 0.1))
            ok = false;
    }
    if (!ok) {  // the published point (equations with non-analytic terms are built to meet it)
        tau = Tr / d.T_crit;
        delta = d.rho_crit / rr;
    }
    T_crit_ = Tr / tau;
    rho_crit_molar_ = delta * rr;
    model_.prepare(tau, c);
    p_crit_ = pressure_molar(T_crit_, rho_crit_molar_, c);
    return finite(p_crit_) && p_crit_ > 0 ? Status::ok : Status::not_converged;
}

double Fluid::pressure_molar(double T, double rho_molar, const Eos::Cache& c) const {
    double d, dd;
    model_.residual_pressure(rho_molar / data_.rho_reducing, c, d, dd);
    return rho_molar * R_ * T * (1 + d);
}

double Fluid::pressure(double T, double rho) const {
    Eos::Cache c;
    model_.prepare(data_.T_reducing / T, c);
    return pressure_molar(T, rho / data_.molar_mass, c);
}

Props Fluid::props(double T, double rho) const {
    Eos::Cache c;
    model_.prepare(data_.T_reducing / T, c);
    return props_molar(T, rho / data_.molar_mass, c);
}

Props Fluid::props_molar(double T, double rho_molar, const Eos::Cache& c) const {
    const double delta = rho_molar / data_.rho_reducing;
    return props_from(T, rho_molar, model_.residual(delta, c), model_.ideal(c.tau));
}

Props Fluid::props_from(double T, double rho_molar, const ResidualDerivs& r,
                        const IdealDerivs& i) const {
    const double delta = rho_molar / data_.rho_reducing;
    return helmholtz_props(T, rho_molar, R_, data_.molar_mass, r, i.a, std::log(delta), i.t, i.tt,
                           h_offset_, s_offset_);
}

Props helmholtz_props(double T, double rho_molar, double R, double M, const ResidualDerivs& r,
                      double ideal_a, double ln_delta, double ideal_t, double ideal_tt, double h_offset,
                      double s_offset) {
    const double RM = R / M;
    Props p;
    p.T = T;
    p.rho = rho_molar * M;
    p.v = 1.0 / p.rho;
    p.p = rho_molar * R * T * (1 + r.d);
    p.h = RM * T * (1 + ideal_t + r.t + r.d) + h_offset;
    p.s = RM * (ideal_t + r.t - ideal_a - ln_delta - r.a) + s_offset;
    const double cv_R = -(ideal_tt + r.tt);
    const double num = 1 + r.d - r.dt;
    const double den = 1 + 2 * r.d + r.dd;
    p.cv = RM * cv_R;
    p.cp = RM * (cv_R + num * num / den);
    const double w2 = RM * T * (den + num * num / cv_R);
    p.w = w2 > 0 ? std::sqrt(w2) : 0;
    return p;
}

// ---------------------------------------------------------------- saturation, exact

Status Fluid::check_saturation_T(double T) const {
    if (!finite(T)) return Status::invalid_argument;
    if (T < T_min_sat_ - 1e-9 || T > T_crit_) return Status::out_of_range;
    return Status::ok;
}

double Fluid::T_max_saturation() const { return model_.mixture() ? table().T_top : T_crit_; }

Status Fluid::check_line_T(double T) const {
    if (Status s = check_saturation_T(T); s != Status::ok) return s;
    // A blend's lines end at their last tabulated point, a little below the critical point:
    // above it the equilibrium solver is not trusted (it may fall onto one phase).
    if (model_.mixture() && T > table().T_top) return Status::out_of_range;
    return Status::ok;
}

Status Fluid::pure_saturation(double T, double rhoL0, double rhoV0, double& p_out, double& rhoL_out,
                              double& rhoV_out) const {
    const double rr = data_.rho_reducing;
    Eos::Cache c;
    model_.prepare(data_.T_reducing / T, c);
    double dL = rhoL0 / rr, dV = rhoV0 / rr;
    if (!(dL > dV && dV > 0)) return Status::not_converged;
    for (int it = 0; it < kMaxSteps; ++it) {
        const ResidualDerivs L = model_.residual(dL, c);
        const ResidualDerivs V = model_.residual(dV, c);
        const double JL = dL * (1 + L.d), JV = dV * (1 + V.d);
        const double KL = L.d + L.a + std::log(dL), KV = V.d + V.a + std::log(dV);
        const double JdL = 1 + 2 * L.d + L.dd, JdV = 1 + 2 * V.d + V.dd;
        const double KdL = JdL / dL, KdV = JdV / dV;
        const double G1 = JV - JL, G2 = KV - KL;
        const double det = JdV * KdL - JdL * KdV;
        if (!finite(det) || det == 0) return Status::not_converged;
        double stepL = (G2 * JdV - G1 * KdV) / det;
        double stepV = (G2 * JdL - G1 * KdL) / det;
        if (!finite(stepL) || !finite(stepV)) return Status::not_converged;
        double scale = 1.0;
        for (int k = 0; k < 40; ++k) {
            const double nL = dL + scale * stepL, nV = dV + scale * stepV;
            if (nV > 0 && nL > nV) break;
            scale *= 0.5;
        }
        dL += scale * stepL;
        dV += scale * stepV;
        // Rounding in the sums of large terms (low temperatures) bounds the attainable step.
        const double rel = std::max(std::fabs(scale * stepL) / dL, std::fabs(scale * stepV) / dV);
        if (rel <= 1e-12 || (it >= 8 && rel <= 1e-9)) break;
        if (it == kMaxSteps - 1) return Status::not_converged;
    }
    if (!(dL > dV * (1 + 1e-7))) return Status::not_converged;  // collapsed onto one phase
    double d, dd;
    model_.residual_pressure(dV, c, d, dd);
    p_out = dV * rr * R_ * T * (1 + d);
    rhoL_out = dL * rr;
    rhoV_out = dV * rr;
    return finite(p_out) && p_out > 0 ? Status::ok : Status::not_converged;
}

Status Fluid::saturation_exact(double T, Saturation& out) const {
    if (Status s = check_line_T(T); s != Status::ok) return s;
    return saturation_solve(T, out, true);
}

Status Fluid::saturation_solve(double T, Saturation& out, bool use_table) const {
    if (Status s = check_saturation_T(T); s != Status::ok) return s;
    T = std::max(T, T_min_sat_);
    const FluidData& d = data_;
    out.T = T;
    const double M = d.molar_mass;
    if (d.pseudo_pure) {
        out.p_dew = ancillary_value(d.p_vapour, T);
        out.p_bub = ancillary_value(d.p_liquid, T);
        Eos::Cache c;
        model_.prepare(d.T_reducing / T, c);
        double rl = 0, rv = 0;
        if (T >= T_crit_) {
            out.rho_liquid = out.rho_vapour = rho_crit_molar_ * M;
            return Status::ok;
        }
        // Solve each side from the density ancillaries without consulting the tables.
        auto solve_from = [&](double p, double start, bool liquid, double& rho) {
            const double inf = std::numeric_limits<double>::infinity();
            return density_newton(model_, c, R_ * T, d.rho_reducing, p, start, 0.0,
                                  inf, liquid, rho);
        };
        if (!solve_from(out.p_bub, ancillary_value(d.rho_liquid, T), true, rl) ||
            !solve_from(out.p_dew, ancillary_value(d.rho_vapour, T), false, rv))
            return Status::not_converged;
        out.rho_liquid = rl * M;
        out.rho_vapour = rv * M;
        return Status::ok;
    }
    if (T >= T_crit_) {
        out.p_dew = out.p_bub = p_crit_;
        out.rho_liquid = out.rho_vapour = rho_crit_molar_ * M;
        return Status::ok;
    }
    if (const MixtureModel* m = model_.mixture()) {
        // started from the nearest tabulated equilibria where there are any
        const MixtureModel::Equilibrium *start_b = nullptr, *start_d = nullptr;
        if (use_table) {
            const Table& t = table();
            if (t.k0 < t.n) {
                const int k = t.nearest(std::sqrt(std::max(0.0, 1 - T / T_crit_)));
                start_b = &t.bubble[k];
                start_d = &t.dew[k];
            }
        }
        MixtureModel::Equilibrium bubble, dew;
        Status st = m->bubble_point(T, bubble, start_b);
        if (st != Status::ok && start_b) st = m->bubble_point(T, bubble);
        if (st != Status::ok) return st;
        st = m->dew_point(T, dew, start_d);
        if (st != Status::ok && start_d) st = m->dew_point(T, dew);
        if (st != Status::ok) return st;
        out.p_bub = bubble.p;
        out.p_dew = dew.p;
        out.rho_liquid = bubble.rho_liquid * M;  // the blend itself, liquid at its bubble point
        out.rho_vapour = dew.rho_vapour * M;     // and vapour at its dew point
        return Status::ok;
    }
    double p, rl, rv;
    Status s = Status::not_converged;
    if (use_table) {
        const Table& t = table();
        double x;
        int j;
        if (t.locate(std::sqrt(std::max(0.0, 1 - T / T_crit_)), x, j))
            s = pure_saturation(T, t.at(t.rhoL, x, j), t.at(t.rhoV, x, j), p, rl, rv);
    }
    if (s != Status::ok)
        s = pure_saturation(T, ancillary_value(d.rho_liquid, T), ancillary_value(d.rho_vapour, T), p, rl, rv);
    if (s != Status::ok) {
        // Close to the critical point the ancillaries can start on the wrong side; start from the
        // classical scaling around the critical density instead.
        const double u = std::sqrt(std::max(0.0, 1 - T / T_crit_));
        const double spread = 2.0 * u * rho_crit_molar_;
        s = pure_saturation(T, rho_crit_molar_ + spread, std::max(rho_crit_molar_ - spread, 1e-3 * rho_crit_molar_),
                            p, rl, rv);
    }
    if (s != Status::ok) return s;
    out.p_dew = out.p_bub = p;
    out.rho_liquid = rl * M;
    out.rho_vapour = rv * M;
    return Status::ok;
}

Status Fluid::saturated_liquid_enthalpy_exact(double T, double& h) const {
    Saturation sat;
    if (Status s = saturation_exact(T, sat); s != Status::ok) return s;
    h = props(sat.T, sat.rho_liquid).h;
    return Status::ok;
}

Status Fluid::blend_temperature(const Ancillary& anc, double p, double T0, double& T) const {
    // Newton on ln p(T) of the blend's ancillary, safeguarded by bisection.
    double lo = T_min_sat_, hi = T_crit_;
    const double target = std::log(p);
    T = std::clamp(T0, lo, hi);
    for (int it = 0; it < kMaxSteps; ++it) {
        const double f = std::log(ancillary_value(anc, T)) - target;
        if (f < 0) lo = T; else hi = T;
        if (std::fabs(f) < 1e-14) return Status::ok;
        const double fp = ancillary_dlog_dT(anc, T);
        double Tn = fp > 0 ? T - f / fp : 0.5 * (lo + hi);
        if (!(Tn > lo && Tn < hi)) Tn = 0.5 * (lo + hi);
        if (std::fabs(Tn - T) < 1e-12) {
            T = Tn;
            return Status::ok;
        }
        T = Tn;
    }
    return Status::not_converged;
}

Status Fluid::dew_temperature_exact(double p, double& T) const {
    if (!finite(p) || p <= 0) return Status::invalid_argument;
    if (model_.mixture()) return blend_temperature_exact(p, true, T);
    if (p > p_crit_ || p < p_min_dew_ * (1 - 1e-12)) return Status::out_of_range;
    if (data_.pseudo_pure) return blend_temperature(data_.p_vapour, p, 0.5 * (T_min_sat_ + T_crit_), T);
    // Newton with the Clausius-Clapeyron slope, bracketed by the saturation range.
    double lo = T_min_sat_, hi = T_crit_;
    double Tx = lo;
    temperature_from_table(p, true, Tx);
    Tx = std::clamp(Tx, lo, hi);
    for (int it = 0; it < kMaxSteps; ++it) {
        Saturation s;
        if (saturation_exact(Tx, s) != Status::ok) return Status::not_converged;
        const double f = std::log(s.p_dew / p);
        if (f < 0) lo = Tx; else hi = Tx;
        if (std::fabs(f) < 1e-13) break;
        const Props L = props(Tx, s.rho_liquid), V = props(Tx, s.rho_vapour);
        const double slope = (V.h - L.h) / (Tx * (V.v - L.v)) / s.p_dew;  // d ln p / dT
        double Tn = Tx - f / slope;
        if (!(Tn > lo && Tn < hi) || !finite(Tn)) Tn = 0.5 * (lo + hi);
        if (std::fabs(Tn - Tx) < 1e-11) {
            Tx = Tn;
            break;
        }
        Tx = Tn;
        if (it == kMaxSteps - 1) return Status::not_converged;
    }
    T = Tx;
    return Status::ok;
}

Status Fluid::bubble_temperature_exact(double p, double& T) const {
    if (!zeotropic()) return dew_temperature_exact(p, T);
    if (!finite(p) || p <= 0) return Status::invalid_argument;
    if (model_.mixture()) return blend_temperature_exact(p, false, T);
    if (p > p_crit_ || p < p_min_bub_ * (1 - 1e-12)) return Status::out_of_range;
    return blend_temperature(data_.p_liquid, p, 0.5 * (T_min_sat_ + T_crit_), T);
}

Status Fluid::blend_temperature_exact(double p, bool dew, double& T) const {
    // A secant on ln p(T) between exact equilibria, each started from the last one (the first
    // from the nearest tabulated one), from the tabulated line's temperature.
    const MixtureModel& m = *model_.mixture();
    double T1 = 0;
    if (Status st = temperature_from_table(p, dew, T1); st != Status::ok) return st;  // beyond the lines
    const Table& t = table();
    MixtureModel::Equilibrium last;
    bool have_last = false;
    auto f = [&](double Tx, double& value) {
        const MixtureModel::Equilibrium* start = &last;
        if (!have_last) {
            const int k = t.nearest(std::sqrt(std::max(0.0, 1 - Tx / T_crit_)));
            start = dew ? &t.dew[k] : &t.bubble[k];
        }
        MixtureModel::Equilibrium e;
        const Status st = dew ? m.dew_point(Tx, e, start) : m.bubble_point(Tx, e, start);
        if (st != Status::ok) return st;
        last = e;
        have_last = true;
        value = std::log(e.p / p);
        return Status::ok;
    };
    T1 = std::min(T1, t.T_top);
    double T0 = T1 > t.T_top - 0.02 ? T1 - 0.01 : T1 + 0.01;
    double f0, f1;
    if (Status st = f(T0, f0); st != Status::ok) return st;
    if (Status st = f(T1, f1); st != Status::ok) return st;
    // The equilibria hold ln p to about 1e-11, so T to about 1e-9 K: that is where it stops.
    for (int it = 0; it < 30; ++it) {
        if (std::fabs(f1) < 1e-12) break;
        if (f1 == f0) return Status::not_converged;
        const double T2 = T1 - f1 * (T1 - T0) / (f1 - f0);
        if (!finite(T2) || T2 < T_min_sat_ - 1 || T2 > T_crit_) return Status::not_converged;
        T0 = T1, f0 = f1;
        T1 = T2;
        if (Status st = f(T1, f1); st != Status::ok) return st;
        if (std::fabs(T1 - T0) < 1e-8) break;
        if (it == 29) return Status::not_converged;
    }
    T = T1;
    return Status::ok;
}

// ---------------------------------------------------------------- saturation, tabulated

const Fluid::Table& Fluid::table() const {
    std::call_once(table_once_, [this] {
        auto t = std::make_unique<Table>();
        const int n = model_.mixture() ? kBlendTableNodes : kTableNodes;
        t->n = n;
        t->u_max = std::sqrt(1 - T_min_sat_ / T_crit_);
        t->du = t->u_max / (n - 1);
        t->lnp_dew.assign(n, 0);
        t->lnp_bub.assign(n, 0);
        t->rhoL.assign(n, 0);
        t->rhoV.assign(n, 0);
        t->hL.assign(n, 0);
        if (model_.mixture()) {
            build_blend_lines(*t);
            if (t->k0 > n - 4) t->k0 = n, t->T_top = 0;  // no lines: no saturation answers
            table_ = std::move(t);
            return;
        }
        const double M = data_.molar_mass;
        int first_bad = -1;
        double prevL[2] = {0, 0}, prevV[2] = {0, 0};
        for (int k = n - 1; k >= 1; --k) {
            const double u = k * t->du;
            const double T = k == n - 1 ? T_min_sat_ : T_crit_ * (1 - u * u);
            Saturation s;
            Status st;
            if (!data_.pseudo_pure && k <= n - 3 && prevL[1] > 0) {
                // continue along the curve: linear extrapolation in u from the last two nodes
                double p, rl, rv;
                st = pure_saturation(T, 2 * prevL[0] - prevL[1], 2 * prevV[0] - prevV[1], p, rl, rv);
                if (st != Status::ok) st = saturation_solve(T, s, false);
                else s = Saturation{T, p, p, rl * M, rv * M};
            } else {
                st = saturation_solve(T, s, false);
            }
            if (st != Status::ok) {
                first_bad = k;
                break;
            }
            prevL[1] = prevL[0], prevL[0] = s.rho_liquid / M;
            prevV[1] = prevV[0], prevV[0] = s.rho_vapour / M;
            t->lnp_dew[k] = std::log(s.p_dew);
            t->lnp_bub[k] = std::log(s.p_bub);
            t->rhoL[k] = s.rho_liquid / M;
            t->rhoV[k] = s.rho_vapour / M;
            t->hL[k] = props(T, s.rho_liquid).h;
        }
        if (first_bad >= 0) {
            t->k0 = first_bad + 1;
        } else if (data_.pseudo_pure) {
            t->k0 = 1;
        } else {
            t->k0 = 0;
            t->lnp_dew[0] = t->lnp_bub[0] = std::log(p_crit_);
            t->rhoL[0] = t->rhoV[0] = rho_crit_molar_;
            t->hL[0] = props(T_crit_, rho_crit_molar_ * M).h;
        }
        if (t->k0 > n - 4) t->k0 = n;  // nothing usable: every call goes to the exact solver
        table_ = std::move(t);
    });
    return *table_;
}

namespace {

// A start for the equilibrium at T from the two before it (at T1 and T0): pressure, incipient
// fractions (in logarithms) and densities carried on along the line.
MixtureModel::Equilibrium extrapolated_start(const MixtureModel::Equilibrium& e0, double T0,
                                             const MixtureModel::Equilibrium& e1, double T1, double T) {
    const double f = (T - T1) / (T1 - T0);
    MixtureModel::Equilibrium s = e1;
    s.p = e1.p * std::exp(f * std::log(e1.p / e0.p));
    double sum = 0;
    for (std::size_t i = 0; i < s.incipient.size(); ++i)
        sum += s.incipient[i] = e1.incipient[i] * std::exp(f * std::log(e1.incipient[i] / e0.incipient[i]));
    for (double& x : s.incipient) x /= sum;
    s.rho_liquid = e1.rho_liquid + f * (e1.rho_liquid - e0.rho_liquid);
    s.rho_vapour = e1.rho_vapour + f * (e1.rho_vapour - e0.rho_vapour);
    return s;
}

}  // namespace

void Fluid::build_blend_lines(Table& t) const {
    // From the lowest temperature upwards, each equilibrium started from the line carried on
    // from the two nodes before it; the lines end below the first temperature where either is
    // not found, and half a kelvin below the critical point at the latest (where equilibria cost
    // many times more and states are solved as above it).
    const MixtureModel& m = *model_.mixture();
    const double M = data_.molar_mass;
    int found = 0;
    auto node_T = [&](int j) {
        const double u = j * t.du;
        return j == t.n - 1 ? T_min_sat_ : T_crit_ * (1 - u * u);
    };
    t.k0 = t.n;
    t.bubble.resize(t.n);
    t.dew.resize(t.n);
    for (int k = t.n - 1; k >= 1; --k) {
        const double T = node_T(k);
        if (T > T_crit_ - 0.5) break;
        MixtureModel::Equilibrium start_b, start_d;
        if (found >= 2) {
            start_b = extrapolated_start(t.bubble[k + 2], node_T(k + 2), t.bubble[k + 1], node_T(k + 1), T);
            start_d = extrapolated_start(t.dew[k + 2], node_T(k + 2), t.dew[k + 1], node_T(k + 1), T);
        } else if (found == 1) {
            start_b = t.bubble[k + 1];
            start_d = t.dew[k + 1];
        }
        MixtureModel::Equilibrium b, d;
        if (m.bubble_point(T, b, found ? &start_b : nullptr) != Status::ok ||
            m.dew_point(T, d, found ? &start_d : nullptr) != Status::ok)
            break;
        // Neighbouring nodes lie close together: a jump of the liquid's density, or of the
        // vapour's over its pressure, is a collapse onto one phase.
        if (found && (std::fabs(b.rho_liquid / t.bubble[k + 1].rho_liquid - 1) > 0.1 ||
                      std::fabs(d.rho_vapour / d.p / (t.dew[k + 1].rho_vapour / t.dew[k + 1].p) - 1) > 0.1))
            break;
        // The lines end, too, where a pressure stops rising: past a maximum (the cricondenbar,
        // where it lies on the bubble line before the critical point) a pressure would have two
        // temperatures.
        if (found && (b.p <= t.bubble[k + 1].p || d.p <= t.dew[k + 1].p)) break;
        t.bubble[k] = b;
        t.dew[k] = d;
        ++found;
        t.lnp_dew[k] = std::log(d.p);
        t.lnp_bub[k] = std::log(b.p);
        t.rhoL[k] = b.rho_liquid;
        t.rhoV[k] = d.rho_vapour;
        t.hL[k] = props(T, b.rho_liquid * M).h;
        t.k0 = k;
        t.T_top = T;
    }
}

Status Fluid::dew_pressure(double T, double& p) const { return line_pressure(T, true, p); }

Status Fluid::bubble_pressure(double T, double& p) const { return line_pressure(T, !zeotropic(), p); }

Status Fluid::line_pressure(double T, bool dew, double& p) const {
    if (Status s = check_line_T(T); s != Status::ok) return s;
    if (data_.pseudo_pure) {
        p = ancillary_value(dew ? data_.p_vapour : data_.p_liquid, std::max(T, T_min_sat_));
        return Status::ok;
    }
    const Table& t = table();
    double s;
    int j;
    if (t.locate(std::sqrt(std::max(0.0, 1 - T / T_crit_)), s, j)) {
        p = std::exp(t.at(dew ? t.lnp_dew : t.lnp_bub, s, j));
        return Status::ok;
    }
    Saturation sat;
    if (Status st = saturation_exact(T, sat); st != Status::ok) return st;
    p = dew ? sat.p_dew : sat.p_bub;
    return Status::ok;
}

Status Fluid::temperature_from_table(double p, bool dew, double& T, bool rough) const {
    const Table& t = table();
    if (t.k0 >= t.n) return Status::not_converged;
    const std::vector<double>& y = dew ? t.lnp_dew : t.lnp_bub;
    const double L = std::log(p);
    if (L > y[t.k0] || L < y[t.n - 1]) return Status::out_of_range;
    // y falls with the node index: find i with y[i] >= L >= y[i+1]
    int lo = t.k0, hi = t.n - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (y[mid] >= L) lo = mid; else hi = mid;
    }
    const int j = std::clamp(lo - 1, t.k0, t.n - 4);
    double a = lo, b = lo + 1;
    double s = a + (y[lo] - L) / (y[lo] - y[lo + 1]);
    for (int it = 0; it < (rough ? 1 : 50); ++it) {
        const double f = lagrange4(&y[j], s, j) - L;
        if (f > 0) a = s; else b = s;
        const double fp = lagrange4_deriv(&y[j], s, j);
        double sn = fp < 0 ? s - f / fp : 0.5 * (a + b);
        if (!(sn >= a && sn <= b)) sn = 0.5 * (a + b);
        if (std::fabs(sn - s) < 1e-13) {
            s = sn;
            break;
        }
        s = sn;
    }
    const double u = s * t.du;
    T = T_crit_ * (1 - u * u);
    return Status::ok;
}

namespace {

// Newton steps on ln p(T) = ln p of an exponential-form ancillary from a start already close (the
// tabulated line's), each in one pass over its terms. Newton squares the error: after a step
// below 1e-4 K what is left is below 1e-10 K (ln p bends by about 2/T per kelvin).
bool ancillary_newton(const Ancillary& a, double p, double T0, double& T) {
    if (a.form != Ancillary::Form::exp_sum) return false;
    const double target = std::log(p) - std::log(a.reducing_value);
    T = T0;
    for (int it = 0; it < 4; ++it) {
        const double theta = 1.0 - T / a.T_r;
        if (!(theta > 0)) return false;
        double sum, dsum;  // sum and d(sum)/dtheta
        ancillary_sums(a, theta, sum, dsum);
        double lnv, slope;  // ln(p / reducing value) and d ln p / dT at T
        if (a.using_tau_r) {
            lnv = a.T_r / T * sum;
            slope = -a.T_r / (T * T) * sum - dsum / T;
        } else {
            lnv = sum;
            slope = -dsum / a.T_r;
        }
        if (!(slope > 0)) return false;
        const double step = (lnv - target) / slope;
        if (!std::isfinite(step) || std::fabs(step) > 1) return false;
        T -= step;
        if (std::fabs(step) < 1e-4) return true;
    }
    return false;
}

}  // namespace

Status Fluid::blend_line_temperature(double p, bool dew, double& T) const {
    // A blend's lines reach their top pressures a little below the critical point, and the
    // bubble line's may lie above the critical pressure (its cricondenbar): the lines' own range
    // decides.
    if (!finite(p) || p <= 0) return Status::invalid_argument;
    if (p < (dew ? p_min_dew_ : p_min_bub_) * (1 - 1e-12)) return Status::out_of_range;
    double T0 = 0;
    if (Status s = temperature_from_table(p, dew, T0); s != Status::ok) return s;
    T = std::clamp(T0, T_min_sat_, table().T_top);
    return Status::ok;
}

Status Fluid::dew_temperature(double p, double& T) const {
    if (model_.mixture()) return blend_line_temperature(p, true, T);
    if (!finite(p) || p <= 0) return Status::invalid_argument;
    if (p > p_crit_ || p < p_min_dew_ * (1 - 1e-12)) return Status::out_of_range;
    if (p >= p_crit_) {
        T = T_crit_;
        return Status::ok;
    }
    double T0 = 0;
    Status s = temperature_from_table(p, true, T0, data_.pseudo_pure);
    if (data_.pseudo_pure) {
        if (s == Status::ok && ancillary_newton(data_.p_vapour, p, T0, T)) {
            T = std::clamp(T, T_min_sat_, T_crit_);
            return Status::ok;
        }
        return blend_temperature(data_.p_vapour, p, s == Status::ok ? T0 : 0.5 * (T_min_sat_ + T_crit_), T);
    }
    if (s == Status::ok) {
        T = std::clamp(T0, T_min_sat_, T_crit_);
        return Status::ok;
    }
    return dew_temperature_exact(p, T);
}

Status Fluid::bubble_temperature(double p, double& T) const {
    if (!zeotropic()) return dew_temperature(p, T);
    if (model_.mixture()) return blend_line_temperature(p, false, T);
    if (!finite(p) || p <= 0) return Status::invalid_argument;
    if (p > p_crit_ || p < p_min_bub_ * (1 - 1e-12)) return Status::out_of_range;
    if (p >= p_crit_) {
        T = T_crit_;
        return Status::ok;
    }
    double T0 = 0;
    Status s = temperature_from_table(p, false, T0, true);
    if (s == Status::ok && ancillary_newton(data_.p_liquid, p, T0, T)) {
        T = std::clamp(T, T_min_sat_, T_crit_);
        return Status::ok;
    }
    return blend_temperature(data_.p_liquid, p, s == Status::ok ? T0 : 0.5 * (T_min_sat_ + T_crit_), T);
}

Status Fluid::saturated_liquid_enthalpy(double T, double& h) const {
    if (Status s = check_line_T(T); s != Status::ok) return s;
    const Table& t = table();
    double s;
    int j;
    if (t.locate(std::sqrt(std::max(0.0, 1 - T / T_crit_)), s, j)) {
        h = t.at(t.hL, s, j);
        return Status::ok;
    }
    return saturated_liquid_enthalpy_exact(T, h);
}

Status Fluid::saturated_liquid(double T, Props& out) const {
    if (Status s = check_line_T(T); s != Status::ok) return s;
    if (T >= T_crit_) return Status::out_of_range;
    const Table& t = table();
    double s;
    int j;
    double rho;
    if (t.locate(std::sqrt(std::max(0.0, 1 - T / T_crit_)), s, j)) {
        rho = t.at(t.rhoL, s, j) * data_.molar_mass;
    } else {
        Saturation sat;
        if (Status st = saturation_exact(T, sat); st != Status::ok) return st;
        rho = sat.rho_liquid;
    }
    out = props(T, rho);
    return Status::ok;
}

// ---------------------------------------------------------------- single phase

Status Fluid::solve_density(double T, double p, Phase phase, const Eos::Cache& c,
                            double& rho_molar, ResidualDerivs* state) const {
    const double rr = data_.rho_reducing;
    const double RT = R_ * T;
    const double inf = std::numeric_limits<double>::infinity();
    double lo = 0, hi = inf, r;

    // Starting value from the second virial coefficient: p/(RT) = rho (1 + B rho).
    const double B = c.second_virial / rr;
    const double x = p / RT;
    double r_virial = x;
    if (B < 0 && 1 + 4 * B * x > 0) r_virial = (-1 + std::sqrt(1 + 4 * B * x)) / (2 * B);

    const Table& t = table();
    double s;
    int j;
    const bool in_table = T < T_crit_ && t.locate(std::sqrt(std::max(0.0, 1 - T / T_crit_)), s, j);
    // A blend's lines end a little below its critical point, where the equilibrium is no longer
    // found (a fraction of a kelvin): there its states are solved as above the critical point.
    const bool near_critical = T < T_crit_ && !in_table && model_.mixture();
    if (near_critical && t.k0 + 1 < t.n) {
        // Beyond the end of a blend's lines: its lines carried on from their last two nodes
        // tell a vapour above its dew pressure, or a liquid below its bubble pressure.
        const auto node_T = [&](int j) { return T_crit_ * (1 - (j * t.du) * (j * t.du)); };
        const double T0 = node_T(t.k0), T1 = node_T(t.k0 + 1);
        const auto carried = [&](const std::vector<double>& lnp) {
            return std::exp(lnp[t.k0] + (lnp[t.k0] - lnp[t.k0 + 1]) / (T0 - T1) * (T - T0));
        };
        if (phase == Phase::vapour && p > carried(t.lnp_dew) * (1 + kPhaseTolerance)) return Status::no_such_phase;
        if (phase == Phase::liquid && p < carried(t.lnp_bub) * (1 - kPhaseTolerance)) return Status::no_such_phase;
    }
    if (T < T_crit_ && !near_critical) {
        double psat;
        if (phase == Phase::vapour) {
            if (Status st = dew_pressure(T, psat); st != Status::ok) return st;
            if (p > psat * (1 + kPhaseTolerance)) return Status::no_such_phase;
            double rv;
            if (in_table) {
                rv = t.at(t.rhoV, s, j);
            } else {
                Saturation sat;
                if (Status st = saturation_exact(T, sat); st != Status::ok) return st;
                rv = sat.rho_vapour / data_.molar_mass;
            }
            hi = rv * 1.02;
            r = std::min(r_virial, rv);
        } else {
            if (Status st = bubble_pressure(T, psat); st != Status::ok) return st;
            if (p < psat * (1 - kPhaseTolerance)) return Status::no_such_phase;
            double rl;
            if (in_table) {
                rl = t.at(t.rhoL, s, j);
            } else {
                Saturation sat;
                if (Status st = saturation_exact(T, sat); st != Status::ok) return st;
                rl = sat.rho_liquid / data_.molar_mass;
            }
            lo = rl * 0.98;
            r = rl;
        }
    } else {
        r = p < p_crit_ ? r_virial : std::max(r_virial, 2.0 * rho_crit_molar_);
        if (!(r > 0)) r = x;
        double tabulated;
        if (supercritical_start(T, p, tabulated)) r = tabulated;
    }

    if (!density_newton(model_, c, RT, rr, p, r, lo, hi, phase == Phase::liquid,
                        rho_molar, state)) {
        // A neighbour's start that failed gets no second chance at spoiling the answer: the
        // usual start is tried once more.
        if (T < T_crit_ && !near_critical) return Status::not_converged;
        r = p < p_crit_ ? r_virial : std::max(r_virial, 2.0 * rho_crit_molar_);
        if (!(r > 0)) r = x;
        if (!density_newton(model_, c, RT, rr, p, r, lo, hi, false, rho_molar, state))
            return Status::not_converged;
    }
    // Between the end of a blend's lines and its critical point the phases are told apart by
    // the critical density: a liquid is denser, a vapour lighter.
    if (near_critical && (phase == Phase::liquid) != (rho_molar > rho_crit_molar_)) return Status::no_such_phase;
    return Status::ok;
}

// ---------------------------------------------------------------- supercritical starts

// Above the critical temperature the virial start is poor for dense states and Newton needs
// eight or nine steps. A grid of densities over (T, ln p), computed once per fluid by
// continuation along each isotherm, gives starts within a few per cent: two to four steps. The
// start depends on (T, p) only, so every answer is the same whatever was asked before.

const Fluid::SupercriticalGrid& Fluid::supercritical_grid() const {
    std::call_once(grid_once_, [this] {
        auto g = std::make_unique<SupercriticalGrid>();
        const int nT = SupercriticalGrid::nT, np = SupercriticalGrid::np;
        g->T0 = T_crit_;
        g->dT = (data_.T_max - T_crit_) / (nT - 1);
        g->lp0 = std::log(0.05 * p_crit_);
        g->dlp = (std::log(data_.p_max) - g->lp0) / (np - 1);
        g->ln_rho.assign(static_cast<std::size_t>(nT * np),
                         std::numeric_limits<double>::quiet_NaN());
        g->h = g->s = g->ln_rho;
        const double inf = std::numeric_limits<double>::infinity();
        for (int i = 0; i < nT && g->dT > 0; ++i) {
            const double T = g->T0 + i * g->dT;
            Eos::Cache c;
            model_.prepare(data_.T_reducing / T, c);
            const double RT = R_ * T;
            const double B = c.second_virial / data_.rho_reducing;
            double previous = 0;
            for (int j = 0; j < np; ++j) {
                const double p = std::exp(g->lp0 + j * g->dlp);
                double r = p / RT;
                if (B < 0 && 1 + 4 * B * r > 0) r = (-1 + std::sqrt(1 + 4 * B * r)) / (2 * B);
                if (previous > 0) r = std::max(r, previous);  // density rises with pressure
                double rho;
                if (density_newton(model_, c, RT, data_.rho_reducing, p, r, 0, inf, false, rho)) {
                    const std::size_t k = g->index(i, j);
                    g->ln_rho[k] = std::log(rho);
                    const Props at = props_molar(T, rho, c);
                    g->h[k] = at.h;
                    g->s[k] = at.s;
                    previous = rho;
                }
            }
        }
        grid_ = std::move(g);
    });
    return *grid_;
}

bool Fluid::supercritical_start(double T, double p, double& rho_molar) const {
    const SupercriticalGrid& g = supercritical_grid();
    if (!(g.dT > 0) || !(g.dlp > 0)) return false;
    const double x = (T - g.T0) / g.dT, y = (std::log(p) - g.lp0) / g.dlp;
    if (!(x >= 0) || !(y >= 0)) return false;
    const int i = std::min(static_cast<int>(x), SupercriticalGrid::nT - 2);
    const int j = std::min(static_cast<int>(y), SupercriticalGrid::np - 2);
    if (x > i + 1 || y > j + 1) return false;
    const double a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i, j + 1), d = g.at(i + 1, j + 1);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
        return false;
    const double u = x - i, v = y - j;
    rho_molar = std::exp((1 - u) * (1 - v) * a + u * (1 - v) * b + (1 - u) * v * c + u * v * d);
    return true;
}

Status Fluid::state(double p, double T, Phase phase, Props& out) const {
    if (!finite(p) || !finite(T) || p <= 0 || T <= 0) return Status::invalid_argument;
    if (T < data_.T_triple || T > data_.T_max || p > data_.p_max) return Status::out_of_range;
    Eos::Cache c;
    model_.prepare(data_.T_reducing / T, c);
    double rho;
    ResidualDerivs at_root;  // the residual set the density solve ended on
    if (Status s = solve_density(T, p, phase, c, rho, &at_root); s != Status::ok) return s;
    out = props_from(T, rho, at_root, model_.ideal(c.tau));
    out.p = p;
    return Status::ok;
}

}  // namespace kelvra::fluids
