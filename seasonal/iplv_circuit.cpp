/*
 * Rates one refrigerant circuit at one part-load point by balancing its running compressors
 * against the air condenser, then chooses stages and cycling between them. ConditionsAt builds
 * each point's operating conditions, and EvaluateAll sums the compressors at a trial condensing
 * temperature. BalanceCircuit iterates that temperature until the condenser can reject the heat,
 * then applies head-pressure control. RunCount wraps the balance for one count of running
 * compressors and searches the fan power according to the air-flow mode, logging each trial.
 * TurningOffOrder and ChooseStages decide which compressor goes off next and how long the chiller
 * runs on the stage above the requirement.
 */
#include "iplv_circuit.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "compressor.hpp"
#include "refrigerant.hpp"
#include "units.hpp"

namespace kelvra::seasonal::iplv {

namespace q = quantity;
namespace st = model_status;

// A copy of the full-load conditions with the ambient and the saturated suction and discharge
// temperatures set for this point; subcooling is reset to the compressor's own subcooling.
OperatingConditions ConditionsAt(const OperatingConditions& full, double ambient, double te, double tc) {
    OperatingConditions c = full;
    c.ambientTemp = ambient;
    c.evapTemp = te;
    c.satSuctionTemp = te;
    c.condTemp = tc;
    c.satDischargeTemp = tc;
    c.subcooling = c.compSubcooling;
    return c;
}

// The ratio of dew pressures, condensing over evaporating; 0 stands for "no ratio" when there is
// no refrigerant, on a refrigerant error, or when the evaporating pressure is not positive (NaN
// included).
double PressureRatio(Trefrigerant* refrigerant, double tc, double te) {
    if (refrigerant == nullptr) return 0;
    // Errors are cleared first so a stale error from an earlier call does not void this one.
    refrigerant->ClearErrors();
    const double evaporating = refrigerant->DewPressure(te);
    if (refrigerant->lastError || !(evaporating > 0)) return 0;
    const double condensing = refrigerant->DewPressure(tc);
    if (refrigerant->lastError) return 0;
    return condensing / evaporating;
}

namespace {

// Every running compressor at one condensing temperature, summed into `b`.
void EvaluateAll(std::span<TComp* const> running, const CircuitPoint& point, double tc, Balance& b) {
    const OperatingConditions c = ConditionsAt(*point.conditions, point.ambient, point.evaporating, tc);
    b.status = st::Valid;
    b.capacity = b.compressorPower = b.current = b.heatRejection = 0;
    for (TComp* compressor : running) {
        const ModelStatus status = compressor->EvaluateGuarded(c, ActivityMode::Compressors);
        // A negative status stops the sum, so the totals are partial and callers must test the
        // status before using them.
        if (status < 0) {
            b.status = status;
            return;
        }
        // Otherwise the worst non-negative status of all compressors is kept.
        if (status > b.status) b.status = status;
        b.capacity += compressor->Result(q::CoolingCapacity);
        b.compressorPower += compressor->Result(q::PowerInput);
        b.current += compressor->Result(q::Current);
        b.heatRejection += compressor->Result(q::HeatRejection);
    }
}

}  // namespace

// Fixed-point iteration on the condensing temperature: the condenser settles at ambient plus heat
// rejection over rating, and the trial moves halfway toward that each time.
Balance BalanceCircuit(std::span<TComp* const> running, double rating, double fanPower, const CircuitPoint& point) {
    Balance b;
    b.rating = rating;
    b.fanPower = fanPower;
    // A rating near zero would make the division below blow up, so it is reported as missing
    // condenser data.
    if (std::fabs(rating) < 0.001) {
        b.status = st::NoCondenserData;
        return b;
    }
    // Starting guess, e.g. ambient 35 gives 40, ambient 20 gives 30.
    double tc = std::max(point.ambient + 5.0, 30.0);
    for (int corrections = 0;; ++corrections) {
        EvaluateAll(running, point, tc, b);
        if (b.status < 0) break;
        // E.g. 60 kW rejected at 3 kW/K with ambient 35 settles at 55.
        const double settled = b.heatRejection / rating + point.ambient;
        if (std::fabs(tc - settled) <= kCircuitTolerance) break;
        if (corrections >= kCircuitCorrections) {
            b.status = st::BalanceNotConverged;
            break;
        }
        // Damped step: trial 40 and settled 55 give 47.5 next.
        tc = (tc + settled) / 2.0;
    }
    b.condensing = tc;

    // Head-pressure control: below its minimum -- or where the compressors' envelope refuses the
    // balanced point -- the condenser is held at the minimum by slowing its fans. Only a minimum
    // above the ambient can be held: at or below it the reduced rating would come out negative or
    // infinite, so the balanced point and its status stand. Held, the point is evaluated afresh
    // and its status is that evaluation's.
    const bool refused = b.status == st::CondTooLow || b.status == st::EvapTooHigh;
    // Only a successful balance is tested against the minimum; a negative status other than the
    // two refusals stands as it is.
    const bool belowMinimum = b.status >= 0 && tc < point.minimumCondensing;
    if ((refused || belowMinimum) && point.minimumCondensing > point.ambient) {
        tc = point.minimumCondensing;
        EvaluateAll(running, point, tc, b);
        b.condensing = tc;
        // The rating the slowed fans give: e.g. 45 kW rejected, minimum 25, ambient 10 gives 3
        // kW/K.
        b.rating = b.heatRejection / (tc - point.ambient);
        b.fanPower = FanPowerForRating(fanPower, b.rating, rating);
    }
    // The density correction uses the full-load condensing temperature as its reference and is
    // applied only to a valid evaluation.
    if (b.status >= 0) b.fanPower = DensityCorrectedFanPower(b.fanPower, point.fullLoadCondensing, tc);
    b.totalPower = b.compressorPower + b.fanPower;
    // Statuses are clamped to the range -25 to 3.
    b.status = std::clamp(b.status, ModelStatus{-25}, ModelStatus{3});
    b.pressureRatio = PressureRatio(point.refrigerant, tc, point.evaporating);
    return b;
}

namespace {

void LogBalance(Log& log, std::span<TComp* const> running, const Balance& b, const CircuitPoint& point) {
    log.push_back("Calculating ....");
    log.push_back(fmt::format("Rating = {:.3f}", b.rating));
    for (TComp* compressor : running) log.push_back(compressor->name);
    log.push_back(fmt::format("Capacity = {:.3f}", b.capacity));
    log.push_back(fmt::format("Cond Temp = {:.3f}", b.condensing));
    log.push_back(fmt::format("Evap Temp = {:.3f}", point.evaporating));
    log.push_back(fmt::format("Fan power = {:.3f}", b.fanPower));
    log.push_back(fmt::format("Compressor Absorbed Power = {:.3f}", b.compressorPower));
    log.push_back(fmt::format("Current = {:.3f}", b.current));
    log.push_back(fmt::format("Pressure ratio = {:.3f}", b.pressureRatio));
}

// One trial as a log line; the first trial is written with a single space before "TD", later ones
// with two.
std::string TrialLine(AirFlow flow, const Balance& b, double ambient, bool first) {
    const char* gap = first ? " " : "  ";
    const std::string tail = fmt::format("Fan={:.3f} Rate={:.3f}{}TD={:.3f} Cond Temp={:.3f}", b.fanPower, b.rating,
                                         gap, b.condensing - ambient, b.condensing);
    if (flow == AirFlow::MaximumCop) return fmt::format("COP={:.3f} ", b.Cop()) + tail;
    return fmt::format("Total power={:.3f} COP={:.3f} ", b.totalPower, b.Cop()) + tail;
}

}  // namespace

// Balances `running` compressors out of `of`, choosing fan power by the air-flow mode; logs each
// balance in detail only when a circuit name is given.
Balance RunCount(std::span<TComp* const> running, int of, double fullRating, double fullFan, AirFlow flow,
                 const CircuitPoint& point, Log& log, const std::string& circuitName, std::string& problem) {
    const auto balance = [&](double rating, double fan) {
        Balance b = BalanceCircuit(running, rating, fan, point);
        if (!circuitName.empty()) LogBalance(log, running, b, point);
        return b;
    };
    const int n = static_cast<int>(running.size());
    log.push_back(circuitName.empty() ? fmt::format("With {} models.  Iterating.....", n)
                                      : fmt::format("With {} models in {}.  Iterating.....", n, circuitName));
    if (flow == AirFlow::Stepped) {
        // Fans scale with the share of compressors running: 2 of 4 with 8 kW full fan give 4 kW.
        const double fan = of > 0 ? n * fullFan / of : fullFan;
        const Balance b = balance(RatingForFanPower(fan, fullFan, fullRating), fan);
        if (b.status >= 0) log.push_back(TrialLine(AirFlow::MinimumPower, b, point.ambient, true));
        return b;
    }
    // The full-load fans come first; modes other than the two searches stop here with that
    // balance.
    Balance best = balance(fullRating, fullFan);
    const bool searching = flow == AirFlow::MinimumPower || flow == AirFlow::MaximumCop;
    if (!searching || best.status < 0) {
        if (best.status >= 0) log.push_back(TrialLine(AirFlow::MinimumPower, best, point.ambient, true));
        return best;
    }
    log.push_back(TrialLine(flow, best, point.ambient, true));
    // E.g. 8 kW full fan lowers in steps of 0.4 kW, at most 20 steps down to zero.
    const double step = fullFan / 20.0;
    double fan = fullFan;
    // Lower the fans a twentieth at a time while it pays; a step that does not is taken back.
    // A trial that cannot be balanced (its rating gone) counts as one that does not pay: it ends
    // the search, it is no fault of the chiller.
    for (int trial = 0; trial < 20 && step > 0; ++trial) {
        const double lower = fan - step;
        // A tiny negative value left by repeated subtraction still counts as zero; anything below
        // that ends the search.
        if (lower < -1e-12) break;
        const Balance b = balance(RatingForFanPower(std::max(lower, 0.0), fullFan, fullRating), std::max(lower, 0.0));
        if (b.status >= 0) log.push_back(TrialLine(flow, b, point.ambient, false));
        const bool better = b.status >= 0 && (flow == AirFlow::MinimumPower ? b.totalPower < best.totalPower
                                                                           : b.Cop() > best.Cop());
        if (!better) break;
        best = b;
        fan = lower;
    }
    if (!std::isfinite(fan) || !std::isfinite(best.fanPower)) {
        problem = "Problem with fan power";
        return best;
    }
    // back to the last fan power that paid, balanced once more
    best = balance(RatingForFanPower(fan, fullFan, fullRating), fan);
    log.push_back(flow == AirFlow::MinimumPower ? "Minimum total power" : "Maximum COP");
    log.push_back(TrialLine(flow, best, point.ambient, false));
    return best;
}

// Repeatedly turns off the next compressor of the circuit with more capacity still running; ties
// go to the smaller next compressor, then to A. E.g. A {10,10}, B {10}: A0 (20 vs 10), A1 (tie,
// equal sizes), then B0.
std::vector<std::pair<int, int>> TurningOffOrder(std::span<const double> capacitiesA,
                                                 std::span<const double> capacitiesB) {
    double left[2] = {0, 0};
    for (double c : capacitiesA) left[0] += c;
    for (double c : capacitiesB) left[1] += c;
    const std::span<const double> capacities[2] = {capacitiesA, capacitiesB};
    std::size_t next[2] = {0, 0};
    std::vector<std::pair<int, int>> order;
    const std::size_t total = capacitiesA.size() + capacitiesB.size();
    while (order.size() < total) {
        const bool aLeft = next[0] < capacities[0].size(), bLeft = next[1] < capacities[1].size();
        int circuit;
        if (left[0] > left[1] && aLeft) circuit = 0;
        else if (left[0] < left[1] && bLeft) circuit = 1;
        else if (!aLeft) circuit = 1;
        else if (!bLeft) circuit = 0;
        else circuit = capacities[1][next[1]] < capacities[0][next[0]] ? 1 : 0;
        const std::size_t index = next[circuit]++;
        left[circuit] -= capacities[circuit][index];
        order.emplace_back(circuit, static_cast<int>(index));
    }
    return order;
}

// `falling` lists stage capacities from largest down. `above` is the last stage still exceeding
// the requirement, `below` the next one, and the on-time interpolates between them: {100,75,50,25}
// with 60 required gives above 1, below 2, on-time (60-50)/(75-50)=0.4.
StageChoice ChooseStages(std::span<const double> falling, double required) {
    StageChoice choice;
    int above = -1;
    for (std::size_t i = 0; i < falling.size(); ++i)
        if (falling[i] > required) above = static_cast<int>(i);
    choice.above = std::max(above, 0);
    choice.below = choice.above + 1 < static_cast<int>(falling.size()) ? choice.above + 1 : -1;
    if (falling.empty()) return choice;
    const double qa = falling[static_cast<std::size_t>(choice.above)];
    const double qb = choice.below >= 0 ? falling[static_cast<std::size_t>(choice.below)] : 0.0;
    double x = qa > qb ? (required - qb) / (qa - qb) : 1.0;
    // no stage reaches the requirement: the chiller runs all the time, short of capacity
    if (above < 0 || x > 1.0) {
        choice.shortOfCapacity = true;
        x = 1.0;
    }
    // A requirement below every stage would make x negative; it is floored at zero.
    choice.onTime = std::max(x, 0.0);
    return choice;
}

}  // namespace kelvra::seasonal::iplv
