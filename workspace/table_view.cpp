/*
 * Pure functions behind the table tab. They decide whether a table can be shown or which message
 * replaces it, which quantities the box offers and how they are labelled, the colours for statuses
 * and quantities, and how numbers are formatted. Grid coordinates include the header row and
 * column, so grid row g+1 and column j+1 correspond to entry g of TableGridRows and to table
 * column j. TableGridRows is where the separator row is inserted; OperatingCell, TableCellStatus
 * and ConditionsAtCell all go through it, so their row numbers match the painted grid.
 */
#include "table_view.hpp"

#include <set>

#include "language_texts.hpp"
#include "status_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"

namespace kelvra {

namespace q = quantity;

namespace {

// Slack of the comparisons of an operating point with the axis values (K).
constexpr double kAxisSlack = 0.001;

bool IsCoolingOrUnitMode(ActivityMode mode) {
    return mode == ActivityMode::Compressors || mode == ActivityMode::CondensingUnits;
}

bool IsHeatingMode(ActivityMode mode) {
    return mode == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(mode);
}

// These quantities are left out of the list for models without vapour injection.
bool IsVapourInjectionQuantity(QuantityCode code) {
    return code == q::LiquidTemp || code == q::IntermediateSatTemp ||
           code == q::EconomiserCapacity || code == q::InjectionTemp ||
           code == q::IntermediateBubbleTemp;
}

// An empty unit leaves the heading as it is, with no trailing space.
std::string WithUnit(const std::string& heading, const std::string& unit) {
    return unit.empty() ? heading : heading + " " + unit;
}

// Rounds the voltage to the nearest whole number, e.g. 399.6 gives "400V, ". With no supply or a
// non-finite voltage the result is empty, and "Current at " is followed directly by the unit
// label.
std::string VoltageOf(const TSupply* supply) {
    if (supply == nullptr || !std::isfinite(supply->voltage)) return {};
    return fmt::format("{}V, ", static_cast<long long>(std::nearbyint(supply->voltage)));
}

}  // namespace

// Maps a model status to a packed 0xRRGGBB cell background; any status not listed gets white.
// paintGrid shows numbers only on non-negative statuses.
std::uint32_t TableStatusColour(ModelStatus status) {
    switch (status) {
        case 0: return 0xFFFFFF;
        case 1: return 0xFBD5FD;
        case 2: return 0xFFFF00;
        case 3: return 0xFF8000;
        case 4: return 0xFFFFFF;
        case 5: return 0xFFD0A3;
        case 6:
        case 7: return 0xFFFFFF;
        case 8: return 0xD0F0FF;
        case -1: return 0xBED6F8;
        case -2: return 0xFBC8BB;
        case -3: return 0xFFE6D7;
        case -4: return 0xFFD6D6;
        case -5: return 0xFFFFC0;
        case -6: return 0xBBFBF7;
        case -7:
        case -8:
        case -9: return 0xE7D2AF;
        case -10: return 0xD0CCEA;
        case -11: return 0xC7EFD0;
        case -12: return 0xCAF4C1;
        case -13:
        case -14: return 0xE7D2AF;
        case -15: return 0xBAFCD5;
        case -16: return 0xD8FCBA;
        case -17: return 0xFFDD99;
        case -18: return 0xE7D2AF;
        case -19: return 0xFF00FF;
        case -20: return 0x00FFFF;
        case -21: return 0xFFD6D6;
        case -22: return 0xABD5AB;
        case -23: return 0xE7C5C5;
        case -24: return 0xFBAC2F;
        case -25: return 0xABD5AB;
        default: return 0xFFFFFF;
    }
}

// The set keeps each status once, in ascending order. Statuses with no words are left out, and
// status 0 gets its own text.
std::vector<TableLegendEntry> TableStatusLegend(const TTableObject& table, ActivityMode mode) {
    std::set<ModelStatus> statuses;
    for (const auto& row : table.Rows())
        for (int j = 0; j < table.ColumnCount(); ++j) statuses.insert(row->Cell(j).Status());
    std::vector<TableLegendEntry> legend;
    for (const ModelStatus status : statuses) {
        const std::string text = status == 0 ? Text("strLegendValid", "Within limits")
                                             : statusWords(status, mode, false);
        if (text.empty()) continue;
        legend.push_back({status, TableStatusColour(status), text});
    }
    return legend;
}

// The text colour of result numbers, by quantity code; unlisted codes are black.
std::uint32_t TableQuantityColour(QuantityCode code) {
    switch (code) {
        case 1: return 0x800000;
        case 2: return 0x800080;
        case 3: return 0x000080;
        case 4: return 0x008000;
        case 8: return 0x800000;
        case 9: return 0xFF0000;
        case 10: return 0xFF0000;
        case 13: return 0x000080;
        case 18: return 0xFF0000;
        case 19: return 0x800000;
        case 20: return 0x008000;
        default: return 0x000000;
    }
}

// The table is shown only if there is a computed, non-empty table, the mode is not Compressors
// with advanced conditions, and a cooling or condensing-unit mode has usefulAll set. Otherwise the
// first matching message below is returned. For example, any failure in Compressors mode gives
// strCantShow, and a condensing unit with usefulAll set whose table failed gives strCantCalc.
std::optional<std::string> TableMessage(const TCModel* model, const TTableObject* table,
                                        ActivityMode mode, const OperatingConditions& c) {
    const bool shown = model != nullptr && table != nullptr && !table->Rows().empty() &&
                       table->Computed() &&
                       !(mode == ActivityMode::Compressors && c.advanced) &&
                       !(IsCoolingOrUnitMode(mode) && !c.usefulAll);
    if (shown) return std::nullopt;
    if (model == nullptr) return Text("strNoModels", "No models available");
    if (mode == ActivityMode::Compressors)
        return Text("strCantShow", "The table cannot be shown with these operating conditions");
    if (mode == ActivityMode::CondensingUnits && c.usefulAll)
        return Text("strCantCalc", "The table cannot be calculated at this operating point");
    if (mode == ActivityMode::ExpansionValves || mode == ActivityMode::SolenoidValves)
        return std::string("No table available");
    return Text("strCantShowCU", "No table can be shown for these conditions");
}

QuantityCode InitialTableQuantity(ActivityMode mode) {
    return IsHeatingMode(mode) ? q::HeatingCapacity : q::CoolingCapacity;
}

// Valve and drier modes ignore the user's choice, matching TableCaption below.
QuantityCode TableCellQuantity(ActivityMode mode, QuantityCode chosen) {
    switch (mode) {
        case ActivityMode::ExpansionValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers: return q::CoolingCapacity;
        case ActivityMode::SolenoidValves: return q::PressureDifference;
        default: return chosen;
    }
}

// A non-empty caption makes buildQuantityList show a label instead of the combo box.
std::string TableCaption(ActivityMode mode, UnitSystem system, const OperatingConditions& c) {
    switch (mode) {
        case ActivityMode::ExpansionValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers:
            return WithUnit(QuantityHeading(q::CoolingCapacity, system, mode, c),
                            UnitLabel(q::CoolingCapacity, system));
        case ActivityMode::SolenoidValves:
            return WithUnit(Text("lblSysPD", "System pressure difference"),
                            UnitLabel(q::PressureDifference, system));
        default: return {};
    }
}

std::vector<TableQuantity> TableQuantities(const TCModel& model, ActivityMode mode,
                                           UnitSystem system, const OperatingConditions& c,
                                           const TSupply* supply) {
    std::vector<TableQuantity> list;
    // This depends on the enum order: every mode from ExpansionValves to FilterDriers gets an
    // empty list.
    if (ToInt(mode) >= ToInt(ActivityMode::ExpansionValves) &&
        ToInt(mode) <= ToInt(ActivityMode::FilterDriers))
        return list;
    const bool co2 = model.refrigerant != nullptr && model.refrigerant->isCO2;
    // Walks summary slots 1 to 16. For CO2 models, slot 15 is replaced by pressure difference,
    // labelled as discharge pressure, and slots with a code below 1 are skipped.
    for (int i = 1; i <= 16; ++i) {
        QuantityCode code = SummaryQuantity(mode, i);
        if (co2 && i == 15) code = q::PressureDifference;
        if (code < 1) continue;
        if (IsVapourInjectionQuantity(code) && !model.HasVapourInjection()) continue;
        // Compressors list either heat rejection or heating capacity, depending on the model's
        // flag, never both.
        if (mode == ActivityMode::Compressors) {
            if (code == q::HeatRejection && model.showsHeatingCapacity) continue;
            if (code == q::HeatingCapacity && !model.showsHeatingCapacity) continue;
        }
        std::string text;
        if (code == q::Current) {
            text = Text("strCurrentAt", "Current at") + " " + VoltageOf(supply) +
                   UnitLabel(q::Current, system);
        } else if (code == q::LiquidTemp) {
            text = WithUnit(Text("strLiqTempLO", "Liquid temperature, liquid outlet"),
                            UnitLabel(q::LiquidTemp, system));
        } else if (code == q::PressureDifference && co2) {
            text = WithUnit(Text("strDiscPress", "Discharge pressure"),
                            UnitLabel(q::PressureDifference, system));
        } else {
            text = WithUnit(QuantityHeading(code, system, mode, c), UnitLabel(code, system));
        }
        // Condensing units label power input as the unit's total and current as the compressor's.
        if (mode == ActivityMode::CondensingUnits) {
            if (code == q::PowerInput) text = Text("strTotal", "Total") + " " + text;
            if (code == q::Current) text = Text("strCompressor", "Compressor") + " " + text;
        }
        list.push_back({code, text});
    }
    return list;
}

// The index of the first table row, in row order, whose SI value reaches the critical temperature.
// Returns -1 when there is none or when the model is not transcritical CO2.
int TranscriticalSeparator(const TTableObject& table, const TCModel& model) {
    if (!model.IsCO2Transcritical() || model.refrigerant == nullptr) return -1;
    const double critical = model.refrigerant->criticalTemperature;
    const auto& rows = table.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->ValueSI() >= critical) return static_cast<int>(i);
    return -1;
}

