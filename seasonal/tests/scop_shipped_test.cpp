// SCOPon of shipped heat pumps -- a fixed-speed one from its bivalent point, a variable-speed one
// from its design load -- with the log compared against golden files, and the variable-speed heat
// pump given back its speed and rated at the passed point afterwards.
// Renewing the golden files (after a deliberate change): KELVRA_WRITE_GOLDEN=1, run once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "heat_pump.hpp"
#include "heat_pump_file.hpp"
#include "hp_seasonal.hpp"
#include "locations.hpp"
#include "safe_file.hpp"
#include "scop.hpp"
#include "season_fixture.hpp"
#include "units.hpp"

namespace kelvra::seasonal::scop {
namespace {

THeatPump* ShippedHeatPump(const std::string& name) {
    TdataStore& store = testing::ShippedStore();
    if (store.HeatPumps().empty()) store.LoadUserHeatPumps(store.DataFolder() / kDefaultHeatPumpFileName);
    for (const auto& model : store.HeatPumps())
        if (model->name == name) return dynamic_cast<THeatPump*>(model.get());
    return nullptr;
}

using testing::CompareWithGolden;
using testing::ReadAll;

TEST(ShippedScop, AFixedSpeedHeatPumpFromItsBivalentPoint) {
    THeatPump* pump = ShippedHeatPump("A1-07 R410A");
    ASSERT_NE(pump, nullptr);
    ASSERT_FALSE(pump->IsVariableSpeed());
    Inputs in;  // Average, High (55), fixed outlet, Tbiv 2
    const auto subject = HeatPumpSubject(*pump, OperatingConditions{});
    Outcome o = RateRows(in, *subject);
    ASSERT_TRUE(o.error.empty()) << o.error;
    RunBins(in, o);
    ASSERT_TRUE(o.calculated);
    EXPECT_GT(o.scopOn, 1.0);
    CompareWithGolden(LogText(in, o, pump->name, LogTexts{"SCOPon", "Outlet Fixed", "Error"}), "scop-a1-07.xls");
}

TEST(ShippedScop, AVariableSpeedHeatPumpGetsItsSpeedBack) {
    THeatPump* pump = ShippedHeatPump("AV-10 R410A");
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(pump->IsVariableSpeed());
    OperatingConditions passed;
    passed.sourceInletTemp = 7;
    passed.waterOutletTemp = 35;
    pump->SetSpeed(3600);
    Inputs in;
    in.application = Application::Medium;
    in.variableOutlet = true;
    in.load = 12;
    const auto subject = HeatPumpSubject(*pump, passed);
    Outcome o = RateRows(in, *subject);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_FALSE(o.tbivRow);
    EXPECT_GT(o.rows[0].rating.speed, 0);
    // the speed and the figures of the passed point are back
    EXPECT_EQ(pump->Speed(), 3600);
    const double heating = pump->Result(quantity::HeatingCapacity);
    pump->EvaluateGuarded(passed, ActivityMode::AirWaterHeatPumps);
    EXPECT_DOUBLE_EQ(pump->Result(quantity::HeatingCapacity), heating);
    RunBins(in, o);
    CompareWithGolden(LogText(in, o, pump->name, LogTexts{"SCOPon", "Outlet Variable", "Error"}), "scop-av-10.xls");
}

// The heat pump's seasonal figure over a real location, its export written through the safe
// routine and compared with a golden file.
TEST(ShippedHeatPumpSeason, TheExportOfAnR290HeatPumpInSacramento) {
    THeatPump* pump = ShippedHeatPump("A1-13 R290");
    ASSERT_NE(pump, nullptr);
    const Locations places = LoadLocations(testing::ShippedStore().DataFolder());
    const Tplace* place = places.Find("Sacramento, California");
    ASSERT_NE(place, nullptr);
    hp::Inputs in;
    in.compensated = true;
    in.demand = 8;
    const auto subject = hp::HeatPumpSubject(*pump);
    const hp::Outcome o = hp::Compute(in, *place, *subject);
    ASSERT_TRUE(o.HasFigure()) << o.error;
    EXPECT_EQ(o.bins.size(), static_cast<std::size_t>(place->BinsInUse()));
    hp::ExportHeader x;
    x.title = "Kelvra 7";
    x.version = "Sample catalogue";
    x.date = "13 December 2026";
    x.refrigerant = "R290";
    x.place = place->name;
    x.superheat = "5.0K";
    x.subcoolingLine = "Liquid subcooling\t4.0 K";
    x.model = pump->name;
    x.frequency = "50 Hz";
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("kelvra-hp-season-" + std::to_string(::getpid()) + ".XLS");
    ASSERT_TRUE(WriteFileSafely(file, hp::ExportText(x, o)));
    CompareWithGolden(ReadAll(file), "hp-season-a1-13.XLS");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kelvra::seasonal::scop
