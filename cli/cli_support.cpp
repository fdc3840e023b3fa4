/*
 * Turns command-line text into an opened product database, looked-up records and an operating
 * point. OpenDatabase loads the property library, checks the folder, builds the store and then
 * loads its heat pumps through LoadHeatPumps. The Find and Parse functions accept a name or a
 * whole number and, when nothing matches, throw a CliError that lists what the database or table
 * offers. MakeConditions first refuses options the mode cannot use, then fills either the
 * heat-pump point or the refrigerant point, then the settings shared by all modes. Every refusal
 * is a CliError carrying an exit code.
 */
#include "cli_support.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "candidates.hpp"
#include "data_store.hpp"
#include "heat_pump_file.hpp"
#include "property_library.hpp"
#include "standard_points.hpp"
#include "unit.hpp"

namespace kelvra::cli {

namespace {

// Temperature compares the value against this only after converting it from the display unit, so
// the limit holds in every unit system.
constexpr double kAbsoluteZero = -273.15;   // degC
// Also the fixed superheat HeatPumpPoint writes, whatever options were given.
constexpr double kDefaultSuperheat = 10.0;  // K, the EN 12900 rating superheat
// Both load limits are inclusive in MakeConditions: 33 and 100 are accepted, 32 and 101 are
// refused.
constexpr std::int32_t kLowestLoad = 33;    // %
constexpr std::int32_t kHighestLoad = 100;
// The range check runs on the unrounded input, so 0.6 rpm is refused even though it would round to
// 1.
constexpr double kHighestSpeed = 12000;  // rpm

// One row of the table that ParseMode reads names from and ModeName writes names from.
struct ModeName_ {
    ActivityMode mode;
    const char* name;
};
// The order here is the order the error message of ParseMode lists the names in; modes missing
// from it are shown by ModeName as their number.
constexpr std::array<ModeName_, 9> kModes{{
    {ActivityMode::Compressors, "compressors"},
    {ActivityMode::CondensingUnits, "units"},
    {ActivityMode::HeatPumpCompressors, "heat-pump-compressors"},
    {ActivityMode::ExpansionValves, "expansion-valves"},
    {ActivityMode::SolenoidValves, "solenoid-valves"},
    {ActivityMode::HeadPressureControls, "head-pressure-controls"},
    {ActivityMode::FilterDriers, "filter-driers"},
    {ActivityMode::BrineWaterHeatPumps, "brine-water-heat-pumps"},
    {ActivityMode::AirWaterHeatPumps, "air-water-heat-pumps"},
}};

// The whole text must be the number: from_chars takes no leading blanks or plus sign, so "12a", "
// 12" and "+12" give nothing, as does a value that overflows long. "-3" is accepted.
std::optional<long> WholeNumber(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Only spaces and tabs are removed, at both ends; an all-blank text gives an empty string, e.g. "
// R404A\t" becomes "R404A".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Separates items with ", " and gives an empty string for an empty list.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Refuses NaN and both infinities, naming the option in the message.
double Finite(double value, const char* what) {
    if (!std::isfinite(value))
        throw CliError(kExitBadArguments, fmt::format("{} must be a number", what));
    return value;
}

// The check is made after conversion, because display units can put absolute zero at another
// number.
double Temperature(double value, UnitSystem units, const char* what) {
    const double t = FromDisplay(quantity::CondensingTemp, units, Finite(value, what));
    if (t < kAbsoluteZero)
        throw CliError(kExitBadArguments, fmt::format("{} lies below absolute zero", what));
    return t;
}

// NaN is already refused by Finite, so the negated comparison only catches zero and negatives; the
// value is returned unconverted for the caller to convert.
double Positive(double value, const char* what) {
    if (!(Finite(value, what) > 0))
        throw CliError(kExitBadArguments, fmt::format("{} must be above 0", what));
    return value;
}

}  // namespace

std::string Lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::filesystem::path DefaultDatabaseFolder() {
    return std::filesystem::path(InstallationFolder()) / "data";
}

// Checks run in order: property library, folder, then store, so a missing library is reported even
// when the folder is also wrong.
std::unique_ptr<TdataStore> OpenDatabase(const std::filesystem::path& folder,
                                         const std::string& heatPumpFile, std::ostream& warnings,
                                         const CustomFamilySource* customFamilies) {
    const LoadedPropertyLibraries loaded = LoadPropertyLibraries();
    if (!loaded.general) {
        throw CliError(kExitDatabase,
                       fmt::format("the property library {} could not be loaded from {}",
                                   PropertyLibraryFileName(PropertyLibraryKind::General),
                                   InstallationFolder()));
    }
    std::error_code ec;
    // The error_code overload turns an unreadable path into false rather than an exception.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw CliError(kExitDatabase,
                       fmt::format("no product database folder {} (give one with --database)",
                                   folder.string()));
    }
    auto store = std::make_unique<TdataStore>(DatabaseSources{folder, customFamilies});
    if (store->Missing() || !store->Valid()) {
        std::string problems;
        const auto& list = store->Problems();
        // At most five problems are listed; with eight, five lines follow plus "... and 3 more".
        for (std::size_t i = 0; i < list.size() && i < 5; ++i) problems += "\n  " + list[i];
        if (list.size() > 5) problems += fmt::format("\n  ... and {} more", list.size() - 5);
        throw CliError(kExitDatabase,
                       fmt::format("the product database in {} is not usable{}", folder.string(),
                                   problems.empty() ? std::string() : ":" + problems));
    }
    // The caller receives ownership of the store with its heat pumps already loaded.
    LoadHeatPumps(*store, heatPumpFile, warnings);
    return store;
}

