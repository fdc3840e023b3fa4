// The seasonal bin calculation on hand-computed cases with a stand-in model, and on shipped
// models for what only real ones show (packs, networks, the speed given back, line drops).

#include "seasonal_bins.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "model_status.hpp"
#include "refrigerant.hpp"
#include "season_fixture.hpp"
#include "units.hpp"

namespace kelvra {
namespace {

using seasonal::BinRating;
using seasonal::RunSeason;
using seasonal::SeasonInputs;
using seasonal::SeasonResult;
using testing::PlaceOf;
using testing::StubSubject;

SeasonInputs Inputs(const Tplace& place) {
    SeasonInputs in;
    in.place = &place;
    in.conditions.capacity = 10;
    in.conditions.nightLoadPercent = 66.7;
    in.aboveAmbient = 5;
    in.minimumCondensing = 20;
    return in;
}

// One bin of 1000 day and 500 night hours, 10 kW by day and 66.7 % of it by night, a model of
// 20 kW for 5 kW there: 500 h and 2500 kWh by day, 166.75 h and 833.75 kWh by night, an
// efficiency of 4.
TEST(Season, TheOneBinCase) {
    const Tplace place = PlaceOf({{10, 1000, 500}});
    StubSubject stub;
    const SeasonResult r = RunSeason(stub, Inputs(place));
    ASSERT_EQ(r.bins.size(), 2u);  // never fewer than two bins
    EXPECT_FLOAT_EQ(r.dayInput, 2500.0f);
    EXPECT_NEAR(r.nightInput, 833.75f, 1e-3);
    EXPECT_NEAR(r.bins[0].day.runHours, 500.0, 1e-9);
    EXPECT_NEAR(r.bins[0].night.runHours, 166.75, 1e-9);
    EXPECT_NEAR(r.bins[0].night.load, 6.67, 1e-12);
    EXPECT_NEAR(r.heatRejection, 25 * (500 + 166.75), 1e-2);
    EXPECT_FLOAT_EQ(r.efficiency, 4.0f);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.HasTotals());
    EXPECT_FLOAT_EQ(stub.takenEfficiency, 4.0f);
    EXPECT_EQ(stub.takenStatus, 0);
    EXPECT_NEAR(r.Cost(0.2, 0.1), 2500 * 0.2 + 833.75 * 0.1, 1e-3);
    EXPECT_EQ(r.Cost(0, 0), 0);  // energies still computed without prices
    EXPECT_FLOAT_EQ(r.dayLoadHours, 10000.0f);
}

TEST(Season, BinsInUseEachRatedEvenWithoutHours) {
    const Tplace ten = PlaceOf({{-10, 1, 1}, {-5, 0, 0}, {0, 1, 1}, {5, 1, 1}, {10, 1, 1}, {15, 1, 1}, {20, 1, 1},
                                {25, 1, 1}, {30, 1, 1}, {35, 1, 1}});
    StubSubject stub;
    RunSeason(stub, Inputs(ten));
    EXPECT_EQ(stub.asked.size(), 10u);  // bins 11 and 12 have no hours; bin 2 has none but is rated

    // a model failing in a bin without hours turns the whole season into that error
    stub.rate = [](const OperatingConditions& c) {
        return c.condTemp < 20.5 && c.condTemp > 19.5 ? BinRating{0, 0, 0, 0, model_status::CondTooLow}
                                                       : BinRating{20, 5, 25, 40, 0};
    };
    const Tplace zeroHourFailure = PlaceOf({{30, 100, 50}, {40, 0, 0}, {50, 10, 0}});
    StubSubject failing;
    failing.rate = [](const OperatingConditions& c) {
        return c.condTemp > 44 && c.condTemp < 46 ? BinRating{0, 0, 0, 0, model_status::CondTooHigh}
                                                   : BinRating{20, 5, 25, 40, 0};
    };
    const SeasonResult r = RunSeason(failing, Inputs(zeroHourFailure));
    EXPECT_EQ(r.status, model_status::CondTooHigh);
    EXPECT_FALSE(r.HasTotals());
    EXPECT_EQ(failing.takenStatus, model_status::CondTooHigh);
}

// Compressors condense above the ambient but never below the minimum; condensing units get the
// ambient and the minimum and find their own.
TEST(Season, CondensingSides) {
    const Tplace place = PlaceOf({{5, 10, 10}, {30, 10, 10}});
    StubSubject compressor;
    RunSeason(compressor, Inputs(place));
    ASSERT_EQ(compressor.asked.size(), 2u);
    EXPECT_DOUBLE_EQ(compressor.asked[0].condTemp, 20);  // 5 + 5 below the 20 degC minimum
    EXPECT_DOUBLE_EQ(compressor.asked[1].condTemp, 35);
    EXPECT_DOUBLE_EQ(compressor.asked[1].satDischargeTemp, 35);

    StubSubject unit(true);
    const SeasonResult r = RunSeason(unit, Inputs(place));
    EXPECT_DOUBLE_EQ(unit.asked[0].ambientTemp, 5);
    EXPECT_DOUBLE_EQ(unit.asked[1].ambientTemp, 30);
    EXPECT_DOUBLE_EQ(unit.minimums[0], 20);
    EXPECT_DOUBLE_EQ(r.bins[0].condensingTemp, 40);  // the unit's own
}

// The bin's temperatures are its point, even when the main window's were entered as pressures or
// with a given liquid temperature; a warning above 3 (here the extended envelope) leaves no
// totals.
TEST(Season, EachBinAtItsOwnCondensingTemperature) {
    ASSERT_TRUE(testing::ShippedStore().Valid());
    Trefrigerant* r404a = testing::ShippedStore().FindRefrigerantByName("R404A");
    ASSERT_NE(r404a, nullptr);
    const Tplace place = PlaceOf({{20, 100, 100}, {30, 100, 100}});
    SeasonInputs in = Inputs(place);
    in.refrigerant = r404a;
    OperatingConditions& c = in.conditions;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.superheat = 10;
    c.subcooling = 2;
    ASSERT_EQ(Resolve(c, r404a), ResolveOk);
    c.condByPressure = 1;
    c.evapByPressure = 1;
    c.liquidTempGiven = true;
    StubSubject stub;
    stub.rate = [](const OperatingConditions&) { return BinRating{20, 5, 25, 0, model_status::ExtendedEnvelope}; };
    const SeasonResult r = RunSeason(stub, in);
    ASSERT_EQ(stub.asked.size(), 2u);
    EXPECT_NEAR(stub.asked[0].condTemp, 25, 1e-9);
    EXPECT_NEAR(stub.asked[1].condTemp, 35, 1e-9);
    // 2 K of subcooling below the bin's condensing (bubble) temperature, not the given liquid
    OperatingConditions expected = in.conditions;
    expected.condByPressure = expected.evapByPressure = 0;
    expected.liquidTempGiven = false;
    expected.condTemp = 35;
    expected.satDischargeTemp = 35;
    ASSERT_EQ(Resolve(expected, r404a), ResolveOk);
    EXPECT_NEAR(stub.asked[1].liquidTemp, expected.liquidTemp, 1e-9);
    EXPECT_LT(stub.asked[1].liquidTemp, 34);
    EXPECT_NEAR(stub.asked[0].evapTemp, -10, 1e-9);
    EXPECT_EQ(r.status, model_status::ExtendedEnvelope);
    EXPECT_FALSE(r.HasTotals());
}

TEST(Season, CustomLoadsFallBackBinByBin) {
    Tplace place = PlaceOf({{10, 100, 100}, {20, 100, 100}});
    place.SetCustomDayLoad(1, 5);
    place.SetCustomNightPercent(2, 50);
    StubSubject stub;
    SeasonInputs in = Inputs(place);
    in.customLoads = true;
    const SeasonResult r = RunSeason(stub, in);
    EXPECT_DOUBLE_EQ(r.bins[0].day.load, 5);
    EXPECT_NEAR(r.bins[0].night.load, 5 * 0.667, 1e-12);
    EXPECT_DOUBLE_EQ(r.bins[1].day.load, 10);  // not set here: the design load
    EXPECT_DOUBLE_EQ(r.bins[1].night.load, 5);
    in.customLoads = false;  // the switch off: the design loads everywhere
    const SeasonResult plain = RunSeason(stub, in);
    EXPECT_DOUBLE_EQ(plain.bins[0].day.load, 10);
    EXPECT_DOUBLE_EQ(plain.bins[1].night.load, 6.67);
}

TEST(Season, AShortBinLeavesNoTotals) {
    const Tplace place = PlaceOf({{10, 100, 100}, {35, 100, 100}});
    StubSubject stub;
    stub.rate = [](const OperatingConditions& c) {
        return c.condTemp > 39 ? BinRating{8, 5, 13, 0, 0} : BinRating{20, 5, 25, 0, 0};
    };
    const SeasonResult r = RunSeason(stub, Inputs(place));
    EXPECT_EQ(r.status, SeasonResult::kCapacityTooLow);
    EXPECT_FALSE(r.HasTotals());
    EXPECT_TRUE(r.bins[1].day.shortOfCapacity);
    EXPECT_FALSE(r.bins[1].night.shortOfCapacity);  // 6.67 kW of night load: covered
    EXPECT_GT(r.bins[1].day.runHours, r.bins[1].day.hours);
    EXPECT_EQ(stub.takenStatus, SeasonResult::kCapacityTooLow);
}

TEST(Season, AFaultInsideIsAnErrorNotZeros) {
    const Tplace place = PlaceOf({{10, 100, 100}});
    StubSubject stub;
    stub.rate = [](const OperatingConditions&) -> BinRating { throw std::runtime_error("property library"); };
    const SeasonResult r = RunSeason(stub, Inputs(place));
    EXPECT_EQ(r.status, model_status::EvaluationFailed);
    EXPECT_FALSE(r.HasTotals());
    EXPECT_EQ(stub.takenStatus, model_status::EvaluationFailed);
}

TEST(Season, ADesignLoadOfZeroUsesNothing) {
    const Tplace place = PlaceOf({{10, 100, 100}});
    StubSubject stub;
    SeasonInputs in = Inputs(place);
    in.conditions.capacity = 0;
    const SeasonResult r = RunSeason(stub, in);
    EXPECT_EQ(r.TotalInput(), 0);
    EXPECT_EQ(r.efficiency, 0);
    EXPECT_EQ(r.status, 0);
}

// Shipped models: a pack of three at three times the load uses three times the energy at the
// same efficiency; so does a master unit with two slaves of its own kind; a variable-speed
// compressor gets its speed setting back; with line drops the bins carry the resolved ratio.
class ShippedSeason : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testing::ShippedStore().Valid()); }
    Tplace place = PlaceOf({{0, 500, 800}, {10, 1500, 900}, {20, 1800, 600}, {30, 600, 100}});
};

