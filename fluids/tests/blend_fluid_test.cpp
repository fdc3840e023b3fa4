// Blends on their mixture model as fluids: found by name, their tabulated bubble and dew lines
// against the direct equilibrium solver, the limits where a blend is one fluid, and the property
// library's entry points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kelvra_property_api.h"
#include "mixture_support.hpp"
#include "registry.hpp"

namespace {

using namespace kelvra::fluids;

using mixture_tests::Model;

// A blend of the given fluids and mole fractions, built as the registry builds the named ones.
std::unique_ptr<Fluid> BlendOf(const std::vector<const char*>& names, const std::vector<double>& x) {
    std::shared_ptr<const MixtureModel> m = Model(names, x);
    if (!m) return nullptr;
    std::string error;
    auto f = Fluid::create_blend("test blend", m, error);
    EXPECT_NE(f, nullptr) << error;
    return f;
}

TEST(BlendFluid, EveryBlendOfTheMixtureDataIsAFluidByName) {
    const std::vector<std::string> names = Registry::instance().names();
    for (const BlendRecipe& b : builtin_mixture_data().data.blends) {
        SCOPED_TRACE(b.name);
        EXPECT_NE(std::find(names.begin(), names.end(), b.name), names.end());
        const Fluid* f = Registry::instance().find(b.name);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->mixture(), nullptr);
        EXPECT_TRUE(f->zeotropic());
        EXPECT_EQ(f->mixture()->size(), b.components.size());
        // boils at or below the temperature it condenses at, on both sides of the reference state
        for (double p : {1e5, 5e5, 20e5}) {
            double Tb = 0, Td = 0;
            ASSERT_EQ(f->bubble_temperature(p, Tb), Status::ok) << p;
            ASSERT_EQ(f->dew_temperature(p, Td), Status::ok) << p;
            EXPECT_GE(Td, Tb - 1e-9) << p;
        }
        // the reference state at the bubble-point liquid at 0 degC
        double h = 0;
        ASSERT_EQ(f->saturated_liquid_enthalpy(273.15, h), Status::ok);
        EXPECT_NEAR(h, 200e3, 1e-3);
        Props liquid;
        ASSERT_EQ(f->saturated_liquid(273.15, liquid), Status::ok);
        EXPECT_NEAR(liquid.s, 1e3, 1e-6);
        EXPECT_GT(f->T_crit(), 320.0);
    }
    // a case-insensitive look-up, as for every other fluid
    EXPECT_EQ(Registry::instance().find("r448a"), Registry::instance().find("R448A"));
}

// The ideal-gas part of a blend: at a vanishing density its molar heat capacity is the
// mole-weighted sum of its components' (the ideal mixture), whatever the composition.
TEST(BlendFluid, TheDiluteGasIsTheIdealMixtureOfItsComponents) {
    for (const BlendRecipe& recipe : builtin_mixture_data().data.blends) {
        SCOPED_TRACE(recipe.name);
        const Fluid* f = Registry::instance().find(recipe.name);
        ASSERT_NE(f, nullptr);
        for (double T : {260.0, 320.0, 400.0}) {
            const double p = 10;  // Pa
            Props blend;
            ASSERT_EQ(f->state(p, T, Phase::vapour, blend), Status::ok);
            double ideal = 0;  // J/(mol K)
            for (std::size_t i = 0; i < f->mixture()->size(); ++i) {
                const FluidData& c = f->mixture()->component(i);
                const Fluid* pure = Registry::instance().find(c.name);
                ASSERT_NE(pure, nullptr);
                Props one;
                ASSERT_EQ(pure->state(p, T, Phase::vapour, one), Status::ok);
                ideal += f->mixture()->fractions()[i] * one.cp * c.molar_mass;
            }
            EXPECT_NEAR(blend.cp * f->data().molar_mass, ideal, 1e-5 * ideal) << T;
        }
    }
}

// A blend's states reach the highest upper limit among its components' equations (450 K at
// most): compressor discharge states of blends with an HFO lie above the HFO's own limit.
TEST(BlendFluid, VapourStatesReachTheHighestComponentLimit) {
    struct Case {
        const char* blend;
        double T_max;
    };
    for (const Case c : {Case{"R454B", 435.0}, Case{"R448A", 450.0}, Case{"R455A", 450.0}}) {
        SCOPED_TRACE(c.blend);
        const Fluid* f = Registry::instance().find(c.blend);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->data().T_max, c.T_max);
        double p = 0;
        ASSERT_EQ(f->dew_pressure(323.15, p), Status::ok);
        Props hot;
        EXPECT_EQ(f->state(p, c.T_max - 5, Phase::vapour, hot), Status::ok);  // above R1234yf's 410 K
        EXPECT_EQ(f->state(p, c.T_max + 1, Phase::vapour, hot), Status::out_of_range);
    }
}

