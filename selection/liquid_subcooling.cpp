/*
 * Turns a compressor's rating set and a subcooling in kelvin into the label and value that
 * documents print for the liquid condition. LiquidSubcooling chooses between the plain subcooling
 * and the "included" statement, and caps the extra part when the rating set asks for it.
 * LiquidSubcoolingLine reuses that result in SI units and reshapes it into one tab-separated
 * export line.
 */
#include "liquid_subcooling.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "compressor.hpp"
#include "language_texts.hpp"
#include "rating_data.hpp"

namespace kelvra {

namespace {

std::string Difference(double kelvin, UnitSystem units) {
    const QuantityCode code = quantity::TemperatureDifference;
    // Adding 0.0 turns a negative zero into a positive zero, so a value that rounds to zero never
    // prints as "-0.0".
    return fmt::format("{:.1f} {}", ToDisplay(code, units, kelvin) + 0.0, UnitLabel(code, units));
}

}  // namespace

LiquidSubcoolingText LiquidSubcooling(const TComp* compressor, double subcooling, UnitSystem units) {
    LiquidSubcoolingText out;
    const TcrateObj* set = compressor != nullptr ? compressor->ratingSetA : nullptr;
    if (set != nullptr && set->IgnoresActualSubcooling()) {
        out.included = true;
        out.label = Text("strLiqSubcoolIncl", "Liquid subcooling included");
        if (set->CapsSubcooling() && subcooling > 0) {
            // The extra part is clipped to the limit, so 8 K entered gives "+ 5.6" with vapour
            // injection and "+ 3.0" without; 2 K gives "+ 2.0" either way.
            const double limit = compressor->HasVapourInjection() ? 5.6 : 3.0;
            out.value = "+ " + Difference(std::min(subcooling, limit), units);
        }
        return out;
    }
    out.label = Text("strLiqSubcool", "Liquid subcooling");
    out.value = Difference(subcooling, units);
    return out;
}

std::string LiquidSubcoolingLine(const TComp* compressor, double subcooling) {
    const LiquidSubcoolingText liquid = LiquidSubcooling(compressor, subcooling, UnitSystem::SI);
    const QuantityCode code = quantity::TemperatureDifference;
    if (liquid.included)
        return liquid.value.empty() ? liquid.label : liquid.label + " + \t" + liquid.value.substr(2);
    return liquid.label + "\t" + fmt::format("{:.1f}{}", subcooling + 0.0, UnitLabel(code, UnitSystem::SI));
}

}  // namespace kelvra