// With 4 rows and separator 2 the result is rows 0, 1, the separator, 2 and 3. A separator of -1,
// or one not below the row count, adds no separator row.
std::vector<TableGridRow> TableGridRows(const TTableObject& table, int separator) {
    std::vector<TableGridRow> rows;
    const int count = static_cast<int>(table.Rows().size());
    for (int i = 0; i < count; ++i) {
        if (i == separator) rows.push_back({-1, true});
        rows.push_back({i, false});
    }
    return rows;
}

// Picks the last column whose value is at most x plus the slack, shifted by 1 for the header. For
// example, with columns -10, -5, 0 and x = -7 this gives column 1. Rows work the same way on y,
// and a coordinate that matches nothing stays at TableCell's default.
TableCell OperatingCell(const TTableObject& table, int separator, const OperatingConditions& c,
                        ActivityMode mode, bool transcriticalPoint) {
    TableCell cell;
    const double x = IsHeatPumpMode(mode) ? c.sourceInletTemp : c.evapTemp;
    for (int j = 0; j < table.ColumnCount(); ++j)
        if (table.ColumnValueSI(j) <= x + kAxisSlack) cell.column = j + 1;

    const std::vector<TableGridRow> rows = TableGridRows(table, separator);
    const bool gasCooler = transcriticalPoint && separator >= 0;
    double y = c.condTemp;
    // At a transcritical point, rows are matched on gas-cooler outlet temperature and only rows
    // after the separator row count.
    if (gasCooler)
        y = c.gasCoolerOutletTemp;
    else if (mode == ActivityMode::CondensingUnits)
        y = c.ambientTemp;
    else if (IsHeatPumpMode(mode))
        y = c.waterOutletTemp;
    bool pastSeparator = false;
    for (std::size_t g = 0; g < rows.size(); ++g) {
        if (rows[g].separator) {
            pastSeparator = true;
            continue;
        }
        if (gasCooler && !pastSeparator) continue;
        // g+1 already includes the separator row's offset, so the result is a grid row number.
        if (table.Rows()[static_cast<std::size_t>(rows[g].tableRow)]->ValueSI() <= y + kAxisSlack)
            cell.row = static_cast<int>(g) + 1;
    }
    return cell;
}

