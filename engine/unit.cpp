/*
 * Models a condensing unit as a compressor working against a condenser. Balance holds the
 * compressor at full load and the unit's speed through UnitCompressorSetting. It then re-evaluates
 * the compressor at trial condensing temperatures until that temperature matches heat rejection
 * over condenserRating plus ambient. The compressor's results are then copied and adjusted for
 * useful superheat, fan power, COP and the settled condensing temperature. A separate
 * least-squares fit writes a cubic for condensing temperature into one file-level coefficient set,
 * which FittedCondensing reads.
 */
#include "unit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "compressor.hpp"
#include "language_texts.hpp"
#include "model_text.hpp"
#include "refrigerant.hpp"

namespace kelvra {

namespace q = quantity;
namespace st = model_status;

Tunit::Tunit() {
    classLetter = 'U';
}

bool Tunit::FirstOptionFlag() const {
    return compressor != nullptr && compressor->FirstOptionFlag();
}

bool Tunit::HasVapourInjection() const {
    return compressor != nullptr && compressor->HasVapourInjection();
}

bool Tunit::HidesCurrent() const {
    return compressor != nullptr && compressor->HidesCurrent();
}

bool Tunit::IsVariableSpeed() const {
    return compressor != nullptr && compressor->IsVariableSpeed();
}

bool Tunit::EnvelopeBounds(double& yMin, double& yMax, double& xMax, double& xMin) const {
    return compressor != nullptr && compressor->EnvelopeBounds(yMin, yMax, xMax, xMin);
}

std::int32_t Tunit::NominalSpeed() const {
    return compressor != nullptr ? compressor->NominalSpeed() : 0;
}

ModelStatus Tunit::Evaluate(OperatingConditions conditions, ActivityMode /*mode*/) {
    // The search starts kStartAboveAmbient above ambient, never below kStartFloor, and no
    // head-pressure minimum applies.
    const double start = std::max(conditions.ambientTemp + kStartAboveAmbient, kStartFloor);
    return Balance(conditions, false, 0.0, start);
}

ModelStatus Tunit::EvaluateWithMinimum(const OperatingConditions& conditions,
                                       double minimumCondensing) {
    // The minimum replaces the floor, so the first trial point is never below the held condensing
    // temperature.
    const double start = std::max(conditions.ambientTemp + kStartAboveAmbient, minimumCondensing);
    return Balance(conditions, true, minimumCondensing, start);
}

ModelStatus Tunit::EvaluateFrom(const OperatingConditions& conditions, double startCondensing) {
    return Balance(conditions, false, 0.0, startCondensing);
}

void Tunit::FormatQuantity(QuantityCode code, UnitSystem unitSystem, std::string& label,
                           std::size_t labelMax, std::string& value, std::size_t valueMax,
                           const OperatingConditions& conditions, ActivityMode mode) const {
    // The base class fills label and value first; the cases below only override or prefix them,
    // and the cut comes last so prefixed labels still fit labelMax.
    TCModel::FormatQuantity(code, unitSystem, label, labelMax, value, valueMax, conditions, mode);
    switch (code) {
        case -1:
            value = name;
            break;
        case q::Status:
            value = compressorName;
            break;
        case q::PowerInput:
            label = Text("strTotal", "Total") + " " + label;
            break;
        case q::Current:
            label = Text("strCompressor", "Compressor") + " " + label;
            break;
        default:
            break;
    }
    label = CutToCharacters(label, labelMax);
    value = CutToCharacters(value, valueMax);
}

// Saves the compressor's speed and load, then runs it at load 100 and the unit's speed, or the
// nominal speed when unitSpeed is zero; when both are zero the speed is left unchanged. A null
// compressor makes the guard do nothing.
UnitCompressorSetting::UnitCompressorSetting(TComp* compressor, std::int32_t unitSpeed)
    : compressor_(compressor) {
    if (compressor_ == nullptr) return;
    speed_ = compressor_->Speed();
    load_ = compressor_->Load();
    compressor_->SetLoad(100);
    const std::int32_t speed = unitSpeed != 0 ? unitSpeed : compressor_->NominalSpeed();
    if (speed != 0) compressor_->SetSpeed(speed);
}

// Restoring here means the constructor's settings never outlive the guard, even when an exception
// leaves its scope.
UnitCompressorSetting::~UnitCompressorSetting() {
    if (compressor_ == nullptr) return;
    compressor_->SetSpeed(speed_);
    compressor_->SetLoad(load_);
}

ModelStatus Tunit::Balance(const OperatingConditions& conditions, bool useMinimum,
                           double minimumCondensing, double startCondensing) {
    // The compressor runs as the unit runs it for the balance only, whatever happens inside.
    ModelStatus status = st::EvaluationFailed;
    {
        // The inner scope restores the compressor before results are cleared and the status is
        // stored.
        const UnitCompressorSetting setting(compressor, speed_);
        try {
            status = BalanceUnguarded(conditions, useMinimum, minimumCondensing, startCondensing);
        } catch (...) {
            status = st::EvaluationFailed;
        }
    }
    // Negative statuses are failures; clearing stops numbers from the compressor or a previous run
    // being shown.
    if (status < 0) ClearResults();
    status = ClampUnitStatus(status);
    SetStatus(status);
    return status;
}

ModelStatus Tunit::BalanceUnguarded(const OperatingConditions& caller, bool useMinimum, double tMin,
                                    double tStart) {
    if (compressor == nullptr) return st::EvaluationFailed;
    if (!std::isfinite(caller.ambientTemp) || !std::isfinite(tStart) ||
        (useMinimum && !std::isfinite(tMin)))
        return st::EvaluationFailed;

    // The unit's own circuit: every degree of superheat useful, no subcooling, no line drops.
    OperatingConditions c = caller;
    c.usefulAll = true;
    c.subcooling = 0.0;
    c.liquidTempGiven = false;
    c.capacityRatio = 1.0;
    c.advanced = false;
    c.suctionLineDrop = 0.0;
    c.dischargeLineDrop = 0.0;
    c.condByPressure = 0;
    c.evapByPressure = 0;
    c.condTemp = tStart;
    const std::int32_t resolved = Resolve(c, compressor->refrigerant);
    if (resolved < 0) return resolved;


    // Condensing and saturated discharge are set equal because this circuit keeps no discharge
    // line drop.
    const auto evaluateAt = [&](double tc) {
        c.condTemp = tc;
        c.satDischargeTemp = tc;
        return compressor->EvaluateGuarded(c, ActivityMode::CondensingUnits);
    };

    double tc = tStart;
    ModelStatus status = st::Valid;
    // Damped fixed-point search: each pass finds the temperature t the condenser needs to reject
    // the compressor's heat, then moves halfway to it. With tc 40, heat rejection 10, rating 0.5
    // and ambient 25, t is 45 and the next trial is 42.5. The search ends within
    // kBalanceTolerance, on a failed evaluation, or after kMaxBalanceCorrections corrections with
    // BalanceNotConverged.
    for (int corrections = 0;; ++corrections) {
        // A rating near zero would make the division below blow up, so it is refused before any
        // evaluation.
        if (std::fabs(condenserRating) < kMinCondenserRating) return st::NoCondenserData;
        status = evaluateAt(tc);
        if (status < 0) break;
        const double t = compressor->Result(q::HeatRejection) / condenserRating + c.ambientTemp;
        if (std::fabs(tc - t) <= kBalanceTolerance) break;
        if (corrections >= kMaxBalanceCorrections) {
            status = st::BalanceNotConverged;
            break;
        }
        tc = (tc + t) / 2.0;
    }

    // Head-pressure control: the condenser is held at the minimum.
    if (useMinimum && tc < tMin) {
        tc = tMin;
        status = evaluateAt(tc);
    }

    Trefrigerant* ref = compressor->refrigerant;
    if (status >= 0 && maxCondensingPressure > 0.0 && ref != nullptr) {
        ref->ClearErrors();
        // The pressure limit becomes a temperature: the mid-point for basis 'M', the dew point
        // otherwise.
        const double tMax = ref->basis == 'M' ? ref->MidPointTemperature(maxCondensingPressure)
                                              : ref->DewTemperature(maxCondensingPressure);
        if (ref->lastError) return st::EvapTooLow;  // a property error
        if (tMax < tc) status = st::CondAboveUnitMaximum;
    }

    // Results are stored even on failure; Balance clears them when the status is negative.
    SetResults(compressor->Results());
    if (status < 0) return status;

    if (status == st::OtherEnvelopeKind) status = st::Valid;
    double capacity = Result(q::CoolingCapacity);
    // The balance counts all superheat as useful. When the caller does not, capacity is divided by
    // the total-to-useful ratio, so 1.25 turns 10 into 8; ratios at or below 1 leave it unchanged.
    if (!caller.usefulAll) {
        const double r = UsefulSuperheatRatio(caller, tc);
        if (r < 0.0) return st::EvapTooLow;  // a property error
        if (r > 1.0) capacity /= r;
    }
    // Fan power is divided by 1000 before being added to the compressor's power input.
    const double power = compressor->Result(q::PowerInput) + fanPower / 1000.0;
    SetResult(q::CoolingCapacity, capacity);
    SetResult(q::PowerInput, power);
    SetResult(q::COP, CoefficientOfPerformance(capacity, power));
    SetResult(q::CondensingTemp, tc);
    return status;
}

// Divides the enthalpy rise from condenser liquid to the return gas by the rise to evaporating
// temperature plus useful superheat, both at the dew pressure of the saturated suction
// temperature. The liquid is taken at tc for basis 'N' and at the bubble temperature otherwise.
// Returns -1 when there is no refrigerant, on a property error, or when a rise is non-finite or
// the useful rise is not positive.
double Tunit::UsefulSuperheatRatio(const OperatingConditions& caller, double tc) const {
    Trefrigerant* ref = compressor->refrigerant;
    if (ref == nullptr) return -1.0;
    ref->ClearErrors();
    const double pc = ref->DewPressure(tc);
    const double liquid = ref->basis == 'N' ? tc : ref->BubbleTemperature(pc);
    const double pe = ref->DewPressure(caller.satSuctionTemp);
    const double hl = ref->LiquidEnthalpy(pc, liquid);
    const double useful = ref->VapourEnthalpy(pe, caller.evapTemp + caller.usefulSuperheat) - hl;
    const double total = ref->VapourEnthalpy(pe, caller.suctionGasReturn) - hl;
    if (ref->stickyError || !std::isfinite(useful) || !std::isfinite(total) || useful <= 0.0)
        return -1.0;
    return total / useful;
}

namespace {

// The last condensing fit: one set for the whole program, replaced by each fit.
std::array<double, Tunit::kFitTerms> fittedCondensing{};

// The ten terms form a full cubic in x and a; the stored coefficients follow this order.
std::array<double, Tunit::kFitTerms> FitTerms(double x, double a) {
    return {1.0, x, a, x * x, x * a, a * a, x * x * x, x * x * a, x * a * a, a * a * a};
}

}  // namespace

// Fits condensing temperature y against evaporating x and a, where a is y minus heat rejection
// over rating. Cells are used when their status is non-negative or, with acceptAll, when their
// capacity is at least 0.01; non-finite cells are skipped. On any failure it returns false and
// keeps the previous fit.
bool Tunit::FitCondensingPolynomial(std::span<const CondensingObservation> cells, bool acceptAll,
                                    double rating) {
    constexpr int n = kFitTerms;
    if (!(std::fabs(rating) >= kMinCondenserRating) || !std::isfinite(rating)) return false;

    // Normal equations of the least-squares fit.
    std::array<std::array<double, n + 1>, n> m{};  // column n holds the right-hand side
    int observations = 0;
    for (const CondensingObservation& cell : cells) {
        const bool usable = cell.status >= 0 || (acceptAll && cell.capacity >= 0.01);
        if (!usable) continue;
        const double y = cell.condensing;
        const double x = cell.evaporating;
        // With y 45, heat rejection 10 and rating 0.5, a is 25.
        const double a = y - cell.heatRejection / rating;
        if (!std::isfinite(y) || !std::isfinite(x) || !std::isfinite(a)) continue;
        const auto t = FitTerms(x, a);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) m[i][j] += t[i] * t[j];
            m[i][n] += t[i] * y;
        }
        ++observations;
    }
    if (observations < kMinFitObservations) return false;

    // Elimination: each column's pivot row is exchanged with every later row whose entry is
    // larger than the entry the pivot row had at the start; then the rows from the pivot on are
    // scaled to 1 in that column and the pivot row is taken from the later ones.
    for (int k = 0; k < n - 1; ++k) {
        const double start = std::fabs(m[k][k]);
        for (int r = k + 1; r < n; ++r)
            if (std::fabs(m[r][k]) > start) std::swap(m[r], m[k]);
        std::array<bool, n> divided{};
        for (int r = k; r < n; ++r) {
            const double d = m[r][k];
            // A row with zero in this column is neither scaled nor subtracted, since it already
            // has the zero that elimination would produce.
            if (d == 0.0) continue;
            for (double& v : m[r]) v /= d;
            divided[r] = true;
        }
        for (int r = k + 1; r < n; ++r) {
            if (!divided[r]) continue;
            for (int j = 0; j <= n; ++j) m[r][j] -= m[k][j];
        }
    }

    std::array<double, n> c{};
    // Back substitution: rows scaled during elimination have 1 on the diagonal; the last row is
    // divided by its own entry.
    for (int k = n - 1; k >= 0; --k) {
        double rhs = m[k][n];
        for (int j = k + 1; j < n; ++j) rhs -= m[k][j] * c[j];
        if (m[k][k] == 0.0) return false;  // the cells do not determine the polynomial
        c[k] = rhs / m[k][k];
        if (!std::isfinite(c[k])) return false;
    }
    // The shared coefficients change only after every coefficient has proved finite.
    fittedCondensing = c;
    return true;
}

// Uses ambient as the a term; before any successful fit the coefficients are zero and the result
// is 0.
double Tunit::FittedCondensing(double ambient, double evaporating) {
    const auto t = FitTerms(evaporating, ambient);
    double y = 0.0;
    for (int i = 0; i < kFitTerms; ++i) y += fittedCondensing[i] * t[i];
    return y;
}

Tunit* TnetObj::MasterFor(int slaveCount) const {
    // A slave count of one or fewer picks the one-slave master; any larger count picks the
    // several-slaves master.
    return masters[slaveCount <= 1 ? kMasterOneSlave : kMasterSeveralSlaves];
}

Tunit* TnetObj::SlaveFor(int slaveCount) const {
    // The same count rule picks between the two slave entries.
    return slaves[slaveCount <= 1 ? kSlaveOfOne : kSlaveOfSeveral];
}

}  // namespace kelvra
