// The catalogue tool: a sound source compiles into a complete data folder; a broken source or a
// fit worse than the bounds is refused with a message and leaves no files behind; a folder that
// cannot be finished leaves the old one as it was.

#include <gtest/gtest.h>

#include <stdexcept>

#include "catalogue_compiler.hpp"
#include "catalogue_support.hpp"
#include "record_files.hpp"

namespace kelvra::catalogue {
namespace {

using namespace testing;
using nlohmann::json;

// Folders beside `output` that the tool may have left (its temporary folders).
int LeftOvers(const fs::path& output) {
    // Counts entries in the parent folder whose names start with a dot followed by the output's
    // name. For ".../data", anything named ".data..." counts, while "data" itself does not.
    // `rfind(prefix, 0) == 0` is the starts-with test.
    int n = 0;
    std::string prefix = output.filename().string();
    prefix.insert(prefix.begin(), '.');
    for (const auto& e : fs::directory_iterator(output.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(CatalogueTool, CompilesASmallSourceIntoEveryFile) {
    TempFolder temp;
    WriteSmallSource(temp.Path() / "source");
    const fs::path out = temp.Path() / "data";
    // `--quiet` still leaves the summary line that the next check looks for.
    const ToolRun run = RunTool({"compile", "--quiet", (temp.Path() / "source").string(), out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("2 compressor models"), std::string::npos) << run.output;
    for (DatabaseFile f : AllDatabaseFiles()) EXPECT_TRUE(fs::exists(out / DatabaseFileName(f))) << DatabaseFileName(f);
    EXPECT_TRUE(fs::exists(out / kClimateFile));
    EXPECT_TRUE(fs::exists(out / kLanguageSectionFile));
    EXPECT_TRUE(fs::exists(out / kDrawingsFolder / "C101.pdf"));
    EXPECT_EQ(ReadText(out / kDrawingsFolder / "C101.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(LeftOvers(out), 0);
    // Two records of 83 bytes after the header.
    EXPECT_EQ(fs::file_size(out / DatabaseFileName(DatabaseFile::Compressors)), 3 * CompressorRow::kSize);
}

TEST(CatalogueTool, RefusesABrokenSourceNamingFileAndPathAndWritesNothing) {
    TempFolder temp;
    WriteSmallSource(temp.Path() / "source");
    json j = ReadJson(temp.Path() / "source" / "compressors.json");
    // Replaces a number with a string. The tool must exit with 1 and name both the file and the
    // JSON pointer path of the bad value.
    j["compressorFamilies"][0]["physics"]["isentropic"]["peak"] = "high";
    WriteJson(temp.Path() / "source" / "compressors.json", j);
    const fs::path out = temp.Path() / "data";
    const ToolRun run = RunTool({"compile", (temp.Path() / "source").string(), out.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("compressors.json: /compressorFamilies/0/physics/isentropic/peak: expected a number"),
              std::string::npos)
        << run.output;
    // The output folder must not have been created at all, not even left empty.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(LeftOvers(out), 0);
}

TEST(CatalogueTool, RefusesFitsWorseThanTheBoundsAndKeepsTheOldFolder) {
    TempFolder temp;
    WriteSmallSource(temp.Path() / "source");
    json j = ReadJson(temp.Path() / "source" / "catalogue.json");
    j["fitBounds"]["power"] = 0.001;  // no fit is that good
    WriteJson(temp.Path() / "source" / "catalogue.json", j);
    const fs::path out = temp.Path() / "data";
    fs::create_directories(out);
    WriteFile(out / "marker", "old");
    const ToolRun run = RunTool({"compile", (temp.Path() / "source").string(), out.string()});
    // Bound failures are expected to exit with 2, while the source errors in the other tests exit
    // with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("worse than the catalogue's bounds"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("power deviation"), std::string::npos) << run.output;
    // The marker still reading "old" shows that the existing folder was left as it was.
    EXPECT_EQ(ReadText(out / "marker"), "old");
    EXPECT_EQ(LeftOvers(out), 0);
}

TEST(CatalogueTool, RefusesARefrigerantThePropertyLibrariesDoNotKnow) {
    TempFolder temp;
    WriteSmallSource(temp.Path() / "source");
    json j = ReadJson(temp.Path() / "source" / "catalogue.json");
    j["refrigerants"].push_back({{"code", 40}, {"name", "R9999"}, {"basis", "N"}, {"criticalDensity", 500},
                                 {"molarMass", 100}, {"unitMaxPressure", 20}});
    WriteJson(temp.Path() / "source" / "catalogue.json", j);
    const ToolRun run = RunTool({"compile", (temp.Path() / "source").string(), (temp.Path() / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    // The refrigerant was appended with push_back, so index 23 expects the small source to list
    // exactly 23 refrigerants before it.
    EXPECT_NE(run.output.find("catalogue.json: /refrigerants/23/name: the property libraries do not know \"R9999\""),
              std::string::npos)
        << run.output;
    // A rejected refrigerant must leave no data folder behind.
    EXPECT_FALSE(fs::exists(temp.Path() / "data"));
}

TEST(CatalogueTool, RefusesAnEnvelopeThatRefusesItsOwnRatingPoints) {
    // Calls the compiler directly rather than through the tool, so it loads the property libraries
    // itself.
    ASSERT_TRUE(LoadLibraries());
    TempFolder temp;
    WriteSmallSource(temp.Path() / "source", 1);
    // The standard envelope type allows 5 K of superheat; the data are rated at 10 K.
    json j = ReadJson(temp.Path() / "source" / "catalogue.json");
    // Only the envelope type with id 1 gets the tighter limit.
    for (auto& t : j["envelopeTypes"])
        if (t["id"] == 1) t["limit"] = 5;
    WriteJson(temp.Path() / "source" / "catalogue.json", j);
    const CatalogueSource source = ReadCatalogueSource(temp.Path() / "source");
    RefrigerantSet refrigerants(source);
    const CompiledCatalogue compiled = BuildCatalogue(source, refrigerants, BuildOptions{});
    // The violation is collected in boundViolations rather than thrown, so the build returns and
    // can be inspected.
    ASSERT_FALSE(compiled.boundViolations.empty());
    EXPECT_NE(compiled.boundViolations.front().find("the envelope refuses"), std::string::npos)
        << compiled.boundViolations.front();
}

TEST(CatalogueTool, CheckReadsTheShippedSource) {
    const ToolRun ok = RunTool({"check", kSourceFolder.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("valid"), std::string::npos);
    // Running `check` with no folder argument must fail.
    const ToolRun missing = RunTool({"check"});
    EXPECT_NE(missing.exitCode, 0);
}

class WritingCatalogue : public ::testing::Test {
  protected:
    // The source must be read before the RefrigerantSet is built from it, and that set must exist
    // before BuildCatalogue uses it. That order is why the set is held by unique_ptr and built
    // here. A verifyStride of 0 is passed for every test of this fixture.
    void SetUp() override {
        ASSERT_TRUE(LoadLibraries());
        WriteSmallSource(temp.Path() / "source", 1);
        source = ReadCatalogueSource(temp.Path() / "source");
        refrigerants = std::make_unique<RefrigerantSet>(source);
        BuildOptions options;
        options.verifyStride = 0;
        compiled = BuildCatalogue(source, *refrigerants, options);
    }
    static void Pdf(const DrawingDef&, const fs::path& file) { WriteFile(file, "%PDF-1.4\n"); }

    TempFolder temp;
    CatalogueSource source;
    std::unique_ptr<RefrigerantSet> refrigerants;
    CompiledCatalogue compiled;
};

TEST_F(WritingCatalogue, AFailureHalfWayLeavesTheOldFolderUntouched) {
    const fs::path out = temp.Path() / "data";
    fs::create_directories(out);
    WriteFile(out / DatabaseFileName(DatabaseFile::Header), "old database");
    WriteFile(out / "marker", "old");
    int drawn = 0;
    // Throws on the third drawing. `drawn` is captured by reference, so the count carries across
    // calls.
    const auto failing = [&](const DrawingDef& d, const fs::path& file) {
        if (++drawn == 3) throw std::runtime_error("disk full");
        Pdf(d, file);
    };
    try {
        WriteCatalogue(compiled, source, out, failing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("disk full"), std::string::npos);
        // The error must carry both the cause and the output folder's path.
        EXPECT_NE(std::string(e.what()).find(out.string()), std::string::npos);
    }
    EXPECT_EQ(ReadText(out / "marker"), "old");
    EXPECT_EQ(ReadText(out / DatabaseFileName(DatabaseFile::Header)), "old database");
    // No new compressor file in the output shows that nothing from the failed run landed there.
    EXPECT_FALSE(fs::exists(out / DatabaseFileName(DatabaseFile::Compressors)));
    EXPECT_EQ(LeftOvers(out), 0);
}

TEST_F(WritingCatalogue, ReplacesTheOldDatabaseAsAWhole) {
    const fs::path out = temp.Path() / "data";
    fs::create_directories(out);
    WriteFile(out / DatabaseFileName(DatabaseFile::Header), "old database");
    WriteFile(out / "marker", "old");
    WriteCatalogue(compiled, source, out, Pdf);
    // The marker is gone because the folder is replaced as a whole rather than merged.
    EXPECT_FALSE(fs::exists(out / "marker"));
    EXPECT_TRUE(fs::exists(out / DatabaseFileName(DatabaseFile::RatingSets)));
    EXPECT_EQ(LeftOvers(out), 0);
}

TEST_F(WritingCatalogue, NeverReplacesAFileOrAFolderOfOtherFilesOrTheSource) {
    const fs::path file = temp.Path() / "notes.txt";
    WriteFile(file, "mine");
    // A target that is a plain file is refused, and the file keeps its contents.
    EXPECT_THROW(WriteCatalogue(compiled, source, file, Pdf), std::runtime_error);
    EXPECT_EQ(ReadText(file), "mine");

    const fs::path folder = temp.Path() / "documents";
    fs::create_directories(folder);
    WriteFile(folder / "letter.txt", "mine");
    try {
        WriteCatalogue(compiled, source, folder, Pdf);
        FAIL() << "replaced a folder of other files";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("holds other files"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(folder / "letter.txt"), "mine");

    // temp.Path() holds the source folder, so writing there is refused and the source survives.
    EXPECT_THROW(WriteCatalogue(compiled, source, temp.Path(), Pdf), std::runtime_error);  // holds the source
    EXPECT_TRUE(fs::exists(temp.Path() / "source" / "catalogue.json"));
    EXPECT_EQ(LeftOvers(folder), 0);
}

TEST_F(WritingCatalogue, NotesAndLanguageSectionStateTheProvenance) {
    EXPECT_NE(compiled.languageSection.find("[Catalogue]"), std::string::npos);
    EXPECT_NE(compiled.languageSection.find("strCS1=KSA scroll, air conditioning"), std::string::npos);
    ASSERT_TRUE(compiled.notes.count("index01.dat"));
    EXPECT_NE(compiled.notes.at("index01.dat").find("fictitious models, physically derived"), std::string::npos);
    // The climate data hold 174 entries per climate of the source.
    EXPECT_EQ(compiled.climates.size() % 174, 0u);
    EXPECT_EQ(compiled.climates.size() / 174, source.climates.size());
}

}  // namespace
}  // namespace kelvra::catalogue