void LoadHeatPumps(TdataStore& store, const std::string& file, std::ostream& warnings) {
    // An explicitly given file is held to stricter rules: a fault that would only warn for the
    // default file throws for a given one.
    const bool given = !file.empty();
    const std::filesystem::path path =
        given ? std::filesystem::path(file) : store.DataFolder() / kDefaultHeatPumpFileName;
    const UserHeatPumpLoad load = store.LoadUserHeatPumps(path);
    if (!load.found) {
        if (given)
            throw CliError(kExitDatabase, fmt::format("no heat-pump file {}", path.string()));
        // The default file is optional, so its absence passes silently.
        return;  // a database without heat pumps of its own
    }
    if (!load.ok()) {
        if (given)
            throw CliError(kExitDatabase,
                           fmt::format("the heat-pump file cannot be used: {}", load.error));
        fmt::print(warnings, "kelvra-cli: warning: no heat pumps: {}\n", load.error);
        return;
    }
    // Nothing was dropped, so no warning is needed.
    if (load.dropped == 0) return;
    // Only a given file whose every heat pump was dropped is an error; the default file in that
    // case only warns below.
    if (given && load.loaded == 0) {
        throw CliError(
            kExitDatabase,
            fmt::format("none of the {} heat pumps of {} is built on a compressor of the "
                        "product database in {}",
                        load.dropped, path.string(), store.DataFolder().string()));
    }
    fmt::print(
        warnings,
        "kelvra-cli: warning: {} heat pumps of {} are left out: their compressors are not in "
        "the product database\n",
        load.dropped, path.string());
}

Trefrigerant* FindRefrigerant(const TdataStore& store, const std::string& text) {
    const std::string name = Trim(text);
    // A name is tried first, so a refrigerant whose name is all digits wins over the code of the
    // same number.
    if (Trefrigerant* found = store.FindRefrigerantByName(name)) return found;
    if (const auto code = WholeNumber(name)) {
        if (Trefrigerant* found = store.FindRefrigerant(static_cast<std::int32_t>(*code)))
            return found;
    }
    std::vector<std::string> names;
    // The error lists every refrigerant name of the database.
    for (const auto& r : store.Refrigerants()) names.push_back(r->name);
    throw CliError(
        kExitUnknownName,
        fmt::format("unknown refrigerant \"{}\" (the database has: {})", name, Join(names)));
}

