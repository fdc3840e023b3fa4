/*
 * Builds the pack and network results of kelvra-cli and prints them as a text table, tab-separated
 * text or JSON. PackCommand checks its options, runs the selection and then either lets
 * packs::Suggest combine the candidates into a pack or builds one from the --add items.
 * NetworkCommand takes what RunNetworks has already resolved and only writes and formats it. Both
 * write the optional sheet before printing anything, print their output, and only then report an
 * empty result on the error stream with kExitNoModel.
 */
#include "pack_commands.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "compressor.hpp"
#include "list_sheet.hpp"
#include "network.hpp"
#include "pack.hpp"
#include "pack_sheets.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "unit.hpp"

namespace kelvra::cli {

namespace {

namespace q = quantity;

// Turns a failed option check into a CliError with the bad-arguments exit code, so the command
// stops before anything is printed.
void Need(bool ok, const std::string& message) {
    if (!ok) throw CliError(kExitBadArguments, message);
}

// Converts kilowatts to the display unit and formats with two decimals; adding 0.0 turns a
// negative zero into positive zero, so a zero result does not print as "-0.00".
std::string Capacity(UnitSystem units, double kilowatts) {
    return fmt::format("{:.2f}", ToDisplay(q::CoolingCapacity, units, kilowatts) + 0.0);
}

// Indents by two spaces and ends with a newline, so the JSON output is one complete, readable
// block.
void PrintJson(std::ostream& out, const Json& json) {
    out << json.dump(2) << '\n';
}

}  // namespace

int PackCommand(const GlobalOptions& global, const PackOptions& o, std::ostream& out, std::ostream& err) {
    const Format format = global.OutputFormat();
    const ActivityMode mode = ParseMode(o.selection.filters.mode);
    // Other modes are rejected here, before any selection is run.
    Need(mode == ActivityMode::Compressors || mode == ActivityMode::HeatPumpCompressors,
         "packs are built of compressors or heat-pump compressors (--mode)");
    // These checks apply only when a pack is to be suggested; with --add, the capacity and the
    // compressor and model counts are not needed.
    if (o.add.empty()) {
        Need(o.selection.point.capacity.has_value(), "give the required capacity (--capacity)");
        Need(o.compressors >= 1 && o.compressors <= 99, "--compressors is 1 to 99");
        // For example, --compressors 4 allows --models 1 to 4; --models 5 fails here.
        Need(o.models >= 1 && o.models <= o.compressors, "--models is 1 to the number of compressors");
    }
    Selection s = RunSelection(global, o.selection, false);
    SelectionDriver& driver = *s.driver;
    const UnitSystem units = s.units;
    // The candidates for a suggestion are the selection's candidates filtered for the mode; their
    // count is also what both outputs report.
    const std::vector<TCModel*> candidates = packs::PackCandidates(driver.candidates(), mode);

    packs::Tpack pack(mode);
    // Held internally in kW; it is converted to the display unit only for output.
    const double required = driver.conditions().capacity;  // kW
    packs::SuggestionRequest request;
    if (o.add.empty()) {
        request.required = required;
        // The option is in display units and is converted to kW; with no option the minimum is 0.
        request.minimum = o.minimum ? FromDisplay(q::CoolingCapacity, units, *o.minimum) : 0.0;
        request.compressors = o.compressors;
        request.models = o.models;
        // Checked before Suggest so an impossible request ends with a usage error instead of an
        // empty pack.
        Need(packs::SuggestionAllowed(request), "the minimum capacity may not exceed the required capacity");
        packs::Suggest(pack, candidates, request);
    } else {
        // Each name is looked up among all of the selection's candidates, case-insensitively; if
        // several match, the last one wins. A name given more than once adds its counts, because
        // the new count builds on countOf.
        for (const auto& [name, count] : ParsePackItems(o.add)) {
            TCModel* found = nullptr;
            for (TCModel* model : driver.candidates())
                if (Lower(model->name) == Lower(name)) found = model;
            if (found == nullptr) throw CliError(kExitUnknownName, fmt::format("no candidate \"{}\" at these filters", name));
            // A model that cannot run at the point is refused outright rather than put into the
            // pack.
            if (found->Status() < 0)
                throw CliError(kExitNoModel, fmt::format("{} cannot run at this point (status {})", found->name, found->Status()));
            pack.setCount(found, pack.countOf(found) + count);
        }
    }
    // Computed once so that the JSON flag and the text warning agree.
    const bool mixed = packs::MixedCompressorTypes(pack);
    const std::string unit = UnitLabel(q::CoolingCapacity, units);

    // The sheet is written first; if writing fails, the command returns kExitFailure and prints
    // nothing to the output stream. An empty pack writes no sheet.
    if (!o.xls.empty() && !pack.empty()) {
        packs::SheetTitle title;
        title.versionLabel = s.store->VersionLabel();
        title.date = TodayText();
        const IoStatus status = packs::WritePackSheet(o.xls, pack, driver.conditions(), units, title);
        if (!status) {
            fmt::print(err, "kelvra-cli: {}\n", status.FullText());
            return kExitFailure;
        }
    }

    if (format == Format::Json) {
        Json j;
        j["command"] = "pack";
        j["refrigerant"] = driver.refrigerant()->name;
        j["supply"] = driver.supply()->name;
        j["mode"] = ModeName(mode);
        j["units"] = UnitsName(units);
        j["database"] = s.store->VersionLabel();
        j["conditions"] = ConditionsJson(driver.conditions(), units, mode);
        j["required"] = ToDisplay(q::CoolingCapacity, units, required) + 0.0;
        j["suggested"] = pack.suggested();
        // The suggestion settings are reported only when the pack was suggested, not built from
        // --add.
        if (o.add.empty()) {
            j["compressors"] = o.compressors;
            j["models"] = o.models;
            j["minimum"] = ToDisplay(q::CoolingCapacity, units, request.minimum) + 0.0;
        }
        j["candidates"] = candidates.size();
        Json rows = Json::array();
        for (const packs::PackEntry& e : pack.entries()) {
            // The capacity of one compressor in the mode; the total is count times it. For
            // example, 3 × 12.5 kW gives 37.5 kW. Power is that of a single compressor and is not
            // multiplied by the count.
            const double one = packs::PackCapacity(*e.model, mode);
            rows.push_back({{"name", e.model->name},
                            {"count", e.count},
                            {"capacity", ToDisplay(q::CoolingCapacity, units, one) + 0.0},
                            {"total", ToDisplay(q::CoolingCapacity, units, e.count * one) + 0.0},
                            {"power", ToDisplay(q::PowerInput, units, e.model->Result(q::PowerInput)) + 0.0}});
        }
        j["pack"] = rows;
        j["total"] = ToDisplay(q::CoolingCapacity, units, pack.total()) + 0.0;
        j["capacity_unit"] = unit;
        j["mixed_types"] = mixed;
        // The key is present only with --xls; it holds the path, or null when the pack was empty
        // and nothing was written.
        if (!o.xls.empty()) j["written"] = pack.empty() ? Json() : Json(o.xls);
        PrintJson(out, j);
    } else {
        fmt::print(out, "Refrigerant: {}   Supply: {}   Mode: {}\n", driver.refrigerant()->name, driver.supply()->name,
                   ModeName(mode));
        fmt::print(out, "Required capacity {} {}", Capacity(units, required), unit);
        if (o.add.empty())
            fmt::print(out, "   {} compressors of {} model{}", o.compressors, o.models, o.models == 1 ? "" : "s");
        fmt::print(out, "   {} candidates\n\n", candidates.size());
        TextTable table;
        table.headings = {"Model", "#", "Capacity", "Total"};
        table.units = {"", "", unit, unit};
        table.rightAligned = {false, true, true, true};
        for (const packs::PackEntry& e : pack.entries()) {
            const double one = packs::PackCapacity(*e.model, mode);
            table.rows.push_back({e.model->name, std::to_string(e.count), Capacity(units, one), Capacity(units, e.count * one)});
        }
        // An empty pack prints no table. The pack total line is printed only in aligned-table
        // format, so tab-separated output stays purely tabular.
        if (!pack.empty()) {
            table.Print(out, format);
            if (format == Format::Table)
                fmt::print(out, "\n{} pack total: {} {}\n", pack.suggested() ? "Suggested" : "Chosen",
                           Capacity(units, pack.total()), unit);
        }
        if (mixed) fmt::print(out, "WARNING - mixed compressor types\n");
        if (!o.xls.empty() && !pack.empty()) fmt::print(out, "{}: pack written\n", o.xls);
    }
    // Reported after the output, so JSON and text still show the request and candidate count when
    // no pack was found.
    if (pack.empty()) {
        fmt::print(err, "kelvra-cli: no pack: no combination of the candidates{}\n",
                   o.models > 1 ? " above the minimum capacity" : "");
        return kExitNoModel;
    }
    return kExitOk;
}

// RunNetworks resolves the request, conditions, groups, network list and chosen index; this
// function only writes the sheet and formats the list.
int NetworkCommand(const GlobalOptions& global, const NetworkOptions& o, std::ostream& out, std::ostream& err) {
    const Format format = global.OutputFormat();
    NetworkRun run = RunNetworks(global.database, global.heatPumps, o, err);
    const UnitSystem units = run.units;
    const std::string sizing = Lower(o.sizing);
    const packs::NetworkRequest& request = run.request;
    const OperatingConditions& conditions = run.conditions;
    const auto& store = run.store;
    Trefrigerant* refrigerant = run.refrigerant;
    const TSupply* supply = run.supply;
    const auto& groups = run.groups;
    const packs::NetworkList& list = run.list;
    const int chosen = run.chosen;
    const std::string unit = UnitLabel(q::CoolingCapacity, units);
    // A negative chosen index means no network was chosen, so no sheet is written. The sheet gets
    // the title and base-load settings from the options.
    if (!o.xls.empty() && chosen >= 0) {
        packs::SheetTitle title;
        title.versionLabel = store->VersionLabel();
        title.date = TodayText();
        const IoStatus status = packs::WriteNetworkSheet(o.xls, list.networks[static_cast<std::size_t>(chosen)], conditions,
                                                         units, {o.title, request.baseLoad, request.useBase}, title);
        if (!status) {
            fmt::print(err, "kelvra-cli: {}\n", status.FullText());
            return kExitFailure;
        }
    }

    if (format == Format::Json) {
        Json j;
        j["command"] = "network";
        j["refrigerant"] = refrigerant->name;
        j["supply"] = supply->name;
        j["units"] = UnitsName(units);
        j["database"] = store->VersionLabel();
        // The operating point is shown as for the condensing-unit mode.
        j["conditions"] = ConditionsJson(conditions, units, ActivityMode::CondensingUnits);
        // The total and base load are the option values as given, while the text output uses the
        // request's internal values converted to display units.
        j["total_required"] = o.total;
        j["base_load"] = o.baseLoad ? Json(*o.baseLoad) : Json();
        j["sizing"] = sizing;
        j["groups"] = groups.size();
        Json rows = Json::array();
        for (const packs::TnetPack& n : list.networks)
            rows.push_back({{"master", n.masterName},
                            {"master_unit", n.masterUnit->name},
                            {"master_capacity", ToDisplay(q::CoolingCapacity, units, n.masterCapacity) + 0.0},
                            {"base_step", ToDisplay(q::CoolingCapacity, units, n.baseStep) + 0.0},
                            {"slave", n.slaveName},
                            {"slave_unit", n.slaveUnit->name},
                            {"slave_capacity", ToDisplay(q::CoolingCapacity, units, n.slaveCapacity) + 0.0},
                            {"slave_count", n.slaveCount},
                            {"total", ToDisplay(q::CoolingCapacity, units, n.total) + 0.0},
                            {"steps", n.steps},
                            {"application", packs::ApplicationText(n.application)},
                            {"load_error", n.loadError}});
        j["networks"] = rows;
        // One-based position in the networks array, or null when nothing was preselected.
        j["preselected"] = list.selected >= 0 ? Json(list.selected + 1) : Json();
        j["capacity_unit"] = unit;
        if (!o.xls.empty()) j["written"] = chosen >= 0 ? Json(o.xls) : Json();
        PrintJson(out, j);
    } else {
        fmt::print(out, "Refrigerant: {}   Supply: {}   {} network groups\n", refrigerant->name, supply->name, groups.size());
        fmt::print(out, "Total required {} {}{}\n\n", Capacity(units, request.total), unit,
                   request.useBase ? fmt::format("   base load {} {}", Capacity(units, request.baseLoad), unit) : "");
        TextTable table;
        table.headings = {"", "Master", "Capacity", "Base step", "Slave", "Capacity", "Qty", "Total", "Steps", "Range"};
        table.units = {"", "", unit, unit, "", unit, "", unit, "", ""};
        table.rightAligned = {false, false, true, true, false, true, true, true, true, false};
        for (std::size_t i = 0; i < list.networks.size(); ++i) {
            const packs::TnetPack& n = list.networks[i];
            // The first column marks the preselected network with "*" and any other network whose
            // base step does not fit the base load with "?". The preselected index (list.selected)
            // is distinct from the chosen one used for the sheet and summary.
            table.rows.push_back({static_cast<int>(i) == list.selected ? "*" : (n.loadError ? "?" : ""), n.masterName,
                                  Capacity(units, n.masterCapacity), Capacity(units, n.baseStep), n.slaveName,
                                  Capacity(units, n.slaveCapacity), std::to_string(n.slaveCount),
                                  Capacity(units, n.total), packs::StepsText(n.steps),
                                  packs::ApplicationText(n.application)});
        }
        if (!list.networks.empty()) table.Print(out, format);
        // Summarizes the chosen network, for example "1 x M + 3 x S = 40.00 kW", noting when it is
        // only the nearest match to the base load.
        if (format == Format::Table && chosen >= 0) {
            const packs::TnetPack& n = list.networks[static_cast<std::size_t>(chosen)];
            fmt::print(out, "\n1 x {} + {} x {} = {} {}{}\n", n.masterUnit->name, n.slaveCount, n.slaveUnit->name,
                       Capacity(units, n.total), unit,
                       n.loadError ? "   (no base step suits the base load: the nearest network)" : "");
        }
        if (!o.xls.empty() && chosen >= 0) fmt::print(out, "{}: network written\n", o.xls);
    }
    if (list.networks.empty()) {
        // The total is always formatted in SI to match the fixed "kW" in the message, whatever
        // unit system the output uses.
        fmt::print(err, "kelvra-cli: no network of {} units for {} kW{}\n", refrigerant->name, Capacity(UnitSystem::SI, request.total),
                   groups.empty() ? " (no network groups for this refrigerant and supply)" : "");
        return kExitNoModel;
    }
    return kExitOk;
}

}  // namespace kelvra::cli
