// The user's own families on the shipped database: the edges of making, filling, emptying and
// deleting them, ticking one selects exactly its members, and families of heat pumps are stored
// and found again once the heat-pump file is read.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "compressor.hpp"
#include "custom_families.hpp"
#include "data_store.hpp"
#include "heat_pump_file.hpp"
#include "product_records.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "settings_file.hpp"

namespace kelvra::custom {
namespace {

class StoredFamilies : public CustomFamilySource {
  public:
    std::vector<CustomFamilyRecord> records;
    std::vector<CustomFamilyRecord> CustomFamilies() const override { return records; }
};

std::unique_ptr<TdataStore> Store(const CustomFamilySource* families = nullptr) {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    (void)libraries;
    auto store = std::make_unique<TdataStore>(
        DatabaseSources{std::filesystem::path(InstallationFolder()) / "data", families});
    store->LoadUserHeatPumps(store->DataFolder() / kDefaultHeatPumpFileName);
    return store;
}

// The R404A compressors of the first supply: the candidates a main window would pass.
std::vector<TCModel*> R404ACompressors(const TdataStore& store) {
    std::vector<TCModel*> list;
    for (const auto& c : store.Compressors())
        if (c->refrigerant->name == "R404A" && c->supply != nullptr && c->supply->id == 1) list.push_back(c.get());
    return list;
}

TEST(CustomFamilies, TheEditorsEdges) {
    auto store = Store();
    const std::vector<TCModel*> candidates = R404ACompressors(*store);
    ASSERT_GE(candidates.size(), 4u);
    CustomFamilyEditor editor(*store, ActivityMode::Compressors);
    editor.Open(candidates);
    EXPECT_TRUE(editor.Families().empty());
    EXPECT_FALSE(editor.FamilyButtonsEnabled());

    // an empty name (or one of blanks, which would not be read back) makes nothing; a name is
    // taken as typed (two families may share it)
    EXPECT_EQ(editor.AddFamily("", NewFamilyKind::ScrollRefrigeration), nullptr);
    EXPECT_EQ(editor.AddFamily("   ", NewFamilyKind::ScrollRefrigeration), nullptr);
    TcustFam* mine = editor.AddFamily("My scrolls", NewFamilyKind::ScrollRefrigeration);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->kind, TFamily::kCompressor);
    EXPECT_FLOAT_EQ(mine->category, 2);
    EXPECT_EQ(mine->listSection, -1);
    EXPECT_TRUE(editor.FamilyButtonsEnabled());

    // the same model twice (in one go and again) is a member once
    editor.AddMembers({0, 1, 0});
    editor.AddMembers({1});
    EXPECT_EQ(mine->Members().size(), 2u);
    // removing by the shown list
    editor.RemoveMembers({0});
    ASSERT_EQ(mine->Members().size(), 1u);
    EXPECT_EQ(mine->Members()[0], candidates[1]);

    // a member that is not a candidate now is not shown, and not lost
    CustomFamilyEditor elsewhere(*store, ActivityMode::Compressors);
    elsewhere.Open({candidates[2], candidates[3]});
    EXPECT_TRUE(elsewhere.Chosen().empty());
    EXPECT_EQ(mine->Members().size(), 1u);
    ASSERT_EQ(store->CustomFamiliesToSave().size(), 1u);
    EXPECT_EQ(store->CustomFamiliesToSave()[0].memberIds, std::vector<std::int32_t>{candidates[1]->key});

    // ticked, it makes exactly its members the candidates
    mine->selected = true;
    std::vector<TCModel*> list;
    store->SelectCandidates(list, candidates[1]->refrigerantNumber, false, 1, FamilySelection{}, 0,
                            ActivityMode::Compressors);
    EXPECT_EQ(list, std::vector<TCModel*>{candidates[1]});

