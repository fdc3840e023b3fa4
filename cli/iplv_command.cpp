/*
 * Builds the inputs of a chiller part-load rating from command-line options, runs
 * seasonal::iplv::Calculate and prints the result as a grid or as JSON. Options are validated
 * first; then the database is opened and the model names are resolved into circuit slots. The
 * inputs are set in a fixed order, each step overriding the one before: opening defaults from the
 * full-load point, then the preset, then the user's own weights, ambients and other settings. The
 * optional log file is written before the outcome is judged. A failed log write changes the exit
 * code only when a result exists.
 */
#include "iplv_command.hpp"

#include <fmt/format.h>

#include "compressor.hpp"
#include "data_store.hpp"
#include "iplv.hpp"
#include "iplv_sheet.hpp"
#include "list_sheet.hpp"
#include "output.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "seasonal_commands.hpp"

namespace kelvra::cli {

namespace iplv = seasonal::iplv;

namespace {

// "maximum-cop", "Maximum COP" or 0..5
iplv::AirFlow ParseAirFlow(const std::string& text) {
    // Each name is accepted in lowercase, with spaces or with dashes, or as its index in plain
    // decimal: "Maximum COP", "maximum-cop" and that entry's index all match the same entry.
    // Anything else is a bad argument.
    const std::string wanted = Lower(text);
    for (std::size_t k = 0; k < iplv::kAirFlowNames.size(); ++k) {
        std::string name = Lower(iplv::kAirFlowNames[k]);
        std::string dashed = name;
        for (char& c : dashed)
            if (c == ' ') c = '-';
        if (wanted == name || wanted == dashed || wanted == std::to_string(k)) return static_cast<iplv::AirFlow>(k);
    }
    throw CliError(kExitBadArguments, fmt::format("unknown air flow \"{}\" (constant, stepped, minimum-delta-t, "
                                                  "constant-delta-t, minimum-power, maximum-cop)", text));
}

void Need(bool ok, const std::string& message) {
    if (!ok) throw CliError(kExitBadArguments, message);
}

}  // namespace

int ChillerRating(const GlobalOptions& global, const IplvOptions& o, std::ostream& out, std::ostream& err) {
    Need(!o.circuitA.empty() && o.circuitA.size() <= iplv::kCircuitSlots, "give one to four models of circuit A");
    Need(o.circuitB.size() <= iplv::kCircuitSlots, "circuit B takes up to four models");
    // Inferred from the lists when --configuration is absent. Any circuit B means two circuits,
    // several models in A mean one circuit, and a single model means a single compressor.
    iplv::Configuration configuration = !o.circuitB.empty()     ? iplv::Configuration::TwoCircuits
                                        : o.circuitA.size() > 1 ? iplv::Configuration::OneCircuit
                                                                : iplv::Configuration::Single;
    if (!o.configuration.empty()) {
        const std::string c = Lower(o.configuration);
        if (c == "single") configuration = iplv::Configuration::Single;
        else if (c == "one") configuration = iplv::Configuration::OneCircuit;
        else if (c == "two") configuration = iplv::Configuration::TwoCircuits;
        else throw CliError(kExitBadArguments, "--configuration is single, one or two");
    }
    // These checks run after any explicit --configuration, so it cannot contradict the lists
    // given, for example "single" with two models in A.
    Need(configuration != iplv::Configuration::Single || o.circuitA.size() == 1,
         "a single compressor takes one model");
    Need(configuration == iplv::Configuration::TwoCircuits || o.circuitB.empty(),
         "circuit B belongs to the two-circuit configuration");
    Need(o.weights.empty() || o.weights.size() == 4, "--weights takes four values");
    Need(o.ambients.empty() || o.ambients.size() == 4, "--ambients takes four values");
    Need(o.evaps.empty() || o.evaps.size() == 4, "--evaps takes four values");
    // The ranges are written so that a NaN fails them and is refused too.
    Need(o.cycling >= 0 && o.cycling <= 1, "--cycling is 0 to 1");
    Need(o.fanPercent >= 0 && o.fanPercent <= 100, "--fan-percent is 0 to 100");
    Need(o.waterPressureDrop >= 0 && o.waterPressureDrop <= 1000, "--water-drop is 0 to 1000 kPa");

    const auto store = OpenDatabase(global.database.empty() ? DefaultDatabaseFolder()
                                                            : std::filesystem::path(global.database),
                                    global.heatPumps, err);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    // Fills the circuit slots in the order the names were given; slots past the last name keep
    // their value-initialised state. A model found that is not a TComp becomes a null pointer
    // through dynamic_cast.
    const auto models = [&](const std::vector<std::string>& names) {
        iplv::Circuit circuit{};
        for (std::size_t k = 0; k < names.size(); ++k)
            circuit[k] = dynamic_cast<TComp*>(FindByName(*store, names[k], refrigerant, false));
        return circuit;
    };

    // the main window's point as the window takes it over
    PointOptions point;
    point.evap = o.evap;
    point.cond = o.cond;
    point.superheat = o.superheat;
    point.subcooling = o.subcooling;
    // The full-load point is always built in SI and compressor mode, then adjusted by
    // ChillerConditions for this refrigerant.
    const OperatingConditions conditions =
        iplv::ChillerConditions(MakeConditions(point, UnitSystem::SI, ActivityMode::Compressors), refrigerant);

    iplv::Inputs in = iplv::OpeningInputs(conditions, refrigerant, nullptr);
    in.configuration = configuration;
    in.circuitA = models(o.circuitA);
    in.circuitB = models(o.circuitB);
    const std::string preset = Lower(o.preset);
    const iplv::Preset* chosen = nullptr;
    // Lowercased preset names must match exactly. "chinese" is also accepted for the "Chinese
    // IPLV" preset.
    for (const iplv::Preset& p : iplv::kPresets)
        if (preset == Lower(p.name) || (preset == "chinese" && std::string(p.name) == "Chinese IPLV")) chosen = &p;
    Need(chosen != nullptr, "--preset is eseer, iplv or chinese");
    // Applied before the own weights and ambients so that those replace the preset's values rather
    // than being overwritten by them.
    iplv::ApplyPreset(in, *chosen);
    if (!o.weights.empty()) std::copy(o.weights.begin(), o.weights.end(), in.weights.begin());
    if (!o.ambients.empty()) std::copy(o.ambients.begin(), o.ambients.end(), in.ambients.begin());
    in.fanPercent = o.fanPercent;
    in.minimumCondensing = o.minimumCondensing;
    in.airFlow = ParseAirFlow(o.airFlow);
    // --min-td is refused outside minimum-delta-t. Without it, that air flow takes the full-load
    // condensing temperature minus the first ambient, e.g. 45 - 35 = 10 K, and other air flows
    // take 0.
    Need(!o.minimumDifference || in.airFlow == iplv::AirFlow::MinimumDeltaT,
         "--min-td applies to the minimum-delta-t air flow");
    // "Minimum Delta T" holds the full-load difference unless told otherwise
    in.minimumDifference = o.minimumDifference.value_or(
        in.airFlow == iplv::AirFlow::MinimumDeltaT ? in.condensing - in.ambients[0] : 0.0);
    in.cycling = o.cycling;
    const std::string chiller = Lower(o.chiller);
    if (chiller == "phe") in.chiller = iplv::Chiller::PlateHeatExchanger;
    else if (chiller == "shell") in.chiller = iplv::Chiller::ShellAndTube;
    else if (chiller == "rooftop") in.chiller = iplv::Chiller::Rooftop;
    else throw CliError(kExitBadArguments, "--chiller is phe, shell or rooftop");
    in.waterLeaving = o.waterLeaving;
    in.waterReturn = o.waterReturn;
    in.waterPressureDrop = o.waterPressureDrop;
    // Manual evaporating temperatures switch the automatic choice off; otherwise UpdateEvaporating
    // derives them for this refrigerant.
    if (!o.evaps.empty()) {
        in.automaticEvaporating = false;
        std::copy(o.evaps.begin(), o.evaps.end(), in.evaporating.begin());
    } else {
        iplv::UpdateEvaporating(in, refrigerant->id);
    }

    const iplv::Outcome outcome = iplv::Calculate(in, conditions, refrigerant);
    bool logWritten = true;
    // The log is written before the refused-input check, so it exists even when the inputs are
    // refused. A write failure is reported but does not stop the command.
    if (!o.logFile.empty()) {
        const IoStatus written = WriteFileSafely(o.logFile, iplv::LogText(outcome));
        if (!written.ok) {
            err << "kelvra-cli: " << written.FullText() << '\n';
            logWritten = false;
        }
    }
    // refused inputs: nothing to show but why
    if (outcome.errorIsMessage) throw CliError(kExitBadArguments, outcome.error);

    const Format format = global.OutputFormat();
    if (format == Format::Json) {
        out << iplv::OutcomeJson(in, outcome) << '\n';
    } else {
        const iplv::Grid grid = iplv::ResultGrid(in.configuration, &outcome);
        TextTable table;
        table.headings = grid.header;
        // An empty unit per column keeps the units row the same length as the headings.
        table.units = std::vector<std::string>(grid.header.size());
        table.rightAligned = std::vector<bool>(grid.header.size(), true);
        table.rightAligned[0] = false;
        table.rows = grid.rows;
        if (format == Format::Table)
            out << fmt::format("{} ({}), {} \u00B0C condensing at {} \u00B0C ambient, {} air flow\n",
                               TrimmedText(iplv::kConfigurationNames[static_cast<std::size_t>(in.configuration)]),
                               refrigerant->name, in.condensing, in.ambients[0],
                               iplv::kAirFlowNames[static_cast<std::size_t>(in.airFlow)]);
        table.Print(out, format);
        if (format == Format::Table) {
            for (const std::string& w : outcome.warnings) out << "Warning: " << w << '\n';
            if (outcome.hasResult) out << iplv::AnswerText(in, outcome) << '\n';
        }
    }
    // Reported after printing. A non-negative failedPoint picks, from kLoadPercent, the load
    // percentage of the point that failed.
    if (!outcome.hasResult) {
        const std::string where =
            outcome.failedPoint >= 0
                ? fmt::format("at the {:.0f}% point: ", iplv::kLoadPercent[static_cast<std::size_t>(outcome.failedPoint)])
                : std::string();
        err << "kelvra-cli: " << where << outcome.error << '\n';
        return kExitNoModel;
    }
    // kExitFailure only when the rating succeeded but the requested log could not be written.
    return logWritten ? kExitOk : kExitFailure;
}

}  // namespace kelvra::cli