const TSupply* FindSupply(const TdataStore& store, const std::string& text) {
    const std::string name = Lower(Trim(text));
    // Names are compared ignoring case, before any numeric id.
    for (const auto& supply : store.Supplies())
        if (Lower(supply->name) == name) return supply.get();
    if (const auto number = WholeNumber(name)) {
        if (const TSupply* found = store.FindSupply(static_cast<std::int32_t>(*number)))
            return found;
    }
    std::vector<std::string> names;
    for (const auto& s : store.Supplies()) names.push_back(fmt::format("{} {}", s->id, s->name));
    // The message quotes the trimmed text as typed, not its lowercased form.
    throw CliError(kExitUnknownName, fmt::format("unknown supply \"{}\" (the database has: {})",
                                                 Trim(text), Join(names)));
}

FamilySelection ParseFamilies(const TdataStore& store, const std::string& text, ActivityMode mode) {
    const char kind = familyKindFor(mode);
    const FamilySelection admitted = familiesOfMode(store, mode);
    FamilySelection set;
    std::size_t start = 0;
    // The comma position is clamped to the text's end so the last item is read; start then passes
    // the end and ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = Trim(text.substr(start, comma - start));
        start = comma + 1;
        // Empty items are skipped, so "a,,b" and a trailing comma are accepted, but an empty
        // option leaves the set empty and throws below.
        if (item.empty()) continue;
        const TFamily* family = nullptr;
        if (const auto code = WholeNumber(item)) {
            // Numbers are looked up only among families of the mode's kind; a miss falls through
            // to the name search.
            family = store.FindFamily(static_cast<std::int32_t>(*code), kind);
        }
        if (family == nullptr) {
            // By name: a family of the mode's kind first, else any (to say why it cannot be used).
            for (const auto& f : store.Families()) {
                if (Lower(f->name) != Lower(item)) continue;
                // The first family of that name is kept, but any later one of the mode's kind
                // replaces it, so a right-kind match is preferred.
                if (family == nullptr || f->kind == kind) family = f.get();
            }
        }
        if (family == nullptr) {
            throw CliError(kExitUnknownName,
                           fmt::format("unknown family \"{}\" (see: kelvra-cli families --mode {})",
                                       item, ModeName(mode)));
        }
        // A family that exists but is of another kind or not admitted for the mode gets the
        // bad-arguments exit code, not unknown-name.
        if (family->kind != kind || !admitted.Contains(family->code)) {
            throw CliError(kExitBadArguments,
                           fmt::format("family {} \"{}\" (kind {}) cannot be selected in mode {}",
                                       family->code, family->name, family->kind, ModeName(mode)));
        }
        set.Add(family->code);
    }
    if (set.Empty()) throw CliError(kExitBadArguments, "--families names no family");
    return set;
}

ActivityMode ParseMode(const std::string& text) {
    const std::string name = Lower(Trim(text));
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    // An extra spelling accepted besides the table's "units".
    if (name == "condensing-units") return ActivityMode::CondensingUnits;
    // A number is only taken when IsActivityMode accepts it, so out-of-range values fall through
    // to the error.
    if (const auto number = WholeNumber(name);
        number && IsActivityMode(static_cast<std::int32_t>(*number)))
        return static_cast<ActivityMode>(*number);
    std::vector<std::string> names;
    for (const auto& m : kModes) names.push_back(m.name);
    throw CliError(kExitBadArguments,
                   fmt::format("unknown mode \"{}\" (one of: {}; or 0 to 8)", text, Join(names)));
}

std::string ModeName(ActivityMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.name;
    // Modes without a table name are shown as their number.
    return std::to_string(ToInt(mode));
}

int ParseRange(const std::string& text) {
    const std::string name = Lower(Trim(text));
    // Each range is accepted by its short name or by its digit.
    if (name == "all" || name == "0") return kRangeAll;
    if (name == "lt" || name == "1") return kRangeLowTemperature;
    if (name == "mt" || name == "2") return kRangeMediumTemperature;
    if (name == "both" || name == "3") return kRangeBoth;
    throw CliError(kExitBadArguments,
                   fmt::format("unknown range \"{}\" (one of: all, lt, mt, both)", text));
}

