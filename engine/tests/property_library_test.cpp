/*
 * Tests how the general and CO2 property libraries are loaded and released, and checks the table
 * of entry points that a load fills. The fixture releases both libraries before and after every
 * test, so each load starts from a blank state. Four helper predicates check whether all or any of
 * each library's required entry points are set. A test can then tell a complete load from a
 * partial load or a clean release. Folder cases build a temporary folder with real copies or a
 * bogus file and load from it. The last test checks that the general library reads extra fluid
 * files from the folder it was loaded from.
 */
#include "property_library.hpp"

#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library_folders.hpp"
#include "refrigerant.hpp"

namespace kelvra {
namespace {

using testing::TempFolder;

// True only when every required entry point of the general library is set; the optional ones
// checked in the load test are left out, so a build lacking them still passes.
bool AllGeneralSet(const PropertyEntryPoints& e) {
    return e.ILK_Set_Fluids && e.ILK_pc && e.ILK_tc && e.ILK_p_D && e.ILK_p_B && e.ILK_t_D &&
           e.ILK_t_B && e.ILK_h_L && e.ILK_h_V && e.ILK_s_V && e.ILK_V_V;
}
// False only when none of the required general entry points is set, which is what a release or a
// failed load must leave behind.
bool AnyGeneralSet(const PropertyEntryPoints& e) {
    return e.ILK_Set_Fluids || e.ILK_pc || e.ILK_tc || e.ILK_p_D || e.ILK_p_B || e.ILK_t_D ||
           e.ILK_t_B || e.ILK_h_L || e.ILK_h_V || e.ILK_s_V || e.ILK_V_V;
}
// The same required-only check for the CO2 library's entry points; the optional CO2 ones are
// tested separately.
bool AllCO2Set(const PropertyEntryPoints& e) {
    return e.KRITCO2 && e.PTVCO2 && e.TPVCO2 && e.VPTCO2 && e.VLPTCO2 && e.HTVCO2 && e.STVCO2;
}
bool AnyCO2Set(const PropertyEntryPoints& e) {
    return e.KRITCO2 || e.PTVCO2 || e.TPVCO2 || e.VPTCO2 || e.VLPTCO2 || e.HTVCO2 || e.STVCO2;
}

// Releasing in both SetUp and TearDown keeps the process-wide loaded state from leaking between
// tests, whatever order they run in.
class PropertyLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { UnloadPropertyLibraries(); }
    void TearDown() override { UnloadPropertyLibraries(); }
};

TEST_F(PropertyLibraryTest, FileNamesFollowThePlatform) {
#if defined(_WIN32)
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::General), "ASEREP32.DLL");
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::CO2), "CO2_LIB32.DLL");
#elif defined(__APPLE__)
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::General), "libaserep32.dylib");
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::CO2), "libco2_lib32.dylib");
#else
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::General), "libaserep32.so");
    EXPECT_EQ(PropertyLibraryFileName(PropertyLibraryKind::CO2), "libco2_lib32.so");
#endif
}

// program_invocation_short_name is a glibc global made visible by errno.h, so this test builds
// only where that global exists; the test program must sit in the installation folder next to the
// general library.
TEST_F(PropertyLibraryTest, InstallationFolderIsTheFolderOfTheProgram) {
    const std::filesystem::path folder = InstallationFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / program_invocation_short_name));
    EXPECT_TRUE(
        std::filesystem::exists(folder / PropertyLibraryFileName(PropertyLibraryKind::General)));
}

// With no folder given, the load looks in the installation folder, where both libraries are
// expected.
TEST_F(PropertyLibraryTest, LoadsBothLibrariesFromTheInstallationFolder) {
    const LoadedPropertyLibraries loaded = LoadPropertyLibraries();
    EXPECT_TRUE(loaded.general);
    EXPECT_TRUE(loaded.co2);
    EXPECT_TRUE(PropertyLibrariesLoaded().general);
    EXPECT_TRUE(PropertyLibrariesLoaded().co2);
    EXPECT_TRUE(AllGeneralSet(PropertyEntries()));
    EXPECT_TRUE(AllCO2Set(PropertyEntries()));

    // ... and the optional ones of this build's libraries.
    const PropertyEntryPoints& e = PropertyEntries();
    EXPECT_TRUE(e.ILK_t_ph_V && e.ILK_t_ps_V && e.ILK_h_ps_V);
    EXPECT_TRUE(e.HPTCO2 && e.SPTCO2 && e.TPHCO2 && e.TPSCO2 && e.HPSCO2);

    // The entry points answer.
    double Tc = 0;
    // A return of 0 means success; the critical temperature comes back in kelvin, so 273.15 is
    // taken off before comparing with about 101.062 degC for R134a.
    EXPECT_EQ(PropertyEntries().ILK_tc("R134a", &Tc), 0);
    EXPECT_NEAR(Tc - 273.15, 101.062, 1e-3);
}

// Unloading must clear every required entry point, not just the loaded flags, so no released
// address stays callable; a second load must then fill them all again.
TEST_F(PropertyLibraryTest, UnloadUnsetsEveryEntryPointAndReloadWorks) {
    LoadPropertyLibraries();
    UnloadPropertyLibraries();
    EXPECT_FALSE(PropertyLibrariesLoaded().general);
    EXPECT_FALSE(PropertyLibrariesLoaded().co2);
    EXPECT_FALSE(AnyGeneralSet(PropertyEntries()));
    EXPECT_FALSE(AnyCO2Set(PropertyEntries()));

    LoadPropertyLibraries();
    EXPECT_TRUE(AllGeneralSet(PropertyEntries()));
    EXPECT_TRUE(AllCO2Set(PropertyEntries()));
}

