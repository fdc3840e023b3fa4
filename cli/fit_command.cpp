/*
 * Fits rating polynomials for one compressor and writes their coefficients to a file.
 * FitPolynomials checks the arguments first, then opens the database and finds the model by name,
 * refrigerant and, if given, supply. It passes the model to custom::ExportPolynomials and reports
 * the fits of capacity, power, current and mass flow, either as JSON or as a table. A failed
 * export still yields JSON output, but only an error message in table form.
 */
#include "fit_command.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "compressor.hpp"
#include "data_store.hpp"
#include "output.hpp"
#include "polynomial_export.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"

namespace kelvra::cli {

int FitPolynomials(const GlobalOptions& global, const FitCommandOptions& o, std::ostream& out, std::ostream& err) {
    // Only the two compressor modes have polynomials to fit; any other mode is rejected before the
    // database is read.
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::HeatPumpCompressors)
        throw CliError(kExitBadArguments, "rating polynomials are fitted for compressors and heat-pump compressors");
    // The standard is matched without regard to case, so "ARI" and "ari" both give
    // RatingStandard::ARI.
    const std::string standardText = Lower(o.standard);
    if (standardText != "en" && standardText != "ari") throw CliError(kExitBadArguments, "--standard is en or ari");
    const RatingStandard standard = standardText == "ari" ? RatingStandard::ARI : RatingStandard::EN;
    const UnitSystem units = ParseUnits(o.units);
    // The output file is checked before the database is opened, so a missing -o fails without
    // loading any data.
    if (o.output.empty()) throw CliError(kExitBadArguments, "give the coefficient file with -o");

    const auto store = OpenDatabase(global.database.empty() ? DefaultDatabaseFolder()
                                                            : std::filesystem::path(global.database),
                                    global.heatPumps, err);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    const TSupply* supply = o.supply.empty() ? nullptr : FindSupply(*store, o.supply);
    TComp* model = nullptr;
    // Names are compared in lower case, and the refrigerant is compared by pointer. With no
    // --supply any supply matches, and the first compressor found wins.
    for (const auto& c : store->Compressors())
        if (Lower(c->name) == Lower(o.model) && c->refrigerant == refrigerant && (supply == nullptr || c->supply == supply)) {
            model = c.get();
            break;
        }
    if (model == nullptr)
        throw CliError(kExitUnknownName, fmt::format("no compressor \"{}\" on {}", o.model, refrigerant->name));
    // the model lays out its own axes, as the table tab does by default
    TableDefinition layout;
    layout.unitSystem = units;
    OperatingConditions conditions;
    const custom::PolynomialExport result = custom::ExportPolynomials(*store, *model, conditions, standard, mode, units,
                                                                      layout, true, o.output);
    // JSON is written even when the export failed: the fits are listed, and "error" carries the
    // message.
    if (global.OutputFormat() == Format::Json) {
        nlohmann::ordered_json j;
        j["model"] = model->name;
        j["refrigerant"] = refrigerant->name;
        j["standard"] = standard == RatingStandard::ARI ? "ARI" : "EN";
        j["units"] = units == UnitSystem::Imperial ? "imperial" : "si";
        j["file"] = o.output;
        j["written"] = result.written;
        const char* keys[] = {"capacity", "power", "current", "mass_flow"};
        // Fits() is read in the order capacity, power, current, mass flow, which the keys array
        // follows.
        for (std::size_t k = 0; k < 4; ++k) {
            const custom::QuantityFit& f = result.polynomials.Fits()[k];
            j["fits"][keys[k]] = {{"coefficients", f.c}, {"fitted", f.made},  {"terms", f.terms},
                                  {"points", f.points}, {"max_percent", f.maxPercent}, {"rms_percent", f.rmsPercent}};
        }
        if (!result.written) j["error"] = result.message;
        out << j.dump(2) << '\n';
    } else if (result.written) {
        const char* names[] = {"Capacity", "Power", "Current", "Mass flow"};
        TextTable table;
        table.headings = {"", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "Max %", "RMS %"};
        table.rightAligned = std::vector<bool>(table.headings.size(), true);
        table.rightAligned[0] = false;
        for (std::size_t k = 0; k < 4; ++k) {
            const custom::QuantityFit& f = result.polynomials.Fits()[k];
            std::vector<std::string> row{names[k]};
            for (double c : f.c) row.push_back(fmt::format("{:.6g}", c));
            // A fit that was not made leaves its Max % and RMS % cells empty, while its
            // coefficients are still printed.
            row.push_back(f.made ? fmt::format("{:.4f}", f.maxPercent) : std::string());
            row.push_back(f.made ? fmt::format("{:.4f}", f.rmsPercent) : std::string());
            table.rows.push_back(std::move(row));
        }
        table.Print(out, global.OutputFormat());
        out << result.message << '\n';
    }
    if (!result.written) {
        err << "kelvra-cli: " << result.message << '\n';
        // An export result of 1 maps to kExitFailure, and any other failure maps to kExitNoModel.
        return result.result == 1 ? kExitFailure : kExitNoModel;
    }
    return kExitOk;
}

}  // namespace kelvra::cli
