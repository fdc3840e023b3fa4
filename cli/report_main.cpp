// kelvra-report: Kelvra's printed documents from the command line, written as PDF files without
// a display (the report layer paints them offscreen).
//
//   kelvra-report datasheet -r R404A --model KSR-030 [--mode units] [--standard ARI]
//                 [--units imperial] [--supply 380/420V-3-50] [--page letter] -o sheet.pdf

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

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
#include "report_quantities.hpp"
#include "tables_report.hpp"
#include "unit.hpp"

namespace {

using namespace kelvra;
using namespace kelvra::cli;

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
  kelvra-report model -r R404A --model KSR-030 --evap -10 --cond 45 --return-gas 20 -o KSR-030-point.pdf
  kelvra-report datasheet -r R404A --model KSH-434 --standard ARI --units imperial -o KSH-434-ARI.pdf
  kelvra-report datasheet -m units -r R404A --model KCU-050 -o KCU-050.pdf
)";

struct SheetOptions {
    std::string database;
    std::string refrigerant;
    std::string model;
    std::string mode = "compressors";
    std::string standard = "EN";
    std::string units = "si";
    std::string supply;
    std::string page = "a4";
    std::string language = "english";
    std::string output;
    // tables
    std::optional<double> superheat, returnGas, subcooling;
    bool all = false;
    // the individual model
    std::optional<double> evap, cond, ambient;
};

int DataSheet(const SheetOptions& o) {
    const std::filesystem::path folder = o.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(o.database);
    std::unique_ptr<TdataStore> store = OpenDatabase(folder, "", std::cerr);
    // The texts of the sheet: the language file beside the program with the database's own.
    const std::filesystem::path language = std::filesystem::path(InstallationFolder()) / (Lower(o.language) + ".lng");
    if (!std::filesystem::is_regular_file(language))
        throw CliError(kExitBadArguments, fmt::format("no language file {}", language.string()));
    if (!LoadLanguage(language, folder / std::string(kProductTextsFile)))
        throw CliError(kExitDatabase, fmt::format("the language file {} cannot be read", language.string()));
    store->ApplyLanguage();
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::CondensingUnits &&
        mode != ActivityMode::HeatPumpCompressors)
        throw CliError(kExitBadArguments, "data sheets are made in the modes compressors, units and heat-pump-compressors");
    const std::string standard = Lower(o.standard);
    if (standard != "en" && standard != "ari") throw CliError(kExitBadArguments, "--standard is EN or ARI");
    const UnitSystem units = ParseUnits(o.units);
    if (units == UnitSystem::Imperial && standard == "en")
        throw CliError(kExitBadArguments, "EN data sheets are in SI or kcal units; give --standard ARI for Imperial");
    const std::string page = Lower(o.page);
    if (page != "a4" && page != "letter") throw CliError(kExitBadArguments, "--page is a4 or letter");
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    const TSupply* supply = o.supply.empty() ? nullptr : FindSupply(*store, o.supply);

    TCModel* model = nullptr;
    const auto matches = [&](const TCModel& m) {
        return Lower(m.name) == Lower(o.model) && m.refrigerant == refrigerant && (supply == nullptr || m.supply == supply);
    };
    if (mode == ActivityMode::CondensingUnits) {
        for (const auto& u : store->CondensingUnits())
            if (matches(*u)) { model = u.get(); break; }
    } else {
        for (const auto& c : store->Compressors())
            if (matches(*c)) { model = c.get(); break; }
    }
    if (model == nullptr)
        throw CliError(kExitUnknownName, fmt::format("no {} \"{}\" on {}{}", mode == ActivityMode::CondensingUnits ? "condensing unit" : "compressor",
                                                     o.model, refrigerant->name, supply ? " and " + supply->name : std::string()));

    DataSheetRequest request;
    request.model = model;
    request.en = standard == "en";
    request.mode = mode;
    request.units = units;
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    request.conditions.ambientTemp = kDefaultAmbient;
    Treport report;
    const bool written = ReportDataSheet(report, *store, request, o.output, nullptr,
                                         QPageSize(page == "letter" ? QPageSize::Letter : QPageSize::A4));
    if (!written) {
        std::cerr << "kelvra-report: " << report.error() << "\n";
        return 1;
    }
    std::cout << fmt::format("{}: data sheet of {} ({}, {}) written, {} pages\n", o.output, model->name, refrigerant->name,
                             request.en ? "EN" : "ARI", report.pageNumber());
    return 0;
}

