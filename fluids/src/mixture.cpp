/*
 * Builds mixture models from the components' Helmholtz models and a parsed table of binary pairs,
 * departure functions and blend recipes, then solves them for densities, fugacity coefficients and
 * bubble and dew points. build fixes the reducing state and flattens the departure terms. prepare
 * caches each component's tau factors and each departure term's n tau^t, and every evaluation at
 * one delta shares a single DeltaPowers sized by max_l_. equilibrium starts from Raoult's law,
 * runs successive substitution and falls back to Newton's method; both get their K factors from
 * ratios, which refits one incipient-phase model to each trial composition.
 */
#include "mixture.hpp"

#include "fluid.hpp"

#include "text_words.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace kelvra::fluids {

// A named built-in text, as listed by builtin_mixture_files.
struct EmbeddedText {
    std::string_view name;
    std::string_view text;
};
std::span<const EmbeddedText> builtin_mixture_files();

// The function-local static is initialised on the first call only, once even across threads. Only
// the first built-in file is read, and with no files the result is a failed parse carrying its
// message; every later call returns that same object, errors included.
const MixtureParse& builtin_mixture_data() {
    static const MixtureParse parsed = [] {
        const auto files = builtin_mixture_files();
        return files.empty() ? MixtureParse{false, {}, "no mixture data built in"}
                             : parse_mixture_data(files.front().text);
    }();
    return parsed;
}

// Names match regardless of case. swapped tells that the stored order is (b, a), which build needs
// because the beta parameters are not symmetric. With no match the result is null and swapped is
// left unchanged.
const BinaryPair* MixtureData::pair(std::string_view a, std::string_view b, bool& swapped) const {
    for (const BinaryPair& p : pairs) {
        if (same_fluid_name(p.first, a) && same_fluid_name(p.second, b)) {
            swapped = false;
            return &p;
        }
        if (same_fluid_name(p.first, b) && same_fluid_name(p.second, a)) {
            swapped = true;
            return &p;
        }
    }
    return nullptr;
}

// Unlike fluid names, function names must match exactly, case included.
const DepartureFunction* MixtureData::function(std::string_view name) const {
    for (const DepartureFunction& f : functions)
        if (f.name == name) return &f;
    return nullptr;
}

// Lines starting with pair, function or blend open a block, the lines after each fill it, and end
// closes the whole text; the first problem stops parsing with its line number. A pair block takes
// one parameter line (linear or kunz_wagner) and one departure line, in either order, and nothing
// else.
MixtureParse parse_mixture_data(std::string_view text) {
    MixtureParse result;
    MixtureData& m = result.data;
    enum class Block { none, pair, function, blend } block = Block::none;
    int line_no = 0;
    bool ended = false;
    // Records the error and returns a copy of the result, so each check can return fail(...)
    // directly; line_no is the line just read.
    auto fail = [&](const std::string& what) {
        result.ok = false;
        result.error = line_error(line_no, what);
        return result;
    };
    // a pair is complete with its parameters and its departure line
    bool pair_has_parameters = false, pair_has_departure = false;
    // Outside a pair block there is nothing to complete.
    auto pair_complete = [&] {
        return block != Block::pair || (pair_has_parameters && pair_has_departure);
    };

    DataLines lines(text);
    std::vector<std::string_view> w;
    while (lines.next(w)) {
        line_no = lines.line_number();
        // Lines with no words are skipped before the end check, so they may follow end.
        if (w.empty()) continue;
        if (ended) return fail("text after the end line");
        std::vector<double> v;
        // Accepts exactly count numbers starting at word from, with nothing after them; v holds
        // the numbers afterwards.
        auto numbers = [&](std::size_t from, std::size_t count) {
            if (w.size() != from + count) return false;
            v.assign(count, 0);
            for (std::size_t k = 0; k < count; ++k)
                if (!to_number(w[from + k], v[k])) return false;
            return true;
        };
        const std::string_view key = w[0];
        // Opening a block or ending first checks the block being left: a pair needs both of its
        // lines, a function a term, and a blend a component. Because end is in this list, the last
        // block is checked too.
        if (key == "pair" || key == "function" || key == "blend" || key == "end") {
            if (!pair_complete()) return fail("the pair above lacks its parameters or departure line");
            if (block == Block::function && m.functions.back().terms.empty())
                return fail("the function above has no terms");
            if (block == Block::blend && m.blends.back().components.empty())
                return fail("the blend above has no components");
        }
        if (key == "end") {
            if (w.size() != 1) return fail("end takes nothing");
            ended = true;
        } else if (key == "pair") {
            if (w.size() != 4) return fail("expected: pair NAME1 NAME2 KEY");
            if (same_fluid_name(w[1], w[2])) return fail("a pair of one fluid");
            bool swapped = false;
            // pair() searches both orders, so a pair B A after A B is a duplicate.
            if (m.pair(w[1], w[2], swapped)) return fail("the pair is given twice");
            BinaryPair pair;
            pair.first = w[1];
            pair.second = w[2];
            pair.reference = w[3];
            m.pairs.push_back(std::move(pair));
            block = Block::pair;
            pair_has_parameters = pair_has_departure = false;
        } else if (key == "linear" || key == "kunz_wagner") {
            // A second parameter line, of either kind, fails as being outside a pair.
            if (block != Block::pair || pair_has_parameters) return fail(std::string(key) + " outside a pair");
            BinaryPair& p = m.pairs.back();
            if (key == "linear") {
                if (!numbers(1, 2)) return fail("expected: linear xi zeta");
                p.linear = true;
                p.xi = v[0], p.zeta = v[1];
            } else {
                if (!numbers(1, 4)) return fail("expected: kunz_wagner beta_T gamma_T beta_v gamma_v");
                // Written as !(v > 0) so that NaN fails too.
                if (!(v[0] > 0) || !(v[1] > 0) || !(v[2] > 0) || !(v[3] > 0))
                    return fail("reducing parameters must be positive");
                p.beta_T = v[0], p.gamma_T = v[1], p.beta_v = v[2], p.gamma_v = v[3];
            }
            pair_has_parameters = true;
        } else if (key == "departure") {
            if (block != Block::pair || pair_has_departure) return fail("departure outside a pair");
            if (w.size() != 3 || !to_number(w[1], m.pairs.back().F)) return fail("expected: departure F FUNCTION");
            // none stores an empty function name, which is allowed only with F = 0; build then
            // adds no departure term for the pair.
            m.pairs.back().function = w[2] == "none" ? std::string() : std::string(w[2]);
            if (m.pairs.back().function.empty() && m.pairs.back().F != 0)
                return fail("a departure weight without a function");
            pair_has_departure = true;
        } else if (key == "function") {
            // exponential is the only form accepted; the function's terms follow on the next
            // lines.
            if (w.size() != 4 || w[3] != "exponential")
                return fail("expected: function NAME KEY exponential");
            if (m.function(w[1])) return fail("the function is given twice");
            m.functions.push_back({std::string(w[1]), std::string(w[2]), {}});
            block = Block::function;
        } else if (key == "blend") {
            if (w.size() != 2) return fail("expected: blend NAME");
            for (const BlendRecipe& b : m.blends)
                if (b.name == w[1]) return fail("the blend is given twice");
            m.blends.push_back({std::string(w[1]), {}, {}});
            block = Block::blend;
        } else if (block == Block::function) {
            if (!numbers(0, 4)) return fail("expected a term: n t d l");
            if (v[3] < 0) return fail("a negative exponent l");
            m.functions.back().terms.push_back({v[0], v[1], v[2], v[3]});
        } else if (block == Block::blend) {
            double mass = 0;
            if (w.size() != 2 || !to_number(w[1], mass)) return fail("expected a component: NAME MASS_PERCENT");
            if (!(mass > 0)) return fail("a component's share must be positive");
            for (const std::string& c : m.blends.back().components)
                if (c == w[0]) return fail("a component given twice");
            m.blends.back().components.emplace_back(w[0]);
            m.blends.back().mass_percent.push_back(mass);
        } else {
            return fail("unknown line: " + std::string(key));
        }
    }
    // A text without its end line counts as cut short, even when every block in it is complete.
    if (!ended) return fail("the end line is missing: the file is cut short");
    // Function names are resolved only after the whole text has been read, so a function may be
    // defined after the pairs that name it.
    for (const BinaryPair& p : m.pairs)
        if (!p.function.empty() && !m.function(p.function))
            return fail("pair " + p.first + "/" + p.second + " names the unknown function " + p.function);
    for (const BlendRecipe& b : m.blends) {
        // Shares must add to 100 within 1e-6: 50 and 50 pass, 50 and 49.9 fail.
        double sum = 0;
        for (double s : b.mass_percent) sum += s;
        if (std::fabs(sum - 100) > 1e-6) return fail("blend " + b.name + ": the shares do not add up to 100");
    }
    // ok is set only here, once every check has passed.
    result.ok = true;
    return result;
}

