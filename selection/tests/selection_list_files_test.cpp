// The selection list on a small product database: columns kept in the settings file, candidates
// of two refrigerants side by side, the clipboard text and the spreadsheet file.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data_store.hpp"
#include "list_sheet.hpp"
#include "safe_file.hpp"
#include "selection_driver.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"

namespace kelvra {
namespace {

namespace q = quantity;
namespace st = model_status;

// Splits text on CR LF. A trailing piece without CR LF gets "<no CR LF>" appended, so a missing
// terminator shows in comparisons. Text ending in CR LF yields no empty last line, and empty text
// yields no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // Skips both characters of the CR LF pair.
        at = end + 2;
    }
    return lines;
}

// Opens the fixture database in a scratch folder, like the driver test, but builds its driver
// without views.
class SelectionListFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(libraries.loaded.general);
        WriteProductDatabase(folder.path(), testing::SelectionFixtureDatabase());
        store = std::make_unique<TdataStore>(DatabaseSources{folder.path(), nullptr});
        ASSERT_TRUE(store->Valid() && !store->Missing());
        r134a = store->FindRefrigerantByName("R134a");
        r404a = store->FindRefrigerantByName("R404A");
        ASSERT_NE(r404a, nullptr);
        driver = Started();
    }

    // Family 1 at -10/40 degC, 10 K superheat, 10 kW required.
    std::unique_ptr<SelectionDriver> Started() const {
        // No views are passed, so the driver only keeps its list and candidates up to date.
        auto d = std::make_unique<SelectionDriver>(*store);
        SelectionDriver::Setup setup;
        setup.refrigerant = r134a;
        setup.conditions.evapTemp = -10;
        setup.conditions.condTemp = 40;
        setup.conditions.superheat = 10;
        setup.conditions.subcooling = 0;
        setup.conditions.capacity = 10;
        setup.families[FamilyPage::Compressors].Add(1);
        d->setUp(setup);
        d->layoutForMode();
        return d;
    }

    // Finds a listed row by model name and refrigerant. A miss records a non-fatal failure and
    // returns the first row, so the list must not be empty.
    const ListItem& Item(const std::string& name, const Trefrigerant* refrigerant) const {
        for (const ListItem& item : driver->list().items())
            if (item.model->name == name && item.refrigerant == refrigerant) return item;
        ADD_FAILURE() << name << " is not listed";
        return driver->list().items().front();
    }

    testing::PropertyLibraries libraries;
    testing::ScratchFolder folder;
    std::unique_ptr<TdataStore> store;
    Trefrigerant* r134a = nullptr;
    Trefrigerant* r404a = nullptr;
    std::unique_ptr<SelectionDriver> driver;
};

TEST_F(SelectionListFilesTest, ChosenColumnsAreKeptInTheSettingsFileAndReadBack) {
    SelectionList& list = driver->list();
    // The column kinds: 'P' for a rated quantity, 'M' for a technical field of the store, and 'E'
    // with code 3.
    const std::vector<ListColumn> chosen = {
        {'P', q::COP}, {'M', 10}, {'E', 3}, {'P', q::IntermediatePressure}};
    list.setColumns(chosen);

    Settings settings;
    // The list's columns become the selection-list part of the settings written to the file.
    settings.selectionList = list.saveColumns();
    const auto file = folder.path() / "kelvra71.ini";
    ASSERT_TRUE(SaveSettingsFile(file, settings));
    const std::string text = ReadWholeFile(file).bytes;
    EXPECT_NE(text.find("numcols=4"), std::string::npos) << text;
    // The kinds are written as one string with a letter per column, in column order.
    EXPECT_NE(text.find("itemKind=PMEP"), std::string::npos) << text;
    EXPECT_NE(text.find("c1=10"), std::string::npos) << text;

    // The next run starts with the mode's defaults and takes the file's columns.
    const auto next = Started();
    // A fresh driver starts with the mode's default columns. Nothing is read from the file until
    // loadColumns is called.
    ASSERT_EQ(next->list().columns(), SelectionList::defaultColumns(ActivityMode::Compressors));
    const SettingsLoad load = LoadSettingsFile(file, kDefaultHelpFile);
    ASSERT_TRUE(load.exists && load.settings.selectionList.has_value());
    next->list().loadColumns(*load.settings.selectionList);
    EXPECT_EQ(next->list().columns(), chosen);
    // The default sort column (the sixth) is gone: sorted by name.
    EXPECT_EQ(next->list().sortColumn(), -next->list().fixedCount());
}

