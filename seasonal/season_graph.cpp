/*
 * Turns the bins' temperature or load range into a graph axis with a tick step, and turns a bin's
 * temperature into a bar colour packed as 0xRRGGBB.
 */
#include "season_graph.hpp"

#include <algorithm>
#include <cmath>

namespace kelvra::seasonal {

namespace {

double Step(double range) {
    if (range >= 40) return 20;
    if (range >= 20) return 10;
    if (range >= 5) return 5;
    return 1;
}

}  // namespace

GraphAxis TemperatureAxis(double minimum, double maximum) {
    GraphAxis a;
    // std::trunc rounds toward zero, so a negative minimum is pulled 10 lower instead of 5. For
    // example, -3 to 22 gives lowest 0 - 10 = -10 and highest 25 + 10 = 35, so the range is 45 and
    // the step is 20.
    a.lowest = 5 * std::trunc(std::round(minimum) / 5) - (minimum < 0 ? 10 : 5);
    a.highest = 5 * (std::trunc(std::round(maximum) / 5) + 1);
    if (a.highest <= a.lowest) a.highest = a.lowest + 5;
    a.highest += 10;
    a.step = Step(a.highest - a.lowest);
    return a;
}

GraphAxis LoadAxis(double maximum) {
    GraphAxis a;
    a.lowest = 0;
    a.highest = 5 * (std::trunc(maximum / 5) + 1);
    a.step = Step(a.highest);
    return a;
}

std::uint32_t BinColour(double temperature) {
    const long t = std::lround(temperature);
    if (t < -10) return 0x0000FF;
    if (t < 15) {
        // Red rises by 10 for each degree: -10 gives 5, 0 gives 105 and 14 gives 245.
        const long red = std::clamp(255 - (150 - 10 * t), 0L, 255L);
        return static_cast<std::uint32_t>(red) << 16 | 0x0000FF;
    }
    if (t < 40) {
        const long blue = std::clamp(400 - 10 * t, 0L, 255L);
        return 0xFF0000 | static_cast<std::uint32_t>(blue);
    }
    return 0xFF0000;
}

}  // namespace kelvra::seasonal
