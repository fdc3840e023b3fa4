/*
 * Builds the spreadsheet-style text export of a selection list, along with small formatting
 * helpers that other text exports share. SelectionListSheet puts together, in order, the title
 * block, the refrigerant and supply of the first item, the operating conditions, the required
 * capacity, a caption line and one row per item, all as tab-separated lines.
 * WriteSelectionListSheet hands the finished string to WriteFileSafely. Numbers go through
 * DefaultRealText and labelled values through SheetValueText. The caption line and every row walk
 * the list's columns in the same order, so a change to one must be matched in the other.
 */
#include "list_sheet.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "language_texts.hpp"
#include "persistence_texts.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

// Every line ends with CR LF whatever the platform's own line ending is.
constexpr const char* kLineEnd = "\r\n";

// Short local names for the exported helpers defined at the end.
std::string Shown(QuantityCode code, UnitSystem system, double value) {
    return SheetValueText(code, system, value);
}

std::string Trimmed(std::string_view text) {
    return TrimmedText(text);
}

// Modes whose rows carry a second name after the model name: the unit's compressor (1), the
// valve's second name (3, 5, 6), the heat pump's compressor (7, 8).
bool HasSecondName(ActivityMode mode) {
    switch (mode) {
        case ActivityMode::CondensingUnits:
        case ActivityMode::ExpansionValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers:
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return true;
        default:
            return false;
    }
}

// The caption of the model-name column; empty for the head-pressure controls and the filter
// driers.
std::string NameCaption(ActivityMode mode) {
    switch (mode) {
        case ActivityMode::CondensingUnits:
            return Text("strCondUnit", "Condensing Unit");
        case ActivityMode::Compressors:
        case ActivityMode::HeatPumpCompressors:
            return Text("strCompressor", "Compressor");
        case ActivityMode::ExpansionValves:
        case ActivityMode::SolenoidValves:
            return Text("strValve", "Valve");
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return Text("strHeatPump", "Heat Pump");
        default:
            return {};
    }
}

// The caption of the second-name column (only where HasSecondName).
std::string SecondNameCaption(ActivityMode mode) {
    // Apart from units and heat pumps, every mode with a second name (valves, head-pressure
    // controls, filter driers) titles it Orifice.
    switch (mode) {
        case ActivityMode::CondensingUnits:
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            return Text("strCompressor", "Compressor");
        default:
            return Text("strOrifice", "Orifice");
    }
}

// The caption of user column `index`: a technical-data column's heading caption; the
// vapour-injection liquid, pressure and temperature columns by their own texts; any other
// quantity's heading.
std::string UserColumnCaption(const SelectionList& list, int index,
                              const OperatingConditions& conditions) {
    // `index` must be below list.columns().size(); it is not checked here.
    const ListColumn& column = list.columns()[static_cast<std::size_t>(index)];
    // Technical-data columns ('M' mechanical, 'E' electrical) take the title the list gives them
    // instead of a quantity heading.
    if (column.kind == 'M' || column.kind == 'E') return list.columnTitle(index);
    switch (column.code) {
        case q::LiquidTemp:
            return Text("strLiqTempLO", "Liquid temperature, liquid outlet");
        case q::IntermediatePressure:
            return Text("strIpress", "Intermediate pressure");
        case q::VapourOutletTemp:
            return Text("strVOTemp", "Vapour outlet temperature");
        case q::LiquidTempInjectionInlet:
            return Text("strLiqTempLI", "Liquid temperature, injection inlet");
        case q::LiquidTempEconomiserOutlet:
            return Text("strLiqTempLX", "Liquid temperature, economiser outlet");
        default:
            // The conditions are passed on because a quantity heading may depend on the operating
            // point.
            return QuantityHeading(column.code, list.unitSystem(), list.mode(), conditions);
    }
}

}  // namespace