TEST_F(SelectionListFilesTest, ColumnsTheFileCannotGiveKeepTheDefaults) {
    const std::vector<ListColumn> defaults = SelectionList::defaultColumns(ActivityMode::Compressors);
    struct Case {
        const char* name;
        SelectionListColumns saved;
        std::vector<ListColumn> columns;
    };
    const Case cases[] = {
        {"-1, an unknown quantity, a negative field and a strange kind keep each position's default",
         {4, "PPMX", {-1, 9999, -5, q::MassFlow}},
         {defaults[0], defaults[1], defaults[2], {'P', q::MassFlow}}},
        {"the status entry and the seasonal figure are no column",
         {2, "PP", {0, 23}},
         {defaults[0], defaults[1]}},
        {"fewer kinds and codes than columns: the rest are the defaults, capacity after the sixth",
         {8, "E", {7}},
         {{'E', 7}, defaults[1], defaults[2], defaults[3], defaults[4], defaults[5],
          {'P', q::CoolingCapacity}, {'P', q::CoolingCapacity}}},
        {"no columns at all changes nothing", {0, "", {}}, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionList& list = driver->list();
        // The columns are reset to the defaults before each case, so no case inherits the previous
        // one's columns.
        list.setColumns(defaults);
        list.loadColumns(c.saved);
        EXPECT_EQ(list.columns(), c.columns);
    }
}

TEST_F(SelectionListFilesTest, ComparedRefrigerantsAreEachRatedAtTheirOwnPoint) {
    SelectionList& list = driver->list();
    ASSERT_TRUE(list.compareRefrigerants({r404a}, r134a));
    driver->rebuildCandidates();
    ASSERT_EQ(list.items().size(), 6u);

    // What the R404A model gives at the point resolved for R404A, evaluated on its own.
    const auto rated = [this](const std::string& name, Trefrigerant* refrigerant) {
        const ListItem& item = Item(name, refrigerant);
        OperatingConditions point = driver->conditions();
        Resolve(point, refrigerant);
        item.model->EvaluateGuarded(point, ActivityMode::Compressors);
        return item.model->Results();
    };
    // A copy taken before rated re-evaluates the model, so the stored row results are compared
    // with a fresh rating.
    const ResultVector snapshot404 = Item("KS-10", r404a).results;
    EXPECT_EQ(snapshot404.Status(), st::Valid);
    EXPECT_EQ(snapshot404, rated("KS-10", r404a));
    EXPECT_EQ(Item("KS-10", r134a).results, rated("KS-10", r134a));
    // The two refrigerants give different capacities, so the R404A row is no copy of the R134a
    // row.
    EXPECT_NE(snapshot404.Get(q::CoolingCapacity), Item("KS-10", r134a).result(q::CoolingCapacity));

    // A new point: the other refrigerant's snapshots follow too.
    OperatingConditions colder = driver->conditions();
    colder.evapTemp = -20;
    driver->applyConditions(colder);
    // At -20 degC the R404A row's capacity falls, which shows applyConditions re-rates the
    // compared rows too.
    EXPECT_LT(Item("KS-10", r404a).result(q::CoolingCapacity), snapshot404.Get(q::CoolingCapacity));
    EXPECT_EQ(Item("KS-10", r404a).results, rated("KS-10", r404a));

    // Sorted by refrigerant, the R134a models come first, each group in the order it had.
    list.sortBy(-list.fixedCount() + 1);
    const ListItem& last = list.items()[static_cast<std::size_t>(list.order().back())];
    EXPECT_EQ(last.refrigerant, r404a);
}

TEST_F(SelectionListFilesTest, TheClipboardTextHoldsTitlesUnitsAndEveryRowInDisplayedOrder) {
    SelectionList& list = driver->list();
    ASSERT_TRUE(list.compareRefrigerants({r404a}, r134a));
    driver->rebuildCandidates();
    list.setColumns({{'P', q::CoolingCapacity}, {'M', 10}, {'P', q::COP}});
    list.sortBy(-list.fixedCount());  // by name
    const auto lines = Lines(list.clipboardText());
    // Two heading lines (titles and units) plus the six rows of both refrigerants.
    ASSERT_EQ(lines.size(), 2u + 6u);
    const std::string heading = store->Headings().front()->caption;
    // Titles of the fixed columns come first, then the chosen columns, separated by tabs.
    EXPECT_EQ(lines[0], "Compressor\tREFRIGERANT\tCooling capacity\t" + heading + "\tCOP");
    // The units line has an entry for each column, empty where a column has no unit, so only the
    // capacity shows kW.
    EXPECT_EQ(lines[1], "\t\tkW\t\t");
    // Builds an expected row from the list's own value text, so the check covers the column layout
    // and not the number format.
    const auto row = [&](const std::string& name, const Trefrigerant* r, const std::string& tech) {
        const ListItem& item = Item(name, r);
        return name + "\t" + r->DisplayName() + "\t" +
               list.valueText(item, q::CoolingCapacity) + "\t" + tech + "\t" +
               list.valueText(item, q::COP);
    };
    EXPECT_EQ(lines[2], row("KS-05", r134a, "20 kg"));
    // KS-07 has no value in technical field 10, so its cell is empty.
    EXPECT_EQ(lines[3], row("KS-07", r134a, ""));
    // KS-09N may not run below -5 degC: its values are "-", its technical data still shown.
    EXPECT_EQ(lines[4], "KS-09N\tR134a\t-\t\t-");
    EXPECT_EQ(lines[5], row("KS-10", r134a, "25 kg"));
    EXPECT_EQ(lines[6], row("KS-10", r404a, ""));
    EXPECT_EQ(lines[7], row("KS-12", r134a, "28 kg"));
    EXPECT_NE(list.valueText(Item("KS-10", r134a), q::CoolingCapacity), "-");
}

// Each text is a sign character (space or minus), one digit, a point, 14 decimals, "E", a sign and
// a four-digit exponent: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23 characters.
TEST_F(SelectionListFilesTest, RealNumbersInSpreadsheetFilesHaveTheirFixedForm) {
    const std::pair<double, const char*> cases[] = {
        {15.3, " 1.53000000000000E+0001"}, {35, " 3.50000000000000E+0001"},
        {-2.5, "-2.50000000000000E+0000"}, {0, " 0.00000000000000E+0000"},
        {0.00123, " 1.23000000000000E-0003"}, {1e120, " 1.00000000000000E+0120"},
    };
    for (const auto& [value, text] : cases) {
        // For example, 15.3 becomes " 1.53000000000000E+0001", and 0 has the exponent +0000.
        EXPECT_EQ(DefaultRealText(value), text) << value;
        EXPECT_EQ(DefaultRealText(value).size(), 23u);
    }
}

TEST_F(SelectionListFilesTest, TheSpreadsheetFileHoldsTheConditionsAndEveryRow) {
    SelectionList& list = driver->list();
    list.setColumns({{'P', q::CoolingCapacity}, {'P', q::EconomiserCapacity}, {'M', 10}});
    list.sortBy(-list.fixedCount());
    // The header gives the program title, the version label and the date exactly as they are
    // written. The last field is false.
    const ListSheetHeader header{"Kelvra 7", " 7.7  / 45292 (01/24)", "1 January 2024", false};
    const auto file = folder.path() / "list.XLS";
    ASSERT_TRUE(WriteSelectionListSheet(file, list, header));
    const FileContents contents = ReadWholeFile(file);
    ASSERT_TRUE(contents.exists);
    // The written bytes match SelectionListSheet exactly, so the file holds the generated text
    // with nothing added.
    EXPECT_EQ(contents.bytes, SelectionListSheet(list, header));

    const auto lines = Lines(contents.bytes);
    const std::string heading = store->Headings().front()->caption;
    // Capacities are rounded for display before being formatted in the fixed real form.
    const auto capacity = [&](const std::string& name) {
        return DefaultRealText(RoundForDisplay(q::CoolingCapacity,
                                               Item(name, r134a).result(q::CoolingCapacity)));
    };
    // Blank lines separate the blocks: title, refrigerant and supply, conditions, requirement,
    // then captions and rows.
    const std::vector<std::string> expected = {
        "",
        "Kelvra 7\tVersion 7.7  / 45292 (01/24)\t\t\t1 January 2024",
        "",
        "Refrigerant\tR134a",
        "Supply\t400V-3-50",
        "",
        "Operating Conditions",
        "Evaporating Temp\t-10.0\u00B0C",
        "Condensing temperature\t40.0\u00B0C",
        "Suction superheat\t10.0K",
        "Liquid subcooling\t0.0K",
        "",
        "Required capacity\t 1.00000000000000E+0001",
        "",
        "Compressor\tCooling capacity\tEconomiser capacity\t" + heading + "\t",
        // no economiser without vapour injection; a failed model keeps only its technical data
        "KS-05\t" + capacity("KS-05") + "\t\t20 kg\t",
        "KS-07\t" + capacity("KS-07") + "\t\t\t",
        "KS-09N\t\t\t\t",
        "KS-10\t" + capacity("KS-10") + "\t\t25 kg\t",
        "KS-12\t" + capacity("KS-12") + "\t\t28 kg\t",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(capacity("KS-10"), " 1.00000000000000E+0001");  // 10 kW at the rating point
}

TEST_F(SelectionListFilesTest, ASpreadsheetFileThatCannotBeWrittenIsReportedAndChangesNothing) {
    SelectionList& list = driver->list();
    const auto missing = folder.path() / "no such folder" / "list.XLS";
    // An empty header is enough: writing fails before any content matters.
    const IoStatus status = WriteSelectionListSheet(missing, list, {});
    EXPECT_FALSE(status);
    // A spreadsheet file that cannot even be created is reported as a write error.
    EXPECT_EQ(status.message, "Error writing " + missing.string());
    // Nothing is left behind where the file would have been.
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder in the way of the file stays as it was.
    const auto inTheWay = folder.path() / "taken.XLS";
    // A directory with the file's name cannot be replaced by the file.
    std::filesystem::create_directory(inTheWay);
    const IoStatus blocked = WriteSelectionListSheet(inTheWay, list, {});
    EXPECT_FALSE(blocked);
    EXPECT_EQ(blocked.message, "Error writing " + inTheWay.string());
    // The failed write leaves the directory as it was.
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay));
}

