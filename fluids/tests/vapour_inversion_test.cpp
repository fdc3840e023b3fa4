// Vapour temperatures from (p, h) and (p, s), for every fluid: the answer gives the value back at
// random states over the whole vapour side, superheated and supercritical, including the region
// around CO2's critical point where the isobars bend hardest; errors where no state has the value.
// And the blends' saturation temperatures against their exact solution.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "kelvra_property_api.h"
#include "registry.hpp"

namespace {

using namespace kelvra::fluids;

class VapourInversion : public ::testing::TestWithParam<std::string> {};

TEST_P(VapourInversion, GivesTheStateOfThatValueBack) {
    const Fluid* f = Registry::instance().find(GetParam());
    ASSERT_NE(f, nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double T_low = std::max(f->T_min_saturation(), f->data().T_triple) + 1;
    int checked = 0;
    for (int k = 0; k < 300; ++k) {
        // a pressure from 0.02 to 2.5 times the critical, a temperature up to 200 K above the dew
        // point (or the critical temperature above the critical pressure)
        const double p = f->p_crit() * std::exp(std::log(0.02) + unit(random) * std::log(125.0));
        if (p > f->data().p_max) continue;
        double T_side = f->T_crit();
        if (p < f->p_crit() && f->dew_temperature(p, T_side) != Status::ok) continue;
        if (T_side < T_low) continue;
        const double T = T_side + 200 * unit(random) * unit(random);
        if (T > f->data().T_max) continue;
        Props state;
        ASSERT_EQ(f->state(p, T, Phase::vapour, state), Status::ok) << p << " Pa " << T << " K";
        double Th = 0, Ts = 0, hs = 0;
        SCOPED_TRACE(::testing::Message() << p << " Pa, " << T << " K");
        ASSERT_EQ(f->vapour_temperature_ph(p, state.h, Th), Status::ok);
        ASSERT_EQ(f->vapour_temperature_ps(p, state.s, Ts, hs), Status::ok);
        // the temperatures agree to what the state's own density solve leaves, and the values too
        EXPECT_NEAR(Th, T, 1e-6 + 1e-8 * T);
        EXPECT_NEAR(Ts, T, 1e-6 + 1e-8 * T);
        EXPECT_NEAR(hs, state.h, 1e-6 * std::max(1.0, state.cp));  // the isentropic end's enthalpy
        // the value back at the answer, to what the state's own density solve leaves
        Props back, back_s;
        ASSERT_EQ(f->state(p, Th, Phase::vapour, back), Status::ok);
        ASSERT_EQ(f->state(p, Ts, Phase::vapour, back_s), Status::ok);
        EXPECT_NEAR(back.h, state.h, 1e-10 * (std::fabs(state.h) + 1e5));
        EXPECT_NEAR(back_s.s, state.s, 1e-10 * (std::fabs(state.s) + 1e3));
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryFluid, VapourInversion, ::testing::ValuesIn(Registry::instance().names()),
                         [](const auto& info) {
                             std::string n;
                             for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

// Around the critical point cp peaks and the isobars bend: supercritical CO2 just above the
// critical pressure, from the critical temperature through the pseudo-critical line.
TEST(VapourInversionNearTheCriticalPoint, CO2SettlesOnEveryIsobar) {
    const Fluid* f = Registry::instance().find("R744");
    ASSERT_NE(f, nullptr);
    for (double p : {f->p_crit() * 0.999, f->p_crit() * 1.0001, 75e5, 80e5, 90e5, 120e5}) {
        for (double T = 304.2; T < 340; T += 0.37) {
            if (T < f->T_crit() && p >= f->p_crit()) continue;
            double T_dew = 0;
            if (p < f->p_crit() && (f->dew_temperature(p, T_dew) != Status::ok || T < T_dew)) continue;
            Props state;
            if (f->state(p, T, Phase::vapour, state) != Status::ok) continue;
            SCOPED_TRACE(::testing::Message() << p << " Pa, " << T << " K");
            double Th = 0, Ts = 0, hs = 0;
            ASSERT_EQ(f->vapour_temperature_ph(p, state.h, Th), Status::ok);
            ASSERT_EQ(f->vapour_temperature_ps(p, state.s, Ts, hs), Status::ok);
            EXPECT_NEAR(Th, T, 1e-5);
            EXPECT_NEAR(Ts, T, 1e-5);
            EXPECT_NEAR(hs, state.h, 1e-5 * state.cp);
        }
    }
}

TEST(VapourInversionErrors, ValuesNoVapourStateHas) {
    const Fluid* f = Registry::instance().find("R134a");
    ASSERT_NE(f, nullptr);
    const double p = 10e5;
    double T_dew = 0;
    ASSERT_EQ(f->dew_temperature(p, T_dew), Status::ok);
    Props dew, top;
    ASSERT_EQ(f->state(p, T_dew * (1 + 1e-9), Phase::vapour, dew), Status::ok);
    ASSERT_EQ(f->state(p, f->data().T_max, Phase::vapour, top), Status::ok);
    double T = -1, h = 0;
    // the dew point itself
    ASSERT_EQ(f->vapour_temperature_ph(p, dew.h, T), Status::ok);
    EXPECT_NEAR(T, T_dew, 1e-6);
    // just above the dew point's value: the tables' dew point may lie a little off the exact one,
    // and the exact states decide
    for (const char* name : {"R134a", "R404A"}) {
        const Fluid* g = Registry::instance().find(name);
        ASSERT_NE(g, nullptr);
        double Td = 0;
        ASSERT_EQ(g->dew_temperature(p, Td), Status::ok);
        Props edge;
        ASSERT_EQ(g->state(p, Td * (1 + 1e-12), Phase::vapour, edge), Status::ok);
        for (double above : {0.0, 1e-4, 1e-2, 1.0}) {
            SCOPED_TRACE(::testing::Message() << name << " dew h + " << above);
            double Te = 0;
            ASSERT_EQ(g->vapour_temperature_ph(p, edge.h + above, Te), Status::ok);
            EXPECT_NEAR(Te, Td, 1e-3 * (above + 1e-3));
        }
    }
    // wet vapour and liquid have no vapour-side state
    EXPECT_EQ(f->vapour_temperature_ph(p, dew.h - 1000, T), Status::no_such_phase);
    EXPECT_EQ(f->vapour_temperature_ps(p, dew.s - 10, T, h), Status::no_such_phase);
    // above the equation's top temperature
    EXPECT_EQ(f->vapour_temperature_ph(p, top.h + 1e4, T), Status::out_of_range);
    EXPECT_EQ(f->vapour_temperature_ps(p, top.s + 50, T, h), Status::out_of_range);
    // no pressure, not a number, beyond the equation's pressures
    EXPECT_EQ(f->vapour_temperature_ph(0, dew.h, T), Status::invalid_argument);
    EXPECT_EQ(f->vapour_temperature_ph(p, std::nan(""), T), Status::invalid_argument);
    EXPECT_EQ(f->vapour_temperature_ps(f->data().p_max * 2, dew.s, T, h), Status::out_of_range);
}

TEST(VapourInversionEntryPoints, AnswerAsTheStateCallsAndFailAsThey) {
    double h = 0, s = 0, T = 0;
    ASSERT_EQ(ILK_h_V("R404A", 18e5, 350.0, &h), 0);
    ASSERT_EQ(ILK_s_V("R404A", 18e5, 350.0, &s), 0);
    ASSERT_EQ(ILK_t_ph_V("R404A", 18e5, h, &T), 0);
    EXPECT_NEAR(T, 350.0, 1e-7);
    ASSERT_EQ(ILK_t_ps_V("R404A", 18e5, s, &T), 0);
    EXPECT_NEAR(T, 350.0, 1e-7);
    double hs = 0;
    ASSERT_EQ(ILK_h_ps_V("R404A", 18e5, s, &hs), 0);
    EXPECT_NEAR(hs, h, 1e-5);
    T = 12345;
    EXPECT_EQ(ILK_t_ph_V("R404A", 18e5, h - 2e5, &T), KELVRA_PROPERTY_NO_SUCH_PHASE);
    EXPECT_EQ(ILK_t_ps_V("R9999", 18e5, s, &T), KELVRA_PROPERTY_UNKNOWN_FLUID);
    EXPECT_EQ(ILK_t_ph_V("R404A", -1, h, &T), KELVRA_PROPERTY_INVALID_ARGUMENT);
    EXPECT_EQ(T, 12345);

    // CO2: by reference, option 99, NaN for failures
    double p = 90e5, Tk = 380.0, v = 0;
    int option = 99;
    v = VPTCO2(&p, &Tk, &option);
    double hc = HTVCO2(&Tk, &v, &option), sc = STVCO2(&Tk, &v, &option);
    EXPECT_DOUBLE_EQ(HPTCO2(&p, &Tk, &option), hc);
    EXPECT_DOUBLE_EQ(SPTCO2(&p, &Tk, &option), sc);
    EXPECT_NEAR(TPHCO2(&p, &hc, &option), 380.0, 1e-7);
    EXPECT_NEAR(TPSCO2(&p, &sc, &option), 380.0, 1e-7);
    EXPECT_NEAR(HPSCO2(&p, &sc, &option), hc, 1e-5);
    double low = hc - 5e5;
    EXPECT_TRUE(std::isnan(TPHCO2(&p, &low, &option)));
    int wrong = 1;
    EXPECT_TRUE(std::isnan(TPSCO2(&p, &sc, &wrong)));
    EXPECT_TRUE(std::isnan(HPTCO2(&p, &Tk, &wrong)));
}

// The blends' saturation temperatures are their ancillary equations inverted: the fast path
// (tabulated start, Newton on the ancillary) gives the fully converged answer.
TEST(BlendSaturationTemperatures, EqualTheExactInversion) {
    for (const char* name : {"R404A", "R407C", "R410A", "R507A"}) {
        const Fluid* f = Registry::instance().find(name);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->pseudo_pure());
        SCOPED_TRACE(name);
        for (int k = 0; k <= 400; ++k) {
            const double T = f->T_min_saturation() + (f->T_crit() - 2 - f->T_min_saturation()) * k / 400;
            double pd = 0, pb = 0, Td = 0, Tb = 0, Td_exact = 0, Tb_exact = 0;
            ASSERT_EQ(f->dew_pressure(T, pd), Status::ok);
            ASSERT_EQ(f->bubble_pressure(T, pb), Status::ok);
            ASSERT_EQ(f->dew_temperature(pd, Td), Status::ok);
            ASSERT_EQ(f->bubble_temperature(pb, Tb), Status::ok);
            ASSERT_EQ(f->dew_temperature_exact(pd, Td_exact), Status::ok);
            ASSERT_EQ(f->bubble_temperature_exact(pb, Tb_exact), Status::ok);
            EXPECT_NEAR(Td, Td_exact, 1e-6) << T;
            EXPECT_NEAR(Tb, Tb_exact, 1e-6) << T;
            EXPECT_NEAR(Td, T, 1e-6) << T;
        }
    }
}

}  // namespace
