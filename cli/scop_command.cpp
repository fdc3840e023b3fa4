/*
 * Runs the scop command: it checks the climate, application, outlet, load, bivalent and cycling
 * options and maps them into scop::Inputs. It then finds the heat pump by name in the opened
 * database, rates its rows and runs the bins, writes an optional log, and prints the outcome as
 * JSON or as a table. Bad options or an unknown name throw CliError with an exit code. A rating
 * error in the outcome is reported on err and returns kExitNoModel, after the log has been
 * written.
 */
#include "scop_command.hpp"

#include <fmt/format.h>

#include "data_store.hpp"
#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "output.hpp"
#include "safe_file.hpp"
#include "scop.hpp"

namespace kelvra::cli {

namespace scop = seasonal::scop;

int HeatPumpScop(const GlobalOptions& global, const ScopOptions& o, std::ostream& out, std::ostream& err) {
    scop::Inputs in;
    const std::string climate = Lower(o.climate);
    // Both "cooler" and "colder" pick the cooler season; any other text leaves -1, which the next
    // check rejects.
    in.climate = climate == "warmer" ? scop::kWarmer : climate == "average" ? scop::kAverage
                 : climate == "cooler" || climate == "colder" ? scop::kCooler : -1;
    if (in.climate < 0) throw CliError(kExitBadArguments, "--climate is warmer, average or cooler");
    const std::string application = Lower(o.application);
    const char* applications[] = {"low", "medium", "high", "very-high"};
    int a = -1;
    // The position in this list is cast straight to scop::Application, so the order has to follow
    // that enum; e.g. "high" gives 2.
    for (int k = 0; k < 4; ++k)
        if (application == applications[k]) a = k;
    if (a < 0) throw CliError(kExitBadArguments, "--application is low, medium, high or very-high");
    in.application = static_cast<scop::Application>(a);
    const std::string outlet = Lower(o.outlet);
    if (outlet != "fixed" && outlet != "variable") throw CliError(kExitBadArguments, "--outlet is fixed or variable");
    in.variableOutlet = outlet == "variable";
    if (o.load && o.bivalent) throw CliError(kExitBadArguments, "give --load or --bivalent, not both");
    // The range test is negated so that NaN, for which both comparisons are false, is rejected
    // too; the cycling check below works the same way.
    if (o.load && !(*o.load > 0 && *o.load <= 10000)) throw CliError(kExitBadArguments, "--load is above 0 and up to 10000 kW");
    // a bivalent point at or above 16 degC has no heating load to scale from
    if (o.bivalent && !(*o.bivalent >= -30 && *o.bivalent <= 15))
        throw CliError(kExitBadArguments, "--bivalent is -30 to 15 \u00B0C");
    if (!(o.cycling >= 0.9 && o.cycling <= 1)) throw CliError(kExitBadArguments, "--cycling is 0.9 to 1");
    in.cycling = o.cycling;

    const auto store = OpenDatabase(global.database.empty() ? DefaultDatabaseFolder()
                                                            : std::filesystem::path(global.database),
                                    global.heatPumps, err);
    THeatPump* pump = nullptr;
    for (const auto& model : store->HeatPumps())
        if (Lower(model->name) == Lower(o.heatPump)) pump = dynamic_cast<THeatPump*>(model.get());
    if (pump == nullptr)
        throw CliError(kExitUnknownName, fmt::format("no heat pump \"{}\" (kelvra-cli models -m air-water-heat-pumps "
                                                     "or -m brine-water-heat-pumps lists them)", o.heatPump));
    const bool variableSpeed = pump->IsVariableSpeed();
    if (variableSpeed && o.bivalent)
        throw CliError(kExitBadArguments, "a variable-speed heat pump takes its design load with --load");
    // Only a fixed-speed pump with no --load is sized from its capacity at the bivalent point;
    // bivalent is then --bivalent or the climate's default, and load is 10 kW when not given.
    in.bivalentMode = !variableSpeed && !o.load;
    in.load = o.load.value_or(10);
    in.bivalent = o.bivalent.value_or(scop::kClimates[static_cast<std::size_t>(in.climate)].bivalentDefault);
    // a variable-speed heat pump starts from its rating speed, as the window finds it
    if (variableSpeed && pump->Speed() == 0) pump->SetSpeed(pump->NominalSpeed());

    OperatingConditions conditions;
    conditions.capacity = in.load;
    const auto subject = scop::HeatPumpSubject(*pump, conditions);
    // RunBins works on the rows that RateRows filled in, so the two must run in this order.
    scop::Outcome outcome = scop::RateRows(in, *subject);
    scop::RunBins(in, outcome);
    // The log is written before the outcome error is checked, so a failed rating still leaves a
    // log; a failed write on its own returns kExitFailure, but with a rating error the rating
    // error is reported instead.
    if (!o.logFile.empty()) {
        const scop::LogTexts texts{Text("strSCOPon", "SCOPon"),
                                   in.variableOutlet ? Text("strOutletVariable", "Outlet Variable")
                                                     : Text("strOutletFixed", "Outlet Fixed"),
                                   Text("strError", "Error")};
        const IoStatus written = WriteFileSafely(o.logFile, scop::LogText(in, outcome, pump->name, texts));
        if (!written.ok) {
            err << "kelvra-cli: " << written.FullText() << '\n';
            if (outcome.error.empty()) return kExitFailure;
        }
    }
    if (!outcome.error.empty()) {
        err << "kelvra-cli: " << pump->name << ": " << outcome.error << '\n';
        return kExitNoModel;
    }
    const Format format = global.OutputFormat();
    // JSON carries the whole outcome and returns before any table is built.
    if (format == Format::Json) {
        out << scop::OutcomeJson(in, outcome, pump->name, variableSpeed) << '\n';
        return kExitOk;
    }
    TextTable table;
    table.headings = {"Row", "Load %", pump->IsAirSource() ? "Air" : "Brine", "Water out", "Load",
                      "Declared Capacity", "Declared COP", "Cc", "CR", "COP", "CAP"};
    table.units = {"", "", "\u00B0C", "\u00B0C", "kW", "kW", "", "", "", "", "kW"};
    table.rightAligned = std::vector<bool>(table.headings.size(), true);
    table.rightAligned[0] = false;
    for (const scop::Row& r : outcome.rows) {
        std::vector<std::string> cells{r.title};
        for (const std::string& c : r.Cells(variableSpeed)) cells.push_back(c);
        table.rows.push_back(std::move(cells));
    }
    // The summary lines above and below the table are printed only for the plain table format; the
    // Tbiv part appears only when a row for it was rated.
    if (format == Format::Table)
        out << fmt::format("{}: {} season, {}, outlet {}, design load {:.2f} kW, TOL {} \u00B0C{}\n", pump->name,
                           scop::kClimates[static_cast<std::size_t>(in.climate)].name,
                           scop::kApplicationNames[static_cast<std::size_t>(in.application)], outlet,
                           outcome.designLoad, outcome.tol,
                           outcome.tbivRow ? fmt::format(", Tbiv {:.1f} \u00B0C", outcome.tbiv) : std::string());
    table.Print(out, format);
    if (format == Format::Table)
        out << fmt::format("SCOPon = {:.2f}   % Direct Heating = {:.1f}\n", outcome.scopOn, outcome.directPercent);
    return kExitOk;
}

}  // namespace kelvra::cli
