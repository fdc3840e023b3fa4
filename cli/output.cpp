/*
 * Turns calculated model results into command-line output: plain or tab-separated tables, JSON
 * objects and lists of operating conditions. Column choice runs from ChooseColumns to KeyColumns,
 * ColumnsFor or ColumnsNamed, and each of these builds its columns through MakeColumn. Cell text
 * comes from ResultText, and JSON from ModelJson, for each model and column. Load and speed are
 * treated as settings and not as calculated results. They are read from the model through
 * LoadPercent and SpeedRpm and always placed after the calculated quantities. kQuantityKeys is the
 * one table that maps quantity codes to the keys used in JSON and in the --columns option.
 */
#include "output.hpp"

#include "running_state.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "cli_support.hpp"
#include "language_texts.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "result_quantities.hpp"
#include "status_text.hpp"

namespace kelvra::cli {

namespace {

namespace q = quantity;

struct QuantityName {
    QuantityCode code;
    const char* key;
};
// Read in both directions: QuantityKey maps a code to its key, and ColumnsNamed maps a typed key
// or code number back to a code. ColumnsNamed also lists the keys in this order in its error
// message.
constexpr std::array<QuantityName, 26> kQuantityKeys{{
    {q::CoolingCapacity, "capacity"},
    {q::PowerInput, "power"},
    {q::Current, "current"},
    {q::COP, "cop"},
    {q::VolumetricEfficiency, "volumetric_efficiency"},
    {q::IsentropicEfficiency, "isentropic_efficiency"},
    {q::MassFlow, "mass_flow"},
    {q::HeatRejection, "heat_rejection"},
    {q::CondensingTemp, "condensing_temperature"},
    {q::DischargeTemp, "discharge_temperature"},
    {q::HeatingCapacity, "heating_capacity"},
    {q::LiquidTemp, "liquid_temperature"},
    {q::PowerFactor, "power_factor"},
    {q::IntermediateSatTemp, "intermediate_saturation_temperature"},
    {q::PressureDifference, "pressure_difference"},
    {q::Displacement, "displacement"},
    {q::LoadRatio, "load_ratio"},
    {q::EconomiserCapacity, "economiser_capacity"},
    {q::RefrigerationCOP, "refrigeration_cop"},
    {q::SuctionPressure, "suction_pressure"},
    {q::DischargePressure, "discharge_pressure"},
    {q::InjectionMassFlow, "injection_mass_flow"},
    {q::InjectionTemp, "injection_temperature"},
    {q::IntermediateBubbleTemp, "intermediate_bubble_temperature"},
    {q::Speed, "speed"},
    {q::Load, "load"},
}};

// Counts code points, not terminal cells, so a wide character still counts as one.
std::size_t Width(const std::string& text) {
    return TextWidth(text);
}

// The first `width` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t width) {
    // The loop counts lead bytes and cuts just before the lead byte that would be number
    // `width`+1. For example, "°C" with width 1 keeps the two bytes of "°", because the cut falls
    // at index 2, where 'C' starts.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so only the other bytes start a
        // character.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (starts && count++ == width) return text.substr(0, i);
    }
    // Text with no more than `width` characters is returned whole.
    return text;
}

// A heading in one line, or in two broken at the blank that leaves the shorter longest line
// when it is wider than `cells` (the widest of the column's other cells).
std::vector<std::string> HeadingLines(const std::string& heading, std::size_t cells) {
    // A heading that already fits its column is never split.
    if (Width(heading) <= cells) return {heading};
    std::size_t best = std::string::npos;
    // A split is kept only if its longer half is narrower than the whole heading. A heading with
    // no blank therefore stays on one line.
    std::size_t bestWidth = Width(heading);
    for (std::size_t i = heading.find(' '); i != std::string::npos; i = heading.find(' ', i + 1)) {
        // For example, "Cooling capacity" split at its blank gives max(7, 8) = 8, against 16
        // unsplit.
        const std::size_t w = std::max(Width(heading.substr(0, i)), Width(heading.substr(i + 1)));
        if (w < bestWidth) {
            best = i;
            bestWidth = w;
        }
    }
    if (best == std::string::npos) return {heading};
    return {heading.substr(0, best), heading.substr(best + 1)};
}