// Axis values are stored in the layout's units and are converted only when the layout and display
// systems differ in being imperial. The conversion goes through the internal value using the
// temperature conversion of condensing temperature.
double TableHeaderValue(double stored, UnitSystem layoutSystem, UnitSystem displaySystem) {
    const bool layoutImperial = layoutSystem == UnitSystem::Imperial;
    const bool displayImperial = displaySystem == UnitSystem::Imperial;
    if (layoutImperial == displayImperial) return stored;
    return ToDisplay(q::CondensingTemp, displaySystem,
                     FromDisplay(q::CondensingTemp, layoutSystem, stored));
}

std::string TableHeaderText(double stored, UnitSystem layoutSystem, UnitSystem displaySystem) {
    // Adding 0.0 turns a negative zero into positive zero before formatting.
    return fmt::format("{:.1f}", TableHeaderValue(stored, layoutSystem, displaySystem) + 0.0);
}

TableNumber TableCellNumber(QuantityCode code, UnitSystem system, double internalValue) {
    TableNumber number;
    number.value = RoundForDisplay(code, ToDisplay(code, system, internalValue)) + 0.0;
    // Values above 999.99 drop their decimals; for example, 1234.6 prints as "1235".
    number.decimals = number.value > 999.99 ? 0 : Decimals(code);
    return number;
}

