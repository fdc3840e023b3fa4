#pragma once

// The geometry of the Running Cost window's bin graphs, without painting: the temperature (or
// load) axis from the bins' range, the tick step, and each bin's bar colour.

#include <cstdint>

namespace kelvra::seasonal {

struct GraphAxis {
    double lowest = 0, highest = 0, step = 1;
};

// From the lowest and highest bin temperatures: below the coldest rounded down to 5 (10 further
// when it is below zero), above the warmest rounded up to 5, then 10 more; steps of 20, 10, 5 or 1
// for ranges of at least 40, 20, 5 or less.
GraphAxis TemperatureAxis(double minimum, double maximum);

// A load axis from 0 to the largest load rounded up to 5.
GraphAxis LoadAxis(double maximum);

// A bar's colour (0xRRGGBB) for its rounded temperature: blue below -10 turning to magenta at
// 15, to red at 40 and above.
std::uint32_t BinColour(double temperature);

}  // namespace kelvra::seasonal
