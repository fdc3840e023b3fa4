#pragma once

// A refrigerant circuit of a chiller: its compressors on one air-cooled condenser, balanced at a
// rating point for a number of running compressors, with the condenser's air flow reduced to hold
// a minimum condensing temperature and, by choice, searched for the least power or the best COP.
// Also the order in which a two-circuit chiller turns its compressors off.

#include <span>
#include <string>
#include <vector>

#include "iplv_formulas.hpp"
#include "model_status.hpp"
#include "operating_conditions.hpp"

namespace kelvra {
class TComp;
class Trefrigerant;
}  // namespace kelvra

namespace kelvra::seasonal::iplv {

// The log lines of a calculation, gathered while it runs.
using Log = std::vector<std::string>;

// Where a circuit runs: the point's temperatures and what the condenser is held to.
struct CircuitPoint {
    const OperatingConditions* conditions = nullptr;  // the resolved full-load copy
    Trefrigerant* refrigerant = nullptr;
    double ambient = 0, evaporating = 0;  // degC
    double minimumCondensing = 0;         // degC, the point's
    double fullLoadCondensing = 0;        // degC, for the air-density correction
};

// The conditions of a compressor at evaporating `te` and condensing `tc` from the full-load copy
// (its subcooling is the compressor's own).
OperatingConditions ConditionsAt(const OperatingConditions& full, double ambient, double te, double tc);

// The refrigerant's dew pressure at `tc` over that at `te`; 0 when the latter cannot be computed.
double PressureRatio(Trefrigerant* refrigerant, double tc, double te);

struct Balance {
    ModelStatus status = 0;
    double capacity = 0, compressorPower = 0, fanPower = 0, totalPower = 0, current = 0, heatRejection = 0;  // kW, A
    double condensing = 0;  // degC
    double rating = 0;      // kW/K, as the air flow left it
    double pressureRatio = 0;
    double Cop() const { return totalPower > 0 ? capacity / totalPower : 0; }
};

// Convergence of the circuit's own balance.
inline constexpr double kCircuitTolerance = 0.005;  // K
inline constexpr int kCircuitCorrections = 20;

// `running` compressors sharing a condenser of `rating` kW/K whose fans take `fanPower` kW at that
// rating. The condensing temperature starts at ambient + 5 K (at least 30 degC) and is corrected
// halfway towards what the condenser rejects the heat at (-11 without a condenser, -12 when it
// does not settle in 20 corrections, -17 when an evaluation fails). Below the point's minimum --
// or where the compressors' envelope refuses the balanced point -- the condenser is held at the
// minimum with its air flow and fan power reduced. The fan power is corrected for air density.
Balance BalanceCircuit(std::span<TComp* const> running, double rating, double fanPower, const CircuitPoint& point);

// The circuit at a count of running compressors with the air flow of its kind: "Stepped" runs a
// share of the fans, "Minimum Power" and "Maximum COP" search the fan power down in twentieths of
// the full fan power while the total power falls or the COP rises; the rest run all fans.
// `fullRating` and `fullFan` are the circuit's at full load; `count`/`of` the running share.
// Search trials are logged; `circuitName` ("" or "circuit A"/"circuit B") logs each balance too.
Balance RunCount(std::span<TComp* const> running, int of, double fullRating, double fullFan, AirFlow flow,
                 const CircuitPoint& point, Log& log, const std::string& circuitName, std::string& problem);

// The order in which a two-circuit chiller turns off its compressors, given their full-load
// capacities in list order: the circuit with more capacity left gives up its next compressor;
// at equal capacity the smaller next compressor goes, A's when they are equal. Each entry is
// (circuit 0 or 1, index in that circuit).
std::vector<std::pair<int, int>> TurningOffOrder(std::span<const double> capacitiesA,
                                                 std::span<const double> capacitiesB);

// The two stages that bracket a required capacity among stages of falling capacity: `above` is
// the last with more capacity than required (the first when none has), `below` the one after
// it (-1 after the last); the above stage's on-time fraction x, capped at 1 (`short` then).
struct StageChoice {
    int above = 0, below = -1;
    double onTime = 1;
    bool shortOfCapacity = false;
};
StageChoice ChooseStages(std::span<const double> fallingCapacities, double required);

}  // namespace kelvra::seasonal::iplv