TEST_F(SelectionListFilesTest, TheSpreadsheetFileIsTheExpectedFile) {
    // Compressors of family 1 at -10/40 degC: capacity and power input are ten and four kW
    // times each model's scale, so every figure of the file is known; KS-09N fails there.
    SelectionList& list = driver->list();
    list.setColumns({{'P', q::CoolingCapacity},
                     {'P', q::PowerInput},
                     {'P', q::COP},
                     {'P', q::EconomiserCapacity},
                     {'P', q::IntermediatePressure},
                     {'M', 10}});
    list.sortBy(0);  // by capacity: ascending, the failed model last
    // The expected file holds this caption, so a different fixture heading would fail here with a
    // clearer message than at the byte comparison.
    ASSERT_EQ(store->Headings().front()->caption, "M10");

    ListSheetHeader header;
    header.versionLabel = " 7.7  / 45292 (01/24)";
    header.date = "1 January 2024";
    // The header holds the driver's point, and the sheet prints its conditions block from it.
    header.conditions = driver->conditions();
    const auto file = folder.path() / "compressors.XLS";
    ASSERT_TRUE(WriteSelectionListSheet(file, list, header));

    const auto expectedPath =
        std::filesystem::path(KELVRA_SELECTION_TEST_DATA) / "selection_list_compressors.XLS";
    const FileContents expected = ReadWholeFile(expectedPath);
    ASSERT_TRUE(expected.exists) << expectedPath;
    const FileContents written = ReadWholeFile(file);
    ASSERT_TRUE(written.exists);
    EXPECT_EQ(Lines(written.bytes), Lines(expected.bytes));  // names the line that differs
    // The byte comparison also catches differences that the line split hides, such as a missing
    // final CR LF being reported only as a marker.
    EXPECT_EQ(written.bytes, expected.bytes);
}