TEST_F(ShippedSeason, PacksAndNetworksSumTheirModels) {
    TComp* comp = testing::ShippedCompressor("KSR-050", "R404A");
    ASSERT_NE(comp, nullptr);
    SeasonInputs in = Inputs(place);
    in.refrigerant = comp->refrigerant;
    in.minimumCondensing = 30;  // inside the envelope's condensing range
    in.conditions.evapTemp = -10;
    in.conditions.superheat = 10;
    in.conditions.capacity = 5;
    ASSERT_EQ(Resolve(in.conditions, comp->refrigerant), ResolveOk);
    const SeasonResult one = RunSeason(*seasonal::CompressorSubject(*comp), in);
    ASSERT_EQ(one.status, 0);
    EXPECT_GT(comp->Result(quantity::SeasonalEfficiency), 1);
    SeasonInputs pack = in;
    pack.designLoad = 15;
    const SeasonResult three = RunSeason(*seasonal::CompressorSubject(*comp, 3, false), pack);
    ASSERT_EQ(three.status, 0);
    EXPECT_NEAR(three.TotalInput(), 3 * one.TotalInput(), 1e-3 * one.TotalInput());
    EXPECT_NEAR(three.efficiency, one.efficiency, 1e-4);

    Tunit* unit = testing::ShippedUnit("KCU-050", "R404A");
    ASSERT_NE(unit, nullptr);
    SeasonInputs u = in;
    u.conditions.capacity = 4;
    const SeasonResult alone = RunSeason(*seasonal::UnitSubject(*unit), u);
    ASSERT_EQ(alone.status, 0) << alone.status;
    SeasonInputs network = u;
    network.designLoad = 12;
    const SeasonResult masterAndSlaves = RunSeason(*seasonal::NetworkSubject(*unit, *unit, 2), network);
    ASSERT_EQ(masterAndSlaves.status, 0);
    EXPECT_NEAR(masterAndSlaves.TotalInput(), 3 * alone.TotalInput(), 1e-3 * alone.TotalInput());
    EXPECT_NEAR(masterAndSlaves.bins[0].rating.capacity, 3 * alone.bins[0].rating.capacity, 1e-6);
    // slaves of another size: the master's figures plus twice the slave's, bin by bin
    Tunit* small = testing::ShippedUnit("KCU-030", "R404A");
    ASSERT_NE(small, nullptr);
    const SeasonResult slaveAlone = RunSeason(*seasonal::UnitSubject(*small), u);
    const SeasonResult mixed = RunSeason(*seasonal::NetworkSubject(*unit, *small, 2), network);
    ASSERT_EQ(mixed.bins.size(), alone.bins.size());
    for (std::size_t i = 0; i < mixed.bins.size(); ++i) {
        EXPECT_NEAR(mixed.bins[i].rating.capacity, alone.bins[i].rating.capacity + 2 * slaveAlone.bins[i].rating.capacity, 1e-9);
        EXPECT_NEAR(mixed.bins[i].rating.power, alone.bins[i].rating.power + 2 * slaveAlone.bins[i].rating.power, 1e-9);
    }
}