// The key quantities of a mode, in the order shown.
std::vector<QuantityCode> KeyQuantities(ActivityMode mode) {
    switch (mode) {
        case ActivityMode::Compressors:
            return {q::CoolingCapacity, q::PowerInput, q::Current, q::COP, q::MassFlow};
        case ActivityMode::HeatPumpCompressors:
            return {q::HeatingCapacity, q::PowerInput, q::Current, q::COP, q::MassFlow};
        case ActivityMode::CondensingUnits:
            return {q::CoolingCapacity, q::PowerInput, q::Current, q::COP, q::CondensingTemp};
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return {q::HeatingCapacity, q::PowerInput, q::COP, q::CondensingTemp};
        // Any mode not listed above falls here.
        default:  // valves and controls
            return {q::CoolingCapacity, q::PressureDifference, q::LiquidTemp};
    }
}

// Models that run at a load and a speed: compressors, condensing units and heat pumps.
bool HasSettings(const TCModel& model) {
    return model.classLetter == 'C' || model.classLetter == 'U' || model.classLetter == 'P';
}

// Either kind of drive means the model's own Speed value is meaningful to SpeedRpm.
bool SpeedControlled(const TCModel& model) {
    return model.IsVariableSpeed() || model.IsInverterDriven();
}

// Load and speed come from the model's settings, not from its calculated results, so callers treat
// them apart.
bool IsSetting(QuantityCode code) {
    return code == q::Load || code == q::Speed;
}

// Text already as wide as `width` or wider is returned unchanged and is never cut.
std::string Pad(const std::string& text, std::size_t width, bool right) {
    const std::size_t w = Width(text);
    if (w >= width) return text;
    const std::string fill(width - w, ' ');
    return right ? fill + text : text + fill;
}

// The unit of a quantity that the unit catalogue shows without a label: the internal unit it is
// held and shown in.
std::string HeldUnit(QuantityCode code) {
    // Used only when UnitLabel returns an empty label for the code.
    switch (code) {
        case q::VolumetricEfficiency:
        case q::IsentropicEfficiency:
        case q::LoadRatio:
        case q::Load:
            return "%";
        case q::DischargePressure:
            return "bar";
        case q::InjectionTemp:
        case q::IntermediateBubbleTemp:
            return "\u00B0C";
        case q::Speed:
            return "rpm";
        default:
            return "";
    }
}

// Strips leading blanks from the display text, so table padding and JSON text do not carry them.
// Text made only of blanks is returned as it is.
std::string Shown(QuantityCode code, UnitSystem units, double value) {
    std::string text = DisplayValueText(code, units, value);
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

}  // namespace

