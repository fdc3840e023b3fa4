/*
 * Carries out the commands of kelvra-cli. One group lists the refrigerants, supplies, families,
 * custom families and models of the product database. The other evaluates models at an operating
 * point or picks one automatically. RunSelection is the shared path for the second group: it
 * checks every option that needs no database, opens the database (with the custom families of a
 * settings file when one is named), fills a SelectionDriver::Setup, and hands back a Selection
 * that holds the store, the custom-family source and the driver. EvaluateModels and SelectModel
 * then read the driver's candidates and print them as a table, tsv or json. Failures are thrown as
 * CliError with their exit code, and notes and warnings go to std::cerr.
 */
#include "commands.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <set>

#include "auto_select.hpp"
#include "candidates.hpp"
#include "data_store.hpp"
#include "settings_file.hpp"
#include "refrigerant.hpp"
#include "registry.hpp"
#include "selection_driver.hpp"
#include "status_text.hpp"

namespace kelvra::cli {

namespace {

namespace q = quantity;

// Opens the folder given by --database, or the default folder beside the executable when none is
// given. Database warnings go to std::cerr, and no custom-family source is passed.
std::unique_ptr<TdataStore> Open(const GlobalOptions& global) {
    return OpenDatabase(
        global.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(global.database),
        global.heatPumps, std::cerr);
}

// Prints with an indent of two spaces and ends with a newline, so that each JSON document fills
// whole lines.
void PrintJson(std::ostream& out, const Json& json) {
    out << json.dump(2) << '\n';
}

// Bit 0 marks the low range and bit 1 the medium range; all other bits are ignored. Mask 3 gives
// "LT+MT", 1 gives "LT", 2 gives "MT", and 0 or 4 gives an empty text.
std::string RangeText(std::uint16_t mask) {
    const bool low = (mask & 1u) != 0;
    const bool medium = (mask & 2u) != 0;
    return low && medium ? "LT+MT" : low ? "LT" : medium ? "MT" : "";
}

// Gives one word for each flag the model has, always in this fixed order, so list output stays
// stable; a model with no flags gives an empty list.
std::vector<std::string> Features(const TCModel& model) {
    std::vector<std::string> features;
    if (model.IsVariableSpeed()) features.push_back("variable speed");
    if (model.IsInverterDriven()) features.push_back("inverter");
    if (model.HasLoadControl()) features.push_back("load steps");
    if (model.HasVapourInjection()) features.push_back("vapour injection");
    if (model.IsCO2Transcritical()) features.push_back("CO2 transcritical");
    if (model.FirstOptionFlag()) features.push_back("preliminary data");
    return features;
}

// Puts ", " between the items, so {"a", "b"} gives "a, b" and an empty list gives "".
std::string JoinComma(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The first supply of a frequency.
const TSupply* FirstSupplyOf(const TdataStore& store, int frequency) {
    // Frequencies are only told apart as 60 or not 60, so asking for 50 Hz takes the first supply,
    // in store order, whose frequency is anything but 60.
    for (const auto& supply : store.Supplies())
        if ((supply->frequency == 60) == (frequency == 60)) return supply.get();
    // Reached only when no supply in the store is on the asked side of that split.
    throw CliError(kExitUnknownName, fmt::format("the database has no {} Hz supply", frequency));
}

// A missing frequency passes; a given one must be exactly 50 or 60.
void CheckFrequency(const std::optional<int>& frequency) {
    if (frequency && *frequency != 50 && *frequency != 60)
        throw CliError(kExitBadArguments, "the frequency is 50 or 60 (Hz)");
}

// The families a mode selects from unless the user names them; networking condensing units
// only when named, as they form a list of their own.
// Every family of the mode; for condensing units the ordinary ones, or the network ones when
// `model` names a network unit (the two are never candidates together).
FamilySelection DefaultFamilies(const TdataStore& store, ActivityMode mode,
                                const std::string& model = {}) {
    // The network-unit check below changes the set only in the condensing-unit mode; every other
    // mode keeps all the families of its mode.
    FamilySelection set = familiesOfMode(store, mode);
    if (mode != ActivityMode::CondensingUnits) return set;
    // Stays false unless a model is named and it matches the name of a network unit, compared
    // without regard to case.
    bool networkModel = false;
    for (const auto& unit : store.NetworkUnits())
        if (!model.empty() && Lower(unit->name) == Lower(model)) networkModel = true;
    // Keeps only the families whose network kind agrees with networkModel, so a named network unit
    // leaves only network families and anything else leaves only ordinary ones.
    for (const int code : set.Codes())
        if (TdataStore::IsNetworkFamily(code) != networkModel) set.Remove(code);
    return set;
}

// True as soon as one code in the set is a network family; an empty set gives false.
bool HasNetworkFamily(const FamilySelection& set) {
    for (const int code : set.Codes())
        if (TdataStore::IsNetworkFamily(code)) return true;
    return false;
}

// What resolving the operating point said, in words.
std::string ResolveProblem(std::int32_t status, const std::string& refrigerant) {
    // Maps the negative resolve statuses to a reason a user can act on; any status not listed is
    // shown as its number.
    switch (status) {
        // The library gives its saturation limits in kelvin and they are printed in °C; for
        // example, 233.15 K is printed as -40.0.
        case ResolvePropertyError:
            // the built-in library's range, where it knows the refrigerant
            if (const fluids::Fluid* f = fluids::Registry::instance().find(refrigerant))
                return fmt::format(
                    "the refrigerant's properties cannot be computed there (its saturation lines run "
                    "from {:.1f} to {:.1f} °C)",
                    f->T_min_saturation() - 273.15, f->T_max_saturation() - 273.15);
            // Used when the built-in library does not know the refrigerant by this name, so no
            // range can be quoted.
            return "the refrigerant's properties cannot be computed there (above its critical "
                   "point or below its triple point?)";
        case ResolveSuctionGasTooCold:
            return "the suction gas temperature lies below the evaporating temperature plus the "
                   "useful superheat";
        case ResolveUsefulAboveSuperheat:
            return "the useful superheat exceeds the superheat";
        default:
            return fmt::format("status {}", status);
    }
}


}  // namespace

// Runs in a fixed order. It first parses the mode, units and range, checks the frequency and the
// refrigerant, and builds the conditions, all without opening the database. Only then does it open
// the database, find the names and set up the driver. A bad option therefore fails with
// kExitBadArguments even when no database is present. When `automatic` is true, the call must
// carry the value the choice is made against.
Selection RunSelection(const GlobalOptions& global, const PointCommandOptions& options,
                       bool automatic) {
    Selection s;
    const FilterOptions& f = options.filters;
    // Everything that needs no database is checked first.
    s.mode = ParseMode(f.mode);
    s.units = ParseUnits(options.units);
    const int range = ParseRange(f.range);
    CheckFrequency(f.frequency);
    if (f.refrigerant.empty())
        throw CliError(kExitBadArguments, "give the refrigerant (--refrigerant)");
    // Built here, before the database is opened, so that values no point can have, and options
    // that do not apply in the mode, are refused straight away.
    const OperatingConditions conditions = MakeConditions(options.point, s.units, s.mode);
    if (automatic) {
        // Solenoid valves are chosen by pressure difference, and every other mode by capacity, so
        // each mode requires only its own figure.
        if (s.mode == ActivityMode::SolenoidValves && !options.point.pressureDifference)
            throw CliError(kExitBadArguments,
                           "give the required pressure difference (--pressure-difference)");
        if (s.mode != ActivityMode::SolenoidValves && !options.point.capacity)
            throw CliError(kExitBadArguments, "give the required capacity (--capacity)");
    }

    // A custom family needs the settings file that defines it, and it cannot be combined with
    // --families, because its members alone become the candidates.
    if (!f.customFamily.empty()) {
        if (f.settingsFile.empty())
            throw CliError(kExitBadArguments, "give the settings file that holds the family with --settings");
        if (!f.families.empty()) throw CliError(kExitBadArguments, "give --families or --custom-family, not both");
        // Kept in the Selection beside the store, which is given a pointer to it, so the source
        // stays alive as long as the store does.
        s.customFamilies = std::make_unique<SettingsFileCustomFamilies>(f.settingsFile);
        s.store = OpenDatabase(global.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(global.database),
                               global.heatPumps, std::cerr, s.customFamilies.get());
        // The source's problem is checked only after OpenDatabase has been given the source, and a
        // problem ends with kExitDatabase.
        if (!s.customFamilies->Problem().empty()) throw CliError(kExitDatabase, s.customFamilies->Problem());
    } else {
        s.store = Open(global);
    }
    const TdataStore& store = *s.store;
    // Stays null unless a custom family was asked for. Names are compared without regard to case,
    // and because the loop does not stop at the first match, the last family with a matching name
    // wins.
    TcustFam* own = nullptr;
    if (!f.customFamily.empty()) {
        for (const auto& family : store.CustomFamilies())
            if (Lower(family->name) == Lower(f.customFamily)) own = family.get();
        if (own == nullptr)
            throw CliError(kExitUnknownName, fmt::format("no custom family \"{}\" in {} (kelvra-cli families --custom "
                                                         "--settings FILE lists them)", f.customFamily, f.settingsFile));
        // The flag is set on the store's own family record, which the driver later reads through
        // the store.
        own->selected = true;  // its members alone are the candidates
    }
    SelectionDriver::Setup setup;
    setup.mode = s.mode;
    setup.unitSystem = s.units;
    setup.conditions = conditions;
    setup.refrigerant = FindRefrigerant(store, f.refrigerant);
    // A named supply is used as given. Otherwise the first supply of --frequency is taken, or of
    // 50 Hz when no frequency is given.
    setup.supply = !f.supply.empty() ? FindSupply(store, f.supply)
                                     : FirstSupplyOf(store, f.frequency.value_or(50));
    // Can fail only for a named supply, because a supply found by FirstSupplyOf already has the
    // asked frequency.
    if (f.frequency && (setup.supply->frequency == 60) != (*f.frequency == 60))
        throw CliError(kExitBadArguments, fmt::format("supply {} is not a {} Hz supply",
                                                      setup.supply->name, *f.frequency));
    // The order of precedence is: a custom family (leaving the mode's own selection empty), then
    // the defaults when no families are named, then the named families. The model name is passed
    // to DefaultFamilies so that naming a network unit switches to the network families.
    setup.families.forMode(s.mode) = own != nullptr      ? FamilySelection{}
                                     : f.families.empty() ? DefaultFamilies(store, s.mode, options.model)
                                                          : ParseFamilies(store, f.families, s.mode);
    setup.autoSelect = automatic;
    setup.rangeFilter = range;
    if (s.mode == ActivityMode::CondensingUnits) {
        // Network units are selected on their own: with a network family among the families,
        // the ordinary condensing units are not candidates. Say so rather than drop them
        // silently.
        const FamilySelection& set = setup.families.forMode(s.mode);
        // Filled only when a network family is present, so a selection of ordinary families alone
        // prints no note.
        std::vector<std::string> left;
        if (HasNetworkFamily(set))
            for (const int code : set.Codes())
                if (!TdataStore::IsNetworkFamily(code)) left.push_back(std::to_string(code));
        if (!left.empty())
            fmt::print(std::cerr,
                       "kelvra-cli: note: network units are selected on their own; the "
                       "condensing-unit families {} are left out\n",
                       fmt::join(left, ", "));
    }

    // The driver is built on the store held in this same Selection, and setUp must come before any
    // other call on it.
    s.driver = std::make_unique<SelectionDriver>(store);
    s.driver->setUp(setup);
    // The range applies wherever the candidate query knows it, not only where the window shows
    // its box.
    s.driver->layoutForMode();
    // The range is changed only when one was asked for and the driver, after its layout, holds a
    // different one; this avoids a redundant change.
    if (range != kRangeAll && s.driver->rangeFilter() != range) s.driver->changeRange(range);

    // A negative resolve status means the point cannot be rated with this refrigerant at all, so
    // the command stops with the reason rather than rating every candidate.
    if (s.driver->resolveStatus() < 0) {
        throw CliError(
            kExitBadArguments,
            fmt::format("the operating point cannot be used with {}: {}", setup.refrigerant->name,
                        ResolveProblem(s.driver->resolveStatus(), setup.refrigerant->name)));
    }
    // A liquid temperature above the bubble point at the condensing pressure (easily typed a
    // few kelvin below the dew point of a blend that glides) is no liquid: said, not refused,
    // as the window takes it.
    if (const OperatingConditions& c = s.driver->conditions(); c.liquidTempGiven && c.subcooling < -0.005)
        fmt::print(std::cerr,
                   "kelvra-cli: warning: the liquid temperature lies {:.2f} {} above the bubble point at the "
                   "condensing pressure ({:.2f} {}): the liquid line would carry vapour\n",
                   ToDisplay(q::TemperatureDifference, s.units, -c.subcooling),
                   UnitLabel(q::TemperatureDifference, s.units),
                   ToDisplay(q::LiquidTemp, s.units, c.liquidTemp + c.subcooling), UnitLabel(q::LiquidTemp, s.units));
    // An empty candidate list ends with kExitNoModel. In a heat-pump mode with no heat pumps
    // loaded, the message also points to --heat-pumps.
    if (s.driver->candidates().empty()) {
        // Checked only in the heat-pump modes, where an empty heat-pump list is the likeliest
        // cause.
        const bool noHeatPumps = IsHeatPumpMode(s.mode) && store.HeatPumps().empty();
        throw CliError(kExitNoModel,
                       fmt::format("no {} for {} at {} in these families{}", ModeName(s.mode),
                                   setup.refrigerant->name, setup.supply->name,
                                   noHeatPumps ? " (no heat pumps are loaded: give a heat-pump "
                                                 "file with --heat-pumps)"
                                               : ""));
    }
    // The store, the source and the driver sit behind unique_ptrs, so moving the Selection out
    // leaves them at the same addresses.
    return s;
}

namespace {

// Whether the one-model view shows a load or speed row: where the model has the setting (load
// steps; variable speed or an inverter) or does not run at full load and nominal speed. Asked
// for by name, they are always shown.
bool ShowsSetting(const TCModel& model, QuantityCode code, bool named) {
    // Columns named by the user are always shown. Otherwise the load and speed rows appear only
    // when they say something about this model, and every other quantity passes.
    if (named) return true;
    // Shows the load row when the model has load control or was solved below full load.
    if (code == q::Load) return model.HasLoadControl() || RunsAtPartLoad(model);
    if (code == q::Speed)
        return model.IsVariableSpeed() || model.IsInverterDriven() || RunsOffNominalSpeed(model);
    return true;
}

// A model's results one per line: heading, value, unit.
void PrintModel(std::ostream& out, const TCModel& model, const std::vector<QuantityColumn>& columns,
                UnitSystem units, ActivityMode mode, bool automatic, bool named) {
    // Status words are empty for some statuses, and then the status line shows the number alone.
    const std::string words = statusWords(model.Status(), mode, automatic);
    fmt::print(out, "Model: {}\n", model.name);
    fmt::print(out, "Status: {}{}\n", model.Status(), words.empty() ? "" : " " + words);
    TextTable table;
    table.headings = {"Quantity", "Value", "Unit"};
    table.rightAligned = {false, true, false};
    for (const QuantityColumn& c : columns) {
        // The first check drops quantities the model does not give, and the second drops load and
        // speed rows that say nothing about the model. Only the remaining rows are printed.
        if (!Gives(model, c.code, mode)) continue;  // asked for, but not given by this model
        if (!ShowsSetting(model, c.code, named)) continue;
        table.rows.push_back({c.heading, ResultText(model, c.code, units, mode), c.unit});
    }
    // Always printed as a table, whatever the output format, because the callers use this view
    // only for text output.
    table.Print(out, Format::Table);
}

// The refrigerant, supply and mode, then the operating point in lines no wider than the screen.
void PrintConditions(std::ostream& out, const SelectionDriver& driver, UnitSystem units) {
    // Wraps the condition items greedily: items on a line are joined by three spaces, and a new
    // line is started when adding the next item would pass kScreenWidth. Were the width 80, a
    // 70-column line and a 10-column item would give 70 + 3 + 10 = 83, so the line is printed
    // first. An item that is wider than the screen on its own still goes on a line by itself.
    fmt::print(out, "Refrigerant: {}   Supply: {}   Mode: {}\n", driver.refrigerant()->name,
               driver.supply()->name, ModeName(driver.activityMode()));
    std::string line;
    for (const auto& [name, value] : ConditionLines(
             driver.conditions(), units, driver.isTranscritical(), driver.activityMode())) {
        const std::string item = name + " " + value;
        if (!line.empty() && TextWidth(line) + 3 + TextWidth(item) > kScreenWidth) {
            fmt::print(out, "{}\n", line);
            line.clear();
        }
        if (!line.empty()) line += "   ";
        line += item;
    }
    // Prints the last, unfinished line, and then a blank line that separates the conditions from
    // the results below.
    fmt::print(out, "{}\n\n", line);
}

// The shared head of the JSON output of evaluate and select, so both commands describe the
// refrigerant, supply, mode, units, database and conditions in the same way.
Json HeaderJson(const char* command, const SelectionDriver& driver, UnitSystem units) {
    Json j;
    j["command"] = command;
    j["refrigerant"] = driver.refrigerant()->name;
    j["supply"] = driver.supply()->name;
    j["mode"] = ModeName(driver.activityMode());
    j["units"] = UnitsName(units);
    j["database"] = driver.store().VersionLabel();
    j["conditions"] = ConditionsJson(driver.conditions(), units, driver.activityMode());
    return j;
}

}  // namespace

// JSON gives the critical temperature in °C and the critical pressure in bar, as its keys say,
// with full precision; the table rounds both to two decimals.
int ListRefrigerants(const GlobalOptions& global, std::ostream& out) {
    const Format format = global.OutputFormat();
    const auto store = Open(global);
    if (format == Format::Json) {
        Json list = Json::array();
        for (const auto& r : store->Refrigerants()) {
            Json j;
            j["code"] = r->id;
            j["name"] = r->name;
            // The one-character basis is turned into a string so that JSON shows it as text rather
            // than as a number.
            j["basis"] = std::string(1, r->basis);
            j["critical_temperature_C"] = r->criticalTemperature;
            j["critical_pressure_bar"] = r->criticalPressure;
            list.push_back(std::move(j));
        }
        PrintJson(out, list);
        return kExitOk;
    }
    TextTable table;
    table.headings = {"Code", "Refrigerant", "Basis", "Critical temperature", "Critical pressure"};
    table.units = {"", "", "", "\u00B0C", "bar"};
    table.rightAligned = {true, false, false, true, true};
    for (const auto& r : store->Refrigerants()) {
        table.rows.push_back({std::to_string(r->id), r->name, std::string(1, r->basis),
                              fmt::format("{:.2f}", r->criticalTemperature),
                              fmt::format("{:.2f}", r->criticalPressure)});
    }
    table.Print(out, format);
    return kExitOk;
}

// The frequency is checked before the database is opened. Supplies are filtered with the same 60
// or not-60 split as FirstSupplyOf. The JSON list and the table are both built, and only the one
// for the output format is printed.
int ListSupplies(const GlobalOptions& global, std::optional<int> frequency, std::ostream& out) {
    const Format format = global.OutputFormat();
    CheckFrequency(frequency);
    const auto store = Open(global);
    Json list = Json::array();
    TextTable table;
    table.headings = {"Number", "Supply", "Frequency", "Voltage", "Phases"};
    table.units = {"", "", "Hz", "V", ""};
    table.rightAligned = {true, false, true, true, true};
    for (const auto& s : store->Supplies()) {
        if (frequency && (s->frequency == 60) != (*frequency == 60)) continue;
        Json j;
        j["number"] = s->id;
        j["name"] = s->name;
        j["frequency_Hz"] = s->frequency;
        j["voltage_V"] = s->voltage;
        j["phases"] = s->phases;
        list.push_back(std::move(j));
        table.rows.push_back({std::to_string(s->id), s->name, std::to_string(s->frequency),
                              fmt::format("{:g}", s->voltage), fmt::format("{:g}", s->phases)});
    }
    if (format == Format::Json)
        PrintJson(out, list);
    else
        table.Print(out, format);
    return kExitOk;
}

// Without a mode every family is listed, and the Compressors mode only fills `admitted`, which is
// not used then. With a mode, a family must have the mode's kind and belong to the families of
// that mode. This takes familiesOfMode directly, so network condensing families are listed, unlike
// in DefaultFamilies.
int ListFamilies(const GlobalOptions& global, const std::string& modeText, std::ostream& out) {
    const Format format = global.OutputFormat();
    const bool filtered = !modeText.empty();
    const ActivityMode mode = filtered ? ParseMode(modeText) : ActivityMode::Compressors;
    const auto store = Open(global);
    const FamilySelection admitted = familiesOfMode(*store, mode);
    Json list = Json::array();
    TextTable table;
    table.headings = {"Kind", "Code", "Category", "Family", "Caption"};
    table.rightAligned = {false, true, true, false, false};
    for (const auto& f : store->Families()) {
        if (filtered && (f->kind != familyKindFor(mode) || !admitted.Contains(f->code))) continue;
        const std::string caption = store->FamilyCaption(*f, f->kind);
        Json j;
        j["kind"] = std::string(1, f->kind);
        j["code"] = f->code;
        j["category"] = f->category;
        j["name"] = f->name;
        j["caption"] = caption;
        list.push_back(std::move(j));
        table.rows.push_back({std::string(1, f->kind), std::to_string(f->code),
                              fmt::format("{:g}", f->category), f->name, caption});
    }
    if (format == Format::Json)
        PrintJson(out, list);
    else
        table.Print(out, format);
    return kExitOk;
}

int ListCustomFamilies(const GlobalOptions& global, const std::string& settingsFile, std::ostream& out) {
    // The settings file must be named and must be a regular file. The error_code overload reports
    // a failed check as false instead of throwing.
    if (settingsFile.empty()) throw CliError(kExitBadArguments, "give the settings file that holds them with --settings");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settingsFile, ec))
        throw CliError(kExitBadArguments, fmt::format("no settings file {}", settingsFile));
    const SettingsFileCustomFamilies source(settingsFile);
    (void)source.CustomFamilies();
    // The source reads its families once (the call just above) before its problem is checked, so a
    // damaged settings file ends with kExitDatabase before the database is opened.
    if (!source.Problem().empty()) throw CliError(kExitDatabase, source.Problem());
    const auto store = OpenDatabase(
        global.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(global.database),
        global.heatPumps, std::cerr, &source);
    Json list = Json::array();
    TextTable table;
    table.headings = {"Kind", "Category", "Family", "Members"};
    table.rightAligned = {false, true, false, false};
    for (const auto& f : store->CustomFamilies()) {
        std::string members;
        Json names = Json::array();
        for (const TCModel* m : f->Members()) {
            // Each member is named with its refrigerant in parentheses when it has one, so the
            // same model name listed under two refrigerants can be told apart.
            const std::string name = m->name + (m->refrigerant != nullptr ? " (" + m->refrigerant->name + ")" : "");
            members += (members.empty() ? "" : ", ") + name;
            names.push_back(name);
        }
        list.push_back({{"kind", std::string(1, f->kind)}, {"category", f->category}, {"name", f->name}, {"members", names}});
        table.rows.push_back({std::string(1, f->kind), fmt::format("{:g}", f->category), f->name, members});
    }
    if (global.OutputFormat() == Format::Json)
        PrintJson(out, list);
    else
        table.Print(out, global.OutputFormat());
    return kExitOk;
}

