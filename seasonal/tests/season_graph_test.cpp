// The bin graphs' axes and colours.

#include "season_graph.hpp"

#include <gtest/gtest.h>

namespace kelvra::seasonal {
namespace {

// The cases set the lowest at 5 × trunc(min / 5) less 5, or less 10 below zero, and the highest at
// 5 × (trunc(max / 5) + 1) + 10, so a max of 35 gives 50.
TEST(SeasonGraph, TemperatureAxes) {
    const struct {
        double min, max, lowest, highest, step;
    } cases[] = {
        {0, 35, -5, 50, 20},      // 0/5 - 5; 5 x (7 + 1) + 10
        {-15, 35, -25, 50, 20},   // below zero: 10 further
        {5, 35, 0, 50, 20},
        {12, 12, 5, 25, 10},      // 5 x 2 - 5 = 5; 5 x 3 = 15, + 10
        {-3, 2, -10, 15, 10},     // trunc rounds towards zero
    };
    for (const auto& c : cases) {
        const GraphAxis a = TemperatureAxis(c.min, c.max);
        EXPECT_DOUBLE_EQ(a.lowest, c.lowest) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(a.highest, c.highest) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.min << " " << c.max;
    }
    // The top is 12.3 rounded up to the next multiple of the step, 5.
    const GraphAxis load = LoadAxis(12.3);
    EXPECT_DOUBLE_EQ(load.highest, 15);
    EXPECT_DOUBLE_EQ(load.step, 5);
}

// The cases fit red = 105 + 10t and blue = 400 − 10t, each held within 0 to 255; at 20 °C red is
// 305, so it is held at FF.
TEST(SeasonGraph, ColoursFromBlueThroughMagentaToRed) {
    EXPECT_EQ(BinColour(-20), 0x0000FFu);
    EXPECT_EQ(BinColour(-10), 0x0500FFu);  // red component 255 - 250
    EXPECT_EQ(BinColour(0), 0x6900FFu);    // 255 - 150
    EXPECT_EQ(BinColour(10), 0xCD00FFu);   // 255 - 50
    EXPECT_EQ(BinColour(20), 0xFF00C8u);   // blue 400 - 200
    EXPECT_EQ(BinColour(39), 0xFF000Au);
    EXPECT_EQ(BinColour(45), 0xFF0000u);
}

}  // namespace
}  // namespace kelvra::seasonal