std::size_t TextWidth(const std::string& text) {
    // Bytes that are not UTF-8 continuation bytes each start one code point.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

std::optional<int> LoadPercent(const TCModel& model) {
    if (!HasSettings(model)) return std::nullopt;
    // A model without load control is reported as running at 100 %.
    return model.HasLoadControl() ? model.Load() : 100;
}

std::optional<int> SpeedRpm(const TCModel& model) {
    if (!HasSettings(model)) return std::nullopt;
    // A speed of 0 is taken as unset, so the model falls back to its nominal speed. If that is 0
    // as well, no speed is reported.
    if (SpeedControlled(model) && model.Speed() != 0) return model.Speed();
    if (model.NominalSpeed() != 0) return model.NominalSpeed();
    return std::nullopt;
}

bool RunsAtPartLoad(const TCModel& model) {
    // These two tests rely on RunningStateOf, which fills a value only when the model runs away
    // from its plain state.
    return HasSettings(model) && RunningStateOf(model).loadPercent.has_value();
}

bool RunsOffNominalSpeed(const TCModel& model) {
    return HasSettings(model) && RunningStateOf(model).rpm.has_value();
}

std::string RunningText(const TCModel& model) {
    std::vector<std::string> parts;
    if (RunsAtPartLoad(model)) parts.push_back(fmt::format("{} % load", *LoadPercent(model)));
    if (RunsOffNominalSpeed(model)) parts.push_back(fmt::format("{} rpm", model.Speed()));
    if (parts.empty()) return {};
    // There are at most two parts, so front and back cover every case. For example, a model at 50
    // % load and 3000 rpm gives " at 50 % load and 3000 rpm".
    return " at " + parts.front() + (parts.size() > 1 ? " and " + parts.back() : std::string());
}

bool Gives(const TCModel& model, QuantityCode code, ActivityMode mode) {
    // Settings are answered from the model's load and speed. Every other quantity is given only if
    // filledQuantities lists it for this mode.
    if (code == q::Load) return LoadPercent(model).has_value();
    if (code == q::Speed) return SpeedRpm(model).has_value();
    const auto codes = filledQuantities(model, mode);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

Format ParseFormat(const std::string& text) {
    // Matching ignores case, but the error message repeats the text as it was typed.
    const std::string name = Lower(text);
    if (name == "table") return Format::Table;
    if (name == "tsv") return Format::Tsv;
    if (name == "json") return Format::Json;
    throw CliError(kExitBadArguments,
                   fmt::format("unknown format \"{}\" (one of: table, tsv, json)", text));
}

void TextTable::Print(std::ostream& out, Format format) const {
    const std::size_t columns = headings.size();
    // A row shorter than the headings is filled with empty cells. Cells beyond the last heading
    // are never printed.
    const auto cell = [](const std::vector<std::string>& cells, std::size_t i) {
        return i < cells.size() ? cells[i] : std::string();
    };
    // Tab-separated output ignores widths, alignment and maxWidth, and prints each heading on one
    // line.
    if (format == Format::Tsv) {
        const auto line = [&](const std::vector<std::string>& cells) {
            std::string text;
            for (std::size_t i = 0; i < columns; ++i) text += (i ? "\t" : "") + cell(cells, i);
            out << text << '\n';
        };
        line(headings);
        if (!units.empty()) line(units);
        for (const auto& row : rows) line(row);
        return;
    }

    // The widest cell of each column below its heading.
    std::vector<std::vector<std::string>> body = rows;
    // Measures the units row and the body only, so headings can later be split to fit these
    // widths.
    const auto cellWidths = [&]() {
        std::vector<std::size_t> widths(columns, 0);
        const auto measure = [&](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < columns && i < cells.size(); ++i)
                widths[i] = std::max(widths[i], Width(cells[i]));
        };
        if (!units.empty()) measure(units);
        for (const auto& row : body) measure(row);
        return widths;
    };
    std::vector<std::vector<std::string>> head(columns);
    for (std::size_t i = 0; i < columns; ++i) head[i] = {headings[i]};
    const auto widthsWithHeadings = [&]() {
        std::vector<std::size_t> widths = cellWidths();
        for (std::size_t i = 0; i < columns; ++i)
            for (const std::string& part : head[i]) widths[i] = std::max(widths[i], Width(part));
        return widths;
    };
    const auto total = [columns](const std::vector<std::size_t>& widths) {
        // Two blanks separate each pair of columns. For example, three columns of widths 10, 8 and
        // 20 need 42 characters.
        std::size_t sum = columns > 0 ? 2 * (columns - 1) : 0;
        for (const std::size_t w : widths) sum += w;
        return sum;
    };

    std::vector<std::size_t> widths = widthsWithHeadings();
    // A maxWidth of 0 means there is no limit. The first step is to break over-wide headings into
    // two lines.
    if (maxWidth > 0 && total(widths) > maxWidth) {
        const std::vector<std::size_t> cells = cellWidths();
        for (std::size_t i = 0; i < columns; ++i) head[i] = HeadingLines(headings[i], cells[i]);
        widths = widthsWithHeadings();
    }
    // If the table is still too wide, only the last column is shortened. It is never made narrower
    // than its heading, nor narrower than 4.
    if (maxWidth > 0 && columns > 0 && total(widths) > maxWidth) {
        const std::size_t last = columns - 1;
        std::size_t floor = 0;
        for (const std::string& part : head[last]) floor = std::max(floor, Width(part));
        floor = std::max<std::size_t>(floor, 4);
        const std::size_t excess = total(widths) - maxWidth;
        // Continuing the example with maxWidth 35: the excess is 7, so the last column aims at 20
        // − 7 = 13 unless its floor is higher.
        const std::size_t fitting = widths[last] > excess ? widths[last] - excess : 0;
        const std::size_t target = std::max(fitting, floor);
        for (auto& row : body) {
            if (last < row.size() && Width(row[last]) > target)
                row[last] = FirstCharacters(row[last], target - 3) + "...";
        }
        // Widths are measured again because truncation may have narrowed the last column.
        widths = widthsWithHeadings();
    }

    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < columns; ++i) {
            const bool right = i < rightAligned.size() && rightAligned[i];
            text += (i ? "  " : "") + Pad(cell(cells, i), widths[i], right);
        }
        // Trailing blanks from padding are removed. A line made only of blanks becomes empty,
        // because npos + 1 wraps to 0.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    };
    std::size_t headingLines = 1;
    for (const auto& parts : head) headingLines = std::max(headingLines, parts.size());
    for (std::size_t n = 0; n < headingLines; ++n) {
        // A two-line heading's first line stands above the other headings' line.
        std::vector<std::string> cells(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            // Headings are aligned to the bottom line. With two heading lines, a one-line heading
            // has offset 1, so it is blank on the first line and shown on the second.
            const std::size_t offset = headingLines - head[i].size();
            if (n >= offset) cells[i] = head[i][n - offset];
        }
        line(cells);
    }
    if (!units.empty()) line(units);
    for (const auto& row : body) line(row);
}