// Lists models without rating them. A missing --refrigerant means every refrigerant, and a missing
// --supply means every supply of --frequency, or all supplies. The candidate query runs once for
// each refrigerant and supply pair.
int ListModels(const GlobalOptions& global, const FilterOptions& f, std::ostream& out) {
    const Format format = global.OutputFormat();
    const ActivityMode mode = ParseMode(f.mode);
    const int range = ParseRange(f.range);
    CheckFrequency(f.frequency);
    const auto store = Open(global);

    std::vector<Trefrigerant*> refrigerants;
    if (!f.refrigerant.empty()) {
        refrigerants.push_back(FindRefrigerant(*store, f.refrigerant));
    } else {
        for (const auto& r : store->Refrigerants()) refrigerants.push_back(r.get());
    }
    std::vector<const TSupply*> supplies;
    if (!f.supply.empty()) {
        supplies.push_back(FindSupply(*store, f.supply));
    } else {
        for (const auto& s : store->Supplies())
            if (!f.frequency || (s->frequency == 60) == (*f.frequency == 60))
                supplies.push_back(s.get());
    }
    // Without --families the defaults are taken, and since no model is passed there, only the
    // ordinary condensing families are used in that mode.
    const FamilySelection families = f.families.empty() ? DefaultFamilies(*store, mode)
                                                        : ParseFamilies(*store, f.families, mode);

    std::vector<TCModel*> models;
    std::set<const TCModel*> seen;
    for (Trefrigerant* refrigerant : refrigerants) {
        for (const TSupply* supply : supplies) {
            CandidateFilter filter;
            filter.refrigerantCode = refrigerant->id;
            // Network units are asked for only in the condensing-unit mode, and only when a
            // network family was chosen.
            filter.network = mode == ActivityMode::CondensingUnits && HasNetworkFamily(families);
            filter.supplyCode = supply->id;
            filter.families = families;
            filter.rangeIndex = range;
            filter.mode = mode;
            for (TCModel* model : selectCandidates(*store, filter)) {
                // --name matches any part of the model name, without regard to case.
                if (!f.name.empty() && Lower(model->name).find(Lower(f.name)) == std::string::npos)
                    continue;
                // A model found under several refrigerant and supply pairs is listed once, at the
                // place where it was first found.
                if (seen.insert(model).second) models.push_back(model);
            }
        }
    }

    Json list = Json::array();
    TextTable table;
    table.headings = {"Model", "Refrigerant", "Supply", "Family", "Range", "Features"};
    for (const TCModel* model : models) {
        const std::string refrigerant = model->refrigerant ? model->refrigerant->name : "";
        const std::string supply = model->supply ? model->supply->name : "";
        const std::string family = model->family ? model->family->name : "";
        const std::string rangeText = RangeText(store->ApplicationMask(*model));
        const std::vector<std::string> features = Features(*model);
        Json j;
        j["name"] = model->name;
        j["refrigerant"] = refrigerant;
        j["supply"] = supply;
        j["family"] = family;
        // A model without a family gives null here, rather than a made-up code.
        j["family_code"] = model->family ? Json(model->family->code) : Json();
        j["range"] = rangeText;
        j["features"] = features;
        list.push_back(std::move(j));
        table.rows.push_back(
            {model->name, refrigerant, supply, family, rangeText, JoinComma(features)});
    }
    if (format == Format::Json)
        PrintJson(out, list);
    else
        table.Print(out, format);
    return kExitOk;
}