std::string TableCellText(const TableNumber& number) {
    // A non-finite value prints as a dash.
    if (!std::isfinite(number.value)) return "-";  // not available
    return fmt::format("{:.{}f}", number.value, number.decimals);
}

ModelStatus TableCellStatus(const TTableObject& table, int separator, TableCell cell) {
    const std::vector<TableGridRow> rows = TableGridRows(table, separator);
    // Header cells, separator rows and out-of-range cells report Valid. Otherwise the grid column
    // number is passed on unchanged.
    if (cell.row < 1 || cell.row > static_cast<int>(rows.size()) || cell.column < 1 ||
        cell.column > table.ColumnCount())
        return model_status::Valid;
    const TableGridRow& row = rows[static_cast<std::size_t>(cell.row - 1)];
    if (row.separator) return model_status::Valid;
    return table.CellStatus(row.tableRow, cell.column);
}

std::optional<OperatingConditions> ConditionsAtCell(const TTableObject& table, int separator,
                                                    TableCell cell, OperatingConditions c,
                                                    ActivityMode mode) {
    if (c.advanced) return std::nullopt;
    const std::vector<TableGridRow> rows = TableGridRows(table, separator);
    if (cell.row < 1 || cell.row > static_cast<int>(rows.size()) || cell.column < 1 ||
        cell.column > table.ColumnCount())
        return std::nullopt;
    const TableGridRow& row = rows[static_cast<std::size_t>(cell.row - 1)];
    if (row.separator) return std::nullopt;
    const double x = table.ColumnValueSI(cell.column - 1);
    const double y = table.Rows()[static_cast<std::size_t>(row.tableRow)]->ValueSI();

    // A transcritical compressor cell at or below the separator moves the gas-cooler outlet
    // temperature and evaporation temperature and switches the condenser to pressure input. It
    // takes the cell's pressure only when the cell is within limits and the pressure is positive.
    if (separator >= 0 && row.tableRow >= separator && mode == ActivityMode::Compressors) {
        c.gasCoolerOutletTemp = y;
        c.evapTemp = x;
        c.evapByPressure = 0;
        const double pressure = table.CellResult(row.tableRow, cell.column, q::PressureDifference);
        // A cell outside the envelope has no gas-cooler pressure: keep the one there is.
        if (table.CellStatus(row.tableRow, cell.column) >= 0 && pressure > 0)
            c.condPressure = pressure;
        c.condByPressure = 1;
        return c;
    }
    if (IsHeatPumpMode(mode)) {
        // Heat-pump fields are float, so the axis values are narrowed.
        c.sourceInletTemp = static_cast<float>(x);
        c.waterOutletTemp = static_cast<float>(y);
    } else {
        c.evapTemp = x;
        if (mode == ActivityMode::CondensingUnits)
            c.ambientTemp = y;
        else
            c.condTemp = y;
    }
    // Both sides are then given by temperature, which is what the cell's axes hold.
    c.evapByPressure = 0;
    c.condByPressure = 0;
    return c;
}

std::string TranscriticalLine(const OperatingConditions& c, UnitSystem system) {
    // Reports the subcooling field as the gas-cooler approach, converted as a temperature
    // difference.
    return Text("strTranscrit", "Transcritical operation, gas cooler approach") +
           fmt::format(" = {:.1f} ", ToDisplay(q::TemperatureDifference, system, c.subcooling)) +
           UnitLabel(q::TemperatureDifference, system);
}

bool TableShowsPreliminary(const TCModel* model, ActivityMode mode) {
    if (model == nullptr) return false;
    switch (mode) {
        case ActivityMode::Compressors:
        case ActivityMode::CondensingUnits:
        // The preliminary flag comes from the model itself in these modes, and from a heat pump's
        // compressor in the heat-pump modes.
        case ActivityMode::HeatPumpCompressors: return model->FirstOptionFlag();
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps: {
            const auto* pump = dynamic_cast<const THeatPump*>(model);
            return pump != nullptr && pump->compressor != nullptr &&
                   pump->compressor->FirstOptionFlag();
        }
        default: return false;
    }
}

}  // namespace kelvra
