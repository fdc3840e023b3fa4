/*
 * Builds the label/value rows that the result grids show for a rated model: a summary of the
 * operating point and results, technical data, accessories and motor codes. SummaryRows branches
 * on the activity mode. For each mode it adds name rows and the running state, then either an
 * out-of-limits message or the formatted quantity rows, plus the injection block for
 * vapour-injection compressors. The other builders read the data store's lists for the model and
 * return no rows when it has none. A ResultRow's third field marks a heading row and its fourth
 * holds the quantity code where there is one.
 */
#include "result_rows.hpp"

#include <fmt/format.h>

#include <cmath>

#include "compressor.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "quantity_heading.hpp"
#include "heat_pump.hpp"
#include "refrigerant.hpp"
#include "running_state.hpp"
#include "status_text.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Length limits passed to FormatQuantity for the label and value it writes.
constexpr std::size_t kLabelMax = 60;
constexpr std::size_t kValueMax = 40;

double DisplayTemperature(double celsius, UnitSystem units) {
    // CondensingTemp is used only for its temperature conversion; any absolute temperature goes
    // through it.
    return ToDisplay(q::CondensingTemp, units, celsius);
}

// The heading of the grids: what kind of product, and its name.
ResultRow ModelHeading(const TCModel& model, ActivityMode mode) {
    std::string label;
    switch (mode) {
        case ActivityMode::CondensingUnits:
            label = Text("strCondUnitMod", "Condensing Unit");
            break;
        case ActivityMode::ExpansionValves:
        case ActivityMode::SolenoidValves:
            label = Text("strValve", "Valve");
            break;
        case ActivityMode::HeadPressureControls:
            // These two captions are fixed English text and are not looked up in the language
            // texts.
            label = "Pressure Regulator";
            break;
        case ActivityMode::FilterDriers:
            label = "System Protector";
            break;
        default:
            // Compressors, heat-pump compressors and heat pumps all fall through to the Compressor
            // caption.
            label = Text("strCompressor", "Compressor");
            break;
    }
    // true marks the row as a heading.
    return {label, model.name, true};
}

// The summary quantities of the mode, each as the model formats it; rows without a value are
// left out.
void AddQuantityRows(std::vector<ResultRow>& rows, const TCModel& model,
                     const OperatingConditions& conditions, ActivityMode mode, UnitSystem units) {
    // SummaryQuantity is asked for indices 1, 2, 3 and so on until it returns a negative code,
    // which ends the list.
    for (int index = 1;; ++index) {
        const QuantityCode code = SummaryQuantity(mode, index);
        if (code < 0) break;
        // These vapour-injection and intermediate-state codes never get a summary row of their
        // own; the injection block shows the economiser figures.
        if (code == q::LiquidTemp || code == q::IntermediateSatTemp ||
            code == q::EconomiserCapacity || code == q::InjectionTemp ||
            code == q::IntermediateBubbleTemp)
            continue;
        // For compressors only one of heat rejection and heating capacity is shown, chosen by
        // showsHeatingCapacity.
        if (mode == ActivityMode::Compressors) {
            if (code == q::HeatRejection && model.showsHeatingCapacity) continue;
            if (code == q::HeatingCapacity && !model.showsHeatingCapacity) continue;
        }
        std::string label;
        std::string value;
        model.FormatQuantity(code, units, label, kLabelMax, value, kValueMax, conditions, mode);
        // An empty value means the model has nothing for this code, so no row is added.
        if (value.empty()) continue;
        rows.push_back({label, value, false, code});
    }
}

// A value of a quantity in display units with its decimals, and its label with the unit.
std::string QuantityValue(QuantityCode code, UnitSystem units, double value) {
    // The nested braces take Decimals(code) as the precision, so with 2 decimals 1.234 prints as
    // "1.23".
    return fmt::format("{:.{}f}", ToDisplay(code, units, value), Decimals(code));
}