// Divides each mass share by its molar mass and normalises, so the mass unit cancels. For 50/50 by
// mass at 0.052 and 0.120 kg/mol this gives 961.5 and 416.7 mol, so x = 0.698 and 0.302. Empty
// input, mismatched sizes or any non-positive value returns an empty vector.
std::vector<double> MixtureModel::mole_fractions(const std::vector<const FluidData*>& components,
                                                 const std::vector<double>& mass) {
    if (components.empty() || components.size() != mass.size()) return {};
    std::vector<double> x(components.size(), 0.0);
    double sum = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!(mass[i] > 0) || !(components[i]->molar_mass > 0)) return {};
        x[i] = mass[i] / components[i]->molar_mass;
        sum += x[i];
    }
    for (double& v : x) v /= sum;
    return x;
}

// The data is copied into a shared object the model keeps, so the caller's MixtureData need not
// outlive it; models made by with_fractions share that copy.
std::unique_ptr<MixtureModel> MixtureModel::create(const std::vector<const FluidData*>& components,
                                                   const std::vector<double>& x,
                                                   const MixtureData& data, std::string& error) {
    return build(components, x, std::make_shared<const MixtureData>(data), error);
}

// models, when given, supplies shared component models in place of a new HelmholtzModel per
// FluidData; with_fractions passes its own models this way.
std::unique_ptr<MixtureModel> MixtureModel::build(
    const std::vector<const FluidData*>& components, const std::vector<double>& x,
    std::shared_ptr<const MixtureData> shared, std::string& error,
    const std::vector<std::shared_ptr<const HelmholtzModel>>* models) {
    const MixtureData& data = *shared;
    if (components.empty() || components.size() != x.size()) {
        error = "the components and their fractions do not match";
        return nullptr;
    }
    if (components.size() > kMaxComponents) {
        error = "more than " + std::to_string(kMaxComponents) + " components";
        return nullptr;
    }
    double sum = 0;
    // !(v > 0) and !(v <= 1) also reject NaN. The fractions must add to 1 within 1e-9.
    for (double v : x) {
        if (!(v > 0) || !(v <= 1)) {
            error = "a mole fraction outside (0, 1]";
            return nullptr;
        }
        sum += v;
    }
    if (std::fabs(sum - 1) > 1e-9) {
        error = "the mole fractions do not add up to one";
        return nullptr;
    }
    auto m = std::unique_ptr<MixtureModel>(new MixtureModel());
    m->x_ = x;
    m->data_ = shared;
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto model = models && i < models->size() ? (*models)[i]
                                                  : std::make_shared<const HelmholtzModel>(*components[i]);
        m->components_.push_back({components[i], std::move(model), x[i]});
        // The gas constant and molar mass are mole-fraction weighted.
        m->R_ += x[i] * components[i]->gas_constant;
        m->M_ += x[i] * components[i]->molar_mass;
    }
    // Kunz-Wagner reducing functions; a pair the data lacks mixes by the plain rules (beta =
    // gamma = 1) without a departure term.
    double T_r = 0, v_r = 0;
    // T_r = sum x_i^2 T_i + sum over pairs c_T x_i x_j (x_i + x_j) / (beta_T^2 x_i + x_j), and
    // 1/rho_r is built the same way from volumes. For example, with beta = gamma = 1 and two
    // components at one T with x = 0.5 each: 0.25 T + 0.25 T + 2T * 0.25 = T.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const FluidData& a = *components[i];
        T_r += x[i] * x[i] * a.T_reducing;
        v_r += x[i] * x[i] / a.rho_reducing;
        for (std::size_t j = i + 1; j < components.size(); ++j) {
            const FluidData& b = *components[j];
            bool swapped = false;
            const BinaryPair* p = data.pair(a.name, b.name, swapped);
            double beta_T = 1, gamma_T = 1, beta_v = 1, gamma_v = 1;
            // cube/8 is ((v_i^(1/3) + v_j^(1/3))/2)^3, the combined reducing volume of the two
            // components.
            const double cube = std::pow(std::cbrt(1 / a.rho_reducing) + std::cbrt(1 / b.rho_reducing), 3);
            // The linear form fixes the coefficients directly: with beta = 1, c_T = 2 gamma_T
            // sqrt(T_i T_j) = T_i + T_j + xi, and c_v = v_i + v_j + zeta.
            if (p && p->linear) {
                gamma_T = (a.T_reducing + b.T_reducing + p->xi) / (2 * std::sqrt(a.T_reducing * b.T_reducing));
                gamma_v = (1 / a.rho_reducing + 1 / b.rho_reducing + p->zeta) / (cube / 4);
            } else if (p) {
                // beta weights x_i and x_j unequally; with the reciprocal beta, a pair stored in
                // the other order gives the same value. gamma enters symmetrically.
                beta_T = swapped ? 1 / p->beta_T : p->beta_T;
                beta_v = swapped ? 1 / p->beta_v : p->beta_v;
                gamma_T = p->gamma_T;
                gamma_v = p->gamma_v;
            }
            const double xi = x[i], xj = x[j];
            const ReducingPair rp{i, j, beta_T, 2 * beta_T * gamma_T * std::sqrt(a.T_reducing * b.T_reducing),
                                  beta_v, 2 * beta_v * gamma_v * cube / 8};
            m->reducing_pairs_.push_back(rp);
            T_r += rp.c_T * xi * xj * (xi + xj) / (beta_T * beta_T * xi + xj);
            v_r += rp.c_v * xi * xj * (xi + xj) / (beta_v * beta_v * xi + xj);
            // A departure enters only with a named function and F != 0. Its weight x_i x_j F is
            // kept together with F so that refit can reweight it. Its terms are copied into
            // departure_terms_ from index first, with whole d and l from 0 to 15 marked for table
            // lookups.
            if (p && !p->function.empty() && p->F != 0) {
                const DepartureFunction* f = data.function(p->function);
                if (!f) {
                    error = "no departure function " + p->function;
                    return nullptr;
                }
                if (m->departure_terms_.size() + f->terms.size() > kMaxDepartureTerms) {
                    error = "more than " + std::to_string(kMaxDepartureTerms) + " departure terms";
                    return nullptr;
                }
                m->departures_.push_back({i, j, xi * xj * p->F, f, m->departure_terms_.size(), p->F});
                auto as_int = [](double v) {
                    return v == std::floor(v) && v >= 0 && v < 16 ? static_cast<int>(v) : -1;
                };
                for (const DepartureTerm& k : f->terms)
                    m->departure_terms_.push_back({k.t, k.d, k.l, as_int(k.d), as_int(k.l)});
            }
        }
    }
    // Covering the components' and the departures' integer l lets one DeltaPowers serve every part
    // at one delta.
    for (const Component& c : m->components_) m->max_l_ = std::max(m->max_l_, c.model->max_l());
    for (const FlatTerm& t : m->departure_terms_) m->max_l_ = std::max(m->max_l_, t.l_int);
    if (!(T_r > 0) || !(v_r > 0)) {
        error = "the reducing state is not positive";
        return nullptr;
    }
    m->T_r_ = T_r;
    m->rho_r_ = 1 / v_r;
    return m;
}

