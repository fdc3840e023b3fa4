/*
 * Implements the result store and the default behaviour of a rating model. ResultVector keeps
 * quantities indexed by code, with slot 0 reserved for the status packed as raw bits; TCModel
 * keeps its own status_ in step through SetStatus and SetResults. The base virtual operations
 * report no features and a failed evaluation. SolveSpeed steps the speed through SetSpeed and
 * EvaluateGuarded to meet a required capacity, FormatQuantity turns stored results into display
 * label and value, and SortByResult orders model lists with failed and empty entries last.
 * TperfObject holds a copy of a model's results and re-reads them on Refresh.
 */
#include "model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "language_texts.hpp"
#include "model_text.hpp"
#include "quantity_heading.hpp"

namespace kelvra {

// --- ResultVector ---

double ResultVector::Get(QuantityCode code) const {
    // Out-of-range codes read as 0 instead of throwing; code 0 returns the status slot's raw bits
    // as a double.
    if (code < 0 || code >= kResultCount) return 0.0;
    return entries_[static_cast<std::size_t>(code)];
}

void ResultVector::Set(QuantityCode code, double value) {
    // Writes start at 1 because slot 0 holds the status, which only SetStatus writes.
    if (code < 1 || code >= kResultCount)
        throw std::out_of_range(
            fmt::format("result entry {} does not exist (1 to {})", code, kResultCount - 1));
    entries_[static_cast<std::size_t>(code)] = value;
}

ModelStatus ResultVector::Status() const {
    // Status reverses SetStatus by taking the low 32 bits of the double's bit pattern.
    const auto bits = std::bit_cast<std::uint64_t>(entries_[0]);
    return static_cast<ModelStatus>(static_cast<std::uint32_t>(bits & 0xFFFF'FFFFu));
}

void ResultVector::SetStatus(ModelStatus status) {
    // Widening through a 32-bit unsigned keeps the upper word zero, so -1 is stored as the bits
    // 0x00000000FFFFFFFF and reads back as -1.
    const std::uint64_t bits = static_cast<std::uint32_t>(status);
    entries_[0] = std::bit_cast<double>(bits);
}

void ResultVector::ClearResults() {
    // The status slot is kept; every result entry becomes 0.
    std::fill(entries_.begin() + 1, entries_.end(), 0.0);
}

// --- helpers ---

double CoefficientOfPerformance(double capacity, double power) {
    // A zero power gives -1 as a marker instead of dividing by zero.
    return power == 0.0 ? -1.0 : capacity / power;
}

std::string DisplayValueText(QuantityCode code, UnitSystem system, double value) {
    if (!std::isfinite(value)) return "-";  // not available
    // Adding 0.0 turns a rounded -0 into 0, so nothing is shown as "-0.00".
    const double shown = RoundForDisplay(code, ToDisplay(code, system, value)) + 0.0;
    // The width 3 is only a minimum; the decimals come from Decimals(code).
    return fmt::format("{:3.{}f}", shown, Decimals(code));
}

namespace {

// Built-in English text of the label of the liquid temperature of vapour-injection models.
constexpr std::string_view kLiquidTempOutEnglish = "Liquid temperature, liquid outlet";

std::string VoltageText(const TSupply* supply) {
    // A missing supply or non-finite voltage gives an empty prefix, so the label shows only the
    // unit.
    if (supply == nullptr || !std::isfinite(supply->voltage)) return {};
    // Rounded to a whole number, halves to even.
    return fmt::format("{}V, ", static_cast<long long>(std::nearbyint(supply->voltage)));
}

bool IsControlsMode(ActivityMode mode) {
    const std::int32_t m = ToInt(mode);
    // Relies on the controls modes forming one contiguous range of values from ExpansionValves to
    // FilterDriers.
    return m >= ToInt(ActivityMode::ExpansionValves) && m <= ToInt(ActivityMode::FilterDriers);
}

}  // namespace

// --- TCModel: virtual operations ---

bool TCModel::FirstOptionFlag() const {
    return false;
}
bool TCModel::HasVapourInjection() const {
    return false;
}
bool TCModel::HidesCurrent() const {
    return false;
}
bool TCModel::IsVariableSpeed() const {
    return false;
}
bool TCModel::IsInverterDriven() const {
    return false;
}
bool TCModel::IsCO2Transcritical() const {
    return false;
}
bool TCModel::HasLoadControl() const {
    return false;
}

ModelStatus TCModel::Evaluate(OperatingConditions /*conditions*/, ActivityMode /*mode*/) {
    // The base model cannot evaluate, so it records failure both in status_ and in slot 0 of the
    // results.
    SetStatus(model_status::EvaluationFailed);
    return model_status::EvaluationFailed;
}

void TCModel::SetUpTableAxes(ModelTable& /*table*/, UnitSystem /*unitSystem*/) {}

void TCModel::FillTable(ModelTable& table, OperatingConditions /*conditions*/,
                        ActivityMode /*mode*/, UnitSystem unitSystem) {
    // Rows are cleared and the table marked computed although the base model adds none; axes are
    // set up only when the table asks for automatic axes.
    table.ClearRows();
    if (table.AutomaticAxes()) SetUpTableAxes(table, unitSystem);
    table.SetComputed(true);
}

void TCModel::FormatQuantity(QuantityCode code, UnitSystem unitSystem, std::string& label,
                             std::size_t labelMax, std::string& value, std::size_t valueMax,
                             const OperatingConditions& conditions, ActivityMode mode) const {
    namespace q = quantity;
    // The label always starts with the heading and a space; cases that append nothing leave the
    // value empty.
    label = QuantityHeading(code, unitSystem, mode, conditions) + " ";
    value.clear();

    const auto shown = [&](QuantityCode as, QuantityCode entry) {
        return DisplayValueText(as, unitSystem, Result(entry));
    };

    switch (code) {
        case q::Status:
            // The status row shows the model name as its value.
            value = name;
            break;
        case q::CoolingCapacity:
        case q::COP:
        case q::MassFlow:
            label += UnitLabel(code, unitSystem);
            value = shown(code, code);
            break;
        case q::PowerInput:
            label += "kW";
            value = shown(q::PowerInput, q::PowerInput);
            break;
        case q::Current:
            // Current is blank for expansion and solenoid valves and for models that hide it;
            // otherwise the rounded supply voltage precedes the unit.
            if (mode != ActivityMode::ExpansionValves && mode != ActivityMode::SolenoidValves &&
                !HidesCurrent()) {
                label += VoltageText(supply) + UnitLabel(q::Current, unitSystem);
                value = shown(q::Current, q::Current);
            }
            break;
        case q::HeatRejection:
            if (mode != ActivityMode::HeatPumpCompressors) {
                label += UnitLabel(q::HeatRejection, unitSystem);
                value = shown(q::HeatRejection, q::HeatRejection);
            }
            break;
        case q::CondensingTemp:
            if (mode == ActivityMode::CondensingUnits) {
                label += UnitLabel(q::CondensingTemp, unitSystem);
                value = shown(q::CondensingTemp, q::CondensingTemp);
            }
            break;
        case q::DischargeTemp:
            if (mode != ActivityMode::CondensingUnits) {
                // The discharge temperature borrows the condensing temperature's unit label.
                label += UnitLabel(q::CondensingTemp, unitSystem);
                value = shown(q::DischargeTemp, q::DischargeTemp);
            }
            break;
        case q::HeatingCapacity:
            // The heating capacity is labelled and formatted with the cooling capacity's unit and
            // decimals, while its value comes from the HeatingCapacity entry.
            label += UnitLabel(q::CoolingCapacity, unitSystem);
            value = shown(q::CoolingCapacity, q::HeatingCapacity);
            break;
        case q::LiquidTemp:
            if (HasVapourInjection()) {
                // Vapour-injection models replace the whole heading with the liquid-outlet text;
                // other models keep the heading and unit but show no value.
                label = Text("strLiqTempLO", kLiquidTempOutEnglish) + " " +
                        UnitLabel(q::CondensingTemp, unitSystem);
                value = shown(q::LiquidTemp, q::LiquidTemp);
            } else {
                label += UnitLabel(q::CondensingTemp, unitSystem);
            }
            break;
        case q::PressureDifference:
            if (IsControlsMode(mode)) label += UnitLabel(q::PressureDifference, unitSystem);
            // For head pressure controls and filter driers a difference of exactly 0 reads as N/A;
            // other modes show the number, even 0.
            if ((mode == ActivityMode::HeadPressureControls ||
                 mode == ActivityMode::FilterDriers) &&
                Result(q::PressureDifference) == 0.0)
                value = "N/A";
            else
                value = shown(q::PressureDifference, q::PressureDifference);
            break;
        default:  // efficiencies, power factor and the quantities the summary does not show
            break;
    }

    // Cutting comes last, so the limits also cover the appended unit and voltage text.
    label = CutToCharacters(label, labelMax);
    value = CutToCharacters(value, valueMax);
}

bool TCModel::EnvelopeBounds(double& /*yMin*/, double& /*yMax*/, double& /*xMax*/,
                             double& /*xMin*/) const {
    return false;
}

std::int32_t TCModel::SolveSpeed(OperatingConditions conditions, ActivityMode mode,
                                 std::int32_t step) {
    // Fixed-speed models return 0 without evaluating anything.
    if (!IsVariableSpeed()) return 0;
    if (step <= 0)
        throw std::invalid_argument(fmt::format("speed step must be positive (got {})", step));

    const double required = conditions.capacity;
    const auto evaluateAt = [&](std::int32_t rpm) {
        SetSpeed(rpm);
        return EvaluateGuarded(conditions, mode);
    };

    std::int32_t best = NominalSpeed();
    std::int32_t lastFailing = best;
    bool failed = false;
    std::int32_t finalSpeed = best;

    // A negative status from evaluateAt means the evaluation failed.
    if (evaluateAt(best) < 0) {
        // Not even the rated speed gives a result: settle on a middle speed.
        finalSpeed = kFallbackSpeed;
        failed = true;
    } else if (SelectionValue(mode) > required) {
        // Too much: come down while the requirement is still exceeded.
        std::int64_t rpm = best;
        // Each step lowers the speed; best keeps the last speed still above the requirement. With
        // nominal 3000, step 500, 2500 still exceeding and 2000 not, the result is 2500.
        for (int n = 0;; ++n) {
            rpm -= step;
            // Falling below the lowest search speed, reaching the step cap or a failed evaluation
            // ends the search at best.
            if (rpm < kLowestSearchSpeed || n >= kMaxSpeedSearchSteps ||
                evaluateAt(static_cast<std::int32_t>(rpm)) < 0) {
                failed = true;
                break;
            }
            if (SelectionValue(mode) <= required) break;
            best = static_cast<std::int32_t>(rpm);
        }
        finalSpeed = best;
    } else {
        // Too little: go up until the requirement is reached.
        std::int64_t rpm = best;
        // Returns the first speed meeting the requirement; if the search stops first, the last
        // speed evaluated below it is returned, which is nominal when the first step already
        // stops.
        for (int n = 0;; ++n) {
            rpm += step;
            // rpm is 64-bit so adding the step cannot overflow before the limit check.
            if (rpm >= kSearchSpeedLimit || n >= kMaxSpeedSearchSteps ||
                evaluateAt(static_cast<std::int32_t>(rpm)) < 0) {
                failed = true;
                break;
            }
            if (SelectionValue(mode) >= required) {
                best = static_cast<std::int32_t>(rpm);
                break;
            }
            lastFailing = static_cast<std::int32_t>(rpm);
        }
        finalSpeed = failed ? lastFailing : best;
    }

    // Leave the results matching the speed returned.
    evaluateAt(finalSpeed);
    return finalSpeed;
}

std::int32_t TCModel::SolveLoad(OperatingConditions /*conditions*/, ActivityMode /*mode*/) {
    // The base model reports full load.
    return 100;
}

void TCModel::SetSpeed(std::int32_t rpm) {
    speed_ = rpm;
}

std::int32_t TCModel::NominalSpeed() const {
    return 0;
}

void TCModel::SetLoad(std::int32_t percent) {
    load_ = percent;
}

std::int32_t TCModel::MaxLoad() const {
    return 100;
}

// --- TCModel: common operations ---

double TCModel::SelectionValue(ActivityMode mode) const {
    // Heat pump modes select by heating capacity, solenoid valves by pressure difference, all
    // others by cooling capacity.
    if (mode == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(mode))
        return Result(quantity::HeatingCapacity);
    if (mode == ActivityMode::SolenoidValves) return Result(quantity::PressureDifference);
    return Result(quantity::CoolingCapacity);
}

ModelStatus TCModel::EvaluateGuarded(const OperatingConditions& conditions, ActivityMode mode) {
    // Any exception becomes a failed status with zeroed results, so SolveSpeed only has to check
    // the returned status.
    try {
        return Evaluate(conditions, mode);
    } catch (...) {
        results_.ClearResults();
        SetStatus(model_status::EvaluationFailed);
        return model_status::EvaluationFailed;
    }
}

void TCModel::SortByResult(std::span<TCModel*> list, QuantityCode code) {
    // Valid models first, then failed ones, then empty entries.
    const auto group = [](const TCModel* m) { return m == nullptr ? 2 : (m->Status() < 0); };
    // True when `a` must come before `b`. Among valid models a value that is not a number sorts
    // after every number.
    const auto before = [&](const TCModel* a, const TCModel* b) {
        // group gives 0 for a valid model, 1 for a failed one (status below 0) and 2 for a null
        // entry.
        const int ga = group(a);
        const int gb = group(b);
        if (ga != gb) return ga < gb;
        // Failed and empty entries compare equal within their group, so they keep their original
        // order.
        if (ga != 0) return false;
        const double va = a->Result(code);
        const double vb = b->Result(code);
        if (std::isnan(va)) return false;
        if (std::isnan(vb)) return true;
        return va < vb;
    };

    // Each pass finds the first smallest remaining entry and rotates it into place, keeping equal
    // entries in order at quadratic cost. For [B=5, null, A=3] the first pass picks A, giving [A,
    // B, null].
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::size_t pick = i;
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (before(list[j], list[pick])) pick = j;
        // Move the pick forward without disturbing the order of the others.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(i),
                    list.begin() + static_cast<std::ptrdiff_t>(pick),
                    list.begin() + static_cast<std::ptrdiff_t>(pick) + 1);
    }
}

void TCModel::SortByCapacity(std::span<TCModel*> list) {
    SortByResult(list, quantity::CoolingCapacity);
}

void TCModel::SetStatus(ModelStatus status) {
    // status_ and slot 0 of results_ are written together so Status() matches the results.
    status_ = status;
    results_.SetStatus(status);
}

void TCModel::SetResults(const ResultVector& results) {
    // A copied vector brings its own status from slot 0.
    results_ = results;
    status_ = results_.Status();
}

void TCModel::SetName(std::string_view text) {
    name = CutToCharacters(text, kNameLength);
}

// --- TperfObject ---

TperfObject::TperfObject(const TCModel& model) : model_(&model), results_(model.Results()) {}

// Only a pointer to the model is kept, so the model must outlive this object.
void TperfObject::Refresh() {
    results_ = model_->Results();
}

}  // namespace kelvra