// The vapour-injection block of a compressor (or of the compressor a heat pump runs): the
// economiser duty, the injected mass flow, the intermediate pressure and temperature, the vapour
// outlet temperature and the liquid temperatures; "--" where there is no economiser duty.
void AddInjectionRows(std::vector<ResultRow>& rows, const TCModel& model,
                      const OperatingConditions& conditions, ActivityMode mode, UnitSystem units) {
    const double duty = model.Result(q::EconomiserCapacity);
    // A positive economiser duty counts as a working economiser. Otherwise the intermediate-state
    // rows print "--" while the duty and flows still print their numbers.
    const bool working = duty > 0;
    const double intermediate = model.Result(q::IntermediateSatTemp);
    const auto withUnit = [&](const char* key, const char* english, QuantityCode code) {
        return Text(key, english) + " " + UnitLabel(code, units);
    };
    // The block opens with its own heading row.
    rows.push_back({Text("strVapInjData", "Vapour Injection Data"), "", true});
    rows.push_back({withUnit("strSubCap", "Economiser capacity", q::CoolingCapacity),
                    QuantityValue(q::CoolingCapacity, units, duty)});
    rows.push_back({withUnit("strInjMassFlow", "Injection mass flow", q::MassFlow),
                    QuantityValue(q::MassFlow, units, model.Result(q::InjectionMassFlow))});
    std::string pressure = "--";
    if (working && model.refrigerant != nullptr) {
        // The intermediate pressure is the dew pressure at the intermediate saturation
        // temperature. It is shown only when the refrigerant flags no error; otherwise the "--"
        // stays.
        const double p = model.refrigerant->DewPressure(intermediate);
        if (!model.refrigerant->lastError) pressure = QuantityValue(q::SuctionPressure, units, p);
    }
    rows.push_back({withUnit("strIpress", "Intermediate pressure", q::SuctionPressure), pressure});
    rows.push_back({withUnit("strTSI", "Intermediate saturation temperature", q::CondensingTemp),
                    working ? QuantityValue(q::CondensingTemp, units, intermediate) : "--"});
    const double outletSuperheat =
        conditions.economiserMode != 0 ? conditions.vapourOutletSuperheat : 5.0;
    rows.push_back({withUnit("strVOTemp", "Vapour outlet temperature", q::CondensingTemp),
                    working ? QuantityValue(q::CondensingTemp, units, intermediate + outletSuperheat)
                            : "--"});
    // The injection-inlet liquid temperature is the entered condition, so it is shown even when
    // the economiser is idle.
    rows.push_back({withUnit("strLiqTempLI", "Liquid temperature, injection inlet", q::CondensingTemp),
                    QuantityValue(q::CondensingTemp, units, conditions.liquidTemp)});
    const double liquidOut = model.Result(q::LiquidTemp);
    rows.push_back({withUnit("strLiqTempLO", "Liquid temperature, liquid outlet", q::CondensingTemp),
                    QuantityValue(q::CondensingTemp, units, liquidOut)});
    // Only compressors add the economiser-outlet row: the liquid outlet temperature raised by the
    // liquid-line temperature rise.
    if (mode == ActivityMode::Compressors) {
        rows.push_back(
            {withUnit("strLiqTempLX", "Liquid temperature, economiser outlet", q::CondensingTemp),
             working ? QuantityValue(q::CondensingTemp, units,
                                     liquidOut + conditions.liquidLineTempRise)
                     : "--"});
    }
}

// One formatted quantity row of the model; nothing when the model gives no value.
void AddQuantityRow(std::vector<ResultRow>& rows, const TCModel& model, QuantityCode code,
                    const OperatingConditions& conditions, ActivityMode mode, UnitSystem units) {
    std::string label;
    std::string value;
    model.FormatQuantity(code, units, label, kLabelMax, value, kValueMax, conditions, mode);
    if (!value.empty()) rows.push_back({label, value, false, code});
}

// The load of a model running below full load, and the speed of one running off its rating
// speed (a variable-speed compressor's speed has its own row already).
void AddRunningRows(std::vector<ResultRow>& rows, const TCModel& model,
                    const OperatingConditions& conditions, ActivityMode mode, UnitSystem units,
                    bool speedShown) {
    const RunningState state = RunningStateOf(model);
    // Both running values are optional, and each row is added only when the running state has that
    // value.
    if (state.loadPercent)
        rows.push_back({QuantityHeading(q::Load, units, mode, conditions) + ", %",
                        fmt::format("{}", *state.loadPercent)});
    // speedShown prevents a second speed row when the variable-speed row has already been printed.
    if (state.rpm && !speedShown)
        rows.push_back({QuantityHeading(q::Speed, units, mode, conditions) + ", Hz",
                        fmt::format("{:.1f}", state.hertz())});
}

}  // namespace

