// Which quantities the table and list reports print, from the Report tab's choices.

#include "report_quantities.hpp"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

namespace q = quantity;

// A default choice ticks every box. The seventh-position arrays tick only the capacity box (first)
// or only the heat-rejection box (sixth). `everything` copies `core` and then clears its `core`
// field, which turns the core-only set into the full one.
TEST(ReportQuantitiesTest, TheSetOfEachModeAndChoice) {
    ReportQuantityChoice all;
    ReportQuantityChoice capacityOnly;
    capacityOnly.boxes = {true, false, false, false, false, false, false};
    ReportQuantityChoice heatRejectionOnly;
    heatRejectionOnly.boxes = {false, false, false, false, false, true, false};
    ReportQuantityChoice heating = heatRejectionOnly;
    heating.heatingFlag = true;
    ReportQuantityChoice core;
    core.coreChoice = true;
    ReportQuantityChoice everything = core;
    everything.core = false;
    const struct {
        const char* name;
        ActivityMode mode;
        ReportQuantityChoice choice;
        std::set<int> expected;
    } kCases[] = {
        {"every box, compressors (discharge temperature counts for units only)", ActivityMode::Compressors, all,
         {q::CoolingCapacity, q::Current, q::PowerInput, q::MassFlow, q::COP, q::HeatRejection}},
        {"every box, units", ActivityMode::CondensingUnits, all,
         {q::CoolingCapacity, q::Current, q::PowerInput, q::MassFlow, q::COP, q::HeatRejection, q::CondensingTemp}},
        {"capacity of heat-pump compressors is heating", ActivityMode::HeatPumpCompressors, capacityOnly,
         {q::HeatingCapacity}},
        {"their heat rejection box is the cooling capacity", ActivityMode::HeatPumpCompressors, heatRejectionOnly,
         {q::CoolingCapacity}},
        {"a heating compressor's heat rejection box is its heating capacity", ActivityMode::Compressors, heating,
         {q::HeatingCapacity}},
        {"core", ActivityMode::Compressors, core, {q::CoolingCapacity, q::PowerInput, q::Current, q::COP, q::MassFlow}},
        {"all, compressors", ActivityMode::Compressors, everything,
         {q::CoolingCapacity, q::PowerInput, q::Current, q::COP, q::MassFlow, kTechnicalDataColumns, q::HeatRejection,
          q::HeatingCapacity, q::EconomiserCapacity}},
        {"all, units", ActivityMode::CondensingUnits, everything,
         {q::CoolingCapacity, q::PowerInput, q::Current, q::COP, q::MassFlow, kTechnicalDataColumns, q::HeatRejection,
          q::CondensingTemp}},
        {"heat pumps: their whole order", ActivityMode::BrineWaterHeatPumps, capacityOnly,
         {q::HeatingCapacity, q::PowerInput, q::COP, q::Current}},
        {"controls: 1 to 4", ActivityMode::ExpansionValves, capacityOnly,
         {q::CoolingCapacity, q::PowerInput, q::Current, q::COP}},
    };
    // Comparing sets ignores order, so the order is checked apart from them. Solenoid valves have
    // an empty order, so the tables sheet writes no blocks for them.
    for (const auto& c : kCases) EXPECT_EQ(ReportQuantitySet(c.mode, c.choice), c.expected) << c.name;
    EXPECT_EQ(ReportQuantityOrder(ActivityMode::HeatPumpCompressors).front(), q::HeatingCapacity);
    EXPECT_TRUE(ReportQuantityOrder(ActivityMode::SolenoidValves).empty());
}

}  // namespace
}  // namespace kelvra
