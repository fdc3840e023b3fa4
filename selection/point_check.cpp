#include "point_check.hpp"

#include <cmath>

#include "language_texts.hpp"

namespace kelvra {

std::string ImpossiblePointText(const OperatingConditions& c, ActivityMode mode) {
    if (IsHeatPumpMode(mode)) return {};
    if (mode == ActivityMode::CondensingUnits) {
        if (std::isfinite(c.evapTemp) && std::isfinite(c.ambientTemp) &&
            c.evapTemp >= c.ambientTemp)
            return Text("strEvapAboveAmbient",
                        "Evaporating temperature must be below the ambient temperature");
        return {};
    }
    // A condensing side entered as pressure may lie above the critical point, where the
    // condensing temperature means nothing: the pressures decide.
    if (c.condByPressure != 0 && c.evapPressure > 0 && c.condPressure > c.evapPressure) return {};
    if (std::isfinite(c.evapTemp) && std::isfinite(c.condTemp) && c.evapTemp >= c.condTemp)
        return Text("strEvapAboveCond",
                    "Evaporating temperature must be below condensing temperature");
    return {};
}

}  // namespace kelvra
