/*
 * Builds the season details grid as rows of per-bin cells with totals, and writes the same rows as
 * tab-separated export text. SeasonGrid makes the four rating rows, then PeriodRows appends the
 * day block and the night block from each bin's BinPeriod. ExportOptionBlock lists one option's
 * conditions and selection above those rows, and SeasonExportText puts a title block before option
 * A and, when given, option B. A kBlank (NaN) cell exports as empty, and every label and value
 * here is given in SI.
 */
#include "season_grid.hpp"

#include <fmt/format.h>

#include "compressor.hpp"
#include "language_texts.hpp"
#include "liquid_subcooling.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "safe_file.hpp"
#include "unit.hpp"
#include "units.hpp"

namespace kelvra::seasonal {

namespace {

namespace q = quantity;

std::string Unit(QuantityCode code) {
    return UnitLabel(code, UnitSystem::SI);
}

// One period's rows (hours to heat rejection) of the day or the night.
void PeriodRows(std::vector<GridRow>& rows, const SeasonResult& s, bool night, const GridOptions& o,
                const std::string& capacityTitle) {
    const bool totals = s.HasTotals();
    const auto period = [night](const BinDetail& d) -> const BinPeriod& { return night ? d.night : d.day; };
    GridRow heading;
    heading.kind = GridRowKind::Heading;
    heading.night = night;
    heading.title = night ? Text("litNight", "Night") : Text("litDay", "Day");
    if (!o.optionSuffix.empty()) heading.title += " " + o.optionSuffix;
    rows.push_back(heading);

    const std::string kWh = Unit(q::CoolingCapacity) + "h";
    // Positional fields follow GridRow's order: kind, night, title, unit, cells, total, decimals,
    // overRun. The hours row starts its total at 0 and always gets one; the other rows stay blank
    // unless the season has totals.
    GridRow hours{GridRowKind::Hours, night, Text("litHours", "Hours"), "h", {}, 0, 0, {}};
    GridRow load{GridRowKind::Load, night, Text("litLoad", "Load"), Unit(q::CoolingCapacity), {}, kBlank, 1, {}};
    GridRow run{GridRowKind::RunPercent, night, Text("litHoursRun", "Hours Run"), "%", {}, kBlank, 1, {}};
    GridRow loadHours{GridRowKind::LoadHours, night, capacityTitle + " x " + Text("litHours", "Hours"), kWh, {}, kBlank, 0, {}};
    GridRow input{GridRowKind::Input, night, Text("litInput", "Input"), Text("strkWh", "kWh"), {}, kBlank, 0, {}};
    GridRow rejection{GridRowKind::HeatRejection, night, Text("litHeatRejection", "Heat rejection"), kWh, {}, kBlank, 0, {}};
    double hoursTotal = 0;
    for (const BinDetail& d : s.bins) {
        const BinPeriod& p = period(d);
        const bool failed = d.rating.status < 0;
        hours.cells.push_back(p.hours);
        hoursTotal += p.hours;
        load.cells.push_back(failed ? kBlank : p.load);
        // Fewer than one hour counts as 0 % run rather than dividing by a tiny or zero figure. A
        // failed bin still gets a false overRun entry, so that vector keeps one entry per bin.
        const double percent = p.hours < 1 || failed ? 0.0 : 100.0 * p.runHours / p.hours;
        run.cells.push_back(failed ? kBlank : percent);
        run.overRun.push_back(!failed && percent > 100.0);
        // Energy cells are blanked when the rating failed, when the run outlasted the hours, or
        // when capacity was short. For any other bin, capacity times run hours equals load times
        // hours (10 kW capacity, 5 kW load, 100 h: 50 h run, 500 kWh), so the cells agree with
        // RunSeason's load-hours totals.
        const bool over = failed || p.runHours > p.hours || p.shortOfCapacity;
        loadHours.cells.push_back(over ? kBlank : d.rating.capacity * p.runHours);
        input.cells.push_back(over ? kBlank : p.input);
        rejection.cells.push_back(over ? kBlank : p.heatRejection);
    }
    hours.total = hoursTotal;
    if (totals) {
        // Totals come from the season sums, which skip failed and short bins; they are not the sum
        // of the cells.
        loadHours.total = night ? s.nightLoadHours : s.dayLoadHours;
        input.total = night ? s.nightInput : s.dayInput;
    }
    rows.push_back(hours);
    rows.push_back(load);
    rows.push_back(run);
    rows.push_back(loadHours);
    rows.push_back(input);
    // The heat-rejection row is filled above for every option but appended only when the option is
    // not a condensing unit.
    if (!o.unit) rows.push_back(rejection);
}

std::string Shown(QuantityCode code, double value) {
    return SheetValueText(code, UnitSystem::SI, value);
}

// Adding 0.0 turns a negative zero into 0, so it never prints as -0.0. Hours print as whole
// numbers; temperatures, capacity, load and run percent get one decimal; power gets two; the rest
// get none.
std::string ExportCell(const GridRow& row, double value) {
    if (std::isnan(value)) return {};
    switch (row.kind) {
        case GridRowKind::Hours: return fmt::format("{}", static_cast<long long>(std::llround(value)));
        case GridRowKind::Condensing:
        case GridRowKind::Capacity:
        case GridRowKind::Load:
        case GridRowKind::RunPercent: return fmt::format("{:.1f}", value + 0.0);
        case GridRowKind::Power: return fmt::format("{:.2f}", value + 0.0);
        default: return fmt::format("{:.0f}", value + 0.0);
    }
}

void ExportOptionBlock(std::string& out, const ExportOption& o) {
    // Every line ends in CR LF, and a call with no text writes a blank line.
    const auto line = [&out](const std::string& text = {}) { out += text + "\r\n"; };
    const OperatingConditions& c = o.conditions;
    line(Text("strRefrig", "Refrigerant") + "\t" + o.refrigerant);
    line();
    line(Text("strSeason", "Seasonal efficiency") + "\t" + o.place);
    line();
    // Saturated suction and the line drops are listed only for advanced conditions.
    if (c.advanced) {
        line(Text("strSysOpConds", "System Operating Conditions"));
        line();
        line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Shown(q::CondensingTemp, c.satSuctionTemp));
        line(Text("strSuperheatAtLoadOu", "Superheat at load outlet") + "\t" + Shown(q::TemperatureDifference, c.usefulSuperheat));
        line(Text("strSuctionLinePD", "Suction line pressure drop") + "\t" +
             fmt::format("{:.2f}{}", c.suctionLineDrop + 0.0, Unit(q::TemperatureDifference)));
        line(Text("strDischargeLinePD", "Discharge line pressure drop") + "\t" +
             fmt::format("{:.2f}{}", c.dischargeLineDrop + 0.0, Unit(q::TemperatureDifference)));
        line(Text("strLiqTempAtLoadIn", "Liquid temperature at load inlet") + "\t" + Shown(q::CondensingTemp, c.liquidTemp));
        line();
    }
    line(Text("strCompOpConds", "Operating Conditions"));
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Shown(q::CondensingTemp, c.evapTemp));
    if (c.useSGR)
        line(Text("strSuctRetTemp", "Suction gas return temperature") + "\t" + Shown(q::CondensingTemp, c.suctionGasReturn));
    else
        line(Text("strSuctSuperheat", "Suction superheat") + "\t" + Shown(q::TemperatureDifference, c.superheat));
    if (!o.grid.unit) {
        // the rating data's own subcooling statement, shared with the data sheet and the tables
        line(LiquidSubcoolingLine(dynamic_cast<const TComp*>(o.model), c.subcooling));
    }
    line();
    // The design and night load lines are left out for a network. The night load is the design
    // load times the night percentage: 10 kW at 50 % gives 5.0.
    if (!o.grid.network) {
        line(o.designLoadCaption + "\t" + fmt::format("{:.1f}{}", o.designLoad + 0.0, Unit(q::CoolingCapacity)));
        line(Text("strNightLoad", "Night load") + "\t" +
             fmt::format("{:.1f}{}", o.designLoad * c.nightLoadPercent / 100.0 + 0.0, Unit(q::CoolingCapacity)));
    }
    // o.model is dereferenced below, so it must be set. A unit lists its compressor and any
    // slaves, a count above 1 lists a pack, and otherwise the single compressor is listed.
    const auto* unit = dynamic_cast<const Tunit*>(o.model);
    if (unit != nullptr) {
        line(Text("strCondUnitSelected", "Condensing unit selected") + "\t" + unit->name + "\t" +
             Text("strCompressor", "Compressor") + "\t" + unit->compressorName);
        if (o.slave != nullptr)
            line(Text("strSlave", "Slave units") + "\t" + std::to_string(o.slaves) + "x " + o.slave->name + "\t" +
                 Text("strCompressor", "Compressor") + "\t" + o.slave->compressorName);
    } else if (o.count > 1) {
        line(Text("strPackage", "Package") + "\t" + o.model->name + " x " + std::to_string(o.count));
    } else {
        line(Text("strCompSelected", "Compressor selected") + "\t" + o.model->name);
    }
    if (o.model->supply != nullptr) line(o.model->supply->FrequencyText());
    line();
    line(Text("lblElectricity", "Electricity cost per kWh") + "\t" + o.dayPriceText);
    line(Text("lblNightCost", "Night rate") + "\t" + o.nightPriceText);
    line();
    // The rows are rebuilt from o.season here, so it must be set too.
    const std::vector<GridRow> rows = SeasonGrid(*o.season, o.grid);
    const std::size_t n = o.season->bins.size();
    // n + 1 tabs skip the title column and the n bin columns, putting Total above the totals
    // column.
    line(std::string(n + 1, '\t') + Text("strTotal", "Total"));
    for (const GridRow& row : rows) {
        std::string text = row.unit.empty() ? row.title : row.title + ", " + row.unit;
        for (const double v : row.cells) {
            text += '\t';
            text += ExportCell(row, v);
        }
        // Heading rows carry no cells and get no total; any row whose cell count differs from the
        // bin count also gets none.
        if (row.kind != GridRowKind::Heading && row.cells.size() == n) {
            text += '\t';
            text += ExportCell(row, row.total);
        }
        line(text);
    }
}

}  // namespace