// Prepares a fresh cache on every call; repeated evaluations at one temperature should prepare
// once and call residual_parts.
ResidualDerivs MixtureModel::residual(double delta, double tau) const {
    Prepared prepared;
    prepare(tau, prepared);
    return residual_parts(delta, prepared, nullptr, nullptr);
}

// Every component is prepared at the mixture's tau, because all parts are evaluated at the
// mixture's reduced state. The second virial coefficient sums the components' values by mole
// fraction and the departures' linear terms by their weights.
void MixtureModel::prepare(double tau, Prepared& out) const {
    out.tau = tau;
    double b = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i].model->prepare(tau, out.caches[i]);
        b += components_[i].x * out.caches[i].second_virial;
    }
    const double ln_tau = std::log(tau);
    for (const Departure& dep : departures_) {
        const std::vector<DepartureTerm>& terms = dep.function->terms;
        for (std::size_t k = 0; k < terms.size(); ++k) {
            const double v = terms[k].n * std::exp(terms[k].t * ln_tau);
            out.departure_tau[dep.first + k] = v;
            // terms linear in delta reach the limit delta -> 0; higher powers vanish there
            if (terms[k].d == 1) b += dep.weight * v;
        }
    }
    out.second_virial = b;
}


// Departure terms n tau^t delta^d exp(-delta^l), where l = 0 means no exponential. Whole l up to
// max_l_ and whole d come from the shared tables, anything else from pow. With g = d - l delta^l,
// the scaled delta derivatives are g and g(g-1) - l^2 delta^l. pressure_only skips the value and
// the tau parts.
ResidualDerivs MixtureModel::departure(const Departure& dep, double delta, const Prepared& prepared,
                                       const HelmholtzModel::DeltaPowers& powers, bool pressure_only) const {
    ResidualDerivs r;
    const std::size_t count = dep.function->terms.size();
    for (std::size_t k = 0; k < count; ++k) {
        const FlatTerm& f = departure_terms_[dep.first + k];
        const bool small_l = f.l_int >= 0 && f.l_int <= max_l_;
        const double dl = f.l_int == 0 ? 0 : small_l ? powers.pw[f.l_int] : std::pow(delta, f.l);
        const double ex = f.l_int == 0 ? 1 : small_l ? powers.ex[f.l_int] : std::exp(-dl);
        const double dd = f.d_int >= 0 ? powers.pw[f.d_int] : std::pow(delta, f.d);
        const double term = prepared.departure_tau[dep.first + k] * dd * ex;
        const double g = f.d - f.l * dl;  // delta d/ddelta of ln(term)
        r.d += g * term;
        r.dd += (g * (g - 1) - f.l * f.l * dl) * term;
        if (pressure_only) continue;
        r.a += term;
        r.t += f.t * term;
        r.tt += f.t * (f.t - 1) * term;
        r.dt += f.t * g * term;
    }
    return r;
}

