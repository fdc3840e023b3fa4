// The shipped catalogue source: it reads without a complaint, covers the range the program
// needs, and a broken source is refused with the file, the JSON path and the problem.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "catalogue_compiler.hpp"
#include "catalogue_source.hpp"
#include "catalogue_support.hpp"

namespace kelvra::catalogue {
namespace {

using namespace testing;
using nlohmann::json;

// Reads the shipped catalogue source once into a static shared by every ShippedSource test, which
// then check its provenance, refrigerant codes and bases, the spread of compressor families,
// units, valves, notes and drawings, mostly by collecting distinct values into sets and comparing
// them with exact expected sets. The BrokenSource tests build a small sound source in a temporary
// folder, confirm it reads, apply one edit from the case table and expect ReadCatalogueSource to
// throw a SourceError whose file, JSON path and problem text match the case. A last test checks
// SerialDate's day counting and its refusal of impossible or wrongly formatted dates.
class ShippedSource : public ::testing::Test {
  protected:
    // The source is parsed once per suite, not per test, and every test reads the same object
    // through Source(); nothing may change it, which the const accessor enforces.
    static void SetUpTestSuite() { source_ = new CatalogueSource(ReadCatalogueSource(kSourceFolder)); }
    // Resetting to null after the delete keeps the static from pointing at freed memory once the
    // suite ends.
    static void TearDownTestSuite() {
        delete source_;
        source_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite; outside that window it dereferences
    // a null pointer.
    static const CatalogueSource& Source() { return *source_; }

  private:
    // Static because gtest builds a new fixture object for each test, so state shared across the
    // suite cannot live in an instance member.
    static CatalogueSource* source_;
};
CatalogueSource* ShippedSource::source_ = nullptr;

// Both phrases must appear somewhere in the provenance text. The serial 45000 is 292 days below
// the 45292 that the SerialDate test below expects, so the bound rejects an unset or zero date.
TEST_F(ShippedSource, StatesItsProvenance) {
    EXPECT_NE(Source().provenance.find("fictitious"), std::string::npos);
    EXPECT_NE(Source().provenance.find("physically derived"), std::string::npos);
    EXPECT_GT(Source().databaseDate, 45000);  // a date of this century
}

// Each listed refrigerant must exist and carry the given basis letter.
TEST_F(ShippedSource, RefrigerantsCarryTheirCodesAndBases) {
    const std::map<std::string, char> basis = {{"R744", 'N'}, {"R407C", 'M'}, {"R404A", 'D'}, {"R134a", 'N'},
                                               {"R410A", 'N'}, {"R507A", 'N'}, {"R290", 'N'}};
    for (const auto& [name, letter] : basis) {
        const RefrigerantDef* r = Source().FindRefrigerant(name);
        // ASSERT stops the test on a missing refrigerant; that also guards the unchecked
        // dereference of R744's lookup below, because R744 is in this map.
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->basis, letter) << name;
    }
    EXPECT_EQ(Source().FindRefrigerant("R744")->code, 10);
    // the blends on their mixture model: new codes past the classic refrigerants, 23 left out
    const std::map<std::string, std::pair<int, char>> blends = {
        {"R448A", {13, 'D'}}, {"R449A", {14, 'D'}}, {"R452A", {15, 'D'}}, {"R454A", {16, 'D'}},
        {"R454B", {17, 'M'}}, {"R454C", {18, 'D'}}, {"R455A", {19, 'D'}}, {"R513A", {20, 'N'}},
        {"R450A", {21, 'D'}}, {"R407A", {22, 'D'}}, {"R407F", {24, 'D'}}};
    // Each blend must exist with exactly the listed code and basis letter, so renumbering a blend
    // fails here.
    for (const auto& [name, code] : blends) {
        const RefrigerantDef* r = Source().FindRefrigerant(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->code, code.first) << name;
        EXPECT_EQ(r->basis, code.second) << name;
    }
}

// Entries come from EnumerateCompressors, so the 200 bound counts enumerated compressor entries,
// while the 12 counts families in the source.
TEST_F(ShippedSource, CompressorRangeCoversEveryRatingKindAndTechnology) {
    const auto entries = EnumerateCompressors(Source());
    EXPECT_GE(Source().compressorFamilies.size(), 12u);
    EXPECT_GE(entries.size(), 200u);

    // Sets keep distinct values only; the exact comparisons below fail both when an expected value
    // is missing and when an unexpected one appears.
    std::set<int> kinds, refrigerants, supplies, hertz, stepCounts, categories;
    std::set<RatingUnits> polynomialUnits;
    bool speed = false, inverter = false, co2 = false, heatPump = false, dewData = false, fixedVolumeRatio = false;
    for (const CompressorFamilyDef& f : Source().compressorFamilies) {
        kinds.insert(f.rating.kind);
        categories.insert(f.category);
        // Units are collected only from kind-2 families, so units on other kinds do not affect the
        // comparison.
        if (f.rating.kind == 2) polynomialUnits.insert(f.rating.units);
        // One plus the number of extra load steps: a family without load steps counts as 1, so {1,
        // 2, 3} demands families with zero, one and two extra steps.
        stepCounts.insert(1 + static_cast<int>(f.physics.loadSteps.size()));
        speed = speed || f.physics.speed.has_value();
        inverter = inverter || f.physics.inverter.has_value();
        // CO2 coverage needs kind 6 and technology code 10 on the same family, not each on some
        // family.
        co2 = co2 || (f.rating.kind == 6 && f.rating.technologyCode == 10);
        heatPump = heatPump || f.kind == 'H';
        dewData = dewData || f.rating.dewData;
        // A fixed volume ratio counts only with technology code 2 and a positive built-in volume
        // ratio together.
        fixedVolumeRatio = fixedVolumeRatio || (f.rating.technologyCode == 2 && f.physics.builtInVolumeRatio > 0);
    }
    // Refrigerants, supplies and frequencies are taken from the enumerated entries, that is, the
    // combinations actually offered, not from the family definitions.
    for (const CompressorEntry& e : entries) {
        refrigerants.insert(e.refrigerant->code);
        supplies.insert(e.supply->code);
        hertz.insert(e.supply->hertz);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 6, 10, 11, 12}));
    EXPECT_EQ(polynomialUnits,
              (std::set<RatingUnits>{RatingUnits::CelsiusKW, RatingUnits::FahrenheitBtu, RatingUnits::CelsiusW}));
    EXPECT_EQ(stepCounts, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(categories, (std::set<int>{1, 2, 11, 12, 13}));
    // Each of the six flags must have been set by at least one family.
    EXPECT_TRUE(speed && inverter && co2 && heatPump && dewData && fixedVolumeRatio);
    EXPECT_GE(refrigerants.size(), 10u);
    EXPECT_GE(supplies.size(), 3u);
    EXPECT_EQ(hertz, (std::set<int>{50, 60}));
}

// Each plain unit counts once per refrigerant and supply; each network counts four times that, so
// a network with two refrigerants and one supply adds 8 towards the 60.
TEST_F(ShippedSource, CondensingUnitsIncludeCompleteNetworkGroups) {
    int units = 0;
    for (const UnitDef& u : Source().units) units += static_cast<int>(u.refrigerants.size() * u.supplies.size());
    int networkUnits = 0;
    std::set<int> networkFamilies;
    for (const NetworkDef& n : Source().networks) {
        networkUnits += 4 * static_cast<int>(n.refrigerants.size() * n.supplies.size());
        networkFamilies.insert(n.family);
    }
    EXPECT_GE(units + networkUnits, 60);
    // Exact sets: a network in any other family, or a unit family of another category, fails the
    // test.
    EXPECT_EQ(networkFamilies, (std::set<int>{22, 23, 26}));
    std::set<int> categories;
    for (const FamilyDef& f : Source().unitFamilies) categories.insert(f.category);
    EXPECT_EQ(categories, (std::set<int>{1, 11, 12}));
}

// Valves are counted once per refrigerant they list, so 40 can be reached by fewer valve
// definitions.
TEST_F(ShippedSource, OrdaComponentsCoverEveryFamilyPage) {
    int valves = 0;
    std::set<int> categories;
    std::set<char> types;
    for (const OrdaValveDef& v : Source().valves) {
        valves += static_cast<int>(v.refrigerants.size());
        types.insert(v.type);
    }
    for (const FamilyDef& f : Source().ordaFamilies) categories.insert(f.category);
    EXPECT_GE(valves, 40);
    EXPECT_EQ(categories, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // Expansion (T, E), solenoid (S), head-pressure and protector (P, Q) and the others.
    for (char t : {'T', 'E', 'S', 'P', 'Q', 'R', 'Z'}) EXPECT_TRUE(types.count(t)) << t;
}

TEST_F(ShippedSource, NotesDrawingsAndLanguageSection) {
    // Notes are looked up by stem; each of the four stems must be present.
    for (const char* stem : {"index", "cuindex", "vindex", "hpindex"}) EXPECT_TRUE(Source().notes.count(stem)) << stem;
    std::set<char> drawingKinds;
    for (const DrawingDef& d : Source().drawings) drawingKinds.insert(d.kind);
    // Drawing kinds must be exactly C, U and V.
    EXPECT_EQ(drawingKinds, (std::set<char>{'C', 'U', 'V'}));
    EXPECT_FALSE(Source().headings.empty());
    EXPECT_FALSE(Source().accessoryTexts.empty());
}

// ---------------------------------------------------------------------------------------------
// Broken sources

struct BrokenCase {
    // Used in failure messages and, via the name generator below, as the test name.
    const char* name;
    std::function<void(const fs::path&)> breakIt;  // changes the small source in the folder
    // Compared exactly with SourceError::File and also searched for in what().
    const char* file;
    const char* path;     // the JSON path the complaint names
    const char* problem;  // a part of the problem's words
};

// Rewrites the whole file with the changed JSON, so a case can alter any member while keeping the
// rest of the small source as written.
void Edit(const fs::path& file, const std::function<void(json&)>& change) {
    json j = ReadJson(file);
    change(j);
    WriteJson(file, j);
}

const BrokenCase kBrokenCases[] = {
    {"not JSON", [](const fs::path& f) { WriteFile(f / "catalogue.json", "{\n \"provenance\": \"x\",\n oops\n}"); },
     "catalogue.json", "", "not valid JSON (line 3"},
    {"missing member",
     [](const fs::path& f) { Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0].erase("rating"); }); },
     "compressors.json", "/compressorFamilies/0", "missing \"rating\""},
    {"text for a number",
     [](const fs::path& f) {
         // A quoted number is still text, so the reader must complain about the type at the
         // member's own path.
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["models"][1]["displacement"] = "7.4"; });
     },
     "compressors.json", "/compressorFamilies/0/models/1/displacement", "expected a number"},
    {"family code the model reserves",
     [](const fs::path& f) { Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["code"] = 6; }); },
     "compressors.json", "/compressorFamilies/0/code", "power factor"},
    {"heat-pump compressors outside the scroll heat-pump section",
     [](const fs::path& f) {
         // A heat-pump kind with category 11 is refused at the category member, and the message
         // must point to category 2.
         Edit(f / "compressors.json", [](json& j) {
             j["compressorFamilies"][0]["kind"] = "H";
             j["compressorFamilies"][0]["category"] = 11;
         });
     },
     "compressors.json", "/compressorFamilies/0/category", "category 2"},
    {"misspelt member",
     [](const fs::path& f) {
         Edit(f / "compressors.json", [](json& j) {
             auto& r = j["compressorFamilies"][0]["rating"];
             // The value is copied before the erase so only the member's name differs and the
             // complaint is about the name alone.
             r["ratedSuperheet"] = r["ratedSuperheat"];
             r.erase("ratedSuperheat");
         });
     },
     "compressors.json", "/compressorFamilies/0/rating/ratedSuperheet", "unknown member"},
    {"envelope line running down",
     [](const fs::path& f) {
         Edit(f / "compressors.json", [](json& j) {
             // The second point lies below the first, the line runs downward from 40 to 15 at the
             // same abscissa.
             j["compressorFamilies"][0]["envelopes"]["r410a"]["envelopes"][0]["left"] = json::parse("[[-25, 40], [-25, 15]]");
         });
     },
     "compressors.json", "/compressorFamilies/0/envelopes/r410a/envelopes/0/left", "lies below"},
    {"unknown refrigerant",
     [](const fs::path& f) {
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["variants"][0]["refrigerant"] = "R999"; });
     },
     "compressors.json", "/compressorFamilies/0/variants/0", "no refrigerant \"R999\""},
    {"CO2 under another code",
     [](const fs::path& f) {
         Edit(f / "catalogue.json", [](json& j) {
             // The expected path holds index 9, so in the small source R744 is the tenth
             // refrigerant in the array.
             for (auto& r : j["refrigerants"])
                 if (r["name"] == "R744") r["code"] = 13;
         });
     },
     "catalogue.json", "/refrigerants/9/code", "R744"},
    {"code 23 for another refrigerant",
     [](const fs::path& f) {
         // Code 23 is refused for R134a, the second refrigerant of the small source, because that
         // code is kept for R23.
         Edit(f / "catalogue.json", [](json& j) {
             for (auto& r : j["refrigerants"])
                 if (r["name"] == "R134a") r["code"] = 23;
         });
     },
     "catalogue.json", "/refrigerants/1/code", "kept for R23"},
    {"family code twice",
     [](const fs::path& f) {
         // Copying the compressors file into a second file repeats every family; the complaint is
         // expected on the copy, at its first family.
         const json j = ReadJson(f / "compressors.json");
         WriteJson(f / "more.json", j);
     },
     "more.json", "/compressorFamilies/0", "family code 1 is used twice"},
    {"name too long",
     [](const fs::path& f) {
         // Twenty-six characters, one past the 25 the reader allows.
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["models"][0]["name"] = std::string(26, 'K'); });
     },
     "compressors.json", "/compressorFamilies/0/models/0/name", "longer than 25"},
    {"number out of range",
     [](const fs::path& f) {
         // A motor efficiency of 1.4 lies outside the accepted range.
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["physics"]["motor"]["efficiency"] = 1.4; });
     },
     "compressors.json", "/compressorFamilies/0/physics/motor/efficiency", "outside"},
    {"kind without data",
     [](const fs::path& f) { Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["rating"]["kind"] = 5; }); },
     "compressors.json", "/compressorFamilies/0/rating/kind", "cannot be generated"},
    {"unit on a model that does not exist",
     [](const fs::path& f) {
         // Replaces the small source's units file with a single unit naming a compressor model the
         // family lacks.
         WriteJson(f / "units.json", json::parse(R"({"unitFamilies": [{"code": 1, "subLetter": "I", "category": 1,
             "name": "Units"}], "units": [{"name": "U-1", "family": 1, "compressorFamily": 1, "compressor": "KSA-999",
             "refrigerants": ["R410A"], "supplies": [1], "fanPower": 100, "drawing": 101}]})"));
     },
     "units.json", "/units/0", "no model \"KSA-999\""},
    {"two-step network without D",
     [](const fs::path& f) {
         // A network in family 23 with sub-letter D; the complaint is expected at the base name
         // and must mention D.
         WriteJson(f / "units.json", json::parse(R"({"unitFamilies": [{"code": 23, "subLetter": "D", "category": 12,
             "name": "Net"}], "networks": [{"base": "NK-024", "family": 23, "compressorFamily": 1, "compressor": "KSA-024",
             "refrigerants": ["R410A"], "supplies": [1], "masterFanPower": 100, "slaveFanPower": 80, "masterDrawing": 101,
             "slaveDrawing": 102}]})"));
     },
     "units.json", "/networks/0/base", "\"D\""},
    {"record offered twice",
     [](const fs::path& f) {
         Edit(f / "compressors.json", [](json& j) {
             auto& variants = j["compressorFamilies"][0]["variants"];
             // The duplicated variant sits at index 1, where the complaint is expected.
             variants.push_back(variants[0]);
         });
     },
     "compressors.json", "/compressorFamilies/0/variants/1", "offered twice"},
    {"option word that includes the subcooling, rated with some",
     [](const fs::path& f) {
         // Option word 8 means the data include the subcooling, so a rated subcooling of 3 K
         // contradicts it; the message must state 0 K.
         Edit(f / "compressors.json", [](json& j) {
             auto& model = j["compressorFamilies"][0]["models"][0];
             model["carries"] = "option word 8";
             model["rating"] = {{"optionWord", 8}, {"ratedSubcooling", 3}};
         });
     },
     "compressors.json", "/compressorFamilies/0/models/0/rating", "rated at 0 K subcooling"},
    {"capacity factor without the sibling it scales",
     [](const fs::path& f) {
         // A capacity factor scales a sibling's ratings, so without derivedFrom the model is
         // refused.
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["models"][0]["capacityFactor"] = 1.05; });
     },
     "compressors.json", "/compressorFamilies/0/models/0", "derivedFrom"},
    {"derived model with a displacement of its own",
     [](const fs::path& f) {
         // Model 1 becomes derived from model 0 but keeps its own displacement, which a derived
         // model must take from its sibling.
         Edit(f / "compressors.json", [](json& j) {
             auto& models = j["compressorFamilies"][0]["models"];
             models[1]["carries"] = "capacity factor";
             models[1]["derivedFrom"] = models[0]["name"];
             models[1]["capacityFactor"] = 1.05;
         });
     },
     "compressors.json", "/compressorFamilies/0/models/1", "takes its displacement"},
    {"efficiency-model forms on polynomial data",
     [](const fs::path& f) {
         Edit(f / "compressors.json", [](json& j) {
             j["compressorFamilies"][0]["models"][0]["carries"] = "a form";
             j["compressorFamilies"][0]["models"][0]["rating"] = {{"volumetricForm", 2}};
         });
     },
     "compressors.json", "/compressorFamilies/0/models/0/rating", "efficiency model"},
    {"option word with a bit the model does not read",
     [](const fs::path& f) {
         // Option word 2 sets a bit outside those the reader accepts; the message lists the
         // allowed words.
         Edit(f / "compressors.json", [](json& j) { j["compressorFamilies"][0]["rating"]["optionWord"] = 2; });
     },
     "compressors.json", "/compressorFamilies/0/rating/optionWord", "option words are"},
    {"model rated its own way without saying so",
     [](const fs::path& f) {
         // A model-level rating override without a carries text is refused at the model itself.
         Edit(f / "compressors.json", [](json& j) {
             j["compressorFamilies"][0]["models"][0]["rating"] = {{"technologyCode", 9}};
         });
     },
     "compressors.json", "/compressorFamilies/0/models/0", "carries"},
    {"climate location without its source",
     [](const fs::path& f) { Edit(f / "catalogue.json", [](json& j) { j["climates"][0].erase("source"); }); },
     "catalogue.json", "/climates/0", "missing \"source\""},
    {"climate location short of a year",
     [](const fs::path& f) { Edit(f / "catalogue.json", [](json& j) { j["climates"][1]["bins"][3]["dayHours"] = 1; }); },
     "catalogue.json", "/climates/1/bins", "not a year's 8760"},
    {"climate bins out of order",
     [](const fs::path& f) {
         // A -40 temperature at bin 4 breaks the ascending order the bins must keep.
         Edit(f / "catalogue.json", [](json& j) { j["climates"][2]["bins"][4]["temperature"] = -40; });
     },
     "catalogue.json", "/climates/2/bins/4/temperature", "ascend"},
    {"rating data both certified and preliminary",
     [](const fs::path& f) {
         // The two flags are exclusive; setting both on one model is refused.
         Edit(f / "compressors.json", [](json& j) {
             j["compressorFamilies"][0]["models"][1]["certified"] = true;
             j["compressorFamilies"][0]["models"][1]["preliminary"] = true;
         });
     },
     "compressors.json", "/compressorFamilies/0/models/1", "certified or preliminary, not both"},
    {"envelope type its own alternative",
     [](const fs::path& f) {
         // An envelope type naming its own id as alternative is refused.
         Edit(f / "catalogue.json", [](json& j) { j["envelopeTypes"][0]["alternative"] = j["envelopeTypes"][0]["id"]; });
     },
     "catalogue.json", "/envelopeTypes/0/alternative", "not its own alternative"},
    {"valve without flow area",
     [](const fs::path& f) {
         // Replaces the components file with one valve whose negative orifice area is out of
         // range.
         WriteJson(f / "orda.json", json::parse(R"({"ordaFamilies": [{"code": 1, "category": 1, "name": "Valves"}],
             "valves": [{"name": "V-1", "family": 1, "type": "T", "orificeArea": -1, "refrigerants": ["R134a"]}]})"));
     },
     "orda.json", "/valves/0/orificeArea", "outside"},
};

