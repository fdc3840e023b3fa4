// kelvra-report: Kelvra's printed documents from the command line, written as PDF files without
// a display (the report layer paints them offscreen).
//
//   kelvra-report datasheet -r R404A --model KSR-030 [--mode units] [--standard ARI]
//                 [--units imperial] [--supply 380/420V-3-50] [--page letter] -o sheet.pdf
//   kelvra-report tables | model | compare | custom ...   (see --help)

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli_support.hpp"
#include "compressor.hpp"
#include "data_sheet.hpp"
#include "data_store.hpp"
#include "language_table.hpp"
#include "property_library.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "model_report.hpp"
#include "pack_report.hpp"
#include "pack_support.hpp"
#include "report_quantities.hpp"
#include "compare_report.hpp"
#include "custom_report.hpp"
#include "selection_driver.hpp"
#include "selection_list.hpp"
#include "status_text.hpp"
#include "tables_report.hpp"
#include "unit.hpp"

namespace {

using namespace kelvra;
using namespace kelvra::cli;

// Text that CLI11 prints below the option listing, attached to the top-level app in main. It lists
// the exit codes and sample runs.
constexpr const char* kFooter = R"(
Exit codes:
  0  success
  1  the document could not be written (the message says where)
  2  bad arguments: unknown command or option, missing or malformed value
  3  the product database or the property libraries cannot be used
  4  unknown name: refrigerant, supply or model not in the database

Examples (on the shipped sample database):
  kelvra-report datasheet -r R404A --model KSR-030 -o KSR-030.pdf
  kelvra-report tables -r R404A --model KSR-030 --return-gas 20 -o KSR-030-tables.pdf
  kelvra-report tables -r R404A --model KSR-030 --return-gas 20 --all -o KSR-030.XLS
  kelvra-report tables -r R404A --model KSR-030 --return-gas 20 --all -o KSR-030.xlsx
  kelvra-report model -r R404A --model KSR-030 --evap -10 --cond 45 --return-gas 20 -o KSR-030-point.pdf
  kelvra-report datasheet -r R404A --model KSH-434 --standard ARI --units imperial -o KSH-434-ARI.pdf
  kelvra-report datasheet -m units -r R404A --model KCU-050 -o KCU-050.pdf
  kelvra-report compare -r R404A --models "KSR-*" --evap -10 --cond 45 --capacity 10 -o KSR.pdf
  kelvra-report compare -m units -r R404A --models "KCU-*" --evap -10 --all -o KCU.XLS
  kelvra-report custom -r R404A --model KSR-050 --evap -10 --cond 45 --pages cover,datasheet,model -o KSR-050-custom.pdf
  kelvra-report pack -r R404A --pack KSR-030:2,KSR-050 --evap -10 --cond 45 --capacity 25 -o pack.pdf
  kelvra-report network -r R404A --evap -10 --ambient 32 --total 40 --unit-count 3 -o network.pdf
  kelvra-report components -r R404A --model KSR-030 --evap -10 --cond 45 -o components.pdf
)";

// One set of options that every subcommand's flags bind to. Only one subcommand parses, so each
// field holds that command's value or its default. The network command binds only --language and
// --output here.
struct SheetOptions {
    std::string database;
    std::string refrigerant;
    std::string model;
    std::string mode = "compressors";
    // Standard and page are lowered before they are compared, so "ARI" and "Letter" are accepted
    // as well.
    std::string standard = "EN";
    std::string units = "si";
    std::string supply;
    std::string page = "a4";
    std::string language = "english";
    std::string output;
    // tables
    std::optional<double> superheat, returnGas, subcooling;
    bool all = false;
    // the individual model, the compare list and the custom report
    std::optional<double> evap, cond, ambient, capacity;
    std::vector<std::string> models;  // the compare list's; "KSR-*" takes a whole range
    std::vector<std::string> pages;   // the custom report's
    std::string pack;                 // "MODEL[:COUNT],..."
};

// The database and the texts of the reports: the language file beside the program with the
// database's own texts.
std::unique_ptr<TdataStore> OpenForReports(const SheetOptions& o) {
    // An empty --database means the default folder. Network uses the same rule when it loads its
    // language file.
    const std::filesystem::path folder = o.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(o.database);
    std::unique_ptr<TdataStore> store = OpenDatabase(folder, "", std::cerr);
    // The language file is looked for beside the installed program, named by the lowered
    // --language plus ".lng", so "English" reads english.lng.
    const std::filesystem::path language = std::filesystem::path(InstallationFolder()) / (Lower(o.language) + ".lng");
    // A missing language file counts as a bad argument. A file that exists but does not load
    // counts as a database error.
    if (!std::filesystem::is_regular_file(language))
        throw CliError(kExitBadArguments, fmt::format("no language file {}", language.string()));
    if (!LoadLanguage(language, folder / std::string(kProductTextsFile)))
        throw CliError(kExitDatabase, fmt::format("the language file {} cannot be read", language.string()));
    // ApplyLanguage runs only after a successful load, so the store takes up the loaded texts.
    store->ApplyLanguage();
    return store;
}