std::string OperatingPointText(const OperatingConditions& conditions, ActivityMode mode,
                               UnitSystem units, bool transcritical) {
    const std::string temperatureUnit = UnitLabel(q::CondensingTemp, units);
    // A transcritical point pairs the evaporating temperature with the condensing pressure, each
    // with its own unit, because there is no condensing temperature to show.
    if (transcritical) {
        return fmt::format("{:.1f} {} / {:.1f} {}", DisplayTemperature(conditions.evapTemp, units),
                           temperatureUnit,
                           ToDisplay(q::DischargePressure, units, conditions.condPressure),
                           UnitLabel(q::DischargePressure, units));
    }
    double first = conditions.evapTemp;
    double second = conditions.condTemp;
    // Condensing units pair the evaporating temperature with the ambient temperature. Heat pumps
    // pair the source inlet with the water outlet temperature. Values of -10 and 45 print as
    // "-10.0 / 45.0" followed by the temperature unit.
    if (mode == ActivityMode::CondensingUnits) {
        second = conditions.ambientTemp;
    } else if (IsHeatPumpMode(mode)) {
        first = conditions.sourceInletTemp;
        second = conditions.waterOutletTemp;
    }
    return fmt::format("{:.1f} / {:.1f} {}", DisplayTemperature(first, units),
                       DisplayTemperature(second, units), temperatureUnit);
}

std::vector<ResultRow> SummaryRows(const TCModel* model, const OperatingConditions& conditions,
                                   ActivityMode mode, UnitSystem units, bool transcritical) {
    std::vector<ResultRow> rows;
    // A null model gives no rows at all, not even the operating point.
    if (model == nullptr) return rows;
    rows.push_back({Text("strPerfSpecPoint", "Operating Point"),
                    OperatingPointText(conditions, mode, units, transcritical)});
    const ModelStatus status = model->Status();
    switch (mode) {
        case ActivityMode::Compressors:
        case ActivityMode::HeatPumpCompressors:
            rows.push_back({Text("strCompressor", "Compressor"), model->name});
            if (model->IsVariableSpeed()) {
                rows.push_back({QuantityHeading(q::Speed, units, mode, conditions) + ", Hz",
                                fmt::format("{:.1f}", model->Speed() / 60.0)});
            }
            AddRunningRows(rows, *model, conditions, mode, units, model->IsVariableSpeed());
            // A negative status replaces all result rows with one message. Status -24 gets its own
            // text from statusWords; any other negative status gets the generic compressor-limits
            // text.
            if (status < 0) {
                rows.push_back({"", status == -24 ? statusWords(status, mode, false)
                                                  : Text("strOpCondOutCompLim",
                                                         "Operating conditions outside "
                                                         "compressor limits")});
            } else {
                AddQuantityRows(rows, *model, conditions, mode, units);
                if (model->HasVapourInjection())
                    AddInjectionRows(rows, *model, conditions, mode, units);
            }
            break;
        case ActivityMode::CondensingUnits: {
            rows.push_back({Text("strCondUnitMod", "Condensing Unit"), model->name});
            // dynamic_cast yields null for a model that is not a Tunit, and the compressor cell is
            // then empty.
            const auto* unit = dynamic_cast<const Tunit*>(model);
            rows.push_back(
                {Text("strCompressor", "Compressor"), unit ? unit->compressorName : std::string()});
            AddRunningRows(rows, *model, conditions, mode, units, false);
            // For units, SummaryShowsFigures decides whether figures are shown, not the sign of
            // the status.
            if (!SummaryShowsFigures(status, mode)) {
                rows.push_back(
                    {"", Text("strOpCondOutLim", "Operating conditions outside limits")});
            } else {
                AddQuantityRows(rows, *model, conditions, mode, units);
                // a unit on a vapour-injection compressor shows its economiser as compressors do
                if (unit != nullptr && unit->compressor != nullptr && unit->compressor->HasVapourInjection())
                    AddInjectionRows(rows, *unit->compressor, conditions, mode, units);
            }
            break;
        }
        case ActivityMode::ExpansionValves:
        case ActivityMode::SolenoidValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers: {
            const auto* valve = dynamic_cast<const Tvalve*>(model);
            // Expansion and solenoid valves are labelled as a valve; head-pressure controls and
            // filter driers as a component.
            const bool valves =
                mode == ActivityMode::ExpansionValves || mode == ActivityMode::SolenoidValves;
            rows.push_back({valves ? Text("strValve", "Valve") : Text("strComponent", "Component"),
                            model->name});
            // the orifice (or type) text, where the component has one
            if (valve != nullptr && !valve->secondName.empty() &&
                mode != ActivityMode::FilterDriers)
                rows.push_back({Text("strOrifice", "Orifice"), valve->secondName});
            // Out of limits ends the block here, right after the name rows.
            if (status < 0) {
                rows.push_back(
                    {"", Text("strOpCondOutLim", "Operating conditions outside limits")});
                break;
            }
            // Solenoid valves show no capacity row; their nominal capacity is added at the end
            // instead.
            if (mode != ActivityMode::SolenoidValves)
                AddQuantityRow(rows, *model, q::CoolingCapacity, conditions, mode, units);
            AddQuantityRow(rows, *model, q::PressureDifference, conditions, mode, units);
            // Only type-'E' valves with a non-zero capacity get a load ratio, and only ratios from
            // 1 to 110 are shown. A ratio of 87.6 prints as "88 %".
            if (valve != nullptr && valve->TypeLetter() == 'E' &&
                model->Result(q::CoolingCapacity) != 0) {
                const double ratio = valve->LoadRatio(conditions.capacity);
                if (ratio >= 1 && ratio <= 110)
                    rows.push_back({Text("strLoadRatio", "Load ratio"),
                                    fmt::format("{} %", static_cast<int>(std::lround(ratio)))});
            }
            if (mode == ActivityMode::SolenoidValves && valve != nullptr)
                rows.push_back({Text("strNomCap", "Nominal capacity"),
                                fmt::format("{:.2f}", valve->nominalCapacity)});
            break;
        }
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps: {
            rows.push_back({Text("strHeatPump", "Heat Pump"), model->name});
            const auto* heatPump = dynamic_cast<const THeatPump*>(model);
            // The compressor row stays, with an empty value, when the heat pump has no compressor
            // or the model is not a THeatPump.
            const TComp* compressor = heatPump != nullptr ? heatPump->compressor : nullptr;
            rows.push_back({Text("strCompressor", "Compressor"),
                            compressor != nullptr ? compressor->name : std::string()});
            AddRunningRows(rows, *model, conditions, mode, units, false);
            // Heat pumps also ask SummaryShowsFigures, but they report the compressor-limits text
            // when it says no.
            if (SummaryShowsFigures(status, mode)) {
                AddQuantityRows(rows, *model, conditions, mode, units);
                if (compressor != nullptr && compressor->HasVapourInjection())
                    AddInjectionRows(rows, *compressor, conditions, mode, units);
            } else {
                rows.push_back({"", Text("strOpCondOutCompLim",
                                         "Operating conditions outside compressor limits")});
            }
            break;
        }
    }
    return rows;
}

