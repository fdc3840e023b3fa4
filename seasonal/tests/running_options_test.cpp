// The Running Cost window's two options: what each takes from the design and from the
// comparison's choices, and the shipped climate locations the window offers.

#include "running_options.hpp"

#include <gtest/gtest.h>

#include "locations.hpp"
#include "refrigerant.hpp"
#include "season_fixture.hpp"

namespace kelvra::seasonal {
namespace {

class RunningOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::ShippedStore().Valid());
        comp = testing::ShippedCompressor("KSR-050", "R404A");
        other = testing::ShippedCompressor("KSR-050", "R134a");
        ASSERT_NE(comp, nullptr);
        in.model = comp;
        in.refrigerant = comp->refrigerant;
        in.design.evapTemp = -10;
        in.design.condTemp = 45;
        in.design.superheat = 10;
        in.design.subcooling = 2;
        ASSERT_EQ(Resolve(in.design, comp->refrigerant), ResolveOk);
        in.designLoad = 8;
        in.nightPercent = 50;
        in.minimumCondensing = 25;
        in.minimumA = 28;
        in.minimumB = 32;
        in.evaporatingA = -12;
        in.evaporatingB = -5;
        in.subcoolingA = 1;
        in.subcoolingB = 4;
    }
    TComp* comp = nullptr;
    TComp* other = nullptr;
    RunningInputs in;
};

TEST_F(RunningOptions, EachOptionTakesItsOwnChoices) {
    // not comparing: option A is the design at the common minimum
    OptionRequest a = OptionA(in);
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(a.request.model, comp);
    EXPECT_DOUBLE_EQ(a.request.conditions.capacity, 8);
    EXPECT_DOUBLE_EQ(a.request.conditions.nightLoadPercent, 50);
    EXPECT_DOUBLE_EQ(a.request.minimumCondensing, 25);
    EXPECT_DOUBLE_EQ(a.request.conditions.evapTemp, -10);
    EXPECT_FALSE(a.request.raiseMinimum);
    in.ownMinimum = in.ownEvaporating = in.ownSubcooling = true;
    a = OptionA(in);  // the choices count only while comparing
    EXPECT_DOUBLE_EQ(a.request.minimumCondensing, 25);
    in.comparing = true;
    a = OptionA(in);
    const OptionRequest b = OptionB(in);
    ASSERT_TRUE(a.valid && b.valid);
    EXPECT_DOUBLE_EQ(a.request.minimumCondensing, 28);
    EXPECT_DOUBLE_EQ(b.request.minimumCondensing, 32);
    EXPECT_DOUBLE_EQ(a.request.conditions.evapTemp, -12);
    EXPECT_DOUBLE_EQ(b.request.conditions.evapTemp, -5);
    EXPECT_DOUBLE_EQ(a.request.conditions.subcooling, 1);
    EXPECT_DOUBLE_EQ(b.request.conditions.subcooling, 4);
    // resolved for the new evaporating temperature
    EXPECT_GT(b.request.conditions.suctionPressure, a.request.conditions.suctionPressure);

    // unticked: option B at the design values
    in.ownEvaporating = in.ownSubcooling = false;
    const OptionRequest plain = OptionB(in);
    EXPECT_DOUBLE_EQ(plain.request.conditions.evapTemp, -10);
    EXPECT_DOUBLE_EQ(plain.request.conditions.subcooling, 2);
}

TEST_F(RunningOptions, AnotherRefrigerantAndEachOptionsCost) {
    ASSERT_NE(other, nullptr);
    in.comparing = true;
    in.otherModel = other;
    in.otherRefrigerant = other->refrigerant;
    in.otherRefrigerantChosen = true;
    in.minimumCondensing = 30;
    in.designLoad = 3;  // within the smaller R134a capacity
    const Tplace place = testing::PlaceOf({{10, 2000, 1000}, {25, 2000, 800}});
    in.place = &place;
    in.dayPrice = 0.3;
    in.nightPrice = 0.1;
    const OptionRequest b = OptionB(in);
    ASSERT_TRUE(b.valid);
    EXPECT_EQ(b.request.model, other);
    EXPECT_EQ(b.request.refrigerant, other->refrigerant);
    for (const OptionRequest& o : {OptionA(in), b}) {
        const SeasonOutcome outcome = ComputeSeason(o.request);
        ASSERT_TRUE(outcome.season.HasTotals()) << outcome.season.status;
        EXPECT_NEAR(outcome.cost, outcome.season.dayInput * 0.3 + outcome.season.nightInput * 0.1, 1e-6);
    }
}

// Every shipped location: a source that says where its hours come from, twelve ascending bins,
// a whole year of 8760 hours, no empty bin below the last one with hours.
TEST(ShippedLocations, EachIsSourcedAndAWholeYear) {
    const Locations locations = LoadLocations(testing::ShippedStore().DataFolder());
    ASSERT_TRUE(locations.load.readable);
    EXPECT_TRUE(locations.load.skipped.empty());
    ASSERT_GE(locations.load.places.size(), 6u);
    for (const Tplace& p : locations.load.places) {
        SCOPED_TRACE(p.name);
        const LocationSource* source = locations.SourceOf(p.name);
        ASSERT_NE(source, nullptr);
        for (const std::string* field : {&source->dataSet, &source->station, &source->years, &source->binning, &source->dayWindow})
            EXPECT_FALSE(field->empty());
        EXPECT_EQ(p.YearHours(), 8760);
        for (int bin = 2; bin <= Tplace::kBins; ++bin) EXPECT_GT(p.BinTemperature(bin), p.BinTemperature(bin - 1));
        for (int bin = 1; bin < p.BinsInUse(); ++bin) EXPECT_GT(p.TotalHours(bin), 0) << bin;
    }
    EXPECT_NE(locations.Find("MIAMI, FLORIDA"), nullptr);  // names match without regard to case
}

}  // namespace
}  // namespace kelvra::seasonal
