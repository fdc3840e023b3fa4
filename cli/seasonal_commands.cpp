/*
 * Implements the locations and seasonal commands. ListLocations loads the climate places from the
 * database folder and prints each one with its bin temperatures, day and night hours and data
 * source. SeasonalEfficiency checks its options and picks a place, optionally overriding its loads
 * from a file. It then finds the compressor or condensing unit, resolves the design point and
 * fills seasonal::RunningInputs. The season is computed for option A and, when any --b- option is
 * given, for option B. Results go out as JSON or as a bin table with totals, and the exit code
 * tells whether the season has totals.
 */
#include "seasonal_commands.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "compressor.hpp"
#include "data_store.hpp"
#include "locations.hpp"
#include "model_status.hpp"
#include "refrigerant.hpp"
#include "running_cost.hpp"
#include "running_options.hpp"
#include "status_text.hpp"
#include "unit.hpp"

namespace kelvra::cli {

namespace {

// An empty --database option means the default folder; both commands read places and models from
// this same folder.
std::filesystem::path DataFolder(const GlobalOptions& global) {
    return global.database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(global.database);
}

// An unreadable places file is fatal and quotes its first skipped message if there is one; when
// the file reads, each skipped entry only gets a warning on err and the rest are kept.
seasonal::Locations Places(const GlobalOptions& global, std::ostream& err) {
    seasonal::Locations locations = seasonal::LoadLocations(DataFolder(global));
    if (!locations.load.readable)
        throw CliError(kExitDatabase, fmt::format("the climate locations cannot be read: {}",
                                                  locations.load.skipped.empty() ? "" : locations.load.skipped.front()));
    for (const std::string& skipped : locations.load.skipped)
        err << "kelvra-cli: " << seasonal::kPlacesFile << ": " << skipped << " (left out)\n";
    return locations;
}


// Custom loads, one bin a line: "bin,day load kW,night %" (-1 or an empty field: not set);
// blank lines and lines starting with # are skipped.
void ReadCustomLoads(const std::string& file, Tplace& place) {
    // A loads file that cannot be opened counts as a bad argument, not a database error.
    std::ifstream in(file);
    if (!in) throw CliError(kExitBadArguments, fmt::format("the loads file {} cannot be read", file));
    std::string line;
    // number counts every physical line, blank and comment lines included, so error messages point
    // at the right line of the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops the carriage return of CRLF files so the last field and the # test see clean text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        std::stringstream fields(line);
        std::string binText, dayText, nightText;
        // Missing fields stay empty and fall back to -1; e.g. "3,12.5" sets bin 3's day load to
        // 12.5 kW and passes -1 for its night percent.
        std::getline(fields, binText, ',');
        std::getline(fields, dayText, ',');
        std::getline(fields, nightText, ',');
        const auto number_of = [&](const std::string& text, double fallback) {
            // An empty field, or one of only spaces, counts as not given.
            if (text.find_first_not_of(' ') == std::string::npos) return fallback;
            try {
                std::size_t used = 0;
                const double v = std::stod(text, &used);
                // Infinity and NaN are turned away here; this throw and the errors std::stod
                // raises for non-numeric or out-of-range text all land in the catch below, which
                // turns them into one bad-argument error naming the line.
                if (!std::isfinite(v)) throw std::invalid_argument("not finite");
                return v;
            } catch (const std::exception&) {
                throw CliError(kExitBadArguments, fmt::format("{} line {}: \"{}\" is not a number", file, number, text));
            }
        };
        const double bin = number_of(binText, -1);
        // The bin must be a whole number from 1 to Tplace::kBins; a missing bin falls back to -1
        // and fails here, and 2.5 fails the floor test.
        if (bin < 1 || bin > Tplace::kBins || bin != std::floor(bin))
            throw CliError(kExitBadArguments, fmt::format("{} line {}: the bin is 1 to 12", file, number));
        const double day = number_of(dayText, -1), night = number_of(nightText, -1);
        // A value is either exactly -1 (not set) or inside its range; any other negative, such as
        // -0.5, is rejected.
        if ((day < 0 && day != -1) || day > 1000)
            throw CliError(kExitBadArguments, fmt::format("{} line {}: a day load is 0 to 1000 kW, or -1", file, number));
        if ((night < 0 && night != -1) || night > 100)
            throw CliError(kExitBadArguments, fmt::format("{} line {}: a night load is 0 to 100 %, or -1", file, number));
        // Both values are set for the bin on every line, so a later line for the same bin sets
        // them again.
        place.SetCustomDayLoad(static_cast<int>(bin), static_cast<float>(day));
        place.SetCustomNightPercent(static_cast<int>(bin), static_cast<float>(night));
    }
}

}  // namespace