std::string QuantityKey(QuantityCode code) {
    for (const auto& k : kQuantityKeys)
        if (k.code == code) return k.key;
    // A code with no entry in kQuantityKeys still gets a distinct key. ColumnsNamed, however,
    // accepts no such key.
    return fmt::format("q{}", code);
}

QuantityColumn MakeColumn(QuantityCode code, UnitSystem units, ActivityMode mode,
                          const OperatingConditions& conditions) {
    QuantityColumn column;
    column.code = code;
    column.key = QuantityKey(code);
    column.heading = QuantityHeading(code, units, mode, conditions);
    // An empty heading from QuantityHeading is filled here for the two pressures. Any other empty
    // heading stays empty.
    if (column.heading.empty()) {
        // Quantities whose heading the caller words.
        if (code == q::SuctionPressure) column.heading = "Suction pressure";
        if (code == q::DischargePressure) column.heading = "Discharge pressure";
    }
    if (mode == ActivityMode::CondensingUnits) {
        // As the window heads them: the unit's total power, its compressor's current.
        if (code == q::PowerInput)
            column.heading = Text("strTotal", "Total") + " " + column.heading;
        if (code == q::Current)
            column.heading = Text("strCompressor", "Compressor") + " " + column.heading;
    }
    column.unit = UnitLabel(code, units);
    // The unit falls back to the held unit when UnitLabel has no label for the code.
    if (column.unit.empty()) column.unit = HeldUnit(code);
    return column;
}