// Liquid states of a blend: at its bubble pressure the liquid is the bubble-point liquid, below
// it there is none, compressed it is denser, and its enthalpy changes with pressure as its
// volume says it must.
TEST(BlendFluid, LiquidStatesMeetTheBubbleLine) {
    for (const char* name : {"R448A", "R454B", "R513A"}) {
        SCOPED_TRACE(name);
        const Fluid* f = Registry::instance().find(name);
        ASSERT_NE(f, nullptr);
        for (double T : {243.15, 283.15, 313.15}) {
            double pb = 0, hL = 0;
            ASSERT_EQ(f->bubble_pressure(T, pb), Status::ok);
            ASSERT_EQ(f->saturated_liquid_enthalpy(T, hL), Status::ok);
            Props at, compressed, none;
            ASSERT_EQ(f->state(pb, T, Phase::liquid, at), Status::ok) << T;
            EXPECT_NEAR(at.h, hL, 1.0) << T;  // J/kg
            ASSERT_EQ(f->state(3 * pb, T, Phase::liquid, compressed), Status::ok) << T;
            EXPECT_GT(compressed.rho, at.rho);
            // and thermodynamically consistent: (dh/dp)_T = v - T (dv/dT)_p
            Props p_hi, p_lo, T_hi, T_lo;
            const double p = 3 * pb, dp = 1e-3 * p, dT = 0.01;
            ASSERT_EQ(f->state(p + dp, T, Phase::liquid, p_hi), Status::ok);
            ASSERT_EQ(f->state(p - dp, T, Phase::liquid, p_lo), Status::ok);
            ASSERT_EQ(f->state(p, T + dT, Phase::liquid, T_hi), Status::ok);
            ASSERT_EQ(f->state(p, T - dT, Phase::liquid, T_lo), Status::ok);
            const double dh_dp = (p_hi.h - p_lo.h) / (2 * dp);
            const double expected = compressed.v - T * (T_hi.v - T_lo.v) / (2 * dT);
            EXPECT_NEAR(dh_dp, expected, 1e-4 * compressed.v) << T;
            EXPECT_EQ(f->state(0.9 * pb, T, Phase::liquid, none), Status::no_such_phase) << T;
        }
    }
}

// A "blend" of one fluid boils and condenses at once, at the fluid's own saturation pressure,
// and its tabulated line obeys the Clausius-Clapeyron equation dp/dT = (h_V - h_L) / (T (v_V - v_L)).
TEST(BlendFluid, OneComponentBlendIsThePureFluid) {
    const Fluid* pure = Registry::instance().find("R32");
    auto f = BlendOf({"R32"}, {1.0});
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->T_crit(), pure->T_crit(), 0.05);
    EXPECT_NEAR(f->p_crit(), pure->p_crit(), 2e-3 * pure->p_crit());
    for (double T : {200.0, 240.0, 280.0, 320.0, 345.0}) {
        SCOPED_TRACE(T);
        double pd = 0, pb = 0;
        Saturation sat;
        ASSERT_EQ(f->dew_pressure(T, pd), Status::ok);
        ASSERT_EQ(f->bubble_pressure(T, pb), Status::ok);
        ASSERT_EQ(pure->saturation_exact(T, sat), Status::ok);
        EXPECT_NEAR(pb, pd, 1e-9 * pd);
        EXPECT_NEAR(pd, sat.p_dew, 1e-6 * sat.p_dew);
        double hL = 0, hL_pure = 0;
        ASSERT_EQ(f->saturated_liquid_enthalpy(T, hL), Status::ok);
        ASSERT_EQ(pure->saturated_liquid_enthalpy_exact(T, hL_pure), Status::ok);
        EXPECT_NEAR(hL, hL_pure, 1e-3);

        const double dT = 1e-3;
        double p_lo = 0, p_hi = 0;
        ASSERT_EQ(f->dew_pressure(T - dT, p_lo), Status::ok);
        ASSERT_EQ(f->dew_pressure(T + dT, p_hi), Status::ok);
        const Props L = pure->props(T, sat.rho_liquid), V = pure->props(T, sat.rho_vapour);
        const double clapeyron = (V.h - L.h) / (T * (V.v - L.v));
        EXPECT_NEAR((p_hi - p_lo) / (2 * dT), clapeyron, 1e-5 * clapeyron);
    }
}

