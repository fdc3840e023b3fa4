// The pack and network spreadsheet files, compared whole with expected files, and what their
// values become in other unit systems.

#include <gtest/gtest.h>

#include <memory>

#include "file_fixtures.hpp"
#include "model.hpp"
#include "pack_sheets.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

namespace kelvra::packs {
namespace {

namespace q = quantity;
namespace fs = std::filesystem;

// Expected files are read from the folder given by the build definition KELVRA_PACKS_TEST_DATA, so
// the tests find them wherever they are run from.
const fs::path kData = KELVRA_PACKS_TEST_DATA;

// Each test gets a fresh fixture: one refrigerant, one supply, one set of conditions, one title
// and a temporary folder for the files it writes.
class PackSheets : public ::testing::Test {
  protected:
    PackSheets() : r134a("R134a", 2, 'N', 1.1f) {
        supply.SetName("400V-3-50");
        supply.frequency = 50;
        conditions.evapTemp = -10;
        conditions.condTemp = 40;
        conditions.ambientTemp = 32;
        conditions.superheat = 10;
        conditions.subcooling = 3;
        title.versionLabel = " 7.7";  // the database label starts with a blank
        title.date = "13 December 2026";
    }

    // The model points at the fixture's refrigerant and supply, so it must not be used after the
    // fixture is gone; only its cooling capacity is set.
    std::unique_ptr<TCModel> Compressor(const std::string& name, double capacity) {
        auto model = std::make_unique<TCModel>();
        model->name = name;
        model->refrigerant = &r134a;
        model->supply = &supply;
        model->SetResult(q::CoolingCapacity, capacity);
        return model;
    }

    // Writes through the safe routine and compares with the expected file line by line, then whole.
    void ExpectFile(const fs::path& written, const std::string& expectedName) {
        // The ASSERT stops the test when the expected file is missing, so that case is reported by
        // its name rather than as a content mismatch.
        const FileContents expected = ReadWholeFile(kData / expectedName);
        ASSERT_TRUE(expected.exists) << expectedName;
        const FileContents actual = ReadWholeFile(written);
        ASSERT_TRUE(actual.exists);
        // The whole byte contents must match, so any difference in spacing, number format or line
        // endings fails the test.
        EXPECT_EQ(actual.bytes, expected.bytes);
    }

    Trefrigerant r134a;
    TSupply supply;
    OperatingConditions conditions;
    SheetTitle title;
    testing::TempFolder folder;
};

TEST_F(PackSheets, APackOfTwoTenKilowattCompressors) {
    auto model = Compressor("KC-10", 10);
    Tpack pack;
    pack.setCount(model.get(), 2);
    // The file goes into the temporary folder, so each run starts without an earlier file.
    const fs::path file = folder.path() / "pack.XLS";
    ASSERT_TRUE(WritePackSheet(file, pack, conditions, UnitSystem::SI, title));
    ExpectFile(file, "pack_two_of_ten.XLS");
}

TEST_F(PackSheets, AnEmptyPackHasNoRefrigerantAndATotalOfZero) {
    const fs::path file = folder.path() / "empty.XLS";
    // A default Tpack has no rows, so the sheet has no refrigerant to show and a total of zero.
    ASSERT_TRUE(WritePackSheet(file, Tpack{}, conditions, UnitSystem::SI, title));
    ExpectFile(file, "pack_empty.XLS");
}

TEST_F(PackSheets, PackCapacitiesFollowTheUnitSystem) {
    auto model = Compressor("KC-10", 10);
    Tpack pack;
    pack.setCount(model.get(), 2);
    // PackSheet only builds the text without writing a file, so the test can look for pieces of it
    // directly.
    const std::string imperial = PackSheet(pack, conditions, UnitSystem::Imperial, title);
    // 10 kW = 34.1214 kBtu/h, as the pages show it
    EXPECT_NE(imperial.find("KC-10\t2\t 3.41214"), std::string::npos) << imperial;
    // The evaporating temperature of -10 °C appears as 14.0 °F in the Imperial sheet.
    EXPECT_NE(imperial.find("Evaporating Temp\t14.0"), std::string::npos);
}

TEST_F(PackSheets, AModulatedNetworkWritesTheModulatedTextFollowedByATab) {
    // The network is filled in by hand, without BuildNetworks; only the master gets a refrigerant
    // and a supply.
    Tunit master, slave;
    master.refrigerant = &r134a;
    master.supply = &supply;
    TnetPack n;
    n.masterUnit = &master;
    n.slaveUnit = &slave;
    n.masterName = "T-NO";
    n.slaveName = "P-N";
    n.masterCapacity = 40;
    n.baseStep = 40;
    n.slaveCapacity = 20;
    n.slaveCount = 2;
    n.total = 80;
    n.steps = 0;
    n.application = 3;
    conditions.usefulAll = false;
    conditions.usefulSuperheat = 6;
    conditions.totalNetworkCapacity = 65;
    const fs::path file = folder.path() / "network.XLS";
    ASSERT_TRUE(WriteNetworkSheet(file, n, conditions, UnitSystem::SI, {"Cold store 2", 20, true}, title));
    ExpectFile(file, "network_modulated.XLS");

    // steps as a number are followed by a tab as well, so the range stays in its own cell
    n.steps = 4;
    n.application = 1;
    const std::string stepped = NetworkSheet(n, conditions, UnitSystem::SI, {"", 0, false}, title);
    // Application 1 is written as "LT" after the step count and its tab, and the line ends with CR
    // LF.
    EXPECT_NE(stepped.find("\t4\tLT\r\n"), std::string::npos);
    // With the third argument {"", 0, false}, the text has no base-load line.
    EXPECT_EQ(stepped.find("Base load"), std::string::npos);
}

TEST_F(PackSheets, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    Tpack pack;
    // The folder "missing folder" is never created, so the write must fail.
    const fs::path file = folder.path() / "missing folder" / "pack.XLS";
    const IoStatus status = WritePackSheet(file, pack, conditions, UnitSystem::SI, title);
    ASSERT_FALSE(status);
    // rfind with position 0 checks that the message begins with "Error writing ".
    EXPECT_EQ(status.message.rfind("Error writing ", 0), 0u) << status.message;
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace kelvra::packs