// Rates the candidates at the point without choosing one. Models come from --model (every
// candidate whose name matches without regard to case), or in the order of --sort, or in the
// driver's order.
int EvaluateModels(const GlobalOptions& global, const PointCommandOptions& options,
                   std::ostream& out) {
    const Format format = global.OutputFormat();
    Selection s = RunSelection(global, options, false);
    SelectionDriver& driver = *s.driver;

    // Which models, in which order.
    std::vector<TCModel*> models;
    if (!options.model.empty()) {
        for (TCModel* model : driver.candidates())
            if (Lower(model->name) == Lower(options.model)) models.push_back(model);
        if (models.empty()) {
            throw CliError(kExitUnknownName,
                           fmt::format("no model \"{}\" among the {} for {} at {} (see: kelvra-cli "
                                       "models --refrigerant {} --supply \"{}\" --mode {})",
                                       options.model, ModeName(s.mode), driver.refrigerant()->name,
                                       driver.supply()->name, driver.refrigerant()->name,
                                       driver.supply()->name, ModeName(s.mode)));
        }
    } else if (!options.sort.empty()) {
        SelectionList& list = driver.list();
        if (Lower(options.sort) == "name") {
            // Sorting by name passes the negative of the list's fixed-column count to sortBy.
            list.sortBy(-list.fixedCount());
        } else {
            const auto sortColumns =
                ColumnsNamed(options.sort, s.mode, s.units, driver.conditions());
            // Any other sort key becomes the list's only column; the first column that
            // ChooseColumns finds under the key name is the one sorted on.
            list.setColumns({ListColumn{'P', sortColumns.front().code}});
            list.sortBy(0);
        }
        // order() gives indices into items(), read here in sorted order.
        for (const int i : list.order())
            models.push_back(list.items()[static_cast<std::size_t>(i)].model);
    } else {
        models = driver.candidates();
    }
    // One model in a table is shown one quantity a line, with every quantity it gives; a table
    // of several shows the key quantities unless --columns says otherwise; tsv and json give
    // every quantity.
    const bool oneModelView = models.size() == 1 && format == Format::Table;
    const bool named = !options.columns.empty();
    // The second argument asks for the key quantities only; it is true just for a table of several
    // models.
    const std::vector<QuantityColumn> columns =
        ChooseColumns(options.columns, format == Format::Table && !oneModelView, models, s.mode,
                      s.units, driver.conditions());

    if (format == Format::Json) {
        Json j = HeaderJson("evaluate", driver, s.units);
        Json list = Json::array();
        for (const TCModel* model : models)
            list.push_back(ModelJson(*model, columns, s.units, s.mode, false));
        j["models"] = std::move(list);
        PrintJson(out, j);
        return kExitOk;
    }
    // Tsv output carries no conditions header, so every line can be read as data.
    if (format == Format::Table) PrintConditions(out, driver, s.units);
    if (oneModelView) {
        PrintModel(out, *models.front(), columns, s.units, s.mode, false, named);
        return kExitOk;
    }
    TextTable table;
    // Limited to the screen width only with the default columns; columns the user named are
    // printed in full.
    if (!named) table.maxWidth = kScreenWidth;
    table.headings = {"Model", "Status"};
    table.units = {"", ""};
    table.rightAligned = {false, true};
    for (const QuantityColumn& c : columns) {
        table.headings.push_back(c.heading);
        table.units.push_back(c.unit);
        table.rightAligned.push_back(true);
    }
    table.headings.push_back("Status text");
    table.units.push_back("");
    for (const TCModel* model : models) {
        std::vector<std::string> row = {model->name, std::to_string(model->Status())};
        for (const QuantityColumn& c : columns)
            row.push_back(ResultText(*model, c.code, s.units, s.mode));
        row.push_back(statusWords(model->Status(), s.mode, false));
        table.rows.push_back(std::move(row));
    }
    table.Print(out, format);
    return kExitOk;
}