// A binary with one fluid nearly alone reproduces that fluid to the tables' bounds.
TEST(BlendFluid, ABinaryTendsToItsMainFluid) {
    struct Case {
        const char* main;
        const char* trace;
    };
    for (const Case c : {Case{"R32", "R125"}, Case{"R32", "R1234yf"}, Case{"R134a", "R1234ze(E)"}}) {
        SCOPED_TRACE(std::string(c.main) + " with " + c.trace);
        const Fluid* pure = Registry::instance().find(c.main);
        auto f = BlendOf({c.main, c.trace}, {1 - 1e-7, 1e-7});
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f->T_crit(), pure->T_crit(), 0.05);
        for (double T : {230.0, 263.15, 300.0, 330.0}) {
            double pd = 0, pb = 0, pp = 0, h = 0, hp = 0;
            ASSERT_EQ(f->dew_pressure(T, pd), Status::ok);
            ASSERT_EQ(f->bubble_pressure(T, pb), Status::ok);
            ASSERT_EQ(pure->dew_pressure(T, pp), Status::ok);
            EXPECT_NEAR(pd, pp, 1e-5 * pp) << T;
            EXPECT_NEAR(pb, pp, 1e-5 * pp) << T;
            ASSERT_EQ(f->saturated_liquid_enthalpy(T, h), Status::ok);
            ASSERT_EQ(pure->saturated_liquid_enthalpy(T, hp), Status::ok);
            EXPECT_NEAR(h, hp, 1.0) << T;  // J/kg
            Props a, b;
            ASSERT_EQ(f->state(pp * 0.8, T + 10, Phase::vapour, a), Status::ok);
            ASSERT_EQ(pure->state(pp * 0.8, T + 10, Phase::vapour, b), Status::ok);
            EXPECT_NEAR(a.h, b.h, 1.0) << T;
            EXPECT_NEAR(a.s, b.s, 1e-2) << T;
        }
    }
}

// The tabulated lines' slopes against the direct solver's, from the lowest temperature to 2 K
// below the critical point: d ln p / d(1/T) of the interpolated lines and of exact equilibria
// a small step apart.
TEST(BlendFluid, TabulatedLinesHaveTheDirectSolversSlope) {
    for (const BlendRecipe& recipe : builtin_mixture_data().data.blends) {
        const char* name = recipe.name.c_str();
        const Fluid* f = Registry::instance().find(name);
        ASSERT_NE(f, nullptr);
        const double lo = f->T_min_saturation() + 0.5, hi = f->T_crit() - 2;
        for (int i = 0; i <= 24; ++i) {
            const double T = lo + (hi - lo) * i / 24.0, dT = 0.02;
            SCOPED_TRACE(::testing::Message() << name << " " << T << " K");
            Saturation a, b;
            ASSERT_EQ(f->saturation_exact(T - dT, a), Status::ok);
            ASSERT_EQ(f->saturation_exact(T + dT, b), Status::ok);
            double pd0, pd1, pb0, pb1;
            ASSERT_EQ(f->dew_pressure(T - dT, pd0), Status::ok);
            ASSERT_EQ(f->dew_pressure(T + dT, pd1), Status::ok);
            ASSERT_EQ(f->bubble_pressure(T - dT, pb0), Status::ok);
            ASSERT_EQ(f->bubble_pressure(T + dT, pb1), Status::ok);
            const double du = 1 / (T + dT) - 1 / (T - dT);
            const double exact_dew = std::log(b.p_dew / a.p_dew) / du, table_dew = std::log(pd1 / pd0) / du;
            const double exact_bub = std::log(b.p_bub / a.p_bub) / du, table_bub = std::log(pb1 / pb0) / du;
            EXPECT_NEAR(table_dew, exact_dew, 1e-4 * std::fabs(exact_dew));
            EXPECT_NEAR(table_bub, exact_bub, 1e-4 * std::fabs(exact_bub));
            // ln p falls with 1/T on both lines, the dew line below the bubble line
            EXPECT_LT(exact_dew, 0);
            EXPECT_LE(a.p_dew, a.p_bub * (1 + 1e-9));
        }
    }
}