TEST_F(ShippedSeason, AVariableSpeedCompressorGetsItsSpeedBack) {
    TComp* comp = testing::ShippedCompressor("KSX-30", "R410A");
    ASSERT_NE(comp, nullptr);
    ASSERT_TRUE(comp->IsVariableSpeed());
    comp->SetSpeed(4200);
    SeasonInputs in = Inputs(place);
    in.refrigerant = comp->refrigerant;
    in.minimumCondensing = 30;
    in.conditions.evapTemp = 0;
    in.conditions.superheat = 10;
    in.conditions.capacity = 6;
    ASSERT_EQ(Resolve(in.conditions, comp->refrigerant), ResolveOk);
    const SeasonResult r = RunSeason(*seasonal::CompressorSubject(*comp), in);
    EXPECT_EQ(comp->Speed(), 4200);
    ASSERT_GE(r.status, 0);
    // matched to the load, it runs longer at a lower speed than at its setting of 4200 rpm
    const SeasonResult fixed = RunSeason(*seasonal::CompressorSubject(*comp, 1, false), in);
    EXPECT_EQ(comp->Speed(), 4200);
    ASSERT_EQ(fixed.bins.size(), r.bins.size());
    for (std::size_t i = 0; i < r.bins.size(); ++i)
        if (r.bins[i].day.hours > 0) EXPECT_GT(r.bins[i].day.runHours, 1.2 * fixed.bins[i].day.runHours) << i;
}