// Sums the components weighted by x_i and the departures weighted by their weights. When asked,
// each part's unweighted alpha_r is appended in component order and in departure order, which
// ln_fugacity_coefficients relies on; the vectors are appended to, not cleared.
ResidualDerivs MixtureModel::residual_parts(double delta, const Prepared& prepared,
                                            std::vector<double>* component_a,
                                            std::vector<double>* departure_a) const {
    ResidualDerivs sum;
    auto add = [&sum](const ResidualDerivs& r, double w) {
        sum.a += w * r.a, sum.d += w * r.d, sum.dd += w * r.dd;
        sum.t += w * r.t, sum.tt += w * r.tt, sum.dt += w * r.dt;
    };
    const HelmholtzModel::DeltaPowers powers(delta, max_l_);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const ResidualDerivs r = components_[i].model->residual(delta, prepared.caches[i], powers);
        if (component_a) component_a->push_back(r.a);
        add(r, components_[i].x);
    }
    for (const Departure& dep : departures_) {
        const ResidualDerivs r = departure(dep, delta, prepared, powers, false);
        if (departure_a) departure_a->push_back(r.a);
        add(r, dep.weight);
    }
    return sum;
}

// The same sum, limited to the two delta derivatives a density solve needs.
void MixtureModel::residual_pressure(double delta, const Prepared& prepared, double& d, double& dd) const {
    d = dd = 0;
    const HelmholtzModel::DeltaPowers powers(delta, max_l_);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        double ci, cii;
        components_[i].model->residual_pressure(delta, prepared.caches[i], powers, ci, cii);
        d += components_[i].x * ci;
        dd += components_[i].x * cii;
    }
    for (const Departure& dep : departures_) {
        const ResidualDerivs r = departure(dep, delta, prepared, powers, true);
        d += dep.weight * r.d;
        dd += dep.weight * r.dd;
    }
}

// Each component's ideal part is taken at its own tau_i = tau T_i / T_r. ln rho_r sits outside the
// sum because the fractions add to one, and ln delta is left out.
IdealDerivs MixtureModel::ideal_reduced(double tau) const {
    // sum_i x_i (ln(rho / rho_c,i) + alpha0_i + ln x_i) with ln rho = ln delta + ln rho_r
    IdealDerivs sum;
    sum.a = std::log(rho_r_);
    for (const Component& c : components_) {
        const IdealDerivs i = c.model->ideal(tau * c.data->T_reducing / T_r_);
        sum.a += c.x * (i.a + std::log(c.x) - std::log(c.data->rho_reducing));
        sum.t += c.x * i.t;
        sum.tt += c.x * i.tt;
    }
    return sum;
}

// The mixture's gas constant is taken as fixed in the derivative: the components' constants
// differ in their sixth digits, so its share (alpha_r (R_i - R) / R) stays near 1e-6 of ln phi
// and cancels between two phases of nearly one composition.
std::vector<double> MixtureModel::ln_fugacity_coefficients(double T, double rho_molar) const {
    // Prepares at T for a single call; the overload below accepts a Prepared that can be shared.
    std::vector<double> out;
    ln_fugacity_coefficients(prepared_at(T), rho_molar, out);
    return out;
}

// ln phi_i = alpha_r + n d alpha_r/dn_i - ln Z, with Z = 1 + delta alphar_delta. The fraction
// derivatives of T_r, 1/rho_r and alpha_r are taken with every x independent. Then n d/dn_i =
// d/dx_i - sum_k x_k d/dx_k turns each into a mole-number derivative at constant T and V.
void MixtureModel::ln_fugacity_coefficients(const Prepared& prepared, double rho_molar,
                                            std::vector<double>& out) const {
    const std::size_t N = components_.size();
    const double delta = rho_molar / rho_r_;
    std::vector<double> a_i, a_ij;
    const ResidualDerivs r = residual_parts(delta, prepared, &a_i, &a_ij);

    // derivatives of the reducing functions by x_i (the fractions taken as independent)
    std::vector<double> dT(N, 0.0), dv(N, 0.0);
    for (std::size_t i = 0; i < N; ++i) {
        dT[i] = 2 * components_[i].x * components_[i].data->T_reducing;
        dv[i] = 2 * components_[i].x / components_[i].data->rho_reducing;
    }
    // Adds df/dxi and df/dxj by the quotient rule; beta^2 enters only xi's derivative, through
    // den.
    auto pair_terms = [](double c, double beta, double xi, double xj, double& di, double& dj) {
        // f = c xi xj (xi + xj) / (beta^2 xi + xj)
        const double b2 = beta * beta, den = b2 * xi + xj, s = xi + xj;
        di += c * (xj * s / den + xi * xj / den - xi * xj * s * b2 / (den * den));
        dj += c * (xi * s / den + xi * xj / den - xi * xj * s / (den * den));
    };
    for (const ReducingPair& p : reducing_pairs_) {
        const double xi = components_[p.i].x, xj = components_[p.j].x;
        pair_terms(p.c_T, p.beta_T, xi, xj, dT[p.i], dT[p.j]);
        pair_terms(p.c_v, p.beta_v, xi, xj, dv[p.i], dv[p.j]);
    }
    // d alpha_r / dx_i at constant delta and tau
    std::vector<double> da(N, 0.0);
    // A component's part x_i alpha_i has derivative alpha_i. A departure's x_i x_j F alpha_ij has
    // derivative x_j F alpha_ij by x_i, and weight/(x_i x_j) recovers F.
    for (std::size_t i = 0; i < N; ++i) da[i] = a_i[i];
    for (std::size_t k = 0; k < departures_.size(); ++k) {
        const Departure& dep = departures_[k];
        const double F_a = dep.weight / (components_[dep.i].x * components_[dep.j].x) * a_ij[k];
        da[dep.i] += components_[dep.j].x * F_a;
        da[dep.j] += components_[dep.i].x * F_a;
    }
    double sum_T = 0, sum_v = 0, sum_a = 0;
    for (std::size_t k = 0; k < N; ++k) {
        sum_T += components_[k].x * dT[k];
        sum_v += components_[k].x * dv[k];
        sum_a += components_[k].x * da[k];
    }
    const double v_r = 1 / rho_r_;
    // p = rho R T (1 + r.d), so any state of positive pressure keeps the logarithm's argument
    // positive.
    const double lnZ = std::log(1 + r.d);
    out.resize(N);
    for (std::size_t i = 0; i < N; ++i) {
        const double n_dTr = dT[i] - sum_T;  // n dT_r/dn_i
        const double n_dvr = dv[i] - sum_v;  // n d(1/rho_r)/dn_i
        // n d alpha_r / dn_i: through delta (rho_r changes), tau (T_r changes) and the fractions
        const double n_da = r.d * (1 + n_dvr / v_r) + r.t * n_dTr / T_r_ + da[i] - sum_a;
        out[i] = r.a + n_da - lnZ;
    }
}