// The reports of this program are made in the compressor, condensing-unit and heat-pump
// compressor modes.
ActivityMode ReportMode(const SheetOptions& o, const char* what) {
    // Other modes that the parser accepts are refused here, and the caller's `what` begins the
    // message, e.g. "data sheets are made in the modes ...".
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::CondensingUnits &&
        mode != ActivityMode::HeatPumpCompressors)
        throw CliError(kExitBadArguments, fmt::format("{} made in the modes compressors, units and heat-pump-compressors", what));
    return mode;
}

// The models of the mode on the refrigerant (and supply) whose name is `name`, or starts with
// what precedes a closing "*".
std::vector<TCModel*> FindModels(const TdataStore& store, const std::string& name, const Trefrigerant* refrigerant,
                                 ActivityMode mode, const TSupply* supply = nullptr) {
    const std::string wanted = Lower(name);
    // A trailing "*" turns the name into a prefix. "ksr-*" matches every name starting "ksr-", and
    // a lone "*" has an empty stem, so it matches every model on the refrigerant. Matching ignores
    // case on both sides.
    const bool prefix = !wanted.empty() && wanted.back() == '*';
    const std::string stem = prefix ? wanted.substr(0, wanted.size() - 1) : wanted;
    std::vector<TCModel*> models;
    const auto take = [&](TCModel& m) {
        const std::string own = Lower(m.name);
        // rfind(stem, 0) looks only at position 0, so it tests whether own starts with stem.
        const bool named = prefix ? own.rfind(stem, 0) == 0 : own == stem;
        // The refrigerant and supply are compared by pointer, so they must come from the same
        // store. A null supply accepts any supply.
        if (!named || m.refrigerant != refrigerant || (supply != nullptr && m.supply != supply)) return;
        // the same model on several supplies is listed once (its first)
        for (const TCModel* seen : models)
            if (seen->name == m.name) return;
        // Each name is kept at its first occurrence in store order, as a non-owning pointer into
        // the store.
        models.push_back(&m);
    };
    // Condensing-unit mode searches the units. Both compressor modes, heat-pump compressors
    // included, search the compressors.
    if (mode == ActivityMode::CondensingUnits) {
        for (const auto& u : store.CondensingUnits()) take(*u);
    } else {
        for (const auto& c : store.Compressors()) take(*c);
    }
    return models;
}

TCModel* FindModel(const TdataStore& store, const std::string& name, const Trefrigerant* refrigerant, ActivityMode mode,
                   const TSupply* supply = nullptr) {
    const std::vector<TCModel*> models = FindModels(store, name, refrigerant, mode, supply);
    if (models.empty())
    {
        std::string hint;
        // When no compressor matches, the same name is tried among the condensing units only to
        // add a hint to the error message.
        if (mode != ActivityMode::CondensingUnits && !FindModels(store, name, refrigerant, ActivityMode::CondensingUnits, supply).empty())
            hint = " (it is a condensing unit: give -m units)";
        // The message reads, for example, no compressor "X" on R404A and 380/420V-3-50, with the
        // supply part only when a supply was given.
        throw CliError(kExitUnknownName, fmt::format("no {} \"{}\" on {}{}{}",
                                                     mode == ActivityMode::CondensingUnits ? "condensing unit" : "compressor",
                                                     name, refrigerant->name, supply ? " and " + supply->name : std::string(), hint));
    }
    // Only the first match is used, so a prefix name such as "KSR-*" picks the first matching
    // model in store order.
    return models.front();
}

// The operating point of the options, resolved for the refrigerant.
OperatingConditions ReportPoint(const SheetOptions& o, ActivityMode mode, UnitSystem units, Trefrigerant* refrigerant) {
    PointOptions point;
    point.evap = o.evap;
    // Condensing units take the ambient and no condensing temperature, and compressors take the
    // reverse. So a --cond given with -m units is dropped.
    if (mode == ActivityMode::CondensingUnits)
        point.ambient = o.ambient;
    else
        point.cond = o.cond;
    point.superheat = o.superheat;
    point.returnGas = o.returnGas;
    // Subcooling is dropped for condensing units. The other point options pass through unchanged.
    point.subcooling = mode == ActivityMode::CondensingUnits ? std::nullopt : o.subcooling;
    point.capacity = o.capacity;
    OperatingConditions conditions = MakeConditions(point, units, mode);
    // Any result other than ResolveOk ends the command with a bad-arguments error.
    if (Resolve(conditions, refrigerant) != ResolveOk) throw CliError(kExitBadArguments, "the operating point cannot be");
    return conditions;
}

QPageSize ReportPage(const SheetOptions& o) {
    const std::string page = Lower(o.page);
    if (page != "a4" && page != "letter") throw CliError(kExitBadArguments, "--page is a4 or letter");
    // Only these two sizes are accepted, compared after lowering.
    return QPageSize(page == "letter" ? QPageSize::Letter : QPageSize::A4);
}