// Looks among condensing units when unit is true, otherwise among compressors, matching the name
// case-insensitively and the refrigerant by the very same object. The first match is returned; no
// match throws kExitUnknownName naming the refrigerant. The returned pointer belongs to the store.
TCModel* FindByName(const TdataStore& store, const std::string& name, const Trefrigerant* refrigerant, bool unit) {
    const std::string wanted = Lower(name);
    if (unit) {
        for (const auto& u : store.CondensingUnits())
            if (Lower(u->name) == wanted && u->refrigerant == refrigerant) return u.get();
    } else {
        for (const auto& c : store.Compressors())
            if (Lower(c->name) == wanted && c->refrigerant == refrigerant) return c.get();
    }
    throw CliError(kExitUnknownName,
                   fmt::format("no {} \"{}\" on {}", unit ? "condensing unit" : "compressor", name, refrigerant->name));
}

int ListLocations(const GlobalOptions& global, std::ostream& out, std::ostream& err) {
    const Format format = global.OutputFormat();
    const seasonal::Locations locations = Places(global, err);
    Json list = Json::array();
    TextTable table;
    table.headings = {"Location", "Bins", "From", "To", "Day hours", "Night hours", "Source"};
    table.units = {"", "", "\u00B0C", "\u00B0C", "h", "h", ""};
    table.rightAligned = {false, true, true, true, true, true, false};
    for (const Tplace& p : locations.load.places) {
        // From and To show the temperatures of bin 1 and of the last bin in use, while the hour
        // totals and the JSON bin list cover all kBins bins; e.g. with 8 bins in use, To is bin
        // 8's temperature.
        const int n = p.BinsInUse();
        int day = 0, night = 0;
        for (int bin = 1; bin <= Tplace::kBins; ++bin) {
            day += p.DayHours(bin);
            night += p.NightHours(bin);
        }
        // A place without source data gets null in JSON and "(no source given)" in the table.
        const seasonal::LocationSource* source = locations.SourceOf(p.name);
        Json j;
        j["name"] = p.name;
        j["bins_in_use"] = n;
        Json bins = Json::array();
        for (int bin = 1; bin <= Tplace::kBins; ++bin)
            bins.push_back({{"temperature_C", p.BinTemperature(bin)}, {"day_hours", p.DayHours(bin)},
                            {"night_hours", p.NightHours(bin)}});
        j["bins"] = std::move(bins);
        if (source != nullptr)
            j["source"] = {{"data_set", source->dataSet}, {"station", source->station}, {"years", source->years},
                           {"binning", source->binning}, {"day_window", source->dayWindow}};
        else
            j["source"] = nullptr;
        list.push_back(std::move(j));
        table.rows.push_back({p.name, std::to_string(n), fmt::format("{:g}", p.BinTemperature(1)),
                              fmt::format("{:g}", p.BinTemperature(n)), std::to_string(day), std::to_string(night),
                              source != nullptr ? source->dataSet + "; " + source->station : "(no source given)"});
    }
    // The JSON list is printed once, after every place is added; other formats print the table.
    if (format == Format::Json)
        out << list.dump(2) << '\n';
    else
        table.Print(out, format);
    return kExitOk;
}