// Which libraries a folder offers, and what must be loaded from it.
struct FolderCase {
    // Names the generated test case.
    const char* label;
    bool general;        // a copy of the general library
    bool co2;            // a copy of the CO2 library
    bool brokenGeneral;  // a file of the general library's name that is no library
};

class PropertyLibraryFolderTest : public PropertyLibraryTest,
                                  public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PropertyLibraryFolderTest, LoadsWhatIsThereAndLeavesTheRestUnset) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    if (c.general) folder.CopyLibrary(PropertyLibraryKind::General);
    if (c.co2) folder.CopyLibrary(PropertyLibraryKind::CO2);
    // The file has the general library's name but cannot be loaded, so the load must report the
    // general library as absent and leave every one of its entry points unset.
    if (c.brokenGeneral)
        folder.Write(PropertyLibraryFileName(PropertyLibraryKind::General), "not a library");

    // A previous load is released first, whatever the new folder holds.
    LoadPropertyLibraries();
    // The default load just before has filled everything, so this load must release it first;
    // otherwise a kind missing from the folder would keep its old entry points and the Any checks
    // below would fail.
    const LoadedPropertyLibraries loaded = LoadPropertyLibraries(folder.str());

    EXPECT_EQ(loaded.general, c.general);
    EXPECT_EQ(loaded.co2, c.co2);
    EXPECT_EQ(PropertyLibrariesLoaded().general, c.general);
    EXPECT_EQ(PropertyLibrariesLoaded().co2, c.co2);
    if (c.general)
        EXPECT_TRUE(AllGeneralSet(PropertyEntries()));
    else
        EXPECT_FALSE(AnyGeneralSet(PropertyEntries()));
    if (c.co2)
        EXPECT_TRUE(AllCO2Set(PropertyEntries()));
    else
        EXPECT_FALSE(AnyCO2Set(PropertyEntries()));
}

// The brokenGeneral case expects general false because the bogus file is no library, while the CO2
// copy beside it still loads on its own.
INSTANTIATE_TEST_SUITE_P(Folders, PropertyLibraryFolderTest,
                         ::testing::Values(FolderCase{"empty", false, false, false},
                                           FolderCase{"generalOnly", true, false, false},
                                           FolderCase{"co2Only", false, true, false},
                                           FolderCase{"both", true, true, false},
                                           FolderCase{"brokenGeneral", false, true, true}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return info.param.label;
                         });

TEST_F(PropertyLibraryTest, NonexistentFolderLoadsNothing) {
    // A folder that does not exist only yields false for both kinds; nothing is set and nothing
    // aborts.
    const LoadedPropertyLibraries loaded = LoadPropertyLibraries("/nonexistent/kelvra/folder");
    EXPECT_FALSE(loaded.general);
    EXPECT_FALSE(loaded.co2);
    EXPECT_FALSE(AnyGeneralSet(PropertyEntries()));
}

// The general library is told the installation folder, where extra fluid files may sit.
TEST_F(PropertyLibraryTest, GeneralLibraryIsGivenTheInstallationFolder) {
    // Builds a fluid file under a new name from R134a's data by renaming only its header line, so
    // the new fluid can be found only through the loaded folder.
    std::ifstream in(std::filesystem::path(KELVRA_SOURCE_DIR) / "fluids/data/R134a.fluid");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string data = text.str();
    const std::string line = "fluid R134a\n";
    const auto at = data.find(line);
    ASSERT_NE(at, std::string::npos);
    // Everything but the name stays identical, so the renamed fluid must give R134a's critical
    // temperature.
    data.replace(at, line.size(), "fluid R134xtest\n");

    TempFolder folder;
    folder.CopyLibrary(PropertyLibraryKind::General);
    folder.Write("R134xtest.fluid", data);
    ASSERT_TRUE(LoadPropertyLibraries(folder.str()).general);

    double Tc = 0;
    EXPECT_EQ(PropertyEntries().ILK_tc("R134xtest", &Tc), 0);
    EXPECT_NEAR(Tc - 273.15, 101.062, 1e-3);

    // A refrigerant of that fluid answers ...
    Trefrigerant extra("R134xtest", 99, 'N', 1.1f);
    ASSERT_TRUE(extra.initialised);
    EXPECT_GT(extra.DewPressure(-10), 1.0);
    EXPECT_FALSE(extra.lastError);

    // A folder without the file: the fluid is unknown there, and no answer kept from before
    // stands in for the library's.
    TempFolder plain;
    plain.CopyLibrary(PropertyLibraryKind::General);
    // Loading a second folder replaces the first load. The refrigerant made earlier then asks the
    // new library, which lacks the file. Its call must fail with 0 and set lastError rather than
    // return a value computed before the switch.
    ASSERT_TRUE(LoadPropertyLibraries(plain.str()).general);
    EXPECT_NE(PropertyEntries().ILK_tc("R134xtest", &Tc), 0);
    EXPECT_EQ(extra.DewPressure(-10), 0.0);
    EXPECT_TRUE(extra.lastError);
}

}  // namespace
}  // namespace kelvra
