// The mixture model's foundation: the data file, the reducing functions and the residual
// Helmholtz energy of a blend, checked by their limits (one component, a component of vanishing
// share), by the order of the components, and by finite differences of the derivatives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mixture.hpp"
#include "mixture_support.hpp"
#include "registry.hpp"

namespace {

using namespace kelvra::fluids;

using mixture_tests::Model;
using mixture_tests::Pure;

// The blend of the built-in data of that name, at its composition.
std::unique_ptr<MixtureModel> Blend(const char* name) {
    const MixtureParse& parsed = builtin_mixture_data();
    for (const BlendRecipe& b : parsed.data.blends) {
        if (b.name != name) continue;
        std::vector<const FluidData*> components;
        for (const std::string& c : b.components) components.push_back(&Pure(c.c_str()));
        std::string error;
        auto m = MixtureModel::create(components, MixtureModel::mole_fractions(components, b.mass_percent),
                                      parsed.data, error);
        EXPECT_NE(m, nullptr) << error;
        return m;
    }
    ADD_FAILURE() << "no blend " << name;
    return nullptr;
}

TEST(MixtureData, TheBuiltInFileNamesKnownFluidsAndEveryBlend) {
    const MixtureParse& parsed = builtin_mixture_data();
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // by the fluids' own names (an alias would find the fluid but not the pair)
    auto own_name = [](const std::string& n) {
        const Fluid* f = Registry::instance().find(n);
        return f && f->data().name == n;
    };
    for (const BinaryPair& p : parsed.data.pairs) {
        EXPECT_TRUE(own_name(p.first)) << p.first;
        EXPECT_TRUE(own_name(p.second)) << p.second;
        EXPECT_FALSE(p.reference.empty());
    }
    std::vector<std::string> names;
    for (const BlendRecipe& b : parsed.data.blends) {
        names.push_back(b.name);
        for (const std::string& c : b.components) EXPECT_TRUE(own_name(c)) << c;
    }
    for (const char* blend : {"R448A", "R449A", "R452A", "R454A", "R454B", "R454C", "R455A", "R513A",
                              "R450A", "R407A", "R407F"})
        EXPECT_NE(std::find(names.begin(), names.end(), blend), names.end()) << blend;
}

TEST(MixtureData, ACopyCutShortOrWrongIsRefusedWithItsLine) {
    const std::string good = "pair A B key\nlinear 1 2e-6\ndeparture 1 f\n"
                             "function f key exponential\n1 2 3 1\n"
                             "blend X\nA 40\nB 60\nend\n";
    ASSERT_TRUE(parse_mixture_data(good).ok) << parse_mixture_data(good).error;
    // every cut before the end line
    for (std::size_t cut = 0; cut + 4 < good.size(); ++cut)
        EXPECT_FALSE(parse_mixture_data(good.substr(0, cut)).ok) << cut;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"pair A B key\ndeparture 0 none\nend\n", "line 3: the pair above lacks its parameters"},
        {"pair A B key\nlinear 1 x\ndeparture 0 none\nend\n", "line 2: expected: linear xi zeta"},
        {"pair A B key\nkunz_wagner 1 -1 1 1\ndeparture 0 none\nend\n", "reducing parameters must be positive"},
        {"pair A B key\nlinear 1 1\ndeparture 1 g\nend\n", "names the unknown function g"},
        {"blend X\nA 40\nB 50\nend\n", "blend X: the shares do not add up to 100"},
        {"blend X\nA 0\nend\n", "line 2: a component's share must be positive"},
        {"end\nblend X\n", "line 2: text after the end line"},
        {"mystery 1\nend\n", "line 1: unknown line: mystery"},
        {"pair A B key\nlinear 1 1\ndeparture 0 none\npair B A key\n", "line 4: the pair is given twice"},
        {"pair A A key\n", "line 1: a pair of one fluid"},
        {"pair r32 R32 key\n", "line 1: a pair of one fluid"},  // names regardless of case
        {"pair A B key\nlinear 1 1\ndeparture 0 none\npair b a key\n", "line 4: the pair is given twice"},
        {"function f key exponential\nend\n", "line 2: the function above has no terms"},
        {"function f key exponential\n1 2 3\nend\n", "line 2: expected a term: n t d l"},
        {"function f key exponential\n1 2 3 -1\nend\n", "line 2: a negative exponent l"},
        {"pair A B key\nlinear 1 1\ndeparture 1 none\nend\n", "line 3: a departure weight without a function"},
        {"pair A B key\nlinear 1 1\nlinear 1 1\n", "line 3: linear outside a pair"},
        {"blend X\nA 100\nblend X\n", "line 3: the blend is given twice"},
        {"blend X\nA 50\nA 50\nend\n", "line 3: a component given twice"},
        {"blend X\nA +-50\nend\n", "line 2: expected a component"},
    };
    for (const Case& c : cases) {
        const MixtureParse p = parse_mixture_data(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

// A "blend" of one fluid is that fluid: its reducing state, its residual energy, its pressure.
TEST(MixtureModel, OneComponentIsThePureFluid) {
    for (const char* name : {"R32", "R1234yf", "R744"}) {
        SCOPED_TRACE(name);
        const Fluid* f = Registry::instance().find(name);
        auto m = Model({name}, {1.0});
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->T_reducing(), f->data().T_reducing);
        EXPECT_DOUBLE_EQ(m->rho_reducing(), f->data().rho_reducing);
        for (double T : {250.0, 300.0, 400.0})
            for (double rho : {50.0, 2000.0, 12000.0}) {
                const double p = f->pressure(T, rho * f->data().molar_mass);
                EXPECT_NEAR(m->pressure(T, rho), p, 1e-12 * std::fabs(p) + 1e-9) << T << " K " << rho;
            }
    }
}

// A component whose share vanishes leaves the other's equation alone.
TEST(MixtureModel, AVanishingComponentLeavesThePureFluid) {
    struct Case {
        const char* a;
        const char* b;
    };
    for (const Case& c : {Case{"R32", "R125"}, Case{"R32", "R1234yf"}, Case{"R1234yf", "R134a"},
                          Case{"R744", "R1234yf"}}) {
        SCOPED_TRACE(::testing::Message() << c.a << " + " << c.b);
        const Fluid* f = Registry::instance().find(c.a);
        auto m = Model({c.a, c.b}, {1 - 1e-10, 1e-10});
        ASSERT_NE(m, nullptr);
        for (double T : {260.0, 320.0})
            for (double rho : {100.0, 3000.0, 11000.0}) {
                const double p = f->pressure(T, rho * f->data().molar_mass);
                EXPECT_NEAR(m->pressure(T, rho), p, 1e-6 * std::fabs(p) + 1e-3) << T << " K " << rho;
            }
    }
}

// The pairs are stored one way round; asked the other way their betas invert, and the blend is
// the same blend.
TEST(MixtureModel, TheOrderOfTheComponentsDoesNotMatter) {
    for (const auto& pair : {std::pair{"R32", "R125"}, std::pair{"R32", "R1234yf"}, std::pair{"R744", "R32"}}) {
        SCOPED_TRACE(::testing::Message() << pair.first << " + " << pair.second);
        auto ab = Model({pair.first, pair.second}, {0.3, 0.7});
        auto ba = Model({pair.second, pair.first}, {0.7, 0.3});
        ASSERT_TRUE(ab && ba);
        EXPECT_NEAR(ab->T_reducing(), ba->T_reducing(), 1e-12 * ab->T_reducing());
        EXPECT_NEAR(ab->rho_reducing(), ba->rho_reducing(), 1e-12 * ab->rho_reducing());
        const double p = ab->pressure(300, 5000);
        EXPECT_NEAR(ba->pressure(300, 5000), p, 1e-10 * std::fabs(p));
    }
}

// Every scaled derivative of the blend's residual energy (components and departure terms)
// against central differences of its value.
TEST(MixtureModel, ResidualDerivativesMatchFiniteDifferences) {
    const MixtureParse& parsed = builtin_mixture_data();
    ASSERT_TRUE(parsed.ok);
    for (const char* blend : {"R448A", "R407F", "R455A"}) {
        SCOPED_TRACE(blend);
        auto m = Blend(blend);
        ASSERT_NE(m, nullptr);
        for (double delta : {0.05, 0.8, 2.5})
            for (double tau : {0.8, 1.2}) {
                // steps relative to delta and tau, so that the differences give the scaled derivatives
                const double h = 1e-5, h2 = 1e-4;
                auto a = [&](double d, double t) { return m->residual(d, t).a; };
                const ResidualDerivs r = m->residual(delta, tau);
                const double ad = (a(delta * (1 + h), tau) - a(delta * (1 - h), tau)) / (2 * h);
                const double at = (a(delta, tau * (1 + h)) - a(delta, tau * (1 - h))) / (2 * h);
                const double add = (a(delta * (1 + h2), tau) - 2 * r.a + a(delta * (1 - h2), tau)) / (h2 * h2);
                const double att = (a(delta, tau * (1 + h2)) - 2 * r.a + a(delta, tau * (1 - h2))) / (h2 * h2);
                const double adt = (a(delta * (1 + h2), tau * (1 + h2)) - a(delta * (1 + h2), tau * (1 - h2)) -
                                    a(delta * (1 - h2), tau * (1 + h2)) + a(delta * (1 - h2), tau * (1 - h2))) /
                                   (4 * h2 * h2);
                SCOPED_TRACE(::testing::Message() << "delta " << delta << " tau " << tau);
                const double scale = 1e-6 * (std::fabs(r.a) + std::fabs(r.d) + std::fabs(r.t) + 1);
                EXPECT_NEAR(r.d, ad, scale);
                EXPECT_NEAR(r.t, at, scale);
                // second differences: to 1e-5 of the derivative's own size (CO2's special terms
                // make some of them large near its critical point)
                EXPECT_NEAR(r.dd, add, 100 * scale + 1e-5 * std::fabs(r.dd));
                EXPECT_NEAR(r.tt, att, 100 * scale + 1e-5 * std::fabs(r.tt));
                EXPECT_NEAR(r.dt, adt, 100 * scale + 1e-5 * std::fabs(r.dt));
            }
    }
}

// ln phi_i against the derivative of n alpha_r by n_i taken by differences of whole models
// at nearby compositions (T and V fixed), and the sum rule sum x_i ln phi_i = alpha_r + Z - 1 - ln Z.
TEST(MixtureModel, FugacityCoefficientsAreTheMoleNumberDerivatives) {
    const MixtureParse& parsed = builtin_mixture_data();
    ASSERT_TRUE(parsed.ok);
    for (const char* blend : {"R448A", "R455A", "R513A"}) {
        SCOPED_TRACE(blend);
        auto m = Blend(blend);
        ASSERT_NE(m, nullptr);
        const std::vector<double> x = m->fractions();
        // n alpha_r of mole numbers n (in a volume of 1 m3)
        auto n_alpha = [&](const std::vector<double>& n, double T) {
            double total = 0;
            for (double v : n) total += v;
            std::vector<double> xn(n.size());
            for (std::size_t k = 0; k < n.size(); ++k) xn[k] = n[k] / total;
            std::string e;
            auto mk = m->with_fractions(xn, e);
            return total * mk->residual(total / mk->rho_reducing(), mk->T_reducing() / T).a;
        };
        for (double T : {250.0, 330.0})
            for (double rho : {200.0, 9000.0}) {
                SCOPED_TRACE(::testing::Message() << T << " K, " << rho << " mol/m3");
                const std::vector<double> lnphi = m->ln_fugacity_coefficients(T, rho);
                const ResidualDerivs r = m->residual(rho / m->rho_reducing(), m->T_reducing() / T);
                const double Z = 1 + r.d;
                double sum = 0;
                for (std::size_t i = 0; i < x.size(); ++i) {
                    std::vector<double> up(x.size()), down(x.size());
                    const double h = 1e-6 * rho;
                    for (std::size_t k = 0; k < x.size(); ++k) up[k] = down[k] = x[k] * rho;
                    up[i] += h;
                    down[i] -= h;
                    const double derivative = (n_alpha(up, T) - n_alpha(down, T)) / (2 * h);
                    EXPECT_NEAR(lnphi[i] + std::log(Z), derivative, 1e-7 * (1 + std::fabs(derivative)))
                        << "component " << i;
                    sum += x[i] * lnphi[i];
                }
                EXPECT_NEAR(sum, r.a + Z - 1 - std::log(Z), 1e-12 * (1 + std::fabs(sum)));
            }
    }
}

// At a bubble or dew point the two phases share temperature, pressure and every component's
// fugacity x_i phi_i p.
void ExpectEqualFugacities(const MixtureModel& m, double T, bool bubble, const MixtureModel::Equilibrium& e) {
    std::string error;
    auto other = m.with_fractions(e.incipient, error);
    ASSERT_NE(other, nullptr) << error;
    const MixtureModel& liquid = bubble ? m : *other;
    const MixtureModel& vapour = bubble ? *other : m;
    const std::vector<double> lnL = liquid.ln_fugacity_coefficients(T, e.rho_liquid);
    const std::vector<double> lnV = vapour.ln_fugacity_coefficients(T, e.rho_vapour);
    // the liquid's pressure to what its stiffness leaves of its density's last digits
    const double pL = liquid.pressure(T, e.rho_liquid), pV = vapour.pressure(T, e.rho_vapour);
    EXPECT_NEAR(pL, e.p, 1e-7 * e.p);
    EXPECT_NEAR(pV, e.p, 1e-9 * e.p);
    double sum = 0;
    for (std::size_t i = 0; i < lnL.size(); ++i) {
        // ln of x_i phi_i p in each phase, with the pressure of its own density
        const double residual = (std::log(liquid.fractions()[i]) + lnL[i] + std::log(pL)) -
                                (std::log(vapour.fractions()[i]) + lnV[i] + std::log(pV));
        EXPECT_LT(std::fabs(residual), 1e-10) << "component " << i;
        sum += e.incipient[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_GT(e.rho_liquid, e.rho_vapour);
}

// A blend of one fluid boils and condenses at the fluid's saturation pressure.
TEST(MixtureEquilibrium, OneComponentSaturatesAsThePureFluid) {
    for (const char* name : {"R32", "R134a", "R1234yf"}) {
        const Fluid* f = Registry::instance().find(name);
        auto m = Model({name}, {1.0});
        ASSERT_NE(m, nullptr);
        for (double T : {240.0, 280.0, 320.0}) {
            SCOPED_TRACE(::testing::Message() << name << " " << T << " K");
            Saturation sat;
            ASSERT_EQ(f->saturation_exact(T, sat), Status::ok);
            MixtureModel::Equilibrium bubble, dew;
            ASSERT_EQ(m->bubble_point(T, bubble), Status::ok);
            ASSERT_EQ(m->dew_point(T, dew), Status::ok);
            EXPECT_NEAR(bubble.p, sat.p_dew, 1e-8 * sat.p_dew);
            EXPECT_NEAR(dew.p, sat.p_dew, 1e-8 * sat.p_dew);
            EXPECT_NEAR(bubble.rho_liquid * f->data().molar_mass, sat.rho_liquid, 1e-7 * sat.rho_liquid);
            EXPECT_NEAR(dew.rho_vapour * f->data().molar_mass, sat.rho_vapour, 1e-7 * sat.rho_vapour);
        }
    }
}

// The blends at their bubble and dew points: equal fugacities, and the zeotropic ones boil at a
// higher pressure than they condense at the same temperature.
TEST(MixtureEquilibrium, BubbleAndDewPointsHaveEqualFugacities) {
    for (const BlendRecipe& recipe : builtin_mixture_data().data.blends) {
        const char* name = recipe.name.c_str();
        auto m = Blend(name);
        ASSERT_NE(m, nullptr);
        for (double T : {243.15, 273.15, 303.15}) {
            SCOPED_TRACE(::testing::Message() << name << " " << T << " K");
            MixtureModel::Equilibrium bubble, dew;
            ASSERT_EQ(m->bubble_point(T, bubble), Status::ok);
            ASSERT_EQ(m->dew_point(T, dew), Status::ok);
            ExpectEqualFugacities(*m, T, true, bubble);
            ExpectEqualFugacities(*m, T, false, dew);
            EXPECT_GE(bubble.p, dew.p * (1 - 1e-9));
        }
    }
}

// The temperatures at a pressure invert the points at a temperature; the zeotropic blend
// boils below the temperature it condenses at; a blend of one fluid has the fluid's.
TEST(MixtureEquilibrium, TemperaturesAtAPressureInvertThePoints) {
    for (const char* name : {"R448A", "R454C", "R513A"}) {
        auto m = Blend(name);
        ASSERT_NE(m, nullptr);
        for (double T : {248.15, 293.15}) {
            SCOPED_TRACE(::testing::Message() << name << " " << T << " K");
            MixtureModel::Equilibrium bubble, dew, e;
            ASSERT_EQ(m->bubble_point(T, bubble), Status::ok);
            ASSERT_EQ(m->dew_point(T, dew), Status::ok);
            double Tb = 0, Td = 0;
            ASSERT_EQ(m->bubble_temperature(bubble.p, Tb, e), Status::ok);
            EXPECT_NEAR(Tb, T, 1e-6);
            ASSERT_EQ(m->dew_temperature(dew.p, Td, e), Status::ok);
            EXPECT_NEAR(Td, T, 1e-6);
            // at one pressure: the glide
            ASSERT_EQ(m->dew_temperature(bubble.p, Td, e), Status::ok);
            EXPECT_GE(Td, T - 1e-6);
        }
    }
    const Fluid* r32 = Registry::instance().find("R32");
    auto one = Model({"R32"}, {1.0});
    for (double p : {2e5, 10e5, 30e5}) {
        double T_pure = 0, T = 0;
        MixtureModel::Equilibrium e;
        ASSERT_EQ(r32->dew_temperature_exact(p, T_pure), Status::ok);
        ASSERT_EQ(one->bubble_temperature(p, T, e), Status::ok);
        EXPECT_NEAR(T, T_pure, 1e-6) << p;
    }
    MixtureModel::Equilibrium e;
    double T = 0;
    EXPECT_EQ(one->bubble_temperature(-1, T, e), Status::invalid_argument);
}

// Where there is no equilibrium the solvers say so instead of answering.
TEST(MixtureEquilibrium, NoEquilibriumIsReportedAsSuch) {
    auto m = Blend("R454B");
    ASSERT_NE(m, nullptr);
    MixtureModel::Equilibrium e;
    double T = 0;
    // far above the blend's critical temperature
    EXPECT_NE(m->bubble_point(500, e), Status::ok);
    EXPECT_NE(m->dew_point(500, e), Status::ok);
    // pressures no temperature of the liquid range reaches
    EXPECT_NE(m->bubble_temperature(1.0, T, e), Status::ok);
    EXPECT_NE(m->dew_temperature(1e9, T, e), Status::ok);
    // a vapour above the saturation pressure, a liquid below it
    MixtureModel::Equilibrium at;
    ASSERT_EQ(m->dew_point(273.15, at), Status::ok);
    double rho = 0;
    EXPECT_EQ(m->density(273.15, 3 * at.p, Phase::vapour, rho), Status::no_such_phase);
}

// A one-fluid blend's states are the fluid's (the same reference state: its saturated liquid at
// 0 degC); a blend's own bubble-point liquid at 0 degC has the reference values.
TEST(MixtureModel, StatesAndTheReferenceState) {
    for (const char* name : {"R32", "R1234yf"}) {
        SCOPED_TRACE(name);
        const Fluid* f = Registry::instance().find(name);
        auto m = Model({name}, {1.0});
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->set_iir_reference(), Status::ok);
        for (double T : {260.0, 350.0})
            for (double rho : {100.0, 12000.0}) {
                const Props a = m->props(T, rho), b = f->props(T, rho * f->data().molar_mass);
                EXPECT_NEAR(a.p, b.p, 1e-9 * std::fabs(b.p) + 1e-6);
                EXPECT_NEAR(a.h, b.h, 1e-6 * std::fabs(b.h));
                EXPECT_NEAR(a.s, b.s, 1e-6 * std::fabs(b.s));
                EXPECT_NEAR(a.cp, b.cp, 1e-9 * std::fabs(b.cp));
                EXPECT_NEAR(a.w, b.w, 1e-9 * b.w);
            }
    }
    for (const char* blend : {"R448A", "R455A"}) {
        SCOPED_TRACE(blend);
        auto m = Blend(blend);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->set_iir_reference(), Status::ok);
        MixtureModel::Equilibrium bubble, dew;
        ASSERT_EQ(m->bubble_point(273.15, bubble), Status::ok);
        const Props liquid = m->props(273.15, bubble.rho_liquid);
        EXPECT_NEAR(liquid.h, 200e3, 1e-6);
        EXPECT_NEAR(liquid.s, 1e3, 1e-9);
        // the dew-point vapour of the blend lies a latent heat above
        ASSERT_EQ(m->dew_point(273.15, dew), Status::ok);
        const Props vapour = m->props(273.15, dew.rho_vapour);
        EXPECT_GT(vapour.h - liquid.h, 100e3);
        EXPECT_GT(liquid.cp, 0);
        EXPECT_GT(vapour.w, 0);
    }
}

TEST(MixtureModel, BadFractionsAreRefused) {
    std::string error;
    const std::vector<const FluidData*> two = {&Pure("R32"), &Pure("R125")};
    const MixtureData& data = builtin_mixture_data().data;
    EXPECT_EQ(MixtureModel::create(two, {0.5, 0.4}, data, error), nullptr);
    EXPECT_NE(error.find("add up to one"), std::string::npos);
    EXPECT_EQ(MixtureModel::create(two, {1.2, -0.2}, data, error), nullptr);
    EXPECT_EQ(MixtureModel::create(two, {1.0}, data, error), nullptr);
    EXPECT_TRUE(MixtureModel::mole_fractions(two, {50}).empty());
    EXPECT_TRUE(MixtureModel::mole_fractions(two, {50, 0}).empty());
}

}  // namespace

namespace {

// Up the lines towards the critical point, each point started from the last (as the tables are
// built): where substitution slows to a crawl Newton's method takes over, and its points are
// equilibria all the same.
TEST(MixtureEquilibrium, PointsCloseToTheCriticalPointAreEquilibriaToo) {
    for (const char* name : {"R448A", "R454B"}) {
        const Fluid* f = Registry::instance().find(name);
        ASSERT_NE(f, nullptr);
        const MixtureModel& m = *f->mixture();
        MixtureModel::Equilibrium bubble, dew;
        bool started = false;
        for (double T = f->T_crit() - 6; T < f->T_crit() - 1; T += 0.1) {
            SCOPED_TRACE(::testing::Message() << name << " " << T << " K");
            MixtureModel::Equilibrium b, d;
            ASSERT_EQ(m.bubble_point(T, b, started ? &bubble : nullptr), Status::ok);
            ASSERT_EQ(m.dew_point(T, d, started ? &dew : nullptr), Status::ok);
            ExpectEqualFugacities(m, T, true, b);
            ExpectEqualFugacities(m, T, false, d);
            EXPECT_GE(b.p, d.p * (1 - 1e-9));
            bubble = b, dew = d, started = true;
        }
    }
}

}  // namespace