// Unlike ideal_reduced, each component takes its own delta_i = rho/rho_i and tau_i = T_i/T, so a
// holds the whole ideal part.
IdealDerivs MixtureModel::ideal(double T, double rho_molar) const {
    IdealDerivs sum;
    for (const Component& c : components_) {
        const IdealDerivs i = c.model->ideal(c.data->T_reducing / T);
        sum.a += c.x * (std::log(rho_molar / c.data->rho_reducing) + i.a + std::log(c.x));
        sum.t += c.x * i.t;
        sum.tt += c.x * i.tt;
    }
    return sum;
}

// The mixture's R is the mole-fraction-weighted one.
double MixtureModel::pressure(double T, double rho_molar) const {
    const ResidualDerivs r = residual(rho_molar / rho_r_, T_r_ / T);
    return rho_molar * R_ * T * (1 + r.d);
}

// h_offset_ and s_offset_ shift h and s to the reference that set_iir_reference fixes.
Props MixtureModel::props(double T, double rho_molar) const {
    const ResidualDerivs r = residual(rho_molar / rho_r_, T_r_ / T);
    const IdealDerivs i = ideal(T, rho_molar);  // its a holds ln delta_i and ln x_i
    return helmholtz_props(T, rho_molar, R_, M_, r, i.a, 0.0, i.t, i.tt, h_offset_, s_offset_);
}

// Shifts h and s so that the bubble-point liquid at 273.15 K reads 200 kJ/kg and 1 kJ/(kg K). The
// offsets are zeroed first because props applies them; if the bubble point fails, they keep their
// previous values.
Status MixtureModel::set_iir_reference() {
    constexpr double kT0 = 273.15;
    Equilibrium bubble;
    if (Status st = bubble_point(kT0, bubble); st != Status::ok) return st;
    h_offset_ = s_offset_ = 0;
    const Props raw = props(kT0, bubble.rho_liquid);
    h_offset_ = 200e3 - raw.h;
    s_offset_ = 1e3 - raw.s;
    return Status::ok;
}

// Same components and pair data at other fractions; the component models and MixtureData are
// shared, and build checks x as usual.
std::unique_ptr<MixtureModel> MixtureModel::with_fractions(const std::vector<double>& x,
                                                         std::string& error) const {
    std::vector<const FluidData*> components;
    std::vector<std::shared_ptr<const HelmholtzModel>> models;
    for (const Component& c : components_) {
        components.push_back(c.data);
        models.push_back(c.model);
    }
    return build(components, x, data_, error, &models);
}

// A start of 0 selects the default starting density.
Status MixtureModel::density(double T, double p, Phase phase, double& rho_out) const {
    if (!std::isfinite(T) || !std::isfinite(p) || T <= 0 || p <= 0) return Status::invalid_argument;
    return density(prepared_at(T), T, p, phase, 0, rho_out);
}

Status MixtureModel::density(const Prepared& prepared, double T, double p, Phase phase, double start,
                             double& rho_out) const {
    const double RT = R_ * T;
    const bool liquid = phase == Phase::liquid;
    // A liquid start of 10000 mol/m3 is tried at 10020, a vapour one at 9980. The trial is kept
    // only if p is already past the target on that side and still rises with density there.
    if (start > 0) {
        // a neighbour's root, moved to its own side of this one: tried, and on any doubt the
        // usual start instead
        const double rho0 = liquid ? start * 1.002 : start * 0.998;
        double d, dd;
        residual_pressure(rho0 / rho_r_, prepared, d, dd);
        const double f = rho0 * RT * (1 + d) - p;
        if ((liquid ? f > 0 : f < 0) && RT * (1 + 2 * d + dd) > 0 &&
            density_from(prepared, RT, p, liquid, rho0, rho_out) == Status::ok)
            return Status::ok;
    }
    // The liquid starts at 3.6 rho_r, raised in density_from while still below the root; the
    // vapour starts at the ideal-gas density p/RT.
    return density_from(prepared, RT, p, liquid, liquid ? 3.6 * rho_r_ : p / RT, rho_out);
}

Status MixtureModel::density_from(const Prepared& prepared, double RT, double p, bool liquid, double rho,
                                  double& rho_out) const {
    // The root is approached from its own side, where p rises with density (the vapour from
    // below, the liquid from above); a Newton step that lands past it (an isotherm bending near
    // the critical point) is halved back until it does not. A fall of p with density on the
    // root's side means this side has no root at this pressure.
    double last = 0;  // the last density on the root's side (0: none yet)
    for (int it = 0; it < 200; ++it) {
        ResidualDerivs r;
        residual_pressure(rho / rho_r_, prepared, r.d, r.dd);
        const double f = rho * RT * (1 + r.d) - p;
        const double fp = RT * (1 + 2 * r.d + r.dd);
        if (!std::isfinite(f) || !std::isfinite(fp)) return Status::not_converged;
        // Each pass raises a liquid start that lies below the root by 20 %; above 10 rho_r the
        // liquid counts as absent.
        if (liquid && last == 0 && f < 0) {
            rho *= 1.2;  // the start must lie above the liquid root
            if (rho > 10 * rho_r_) return Status::no_such_phase;
            continue;
        }
        // The tolerance scales with p + rho RT, the size of the terms whose difference f is.
        const double noise = 1e-12 * (p + rho * RT);
        if (last > 0 && (liquid ? f < -noise : f > noise)) {
            rho = 0.5 * (rho + last);  // past the root: back towards the last density before it
            // When halving stalls at the last density, no root lies between.
            if (std::fabs(rho - last) <= 1e-13 * rho) return Status::no_such_phase;
            continue;
        }
        // If p does not rise with density on the root's side, this phase has no root.
        if (!(fp > 0)) return Status::no_such_phase;
        if (std::fabs(f) <= noise) {
            rho_out = rho;
            return Status::ok;
        }
        last = rho;
        const double step = f / fp;
        rho -= step;
        // A step to zero or below falls back to half the last density.
        if (!(rho > 0)) rho = 0.5 * last;
        // A step below 1e-13 of the density also counts as converged.
        if (std::fabs(step) <= 1e-13 * rho) {
            rho_out = rho;
            return Status::ok;
        }
    }
    return Status::not_converged;
}

Status MixtureModel::bubble_point(double T, Equilibrium& out, const Equilibrium* start) const {
    return equilibrium(T, true, out, start);
}

