#pragma once

// Operating points that no model can be rated at, whatever its data: the evaporating side at or
// above the condensing side. The selection shows no model there and says what is wrong instead
// of a model's error or an empty row per candidate.

#include <string>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"

namespace kelvra {

// Why the resolved point cannot be rated in `mode`, in the installed language; empty for a
// point that can. Compressors and controls compare the evaporating with the condensing
// temperature, condensing units with the ambient temperature; heat pumps derive both from their
// source and water temperatures and have no such check.
std::string ImpossiblePointText(const OperatingConditions& conditions, ActivityMode mode);

}  // namespace kelvra