// The tables of a model at the given suction and liquid conditions (as the Table tab shows them),
// as PDF pages or, for a file ending in .xls, the spreadsheet text file.
int Tables(const SheetOptions& o) {
    const std::filesystem::path folder = o.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(o.database);
    std::unique_ptr<TdataStore> store = OpenDatabase(folder, "", std::cerr);
    const std::filesystem::path language = std::filesystem::path(InstallationFolder()) / (Lower(o.language) + ".lng");
    if (!std::filesystem::is_regular_file(language))
        throw CliError(kExitBadArguments, fmt::format("no language file {}", language.string()));
    LoadLanguage(language, folder / std::string(kProductTextsFile));
    store->ApplyLanguage();
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::CondensingUnits &&
        mode != ActivityMode::HeatPumpCompressors)
        throw CliError(kExitBadArguments, "tables are made in the modes compressors, units and heat-pump-compressors");
    const UnitSystem units = ParseUnits(o.units);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = nullptr;
    const auto matches = [&](const TCModel& m) { return Lower(m.name) == Lower(o.model) && m.refrigerant == refrigerant; };
    if (mode == ActivityMode::CondensingUnits) {
        for (const auto& u : store->CondensingUnits())
            if (model == nullptr && matches(*u)) model = u.get();
    } else {
        for (const auto& c : store->Compressors())
            if (model == nullptr && matches(*c)) model = c.get();
    }
    if (model == nullptr) throw CliError(kExitUnknownName, fmt::format("no model \"{}\" on {}", o.model, refrigerant->name));
    TablesRequest request;
    request.model = model;
    request.mode = mode;
    request.units = units;
    request.layout.productType = mode == ActivityMode::CondensingUnits ? 1 : mode == ActivityMode::HeatPumpCompressors ? 2 : 0;
    request.layout.unitSystem = units;
    OperatingConditions& c = request.conditions;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.ambientTemp = kDefaultAmbient;
    if (o.superheat && o.returnGas) throw CliError(kExitBadArguments, "give --superheat or --return-gas, not both");
    if (o.returnGas) {
        c.useSGR = true;
        c.suctionGasReturn = FromDisplay(quantity::CondensingTemp, units, *o.returnGas);
    } else {
        c.useSGR = false;
        c.superheat = FromDisplay(quantity::TemperatureDifference, units, o.superheat.value_or(10.0));
    }
    c.subcooling = FromDisplay(quantity::TemperatureDifference, units, o.subcooling.value_or(0.0));
    if (Resolve(c, refrigerant) != ResolveOk) throw CliError(kExitBadArguments, "the suction or liquid condition cannot be");
    ReportQuantityChoice choice;
    choice.coreChoice = true;
    choice.core = !o.all;
    request.quantities = ReportQuantitySet(mode, choice);
    request.quantities.erase(kTechnicalDataColumns);
    const std::string extension = Lower(std::filesystem::path(o.output).extension().string());
    if (extension == ".xls") {
        std::string error;
        if (!ReportTablesFile(*store, request, o.output, error)) {
            std::cerr << "kelvra-report: " << error << "\n";
            return 1;
        }
        std::cout << fmt::format("{}: tables of {} ({}) written\n", o.output, model->name, refrigerant->name);
        return 0;
    }
    Treport report;
    if (!ReportTables(report, *store, request, o.output)) {
        std::cerr << "kelvra-report: " << report.error() << "\n";
        return 1;
    }
    std::cout << fmt::format("{}: tables of {} ({}) written, {} pages\n", o.output, model->name, refrigerant->name,
                             report.pageNumber());
    return 0;
}