// Joins title and unit with a space, whereas the export joins them with a comma.
std::string GridTitle(const GridRow& row) {
    return row.unit.empty() ? row.title : row.title + " " + row.unit;
}

std::vector<GridRow> SeasonGrid(const SeasonResult& s, const GridOptions& o) {
    std::vector<GridRow> rows;
    const std::string capacityTitle =
        o.advanced ? Text("strEvapCap", "Evaporator capacity") : Text("litCapacity", "Cooling capacity");
    GridRow ambient{GridRowKind::Ambient, false, Text("strAmbtemp", "Ambient temp"), Unit(q::CondensingTemp), {}, kBlank, 0, {}};
    GridRow condensing{GridRowKind::Condensing, false,
                       o.network ? Text("strCondTemp", "Condensing Temp") + " " + Text("strMaster", "Master")
                                 : Text("strCondTemp", "Condensing Temp"),
                       Unit(q::CondensingTemp), {}, kBlank, 0, {}};
    GridRow capacity{GridRowKind::Capacity, false, capacityTitle, Unit(q::CoolingCapacity), {}, kBlank, 2, {}};
    GridRow power{GridRowKind::Power, false, Text("litPower", "Power input"), Unit(q::PowerInput), {}, kBlank, 2, {}};
    for (const BinDetail& d : s.bins) {
        ambient.cells.push_back(d.ambient);
        // A zero capacity counts as no rating. The condensing cell is blanked for it only for a
        // condensing unit, whose condensing temperature comes from the rating rather than from the
        // set point.
        const bool none = d.rating.status < 0 || d.rating.capacity == 0;
        condensing.cells.push_back(o.unit && none ? kBlank : d.condensingTemp);
        // Capacity is blanked when either period of the bin was short of capacity.
        capacity.cells.push_back(none || d.day.shortOfCapacity || d.night.shortOfCapacity ? kBlank : d.rating.capacity);
        power.cells.push_back(d.rating.status < 0 || d.rating.power == 0 ? kBlank : d.rating.power);
    }
    rows.push_back(ambient);
    rows.push_back(condensing);
    rows.push_back(capacity);
    rows.push_back(power);
    // Day rows come before night rows, and both use the same capacity title for their load-hours
    // row.
    PeriodRows(rows, s, false, o, capacityTitle);
    PeriodRows(rows, s, true, o, capacityTitle);
    return rows;
}

std::string SeasonExportText(const ExportOption& a, const ExportOption* b, const std::string& versionLabel,
                             const std::string& date) {
    std::string out = SheetTitleBlock("Kelvra 7", versionLabel, date, 2, true);
    ExportOptionBlock(out, a);
    // Option B, when given, follows option A after one blank line.
    if (b != nullptr) {
        out += "\r\n";
        ExportOptionBlock(out, *b);
    }
    return out;
}

IoStatus WriteSeasonExport(const std::filesystem::path& path, const std::string& text) {
    return WriteFileSafely(path, text);
}

}  // namespace kelvra::seasonal