std::string DefaultRealText(double value) {
    // A non-finite value prints as zero instead of inf or nan.
    if (!std::isfinite(value)) value = 0;
    // "1.53000000000000E+01" -> the exponent widened to four digits
    const std::string plain = fmt::format("{:.14E}", std::fabs(value));
    const std::size_t e = plain.find('E');
    // The exponent is read back from after the 'E' and written again with four digits. For -15.3
    // the plain text "1.53000000000000E+01" yields exponent 1, and the result is
    // "-1.53000000000000E+0001".
    const int exponent = std::atoi(plain.c_str() + e + 1);
    return fmt::format("{}{}E{}{:04d}", value < 0 ? '-' : ' ', plain.substr(0, e),
                       exponent < 0 ? '-' : '+', std::abs(exponent));
}

std::string LongDateText(int year, int month, int day) {
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1..12 gives an empty string instead of reading past kMonths.
    if (month < 1 || month > 12) return {};
    return fmt::format("{} {} {}", day, kMonths[month - 1], year);
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a local tm instead of the shared static one that std::localtime returns.
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    localtime_r(&now, &local);
    return LongDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string SheetTitleBlock(const std::string& title, const std::string& versionLabel, const std::string& date,
                            int leadingLines, bool blankAfterVersion) {
    std::string out;
    // A zero or negative leadingLines adds no empty lines.
    for (int i = 0; i < leadingLines; ++i) out += kLineEnd;
    // When blankAfterVersion is set, a blank separates the version text from the label; otherwise
    // the two run together.
    out += title + "\t" + Text("strVersion", "Version") + (blankAfterVersion ? " " : "") + versionLabel + "\t\t\t" +
           date + kLineEnd;
    out += kLineEnd;
    return out;
}

std::string SelectionListSheet(const SelectionList& list, const ListSheetHeader& header) {
    std::string out;
    // Each call appends one CR LF line; calling it with no argument appends an empty line.
    const auto line = [&out](const std::string& text = {}) { out += text + kLineEnd; };
    const ActivityMode mode = list.mode();
    const UnitSystem units = list.unitSystem();
    // An explicit header point takes precedence over the list's stored conditions. The required
    // capacity comes from the same source, so the two are never mixed.
    const OperatingConditions& c = header.conditions ? *header.conditions : list.conditions();
    const double requiredCapacity =
        header.conditions ? header.conditions->capacity : list.requiredCapacity();
    // In a comparison the items may use different refrigerants, so the single refrigerant line is
    // dropped and each row gets its own refrigerant cell.
    const bool several = list.isComparison();
    const bool heatPumps = IsHeatPumpMode(mode);

    // 1. Title block
    out += SheetTitleBlock(header.title, header.versionLabel, header.date);

    // 2. Refrigerant and supply of the list's first item
    if (!list.empty()) {
        const ListItem& first = list.items().front();
        if (!several) {
            // The first item's own refrigerant is preferred, then the list's main refrigerant; the
            // cell stays empty if there is neither.
            const Trefrigerant* refrigerant =
                first.refrigerant != nullptr ? first.refrigerant : list.mainRefrigerant();
            line(Text("strRefrig", "Refrigerant") + "\t" +
                 (refrigerant != nullptr ? refrigerant->DisplayName() : std::string()));
        }
        const TSupply* supply = first.model != nullptr ? first.model->supply : nullptr;
        // The supply cell is empty when the first item has no model or its model has no supply.
        line(Text("lblSupply", "Supply") + "\t" + (supply != nullptr ? Trimmed(supply->name) : ""));
        line();
    }

    // 3. Operating conditions
    line(Text("strCompOpConds", "Operating Conditions"));
    // Heat pumps state no evaporating temperature. In this block CondensingTemp is used only to
    // convert absolute temperatures and supply their unit.
    if (!heatPumps)
        line(Text("strEvapTemp", "Evaporating Temp") + "\t" +
             Shown(q::CondensingTemp, units, c.evapTemp));
    if (mode == ActivityMode::CondensingUnits)
        line(Text("strAmbtTemp", "Ambient temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.ambientTemp));
    else if (heatPumps)
        line(Text("strWaterOut", "Water outlet temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.waterOutletTemp));
    else
        line(Text("strCondensTemp", "Condensing temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.condTemp));
    // For heat pumps the third line is the source inlet temperature. Otherwise it is the suction
    // gas return temperature when useSGR is set, and the superheat as a temperature difference
    // when it is not.
    if (mode == ActivityMode::BrineWaterHeatPumps)
        line(Text("strBrineInlet", "Brine inlet temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.sourceInletTemp));
    else if (mode == ActivityMode::AirWaterHeatPumps)
        line(Text("strAirOn", "Air on temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.sourceInletTemp));
    else if (c.useSGR)
        line(Text("strSuctRetTemp", "Suction gas return temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.suctionGasReturn));
    else
        line(Text("strSuctSuperheat", "Suction superheat") + "\t" +
             Shown(q::TemperatureDifference, units, c.superheat));
    // Condensing units and heat pumps print no subcooling line.
    if (mode != ActivityMode::CondensingUnits && !heatPumps)
        line(Text("strLiqSubcool", "Liquid subcooling") + "\t" +
             Shown(q::TemperatureDifference, units, c.subcooling));
    line();

    // 4. Requirement, in kW whatever the unit system
    line((mode == ActivityMode::HeatPumpCompressors
              ? Text("strReqHeatCap", "Required heating capacity")
              : Text("strReqCap", "Required capacity")) +
         "\t" + DefaultRealText(requiredCapacity));
    line();

    // 5. Captions, each followed by a tab
    std::string captions = NameCaption(mode) + "\t";
    // The captions follow the same order as the row cells below: name, second name, refrigerant in
    // a comparison, then the user columns.
    if (HasSecondName(mode)) captions += SecondNameCaption(mode) + "\t";
    if (several) captions += Text("strRefrig", "Refrigerant") + "\t";
    for (int column = 0; column < list.userCount(); ++column)
        captions += UserColumnCaption(list, column, c) + "\t";
    line(captions);

    // 6. One line per item in displayed order, failed ones included, each cell followed by a tab
    for (const int index : list.order()) {
        // order() holds indices into items(). item.model must be non-null because its name is read
        // without a check.
        const ListItem& item = list.items()[static_cast<std::size_t>(index)];
        std::string row = item.model->name + "\t";
        // The second-name cell is added under exactly the same condition as its caption, which
        // keeps the row aligned with the caption line.
        if (HasSecondName(mode)) row += list.secondColumnText(item) + "\t";
        if (several)
            row += (item.refrigerant != nullptr ? item.refrigerant->DisplayName() : "") + "\t";
        for (const ListColumn& column : list.columns()) {
            if (column.kind == 'M' || column.kind == 'E') {
                row += list.techText(item, column) + "\t";  // whatever the item's status
                continue;
            }
            // Nothing for a failed item or where the column does not apply.
            const auto value = list.columnValue(item, column, header.vapourOutletGiven);
            // A missing or non-finite value leaves the cell empty, but its tab is still written so
            // that later cells stay under their captions.
            if (value && std::isfinite(*value))
                row += DefaultRealText(
                    RoundForDisplay(column.code, ToDisplay(column.code, units, *value)));
            row += "\t";
        }
        line(row);
    }
    return out;
}

IoStatus WriteSelectionListSheet(const std::filesystem::path& path, const SelectionList& list,
                                 const ListSheetHeader& header) {
    const IoStatus status = WriteFileSafely(path, SelectionListSheet(list, header));
    // A successful status is returned unchanged; only a failure is replaced by the error text.
    if (status) return status;
    // A text file that cannot be created is reported like one that cannot be written.
    return IoStatus::Failure(Text(texts::kErrorWriting) + " " + path.string(), status.detail);
}

std::string SheetValueText(QuantityCode code, UnitSystem units, double value) {
    // As in the other exports, adding 0.0 keeps a rounded zero from printing as "-0.0".
    return fmt::format("{:.1f}{}", ToDisplay(code, units, value) + 0.0, UnitLabel(code, units));
}

std::string TrimmedText(std::string_view text) {
    // Every byte at or below the space character counts as blank, so tab, CR and LF are stripped.
    // The unsigned cast keeps bytes above 127 from counting as blank.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace kelvra
