/*
 * Runs the seasonal bin calculation for one heat pump at one climate location and prints its
 * per-bin grid and seasonal figure. Inputs are range-checked first, then the location and the heat
 * pump are resolved from the database folder. A variable-speed pump with no speed set is put at
 * its nominal speed, and seasonal::hp::Compute does the work. The grid is printed even when no
 * figure results; only after that does the command report the error and return kExitNoModel.
 */
#include "hp_seasonal_command.hpp"

#include <fmt/format.h>

#include <cmath>

#include "data_store.hpp"
#include "heat_pump.hpp"
#include "locations.hpp"
#include "output.hpp"

namespace kelvra::cli {

namespace hp = seasonal::hp;

int HeatPumpSeasonal(const GlobalOptions& global, const HpSeasonalOptions& o, std::ostream& out, std::ostream& err) {
    const hp::Inputs& in = o.inputs;
    // Every numeric input must be finite and within ±1000, which also refuses a NaN from the
    // parser.
    for (double v : {in.demand, in.atAmbient, in.maxAmbient, in.indoor, in.heatWater, in.designAmbient, in.minFlow,
                     in.reduction, in.dhwLoad, in.dhwOutlet, in.brineReturn})
        if (!std::isfinite(v) || std::fabs(v) > 1000) throw CliError(kExitBadArguments, "a value is out of range");
    if (in.demand < 0 || in.dhwLoad < 0) throw CliError(kExitBadArguments, "loads are not negative");

    const std::filesystem::path folder =
        global.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(global.database);
    const seasonal::Locations locations = seasonal::LoadLocations(folder);
    if (locations.load.places.empty()) throw CliError(kExitDatabase, "the database has no climate locations");
    // An empty --location takes the first place of the file. Find returns nullptr for an unknown
    // name, which is reported below.
    const Tplace* place = o.location.empty() ? &locations.load.places.front() : locations.Find(o.location);
    if (place == nullptr)
        throw CliError(kExitUnknownName, fmt::format("no location \"{}\" (kelvra-cli locations lists them)", o.location));

    const auto store = OpenDatabase(folder, global.heatPumps, err);
    THeatPump* pump = nullptr;
    // The name match ignores case and the loop does not stop at a hit, so with duplicate names the
    // last one in the store is used.
    for (const auto& model : store->HeatPumps())
        if (Lower(model->name) == Lower(o.heatPump)) pump = dynamic_cast<THeatPump*>(model.get());
    if (pump == nullptr)
        throw CliError(kExitUnknownName, fmt::format("no heat pump \"{}\" (kelvra-cli models -m air-water-heat-pumps "
                                                     "or -m brine-water-heat-pumps lists them)", o.heatPump));
    // A variable-speed pump still at speed 0 is put at its nominal speed before the subject is
    // built from it, so the calculation sees a running speed.
    if (pump->IsVariableSpeed() && pump->Speed() == 0) pump->SetSpeed(pump->NominalSpeed());
    const auto subject = hp::HeatPumpSubject(*pump);
    const hp::Outcome outcome = hp::Compute(in, *place, *subject);

    const Format format = global.OutputFormat();
    if (format == Format::Json) {
        out << hp::OutcomeJson(in, outcome, place->name, pump->name) << '\n';
    } else {
        TextTable table;
        table.headings = {""};
        for (const hp::BinColumn& b : outcome.bins) table.headings.push_back(fmt::format("{:.1f}", b.ambient));
        table.headings.push_back("Total");
        table.rightAligned = std::vector<bool>(table.headings.size(), true);
        table.rightAligned[0] = false;
        for (const hp::GridRow& row : hp::ResultRows(outcome)) {
            // The ambient rows repeat the bin temperatures already used as column headings, so
            // they are left out.
            if (row.title.rfind("Ambient", 0) == 0) continue;  // the headings
            std::vector<std::string> cells{row.title};
            // A NaN cell is printed blank rather than as "nan".
            for (double v : row.cells) cells.push_back(std::isnan(v) ? std::string() : fmt::format("{:.{}f}", v, row.decimals));
            cells.push_back(std::isnan(row.total) ? std::string() : fmt::format("{:.{}f}", row.total, row.decimals));
            table.rows.push_back(std::move(cells));
        }
        if (format == Format::Table)
            out << fmt::format("{} at {}: {:.2f} kW at {:.1f} \u00B0C, heating up to {:.1f} \u00B0C, indoor {:.1f} \u00B0C, "
                               "outlet {} {:.1f} \u00B0C, hot water {:.2f} kW at {:.1f} \u00B0C\n",
                               pump->name, place->name, in.demand, in.atAmbient, in.maxAmbient, in.indoor,
                               in.compensated ? "compensated from" : "constant", in.heatWater, in.dhwLoad, in.dhwOutlet);
        table.Print(out, format);
        if (format == Format::Table && outcome.HasFigure())
            out << fmt::format("Seasonal figure (heat delivered / electricity used) = {:.3f}\n", outcome.scop);
    }
    // Checked after printing, so whatever grid the outcome holds is still shown before the error.
    if (!outcome.HasFigure()) {
        err << "kelvra-cli: " << (outcome.error.empty() ? std::string("no bins") : outcome.error) << '\n';
        return kExitNoModel;
    }
    return kExitOk;
}

}  // namespace kelvra::cli