// The spreadsheet text file (.xls) or a workbook (.xlsx).
bool IsSpreadsheetFile(const std::string& path) {
    // The extension is lowered, so "KSR-030.XLS" and "x.Xlsx" both count as spreadsheet output. A
    // name without an extension does not.
    const std::string extension = Lower(std::filesystem::path(path).extension().string());
    return extension == ".xls" || extension == ".xlsx";
}

// Pages(1) gives "1 page" and Pages(3) gives "3 pages".
std::string Pages(int count) {
    return fmt::format("{} page{}", count, count == 1 ? "" : "s");
}

// A document that fails to write prints the report's message and exits with 1, as the help's exit
// codes list.
int Failed(const std::string& error) {
    std::cerr << "kelvra-report: " << error << "\n";
    return 1;
}

// EN sheets refuse imperial units, while ARI takes any unit system. The point is fixed at
// evaporating -10, condensing 45 and kDefaultAmbient, not taken from the options.
DataSheetRequest SheetRequest(const SheetOptions& o, TCModel* model, ActivityMode mode, UnitSystem units) {
    const std::string standard = Lower(o.standard);
    if (standard != "en" && standard != "ari") throw CliError(kExitBadArguments, "--standard is EN or ARI");
    if (units == UnitSystem::Imperial && standard == "en")
        throw CliError(kExitBadArguments, "EN data sheets are in SI or kcal units; give --standard ARI for Imperial");
    DataSheetRequest request;
    request.model = model;
    request.en = standard == "en";
    request.mode = mode;
    request.units = units;
    // Custom later replaces these conditions with the command's point. The datasheet command keeps
    // them.
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    request.conditions.ambientTemp = kDefaultAmbient;
    return request;
}

int DataSheet(const SheetOptions& o) {
    // The store and language file are opened first, so their errors are reported before a bad
    // mode, unit system, page or name.
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "data sheets are");
    const UnitSystem units = ParseUnits(o.units);
    const QPageSize page = ReportPage(o);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    // Unlike the other commands, the data sheet narrows the model search to the given supply.
    const TSupply* supply = o.supply.empty() ? nullptr : FindSupply(*store, o.supply);
    TCModel* model = FindModel(*store, o.model, refrigerant, mode, supply);
    const DataSheetRequest request = SheetRequest(o, model, mode, units);
    Treport report;
    // The page count printed comes from the report after it has been written.
    if (!ReportDataSheet(report, *store, request, o.output, nullptr, page)) return Failed(report.error());
    std::cout << fmt::format("{}: data sheet of {} ({}, {}) written, {}\n", o.output, model->name, refrigerant->name,
                             request.en ? "EN" : "ARI", Pages(report.pageNumber()));
    return 0;
}

// The tables of a model at the given suction and liquid conditions (as the Table tab shows them).
TablesRequest TablesRequestOf(const SheetOptions& o, TCModel* model, ActivityMode mode, UnitSystem units) {
    TablesRequest request;
    request.model = model;
    request.mode = mode;
    request.units = units;
    // Layout product type is 1 for condensing units, 2 for heat-pump compressors and 0 for
    // compressors.
    request.layout.productType = mode == ActivityMode::CondensingUnits ? 1 : mode == ActivityMode::HeatPumpCompressors ? 2 : 0;
    request.layout.unitSystem = units;
    OperatingConditions& c = request.conditions;
    // The tables use this fixed point. Only the suction and liquid settings below come from the
    // options.
    c.evapTemp = -10;
    c.condTemp = 45;
    c.ambientTemp = kDefaultAmbient;
    // Superheat and return gas are alternatives. With neither given, superheat is 10 in the
    // display system's temperature-difference unit.
    if (o.superheat && o.returnGas) throw CliError(kExitBadArguments, "give --superheat or --return-gas, not both");
    if (o.returnGas) {
        c.useSGR = true;
        // Return gas is converted as a temperature, not as a temperature difference like superheat
        // and subcooling.
        c.suctionGasReturn = FromDisplay(quantity::CondensingTemp, units, *o.returnGas);
    } else {
        c.useSGR = false;
        c.superheat = FromDisplay(quantity::TemperatureDifference, units, o.superheat.value_or(10.0));
    }
    c.subcooling = FromDisplay(quantity::TemperatureDifference, units, o.subcooling.value_or(0.0));
    // The point is resolved with the model's own refrigerant.
    if (Resolve(c, model->refrigerant) != ResolveOk) throw CliError(kExitBadArguments, "the suction or liquid condition cannot be");
    ReportQuantityChoice choice;
    // Without --all only the core quantities go into the tables. The technical-data columns are
    // removed from the set in either case.
    choice.coreChoice = true;
    choice.core = !o.all;
    request.quantities = ReportQuantitySet(mode, choice);
    request.quantities.erase(kTechnicalDataColumns);
    return request;
}