int SeasonalEfficiency(const GlobalOptions& global, const SeasonalOptions& o, std::ostream& out, std::ostream& err) {
    const Format format = global.OutputFormat();
    // Only the compressor and condensing-unit modes are accepted; any other mode is a bad
    // argument.
    const ActivityMode mode = ParseMode(o.mode);
    if (mode != ActivityMode::Compressors && mode != ActivityMode::CondensingUnits)
        throw CliError(kExitBadArguments, "seasonal efficiencies are computed for compressors and condensing units");
    const bool units = mode == ActivityMode::CondensingUnits;
    if (o.count < 1 || o.count > 99) throw CliError(kExitBadArguments, "--count is 1 to 99");
    if (o.slaves < 0 || o.slaves > 99) throw CliError(kExitBadArguments, "--slaves is 0 to 99");
    // A pack multiplies one compressor by --count, while a network joins slave condensing units to
    // one unit, so each option is kept to its own mode.
    if (units && o.count != 1) throw CliError(kExitBadArguments, "--count makes a pack of compressors; units take --slave");
    if (!units && !o.slave.empty()) throw CliError(kExitBadArguments, "--slave makes a network of condensing units: give -m units");
    if (!o.slave.empty() && o.slaves < 1) throw CliError(kExitBadArguments, "give the number of slave units with --slaves");
    if (o.nightPercent < 0 || o.nightPercent > 100) throw CliError(kExitBadArguments, "--night-load is 0 to 100 %");
    if (o.above < 0 || o.above > 50) throw CliError(kExitBadArguments, "--above is 0 to 50 K");
    // A night price of -1 means the day price also applies at night (see nightPrice below); other
    // negatives are rejected.
    if (o.dayPrice < 0 || o.dayPrice > 1000 || o.nightPrice > 1000 || (o.nightPrice < 0 && o.nightPrice != -1))
        throw CliError(kExitBadArguments, "a price is 0 to 1000 per kWh");

    seasonal::Locations locations = Places(global, err);
    if (locations.load.places.empty()) throw CliError(kExitDatabase, "the database has no climate locations");
    // With no --location the first place is used; an unknown name makes Find return null.
    Tplace* place = o.location.empty() ? &locations.load.places.front() : locations.Find(o.location);
    if (place == nullptr) throw CliError(kExitUnknownName, fmt::format("no location \"{}\" (kelvra-cli locations lists them)", o.location));
    // Custom loads change only this run's copy of the place, loaded just above.
    if (!o.loadsFile.empty()) ReadCustomLoads(o.loadsFile, *place);

    const auto store = OpenDatabase(DataFolder(global), global.heatPumps, err);
    Trefrigerant* refrigerant = FindRefrigerant(*store, o.refrigerant);
    TCModel* model = FindByName(*store, o.model, refrigerant, units);
    // The slave is searched among condensing units on the same refrigerant as the main model.
    Tunit* slave = o.slave.empty() ? nullptr : dynamic_cast<Tunit*>(FindByName(*store, o.slave, refrigerant, true));
    // each bin sets its own condensing side; the design point only needs one to resolve
    PointOptions point = o.point;
    // A compressor needs a condensing temperature to resolve the design point, so 45 °C is used
    // when none is given.
    if (!units && !point.cond) point.cond = 45;
    OperatingConditions conditions = MakeConditions(point, UnitSystem::SI, mode);
    conditions.nightLoadPercent = o.nightPercent;
    // For a network the design capacity is also taken as the total network capacity, which the
    // output then reports as the design load.
    if (slave != nullptr) conditions.totalNetworkCapacity = static_cast<float>(conditions.capacity);
    // Resolve must succeed before the conditions are copied into the window's inputs below.
    if (Resolve(conditions, refrigerant) != ResolveOk) throw CliError(kExitBadArguments, "the operating point cannot be");

    // the window's inputs: option A the design, option B what the --b- options change
    seasonal::RunningInputs in;
    // A slave needs units and units need a count of 1, so the three kinds never overlap; Pack only
    // arises for compressors.
    in.kind = slave != nullptr ? seasonal::RunningKind::Network
              : o.count > 1    ? seasonal::RunningKind::Pack
                               : seasonal::RunningKind::Single;
    in.model = model;
    in.refrigerant = refrigerant;
    in.count = o.count;
    in.slave = slave;
    in.slaves = slave != nullptr ? o.slaves : 0;
    in.design = conditions;
    in.place = place;
    in.designLoad = conditions.capacity;
    in.nightPercent = conditions.nightLoadPercent;
    in.aboveAmbient = o.above;
    // The minimum condensing temperature comes from the model and --min-cond through
    // RaisedMinimumCondensing; option B starts from the same value.
    in.minimumCondensing = seasonal::RaisedMinimumCondensing(*model, o.minimumCondensing);
    in.customLoads = !o.loadsFile.empty();
    in.dayPrice = o.dayPrice;
    // After the checks above, the only negative night price left is -1, which takes the day price;
    // e.g. day 0.20 and night -1 give 0.20 for both.
    in.nightPrice = o.nightPrice < 0 ? o.dayPrice : o.nightPrice;
    // Option B is computed only when one of its options is given; each B value left out equals
    // option A's, and the own- flags record which ones were given.
    in.comparing = o.bMinimumCondensing || o.bEvap || o.bSubcooling || !o.bRefrigerant.empty();
    in.ownMinimum = o.bMinimumCondensing.has_value();
    in.minimumA = in.minimumCondensing;
    in.minimumB = o.bMinimumCondensing.value_or(in.minimumCondensing);
    in.ownEvaporating = o.bEvap.has_value();
    in.evaporatingA = conditions.evapTemp;
    in.evaporatingB = o.bEvap.value_or(conditions.evapTemp);
    in.ownSubcooling = o.bSubcooling.has_value();
    in.subcoolingA = conditions.subcooling;
    in.subcoolingB = o.bSubcooling.value_or(conditions.subcooling);
    if (!o.bRefrigerant.empty()) {
        Trefrigerant* other = FindRefrigerant(*store, o.bRefrigerant);
        // Option B looks up the same model name on the other refrigerant, so the model must exist
        // there or FindByName throws.
        in.otherModel = FindByName(*store, o.model, other, units);
        in.otherRefrigerant = other;
        in.otherRefrigerantChosen = true;
    }
    // Each option's request must be valid before its season is computed; option A comes first, so
    // an invalid option A stops the command before option B is built.
    const seasonal::OptionRequest optionA = seasonal::OptionA(in);
    if (!optionA.valid) throw CliError(kExitBadArguments, "option A's operating point cannot be");
    const seasonal::SeasonOutcome outcome = seasonal::ComputeSeason(optionA.request);
    const seasonal::SeasonResult& s = outcome.season;
    std::optional<seasonal::SeasonOutcome> optionB;
    if (in.comparing) {
        const seasonal::OptionRequest b = seasonal::OptionB(in);
        if (!b.valid) throw CliError(kExitBadArguments, "option B's operating point cannot be");
        optionB = seasonal::ComputeSeason(b.request);
    }

    // The label reads e.g. "3 x name" for a pack or "name + 2 x slave" for a network; the checks
    // above keep count and slave from combining.
    std::string what = model->name;
    if (o.count > 1) what = fmt::format("{} x {}", o.count, model->name);
    if (slave != nullptr) what = fmt::format("{} + {} x {}", model->name, o.slaves, slave->name);
    // A capacity that is too low gets its own words; other negative statuses use statusWords with
    // leading spaces trimmed, and a non-negative status gets no text.
    const std::string statusText =
        s.status == seasonal::SeasonResult::kCapacityTooLow
            ? "capacity too low in at least one bin"
            : s.status < 0 ? [&] {
                  std::string w = statusWords(s.status, mode, false);
                  while (!w.empty() && w.front() == ' ') w.erase(w.begin());
                  return w;
              }()
                           : std::string();

    if (format == Format::Json) {
        Json j;
        j["model"] = what;
        j["refrigerant"] = refrigerant->name;
        j["location"] = place->name;
        j["bins_in_use"] = place->BinsInUse();
        // For a network the design load is the total network capacity; the condensing margin above
        // ambient is written only when outcome.unit is false.
        j["design_load_kW"] = slave != nullptr ? conditions.totalNetworkCapacity : conditions.capacity;
        j["night_load_percent"] = conditions.nightLoadPercent;
        if (!outcome.unit) j["condensing_above_ambient_K"] = o.above;
        j["minimum_condensing_C"] = outcome.minimumCondensing;
        j["status"] = s.status;
        if (!statusText.empty()) j["status_text"] = statusText;
        Json bins = Json::array();
        for (const seasonal::BinDetail& d : s.bins) {
            Json b;
            b["bin"] = d.bin;
            b["ambient_C"] = d.ambient;
            b["condensing_C"] = d.condensingTemp;
            b["status"] = d.rating.status;
            b["capacity_kW"] = d.rating.capacity;
            b["power_kW"] = d.rating.power;
            // Day and night periods share one set of keys, built from pointers to the two members.
            for (const auto& [key, period] : {std::pair{"day", &d.day}, std::pair{"night", &d.night}})
                b[key] = {{"hours", period->hours},          {"load_kW", period->load},
                          {"run_hours", period->runHours},    {"input_kWh", period->input},
                          {"delivered_kWh", period->delivered}, {"heat_rejection_kWh", period->heatRejection},
                          {"short_of_capacity", period->shortOfCapacity}};
            bins.push_back(std::move(b));
        }
        j["bins"] = std::move(bins);
        // Totals are null when the season has none, e.g. when a bin could not be rated.
        if (s.HasTotals()) {
            j["totals"] = {{"day_input_kWh", s.dayInput},
                           {"night_input_kWh", s.nightInput},
                           {"input_kWh", s.TotalInput()},
                           {"heat_rejection_kWh", s.heatRejection},
                           {"seasonal_efficiency", s.efficiency},
                           {"cost", outcome.cost}};
        } else {
            j["totals"] = nullptr;
        }
        if (optionB) {
            const seasonal::SeasonResult& b = optionB->season;
            Json jb;
            jb["status"] = b.status;
            // Option B reports minimumB from the inputs, while option A reports the minimum taken
            // from its outcome.
            jb["minimum_condensing_C"] = in.minimumB;
            if (b.HasTotals())
                jb["totals"] = {{"day_input_kWh", b.dayInput},           {"night_input_kWh", b.nightInput},
                                {"input_kWh", b.TotalInput()},           {"heat_rejection_kWh", b.heatRejection},
                                {"seasonal_efficiency", b.efficiency},   {"cost", optionB->cost}};
            else
                jb["totals"] = nullptr;
            j["option_b"] = std::move(jb);
        }
        out << j.dump(2) << '\n';
    } else {
        TextTable table;
        table.headings = {"Bin", "Ambient", "Condensing", "Capacity", "Power", "Day h", "Day load", "Day run",
                          "Day input", "Night h", "Night load", "Night run", "Night input", "Note"};
        table.units = {"", "\u00B0C", "\u00B0C", "kW", "kW", "h", "kW", "%", "kWh", "h", "kW", "%", "kWh", ""};
        table.rightAligned = std::vector<bool>(table.headings.size(), true);
        table.rightAligned.back() = false;
        // Gives the run share as a percentage of the period's hours; periods under one hour show
        // 0.0, which also keeps the division off zero. E.g. 30 run hours out of 120 give 25.0.
        const auto run = [](const seasonal::BinPeriod& p) {
            return p.hours >= 1 ? fmt::format("{:.1f}", 100.0 * p.runHours / p.hours) : std::string("0.0");
        };
        for (const seasonal::BinDetail& d : s.bins) {
            // An unrated bin shows only its number, ambient, condensing (blank for units) and
            // hours, with the status words as its note.
            if (d.rating.status < 0) {
                std::string why = statusWords(d.rating.status, mode, false);
                while (!why.empty() && why.front() == ' ') why.erase(why.begin());
                table.rows.push_back({std::to_string(d.bin), fmt::format("{:.0f}", d.ambient),
                                      outcome.unit ? std::string() : fmt::format("{:.1f}", d.condensingTemp), "", "",
                                      fmt::format("{:.0f}", d.day.hours), "", "", "",
                                      fmt::format("{:.0f}", d.night.hours), "", "", "", why});
                continue;
            }
            const auto input = [](const seasonal::BinPeriod& p) {
                // A period whose capacity falls below its load shows "short" in place of an input
                // figure.
                return p.shortOfCapacity ? std::string("short") : fmt::format("{:.0f}", p.input);
            };
            table.rows.push_back({std::to_string(d.bin), fmt::format("{:.0f}", d.ambient),
                                  fmt::format("{:.1f}", d.condensingTemp), fmt::format("{:.2f}", d.rating.capacity),
                                  fmt::format("{:.2f}", d.rating.power), fmt::format("{:.0f}", d.day.hours),
                                  fmt::format("{:.1f}", d.day.load), run(d.day), input(d.day),
                                  fmt::format("{:.0f}", d.night.hours), fmt::format("{:.1f}", d.night.load),
                                  run(d.night), input(d.night),
                                  d.day.shortOfCapacity || d.night.shortOfCapacity ? "capacity below the load" : ""});
        }
        // The heading and totals lines go out only for the plain table format; other text formats
        // get the table alone.
        if (format == Format::Table)
            out << fmt::format("{} ({}) at {}, design load {:.2f} kW, night {:.1f} %, minimum condensing {:.1f} \u00B0C{}\n",
                               what, refrigerant->name, place->name,
                               slave != nullptr ? conditions.totalNetworkCapacity : conditions.capacity,
                               conditions.nightLoadPercent, outcome.minimumCondensing,
                               outcome.unit ? std::string() : fmt::format(", condensing {:.1f} K above ambient", o.above));
        table.Print(out, format);
        if (format == Format::Table) {
            if (s.HasTotals()) {
                out << fmt::format("Annual input {:.0f} kWh (day {:.0f}, night {:.0f})", s.TotalInput(), s.dayInput,
                                   s.nightInput);
                if (!outcome.unit) out << fmt::format(", heat rejection {:.0f} kWh", s.heatRejection);
                out << fmt::format(", seasonal efficiency {:.3f}, running cost {:.2f}\n", s.efficiency, outcome.cost);
                if (optionB) {
                    const seasonal::SeasonResult& b = optionB->season;
                    if (b.HasTotals())
                        out << fmt::format("Option B: annual input {:.0f} kWh (day {:.0f}, night {:.0f}), seasonal efficiency {:.3f}, running cost {:.2f}\n",
                                           b.TotalInput(), b.dayInput, b.nightInput, b.efficiency, optionB->cost);
                    else
                        out << "Option B: no totals (status " << b.status << ")\n";
                }
            } else {
                // Collects every unrated or short bin for the message, e.g. "(bin 3, 5)".
                std::string bins;
                for (const seasonal::BinDetail& d : s.bins)
                    if (d.rating.status < 0 || d.day.shortOfCapacity || d.night.shortOfCapacity)
                        bins += (bins.empty() ? "" : ", ") + std::to_string(d.bin);
                out << "No totals: " << statusText << " (bin " << bins << ")";
                // The hint is given only for the CondTooLow status.
                if (s.status == model_status::CondTooLow) out << "; a higher --min-cond may help";
                out << "\n";
            }
        }
    }
    // no totals: the model does not cover every bin, or cannot be rated in one
    return s.HasTotals() ? kExitOk : kExitNoModel;
}

}  // namespace kelvra::cli
