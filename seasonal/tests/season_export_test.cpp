// The details grid and the spreadsheet export: the grid's rows from a season of known numbers,
// the export of one option and of two (compared) against golden files, and a failed write.

#include "season_grid.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "file_fixtures.hpp"
#include "season_fixture.hpp"

namespace kelvra {
namespace {

using seasonal::BinRating;
using seasonal::GridRowKind;
using testing::PlaceOf;
using testing::ReadAll;
using testing::StubSubject;

// Three bins: the stand-in model gives 20 kW for 5 kW, and 8 kW at the warmest bin, short of
// the 10 kW day load there.
seasonal::SeasonResult KnownSeason(bool shortAtTheWarmest) {
    static Tplace place = PlaceOf({{5, 400, 600}, {15, 1000, 500}, {30, 300, 0}});
    StubSubject stub;
    stub.rate = [shortAtTheWarmest](const OperatingConditions& c) {
        return shortAtTheWarmest && c.condTemp > 34 ? BinRating{8, 4, 12, 0, 0} : BinRating{20, 5, 25, 0, 0};
    };
    seasonal::SeasonInputs in;
    in.place = &place;
    in.conditions.capacity = 10;
    in.conditions.nightLoadPercent = 50;
    return seasonal::RunSeason(stub, in);
}

TEST(SeasonGrid, RowsOfACompressorAndOfAUnit) {
    const seasonal::SeasonResult s = KnownSeason(false);
    const std::vector<seasonal::GridRow> rows = SeasonGrid(s, {});
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(GridTitle(rows[0]), "Ambient temp \u00B0C");
    EXPECT_EQ(rows[1].cells, (std::vector<double>{20, 20, 35}));  // 5 K above, at least 20
    EXPECT_EQ(rows[5].cells, (std::vector<double>{400, 1000, 300}));
    EXPECT_EQ(rows[5].total, 1700);
    EXPECT_EQ(rows[7].cells, (std::vector<double>{50, 50, 50}));  // 10 kW of 20 kW: half the hours
    EXPECT_EQ(rows[9].cells, (std::vector<double>{1000, 2500, 750}));
    EXPECT_FLOAT_EQ(static_cast<float>(rows[9].total), 4250.0f);
    EXPECT_EQ(rows[12].cells, (std::vector<double>{600, 500, 0}));
    EXPECT_EQ(rows[13].cells, (std::vector<double>{5, 5, 5}));
    EXPECT_FLOAT_EQ(static_cast<float>(rows[16].total), 5 * 0.25 * 1100);
    const std::vector<seasonal::GridRow> unitRows = SeasonGrid(s, {true});
    EXPECT_EQ(unitRows.size(), 16u);  // no heat-rejection rows
    for (const seasonal::GridRow& r : unitRows) EXPECT_NE(r.kind, GridRowKind::HeatRejection);

    // short at the warmest bin: its capacity blank, its run time red, no totals
    const seasonal::SeasonResult shortSeason = KnownSeason(true);
    const std::vector<seasonal::GridRow> shortRows = SeasonGrid(shortSeason, {});
    EXPECT_TRUE(std::isnan(shortRows[2].cells[2]));
    EXPECT_TRUE(shortRows[7].overRun[2]);
    EXPECT_DOUBLE_EQ(shortRows[7].cells[2], 125);
    EXPECT_TRUE(std::isnan(shortRows[9].cells[2]));
    EXPECT_TRUE(std::isnan(shortRows[9].total));
    EXPECT_TRUE(std::isnan(shortRows[8].total));
}

class SeasonExport : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testing::ShippedStore().Valid()); }
    seasonal::ExportOption Option(const seasonal::SeasonResult& s, const char* suffix) {
        seasonal::ExportOption o;
        o.season = &s;
        o.grid.optionSuffix = suffix;
        o.model = testing::ShippedCompressor("KSR-050", "R404A");
        o.refrigerant = "R404A Dew Point";
        o.place = "Sacramento, California";
        o.conditions.evapTemp = -10;
        o.conditions.superheat = 10;
        o.conditions.subcooling = 2;
        o.conditions.nightLoadPercent = 50;
        o.designLoad = 10;
        o.dayPriceText = "0.25";
        o.nightPriceText = "0.12";
        return o;
    }
};

TEST_F(SeasonExport, OneOptionAndTwoAgainstTheirGoldenFiles) {
    const seasonal::SeasonResult a = KnownSeason(false), b = KnownSeason(true);
    const seasonal::ExportOption oa = Option(a, ""), ob = Option(b, "Option B");
    const std::string one = SeasonExportText(oa, nullptr, "7.7", "13 December 2026");
    seasonal::ExportOption compared = oa;
    compared.grid.optionSuffix = "Option A";
    const std::string two = SeasonExportText(compared, &ob, "7.7", "13 December 2026");
    const std::filesystem::path golden = std::filesystem::path(KELVRA_SOURCE_DIR) / "seasonal/tests/golden";
    if (std::getenv("KELVRA_WRITE_GOLDEN") != nullptr) {  // renewing the golden files, by hand
        std::ofstream(golden / "season-a.XLS", std::ios::binary) << one;
        std::ofstream(golden / "season-a-b.XLS", std::ios::binary) << two;
    }
    EXPECT_EQ(one, ReadAll(golden / "season-a.XLS"));
    EXPECT_EQ(two, ReadAll(golden / "season-a-b.XLS"));

    // through the safe routine, then a read-only folder keeps the old file
    const testing::TempFolder folder;
    const auto file = folder / "season.XLS";
    ASSERT_TRUE(seasonal::WriteSeasonExport(file, one));
    EXPECT_EQ(ReadAll(file), one);
    ::chmod(folder.path().c_str(), 0555);
    IoStatus blocked;
    bool ordinary = false;
    {
        testing::AsOrdinaryUser user;
        ordinary = user.active;
        if (ordinary) blocked = seasonal::WriteSeasonExport(file, two);
    }
    ::chmod(folder.path().c_str(), 0755);
    if (!ordinary) GTEST_SKIP() << "cannot drop root rights";
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.message, "Unable to write to " + file.string());
    EXPECT_EQ(ReadAll(file), one);
}

}  // namespace
}  // namespace kelvra