UnitSystem ParseUnits(const std::string& text) {
    const std::string name = Lower(Trim(text));
    if (name == "si") return UnitSystem::SI;
    // "ip" is accepted as a second spelling of imperial.
    if (name == "imperial" || name == "ip") return UnitSystem::Imperial;
    if (name == "kcal") return UnitSystem::Kcal;
    throw CliError(kExitBadArguments,
                   fmt::format("unknown unit system \"{}\" (one of: si, imperial, kcal)", text));
}

std::string UnitsName(UnitSystem units) {
    switch (units) {
        case UnitSystem::Imperial:
            return "imperial";
        case UnitSystem::Kcal:
            return "kcal";
        // Any unit system without its own case is named "si".
        default:
            return "si";
    }
}

namespace {

bool IsControlsMode(ActivityMode mode) {
    return mode == ActivityMode::ExpansionValves || mode == ActivityMode::SolenoidValves ||
           mode == ActivityMode::HeadPressureControls || mode == ActivityMode::FilterDriers;
}

// Refuses the options that the mode has no use for, rather than ignoring them.
void CheckOptionsOfMode(const PointOptions& o, ActivityMode mode) {
    const std::string name = ModeName(mode);
    // The first given option throws, so only one refusal is reported per run, in the order of the
    // checks below.
    const auto refuse = [&name](bool given, const char* option, const char* why) {
        if (given) {
            throw CliError(kExitBadArguments,
                           fmt::format("{} does not apply in mode {}: {}", option, name, why));
        }
    };
    const bool units = mode == ActivityMode::CondensingUnits;
    const bool heatPumps = IsHeatPumpMode(mode);
    // Both compressor modes count as compressors for the load check.
    const bool compressors =
        mode == ActivityMode::Compressors || mode == ActivityMode::HeatPumpCompressors;
    if (heatPumps) {
        const char* why =
            "a heat pump sets its own evaporating and condensing point from the source inlet "
            "(--source) and water outlet (--water-out) temperatures";
        refuse(o.evap.has_value(), "--evap", why);
        refuse(o.evapPressure.has_value(), "--evap-pressure", why);
        refuse(o.cond.has_value(), "--cond", why);
        refuse(o.condPressure.has_value(), "--cond-pressure", why);
        refuse(o.superheat.has_value(), "--superheat", why);
        refuse(o.returnGas.has_value(), "--return-gas", why);
        refuse(o.subcooling.has_value(), "--subcooling", why);
        refuse(o.liquid.has_value(), "--liquid", why);
        refuse(o.gasCoolerOutlet.has_value(), "--gas-cooler-outlet", why);
    }
    if (units) {
        const char* why =
            "a condensing unit's condensing temperature follows from the air around its "
            "condenser; give the ambient temperature (--ambient) instead";
        refuse(o.cond.has_value(), "--cond", why);
        refuse(o.condPressure.has_value(), "--cond-pressure", why);
        const char* liquid = "a condensing unit rates its own liquid line, without subcooling";
        refuse(o.subcooling.has_value(), "--subcooling", liquid);
        refuse(o.liquid.has_value(), "--liquid", liquid);
    }
    // These checks apply in every mode: each option is refused unless the mode is the one that
    // reads it.
    refuse(o.ambient.has_value() && !units, "--ambient",
           "the ambient temperature is an input of condensing units only (--mode units)");
    refuse(o.source.has_value() && !heatPumps, "--source",
           "the source inlet temperature is an input of the heat-pump modes only "
           "(brine-water-heat-pumps, air-water-heat-pumps)");
    refuse(o.waterOut.has_value() && !heatPumps, "--water-out",
           "the water outlet temperature is an input of the heat-pump modes only "
           "(brine-water-heat-pumps, air-water-heat-pumps)");
    refuse(o.load.has_value() && !compressors, "--load",
           "load steps are set on compressors only (--mode compressors or heat-pump-compressors)");
    // Only the four controls modes refuse a speed.
    refuse(o.speed.has_value() && IsControlsMode(mode), "--speed",
           "valves and controls have no speed");
    refuse(o.pressureDifference.has_value() && mode != ActivityMode::SolenoidValves,
           "--pressure-difference", "it is the requirement of solenoid valves only");
}

// The heat-pump modes' point: source inlet and water outlet temperature, by default those of
// the mode's standard point B0/W35 or A7/W35. The refrigerant side keeps the record's defaults:
// each heat pump derives its own evaporating and condensing temperatures.
void HeatPumpPoint(const PointOptions& o, UnitSystem units, ActivityMode mode,
                   OperatingConditions& c) {
    constexpr int kBrineB0W35 = 1;  // the first of the brine/water standard points
    constexpr int kAirA7W35 = 2;    // the second of the air/water standard points
    // The standard point supplies the defaults for whichever of the two temperatures is not given.
    const OperatingConditions standard = StandardPoints::HeatPump(
        mode == ActivityMode::AirWaterHeatPumps ? kAirA7W35 : kBrineB0W35, mode, c);
    const double source = o.source ? Temperature(*o.source, units, "the source inlet temperature")
                                   : static_cast<double>(standard.sourceInletTemp);
    const double water = o.waterOut
                             ? Temperature(*o.waterOut, units, "the water outlet temperature")
                             : static_cast<double>(standard.waterOutletTemp);
    // Equal temperatures are refused as well, as is a NaN from the standard point.
    if (!(source < water)) {
        throw CliError(kExitBadArguments,
                       "the water outlet temperature must lie above the source inlet temperature");
    }
    c.sourceInletTemp = static_cast<float>(source);
    c.waterOutletTemp = static_cast<float>(water);
    c.useSGR = false;
    // The refrigerant side is fixed: rating superheat, subcooling 0, no liquid temperature and no
    // return gas.
    c.superheat = c.usefulSuperheat = kDefaultSuperheat;
    c.liquidTempGiven = false;
    c.subcooling = 0.0;
}

// The refrigerant side of every other mode: evaporating, condensing (condensing units: the
// ambient air), suction and liquid.
void RefrigerantPoint(const PointOptions& o, UnitSystem units, ActivityMode mode,
                      OperatingConditions& c) {
    namespace q = quantity;
    // A pressure takes precedence over a temperature when both are given.
    if (o.evapPressure) {
        c.evapByPressure = 1;
        c.evapPressure = FromDisplay(q::SuctionPressure, units,
                                     Positive(*o.evapPressure, "the evaporating pressure"));
    } else if (o.evap) {
        c.evapTemp = Temperature(*o.evap, units, "the evaporating temperature");
    } else {
        throw CliError(kExitBadArguments,
                       "give the evaporating temperature (--evap) or pressure (--evap-pressure)");
    }
    const bool unitMode = mode == ActivityMode::CondensingUnits;
    if (unitMode) {
        c.ambientTemp =
            o.ambient ? Temperature(*o.ambient, units, "the ambient temperature") : kDefaultAmbient;
        // This check only applies when the evaporating point is a temperature.
        if (!c.evapByPressure && !(c.evapTemp < c.ambientTemp)) {
            throw CliError(kExitBadArguments,
                           "the evaporating temperature must lie below the ambient temperature");
        }
        // Each unit finds its own condensing temperature; the point is resolved at the one its
        // balance starts from.
        c.condTemp = std::max(c.ambientTemp + Tunit::kStartAboveAmbient, Tunit::kStartFloor);
    } else if (o.condPressure) {
        c.condByPressure = 1;
        c.condPressure = FromDisplay(q::SuctionPressure, units,
                                     Positive(*o.condPressure, "the condensing pressure"));
    } else if (o.cond) {
        c.condTemp = Temperature(*o.cond, units, "the condensing temperature");
    } else {
        throw CliError(kExitBadArguments,
                       "give the condensing temperature (--cond) or pressure (--cond-pressure)");
    }
    // The order is only checked when both ends are temperatures; pressures are compared later, if
    // at all.
    if (!unitMode && !c.evapByPressure && !c.condByPressure && !(c.evapTemp < c.condTemp)) {
        throw CliError(kExitBadArguments,
                       "the evaporating temperature must lie below the condensing temperature");
    }
    // The saturated temperatures are set here only when both ends are temperatures; otherwise they
    // are left for resolution from the pressures.
    if (!c.evapByPressure && !c.condByPressure) {
        c.satSuctionTemp = c.evapTemp;
        c.satDischargeTemp = c.condTemp;
    }

    // A return gas temperature replaces the superheat and leaves c.superheat unchanged.
    if (o.returnGas) {
        c.useSGR = true;
        c.suctionGasReturn = Temperature(*o.returnGas, units, "the return gas temperature");
    } else {
        const double superheat = o.superheat ? FromDisplay(q::TemperatureDifference, units,
                                                           Finite(*o.superheat, "the superheat"))
                                             : kDefaultSuperheat;
        if (superheat < 0) throw CliError(kExitBadArguments, "the superheat must not be negative");
        c.useSGR = false;
        c.superheat = superheat;
    }
    // Copies c.superheat as it stands, which with a return gas is whatever OperatingConditions
    // held before.
    c.usefulSuperheat = c.superheat;

    // A liquid temperature replaces the subcooling; without either, the subcooling is 0.
    if (o.liquid) {
        c.liquidTempGiven = true;
        c.liquidTemp = Temperature(*o.liquid, units, "the liquid temperature");
    } else {
        c.liquidTempGiven = false;
        c.subcooling = o.subcooling ? FromDisplay(q::TemperatureDifference, units,
                                                  Finite(*o.subcooling, "the subcooling"))
                                    : 0.0;
        // A negative subcooling (liquid above its bubble point) is the models' to judge.
    }
    // Without this option the gas-cooler outlet keeps the default it already had.
    if (o.gasCoolerOutlet)
        c.gasCoolerOutletTemp =
            Temperature(*o.gasCoolerOutlet, units, "the gas-cooler outlet temperature");
}

}  // namespace