// As PDF pages or, for a file ending in .xls, the spreadsheet text file.
int Tables(const SheetOptions& o) {
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "tables are");
    const UnitSystem units = ParseUnits(o.units);
    const QPageSize page = ReportPage(o);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = FindModel(*store, o.model, refrigerant, mode);
    const TablesRequest request = TablesRequestOf(o, model, mode, units);
    // A .xls or .xlsx name goes to the file writer, which takes no page size. Every other name is
    // written as PDF pages.
    if (IsSpreadsheetFile(o.output)) {
        std::string error;
        if (!ReportTablesFile(*store, request, o.output, error)) return Failed(error);
        std::cout << fmt::format("{}: tables of {} ({}) written\n", o.output, model->name, refrigerant->name);
        return 0;
    }
    Treport report;
    if (!ReportTables(report, *store, request, o.output, nullptr, page)) return Failed(report.error());
    std::cout << fmt::format("{}: tables of {} ({}) written, {}\n", o.output, model->name, refrigerant->name,
                             Pages(report.pageNumber()));
    return 0;
}

// A model runs as the selection's automatic choice runs it: a variable-speed model at the
// speed that meets the required capacity, an inverter-driven one at the point's inverter speed,
// one with load steps at the step that meets it.
void RunAsSelected(TCModel& model, const OperatingConditions& conditions, ActivityMode mode) {
    // Exceptions from the speed or load solve are swallowed so the report can still be made. The
    // model keeps whatever state the solve left.
    try {
        // in the selection's order: speeds solved, then loads, then the inverter setting
        if (model.IsVariableSpeed()) model.SolveSpeed(conditions, mode, SelectionDriver::kSpeedSolveStep);
        if (model.HasLoadControl()) model.SolveLoad(conditions, mode);
    } catch (...) {
        // the page's own evaluation gives the model its status
    }
    // Inverter-driven models that are not variable-speed run at the point's inverter speed. This
    // sits outside the try, so it happens even when a solve threw.
    if (model.IsInverterDriven() && !model.IsVariableSpeed()) model.SetSpeed(conditions.inverterRpm);
}

ModelReportRequest ModelRequestOf(TCModel* model, ActivityMode mode, UnitSystem units,
                                  const OperatingConditions& conditions) {
    // Running the model changes the model object itself, and the request then points to that
    // object.
    RunAsSelected(*model, conditions, mode);
    ModelReportRequest request;
    request.model = model;
    request.mode = mode;
    request.units = units;
    request.conditions = conditions;
    // The default quantity choice is used here, not the tables' core/--all choice.
    request.quantities = ReportQuantitySet(mode, ReportQuantityChoice{});
    return request;
}

// The individual model at an operating point, as a PDF page.
int Model(const SheetOptions& o) {
    // the model page has no spreadsheet form: refuse before anything is written
    if (IsSpreadsheetFile(o.output))
        throw CliError(kExitBadArguments, "the model page is a PDF document: give an output file ending in .pdf");
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "the model page is made here");
    const UnitSystem units = ParseUnits(o.units);
    const QPageSize page = ReportPage(o);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = FindModel(*store, o.model, refrigerant, mode);
    // The point is built and resolved from the options before the model is run at it.
    const ModelReportRequest request = ModelRequestOf(model, mode, units, ReportPoint(o, mode, units, refrigerant));
    Treport report;
    if (!ReportModel(report, *store, request, o.output, nullptr, page)) return Failed(report.error());
    std::cout << fmt::format("{}: {} at the point written, {}\n", o.output, model->name, Pages(report.pageNumber()));
    return 0;
}

// The listed models, each rated at the point as the selection list rates them.
struct ListedModels {
    // Unique models in the order their names first matched. The list and the request refer to
    // these models.
    std::vector<TCModel*> models;
    SelectionList list;
    // The request is left pointing at `list`, so a copy of the request still refers to this
    // object's list, which must outlive it.
    CompareRequest request;
};

