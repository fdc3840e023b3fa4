// The chiller part-load formulas, each on a case worked by hand.

#include "iplv_formulas.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvra::seasonal::iplv {
namespace {

TEST(IplvFormulas, PresetsSumToOne) {
    for (const Preset& p : kPresets) {
        double sum = 0;
        for (const double w : p.weights) sum += w;
        EXPECT_NEAR(sum, 1.0, 1e-12) << p.name;
    }
    EXPECT_STREQ(kPresets[0].name, "ESEER");
    EXPECT_DOUBLE_EQ(kPresets[1].ambients[1], 26.7);  // 80 degF
}

// Declared COPs of our own, 3.1, 3.9, 4.6 and 5.2 at 100, 75, 50 and 25 %:
//   ESEER  0.03 x 3.1 + 0.33 x 3.9 + 0.41 x 4.6 + 0.23 x 5.2 = 0.093 + 1.287 + 1.886 + 1.196 = 4.462
//   IPLV   0.01 x 3.1 + 0.42 x 3.9 + 0.45 x 4.6 + 0.12 x 5.2 = 0.031 + 1.638 + 2.07 + 0.624 = 4.363
//   China  0.023 x 3.1 + 0.415 x 3.9 + 0.461 x 4.6 + 0.101 x 5.2
//        = 0.0713 + 1.6185 + 2.1206 + 0.5252 = 4.3356
TEST(IplvFormulas, TheWeightedResultOfEachPreset) {
    const std::array<double, kPoints> cops = {3.1, 3.9, 4.6, 5.2};
    const double expected[] = {4.462, 4.363, 4.3356};
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        EXPECT_NEAR(WeightedResult(kPresets[i].weights, cops), expected[i], 5e-5) << kPresets[i].name;
    // the worked ESEER example: 2.8, 3.5, 4.2 and 4.6 give 0.084 + 1.155 + 1.722 + 1.058 = 4.019
    EXPECT_NEAR(WeightedResult(kPresets[0].weights, {2.8, 3.5, 4.2, 4.6}), 4.019, 5e-13);
}

// 100 kW of 12/7 degC water through 50 kPa: 100 / (5 x 4186.8) m3/s = 4.7769e-3 m3/s, x 50 kPa =
// 238.84 W; efficiency 0.0721 x 238.84^0.3183 = 0.4122; pump 238.84 / 412.2 = 0.5795 kW.
TEST(IplvFormulas, TheWaterPump) {
    EXPECT_NEAR(HydraulicPower(100, 7, 12, 50), 238.84, 0.01);
    EXPECT_NEAR(PumpEfficiency(238.84), 0.4122, 0.0005);
    EXPECT_NEAR(WaterPumpPower(100, 7, 12, 50), 0.5795, 0.0005);
    // above 500 W the logarithmic rule: 0.092 ln 1000 - 0.0403 = 0.5952
    EXPECT_NEAR(PumpEfficiency(1000), 0.092 * std::log(1000.0) - 0.0403, 1e-12);
    EXPECT_EQ(WaterPumpPower(100, 12, 12, 50), 0);  // no rise: no flow to compute
    EXPECT_EQ(WaterPumpPower(100, 12, 7, 50), 0);
}

// x / (Cd x + 1 - Cd) EER: 0.5 / (0.45 + 0.1) x 4 = 3.636; Cd = 1 costs nothing; Cd = 0 scales
// with the on time; an on time above 1 counts as 1.
TEST(IplvFormulas, Cycling) {
    EXPECT_NEAR(CyclingEer(0.5, 0.9, 4), 3.63636, 1e-5);
    EXPECT_DOUBLE_EQ(CyclingEer(0.5, 1.0, 4), 4.0);
    EXPECT_DOUBLE_EQ(CyclingEer(0.5, 0.0, 4), 2.0);
    EXPECT_DOUBLE_EQ(CyclingEer(1.0, 0.9, 4), 4.0);
    EXPECT_DOUBLE_EQ(CyclingEer(1.4, 0.9, 4), 4.0);
}

TEST(IplvFormulas, MinimumCondensingByAirFlow) {
    // ambient 20, minimum difference 8 K, full-load difference 15 K, set minimum 25 degC
    EXPECT_DOUBLE_EQ(PointMinimumCondensing(AirFlow::MinimumDeltaT, 20, 8, 15, 25), 28);
    EXPECT_DOUBLE_EQ(PointMinimumCondensing(AirFlow::ConstantDeltaT, 20, 8, 15, 25), 35);
    EXPECT_DOUBLE_EQ(PointMinimumCondensing(AirFlow::MaximumCop, 20, 8, 15, 25), 25);
    EXPECT_DOUBLE_EQ(PointMinimumCondensing(AirFlow::MinimumDeltaT, 10, 8, 15, 25), 25);  // never below the set one
}

// Half the rating takes 0.5^3.75 = 0.07433 of the fan power and 0.5^1.25 = 42.04 % of the air;
// that fan power gives the rating back (0.07433^0.266667 = 0.5).
TEST(IplvFormulas, FanLawsAndAirDensity) {
    EXPECT_NEAR(FanPowerForRating(2.0, 5, 10), 2.0 * 0.074325, 1e-5);
    EXPECT_NEAR(AirFlowPercent(5, 10), 42.045, 0.001);
    EXPECT_NEAR(RatingForFanPower(2.0 * 0.074325, 2.0, 10), 5.0, 1e-3);
    // 2 kW at 45 degC full load, at 30 degC: 2 x 318.15 / 303.15 = 2.09896
    EXPECT_NEAR(DensityCorrectedFanPower(2.0, 45, 30), 2.09896, 1e-5);
    ASSERT_TRUE(CondenserRating(30, 10).has_value());
    EXPECT_DOUBLE_EQ(*CondenserRating(30, 10), 3.0);
    EXPECT_FALSE(CondenserRating(30, 0).has_value());
    EXPECT_DOUBLE_EQ(FanPowerAtFullLoad(8, 12.5), 1.0);
}

TEST(IplvFormulas, AutomaticEvaporatingTemperatures) {
    const std::array<double, kPoints> six = AutomaticEvaporating(6, 7, 5, false);
    EXPECT_DOUBLE_EQ(six[0], 5.0);
    EXPECT_DOUBLE_EQ(six[3], 3.8);
    EXPECT_DOUBLE_EQ(AutomaticEvaporating(8, 7, 5, false)[1], 3.9);
    for (const double t : AutomaticEvaporating(6, 7, 4, true)) EXPECT_DOUBLE_EQ(t, 4);   // rooftop
    for (const double t : AutomaticEvaporating(13, 7, 4, false)) EXPECT_DOUBLE_EQ(t, 4);  // another refrigerant
}

}  // namespace
}  // namespace kelvra::seasonal::iplv