// Test names show the case's name.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// No state: every case builds its own folder.
class BrokenSource : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSource, IsRefusedWithFilePathAndProblem) {
    const BrokenCase& c = GetParam();
    // Each case gets a fresh folder, so one case's edits never reach another.
    TempFolder temp;
    WriteSmallSource(temp.Path());
    // Reading the unbroken source first means a throw here fails the case before the edit, so a
    // refusal below can only come from that edit.
    ReadCatalogueSource(temp.Path());  // the small source itself is sound
    c.breakIt(temp.Path());
    try {
        ReadCatalogueSource(temp.Path());
        // Reached only if the broken source was read without a SourceError.
        FAIL() << c.name << ": accepted";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.File(), c.file) << c.name;
        EXPECT_EQ(e.Path(), c.path) << c.name << ": " << e.what();
        // A substring match, so the case needs only a distinctive part of the message.
        EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << c.name << ": " << e.what();
        // The complaint's full text must also name the file, not only its File() member.
        EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos);
    }
}

// gtest test names may hold only letters, digits and underscores, so every other character becomes
// '_': "not JSON" turns into not_JSON.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenSource, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The first checked date gives 2, not 1, and the second gives 45292; an impossible day of the
// month and a dotted format both give no value rather than a wrong number.
TEST(SerialDate, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(SerialDate("1900-01-01"), 2.0);
    EXPECT_EQ(SerialDate("2024-01-01"), 45292.0);
    EXPECT_FALSE(SerialDate("2024-02-30").has_value());
    EXPECT_FALSE(SerialDate("01.01.2024").has_value());
}

}  // namespace
}  // namespace kelvra::catalogue