// The individual model at an operating point, as a PDF page.
int Model(const SheetOptions& o) {
    const std::filesystem::path folder = o.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(o.database);
    std::unique_ptr<TdataStore> store = OpenDatabase(folder, "", std::cerr);
    const std::filesystem::path language = std::filesystem::path(InstallationFolder()) / (Lower(o.language) + ".lng");
    if (!std::filesystem::is_regular_file(language))
        throw CliError(kExitBadArguments, fmt::format("no language file {}", language.string()));
    LoadLanguage(language, folder / std::string(kProductTextsFile));
    store->ApplyLanguage();
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::CondensingUnits &&
        mode != ActivityMode::HeatPumpCompressors)
        throw CliError(kExitBadArguments, "the model page is made here in the modes compressors, units and heat-pump-compressors");
    const UnitSystem units = ParseUnits(o.units);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = nullptr;
    const auto matches = [&](const TCModel& m) { return Lower(m.name) == Lower(o.model) && m.refrigerant == refrigerant; };
    if (mode == ActivityMode::CondensingUnits) {
        for (const auto& u : store->CondensingUnits())
            if (model == nullptr && matches(*u)) model = u.get();
    } else {
        for (const auto& c : store->Compressors())
            if (model == nullptr && matches(*c)) model = c.get();
    }
    if (model == nullptr) throw CliError(kExitUnknownName, fmt::format("no model \"{}\" on {}", o.model, refrigerant->name));
    PointOptions point;
    point.evap = o.evap;
    if (mode == ActivityMode::CondensingUnits)
        point.ambient = o.ambient;
    else
        point.cond = o.cond;
    point.superheat = o.superheat;
    point.returnGas = o.returnGas;
    point.subcooling = mode == ActivityMode::CondensingUnits ? std::nullopt : o.subcooling;
    ModelReportRequest request;
    request.model = model;
    request.mode = mode;
    request.units = units;
    request.conditions = MakeConditions(point, units, mode);
    if (Resolve(request.conditions, refrigerant) != ResolveOk)
        throw CliError(kExitBadArguments, "the operating point cannot be");
    ReportQuantityChoice choice;
    request.quantities = ReportQuantitySet(mode, choice);
    Treport report;
    if (!ReportModel(report, *store, request, o.output)) {
        std::cerr << "kelvra-report: " << report.error() << "\n";
        return 1;
    }
    std::cout << fmt::format("{}: {} at the point written\n", o.output, model->name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display the reports are painted offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    CLI::App app{"Kelvra 7 reports: data sheets and performance tables as PDF files, tables also as spreadsheet text."};
    app.footer(kFooter);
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
    CLI::App* tables = app.add_subcommand("tables", "The performance tables of a model, as PDF pages or (.XLS) a spreadsheet text file");
    tables->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    tables->add_option("--model", o.model, "Model name")->required();
    tables->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
    tables->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
    tables->add_option("--superheat", o.superheat, "Suction superheat (default 10 K)");
    tables->add_option("--return-gas", o.returnGas, "Suction gas return temperature instead");
    tables->add_option("--subcooling", o.subcooling, "Liquid subcooling (default 0 K)");
    tables->add_flag("--all", o.all, "Every quantity, not only capacity, power, current, COP and mass flow");
    tables->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    tables->add_option("-o,--output", o.output, "The PDF (or .XLS) file to write")->required();
    CLI::App* single = app.add_subcommand("model", "One model at an operating point, its technical data and accessories");
    single->add_option("-r,--refrigerant", o.refrigerant, "Refrigerant by name (R404A) or database code")->required();
    single->add_option("--model", o.model, "Model name")->required();
    single->add_option("-m,--mode", o.mode, "compressors, units or heat-pump-compressors")->capture_default_str();
    single->add_option("-u,--units", o.units, "si, imperial or kcal")->capture_default_str();
    single->add_option("-e,--evap", o.evap, "Evaporating temperature")->required();
    single->add_option("-c,--cond", o.cond, "Condensing temperature (compressors)");
    single->add_option("--ambient", o.ambient, "Ambient temperature (condensing units, default 32 degC)");
    single->add_option("--superheat", o.superheat, "Suction superheat (default 10 K)");
    single->add_option("--return-gas", o.returnGas, "Suction gas return temperature instead");
    single->add_option("--subcooling", o.subcooling, "Liquid subcooling (default 0 K)");
    single->add_option("--language", o.language, "Language file beside the program, without .lng")->capture_default_str();
    single->add_option("-o,--output", o.output, "The PDF file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : static_cast<int>(kExitBadArguments);
    }
    try {
        if (tables->parsed()) return Tables(o);
        if (single->parsed()) return Model(o);
        return DataSheet(o);
    } catch (const CliError& e) {
        std::cerr << "kelvra-report: " << e.what() << "\n";
        return static_cast<int>(e.code());
    } catch (const std::exception& e) {
        std::cerr << "kelvra-report: " << e.what() << "\n";
        return 1;
    }
}
