// kelvra-cli: Kelvra's command-line front end for batch work and automation.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli_support.hpp"
#include "commands.hpp"
#include "iplv_command.hpp"
#include "pack_commands.hpp"
#include "fit_command.hpp"
#include "hp_seasonal_command.hpp"
#include "scop_command.hpp"
#include "seasonal_commands.hpp"
#include "fluid_commands.hpp"

namespace {

using namespace kelvra::cli;

// Text CLI11 prints after the generated help of the program. The exit codes it lists are the kExit
// values that Run and the commands return.
constexpr const char* kFooter = R"(
Exit codes:
  0  success
  1  unexpected failure
  2  bad arguments: unknown command or option, missing or malformed value, an option the mode
     does not use, an operating point that cannot exist (evaporating not below condensing or
     ambient, below absolute zero, beyond the refrigerant's range)
  3  the product database, the property libraries or the heat-pump file given with
     --heat-pumps cannot be used
  4  unknown name: refrigerant, supply, family or model not in the database
  5  no model: no candidate for the filters, or (select) none reaches the requirement -- the
     largest model is still printed

What each mode takes as its operating point:
  compressors, heat-pump-compressors, valves and controls: --evap and --cond (or their
    pressures), --superheat or --return-gas, --subcooling or --liquid
  units (condensing units): --evap and --ambient (the air around the condenser, default
    32 degC); each unit finds its own condensing temperature, and --cond is refused
  brine-water-heat-pumps, air-water-heat-pumps: --source (brine inlet or air on) and
    --water-out; default B0/W35 and A7/W35. The heat pumps are read from hpump7.ZQV in the
    database folder unless --heat-pumps names another heat-pump file.

A table of several models shows the key quantities (and load and speed where a model runs at
part load or off its nominal speed) in 120 columns; --columns all shows every quantity,
--columns capacity,cop,... the ones named. tsv and json give every quantity, load and speed
unless --columns names others; json always gives each model's load_percent and speed_rpm.

Examples (on the shipped sample database):
  kelvra-cli refrigerants
  kelvra-cli supplies --frequency 60
  kelvra-cli families --mode compressors
  kelvra-cli models --refrigerant R404A --supply 380/420V-3-50
  kelvra-cli evaluate -r R404A --evap -10 --cond 40 --superheat 10 --subcooling 0
  kelvra-cli evaluate -r R404A --evap -10 --cond 40 --columns all --format tsv
  kelvra-cli evaluate -r R404A --units imperial --evap 14 --cond 104 --model KSH-434 --json
  kelvra-cli evaluate -m units -r R404A --evap -10 --ambient 32
  kelvra-cli evaluate -m brine-water-heat-pumps -r R407C --source 0 --water-out 35
  kelvra-cli select -r R404A --evap -10 --cond 45 --return-gas 20 --capacity 10
  kelvra-cli select -r R744 --evap -10 --cond-pressure 90 --gas-cooler-outlet 35 --capacity 20
  kelvra-cli select -m air-water-heat-pumps -r R410A --source 2 --capacity 5
  kelvra-cli pack -r R404A --evap -10 --cond 45 --capacity 60 --compressors 4 --models 2
  kelvra-cli network -r R404A --evap -10 --ambient 32 --total 40 --sizing units --unit-count 3

--database, --heat-pumps, --format and --json may stand before or after the command. The
product database is read from the folder "data" beside this program unless --database names
another; the refrigerant property libraries are loaded from beside this program.)";

// --- telling what on the command line was not understood ---

std::size_t EditDistance(const std::string& a, const std::string& b) {
    // Levenshtein distance kept in a single row. row[j] holds the cost of turning the first i
    // characters of a into the first j of b, and every insertion, deletion or substitution costs
    // one. For example, "evaluat" to "evaluate" is 1 and "selcet" to "select" is 2.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal starts as the previous row's first cell, the cost for j-1 before this row
        // overwrites it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // The old row[j] becomes the diagonal for j+1, because it is overwritten on this pass.
            diagonal = above;
        }
    }
    // The last cell of the final row is the distance between the whole strings; an empty a gives
    // b's length.
    return row[b.size()];
}