OperatingConditions MakeConditions(const PointOptions& o, UnitSystem units, ActivityMode mode) {
    namespace q = quantity;
    // Options are checked against the mode before any value is read, so a refused option is
    // reported before any faulty value.
    CheckOptionsOfMode(o, mode);
    OperatingConditions c;
    c.advanced = false;
    c.usefulAll = true;
    if (IsHeatPumpMode(mode))
        HeatPumpPoint(o, units, mode, c);
    else
        RefrigerantPoint(o, units, mode, c);

    // Zero capacity is accepted; only negatives are refused.
    if (o.capacity) {
        const double capacity =
            FromDisplay(q::CoolingCapacity, units, Finite(*o.capacity, "the capacity"));
        if (capacity < 0)
            throw CliError(kExitBadArguments, "the required capacity must not be negative");
        c.capacity = capacity;
    }
    if (o.pressureDifference) {
        // Unlike the capacity, the pressure difference must be strictly positive.
        c.ordaDiffPressure = static_cast<float>(
            FromDisplay(q::PressureDifference, units,
                        Positive(*o.pressureDifference, "the required pressure difference")));
    }
    if (o.speed) {
        const double rpm = Finite(*o.speed, "the speed");
        if (!(rpm >= 1 && rpm <= kHighestSpeed))
            throw CliError(kExitBadArguments,
                           fmt::format("the speed must lie between 1 and {} rpm", kHighestSpeed));
        // The speed is rounded to whole rpm and written to both speed fields.
        c.rpm = c.inverterRpm = static_cast<std::int32_t>(std::lround(rpm));
    }
    if (o.load) {
        if (*o.load < kLowestLoad || *o.load > kHighestLoad)
            throw CliError(kExitBadArguments, fmt::format("the load must lie between {} and {} %",
                                                          kLowestLoad, kHighestLoad));
        // The load is kept unconverted as a percentage.
        c.loadPercent = *o.load;
    }
    return c;
}

}  // namespace kelvra::cli