    // deleted: asked with its name, gone from the offer and from the stored families, still a family
    EXPECT_EQ(editor.DeleteQuestion("Delete", "Will be deleted when you restart the program"),
              "My scrolls\n\rDelete?\n\rWill be deleted when you restart the program");
    EXPECT_TRUE(editor.DeleteCurrent());
    EXPECT_TRUE(editor.Families().empty());
    EXPECT_FALSE(editor.FamilyButtonsEnabled());
    EXPECT_TRUE(store->CustomFamiliesToSave().empty());
    EXPECT_EQ(store->CustomFamilies().size(), 1u);
    EXPECT_FALSE(editor.DeleteCurrent());  // nothing current any more
    EXPECT_TRUE(editor.Changed());
}

TEST(CustomFamilies, AFamilyOfHeatPumpsIsStoredAndFoundAgain) {
    auto store = Store();
    std::vector<TCModel*> pumps;
    for (const auto& p : store->HeatPumps())
        if (p->refrigerant->name == "R410A") pumps.push_back(p.get());
    ASSERT_GE(pumps.size(), 2u);
    CustomFamilyEditor editor(*store, ActivityMode::AirWaterHeatPumps);
    editor.Open(pumps);
    TcustFam* mine = editor.AddFamily("Our air units", NewFamilyKind::ScrollAirConditioning);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->kind, TFamily::kHeatPump);
    EXPECT_FLOAT_EQ(mine->category, 11);  // listed with the air/water heat pumps
    // families of another kind or source are not offered here, nor this one elsewhere
    CustomFamilyEditor compressors(*store, ActivityMode::Compressors);
    compressors.Open(R404ACompressors(*store));
    EXPECT_TRUE(compressors.Families().empty());
    CustomFamilyEditor brine(*store, ActivityMode::BrineWaterHeatPumps);
    brine.Open({});
    EXPECT_TRUE(brine.Families().empty());
    EXPECT_EQ(editor.Families().size(), 1u);
    editor.AddMembers({1});
    mine->selected = true;
    std::vector<TCModel*> list;
    store->SelectCandidates(list, pumps[1]->refrigerantNumber, false, pumps[1]->supply->id, FamilySelection{}, 0,
                            ActivityMode::AirWaterHeatPumps);
    EXPECT_EQ(list, std::vector<TCModel*>{pumps[1]});

    // the heat-pump file read again in the run: the member added in this run is found again
    // (the heat pumps are new objects then)
    const std::string memberName = pumps[1]->name;
    pumps.clear();
    store->LoadUserHeatPumps(store->DataFolder() / kDefaultHeatPumpFileName);
    ASSERT_EQ(mine->Members().size(), 1u);
    EXPECT_EQ(mine->Members()[0]->name, memberName);

    // stored and read back: the member is found once the heat-pump file is read
    StoredFamilies stored;
    stored.records = store->CustomFamiliesToSave();
    ASSERT_EQ(stored.records.size(), 1u);
    EXPECT_EQ(stored.records[0].kind, 'P');
    auto again = Store(&stored);
    ASSERT_EQ(again->CustomFamilies().size(), 1u);
    const TcustFam& found = *again->CustomFamilies()[0];
    ASSERT_EQ(found.Members().size(), 1u);
    EXPECT_EQ(found.Members()[0]->name, memberName);

    // without a heat-pump file the stored members are kept when the families are stored again
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    (void)libraries;
    TdataStore bare(DatabaseSources{std::filesystem::path(InstallationFolder()) / "data", &stored});
    ASSERT_EQ(bare.CustomFamiliesToSave().size(), 1u);
    EXPECT_EQ(bare.CustomFamiliesToSave()[0].memberIds, stored.records[0].memberIds);
}

}  // namespace
}  // namespace kelvra::custom

namespace kelvra::custom {
namespace {

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

TEST(CustomFamilies, TheCommandLineChoosesAmongAFamilysMembers) {
    auto store = Store();
    std::vector<TCModel*> members;
    for (TCModel* c : R404ACompressors(*store))
        if (c->name == "KSR-030" || c->name == "KSR-050") members.push_back(c);
    ASSERT_EQ(members.size(), 2u);
    CustomFamilyEditor editor(*store, ActivityMode::Compressors);
    editor.Open(members);
    editor.AddFamily("Two scrolls", NewFamilyKind::ScrollRefrigeration);
    editor.AddMembers({0, 1});
    Settings settings;
    settings.customFamilies = store->CustomFamiliesToSave();
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "kelvra-families.ini";
    ASSERT_TRUE(SaveSettingsFile(file, settings));
    const std::string cli = std::string(KELVRA_BIN_DIR) + "/kelvra-cli ";
    const std::string listed = CommandOutput(cli + "families --custom --settings " + file.string());
    EXPECT_NE(listed.find("Two scrolls  KSR-030 (R404A), KSR-050 (R404A)"), std::string::npos) << listed;
    // 1 kW: the smaller of the two members, though smaller KSR models would do
    const std::string chosen = CommandOutput(cli + "select -r R404A -e -10 -c 45 --capacity 1 --custom-family 'two scrolls' "
                                                   "--settings " + file.string());
    EXPECT_NE(chosen.find("Chosen: KSR-030"), std::string::npos) << chosen;
    EXPECT_EQ(chosen.find("KSR-015"), std::string::npos) << chosen;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kelvra::custom