// Chooses a model automatically and prints it with the candidates. The output is printed even when
// no model qualifies, but the command then ends with kExitNoModel and the reason goes to `err`.
int SelectModel(const GlobalOptions& global, const PointCommandOptions& options, std::ostream& out,
                std::ostream& err) {
    const Format format = global.OutputFormat();
    Selection s = RunSelection(global, options, true);
    SelectionDriver& driver = *s.driver;
    const TCModel* chosen = driver.selectedModel();
    // The driver had candidates, yet it may still have chosen none.
    if (chosen == nullptr) throw CliError(kExitNoModel, "no model could be chosen");
    // A model qualifies only when it could be rated (status 0 or more) and does not fall below the
    // requirement.
    const bool qualifies =
        chosen->Status() >= 0 && chosen->Status() != model_status::BelowRequirement;
    const bool named = !options.columns.empty();
    const std::vector<QuantityColumn> columns =
        ChooseColumns(options.columns, false, {const_cast<TCModel*>(chosen)}, s.mode, s.units,
                      driver.conditions());
    // The figure the choice is made against: pressure difference for solenoid valves, heating
    // capacity in the heat-pump modes, and cooling capacity otherwise.
    const QuantityColumn valueColumn =
        MakeColumn(s.mode == ActivityMode::SolenoidValves ? q::PressureDifference
                   : (s.mode == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(s.mode))
                       ? q::HeatingCapacity
                       : q::CoolingCapacity,
                   s.units, s.mode, driver.conditions());

    if (format == Format::Json) {
        Json j = HeaderJson("select", driver, s.units);
        j["qualifies"] = qualifies;
        // The threshold is worked out in SI and converted to the chosen units. Adding 0.0 turns a
        // negative zero into a plain zero, so JSON never shows -0.
        j["threshold"] =
            ToDisplay(valueColumn.code, s.units, selectionThreshold(s.mode, driver.conditions())) +
            0.0;
        j["chosen"] = ModelJson(*chosen, columns, s.units, s.mode, true);
        Json candidates = Json::array();
        for (const TCModel* model : driver.candidates()) {
            Json c;
            c["name"] = model->name;
            c["status"] = model->Status();
            // A candidate whose status is not valid has no selection value, and shows null
            // instead.
            c["selection_value"] =
                IsValidStatus(model->Status())
                    ? Json(ToDisplay(valueColumn.code, s.units, model->SelectionValue(s.mode)) +
                           0.0)
                    : Json();
            const auto load = LoadPercent(*model);
            const auto speed = SpeedRpm(*model);
            c["load_percent"] = load ? Json(*load) : Json();
            c["speed_rpm"] = speed ? Json(*speed) : Json();
            candidates.push_back(std::move(c));
        }
        j["candidates"] = std::move(candidates);
        PrintJson(out, j);
    } else if (format == Format::Tsv) {
        // Every candidate a line, the chosen one marked, with every quantity (or the named ones).
        const std::vector<QuantityColumn> all = ChooseColumns(options.columns, false, driver.candidates(), s.mode,
                                                              s.units, driver.conditions());
        // Has the same layout as the evaluate table, with a "*" column that marks the chosen
        // model.
        TextTable table;
        table.headings = {"Chosen", "Model", "Status"};
        table.units = {"", "", ""};
        table.rightAligned = {false, false, true};
        for (const QuantityColumn& c : all) {
            table.headings.push_back(c.heading);
            table.units.push_back(c.unit);
            table.rightAligned.push_back(true);
        }
        table.headings.push_back("Status text");
        table.units.push_back("");
        for (const TCModel* model : driver.candidates()) {
            std::vector<std::string> row = {model == chosen ? "*" : "", model->name, std::to_string(model->Status())};
            for (const QuantityColumn& c : all) row.push_back(ResultText(*model, c.code, s.units, s.mode));
            row.push_back(statusWords(model->Status(), s.mode, false));
            table.rows.push_back(std::move(row));
        }
        table.Print(out, format);
    } else {
        // Reached for every format other than json and tsv; only the table format adds the
        // conditions, the choice line and the candidate list.
        if (format == Format::Table) {
            PrintConditions(out, driver, s.units);
            // The choice in a line, with the load and speed it was solved for.
            if (IsValidStatus(chosen->Status())) {
                fmt::print(out, "Chosen: {}{}: {} {}\n\n", chosen->name, RunningText(*chosen),
                           ResultText(*chosen, valueColumn.code, s.units, s.mode),
                           valueColumn.unit);
            }
        }
        PrintModel(out, *chosen, columns, s.units, s.mode, true, named);
        if (format == Format::Table) {
            out << "\nCandidates (* chosen):\n";
            const std::vector<TCModel*>& candidates = driver.candidates();
            const auto any = [&candidates](bool (*test)(const TCModel&)) {
                return std::any_of(candidates.begin(), candidates.end(),
                                   [test](const TCModel* m) { return test(*m); });
            };
            // Load and speed columns are added only when some candidate runs at part load or off
            // its nominal speed, so a plain list stays narrow.
            std::vector<QuantityColumn> settings;
            if (any(RunsAtPartLoad))
                settings.push_back(MakeColumn(q::Load, s.units, s.mode, driver.conditions()));
            if (any(RunsOffNominalSpeed))
                settings.push_back(MakeColumn(q::Speed, s.units, s.mode, driver.conditions()));
            TextTable table;
            table.maxWidth = kScreenWidth;
            table.headings = {"", "Model", valueColumn.heading};
            table.units = {"", "", valueColumn.unit};
            table.rightAligned = {false, false, true};
            for (const QuantityColumn& c : settings) {
                table.headings.push_back(c.heading);
                table.units.push_back(c.unit);
                table.rightAligned.push_back(true);
            }
            table.headings.push_back("Status");
            table.units.push_back("");
            table.rightAligned.push_back(true);
            table.headings.push_back("Status text");
            table.units.push_back("");
            table.rightAligned.push_back(false);
            for (const TCModel* model : candidates) {
                std::vector<std::string> row = {
                    model == chosen ? "*" : "", model->name,
                    ResultText(*model, valueColumn.code, s.units, s.mode)};
                for (const QuantityColumn& c : settings)
                    row.push_back(ResultText(*model, c.code, s.units, s.mode));
                row.push_back(std::to_string(model->Status()));
                // Passes true for an automatic choice, so the status words are those of select.
                row.push_back(statusWords(model->Status(), s.mode, true));
                table.rows.push_back(std::move(row));
            }
            table.Print(out, format);
        }
    }
    // Status below 0 means that not even the chosen model could be rated. Otherwise the largest
    // model was shown even though it falls short.
    if (!qualifies) {
        if (chosen->Status() < 0) {
            fmt::print(err,
                       "kelvra-cli: no candidate can be rated at this point; {} is shown ({})\n",
                       chosen->name, statusWords(chosen->Status(), s.mode, true));
        } else {
            fmt::print(err, "kelvra-cli: no model exceeds {}; the largest, {}, is shown\n",
                       s.mode == ActivityMode::SolenoidValves
                           ? std::string("the required pressure difference")
                           : std::string("98 % of the required capacity"),
                       chosen->name);
        }
        // Ends with kExitNoModel even though a model was printed, so a script can tell that no
        // model meets the requirement.
        return kExitNoModel;
    }
    return kExitOk;
}

}  // namespace kelvra::cli