std::vector<QuantityColumn> ColumnsFor(const std::vector<TCModel*>& models, ActivityMode mode,
                                       UnitSystem units, const OperatingConditions& conditions) {
    // A std::set drops duplicate codes across models and orders the columns by ascending code
    // value. Settings are kept out of it so that they come last.
    std::set<QuantityCode> codes;
    for (const TCModel* model : models)
        for (const QuantityCode code : filledQuantities(*model, mode))
            if (!IsSetting(code)) codes.insert(code);
    std::vector<QuantityColumn> columns;
    for (const QuantityCode code : codes)
        columns.push_back(MakeColumn(code, units, mode, conditions));
    // The load column comes first, then the speed column. Each is added if at least one model
    // gives that setting.
    for (const QuantityCode setting : {q::Load, q::Speed}) {
        if (std::any_of(models.begin(), models.end(),
                        [&](const TCModel* m) { return Gives(*m, setting, mode); }))
            columns.push_back(MakeColumn(setting, units, mode, conditions));
    }
    return columns;
}

std::vector<QuantityColumn> KeyColumns(const std::vector<TCModel*>& models, ActivityMode mode,
                                       UnitSystem units, const OperatingConditions& conditions) {
    const auto any = [&models](const auto& test) {
        return std::any_of(models.begin(), models.end(),
                           [&test](const TCModel* m) { return test(*m); });
    };
    std::vector<QuantityColumn> columns;
    for (const QuantityCode code : KeyQuantities(mode)) {
        if (any([&](const TCModel& m) { return Gives(m, code, mode); }))
            columns.push_back(MakeColumn(code, units, mode, conditions));
    }
    // Key columns add load or speed only when some model actually runs away from full load or
    // nominal speed, not merely when the setting exists.
    if (any([](const TCModel& m) { return RunsAtPartLoad(m); }))
        columns.push_back(MakeColumn(q::Load, units, mode, conditions));
    if (any([](const TCModel& m) { return RunsOffNominalSpeed(m); }))
        columns.push_back(MakeColumn(q::Speed, units, mode, conditions));
    return columns;
}

std::vector<QuantityColumn> ChooseColumns(const std::string& option, bool keyByDefault,
                                          const std::vector<TCModel*>& models, ActivityMode mode,
                                          UnitSystem units, const OperatingConditions& conditions) {
    std::string choice = Lower(option);
    // Only blanks are trimmed here. "all" is recognised only when it is the whole option, after
    // trimming and lowering.
    choice.erase(0, choice.find_first_not_of(' '));
    choice.erase(choice.find_last_not_of(' ') + 1);
    if (choice == "all") return ColumnsFor(models, mode, units, conditions);
    // The untrimmed option is passed on, because ColumnsNamed lowers and trims each item itself.
    if (!choice.empty()) return ColumnsNamed(option, mode, units, conditions);
    return keyByDefault ? KeyColumns(models, mode, units, conditions)
                        : ColumnsFor(models, mode, units, conditions);
}

std::vector<QuantityColumn> ColumnsNamed(const std::string& list, ActivityMode mode,
                                         UnitSystem units, const OperatingConditions& conditions) {
    std::vector<QuantityColumn> columns;
    std::size_t start = 0;
    // Using `<=` lets the last item after the final comma be read. For example, "cop,,power"
    // yields "cop", an empty item that is skipped, and "power".
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = Lower(list.substr(start, comma - start));
        start = comma + 1;
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (item.empty()) continue;
        // A key or its number as decimal text selects a code. If several entries match, the last
        // one found wins. An item named twice gives two columns.
        QuantityCode found = -1;
        for (const auto& k : kQuantityKeys)
            if (item == k.key || item == std::to_string(k.code)) found = k.code;
        if (found < 0) {
            std::string keys;
            for (const auto& k : kQuantityKeys)
                keys += (keys.empty() ? "" : ", ") + std::string(k.key);
            throw CliError(kExitBadArguments,
                           fmt::format("unknown quantity \"{}\" (one of: {}; or all)", item, keys));
        }
        columns.push_back(MakeColumn(found, units, mode, conditions));
    }
    // An option made only of commas or blanks ends up here.
    if (columns.empty()) throw CliError(kExitBadArguments, "--columns names no quantity");
    return columns;
}