void FillList(ListedModels& listed, const TdataStore& store, const SheetOptions& o, const Trefrigerant* refrigerant,
              ActivityMode mode, UnitSystem units, const OperatingConditions& conditions, bool spreadsheet) {
    // A name may be a "*" prefix, and one that matches nothing ends the command with an
    // unknown-name error. A model matched by two names is listed once.
    for (const std::string& name : o.models) {
        const std::vector<TCModel*> found = FindModels(store, name, refrigerant, mode);
        if (found.empty())
            throw CliError(kExitUnknownName, fmt::format("no model \"{}\" on {}", name, refrigerant->name));
        for (TCModel* m : found)
            if (std::find(listed.models.begin(), listed.models.end(), m) == listed.models.end()) listed.models.push_back(m);
    }
    // The speed column is shown when any model is variable-speed, or inverter-driven in compressor
    // mode. The load column is shown when any model has load control.
    for (TCModel* m : listed.models) {
        if (m->IsVariableSpeed()) listed.request.speedColumn = true;
        if (m->IsInverterDriven() && mode == ActivityMode::Compressors) listed.request.speedColumn = true;
        if (m->HasLoadControl()) listed.request.loadColumn = true;
        // Each model is run as selected and then evaluated at the point before the list is filled.
        RunAsSelected(*m, conditions, mode);
        m->Evaluate(conditions, mode);
    }
    // The speed column wins. A variable-speed model beside one with load steps gives a speed
    // column and no load column.
    listed.request.loadColumn = listed.request.loadColumn && !listed.request.speedColumn;
    listed.list.fillList(listed.models, nullptr, 0, mode, units, conditions);
    listed.request.list = &listed.list;
    ReportQuantityChoice choice;
    // coreChoice is set only for spreadsheet output, matching the help's note that --all concerns
    // the spreadsheet file.
    choice.coreChoice = spreadsheet;
    choice.core = !o.all;
    listed.request.quantities = ReportQuantitySet(mode, choice);
}

// A compare list of the named models at an operating point: PDF pages, or for a file ending in
// .xls the spreadsheet text file.
int Compare(const SheetOptions& o) {
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "compare lists are");
    const UnitSystem units = ParseUnits(o.units);
    const QPageSize page = ReportPage(o);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    const OperatingConditions conditions = ReportPoint(o, mode, units, refrigerant);
    const bool spreadsheet = IsSpreadsheetFile(o.output);
    ListedModels listed;
    FillList(listed, *store, o, refrigerant, mode, units, conditions, spreadsheet);
    // a model that cannot be rated at the point has no row: say which and why
    std::size_t rows = 0;
    // Items with a negative status are reported on stderr. Only non-negative ones count as rows,
    // so the summary may read "5 of 6 models".
    for (const ListItem& item : listed.list.items()) {
        if (item.status() >= 0) {
            ++rows;
            continue;
        }
        // Leading spaces of the status words are trimmed for the message.
        std::string why = statusWords(item.status(), mode, false);
        while (!why.empty() && why.front() == ' ') why.erase(why.begin());
        std::cerr << fmt::format("kelvra-report: {} is not listed: {}\n", item.model->name, why);
    }
    if (spreadsheet) {
        std::string error;
        if (!ReportCompareFile(*store, listed.request, o.output, error)) return Failed(error);
        std::cout << fmt::format("{}: compare list of {} of {} models written\n", o.output, rows, listed.models.size());
        return 0;
    }
    Treport report;
    if (!ReportCompareList(report, *store, listed.request, o.output, nullptr, page)) return Failed(report.error());
    std::cout << fmt::format("{}: compare list of {} of {} models written, {}\n", o.output, rows, listed.models.size(),
                             Pages(report.pageNumber()));
    return 0;
}

// A custom report: the listed pages of one model (cover, datasheet, tables, model, list) in order.
int Custom(const SheetOptions& o) {
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "custom reports are");
    const UnitSystem units = ParseUnits(o.units);
    const QPageSize page = ReportPage(o);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = FindModel(*store, o.model, refrigerant, mode);
    const OperatingConditions conditions = ReportPoint(o, mode, units, refrigerant);
    CustomReportRequest request;
    // Page names map to the report's page kinds, matched after lowering, so "Cover" works. A page
    // given twice is added twice.
    const std::pair<const char*, int> kinds[] = {{"cover", kCustomCoverSheet},
                                                 {"datasheet", kCustomDataSheet},
                                                 {"tables", kCustomTables},
                                                 {"model", kCustomIndividualModel},
                                                 {"list", kCustomSelectionList}};
    for (const std::string& name : o.pages) {
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return Lower(name) == k.first; });
        if (kind == std::end(kinds))
            throw CliError(kExitBadArguments, fmt::format("unknown page \"{}\": give cover, datasheet, tables, model or list", name));
        request.pages.push_back(kind->second);
    }
    // The count is checked only after every name is checked, so an unknown page is reported first.
    if (request.pages.size() > kCustomPagesMax)
        throw CliError(kExitBadArguments, fmt::format("a custom report holds at most {} pages", kCustomPagesMax));
    // Every part of the request is filled whatever pages were asked for. The data sheet takes the
    // command's point instead of its fixed one.
    request.dataSheet = SheetRequest(o, model, mode, units);
    request.dataSheet.conditions = conditions;
    request.tables = TablesRequestOf(o, model, mode, units);
    // ModelRequestOf runs the model as selected, and FillList below runs and evaluates it again at
    // the same point.
    request.model = ModelRequestOf(model, mode, units, conditions);
    ListedModels listed;
    SheetOptions listOptions = o;
    // Without --models, the list page holds the report's own model.
    if (listOptions.models.empty()) listOptions.models = {o.model};
    FillList(listed, *store, listOptions, refrigerant, mode, units, conditions, false);
    request.list = listed.request;
    request.coverFolder = store->DataFolder();
    Treport report;
    if (!ReportCustom(report, *store, request, o.output, page)) return Failed(report.error());
    std::cout << fmt::format("{}: custom report of {} written, {}\n", o.output, model->name, Pages(report.pageNumber()));
    return 0;
}

}  // namespace