TEST_F(SelectionListFilesTest, TheHeaderBlockFollowsTheModeAndTheMainWindowsPoint) {
    // The main window's point; the list itself still holds an older copy (the defaults), which
    // must show nowhere.
    OperatingConditions point;
    point.evapTemp = -12;
    point.condTemp = 38;
    point.ambientTemp = 27;
    point.waterOutletTemp = 45;
    point.sourceInletTemp = 7;
    point.superheat = 8;
    point.suctionGasReturn = 18;
    point.subcooling = 3;
    // A 12.5 kW requirement, printed as " 1.25000000000000E+0001".
    point.capacity = 12.5;

    const std::string evap = "Evaporating Temp\t-12.0\u00B0C";
    const std::string cond = "Condensing temperature\t38.0\u00B0C";
    const std::string superheat = "Suction superheat\t8.0K";
    const std::string subcooling = "Liquid subcooling\t3.0K";
    const std::string required = "Required capacity\t 1.25000000000000E+0001";
    // In heat-pump modes the capacity column is titled as refrigeration capacity, and the second
    // caption stays the same.
    const std::string captions = "Cooling capacity\tLiquid temperature, liquid outlet\t";
    const std::string heating = "Refrigeration capacity\tLiquid temperature, liquid outlet\t";
    struct Case {
        const char* name;
        ActivityMode mode;
        UnitSystem units;
        bool useSGR;
        bool advanced;
        std::vector<std::string> conditions;  // the lines after "Operating Conditions"
        std::string requirement;
        std::string captionLine;
    };
    using M = ActivityMode;
    const Case cases[] = {
        {"compressors", M::Compressors, UnitSystem::SI, false, false,
         {evap, cond, superheat, subcooling}, required, "Compressor\t" + captions},
        {"compressors, advanced: the capacity is the evaporator's", M::Compressors,
         UnitSystem::SI, false, true, {evap, cond, superheat, subcooling}, required,
         "Compressor\tEvaporator capacity\tLiquid temperature, liquid outlet\t"},
        {"compressors in Imperial units, suction gas temperature given", M::Compressors,
         UnitSystem::Imperial, true, false,
         {"Evaporating Temp\t10.4\u00B0F", "Condensing temperature\t100.4\u00B0F",
          "Suction gas return temperature\t64.4\u00B0F", "Liquid subcooling\t5.4\u00B0F"},
         required, "Compressor\t" + captions},
        {"condensing units: ambient, no subcooling", M::CondensingUnits, UnitSystem::SI, false,
         false, {evap, "Ambient temperature\t27.0\u00B0C", superheat}, required,
         "Condensing Unit\tCompressor\t" + captions},
        {"heat-pump compressors: a heating requirement", M::HeatPumpCompressors, UnitSystem::SI,
         false, false, {evap, cond, superheat, subcooling},
         "Required heating capacity\t 1.25000000000000E+0001", "Compressor\t" + heating},
        {"expansion valves", M::ExpansionValves, UnitSystem::SI, false, false,
         {evap, cond, superheat, subcooling}, required, "Valve\tOrifice\t" + captions},
        {"solenoid valves: no second name", M::SolenoidValves, UnitSystem::SI, false, false,
         {evap, cond, superheat, subcooling}, required, "Valve\t" + captions},
        {"head-pressure controls: an empty first caption", M::HeadPressureControls,
         UnitSystem::SI, false, false, {evap, cond, superheat, subcooling}, required,
         "\tOrifice\t" + captions},
        {"filter driers: an empty first caption", M::FilterDriers, UnitSystem::SI, false, false,
         {evap, cond, superheat, subcooling}, required, "\tOrifice\t" + captions},
        {"brine/water heat pumps: water outlet and brine inlet", M::BrineWaterHeatPumps,
         UnitSystem::SI, false, false,
         {"Water outlet temperature\t45.0\u00B0C", "Brine inlet temperature\t7.0\u00B0C"},
         required, "Heat Pump\tCompressor\t" + heating},
        {"air/water heat pumps: air on, even with the suction gas temperature given",
         M::AirWaterHeatPumps, UnitSystem::SI, true, false,
         {"Water outlet temperature\t45.0\u00B0C", "Air on temperature\t7.0\u00B0C"},
         required, "Heat Pump\tCompressor\t" + heating},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate list with no items, filled with default conditions. Those conditions must not
        // appear, because the header's point is used instead.
        SelectionList list(store.get());
        list.fillList({}, nullptr, 0, c.mode, c.units, OperatingConditions{});
        list.setColumns({{'P', q::CoolingCapacity}, {'P', q::LiquidTemp}});
        ListSheetHeader header;
        header.versionLabel = " 7.7";
        header.date = "2 March 2024";
        header.conditions = point;
        // useSGR and advanced are set on the header's own copy of the point.
        header.conditions->useSGR = c.useSGR;
        header.conditions->advanced = c.advanced;

        std::vector<std::string> expected = {
            "", "Kelvra 7\tVersion 7.7\t\t\t2 March 2024", "", "Operating Conditions"};
        expected.insert(expected.end(), c.conditions.begin(), c.conditions.end());
        expected.insert(expected.end(), {"", c.requirement, "", c.captionLine});
        EXPECT_EQ(Lines(SelectionListSheet(list, header)), expected);
    }
}