std::optional<ResultRow> ValveBodyRow(const TCModel& model) {
    // Only a valve with a family gets a body row. The family code chooses the caption pair, and
    // any other code gives none.
    if (dynamic_cast<const Tvalve*>(&model) == nullptr || model.family == nullptr) return std::nullopt;
    switch (model.family->code) {
        case 1:
            return ResultRow{Text("strPowAssembly", "Power assembly"), Text("strMaxEvap", "Max. evaporating temperature")};
        case 2:
            return ResultRow{Text("strValveBody", "Valve body"), Text("strMOPclosed", "MOP / closed")};
        case 3:
        case 4:
            return ResultRow{Text("strMOPopt", "MOP option"), Text("strMOPclosed", "MOP / closed")};
        case 7:
            return ResultRow{Text("strSHcontroller", "Superheat controller"), Text("strMOPsetting", "MOP setting")};
        default:
            return std::nullopt;
    }
}

std::vector<ResultRow> TechnicalDataRows(const TdataStore& store, const TCModel& model,
                                         ActivityMode mode) {
    std::vector<ResultRow> rows;
    std::vector<const TTecObj*> mechanical;
    std::vector<const TTecObj*> electrical;
    store.TechList(model, 'M', mechanical);
    store.TechList(model, 'E', electrical);
    // a controls component's own technical items: those without a heading are a title and its
    // text, the others the heading's caption and the value
    std::vector<const TordaTech*> orda;
    // Only valves are asked for controls-component items.
    if (dynamic_cast<const Tvalve*>(&model) != nullptr) store.OrdaTechList(model, orda);
    // A model with no items of any kind gives no rows, not even a heading.
    if (mechanical.empty() && electrical.empty() && orda.empty()) return rows;
    rows.push_back(ModelHeading(model, mode));
    if (const auto body = ValveBodyRow(model)) rows.push_back(*body);
    // Two passes put the title rows before the heading-caption rows, each group in the store's
    // order.
    for (const TordaTech* item : orda) {
        if (item->heading == nullptr && item->headingId == 0)
            rows.push_back({item->text, item->longText});
    }
    for (const TordaTech* item : orda) {
        if (item->heading != nullptr) rows.push_back({item->heading->caption, item->longText});
    }
    // A valve that has only controls items ends here, without a mechanical-data heading.
    if (mechanical.empty() && electrical.empty()) return rows;
    rows.push_back({mode == ActivityMode::CondensingUnits
                        ? Text("strCondUnitMechData", "Condensing Unit Mechanical Data")
                        : Text("strMechData", "Mechanical Data"),
                    "", true});
    for (const TTecObj* item : mechanical)
        rows.push_back({item->heading ? item->heading->caption : std::string(), item->text});
    // The mechanical heading appears whenever either list has items, but the electrical heading
    // appears only with electrical items.
    if (!electrical.empty()) {
        rows.push_back({Text("strElecData", "Electrical Data"), "", true});
        for (const TTecObj* item : electrical)
            rows.push_back({item->heading ? item->heading->caption : std::string(), item->text});
    }
    return rows;
}