// A pack of named compressors at an operating point: PDF pages, or the pack's text file (.XLS).
int Pack(const SheetOptions& o) {
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "packs are made here");
    // Both compressor modes pass. Condensing units are refused here, and ReportMode has already
    // refused the other modes.
    if (mode == ActivityMode::CondensingUnits) throw CliError(kExitBadArguments, "packs are built of compressors");
    const UnitSystem units = ParseUnits(o.units);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    const OperatingConditions conditions = ReportPoint(o, mode, units, refrigerant);
    packs::Tpack pack(mode);
    // Counts of a model named more than once add up, so "KSR-030:2,KSR-030" gives 3. Names go
    // through FindModel, so "KSR-*" takes the first KSR model.
    for (const auto& [name, count] : ParsePackItems(o.pack)) {
        TCModel* model = FindModel(*store, name, refrigerant, mode);
        pack.setCount(model, pack.countOf(model) + count);
    }
    // Empty when --pack held no item, such as "" or ",,", because every parsed count is at least
    // 1.
    if (pack.empty()) throw CliError(kExitBadArguments, "give the pack's compressors with --pack MODEL[:COUNT],...");
    // Each entry's model is run as selected and evaluated at the point before the export.
    for (const packs::PackEntry& e : pack.entries()) {
        RunAsSelected(*e.model, conditions, mode);
        e.model->Evaluate(conditions, mode);
    }
    Treport report;
    // The required capacity is the point's capacity, which comes from --capacity.
    const PackReportRequest request{&pack, mode, units, conditions, conditions.capacity};
    // A .xls or .xlsx name selects the text-file target. The page count is printed only for PDF.
    const bool text = IsSpreadsheetFile(o.output);
    if (!ExportPack(report, *store, request, text ? OutputTarget::TextFile : OutputTarget::Pdf, o.output))
        return Failed(report.error());
    std::cout << fmt::format("{}: pack of {} compressors written{}\n", o.output, pack.compressorCount(),
                             text ? "" : ", " + Pages(report.pageNumber()));
    return 0;
}

// The networks of condensing units for a total capacity: the picked (or preselected) one as a PDF
// page or the network's text file (.XLS).
int Network(const SheetOptions& o, const NetworkOptions& n) {
    // RunNetworks opens the store, checks the network options and builds the list before any
    // language file is loaded.
    NetworkRun run = RunNetworks(o.database, "", n, std::cerr);
    // The language file is found by the same folder rule as OpenForReports, and ApplyLanguage then
    // updates the store's texts.
    LoadLanguage(std::filesystem::path(InstallationFolder()) / (Lower(o.language) + ".lng"),
                 (o.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(o.database)) /
                     std::string(kProductTextsFile));
    run.store->ApplyLanguage();
    // No network is chosen only when --pick was not given and the list preselected none. That case
    // gets the no-model exit code.
    if (run.chosen < 0) {
        std::cerr << fmt::format("kelvra-report: no network of {} units for this capacity\n", run.refrigerant->name);
        return kExitNoModel;
    }
    // chosen is in range because RunNetworks checked --pick against the list size.
    const packs::TnetPack& network = run.list.networks[static_cast<std::size_t>(run.chosen)];
    Treport report;
    // The report takes the title, plus the base load and its on/off flag from the run's request.
    const NetworkReportRequest request{network, run.units, run.conditions, {n.title, run.request.baseLoad, run.request.useBase}};
    const bool text = IsSpreadsheetFile(o.output);
    if (!ExportNetwork(report, *run.store, request, text ? OutputTarget::TextFile : OutputTarget::Pdf, o.output))
        return Failed(report.error());
    // The summary names the master unit and the count and model of the slave units, as in "1 x A +
    // 2 x B".
    std::cout << fmt::format("{}: network 1 x {} + {} x {} written\n", o.output, network.masterUnit->name,
                             network.slaveCount, network.slaveUnit->name);
    return 0;
}

// The circuit components chosen for a model at an operating point, as a PDF page.
int Components(const SheetOptions& o) {
    // The spreadsheet check comes before the store opens, so a wrong output name fails at once.
    if (IsSpreadsheetFile(o.output))
        throw CliError(kExitBadArguments, "the components page is a PDF document: give an output file ending in .pdf");
    std::unique_ptr<TdataStore> store = OpenForReports(o);
    const ActivityMode mode = ReportMode(o, "the components page is made here");
    const UnitSystem units = ParseUnits(o.units);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = FindModel(*store, o.model, refrigerant, mode);
    const OperatingConditions point = ReportPoint(o, mode, units, refrigerant);
    // The model is run as selected before the circuit is set up at the point.
    RunAsSelected(*model, point, mode);
    const CircuitComponents circuit = SetUpCircuit(*store, *model, point, mode, units);
    Treport report;
    // An empty image is passed, and the caption is made from the set-up circuit.
    if (!ExportComponents(report, *store, {&circuit, QImage(), CircuitCaption(circuit)}, OutputTarget::Pdf, o.output))
        return Failed(report.error());
    // Counts the choices that hold a component, for the summary line.
    int chosen = 0;
    for (const auto& choice : circuit.choices) chosen += choice ? 1 : 0;
    std::cout << fmt::format("{}: {} components for {} written, {}\n", o.output, chosen, model->name,
                             Pages(report.pageNumber()));
    return 0;
}