Status MixtureModel::dew_point(double T, Equilibrium& out, const Equilibrium* start) const {
    return equilibrium(T, false, out, start);
}

Status MixtureModel::bubble_temperature(double p, double& T, Equilibrium& out) const {
    return temperature_at(p, true, T, out);
}

Status MixtureModel::dew_temperature(double p, double& T, Equilibrium& out) const {
    return temperature_at(p, false, T, out);
}

// Finds the temperature at which the bubble or dew pressure equals p, by a secant in u = 1/T on
// ln(p_eq/p). T_low is the highest triple point among the components. With T_r = 350 K and T_low =
// 200 K, the first two points are 245 K and 280 K.
Status MixtureModel::temperature_at(double p, bool bubble, double& T_out, Equilibrium& out) const {
    if (!std::isfinite(p) || p <= 0) return Status::invalid_argument;
    // ln p is nearly straight in 1/T: a secant on it from two temperatures of the liquid range
    double T_low = 0;
    for (const Component& c : components_) T_low = std::max(T_low, c.data->T_triple);
    // each point starts from the last one found
    Equilibrium last;
    bool have_last = false;
    // Each evaluation starts from the last equilibrium found, held in last.
    auto f = [&](double T, Equilibrium& e, double& value) {
        const Status st = equilibrium(T, bubble, e, have_last ? &last : nullptr);
        if (st == Status::ok) {
            value = std::log(e.p / p);
            last = e;
            have_last = true;
        }
        return st;
    };
    double u0 = 1 / std::max(T_low + 10, 0.7 * T_r_), u1 = 1 / std::max(T_low + 20, 0.8 * T_r_);
    Equilibrium e0, e1;
    double f0 = 0, f1 = 0;
    if (Status st = f(1 / u0, e0, f0); st != Status::ok) return st;
    if (Status st = f(1 / u1, e1, f1); st != Status::ok) return st;
    for (int it = 0; it < 60; ++it) {
        if (f1 == f0) return Status::not_converged;
        double u2 = u1 - f1 * (u1 - u0) / (f1 - f0);
        // within the components' range, and a step back while the equilibrium cannot be found
        u2 = std::clamp(u2, 1 / (1.5 * T_r_), 1 / (T_low + 1e-6));
        Equilibrium e2;
        double f2 = 0;
        Status st = f(1 / u2, e2, f2);
        // A failed point moves halfway back towards u1, up to 30 times.
        for (int back = 0; st != Status::ok && back < 30; ++back) {
            u2 = 0.5 * (u1 + u2);
            st = f(1 / u2, e2, f2);
        }
        if (st != Status::ok) return st;
        u0 = u1, f0 = f1;
        u1 = u2, f1 = f2, e1 = e2;
        // |ln(p_eq/p)| below 1e-10 counts as converged.
        if (std::fabs(f1) < 1e-10) {
            T_out = 1 / u1;
            out = e1;
            return Status::ok;
        }
        // pinned at the range's end, or no progress: the pressure lies outside the range
        if (std::fabs(1 / u1 - 1 / u0) < 1e-9) return Status::out_of_range;
    }
    return Status::not_converged;
}

// Finds the bubble point (liquid of the blend's composition) or the dew point (vapour of it) at T.
// A Raoult estimate, or the neighbour in start, gives the pressure and the incipient phase;
// successive substitution refines them, and Newton's method takes over when substitution does not
// converge.
Status MixtureModel::equilibrium(double T, bool bubble, Equilibrium& out, const Equilibrium* start) const {
    if (!std::isfinite(T) || T <= 0) return Status::invalid_argument;
    const std::size_t N = components_.size();
    // Raoult's law on the components' saturation lines; above a component's critical temperature
    // its line continued with the slope of ln p in 1/T at 0.7 T_c.
    std::vector<double> psat(N);
    for (std::size_t i = 0; i < N; ++i) {
        const FluidData& d = *components_[i].data;
        // A pseudo-pure component uses its dew line; the ancillary's T_r and reducing_value serve
        // as its critical temperature and pressure.
        const Ancillary& a = d.pseudo_pure ? d.p_vapour : d.p_sat;
        const double Tc = a.T_r, pc = a.reducing_value;
        if (T < Tc) {
            psat[i] = ancillary_value(a, T);
        } else {
            // omega is the acentric factor from the line at 0.7 T_c and sets the slope of the
            // continued line, which meets pc at T = T_c.
            const double omega = -std::log10(ancillary_value(a, 0.7 * Tc) / pc) - 1;
            psat[i] = pc * std::exp(5.373 * (1 + omega) * (1 - Tc / T));
        }
    }
    double p = 0;
    std::vector<double> other(N);  // the incipient phase's fractions
    // Bubble: p = sum x_i psat_i and y_i = x_i psat_i / p. Dew: p = 1 / sum(x_i / psat_i) and x_i
    // = y_i p / psat_i. For 0.5/0.5 with psat 1 and 3 MPa, the bubble point is 2 MPa with y =
    // 0.25/0.75, and the dew point is 1.5 MPa with liquid 0.75/0.25.
    if (bubble) {
        for (std::size_t i = 0; i < N; ++i) p += x_[i] * psat[i];
        for (std::size_t i = 0; i < N; ++i) other[i] = x_[i] * psat[i] / p;
    } else {
        double s = 0;
        for (std::size_t i = 0; i < N; ++i) s += x_[i] / psat[i];
        p = 1 / s;
        for (std::size_t i = 0; i < N; ++i) other[i] = x_[i] / psat[i] * p;
    }
    // A neighbour's solution replaces the Raoult estimate; the densities start from it only when
    // its fraction count matches, and otherwise at 0, which selects density's default starts.
    if (start && start->incipient.size() == N && start->p > 0) {
        p = start->p;  // a neighbour's pressure and incipient phase
        other = start->incipient;
    }
    const Prepared own = prepared_at(T);
    double rhoL = 0, rhoV = 0;
    if (start && start->incipient.size() == N) rhoL = start->rho_liquid, rhoV = start->rho_vapour;
    Status st = substitution(own, T, bubble, p, other, rhoL, rhoV, out);
    // substitution reports no_such_phase only from its first step, so each retry pressure (0.3, 1
    // and 3 % either side) starts afresh from the neighbour.
    if (st == Status::no_such_phase && start) {
        // Close to the critical point a neighbour's pressure may lie where one of the phases
        // has no density at all: pressures a little either side of it
        for (double f : {1.003, 0.997, 1.01, 0.99, 1.03, 0.97}) {
            p = start->p * f;
            other = start->incipient;
            rhoL = start->rho_liquid, rhoV = start->rho_vapour;
            st = substitution(own, T, bubble, p, other, rhoL, rhoV, out);
            if (st != Status::no_such_phase) break;
        }
    }
    // Success and a missing phase are final. Other failures go to Newton's method, which starts
    // from where substitution left p, the fractions and the densities, all passed by reference,
    // unless a neighbour replaces them.
    if (st == Status::ok || st == Status::no_such_phase) return st;
    // Close to the critical region substitution slows to a crawl: Newton's method from the
    // neighbour's point (or where substitution got to).
    if (start && start->incipient.size() == N && start->p > 0) {
        p = start->p;
        other = start->incipient;
        rhoL = start->rho_liquid, rhoV = start->rho_vapour;
    }
    return newton(own, T, bubble, p, other, rhoL, rhoV, out);
}