std::string ResultText(const TCModel& model, QuantityCode code, UnitSystem units,
                       ActivityMode mode) {
    // Settings are shown even when the status is not valid, because they are checked before the
    // status.
    if (!Gives(model, code, mode)) return "";
    if (code == q::Load) return std::to_string(*LoadPercent(model));  // whole percent
    if (code == q::Speed) return std::to_string(*SpeedRpm(model));  // whole revolutions
    // Calculated results of a model whose status is not valid are shown as "-".
    if (!IsValidStatus(model.Status())) return "-";
    return Shown(code, units, model.Result(code));
}

Json ModelJson(const TCModel& model, const std::vector<QuantityColumn>& columns, UnitSystem units,
               ActivityMode mode, bool autoSelect) {
    Json j;
    j["name"] = model.name;
    // A missing refrigerant, supply or family becomes a JSON null instead of a name.
    j["refrigerant"] = model.refrigerant != nullptr ? Json(model.refrigerant->name) : Json();
    j["supply"] = model.supply != nullptr ? Json(model.supply->name) : Json();
    j["family"] = model.family != nullptr ? Json(model.family->name) : Json();
    j["status"] = model.Status();
    j["status_text"] = statusWords(model.Status(), mode, autoSelect);
    j["valid"] = IsValidStatus(model.Status());
    const auto number = [](const std::optional<int>& value) {
        return value ? Json(*value) : Json();
    };
    j["load_percent"] = number(LoadPercent(model));
    j["speed_rpm"] = number(SpeedRpm(model));
    // A nominal speed of 0 is reported as null, as in SpeedRpm.
    j["nominal_speed_rpm"] =
        HasSettings(model) && model.NominalSpeed() != 0 ? Json(model.NominalSpeed()) : Json();
    Json results = Json::object();
    for (const QuantityColumn& c : columns) {
        // Quantities the model does not give are left out of "results" entirely, so that the key
        // is absent.
        if (!Gives(model, c.code, mode)) continue;
        Json r;
        r["code"] = c.code;
        r["heading"] = c.heading;
        r["unit"] = c.unit;
        if (IsSetting(c.code)) {
            r["value"] = c.code == q::Load ? *LoadPercent(model) : *SpeedRpm(model);
            r["text"] = ResultText(model, c.code, units, mode);
        } else if (IsValidStatus(model.Status())) {
            const double value = ToDisplay(c.code, units, model.Result(c.code));
            // A display value that is not finite becomes null, because JSON has no NaN or
            // infinity.
            r["value"] = std::isfinite(value) ? Json(value) : Json();
            r["text"] = Shown(c.code, units, model.Result(c.code));
        } else {
            r["value"] = nullptr;
            r["text"] = "-";
        }
        // Results are keyed by column key. Two columns with the same key leave only the later one.
        results[c.key] = std::move(r);
    }
    j["results"] = std::move(results);
    return j;
}