TEST_F(SelectionListFilesTest, ComparedRefrigerantsAreNamedOnEveryRowInsteadOfTheHeader) {
    SelectionList& list = driver->list();
    ASSERT_TRUE(list.compareRefrigerants({r404a}, r134a));
    driver->rebuildCandidates();
    list.setColumns({{'P', q::COP}, {'M', 10}});
    list.sortBy(-list.fixedCount());  // by name
    ListSheetHeader header;
    header.versionLabel = " 7.7";
    header.date = "1 January 2024";
    header.conditions = driver->conditions();

    const std::string heading = store->Headings().front()->caption;
    const auto row = [&](const std::string& name, const Trefrigerant* r, const std::string& tech) {
        // The expected COP is converted to SI display units, rounded, then put in the fixed real
        // form, in the same steps as the sheet.
        const double cop = Item(name, r).result(q::COP);
        return name + "\t" + r->DisplayName() + "\t" +
               DefaultRealText(RoundForDisplay(q::COP, ToDisplay(q::COP, UnitSystem::SI, cop))) +
               "\t" + tech + "\t";
    };
    const std::vector<std::string> expected = {
        "",
        "Kelvra 7\tVersion 7.7\t\t\t1 January 2024",
        "",
        // no refrigerant line while several are listed; the supply is still there
        "Supply\t400V-3-50",
        "",
        "Operating Conditions",
        "Evaporating Temp\t-10.0\u00B0C",
        "Condensing temperature\t40.0\u00B0C",
        "Suction superheat\t10.0K",
        "Liquid subcooling\t0.0K",
        "",
        "Required capacity\t 1.00000000000000E+0001",
        "",
        "Compressor\tRefrigerant\tCOP\t" + heading + "\t",
        row("KS-05", r134a, "20 kg"),
        row("KS-07", r134a, ""),
        "KS-09N\tR134a\t\t\t",
        row("KS-10", r134a, "25 kg"),
        row("KS-10", r404a, ""),
        row("KS-12", r134a, "28 kg"),
    };
    EXPECT_EQ(Item("KS-10", r404a).status(), st::Valid);  // its row carries a figure
    EXPECT_EQ(Lines(SelectionListSheet(list, header)), expected);
}