// Changes this model's fractions in place, keeping the pair coefficients and departure functions
// fixed by build; R, M, the reducing state and the departure weights are recomputed. x is not
// checked and must hold one entry per component.
void MixtureModel::refit(const std::vector<double>& x) {
    x_ = x;
    R_ = M_ = 0;
    double T_r = 0, v_r = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = components_[i];
        c.x = x[i];
        R_ += x[i] * c.data->gas_constant;
        M_ += x[i] * c.data->molar_mass;
        T_r += x[i] * x[i] * c.data->T_reducing;
        v_r += x[i] * x[i] / c.data->rho_reducing;
    }
    for (const ReducingPair& rp : reducing_pairs_) {
        const double xi = x[rp.i], xj = x[rp.j];
        T_r += rp.c_T * xi * xj * (xi + xj) / (rp.beta_T * rp.beta_T * xi + xj);
        v_r += rp.c_v * xi * xj * (xi + xj) / (rp.beta_v * rp.beta_v * xi + xj);
    }
    for (Departure& d : departures_) d.weight = x[d.i] * x[d.j] * d.F;
    T_r_ = T_r;
    rho_r_ = 1 / v_r;
}

// Computes ln K_i = ln(phi_L,i p_L / (phi_V,i p_V)) for the blend and the incipient phase refitted
// to other. At a bubble point the blend is the liquid, at a dew point the vapour. rhoL and rhoV
// are both the starting densities and the results.
Status MixtureModel::ratios(const Prepared& own, double T, double p, bool bubble,
                            const std::vector<double>& other, MixtureModel& incipient, double& rhoL,
                            double& rhoV, std::vector<double>& lnK) const {
    incipient.refit(other);
    const MixtureModel& liquid = bubble ? *this : incipient;
    const MixtureModel& vapour = bubble ? incipient : *this;
    const Prepared theirs = incipient.prepared_at(T);
    const Prepared& prepL = bubble ? own : theirs;
    const Prepared& prepV = bubble ? theirs : own;
    if (Status st = liquid.density(prepL, T, p, Phase::liquid, rhoL, rhoL); st != Status::ok) return st;
    if (Status st = vapour.density(prepV, T, p, Phase::vapour, rhoV, rhoV); st != Status::ok) return st;
    // one fluid state for both (above the critical region): no two phases
    if (std::fabs(rhoL - rhoV) < 1e-6 * rhoL) return Status::no_such_phase;
    std::vector<double> lnV;
    liquid.ln_fugacity_coefficients(prepL, rhoL, lnK);
    vapour.ln_fugacity_coefficients(prepV, rhoV, lnV);
    // Each phase's fugacities x_i phi_i p with the pressure of its own density: a liquid's
    // density is found to the last digits, but its pressure only to what the liquid's stiffness
    // leaves of them (about 1e-8).
    double dL, ddL, dV, ddV;
    liquid.residual_pressure(rhoL / liquid.rho_r_, prepL, dL, ddL);
    vapour.residual_pressure(rhoV / vapour.rho_r_, prepV, dV, ddV);
    const double ln_pressures = std::log(rhoL * liquid.R_ * (1 + dL) / (rhoV * vapour.R_ * (1 + dV)));
    for (std::size_t i = 0; i < lnK.size(); ++i) lnK[i] += ln_pressures - lnV[i];
    return Status::ok;
}

// The blend's fractions times K (bubble) or divided by K (dew) give the next incipient phase.
// Their sum S corrects the pressure to p S or p / S, and S tends to 1 as the fractions settle.
Status MixtureModel::substitution(const Prepared& own, double T, bool bubble, double& p,
                                  std::vector<double>& other, double& rhoL, double& rhoV,
                                  Equilibrium& out) const {
    const std::size_t N = components_.size();
    std::vector<double> lnK, next(N);
    // Successive substitution on v = (ln of the incipient fractions, ln p), accelerated every
    // few steps by the dominant eigenvalue of the iteration (the ratio of successive changes,
    // the remaining geometric series added at once).
    std::vector<double> change(N + 1), last_change(N + 1);
    int plain_steps = 0;
    std::string error;
    // with_fractions checks other, so starting fractions that do not add up to one fail here.
    const auto incipient = with_fractions(other, error);  // refitted at every step
    if (!incipient) return Status::not_converged;
    for (int it = 0; it < 40; ++it) {
        // a phase missing at the start means no equilibrium here; later, a lost iteration
        if (Status st = ratios(own, T, p, bubble, other, *incipient, rhoL, rhoV, lnK); st != Status::ok)
            return it == 0 ? st : Status::not_converged;
        double S = 0, moved = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const double K = std::exp(lnK[i]);
            next[i] = bubble ? x_[i] * K : x_[i] / K;
            S += next[i];
        }
        if (!std::isfinite(S) || !(S > 0)) return Status::not_converged;
        for (std::size_t i = 0; i < N; ++i) {
            next[i] /= S;
            moved = std::max(moved, std::fabs(next[i] - other[i]));
        }
        // Converged when the sum is 1 and no fraction moves by more than 1e-11.
        if (std::fabs(S - 1) < 1e-11 && moved < 1e-11) {
            out.p = p;
            out.rho_liquid = rhoL;
            out.rho_vapour = rhoV;
            out.incipient = next;
            return Status::ok;
        }
        const double p_next = bubble ? p * S : p / S;
        for (std::size_t i = 0; i < N; ++i) change[i] = std::log(next[i] / other[i]);
        change[N] = std::log(p_next / p);
        // After three plain steps, lambda = (change . last_change) / |last_change|^2 estimates the
        // contraction. For 0 < lambda < 0.98 the remaining steps add up to lambda/(1 - lambda)
        // times the last one, 9 times for lambda = 0.9, applied to the fractions and ln p
        // together. Such a jump does not refresh last_change, and three plain steps follow before
        // the next jump.
        if (++plain_steps >= 3) {
            double num = 0, den = 0;
            for (std::size_t i = 0; i <= N; ++i) num += change[i] * last_change[i], den += last_change[i] * last_change[i];
            const double lambda = den > 0 ? num / den : 0;
            if (lambda > 0 && lambda < 0.98) {
                const double extra = lambda / (1 - lambda);
                double sum = 0;
                for (std::size_t i = 0; i < N; ++i) sum += next[i] *= std::exp(extra * change[i]);
                for (std::size_t i = 0; i < N; ++i) next[i] /= sum;
                p = p_next * std::exp(extra * change[N]);
                other = next;
                plain_steps = 0;
                continue;
            }
        }
        last_change.swap(change);
        p = p_next;
        other = next;
    }
    return Status::not_converged;
}

