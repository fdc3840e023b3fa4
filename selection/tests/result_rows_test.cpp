// The summary rows of the result tabs for controls, heat pumps and compressors with vapour
// injection, on hand-made models whose results are set directly (no display), and the motor-code
// rows of a small product database.

#include "result_rows.hpp"

#include "data_store.hpp"
#include "product_records.hpp"
#include "selection_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "heat_pump.hpp"
#include "status_text.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// A compressor-like model with vapour injection whose results are whatever the test sets.
class InjectionModel : public TCModel {
  public:
    bool HasVapourInjection() const override { return true; }
};

// The value of the first row with this label, or "(none)".
std::string ValueOf(const std::vector<ResultRow>& rows, const std::string& label) {
    for (const ResultRow& row : rows)
        if (row.label == label) return row.value;
    return "(none)";
}

bool HasLabelStarting(const std::vector<ResultRow>& rows, const std::string& start) {
    for (const ResultRow& row : rows)
        if (row.label.rfind(start, 0) == 0) return true;
    return false;
}

OperatingConditions Point() {
    OperatingConditions c;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.capacity = 10;
    c.liquidTemp = 40;
    return c;
}

TEST(SummaryRowsTest, ValvesShowTheirOrificeCapacityAndPressureDifference) {
    Tvalve valve;
    valve.SetName("OTX-6");
    valve.secondName = "Orifice 06";
    valve.nominalCapacity = 5.0f;
    ResultVector results;
    results.Set(q::CoolingCapacity, 12.5);
    results.Set(q::PressureDifference, 14.6);
    results.SetStatus(0);
    valve.SetResults(results);

    const auto expansion =
        SummaryRows(&valve, Point(), ActivityMode::ExpansionValves, UnitSystem::SI, false);
    EXPECT_EQ(ValueOf(expansion, "Valve"), "OTX-6");
    EXPECT_EQ(ValueOf(expansion, "Orifice"), "Orifice 06");
    EXPECT_TRUE(HasLabelStarting(expansion, "Cooling capacity"));
    EXPECT_TRUE(HasLabelStarting(expansion, "Pressure difference"));
    EXPECT_EQ(ValueOf(expansion, "Nominal capacity"), "(none)");

    // A solenoid valve is chosen by pressure difference: no capacity row, its nominal value.
    const auto solenoid =
        SummaryRows(&valve, Point(), ActivityMode::SolenoidValves, UnitSystem::SI, false);
    EXPECT_FALSE(HasLabelStarting(solenoid, "Cooling capacity"));
    EXPECT_EQ(ValueOf(solenoid, "Nominal capacity"), "5.00");

    // Outside its correction data only the heading rows and why there are no figures.
    results.SetStatus(Tvalve::kNoData);
    valve.SetResults(results);
    const auto failed =
        SummaryRows(&valve, Point(), ActivityMode::ExpansionValves, UnitSystem::SI, false);
    EXPECT_EQ(ValueOf(failed, ""), "Operating conditions outside limits");
    EXPECT_FALSE(HasLabelStarting(failed, "Cooling capacity"));
}

TEST(SummaryRowsTest, HeatPumpsNameTheirCompressorOrSayWhyThereAreNoFigures) {
    THeatPump heatPump;
    heatPump.SetName("B1-08");
    ResultVector results;
    results.Set(q::HeatingCapacity, 8.2);
    results.Set(q::PowerInput, 2.1);
    results.Set(q::COP, 3.9);
    results.SetStatus(0);
    heatPump.SetResults(results);
    OperatingConditions c = Point();
    c.sourceInletTemp = 0;
    c.waterOutletTemp = 35;

    const auto rows =
        SummaryRows(&heatPump, c, ActivityMode::BrineWaterHeatPumps, UnitSystem::SI, false);
    EXPECT_EQ(ValueOf(rows, "Operating Point"), "0.0 / 35.0 \u00B0C");
    EXPECT_EQ(ValueOf(rows, "Heat Pump"), "B1-08");
    EXPECT_EQ(ValueOf(rows, "Compressor"), "");
    EXPECT_TRUE(HasLabelStarting(rows, "Heating capacity"));

    results.SetStatus(-5);
    heatPump.SetResults(results);
    const auto failed =
        SummaryRows(&heatPump, c, ActivityMode::BrineWaterHeatPumps, UnitSystem::SI, false);
    EXPECT_EQ(ValueOf(failed, ""), "Operating conditions outside compressor limits");
    EXPECT_FALSE(HasLabelStarting(failed, "Heating capacity"));
}

TEST(SummaryRowsTest, InjectionBlockShowsDashesWithoutEconomiserDuty) {
    InjectionModel model;
    model.SetName("KVR-30");
    ResultVector results;
    results.Set(q::CoolingCapacity, 9.0);
    results.Set(q::PowerInput, 4.0);
    results.Set(q::LiquidTemp, 40.0);
    results.Set(q::IntermediateSatTemp, 12.0);
    results.SetStatus(0);
    model.SetResults(results);

    const auto rows = SummaryRows(&model, Point(), ActivityMode::Compressors, UnitSystem::SI, false);
    ASSERT_TRUE(HasLabelStarting(rows, "Vapour Injection Data"));
    EXPECT_EQ(ValueOf(rows, "Intermediate pressure bar"), "--");
    EXPECT_EQ(ValueOf(rows, "Intermediate saturation temperature \u00B0C"), "--");
    EXPECT_EQ(ValueOf(rows, "Vapour outlet temperature \u00B0C"), "--");
    EXPECT_EQ(ValueOf(rows, "Liquid temperature, economiser outlet \u00B0C"), "--");
    // the liquid temperatures themselves are always shown
    EXPECT_EQ(ValueOf(rows, "Liquid temperature, injection inlet \u00B0C"), "40.0");
    EXPECT_EQ(ValueOf(rows, "Liquid temperature, liquid outlet \u00B0C"), "40.0");

    // With economiser duty the intermediate and vapour outlet temperatures appear: the outlet is
    // 5 K above the intermediate temperature unless the economiser gives its own superheat.
    results.Set(q::EconomiserCapacity, 1.5);
    model.SetResults(results);
    const auto working =
        SummaryRows(&model, Point(), ActivityMode::Compressors, UnitSystem::SI, false);
    EXPECT_EQ(ValueOf(working, "Intermediate saturation temperature \u00B0C"), "12.0");
    EXPECT_EQ(ValueOf(working, "Vapour outlet temperature \u00B0C"), "17.0");
    EXPECT_EQ(ValueOf(working, "Economiser capacity kW"), "1.50");
}