std::vector<ResultRow> AccessoryRows(const TdataStore& store, const TCModel& model,
                                     ActivityMode mode) {
    std::vector<ResultRow> rows;
    std::vector<const TTecObj*> included;
    std::vector<const TTecObj*> optional;
    store.TechList(model, 'I', included);
    store.TechList(model, 'O', optional);
    if (included.empty() && optional.empty()) return rows;
    const std::string accessories = Text("strAccessoriesCAPS", "ACCESSORIES");
    rows.push_back(ModelHeading(model, mode));
    auto add = [&rows](const std::vector<const TTecObj*>& list) {
        for (const TTecObj* item : list) {
            const std::string title = item->heading ? item->heading->caption : std::string();
            rows.push_back({title, item->text});
        }
    };
    // Both headings appear once either list has items, even when one of the two sections stays
    // empty.
    rows.push_back({accessories + " " + Text("strIncluded", "Included"), "", true});
    add(included);
    rows.push_back({accessories + " " + Text("strOptional", "Optional"), "", true});
    add(optional);
    return rows;
}

std::vector<std::string> MotorCodeHeadings() {
    // Six captions, matching the six cells of each MotorCodeRows line in the same order.
    return {Text("strMotorcode", "Motor Code"),
            Text("lblSupply", "Supply"),
            Text("strNomVolt", "Nominal") + " " + Text("strVoltage", "Voltage"),
            Text("strContype", "Connection"),
            Text("strDOL", "DOL"),
            Text("strApproxAmpFactor", "Approx. Amp Factor")};
}

std::vector<MotorCodeLine> MotorCodeRows(const TdataStore& store, const TCModel& model) {
    std::vector<MotorCodeLine> rows;
    double first = 0;
    bool haveFirst = false;
    int position = 0;
    while (position < static_cast<int>(model.motorCodes.size())) {
        const TmotorObj* motor = store.NextMotorCode(model.motorCodes, position);
        // A code that the store resolves to no motor adds no row and does not become the basis.
        if (motor == nullptr) continue;
        MotorCodeLine row{motor->Code(),           motor->SupplyText(),
                         motor->NominalVoltageText(), motor->ConnectionText(),
                         motor->DirectOnLineText(), ""};
        // With a first basis of 8.0 A, a later 12.4 A prints as "1.55".
        const double current = motor->CurrentBasis();
        // The first resolved motor's current is the basis for every factor, so the first row
        // prints "1.00" when its current is positive.
        if (!haveFirst) {
            first = current;
            haveFirst = true;
        }
        // The factor against the first code; empty when it is not positive (a basis of 0 A or
        // less on either side).
        if (first > 0 && current > 0) row.ampFactor = fmt::format("{:.2f}", current / first);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kelvra