Status MixtureModel::newton(const Prepared& own, double T, bool bubble, double p,
                            std::vector<double> other, double rhoL, double rhoV, Equilibrium& out) const {
    // Unknowns v = (ln K_i, ln p) with K_i = y_i / x_i; equations ln K_i = ln(phi_L p_L / (phi_V
    // p_V)) and the incipient fractions adding up to one. The Jacobian by forward differences.
    const std::size_t N = components_.size(), M = N + 1;
    std::vector<double> v(M), g(M), g2(M), J(M * M), lnK, w(other);
    std::string error;
    const auto incipient = with_fractions(other, error);  // refitted at every evaluation
    if (!incipient) return Status::not_converged;
    // K_i = y_i/x_i in both cases, so v_i is ln(other/x) at a bubble point and ln(x/other) at a
    // dew point, where the blend is the vapour.
    for (std::size_t i = 0; i < N; ++i)
        v[i] = bubble ? std::log(other[i] / x_[i]) : std::log(x_[i] / other[i]);
    v[N] = std::log(p);
    // Turns trial unknowns into normalised incipient fractions in w. The residuals are ln K_i
    // minus the value from ratios, plus the unnormalised sum minus one.
    auto evaluate = [&](const std::vector<double>& at, std::vector<double>& res, double& rL, double& rV) {
        double sum = 0;
        for (std::size_t i = 0; i < N; ++i) sum += w[i] = bubble ? x_[i] * std::exp(at[i]) : x_[i] / std::exp(at[i]);
        for (std::size_t i = 0; i < N; ++i) w[i] /= sum;
        const Status st = ratios(own, T, std::exp(at[N]), bubble, w, *incipient, rL, rV, lnK);
        if (st != Status::ok) return st;
        for (std::size_t i = 0; i < N; ++i) res[i] = at[i] - lnK[i];
        res[N] = sum - 1;
        return Status::ok;
    };
    for (int it = 0; it < 30; ++it) {
        if (Status st = evaluate(v, g, rhoL, rhoV); st != Status::ok) return st;
        // Each column perturbs one unknown by 1e-7 and starts its densities from copies, so the
        // base densities carry over to the next iteration.
        for (std::size_t j = 0; j < M; ++j) {
            std::vector<double> w = v;
            const double h = 1e-7;
            w[j] += h;
            double rL = rhoL, rV = rhoV;
            if (Status st = evaluate(w, g2, rL, rV); st != Status::ok) return st;
            for (std::size_t i = 0; i < M; ++i) J[i * M + j] = (g2[i] - g[i]) / h;
        }
        // Gaussian elimination with partial pivoting: J dv = -g
        std::vector<double> b(M);
        for (std::size_t i = 0; i < M; ++i) b[i] = -g[i];
        for (std::size_t c = 0; c < M; ++c) {
            std::size_t piv = c;
            for (std::size_t r = c + 1; r < M; ++r)
                if (std::fabs(J[r * M + c]) > std::fabs(J[piv * M + c])) piv = r;
            if (!(std::fabs(J[piv * M + c]) > 0)) return Status::not_converged;
            if (piv != c) {
                for (std::size_t k = 0; k < M; ++k) std::swap(J[c * M + k], J[piv * M + k]);
                std::swap(b[c], b[piv]);
            }
            for (std::size_t r = c + 1; r < M; ++r) {
                const double f = J[r * M + c] / J[c * M + c];
                for (std::size_t k = c; k < M; ++k) J[r * M + k] -= f * J[c * M + k];
                b[r] -= f * b[c];
            }
        }
        double largest = 0;
        for (std::size_t c = M; c-- > 0;) {
            double sum = b[c];
            for (std::size_t k = c + 1; k < M; ++k) sum -= J[c * M + k] * b[k];
            b[c] = sum / J[c * M + c];
            largest = std::max(largest, std::fabs(b[c]));
        }
        if (!std::isfinite(largest)) return Status::not_converged;
        // A largest change of 1.0, for example, scales every component by 0.2.
        const double scale = largest > 0.2 ? 0.2 / largest : 1.0;  // a bounded step
        for (std::size_t i = 0; i < M; ++i) v[i] += scale * b[i];
        // Convergence is judged on the unscaled step; a last evaluation brings the densities to
        // the final unknowns.
        if (largest < 1e-10) {
            if (Status st = evaluate(v, g, rhoL, rhoV); st != Status::ok) return st;
            double sum = 0;
            out.incipient.assign(N, 0);
            for (std::size_t i = 0; i < N; ++i) sum += out.incipient[i] = bubble ? x_[i] * std::exp(v[i]) : x_[i] / std::exp(v[i]);
            for (double& w : out.incipient) w /= sum;
            // a trivial solution (the incipient phase the blend itself) is no equilibrium
            double spread = 0;
            // All ln K near zero means the incipient phase is the blend itself.
            for (std::size_t i = 0; i < N; ++i) spread = std::max(spread, std::fabs(v[i]));
            if (spread < 1e-6) return Status::no_such_phase;
            out.p = std::exp(v[N]);
            out.rho_liquid = rhoL;
            out.rho_vapour = rhoV;
            return Status::ok;
        }
    }
    return Status::not_converged;
}

}  // namespace kelvra::fluids