TEST_F(ShippedSeason, LineDropsGiveEachBinItsResolvedRatio) {
    TComp* comp = testing::ShippedCompressor("KSR-050", "R404A");
    ASSERT_NE(comp, nullptr);
    SeasonInputs in = Inputs(place);
    in.refrigerant = comp->refrigerant;
    OperatingConditions& c = in.conditions;
    c.evapTemp = -10;
    c.superheat = 10;
    c.advanced = true;
    c.usefulAll = false;
    c.usefulSuperheat = 4;
    c.suctionLineDrop = 1.5;
    c.dischargeLineDrop = 1;
    c.capacity = 5;
    ASSERT_EQ(Resolve(c, comp->refrigerant), ResolveOk);
    testing::StubSubject stub;
    RunSeason(stub, in);
    ASSERT_EQ(stub.asked.size(), 4u);
    for (std::size_t i = 0; i < stub.asked.size(); ++i) {
        OperatingConditions expected = c;
        expected.condTemp = std::max(place.BinTemperature(static_cast<int>(i) + 1) + 5.0, 20.0);
        expected.liquidTemp = expected.condTemp - expected.subcooling;
        expected.satSuctionTemp = expected.evapTemp - expected.suctionLineDrop;
        expected.satDischargeTemp = expected.condTemp + expected.dischargeLineDrop;
        ASSERT_EQ(Resolve(expected, comp->refrigerant), ResolveOk);
        EXPECT_DOUBLE_EQ(stub.ratios[i], expected.capacityRatio) << i;
        EXPECT_DOUBLE_EQ(stub.asked[i].satDischargeTemp, expected.satDischargeTemp) << i;
        EXPECT_DOUBLE_EQ(stub.asked[i].satSuctionTemp, expected.satSuctionTemp) << i;
    }
    EXPECT_NE(stub.ratios.front(), 1.0);  // useful superheat below the total: a ratio of its own
}

}  // namespace
}  // namespace kelvra
