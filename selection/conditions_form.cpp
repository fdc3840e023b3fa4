/*
 * Turns operating conditions into what each row of the conditions form shows, and turns edits back
 * into conditions. The activity mode, unit system, refrigerant and transcritical flag held in c_
 * decide the outcome. row builds one view per row: visibility, the two choice items and which one
 * is active, and the value in display units with its range. enter and choose first rebuild that
 * view from the current conditions, so an edit is read as whatever the row shows now; they then
 * store the value together with the flags that record which item is in force. capacity, losses,
 * speed and load build the remaining boxes; the conditions are always passed in, and c_ is only
 * read.
 */
#include "conditions_form.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "language_texts.hpp"
#include "refrigerant.hpp"
#include "standard_points.hpp"

namespace kelvra {

namespace {

// Activity modes numbered 3 to 6 count as controls modes: they show the Orda row and call the
// liquid row total subcooling.
bool IsControlsMode(ActivityMode mode) {
    const int m = ToInt(mode);
    return m >= 3 && m <= 6;
}

// Only the brine-water and air-water modes qualify. HeatPumpCompressors does not, so it keeps the
// ordinary conditions panel.
bool IsHeatPump(ActivityMode mode) {
    return mode == ActivityMode::BrineWaterHeatPumps || mode == ActivityMode::AirWaterHeatPumps;
}

// Widest ranges an edit accepts, in internal units.
constexpr double kLowestTemperature = -150;
constexpr double kHighestTemperature = 250;
constexpr double kHighestDifference = 100;
constexpr double kHighestPressure = 200;
// This bound is shared by the required capacity, the system drop and the component drop of the
// Orda row, and enter enforces it by clamping.
constexpr double kHighestOrdaDrop = 1000;

// An empty unit label leaves the caption without a trailing space.
std::string WithUnit(const std::string& text, const std::string& unit) {
    return unit.empty() ? text : text + " " + unit;
}

}  // namespace

// Every temperature converts like the condensing temperature and every pressure like the suction
// pressure, so one conversion per kind serves all rows. The return after the switch covers a value
// outside the enumeration.
QuantityCode QuantityOf(InputKind kind) {
    switch (kind) {
        case InputKind::Temperature: return quantity::CondensingTemp;
        case InputKind::TemperatureDifference: return quantity::TemperatureDifference;
        case InputKind::Pressure: return quantity::SuctionPressure;
        case InputKind::PressureDifference: return quantity::PressureDifference;
        case InputKind::Capacity: return quantity::CoolingCapacity;
    }
    return quantity::CondensingTemp;
}

double ConditionsForm::toDisplay(InputKind kind, double value) const {
    return ToDisplay(QuantityOf(kind), c_.units, value);
}

double ConditionsForm::fromDisplay(InputKind kind, double value) const {
    return FromDisplay(QuantityOf(kind), c_.units, value);
}

std::string ConditionsForm::unit(InputKind kind) const {
    return UnitLabel(QuantityOf(kind), c_.units);
}

void ConditionsForm::range(ConditionRowView& view, double lowest, double highest) const {
    // A value outside the range is shown as it is, not clipped: the edit marks it.
    view.minimum = toDisplay(view.kind, lowest);
    view.maximum = toDisplay(view.kind, highest);
}

bool ConditionsForm::conditionsPanelVisible() const { return !IsHeatPump(c_.mode); }

bool ConditionsForm::heatPumpPanelVisible() const { return IsHeatPump(c_.mode); }

// The losses panel appears only for compressors with advanced conditions.
bool ConditionsForm::lossesPanelVisible(const OperatingConditions& conditions) const {
    return c_.mode == ActivityMode::Compressors && conditions.advanced;
}

bool ConditionsForm::nominalButtonVisible() const {
    return c_.mode == ActivityMode::ExpansionValves;
}

// Each row either offers a two-item box, whose active item decides the value's kind, field and
// range, or shows a fixed label. The view is rebuilt from scratch on every call.
ConditionRowView ConditionsForm::row(ConditionRow which, const OperatingConditions& c) const {
    const ActivityMode mode = c_.mode;
    const int m = ToInt(mode);
    const bool units = mode == ActivityMode::CondensingUnits;
    const bool controls = IsControlsMode(mode);
    const bool panel = conditionsPanelVisible();
    const std::string temperature = unit(InputKind::Temperature);
    const std::string difference = unit(InputKind::TemperatureDifference);
    const std::string pressure = unit(InputKind::Pressure);
    ConditionRowView v;
    switch (which) {
        case ConditionRow::Evaporating:
            v.visible = panel;
            v.boxVisible = true;
            v.items = {WithUnit(Text("strEvapTemp", "Evaporating Temp"), temperature),
                       WithUnit(Text("strEvapPress", "Evaporating Pressure"), pressure)};
            // Any nonzero evapByPressure selects the pressure item, whose range runs from 0 to the
            // highest pressure.
            v.item = c.evapByPressure != 0 ? 1 : 0;
            if (v.item == 1) {
                v.kind = InputKind::Pressure;
                v.value = toDisplay(v.kind, c.evapPressure);
                range(v, 0, kHighestPressure);
            } else {
                v.kind = InputKind::Temperature;
                v.value = toDisplay(v.kind, c.evapTemp);
                range(v, kLowestTemperature, kHighestTemperature);
            }
            break;
        case ConditionRow::UsefulSuperheat:
            // Shown only in mode 0 and for condensing units. Item 0 means all superheat counts as
            // useful and hides the edit.
            v.visible = panel && (m == 0 || units);
            v.boxVisible = true;
            v.items = {Text("strUseful100", "Useful superheat 100%"),
                       Text("strUsefulSuperheat", "Useful Superheat")};
            v.item = c.usefulAll ? 0 : 1;
            v.editVisible = v.item == 1;
            v.kind = InputKind::TemperatureDifference;
            v.value = toDisplay(v.kind, c.usefulSuperheat);
            range(v, 0, kHighestDifference);
            break;
        case ConditionRow::Suction:
            // Only modes 0 to 2 have a suction row: either SGR as an absolute temperature or
            // superheat as a difference from 0.
            v.visible = panel && m <= 2;
            v.boxVisible = true;
            v.items = {WithUnit(Text("strSGR", "SGR"), temperature),
                       WithUnit(Text("strSuperheat", "Superheat"), difference)};
            v.item = c.useSGR ? 0 : 1;
            if (c.useSGR) {
                v.kind = InputKind::Temperature;
                v.value = toDisplay(v.kind, c.suctionGasReturn);
                range(v, kLowestTemperature, kHighestTemperature);
            } else {
                v.kind = InputKind::TemperatureDifference;
                v.value = toDisplay(v.kind, c.superheat);
                range(v, 0, kHighestDifference);
            }
            break;
        case ConditionRow::Condensing:
            v.visible = panel;
            v.items = {WithUnit(Text("strCondTemp", "Condensing Temp"), temperature),
                       WithUnit(Text("strCondPress", "Condensing Pressure"), pressure)};
            // Condensing units edit the ambient temperature here with no box. A transcritical
            // cycle fixes item 1 and edits the discharge pressure, also with no box.
            if (units) {
                v.label = WithUnit(Text("strAmbtemp", "Ambient temp"), temperature);
                v.kind = InputKind::Temperature;
                v.value = toDisplay(v.kind, c.ambientTemp);
                range(v, kLowestTemperature, kHighestTemperature);
            } else if (c_.transcritical) {
                v.item = 1;
                v.label = " " + Text("strDiscPress", "Discharge pressure") + " " + pressure;
                v.kind = InputKind::Pressure;
                v.value = toDisplay(v.kind, c.condPressure);
                range(v, 0, kHighestPressure);
            } else {
                v.boxVisible = true;
                v.item = c.condByPressure != 0 ? 1 : 0;
                if (v.item == 1) {
                    v.kind = InputKind::Pressure;
                    v.value = toDisplay(v.kind, c.condPressure);
                    range(v, 0, kHighestPressure);
                } else {
                    v.kind = InputKind::Temperature;
                    v.value = toDisplay(v.kind, c.condTemp);
                    range(v, kLowestTemperature, kHighestTemperature);
                }
                // Above the highest pressure the refrigerant may be used at.
                v.red = (m == 0 || m == 2) && c.condByPressure != 0 && c_.refrigerant != nullptr &&
                        c_.refrigerant->IsAboveR410ALimit(c.condTemp);
            }
            break;
        case ConditionRow::Liquid:
            v.visible = panel && !units;
            v.items = {WithUnit(controls ? Text("strTotSubcool", "Total subcooling")
                                         : Text("lblSubcool", "Subcooling"),
                                difference),
                       WithUnit(Text("strLiquidTemp", "Liquid temperature"), temperature)};
            // The transcritical liquid row edits the gas cooler outlet temperature instead and has
            // no box.
            if (c_.transcritical) {
                v.item = 1;
                v.label = WithUnit(Text("lblCoolGas", "Gas cooler outlet"), temperature);
                v.kind = InputKind::Temperature;
                v.value = toDisplay(v.kind, c.gasCoolerOutletTemp);
                range(v, kLowestTemperature, kHighestTemperature);
            } else {
                v.boxVisible = true;
                v.item = c.liquidTempGiven ? 1 : 0;
                if (c.liquidTempGiven) {
                    v.kind = InputKind::Temperature;
                    v.value = toDisplay(v.kind, c.liquidTemp);
                    range(v, kLowestTemperature, kHighestTemperature);
                } else {
                    v.kind = InputKind::TemperatureDifference;
                    v.value = toDisplay(v.kind, c.subcooling);
                    range(v, -kHighestDifference, kHighestDifference);
                }
                // Subcooling may go down to -100 so that it can be entered. Red marks a negative
                // stored subcooling whichever item is shown.
                v.red = c.subcooling < 0;
            }
            break;
        case ConditionRow::Orda:
            v.visible = controls;
            // The Orda row edits a different field per mode: the required capacity for solenoid
            // valves, the system drop for expansion valves and the component drop otherwise.
            if (mode == ActivityMode::SolenoidValves) {
                v.kind = InputKind::Capacity;
                v.label = WithUnit(Text("strReqCap", "Required capacity"), unit(v.kind));
                v.value = toDisplay(v.kind, c.capacity);
            } else if (mode == ActivityMode::ExpansionValves) {
                v.kind = InputKind::PressureDifference;
                v.label = WithUnit(Text("lblSysPD", "System pressure difference"), unit(v.kind));
                v.value = toDisplay(v.kind, c.ordaSystemDrop);
            } else {
                v.kind = InputKind::PressureDifference;
                v.label = WithUnit(Text("lblDiffPress", "Pressure difference"), unit(v.kind));
                v.value = toDisplay(v.kind, c.ordaComponentDrop);
            }
            range(v, 0, kHighestOrdaDrop);
            break;
        case ConditionRow::WaterOutlet:
            // The water outlet and source inlet rows belong to the heat pump panel only.
            v.visible = IsHeatPump(mode);
            v.kind = InputKind::Temperature;
            v.label = WithUnit(Text("lblWaterOut", "Heated Water Out"), temperature);
            v.value = toDisplay(v.kind, c.waterOutletTemp);
            range(v, kLowestTemperature, kHighestTemperature);
            break;
        case ConditionRow::SourceInlet:
            v.visible = IsHeatPump(mode);
            v.kind = InputKind::Temperature;
            v.label = WithUnit(mode == ActivityMode::AirWaterHeatPumps
                                   ? Text("strAirOn", "Air on temperature")
                                   : Text("strBrineInlet", "Brine inlet temperature"),
                               temperature);
            v.value = toDisplay(v.kind, c.sourceInletTemp);
            range(v, kLowestTemperature, kHighestTemperature);
            break;
    }
    return v;
}

bool ConditionsForm::enter(ConditionRow which, double displayValue,
                           OperatingConditions& c) const {
    // NaN and infinities are refused before anything changes.
    if (!std::isfinite(displayValue)) return false;
    // The view is rebuilt from the current conditions, so the value is converted and stored as the
    // row's active item; a hidden row takes no edit.
    const ConditionRowView view = row(which, c);
    if (!view.visible) return false;
    const double value = fromDisplay(view.kind, displayValue);
    switch (which) {
        case ConditionRow::Evaporating:
            if (view.item == 1) {
                if (!(value > 0)) return false;  // no evaporating side at or below zero
                c.evapPressure = value;
                // The flag is set along with the value, so the row keeps showing the item just
                // edited. A refused pressure leaves the conditions unchanged.
                c.evapByPressure = 1;
            } else {
                c.evapTemp = value;
                c.evapByPressure = 0;
            }
            return true;
        case ConditionRow::UsefulSuperheat:
            if (!view.editVisible) return false;
            // Useful superheat below 0 is stored as 0; the edit is refused while all superheat
            // counts as useful.
            c.usefulSuperheat = std::max(0.0, value);
            return true;
        case ConditionRow::Suction:
            if (view.item == 0) {
                // An SGR is an absolute temperature and is taken as entered; a superheat below 0
                // is stored as 0.
                c.suctionGasReturn = value;
                c.useSGR = true;
            } else {
                c.superheat = std::max(0.0, value);
                c.useSGR = false;
            }
            return true;
        case ConditionRow::Condensing:
            // For condensing units this row is the ambient temperature. A transcritical row always
            // reports item 1, so its discharge pressure lands in condPressure with condByPressure
            // set.
            if (c_.mode == ActivityMode::CondensingUnits) {
                c.ambientTemp = value;
            } else if (view.item == 1) {
                // A pressure below zero is stored as 0. Temperatures are taken as entered, even
                // outside the view's range.
                c.condPressure = std::max(0.0, value);
                c.condByPressure = 1;
            } else {
                c.condTemp = value;
                c.condByPressure = 0;
            }
            return true;
        case ConditionRow::Liquid:
            if (c_.transcritical) {
                c.gasCoolerOutletTemp = value;
            } else if (view.item == 1) {
                c.liquidTemp = value;
                c.liquidTempGiven = true;
            } else {
                c.subcooling = value;
                c.liquidTempGiven = false;
            }
            return true;
        case ConditionRow::Orda: {
            // Example: -5 is stored as 0 and 1500 as 1000. The two drops are held as float, so the
            // value is narrowed.
            const double taken = std::clamp(value, 0.0, kHighestOrdaDrop);
            if (c_.mode == ActivityMode::SolenoidValves)
                c.capacity = taken;
            else if (c_.mode == ActivityMode::ExpansionValves)
                c.ordaSystemDrop = static_cast<float>(taken);
            else
                c.ordaComponentDrop = static_cast<float>(taken);
            return true;
        }
        case ConditionRow::WaterOutlet:
            // Heat pump temperatures are held as float.
            c.waterOutletTemp = static_cast<float>(value);
            return true;
        case ConditionRow::SourceInlet:
            c.sourceInletTemp = static_cast<float>(value);
            return true;
    }
    return false;
}

// Refuses items other than 0 and 1, hidden rows, rows whose view shows no box, and a choice
// already in force. Returning true means the conditions changed.
bool ConditionsForm::choose(ConditionRow which, int item, OperatingConditions& c) const {
    if (item != 0 && item != 1) return false;
    const ConditionRowView view = row(which, c);
    if (!view.visible || !view.boxVisible || view.item == item) return false;
    switch (which) {
        case ConditionRow::Evaporating:
            c.evapByPressure = item;
            return true;
        case ConditionRow::UsefulSuperheat:
            if (item == 0) {
                // Going back to full useful superheat clears the advanced settings through
                // StandardPoints; choosing the edit switches advanced mode on.
                c = StandardPoints::ClearAdvanced(c);
            } else {
                c.advanced = true;
                c.usefulAll = false;
            }
            return true;
        case ConditionRow::Suction:
            // Only the flag moves. The other item's value is kept and shows again when that item
            // is chosen back.
            c.useSGR = item == 0;
            return true;
        case ConditionRow::Condensing:
            c.condByPressure = item;
            return true;
        case ConditionRow::Liquid:
            c.liquidTempGiven = item == 1;
            return true;
        default:
            return false;
    }
}

CapacityView ConditionsForm::capacity(const OperatingConditions& c) const {
    CapacityView v;
    const ActivityMode mode = c_.mode;
    // For solenoid valves, the capacity box holds the required pressure difference instead. Its
    // bounds of 0.05 and 0.75 are converted to display units; the 0.01 step is used as it stands.
    if (mode == ActivityMode::SolenoidValves) {
        v.kind = InputKind::PressureDifference;
        v.caption = WithUnit(Text("strReqDiffP", "Required pressure difference"),
                             unit(v.kind));
        v.hintKey = "strReqDiffP";
        v.hint = Text("strReqDiffP", "Required pressure difference");
        v.value = toDisplay(v.kind, c.ordaDiffPressure);
        v.minimum = toDisplay(v.kind, 0.05);
        v.maximum = toDisplay(v.kind, 0.75);
        v.step = 0.01;
        return v;
    }
    v.kind = InputKind::Capacity;
    // The hint names heating capacity for every heat pump mode, evaporator capacity for
    // compressors with advanced conditions, and plain capacity otherwise. The caption is the same
    // in all three cases.
    const bool heating = mode == ActivityMode::HeatPumpCompressors || IsHeatPump(mode);
    if (heating) {
        v.hintKey = "strReqHeatCap";
        v.hint = Text("strReqHeatCap", "Required heating capacity");
    } else if (mode == ActivityMode::Compressors && c.advanced) {
        v.hintKey = "strReqEvapCap";
        v.hint = Text("strReqEvapCap", "Required evaporator capacity");
    } else {
        v.hintKey = "strReqCap";
        v.hint = Text("strReqCap", "Required capacity");
    }
    v.caption = WithUnit(Text("strReqCap", "Required capacity"), unit(v.kind));
    v.value = toDisplay(v.kind, c.capacity);
    v.minimum = 0;
    // The top grows with the value so a large requirement stays in range: a value of 1500 gives a
    // maximum of 1500, and a value of 200 gives 1000.
    v.maximum = std::max(1000.0, v.value);
    v.step = 1;
    return v;
}

double ConditionsForm::capacityFromDisplay(double displayValue) const {
    // This must pick the same kind as capacity(), so the box's value converts back with the unit
    // it was shown in.
    const InputKind kind = c_.mode == ActivityMode::SolenoidValves ? InputKind::PressureDifference
                                                                    : InputKind::Capacity;
    return fromDisplay(kind, displayValue);
}

std::vector<LossLine> ConditionsForm::losses(const OperatingConditions& c,
                                             bool vapourInjectionModel) const {
    const std::string difference = unit(InputKind::TemperatureDifference);
    // Shows one decimal: a loss of 2 appears as 2.0 followed by the difference unit.
    const auto format = [&](double kelvin) {
        char text[64];
        std::snprintf(text, sizeof text, "%3.1f",
                      toDisplay(InputKind::TemperatureDifference, kelvin));
        return WithUnit(text, difference);
    };
    // The suction line is always listed. The discharge line and EVI liquid temperature rise lines
    // are shown only for vapour injection models.
    return {
        {Text("lblSuctionLinePD", "Suction line PD"), format(c.suctionLineDrop), true},
        {Text("lblDischargeLinePD", "Discharge line PD"), format(c.dischargeLineDrop),
         vapourInjectionModel},
        {Text("lblEVILiqTempRise", "EVI Liq Temp Rise"), format(c.liquidLineTempRise),
         vapourInjectionModel},
    };
}

SpeedView ConditionsForm::speed(bool hasVariableSpeed, bool hasInverterSpeed, bool autoSelect,
                                bool hertz, const OperatingConditions& c) {
    SpeedView v;
    v.hertz = hertz;
    v.decimals = hertz ? 1 : 0;
    // Variable speed wins over inverter speed when a model has both; with neither, the view keeps
    // its defaults. Its rpm is shown in hertz at 60 rpm per Hz, so 3000 rpm appears as 50.0 Hz.
    if (hasVariableSpeed) {
        // Solved for the requirement while the choice is automatic: shown only by hand.
        v.visible = !autoSelect;
        v.value = hertz ? c.rpm / 60.0 : c.rpm;
        v.minimum = hertz ? 24 : 144;
        v.maximum = hertz ? 200 : 12000;
    } else if (hasInverterSpeed) {
        v.visible = true;
        v.inverter = true;
        // Inverter speed converts at 30 rpm per Hz: 1800 rpm appears as 60.0 Hz, and the 900 to
        // 2100 rpm range matches 30 to 70 Hz.
        v.value = hertz ? c.inverterRpm / 30.0 : c.inverterRpm;
        v.minimum = hertz ? 30 : 900;
        v.maximum = hertz ? 70 : 2100;
    }
    return v;
}

LoadView ConditionsForm::load(bool hasLoadControl, bool autoSelect,
                              const OperatingConditions& c) {
    LoadView v;
    // Shown only for a model with load control whose choice is made by hand. The value is
    // displayed within 33 to 100, so 25 appears as 33 while the conditions keep 25.
    v.visible = hasLoadControl && !autoSelect;
    v.value = std::clamp(c.loadPercent, 33, 100);
    return v;
}

}  // namespace kelvra
