/*
 * Decides which quantities the table and list reports print for an activity mode.
 * ReportQuantityOrder gives the printing order per mode. ReportQuantitySet turns the Report tab's
 * choice into the set of codes to print, either from the core/all choice or from the seven boxes.
 * When all quantities are chosen, the set also contains kTechnicalDataColumns.
 */
#include "report_quantities.hpp"

namespace kelvra {

namespace q = quantity;

std::vector<QuantityCode> ReportQuantityOrder(ActivityMode mode) {
    switch (mode) {
        case ActivityMode::Compressors:
            return {q::CoolingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow, q::IsentropicEfficiency,
                    q::HeatRejection, q::HeatingCapacity, q::EconomiserCapacity};
        case ActivityMode::CondensingUnits:
            return {q::CoolingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow, q::HeatRejection,
                    q::CondensingTemp};
        case ActivityMode::HeatPumpCompressors:
            return {q::HeatingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow, q::CoolingCapacity,
                    q::EconomiserCapacity};
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return {q::HeatingCapacity, q::PowerInput, q::COP, q::Current};
        default:
            return {};
    }
}

std::set<int> ReportQuantitySet(ActivityMode mode, const ReportQuantityChoice& choice) {
    std::set<int> set;
    const bool heatPumpCompressors = mode == ActivityMode::HeatPumpCompressors;
    switch (mode) {
        case ActivityMode::Compressors:
        case ActivityMode::CondensingUnits:
        case ActivityMode::HeatPumpCompressors:
            break;
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            // Heat pumps ignore the choice and always get every quantity of their order.
            for (const QuantityCode code : ReportQuantityOrder(mode)) set.insert(code);
            return set;
        default:
            // The remaining modes get a fixed set of four quantities whatever the choice.
            return {q::CoolingCapacity, q::PowerInput, q::Current, q::COP};
    }
    if (choice.coreChoice) {
        // Heat-pump compressors lead with heating capacity; compressors and condensing units lead
        // with cooling capacity.
        set.insert(heatPumpCompressors ? q::HeatingCapacity : q::CoolingCapacity);
        set.insert({q::PowerInput, q::Current, q::COP, q::MassFlow});
        if (!choice.core) {
            // Choosing all quantities adds the technical-data code and the mode's extra quantities
            // on top of the core five.
            set.insert(kTechnicalDataColumns);
            if (mode == ActivityMode::CondensingUnits) set.insert({q::HeatRejection, q::CondensingTemp});
            if (heatPumpCompressors) set.insert({q::CoolingCapacity, q::EconomiserCapacity});
            if (mode == ActivityMode::Compressors)
                set.insert({q::HeatRejection, q::HeatingCapacity, q::EconomiserCapacity});
        }
        return set;
    }
    const auto& b = choice.boxes;
    if (b[0]) set.insert(heatPumpCompressors ? q::HeatingCapacity : q::CoolingCapacity);
    if (b[1]) set.insert(q::Current);
    if (b[2]) set.insert(q::PowerInput);
    if (b[3]) set.insert(q::MassFlow);
    if (b[4]) set.insert(q::COP);
    // The sixth box means cooling capacity for heat-pump compressors and heating capacity for a
    // compressor flagged for heating. In every other case it means heat rejection.
    if (b[5]) {
        if (heatPumpCompressors)
            set.insert(q::CoolingCapacity);
        else if (mode == ActivityMode::Compressors && choice.heatingFlag)
            set.insert(q::HeatingCapacity);
        else
            set.insert(q::HeatRejection);
    }
    // The seventh box adds condensing temperature for condensing units only; in any other mode it
    // adds nothing.
    if (b[6] && mode == ActivityMode::CondensingUnits) set.insert(q::CondensingTemp);
    return set;
}

}  // namespace kelvra