// The one of `names` closest to what was typed, when it is close enough to be a slip; empty
// otherwise.
std::string Closest(const std::string& typed, const std::vector<std::string>& names) {
    std::string best;
    // A match must be at most max(2, length/3) edits away, since the comparison is strict.
    // "--evpa" (6 characters) allows 2, so "--evap" at distance 2 is offered; a 12-character word
    // allows 4. On a tie the earlier name wins.
    std::size_t bestDistance = std::max<std::size_t>(2, typed.size() / 3) + 1;
    for (const std::string& name : names) {
        // Case is ignored on both sides, so "Evaluate" matches "evaluate" at distance 0.
        const std::size_t d = EditDistance(Lower(typed), Lower(name));
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    // Empty when no name is within the limit, and the callers then add no "did you mean".
    return best;
}

// The options of a command as they are typed: "--evap", "-e".
std::vector<std::string> OptionNames(const CLI::App& app) {
    // Both spellings of each option are offered, long with "--" and short with "-", so either kind
    // of slip can be matched.
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

// An option rather than a value: "-10" and "-.5" are negative numbers.
bool LooksLikeOption(const std::string& word) {
    // A dash followed by a digit or a dot is a negative number such as -10 or -.5, and a lone "-"
    // is not taken as an option. The cast to unsigned char keeps isdigit defined for non-ASCII
    // bytes.
    return word.size() > 1 && word[0] == '-' &&
           !std::isdigit(static_cast<unsigned char>(word[1])) && word[1] != '.';
}

std::string JoinNames(const std::vector<std::string>& names) {
    // Comma-separated with no trailing separator; an empty list gives empty text.
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// What to say about the words of the command line that no command or option took: the first
// unknown option, else the unknown command or the stray value, with what it may have meant.
std::string UnexpectedWords(const CLI::App& app, const std::vector<CLI::App*>& commands,
                            const std::vector<std::string>& words) {
    // The first parsed subcommand, if any, decides which help is pointed to and whose options
    // count as known.
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    const CLI::App* command = parsed.empty() ? nullptr : parsed.front();
    const std::string help = command != nullptr
                                 ? fmt::format("kelvra-cli {} --help", command->get_name())
                                 : std::string("kelvra-cli --help");
    for (const std::string& word : words) {
        // An option-like word is reported before anything else, because a mistyped option is what
        // leaves the other words unconsumed.
        if (!LooksLikeOption(word)) continue;
        // The name is compared without any "=value" part, so "--evpa=5" is matched as "--evpa".
        const std::string name = word.substr(0, word.find('='));
        // The program's own options always count as known, since fallthrough lets them follow the
        // command.
        std::vector<std::string> known = OptionNames(app);
        if (command != nullptr) {
            const std::vector<std::string> own = OptionNames(*command);
            known.insert(known.end(), own.begin(), own.end());
        }
        std::string text = command != nullptr
                               ? fmt::format("unknown option {} for {}", name, command->get_name())
                               : fmt::format("unknown option {}", name);
        // A single letter is too short to guess from.
        const std::string guess = name.rfind("--", 0) == 0 ? Closest(name, known) : std::string();
        if (!guess.empty()) text += fmt::format("; did you mean {}?", guess);
        return text + fmt::format(" (see: {})", help);
    }
    // Reached only when no word looks like an option. The list must not be empty, since front()
    // needs a word, and Run checks that before calling.
    const std::string& word = words.front();
    // With no command parsed, the first leftover word was meant as the command, so the command
    // names are searched and listed.
    if (command == nullptr) {
        std::vector<std::string> names;
        for (const CLI::App* c : commands) names.push_back(c->get_name());
        std::string text = fmt::format("unknown command \"{}\"", word);
        const std::string guess = Closest(word, names);
        if (!guess.empty()) text += fmt::format("; did you mean {}?", guess);
        return text + fmt::format(" (one of: {})", JoinNames(names));
    }
    // A command was parsed, so the word is a positional value that command does not take.
    return fmt::format("unexpected argument \"{}\" for {} (see: {})", word, command->get_name(),
                       help);
}

// Adds an option whose value, when given, goes into an optional.
template <class T>
CLI::Option* Optional(CLI::App* app, const std::string& name, std::optional<T>& target,
                      const std::string& help) {
    // The callback runs only when the option is given, so an absent option leaves the optional
    // empty and the command can apply its own default. target is captured by reference and must
    // outlive parsing, which the locals of Run do.
    return app->add_option_function<T>(
        name, [&target](const T& value) { target = value; }, help);
}

// Shared by models, evaluate, select and pack, so the filter options have the same spelling and
// help in each.
void AddFilters(CLI::App* app, FilterOptions& f, bool refrigerantRequired) {
    auto* r = app->add_option("-r,--refrigerant", f.refrigerant,
                              "Refrigerant by name (R134a) or database code");
    // Rating commands pass true and need a refrigerant; models passes false and may run over all
    // of them.
    if (refrigerantRequired) r->required();
    // capture_default_str shows the field's current value, its default, in the help.
    app->add_option("-m,--mode", f.mode,
                    "What is selected: compressors, units (condensing units), "
                    "heat-pump-compressors, expansion-valves, solenoid-valves, "
                    "head-pressure-controls, filter-driers, brine-water-heat-pumps, "
                    "air-water-heat-pumps (or 0..8)")
        ->capture_default_str();
    app->add_option("-s,--supply", f.supply,
                    "Electrical supply by name (400V-3-50) or number; default: the first supply "
                    "of the frequency");
    // An optional, so an omitted frequency can be told apart from an explicit 50.
    Optional(app, "--frequency", f.frequency, "50 or 60 (Hz); default 50");
    app->add_option("-f,--families", f.families,
                    "Families by code or name, comma-separated; default: every family the mode "
                    "selects from");
    app->add_option("--range", f.range, "Application range: all, lt, mt, both")
        ->capture_default_str();
}

// Shared by evaluate, select and pack. Every point value is an optional, so a command can see
// which of the alternative inputs was given: temperature or pressure, superheat or return gas,
// subcooling or liquid.
void AddPoint(CLI::App* app, PointCommandOptions& o) {
    app->add_option("-u,--units", o.units,
                    "Unit system of the values given and shown: si (degC, K, kW, bar), imperial "
                    "(degF, degF difference, kBtu/h, psi) or kcal")
        ->capture_default_str();
    PointOptions& p = o.point;
    Optional(app, "-e,--evap", p.evap,
             "Evaporating temperature (dew point; mid point for mid-point blends); not for heat "
             "pumps");
    Optional(app, "--evap-pressure", p.evapPressure, "Evaporating pressure, absolute, instead");
    Optional(app, "-c,--cond", p.cond,
             "Condensing temperature; not for condensing units (see --ambient) or heat pumps");
    Optional(app, "--cond-pressure", p.condPressure,
             "Condensing (or CO2 gas-cooler) pressure, absolute, instead");
    Optional(app, "--ambient", p.ambient,
             "Condensing units (--mode units): temperature of the air around the condenser, from "
             "which each unit finds its condensing temperature; default 32 degC");
    Optional(app, "--source", p.source,
             "Heat pumps: source inlet temperature -- brine inlet (brine-water-heat-pumps, "
             "default 0 degC) or air on (air-water-heat-pumps, default 7 degC)");
    Optional(app, "--water-out", p.waterOut,
             "Heat pumps: heated water outlet temperature; default 35 degC");
    auto* superheat = Optional(app, "--superheat", p.superheat, "Suction superheat; default 10 K");
    auto* returnGas = Optional(app, "--return-gas", p.returnGas, "Suction gas return temperature");
    // CLI11 treats giving both of an excluded pair as a parse error, so superheat and return-gas
    // temperature never arrive together; the same holds for subcooling and liquid below.
    superheat->excludes(returnGas);
    auto* subcooling =
        Optional(app, "--subcooling", p.subcooling, "Liquid subcooling; default 0 K");
    auto* liquid = Optional(app, "--liquid", p.liquid, "Liquid temperature");
    subcooling->excludes(liquid);
    Optional(app, "--gas-cooler-outlet", p.gasCoolerOutlet,
             "Gas-cooler outlet temperature of a transcritical CO2 point");
    Optional(app, "-q,--capacity", p.capacity,
             "Required capacity (heating capacity for heat "
             "pumps and heat-pump compressors)");
    Optional(app, "--pressure-difference", p.pressureDifference,
             "Required pressure difference of solenoid valves");
    Optional(app, "--speed", p.speed,
             "Speed of variable-speed and inverter models, rpm (select solves it for the "
             "required capacity)");
    Optional(app, "--load", p.load,
             "Load of compressors with load steps, % (33..100; select solves it for the "
             "required capacity)");
    // A plain string here, so the "all" or comma-separated list is passed on as typed.
    app->add_option("--columns", o.columns,
                    "Quantities to show: all, or comma-separated keys or codes (capacity, power, "
                    "cop, current, mass_flow, heating_capacity, condensing_temperature, load, "
                    "speed, ...); default: the key quantities in a table, every quantity in tsv "
                    "and json");
}

int Run(int argc, char** argv) {
    CLI::App app{
        "Kelvra 7 command line: refrigerant properties, product listings, ratings of "
        "models at an operating point and the choice of a model by required capacity.",
        "kelvra-cli"};
    // Exactly one subcommand must be given; none, or two, is a parse error.
    app.require_subcommand(1);
    // fallthrough hands options the subcommand does not know on to the main program. This is what
    // lets --database, --heat-pumps, --format and --json stand after the command.
    app.fallthrough();
    app.footer(kFooter);

    // Filled during parsing and passed to every command.
    GlobalOptions global;
    app.add_option("--database", global.database,
                   "Product database folder (default: \"data\" beside kelvra-cli)");
    app.add_option("--heat-pumps", global.heatPumps,
                   "Heat-pump file of the heat-pump modes (default: hpump7.ZQV in the database "
                   "folder, when it is there)");
    app.add_option("--format", global.format, "Output: table, tsv or json")->capture_default_str();
    app.add_flag("--json", global.json, "Output JSON (the same as --format json)");

    auto* fluids = app.add_subcommand("fluids", "List the refrigerants the property library knows");

    auto* sat = app.add_subcommand("saturation",
                                   "Saturation pressures and liquid enthalpy of one refrigerant");
    std::string fluid;
    // The defaults, -40 to 60 °C by 10 K, give eleven rows.
    double from = -40, to = 60, step = 10;
    // A required positional, so "saturation R134a" names the fluid without an option.
    sat->add_option("fluid", fluid, "Refrigerant name, e.g. R134a, R404A, R744")->required();
    sat->add_option("--from", from, "First temperature, \u00B0C")->capture_default_str();
    sat->add_option("--to", to, "Last temperature, \u00B0C")->capture_default_str();
    sat->add_option("--step", step, "Temperature step, K")->capture_default_str();

    auto* refrigerants =
        app.add_subcommand("refrigerants", "List the refrigerants of the product database");

    auto* supplies = app.add_subcommand("supplies", "List the electrical supplies");
    // Stays empty unless --frequency is given.
    std::optional<int> supplyFrequency;
    Optional(supplies, "--frequency", supplyFrequency, "Only the supplies of 50 or 60 Hz");

    auto* families = app.add_subcommand("families", "List the product families");
    std::string familyMode;
    families->add_option("-m,--mode", familyMode, "Only the families a mode selects from");
    // --custom turns families into a listing of the settings file's own families; the dispatch
    // tests it before the plain listing.
    bool customFamilies = false;
    std::string familySettings;
    families->add_flag("--custom", customFamilies, "The user's own families of a settings file instead");
    families->add_option("--settings", familySettings, "The settings file (kelvra71.ini) that holds them");

    auto* models = app.add_subcommand(
        "models",
        "List the models that pass the filters (every refrigerant and supply unless given)");
    FilterOptions modelFilters;
    AddFilters(models, modelFilters, false);
    models->add_option("--name", modelFilters.name, "Only models whose name contains this text");

    auto* evaluate =
        app.add_subcommand("evaluate", "Rate every candidate (or one model) at an operating point");
    PointCommandOptions evaluateOptions;
    // evaluate and select pass true and need a refrigerant, while models above passes false.
    AddFilters(evaluate, evaluateOptions.filters, true);
    AddPoint(evaluate, evaluateOptions);
    evaluate->add_option("--model", evaluateOptions.model,
                         "Only this model (name, without regard "
                         "to case)");
    evaluate->add_option("--sort", evaluateOptions.sort,
                         "Order by a quantity key (failed models last) or by name; default: "
                         "database order");

    auto* select = app.add_subcommand(
        "select", "Choose the model closest to a required capacity among those above 98 % of it");
    PointCommandOptions selectOptions;
    AddFilters(select, selectOptions.filters, true);
    AddPoint(select, selectOptions);
    // Only select takes a user's own family and its settings file.
    select->add_option("--custom-family", selectOptions.filters.customFamily,
                       "Choose among the members of the user's own family of this name instead");
    select->add_option("--settings", selectOptions.filters.settingsFile,
                       "The settings file (kelvra71.ini) that holds the user's own families");

    auto* locations = app.add_subcommand("locations", "List the climate locations with their bins' range, hours and sources");

    auto* season = app.add_subcommand(
        "seasonal", "Annual energy, seasonal efficiency and running cost of a model over a climate location's bins");
    SeasonalOptions seasonOptions;
    season->add_option("-m,--mode", seasonOptions.mode, "compressors or units")->capture_default_str();
    season->add_option("-r,--refrigerant", seasonOptions.refrigerant, "Refrigerant by name or database code")->required();
    season->add_option("--model", seasonOptions.model, "The compressor or condensing unit (a network's master)")->required();
    season->add_option("--count", seasonOptions.count, "A pack of this many identical compressors")->capture_default_str();
    season->add_option("--slave", seasonOptions.slave, "A network: the slave units' model");
    season->add_option("--slaves", seasonOptions.slaves, "A network: the number of slave units");
    season->add_option("-l,--location", seasonOptions.location, "Climate location (default: the first; see locations)");
    // The seasonal point values are optionals, so omitted ones keep the command's own defaults
    // that the help names.
    Optional(season, "-e,--evap", seasonOptions.point.evap, "Evaporating temperature, \u00B0C");
    Optional(season, "--superheat", seasonOptions.point.superheat, "Suction superheat, K (default 10)");
    Optional(season, "--return-gas", seasonOptions.point.returnGas, "Suction gas return temperature, \u00B0C, instead");
    Optional(season, "--subcooling", seasonOptions.point.subcooling, "Liquid subcooling, K (default 0)");
    Optional(season, "--capacity", seasonOptions.point.capacity,
             "Design day load, kW (default 20; a pack's or a network's whole load)");
    season->add_option("--night-load", seasonOptions.nightPercent, "Night load, % of the day load")->capture_default_str();
    season->add_option("--above", seasonOptions.above, "Condensing temperature above the ambient, K (compressors)")
        ->capture_default_str();
    season->add_option("--min-cond", seasonOptions.minimumCondensing,
                       "Minimum condensing temperature, \u00B0C (raised to the model's lowest)")
        ->capture_default_str();
    season->add_option("--day-price", seasonOptions.dayPrice, "Electricity price by day, per kWh")->capture_default_str();
    season->add_option("--night-price", seasonOptions.nightPrice, "Electricity price by night (default: the day price)");
    Optional(season, "--b-min-cond", seasonOptions.bMinimumCondensing, "Option B: its own minimum condensing temperature, \u00B0C");
    Optional(season, "--b-evap", seasonOptions.bEvap, "Option B: its own evaporating temperature, \u00B0C");
    Optional(season, "--b-subcooling", seasonOptions.bSubcooling, "Option B: its own subcooling, K");
    season->add_option("--b-refrigerant", seasonOptions.bRefrigerant, "Option B: the same model in another refrigerant");
    season->add_option("--loads", seasonOptions.loadsFile,
                       "Custom loads: lines \"bin,day load kW,night %\" (-1 or empty: the design load)");

    auto* chiller = app.add_subcommand(
        "iplv", "Part-load rating (ESEER, IPLV, Chinese IPLV) of an air-cooled chiller of one or two compressor circuits");
    IplvOptions iplvOptions;
    chiller->add_option("-r,--refrigerant", iplvOptions.refrigerant, "Refrigerant by name or database code")->required();
    // delimiter(',') lets one option take "A,B,C" as separate model names. Circuit A is required,
    // while circuit B may be left empty.
    chiller->add_option("-a,--circuit-a", iplvOptions.circuitA,
                        "Circuit A's compressors (one for a single compressor), up to four")
        ->required()
        ->delimiter(',');
    chiller->add_option("-b,--circuit-b", iplvOptions.circuitB, "Circuit B's compressors, up to four")->delimiter(',');
    chiller->add_option("--configuration", iplvOptions.configuration,
                        "single, one or two (circuits); default: from the models given");
    chiller->add_option("--preset", iplvOptions.preset, "eseer, iplv or chinese: weights, ambients and name")
        ->capture_default_str();
    // Values in load order 100, 75, 50 and 25 %; ChillerRating refuses any other count.
    chiller->add_option("--weights", iplvOptions.weights, "Own weights at 100,75,50,25 %")->delimiter(',');
    chiller->add_option("--ambients", iplvOptions.ambients, "Own ambient temperatures at 100,75,50,25 %, °C")
        ->delimiter(',');
    chiller->add_option("--evaps", iplvOptions.evaps,
                        "Evaporating temperatures at 100,75,50,25 %, °C (manual; default: from the water leaving)")
        ->delimiter(',');
    chiller->add_option("-e,--evap", iplvOptions.evap,
                        "Evaporating temperature at full load, °C (the automatic choice follows the water leaving "
                        "temperature instead for R410A, R290 and R600a, except in a rooftop unit)")
        ->capture_default_str();
    chiller->add_option("-c,--cond", iplvOptions.cond, "Condensing temperature at full load, °C")->capture_default_str();
    Optional(chiller, "--superheat", iplvOptions.superheat, "Suction superheat, K (default 10)");
    Optional(chiller, "--subcooling", iplvOptions.subcooling, "Liquid subcooling, K (default 0)");
    chiller->add_option("--fan-percent", iplvOptions.fanPercent, "Fan power at full load, % of compressor power")
        ->capture_default_str();
    chiller->add_option("--min-cond", iplvOptions.minimumCondensing, "Minimum condensing temperature, °C")
        ->capture_default_str();
    chiller->add_option("--air-flow", iplvOptions.airFlow,
                        "constant, stepped, minimum-delta-t, constant-delta-t, minimum-power or maximum-cop")
        ->capture_default_str();
    // An optional, so ChillerRating can tell an omitted --min-td from 0 and apply its full-load
    // default.
    Optional(chiller, "--min-td", iplvOptions.minimumDifference,
             "Minimum condensing-to-ambient difference, K (minimum-delta-t; default: the full-load one)");
    chiller->add_option("--cycling", iplvOptions.cycling, "Cycling coefficient, 0 to 1")->capture_default_str();
    chiller->add_option("--chiller", iplvOptions.chiller, "phe, shell or rooftop")->capture_default_str();
    chiller->add_option("--water-leaving", iplvOptions.waterLeaving, "Water leaving temperature, °C")
        ->capture_default_str();
    chiller->add_option("--water-return", iplvOptions.waterReturn, "Water return temperature, °C")
        ->capture_default_str();
    chiller->add_option("--water-drop", iplvOptions.waterPressureDrop, "Water pressure drop, kPa")->capture_default_str();
    chiller->add_option("--log", iplvOptions.logFile, "Write the calculation's log to this file");

    auto* scopCommand = app.add_subcommand(
        "scop", "SCOPon of a heat pump by the bin method of EN 14825 over a reference heating season");
    ScopOptions scopOptions;
    scopCommand->add_option("--heat-pump", scopOptions.heatPump, "The heat pump, by name")->required();
    scopCommand->add_option("--climate", scopOptions.climate, "warmer, average or cooler")->capture_default_str();
    scopCommand->add_option("--application", scopOptions.application, "low, medium, high or very-high (35 to 65 \u00B0C)")
        ->capture_default_str();
    scopCommand->add_option("--outlet", scopOptions.outlet, "fixed or variable outlet temperature")->capture_default_str();
    // --load and --bivalent are optionals, so the command can tell whether either was given.
    Optional(scopCommand, "--load", scopOptions.load, "Design load Pdesignh, kW (a variable-speed heat pump: default 10)");
    Optional(scopCommand, "--bivalent", scopOptions.bivalent,
             "Bivalent temperature, \u00B0C: the design load from the capacity there (default: the climate's)");
    scopCommand->add_option("--cycling", scopOptions.cycling, "Cycling coefficient Cc, 0.9 to 1")->capture_default_str();
    scopCommand->add_option("--log", scopOptions.logFile, "Write the bin table to this tab-separated file");

    auto* pumpSeason = app.add_subcommand(
        "hp-seasonal",
        "A heat pump's seasonal figure over a climate location's bins, heating and hot water (not the EN 14825 SCOP)");
    HpSeasonalOptions pumpOptions;
    // A reference into pumpOptions, so each option below writes straight into the Inputs the
    // command receives, and their current values are the defaults shown in help.
    kelvra::seasonal::hp::Inputs& pin = pumpOptions.inputs;
    pumpSeason->add_option("--heat-pump", pumpOptions.heatPump, "The heat pump, by name")->required();
    pumpSeason->add_option("-l,--location", pumpOptions.location, "Climate location (default: the first; see locations)");
    pumpSeason->add_option("--demand", pin.demand, "Design heat load of the building, kW")->capture_default_str();
    pumpSeason->add_option("--at-ambient", pin.atAmbient, "Outdoor temperature of the design heat load, \u00B0C")
        ->capture_default_str();
    pumpSeason->add_option("--max-ambient", pin.maxAmbient, "No space heating at or above this, \u00B0C")->capture_default_str();
    pumpSeason->add_option("--indoor", pin.indoor, "Indoor temperature, \u00B0C")->capture_default_str();
    // A flag: present means compensated outlet control, absent leaves constant.
    pumpSeason->add_flag("--compensated", pin.compensated, "Compensated outlet control (default: constant)");
    pumpSeason->add_option("--water-outlet", pin.heatWater, "Heating water outlet at the design ambient, \u00B0C")
        ->capture_default_str();
    pumpSeason->add_option("--design-ambient", pin.designAmbient, "Outdoor temperature of that outlet, \u00B0C")
        ->capture_default_str();
    pumpSeason->add_option("--min-outlet", pin.minFlow, "Lowest compensated outlet, \u00B0C")->capture_default_str();
    pumpSeason->add_option("--reduction", pin.reduction, "Compensation, K of outlet per K outdoors")->capture_default_str();
    pumpSeason->add_option("--dhw-load", pin.dhwLoad, "Domestic hot water load, kW (0: none)")->capture_default_str();
    pumpSeason->add_option("--dhw-outlet", pin.dhwOutlet, "Hot water outlet, \u00B0C")->capture_default_str();
    pumpSeason->add_option("--brine-return", pin.brineReturn, "Source of a brine/water heat pump, \u00B0C")
        ->capture_default_str();

    auto* fit = app.add_subcommand(
        "fit", "Fit a compressor's rating polynomials (EN 12900 form) to its performance table and write them to a file");
    FitCommandOptions fitOptions;
    fit->add_option("-m,--mode", fitOptions.mode, "compressors or heat-pump-compressors")->capture_default_str();
    fit->add_option("-r,--refrigerant", fitOptions.refrigerant, "Refrigerant by name or database code")->required();
    fit->add_option("--supply", fitOptions.supply, "Supply by name or number (default: the model's first)");
    fit->add_option("--model", fitOptions.model, "The compressor")->required();
    // The standard selects the rating conditions the polynomials are fitted at.
    fit->add_option("--standard", fitOptions.standard, "en or ari: the rating conditions")->capture_default_str();
    fit->add_option("--units", fitOptions.units, "si or imperial (kcal writes SI)")->capture_default_str();
    // Required, since the fitted coefficients are written only to this file.
    fit->add_option("-o,--output", fitOptions.output, "The coefficient file to write")->required();

    auto* packCommand = app.add_subcommand(
        "pack", "Suggest a compressor pack of a number of compressors of one, two or three models for a required "
                "capacity (or total a pack given by model names)");
    PackOptions packOptions;
    AddFilters(packCommand, packOptions.selection.filters, true);
    AddPoint(packCommand, packOptions.selection);
    // Registered through AddFilters and AddPoint above, so pack takes the same filters and
    // operating point as select, plus its own options.
    packCommand->add_option("-n,--compressors", packOptions.compressors, "Number of compressors in the pack");
    packCommand->add_option("--models", packOptions.models, "Number of different models: 1, 2, 3, or more (one "
                                                            "compressor at a time)")
        ->capture_default_str();
    Optional(packCommand, "--minimum", packOptions.minimum,
             "Two or three models: the smallest capacity a model of the pack may have");
    // Given, it describes the pack by hand as MODEL[:COUNT] items instead of asking for a
    // suggestion.
    packCommand->add_option("--add", packOptions.add,
                            "The pack by hand instead of a suggestion: MODEL[:COUNT],... (e.g. KSR-030:2,KSR-050)");
    packCommand->add_option("--xls", packOptions.xls, "Write the pack's spreadsheet text file (tab-separated)");

    auto* networkCommand = app.add_subcommand(
        "network", "Networks of condensing units (a master and one to three slaves) for a total required capacity");
    NetworkOptions networkOptions;
    networkCommand->add_option("-r,--refrigerant", networkOptions.refrigerant, "Refrigerant by name or database code")
        ->required();
    networkCommand->add_option("-s,--supply", networkOptions.supply, "Supply by name or number (default: the first 50 Hz)");
    networkCommand->add_option("-u,--units", networkOptions.units, "si, imperial or kcal")->capture_default_str();
    Optional(networkCommand, "-e,--evap", networkOptions.point.evap, "Evaporating temperature");
    Optional(networkCommand, "--ambient", networkOptions.point.ambient, "Air around the condensers; default 32 degC");
    auto* netSuperheat = Optional(networkCommand, "--superheat", networkOptions.point.superheat, "Suction superheat; default 10 K");
    auto* netReturn = Optional(networkCommand, "--return-gas", networkOptions.point.returnGas, "Suction gas return temperature");
    // As with AddPoint, superheat and return-gas temperature cannot both be given.
    netSuperheat->excludes(netReturn);
    networkCommand->add_option("--total", networkOptions.total, "Total required capacity")->capture_default_str();
    Optional(networkCommand, "--base", networkOptions.baseLoad,
             "A base load the master's first step must suit (not with --sizing modulated)");
    // --steps and --unit-count only matter with their own sizing, as their help says; each keeps a
    // default shown in help.
    networkCommand->add_option("--sizing", networkOptions.sizing, "steps, units or modulated")->capture_default_str();
    networkCommand->add_option("--steps", networkOptions.steps, "Number of capacity steps (2..8) with --sizing steps")
        ->capture_default_str();
    networkCommand->add_option("--unit-count", networkOptions.unitCount, "Number of units (2..4) with --sizing units")
        ->capture_default_str();
    networkCommand->add_option("--range", networkOptions.range, "Application range: all, lt, mt, both")
        ->capture_default_str();
    // An optional, so an omitted --pick leaves the preselected row to the command.
    Optional(networkCommand, "--pick", networkOptions.pick, "The row (1..) written with --xls; default the preselected one");
    networkCommand->add_option("--title", networkOptions.title, "The network's title in the text file");
    networkCommand->add_option("--xls", networkOptions.xls, "Write the network's spreadsheet text file");

    // Used only for the unknown-command message: a subcommand missing from this list is neither
    // suggested nor listed there.
    const std::vector<CLI::App*> commands = {fluids,   sat,       refrigerants, supplies,    families,
                                             models,   evaluate,  select,       locations,   season,
                                             chiller,  scopCommand, pumpSeason, fit,         packCommand,
                                             networkCommand};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A ParseError whose exit code is 0, such as the one --help raises, is not a failure:
        // app.exit prints the help and returns 0.
        if (e.get_exit_code() == 0)
            return app.exit(e) == 0 ? kExitOk : kExitBadArguments;  // --help
        // Words that nothing took come first: a mistyped option or command also leaves required
        // ones missing, which would only mislead.
        std::vector<std::string> words = app.remaining(true);
        // The "--" separator is not a mistyped word, so it is dropped before reporting.
        words.erase(std::remove(words.begin(), words.end(), std::string("--")), words.end());
        if (!words.empty()) {
            // stdout is flushed first, so anything already printed appears before the message.
            std::cout.flush();
            std::cerr << "kelvra-cli: " << UnexpectedWords(app, commands, words) << '\n';
            return kExitBadArguments;
        }
        // With no leftover words, CLI11's own message is printed, for example for a missing
        // required option.
        app.exit(e);
        return kExitBadArguments;
    }

    // Only one subcommand can be set after parsing, so the first true test dispatches. That
    // command's return value becomes the exit code.
    if (*fluids) return list_fluids(std::cout, global.OutputFormat());
    if (*sat) return saturation_table(fluid, from, to, step, global.OutputFormat(), std::cout, std::cerr);
    if (*refrigerants) return ListRefrigerants(global, std::cout);
    if (*supplies) return ListSupplies(global, supplyFrequency, std::cout);
    // Tested before the plain families line so that --custom takes this branch.
    if (*families && customFamilies) return ListCustomFamilies(global, familySettings, std::cout);
    if (*families) return ListFamilies(global, familyMode, std::cout);
    if (*models) return ListModels(global, modelFilters, std::cout);
    if (*evaluate) return EvaluateModels(global, evaluateOptions, std::cout);
    if (*select) return SelectModel(global, selectOptions, std::cout, std::cerr);
    if (*locations) return ListLocations(global, std::cout, std::cerr);
    if (*season) return SeasonalEfficiency(global, seasonOptions, std::cout, std::cerr);
    if (*chiller) return ChillerRating(global, iplvOptions, std::cout, std::cerr);
    if (*scopCommand) return HeatPumpScop(global, scopOptions, std::cout, std::cerr);
    if (*pumpSeason) return HeatPumpSeasonal(global, pumpOptions, std::cout, std::cerr);
    if (*fit) return FitPolynomials(global, fitOptions, std::cout, std::cerr);
    if (*packCommand) return PackCommand(global, packOptions, std::cout, std::cerr);
    if (*networkCommand) return NetworkCommand(global, networkOptions, std::cout, std::cerr);
    // Reached only if none of the tested subcommands was parsed.
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // A CliError carries its own exit code, while any other standard exception is an
        // unexpected failure returning kExitFailure. Each is printed with the program's name
        // prefix.
        return Run(argc, argv);
    } catch (const CliError& e) {
        // stdout is flushed first so partial output precedes the error message.
        std::cout.flush();
        std::cerr << "kelvra-cli: " << e.what() << '\n';
        return e.code();
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "kelvra-cli: unexpected failure: " << e.what() << '\n';
        return kExitFailure;
    }
}