int main(int argc, char** argv) {
    // Without a display the reports are painted offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is created after the platform variable is set, because Qt picks its platform
    // plugin when it is constructed.
    QGuiApplication application(argc, argv);
    CLI::App app{"Kelvra 7 reports: data sheets, performance tables, model pages, compare lists and custom reports as PDF files; tables and compare lists also as spreadsheet text."};
    app.footer(kFooter);
    // Exactly one subcommand must be given. With none, parsing fails through the ParseError path
    // below.
    app.require_subcommand(1);
    SheetOptions o;
    app.add_option("--database", o.database, "Product database folder (default: \"data\" beside kelvra-report)");
    CLI::App* sheet = app.add_subcommand("datasheet", "The two-page data sheet of a compressor or condensing unit");
    sheet->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    sheet->add_option("--model", o.model, "Model name")->required();
    sheet->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
    sheet->add_option("--standard", o.standard, "Rating conditions: EN or ARI")->capture_default_str();
    sheet->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
    sheet->add_option("-s,--supply", o.supply, "Electrical supply by name or number (default: the first the model is rated on)");
    sheet->add_option("--page", o.page, "a4 or letter")->capture_default_str();
    sheet->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    sheet->add_option("-o,--output", o.output, "The PDF file to write")->required();
    CLI::App* tables = app.add_subcommand("tables", "The performance tables of a model, as PDF pages, a spreadsheet text file (.XLS) or a workbook (.xlsx, a sheet per quantity)");
    tables->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    tables->add_option("--model", o.model, "Model name")->required();
    tables->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
    tables->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
    tables->add_option("--superheat", o.superheat, "Suction superheat (default 10 K)");
    tables->add_option("--return-gas", o.returnGas, "Suction gas return temperature instead");
    tables->add_option("--subcooling", o.subcooling, "Liquid subcooling (default 0 K)");
    tables->add_flag("--all", o.all, "Every quantity, not only capacity, power, current, COP and mass flow");
    tables->add_option("--page", o.page, "a4 or letter")->capture_default_str();
    tables->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    tables->add_option("-o,--output", o.output, "The PDF, .XLS or .xlsx file to write")->required();
    CLI::App* single = app.add_subcommand("model", "One model at an operating point, its technical data and accessories");
    single->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    single->add_option("--model", o.model, "Model name")->required();
    single->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
    single->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
    single->add_option("-e,--evap", o.evap, "Evaporating temperature, in the --units system (degC, or degF for imperial)")->required();
    single->add_option("-c,--cond", o.cond, "Condensing temperature (compressors), in the --units system");
    single->add_option("--ambient", o.ambient, "Ambient temperature (condensing units, default 32 degC)");
    single->add_option("--superheat", o.superheat, "Suction superheat (default 10 K)");
    single->add_option("--return-gas", o.returnGas, "Suction gas return temperature instead");
    single->add_option("--subcooling", o.subcooling, "Liquid subcooling (default 0 K)");
    single->add_option("--capacity", o.capacity, "Required capacity in the --units system's capacity unit (default 20 kW)");
    single->add_option("--page", o.page, "a4 or letter")->capture_default_str();
    single->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    single->add_option("-o,--output", o.output, "The PDF file to write")->required();
    // Registers the point options shared by compare, custom, pack and components. The datasheet,
    // tables and model commands list theirs one by one.
    const auto pointOptions = [&o](CLI::App* command) {
        command->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
        command->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
        command->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
        command->add_option("-e,--evap", o.evap, "Evaporating temperature, in the --units system (degC, or degF for imperial)")->required();
        command->add_option("-c,--cond", o.cond, "Condensing temperature (compressors), in the --units system");
        command->add_option("--ambient", o.ambient, "Ambient temperature (condensing units, default 32 degC)");
        command->add_option("--superheat", o.superheat, "Suction superheat (default 10 K)");
        command->add_option("--return-gas", o.returnGas, "Suction gas return temperature instead");
        command->add_option("--subcooling", o.subcooling, "Liquid subcooling (default 0 K)");
        command->add_option("--capacity", o.capacity, "Required capacity in the --units system's capacity unit (default 20 kW)");
        command->add_option("--page", o.page, "a4 or letter")->capture_default_str();
        command->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    };
    CLI::App* compare = app.add_subcommand("compare", "A compare list of models at an operating point, as PDF pages, a spreadsheet text file (.XLS) or a workbook (.xlsx)");
    pointOptions(compare);
    // delimiter(',') splits one value into several, so "--models KSR-030,KSR-*" gives two names.
    compare->add_option("--models", o.models, "The models, comma-separated; KSR-* takes every model whose name starts so")
        ->required()->delimiter(',');
    compare->add_flag("--all", o.all, "The spreadsheet file: every quantity and the technical data, not only the core ones");
    compare->add_option("-o,--output", o.output, "The PDF, .XLS or .xlsx file to write")->required();
    CLI::App* custom = app.add_subcommand("custom", "A custom report: cover, data sheet, tables, model page and list of one model, in the order given");
    pointOptions(custom);
    custom->add_option("--model", o.model, "Model name")->required();
    custom->add_option("--pages", o.pages, "The pages in order, comma-separated: cover, datasheet, tables, model, list")
        ->required()->delimiter(',');
    custom->add_option("--models", o.models, "The list page's models (default: the model)")->delimiter(',');
    custom->add_option("--standard", o.standard, "The data sheet's rating conditions: EN or ARI")->capture_default_str();
    custom->add_option("-o,--output", o.output, "The PDF file to write")->required();
    CLI::App* packCommand = app.add_subcommand("pack", "A compressor pack at an operating point: PDF pages, or the pack's spreadsheet text file (.XLS)");
    pointOptions(packCommand);
    packCommand->add_option("--pack", o.pack, "The compressors: MODEL[:COUNT],... (e.g. KSR-030:2,KSR-050)")->required();
    packCommand->add_option("-o,--output", o.output, "The PDF or .XLS file to write")->required();
    CLI::App* networkCommand = app.add_subcommand("network", "A network of condensing units for a total capacity: a PDF page or the network's spreadsheet text file (.XLS)");
    // Network options live apart in `net`, while its --language and --output still go into `o`,
    // which Network reads as well.
    NetworkOptions net;
    networkCommand->add_option("-r,--refrigerant", net.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    networkCommand->add_option("-s,--supply", net.supply, "Supply by name or number (default: the first 50 Hz)");
    networkCommand->add_option("-u,--units", net.units, "si, imperial or kcal")->capture_default_str();
    networkCommand->add_option("-e,--evap", net.point.evap, "Evaporating temperature")->required();
    networkCommand->add_option("--ambient", net.point.ambient, "Air around the condensers (default 32 degC)");
    networkCommand->add_option("--superheat", net.point.superheat, "Suction superheat (default 10 K)");
    networkCommand->add_option("--return-gas", net.point.returnGas, "Suction gas return temperature instead");
    networkCommand->add_option("--total", net.total, "Total required capacity")->capture_default_str();
    networkCommand->add_option("--base", net.baseLoad, "A base load the master's first step must suit");
    networkCommand->add_option("--sizing", net.sizing, "steps, units or modulated")->capture_default_str();
    networkCommand->add_option("--steps", net.steps, "Capacity steps (2..8) with --sizing steps")->capture_default_str();
    networkCommand->add_option("--unit-count", net.unitCount, "Units (2..4) with --sizing units")->capture_default_str();
    networkCommand->add_option("--range", net.range, "all, lt, mt or both")->capture_default_str();
    networkCommand->add_option("--pick", net.pick, "The row of the list (1..); default the preselected one");
    networkCommand->add_option("--title", net.title, "The network's title");
    networkCommand->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    networkCommand->add_option("-o,--output", o.output, "The PDF or .XLS file to write")->required();
    CLI::App* componentsCommand = app.add_subcommand("components", "The circuit components chosen for a compressor or condensing unit at an operating point (PDF)");
    pointOptions(componentsCommand);
    componentsCommand->add_option("--model", o.model, "Model name")->required();
    componentsCommand->add_option("-o,--output", o.output, "The PDF file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or the error. A help request returns 0, and every other parse
        // error is mapped to the bad-arguments code.
        const int code = app.exit(e);
        return code == 0 ? 0 : static_cast<int>(kExitBadArguments);
    }
    try {
        // The handlers are dispatched by the parsed subcommand. Since exactly one is required,
        // datasheet is the one left when none of these parsed.
        if (tables->parsed()) return Tables(o);
        if (single->parsed()) return Model(o);
        if (compare->parsed()) return Compare(o);
        if (custom->parsed()) return Custom(o);
        if (packCommand->parsed()) return Pack(o);
        if (networkCommand->parsed()) return Network(o, net);
        if (componentsCommand->parsed()) return Components(o);
        return DataSheet(o);
    } catch (const CliError& e) {
        std::cerr << "kelvra-report: " << e.what() << "\n";
        // CliError carries its own exit code. Any other standard exception ends with 1.
        return static_cast<int>(e.code());
    } catch (const std::exception& e) {
        std::cerr << "kelvra-report: " << e.what() << "\n";
        return 1;
    }
}