// A compressor-like model with load steps, set by hand.
class SteppedModel : public TCModel {
  public:
    bool HasLoadControl() const override { return true; }
};

// A unit short of the requirement, or on preliminary data, still has figures worth showing: only
// the statuses that put its point outside its limits hide them.
TEST(SummaryRowsTest, UnitsAndHeatPumpsShowTheirFiguresWithEveryWarningButTheLimitOnes) {
    struct Case {
        ModelStatus status;
        bool unitFigures;
        bool heatPumpFigures;
    };
    const Case cases[] = {{0, true, true},   {1, false, true},  {2, false, false},
                          {3, false, false}, {4, true, true},   {5, true, true},
                          {7, true, true},   {8, true, true},   {-2, false, false},
                          {-12, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(SummaryShowsFigures(c.status, ActivityMode::CondensingUnits), c.unitFigures);
        EXPECT_EQ(SummaryShowsFigures(c.status, ActivityMode::AirWaterHeatPumps), c.heatPumpFigures);
        EXPECT_EQ(SummaryShowsFigures(c.status, ActivityMode::Compressors), c.status >= 0);

        Tunit unit;
        unit.SetName("KCU-050");
        unit.compressorName = "KSR-050";
        ResultVector results;
        results.Set(q::CoolingCapacity, 17.2);
        results.Set(q::PowerInput, 7.4);
        results.Set(q::CondensingTemp, 47.3);
        results.SetStatus(c.status);
        unit.SetResults(results);
        OperatingConditions point = Point();
        point.ambientTemp = 32;
        const auto rows =
            SummaryRows(&unit, point, ActivityMode::CondensingUnits, UnitSystem::SI, false);
        EXPECT_EQ(HasLabelStarting(rows, "Cooling capacity"), c.unitFigures);
        EXPECT_EQ(ValueOf(rows, "") == "Operating conditions outside limits", !c.unitFigures);
    }
}

TEST(SummaryRowsTest, PartLoadIsShownBesideTheFigures) {
    SteppedModel model;
    model.SetName("KSL-684");
    ResultVector results;
    results.Set(q::CoolingCapacity, 14.3);
    results.Set(q::PowerInput, 6.0);
    results.SetStatus(0);
    model.SetResults(results);

    model.SetLoad(100);
    EXPECT_EQ(ValueOf(SummaryRows(&model, Point(), ActivityMode::Compressors, UnitSystem::SI,
                                  false),
                      "Load, %"),
              "(none)");
    model.SetLoad(33);
    EXPECT_EQ(ValueOf(SummaryRows(&model, Point(), ActivityMode::Compressors, UnitSystem::SI,
                                  false),
                      "Load, %"),
              "33");
}

// The approximate amp factor of each motor code against the model's first one: empty wherever
// either current basis is not positive (never "inf" or a negative factor).
TEST(MotorCodeRowsTest, AmpFactorsAgainstTheFirstCodeAndEmptyWhenNotPositive) {
    const struct {
        std::array<std::uint8_t, 3> codes;  // motor-code ids in slot order
        std::vector<std::string> factors;
    } kCases[] = {
        {{1, 2, 3}, {"1.00", "", "2.00"}},  // 10 A, 0 A, 20 A
        {{2, 1, 3}, {"", "", ""}},          // the first code has 0 A
        {{4, 1, 0}, {"", ""}},              // a negative basis first; an empty slot ends nothing
    };
    for (const auto& c : kCases) {
        ProductDatabase db = testing::SelectionFixtureDatabase();
        db.motorCodes = {{1, "TFD", "400V-3-50", "380-420", "Star", "DOL", 10.0f},
                         {2, "TFX", "400V-3-50", "380-420", "Delta", "DOL", 0.0f},
                         {3, "TFY", "400V-3-50", "380-420", "Star", "No", 20.0f},
                         {4, "TFZ", "400V-3-50", "380-420", "Star", "No", -5.0f}};
        for (CompressorRow& row : db.compressors) {
            row.motorCodes = {};
            for (std::size_t i = 0; i < c.codes.size(); ++i) row.motorCodes[i] = c.codes[i];
        }
        testing::PropertyLibraries libraries;
        testing::ScratchFolder folder;
        WriteProductDatabase(folder.path(), db);
        TdataStore store(DatabaseSources{folder.path(), nullptr});
        ASSERT_FALSE(store.Compressors().empty());
        std::vector<std::string> factors;
        for (const MotorCodeLine& line : MotorCodeRows(store, *store.Compressors().front())) factors.push_back(line.ampFactor);
        EXPECT_EQ(factors, c.factors);
    }
}

}  // namespace
}  // namespace kelvra
