#pragma once

// How documents state the liquid condition of a compressor's rating: either the subcooling the
// point has, or that the rating data include the subcooling (set A's option word exactly 4 or
// 8), with the part beyond it that the compressor model still counts when option bit 3 is set
// (at most 5.6 K with vapour injection, 3 K without). The data sheets, the table and
// individual-model reports and the seasonal and heat-pump exports all use this.

#include <string>

#include "units.hpp"

namespace kelvra {

class TComp;

struct LiquidSubcoolingText {
    bool included = false;  // the rating data include the subcooling
    std::string label;      // "Liquid subcooling included" or "Liquid subcooling"
    std::string value;      // the subcooling with its unit, "+ 3.0 K" beyond the included part, or empty
};

// The statement for a compressor (nullptr: a plain subcooling) at `subcooling` K.
LiquidSubcoolingText LiquidSubcooling(const TComp* compressor, double subcooling, UnitSystem units);

// The statement as a line of a tab-separated export: "caption TAB value", or for data that include
// the subcooling the caption alone, or with " + TAB" and the part beyond it ("%.1f" and unit).
std::string LiquidSubcoolingLine(const TComp* compressor, double subcooling);

}  // namespace kelvra