namespace {

std::string SourceInletHeading(ActivityMode mode) {
    return mode == ActivityMode::AirWaterHeatPumps
               ? Text("strAirOn", "Air on temperature")
               : Text("strBrineInlet", "Brine inlet temperature");
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ConditionLines(const OperatingConditions& c,
                                                                UnitSystem units,
                                                                bool transcritical,
                                                                ActivityMode mode) {
    const auto value = [units](QuantityCode code, double v, int decimals) {
        // Adding 0.0 turns a negative zero into positive zero, so that "-0.00" is never printed.
        return fmt::format("{:.{}f} {}", ToDisplay(code, units, v) + 0.0, decimals,
                           UnitLabel(code, units));
    };
    // Heat-pump modes show only the source inlet and water outlet temperatures.
    if (IsHeatPumpMode(mode)) {
        return {
            {SourceInletHeading(mode), value(q::CondensingTemp, c.sourceInletTemp, 2)},
            {Text("strWaterOut", "Water outlet temperature"),
             value(q::CondensingTemp, c.waterOutletTemp, 2)},
        };
    }
    const bool unitMode = mode == ActivityMode::CondensingUnits;
    std::vector<std::pair<std::string, std::string>> lines = {
        {"Evaporating temperature", value(q::CondensingTemp, c.evapTemp, 2)},
        {"Evaporating pressure", value(q::SuctionPressure, c.evapPressure, 3)},
    };
    // Condensing units show the ambient temperature in place of condensing values. A transcritical
    // cycle shows gas-cooler values in place of condensing values.
    if (unitMode) {
        lines.push_back({Text("strAmbtTemp", "Ambient temperature"),
                         value(q::CondensingTemp, c.ambientTemp, 2)});
    } else if (transcritical) {
        lines.push_back({"Gas-cooler pressure", value(q::SuctionPressure, c.condPressure, 3)});
        lines.push_back(
            {"Gas-cooler outlet temperature", value(q::CondensingTemp, c.gasCoolerOutletTemp, 2)});
    } else {
        lines.push_back({"Condensing temperature", value(q::CondensingTemp, c.condTemp, 2)});
        lines.push_back({"Condensing pressure", value(q::SuctionPressure, c.condPressure, 3)});
    }
    lines.push_back({"Superheat", value(q::TemperatureDifference, c.superheat, 2)});
    lines.push_back({"Suction gas temperature", value(q::CondensingTemp, c.suctionGasReturn, 2)});
    // Subcooling and liquid temperature are listed only for subcritical modes that are not
    // condensing units.
    if (!transcritical && !unitMode) {
        lines.push_back({"Subcooling", value(q::TemperatureDifference, c.subcooling, 2)});
        lines.push_back({"Liquid temperature", value(q::CondensingTemp, c.liquidTemp, 2)});
    }
    return lines;
}

// Unlike ConditionLines, the output has no transcritical branch. Modes that are neither heat pumps
// nor condensing units get every condensing and gas-cooler field together.
Json ConditionsJson(const OperatingConditions& c, UnitSystem units, ActivityMode mode) {
    const auto value = [units](QuantityCode code, double v) {
        Json j;
        // Adding 0.0 stores a negative zero as 0.
        j["value"] = ToDisplay(code, units, v) + 0.0;
        j["unit"] = UnitLabel(code, units);
        return j;
    };
    Json j;
    // The heat-pump and condensing-unit branches return early with their own smaller sets of
    // fields.
    if (IsHeatPumpMode(mode)) {
        j["source_inlet_temperature"] = value(q::CondensingTemp, c.sourceInletTemp);
        j["water_outlet_temperature"] = value(q::CondensingTemp, c.waterOutletTemp);
        j["required_capacity"] = value(q::CoolingCapacity, c.capacity);
        return j;
    }
    j["evaporating_temperature"] = value(q::CondensingTemp, c.evapTemp);
    j["evaporating_pressure"] = value(q::SuctionPressure, c.evapPressure);
    if (mode == ActivityMode::CondensingUnits) {
        j["ambient_temperature"] = value(q::CondensingTemp, c.ambientTemp);
        j["superheat"] = value(q::TemperatureDifference, c.superheat);
        j["suction_gas_temperature"] = value(q::CondensingTemp, c.suctionGasReturn);
        j["required_capacity"] = value(q::CoolingCapacity, c.capacity);
        return j;
    }
    j["condensing_temperature"] = value(q::CondensingTemp, c.condTemp);
    j["condensing_pressure"] = value(q::SuctionPressure, c.condPressure);
    j["superheat"] = value(q::TemperatureDifference, c.superheat);
    j["suction_gas_temperature"] = value(q::CondensingTemp, c.suctionGasReturn);
    j["subcooling"] = value(q::TemperatureDifference, c.subcooling);
    j["liquid_temperature"] = value(q::CondensingTemp, c.liquidTemp);
    j["gas_cooler_outlet_temperature"] = value(q::CondensingTemp, c.gasCoolerOutletTemp);
    j["required_capacity"] = value(q::CoolingCapacity, c.capacity);
    j["required_pressure_difference"] = value(q::PressureDifference, c.ordaDiffPressure);
    return j;
}

}  // namespace kelvra::cli