// The property library's entry points answer for a blend by name like for any refrigerant.
TEST(BlendFluid, TheEntryPointsServeBlendsByName) {
    const Fluid* f = Registry::instance().find("R448A");
    ASSERT_NE(f, nullptr);
    double Tc = 0, pc = 0;
    ASSERT_EQ(ILK_tc("R448A", &Tc), KELVRA_PROPERTY_OK);
    ASSERT_EQ(ILK_pc("R448A", &pc), KELVRA_PROPERTY_OK);
    EXPECT_EQ(Tc, f->T_crit());
    EXPECT_EQ(pc, f->p_crit());
    for (double T : {233.15, 263.15, 293.15, 323.15}) {
        SCOPED_TRACE(T);
        double pb = 0, pd = 0, Tb = 0, Td = 0, hL = 0;
        ASSERT_EQ(ILK_p_B("R448A", T, &pb), KELVRA_PROPERTY_OK);
        ASSERT_EQ(ILK_p_D("R448A", T, &pd), KELVRA_PROPERTY_OK);
        EXPECT_GT(pb, pd);
        ASSERT_EQ(ILK_t_B("R448A", pb, &Tb), KELVRA_PROPERTY_OK);
        ASSERT_EQ(ILK_t_D("R448A", pd, &Td), KELVRA_PROPERTY_OK);
        EXPECT_NEAR(Tb, T, 1e-6);
        EXPECT_NEAR(Td, T, 1e-6);
        ASSERT_EQ(ILK_h_L("R448A", T, &hL), KELVRA_PROPERTY_OK);
        // superheated vapour at the dew pressure, and its temperature back from h and from s
        double h = 0, s = 0, v = 0, Th = 0, Ts = 0;
        ASSERT_EQ(ILK_h_V("R448A", pd, T + 15, &h), KELVRA_PROPERTY_OK);
        ASSERT_EQ(ILK_s_V("R448A", pd, T + 15, &s), KELVRA_PROPERTY_OK);
        ASSERT_EQ(ILK_V_V("R448A", pd, T + 15, &v), KELVRA_PROPERTY_OK);
        EXPECT_GT(h, hL + 100e3);
        EXPECT_GT(v, 0);
        ASSERT_EQ(ILK_t_ph_V("R448A", pd, h, &Th), KELVRA_PROPERTY_OK);
        ASSERT_EQ(ILK_t_ps_V("R448A", pd, s, &Ts), KELVRA_PROPERTY_OK);
        EXPECT_NEAR(Th, T + 15, 1e-6);
        EXPECT_NEAR(Ts, T + 15, 1e-6);
        // no vapour above the dew pressure, no liquid-line state above the critical point
        EXPECT_EQ(ILK_h_V("R448A", pd * 1.05, T, &h), KELVRA_PROPERTY_NO_SUCH_PHASE);
    }
    double p = 0;
    EXPECT_EQ(ILK_p_B("R448A", Tc + 1, &p), KELVRA_PROPERTY_OUT_OF_RANGE);
    EXPECT_EQ(ILK_t_D("R448A", pc * 1.1, &p), KELVRA_PROPERTY_OUT_OF_RANGE);
    EXPECT_EQ(ILK_p_D("R448A", std::nan(""), &p), KELVRA_PROPERTY_INVALID_ARGUMENT);
}

}  // namespace