TEST_F(SelectionListFilesTest, TheChoiceMenuFollowsTheModeAndTheStoresFields) {
    SelectionList& list = driver->list();
    // The choices are copied into a static vector, so the returned pointer outlives the lambda.
    // Each call overwrites that vector, so a pointer is only good until the next call.
    const auto find = [&list](ListColumn column) -> const ListChoice* {
        static std::vector<ListChoice> choices;
        choices = list.choices();
        for (const ListChoice& choice : choices)
            if (choice.column == column) return &choice;
        return nullptr;
    };
    // The store's technical field 10 is offered as a column in compressor mode.
    ASSERT_NE(find({'M', 10}), nullptr);  // the mechanical field of the compressors
    EXPECT_EQ(find({'M', 10})->text, store->Headings().front()->caption);
    ASSERT_NE(find({'P', q::RefrigerationCOP}), nullptr);
    // The refrigeration COP is listed, but disabled outside heat-pump compressor mode.
    EXPECT_FALSE(find({'P', q::RefrigerationCOP})->enabled);  // only for heat-pump compressors
    EXPECT_EQ(find({'P', q::IntermediatePressure})->text, "PSI");
    EXPECT_NE(find({'P', q::DischargeTemp}), nullptr);
    // The condensing temperature is not offered at all in compressor mode.
    EXPECT_EQ(find({'P', q::CondensingTemp}), nullptr);  // condensing units only
}

}  // namespace
}  // namespace kelvra