namespace {

// Close to the critical point a blend's lines end (at their last tabulated point, half a kelvin
// or so below it): every saturation answer given up there inverts back to its temperature, and
// above the end saturation calls say out of range while single-phase states are still solved.
TEST(BlendFluid, TheLinesEndBelowTheCriticalPointWithoutWrongAnswers) {
    for (const BlendRecipe& b : builtin_mixture_data().data.blends) {
        SCOPED_TRACE(b.name);
        const Fluid* f = Registry::instance().find(b.name);
        ASSERT_NE(f, nullptr);
        int answered = 0;
        for (double T = f->T_crit() - 3; T < f->T_crit(); T += 0.05) {
            double pd = 0, pb = 0, Td = 0, Tb = 0;
            const Status sd = f->dew_pressure(T, pd), sb = f->bubble_pressure(T, pb);
            EXPECT_EQ(sd, sb) << T;
            if (sd != Status::ok) {
                EXPECT_EQ(sd, Status::out_of_range) << T;
                EXPECT_GT(T, f->T_crit() - 1.0) << "the lines end early";
                continue;
            }
            ++answered;
            ASSERT_EQ(f->dew_temperature(pd, Td), Status::ok) << T;
            ASSERT_EQ(f->bubble_temperature(pb, Tb), Status::ok) << T;
            EXPECT_NEAR(Td, T, 1e-3);
            EXPECT_NEAR(Tb, T, 1e-3);
        }
        EXPECT_GT(answered, 40);
        double p = 0;
        ASSERT_EQ(f->dew_pressure(f->T_crit() - 3, p), Status::ok);
        EXPECT_EQ(f->dew_pressure(f->T_crit() - 0.2, p), Status::out_of_range);
        // there the critical density tells the phases apart
        Props state;
        const double T = f->T_crit() - 0.2;
        EXPECT_EQ(f->state(p, T, Phase::vapour, state), Status::ok);
        EXPECT_LT(state.rho, f->rho_crit());
        EXPECT_EQ(f->state(p, T, Phase::liquid, state), Status::no_such_phase);
        EXPECT_EQ(f->state(2 * f->p_crit(), T, Phase::liquid, state), Status::ok);
        EXPECT_GT(state.rho, f->rho_crit());
        EXPECT_EQ(f->state(2 * f->p_crit(), T, Phase::vapour, state), Status::no_such_phase);
        // just past the lines' end the lines carried on still tell the phases apart: no vapour
        // above the dew pressure, no liquid below the bubble pressure
        const double T_end = f->T_max_saturation();
        double pd = 0, pb = 0;
        ASSERT_EQ(f->dew_pressure(T_end, pd), Status::ok);
        ASSERT_EQ(f->bubble_pressure(T_end, pb), Status::ok);
        EXPECT_EQ(f->state(1.01 * pd, T_end + 0.01, Phase::vapour, state), Status::no_such_phase);
        EXPECT_EQ(f->state(0.99 * pd, T_end + 0.01, Phase::vapour, state), Status::ok);
        EXPECT_EQ(f->state(0.99 * pb, T_end + 0.01, Phase::liquid, state), Status::no_such_phase);
        EXPECT_EQ(f->state(1.02 * pb, T_end + 0.01, Phase::liquid, state), Status::ok);
    }
}

}  // namespace

namespace {

std::string ReadFluidFile(const char* file) {
    std::ifstream in(std::string(KELVRA_SOURCE_DIR) + "/fluids/data/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A user's file that replaces a component (here R1234yf again, named in lower case as the
// look-up allows) makes the blends that contain it anew on the replacement: the same answers
// for the same equation, the pair's parameters found whatever the case of the name, and no
// blend left on the old equation while others use the new one.
TEST(BlendFluid, AReplacedComponentRebuildsItsBlends) {
    Registry& registry = Registry::instance();
    const Fluid* before = registry.find("R454B");
    const Fluid* other = registry.find("R407F");  // no R1234yf in it
    ASSERT_NE(before, nullptr);
    ASSERT_NE(other, nullptr);
    double p_before = 0;
    ASSERT_EQ(before->bubble_pressure(263.15, p_before), Status::ok);
    const double Tr_before = before->mixture()->T_reducing();

    std::string text = ReadFluidFile("R1234yf.fluid");
    const std::size_t at = text.find("fluid R1234yf");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "fluid r1234yf");
    std::string error;
    ASSERT_TRUE(registry.add(text, error)) << error;

    const Fluid* after = registry.find("R454B");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);                    // built anew
    EXPECT_EQ(registry.find("R407F"), other);    // untouched
    EXPECT_EQ(after->mixture()->component(1).name, "r1234yf");
    EXPECT_DOUBLE_EQ(after->mixture()->T_reducing(), Tr_before);  // the pair's parameters found
    double p_after = 0;
    ASSERT_EQ(after->bubble_pressure(263.15, p_after), Status::ok);
    EXPECT_NEAR(p_after, p_before, 1e-12 * p_before);
    // the old blend still answers for a caller that holds it
    double p_old = 0;
    EXPECT_EQ(before->bubble_pressure(263.15, p_old), Status::ok);
}

}  // namespace
