/*
 * Computes a chiller's part-load weighted efficiency from compressor models at a fixed set of load
 * points, and prepares its inputs. A Run checks the inputs and evaluates full load at point 0,
 * fixing the condenser rating, fan power and pump power that every other point reuses. It then
 * fills each part-load point in one of three ways: a single compressor on a condenser unit, one
 * circuit staged by compressor count, or two circuits turned off in a chosen order. Each point
 * adds columns, log lines and a declared COP, and WeightedResult combines the COPs with the input
 * weights. An error stops the remaining points and takes the result's place.
 */
#include "iplv.hpp"

#include <fmt/format.h>

#include <memory>
#include <set>

#include "compressor.hpp"
#include "iplv_circuit.hpp"
#include "language_texts.hpp"
#include "refrigerant.hpp"
#include "status_text.hpp"
#include "unit.hpp"
#include "units.hpp"

namespace kelvra::seasonal::iplv {

namespace q = quantity;
namespace st = model_status;

// Only the weights, ambients and result name come from the preset; all other inputs keep their
// values.
void ApplyPreset(Inputs& inputs, const Preset& preset) {
    inputs.weights = preset.weights;
    inputs.ambients = preset.ambients;
    inputs.resultName = preset.name;
}

// Does nothing unless automatic evaporating is on. Otherwise every point's evaporating temperature
// is replaced with values computed from the refrigerant, the water leaving temperature, the
// current full-load evaporating temperature and whether the chiller is a rooftop.
void UpdateEvaporating(Inputs& inputs, int refrigerantId) {
    if (!inputs.automaticEvaporating) return;
    inputs.evaporating = AutomaticEvaporating(refrigerantId, inputs.waterLeaving, inputs.evaporating[0],
                                              inputs.chiller == Chiller::Rooftop);
}

// The two flags are cleared on the by-value copy, and Resolve works on a second copy. If there is
// no refrigerant, or Resolve does not return ResolveOk, the caller gets the conditions with only
// those flags changed.
OperatingConditions ChillerConditions(OperatingConditions conditions, Trefrigerant* refrigerant) {
    conditions.useSGR = false;
    conditions.liquidTempGiven = false;
    OperatingConditions resolved = conditions;
    if (refrigerant != nullptr && Resolve(resolved, refrigerant) == ResolveOk) return resolved;
    return conditions;
}

// Every point starts at the chiller's saturated suction temperature and may then be overwritten by
// automatic evaporating; a missing refrigerant passes id 0.
Inputs OpeningInputs(const OperatingConditions& chiller, Trefrigerant* refrigerant, TComp* model) {
    Inputs in;
    in.evaporating.fill(chiller.satSuctionTemp);
    in.condensing = chiller.condTemp;
    in.circuitA[0] = model;
    UpdateEvaporating(in, refrigerant != nullptr ? refrigerant->id : 0);
    return in;
}

namespace {

// Stored in the outcome's status when a point cannot reach its load, unless a negative status is
// already there.
constexpr ModelStatus kShortOfCapacity = 4;

// Stops at the first null, so models after a gap in the circuit are not used.
std::vector<TComp*> Listed(const Circuit& circuit) {
    std::vector<TComp*> models;
    for (TComp* c : circuit) {
        if (c == nullptr) break;
        models.push_back(c);
    }
    return models;
}

std::string Num(double v) { return fmt::format("{:.3f}", v); }

// One run of the calculation: the inputs, the outcome being filled and the shared full-load state.
class Run {
  public:
    // Keeps references to the inputs and base conditions, so both must outlive the Run; Calculate
    // keeps them for its whole call.
    Run(const Inputs& in, const OperatingConditions& conditions, Trefrigerant* refrigerant)
        : in_(in), base_(conditions), ref_(refrigerant) {
        out_.configuration = in.configuration;
    }

    // Go moves the outcome out, so a Run serves one call. Any error from Start or from a
    // configuration leaves hasResult false and puts the error as the last log line.
    Outcome Go() {
        Start();
        if (out_.error.empty()) {
            if (in_.configuration == Configuration::Single) Single();
            else if (in_.configuration == Configuration::OneCircuit) OneCircuit();
            else TwoCircuits();
        }
        if (out_.error.empty()) {
            out_.result = WeightedResult(in_.weights, out_.declaredCop);
            out_.hasResult = true;
            out_.log.push_back(fmt::format("SCOP = {:.2f}", out_.result));
        } else {
            out_.hasResult = false;
            out_.log.push_back(out_.error);
        }
        return std::move(out_);
    }

  private:
    const Inputs& in_;
    const OperatingConditions& base_;
    Trefrigerant* ref_;
    Outcome out_;
    // The full-load conditions made in Start. Every point's conditions are derived from them, and
    // each CircuitPoint holds a pointer to this member.
    OperatingConditions full_;
    // Condensing minus the first ambient at full load. The condenser rating and each point's
    // minimum condensing are worked out from this difference.
    double td100_ = 0;
    // Kept alive for the whole Run, so they are destroyed only with the Run, after Go has
    // returned.
    std::vector<std::unique_ptr<UnitCompressorSetting>> settings_;

    // Message marks an input problem and Fail a calculation failure, as errorIsMessage records.
    void Message(std::string text) {
        out_.error = std::move(text);
        out_.errorIsMessage = true;
    }
    void Fail(std::string text) {
        out_.error = std::move(text);
        out_.errorIsMessage = false;
    }
    // Only the first negative status is kept in the outcome; a non-negative one, such as the
    // short-of-capacity value, is overwritten. When the status has no words, the error reads Error
    // followed by its number.
    void FailStatus(ModelStatus status) {
        if (out_.status >= 0) out_.status = status;
        std::string words = statusWords(status, ActivityMode::Compressors, false);
        Fail(words.empty() ? fmt::format("Error {}", status) : words);
    }
    // A negative status at a point: the log and the calculation's error say where.
    void FailAt(int point, ModelStatus status) {
        out_.failedPoint = point;
        out_.log.push_back(fmt::format("Status = {} at {:.0f}%", status, kLoadPercent[static_cast<std::size_t>(point)]));
        FailStatus(status);
    }
    // Adds one warning for each point that falls short, labelled with the point's load percent.
    void ShortOfCapacity(int point) {
        if (out_.status >= 0) out_.status = kShortOfCapacity;
        out_.warnings.push_back(fmt::format("{:.0f}%: {}", kLoadPercent[static_cast<std::size_t>(point)],
                                            Text("strCapTooLow", "Capacity too low in at least one bin")));
    }

    // The minimum condensing depends on the point's ambient, the air-flow mode, the minimum
    // difference and td100_, so Start must have set td100_ before any point is built.
    CircuitPoint PointAt(int i) const {
        const auto k = static_cast<std::size_t>(i);
        CircuitPoint p;
        p.conditions = &full_;
        p.refrigerant = ref_;
        p.ambient = in_.ambients[k];
        p.evaporating = in_.evaporating[k];
        p.minimumCondensing = PointMinimumCondensing(in_.airFlow, p.ambient, in_.minimumDifference, td100_,
                                                     in_.minimumCondensing);
        p.fullLoadCondensing = in_.condensing;
        return p;
    }

    // The checks run before any model is evaluated, and each returns at the first failure: water
    // return above leaving, first ambient below condensing, cycling coefficient within 0 to 1, and
    // models chosen. The tests are negated, so NaN inputs fail them too.
    void Start() {
        out_.log.push_back(fmt::format("{} of {}", in_.resultName, kConfigurationNames[static_cast<std::size_t>(
                                                                       in_.configuration)]));
        // the pump is always part of the chiller, whatever chooses the evaporating temperatures
        if (!(in_.waterReturn > in_.waterLeaving))
            return Message("Water Return Temp must be greater than Water Leaving Temp");
        if (!(in_.ambients[0] < in_.condensing))
            return Message(Text("strAmbtTemp", "Ambient temperature") + " must be less than " +
                           Text("strCondensTemp", "Condensing temperature"));
        if (!(in_.cycling >= 0 && in_.cycling <= 1)) return Message("Cycling coefficient must lie between 0 and 1");
        const std::vector<TComp*> a = Listed(in_.circuitA), b = Listed(in_.circuitB);
        if (in_.configuration == Configuration::TwoCircuits && (a.empty() || b.empty()))
            return Message("Choose at least one model in each circuit");
        if (a.empty()) return Message("Choose a model");
        // the compressors run at full load and their rating speed, and get their settings back
        std::set<TComp*> distinct(a.begin(), a.end());
        if (in_.configuration == Configuration::TwoCircuits) distinct.insert(b.begin(), b.end());
        // The set holds each compressor once, so a model listed several times gets a single
        // setting object.
        for (TComp* c : distinct) settings_.push_back(std::make_unique<UnitCompressorSetting>(c, 0));

        full_ = ConditionsAt(base_, in_.ambients[0], in_.evaporating[0], in_.condensing);
        // Only the first model of circuit A is tried at full load here; the others are evaluated
        // when their configuration runs.
        if (a.front()->EvaluateGuarded(full_, ActivityMode::Compressors) < 0) return Fail("Out of envelope at 100%");
        // For example, a condensing temperature of 50 degC at a 35 degC first ambient gives 15 K.
        td100_ = in_.condensing - in_.ambients[0];
    }

    // Sums of the full-load evaluation of a list of compressors.
    struct FullLoad {
        double capacity = 0, power = 0, heatRejection = 0, current = 0;
        std::vector<double> capacities;
    };
    // Stops at the first negative status and records it. The capacities keep list order, which
    // TurningOffOrder and the two-circuit log rely on.
    bool EvaluateFull(const std::vector<TComp*>& models, FullLoad& sums) {
        for (TComp* c : models) {
            const ModelStatus status = c->EvaluateGuarded(full_, ActivityMode::Compressors);
            if (status < 0) {
                FailStatus(status);
                return false;
            }
            sums.capacities.push_back(c->Result(q::CoolingCapacity));
            sums.capacity += c->Result(q::CoolingCapacity);
            sums.power += c->Result(q::PowerInput);
            sums.heatRejection += c->Result(q::HeatRejection);
            sums.current += c->Result(q::Current);
        }
        return true;
    }

    // When CondenserRating gives no value for this heat rejection at td100_, the run fails and the
    // error names the first ambient.
    bool RatingOf(double heatRejection, double& rating) {
        const auto r = CondenserRating(heatRejection, td100_);
        if (!r) {
            Fail(fmt::format("Error ambient=satDis= {}", in_.ambients[0]));
            return false;
        }
        rating = *r;
        return true;
    }

    // Completes a column's powers and COPs from capacity, compressor and fan power and the pump.
    static void Totals(Column& c) {
        // copCompressorFan leaves the pump out. copWithPump is set only with positive total power;
        // otherwise copError is set, which FullColumn and Single turn into a failure.
        c.totalPower = c.compressorPower + c.fanPower + c.pumpPower;
        c.copCompressorFan = c.compressorPower + c.fanPower > 0 ? c.capacity / (c.compressorPower + c.fanPower) : 0;
        if (c.totalPower > 0) c.copWithPump = c.capacity / c.totalPower;
        else c.copError = "Error, no power";
    }

    // A non-positive or NaN ratio only records an error text on the column; the calculation goes
    // on.
    void SetPressureRatio(Column& c, int circuit, double tc, double te) {
        const double ratio = PressureRatio(ref_, tc, te);
        c.pressureRatio[static_cast<std::size_t>(circuit)] = ratio;
        if (!(ratio > 0)) c.pressureRatioError = "Cannot calc evap press";
    }

    // The full-load declared COP includes the pump and becomes declaredCop[0]. Circuit B's fields
    // stay zero without B models. With them, B shares A's condensing and evaporating temperatures,
    // so its pressure ratio is copied from A.
    Column FullColumn(const FullLoad& sums, double fan, int modelsA, int modelsB) {
        Column c;
        c.filled = true;
        c.capacity = sums.capacity;
        c.compressorPower = sums.power;
        c.fanPower = fan;
        c.pumpPower = out_.pump;
        c.onTime = 100;
        Totals(c);
        c.hasDeclared = c.totalPower > 0;
        c.declaredCop = c.hasDeclared ? c.capacity / c.totalPower : 0;
        c.condensing = {in_.condensing, modelsB > 0 ? in_.condensing : 0.0};
        c.models = {modelsA, modelsB};
        c.rating = {out_.ratingA, out_.ratingB};
        c.airFlow = {100, modelsB > 0 ? 100.0 : 0.0};
        SetPressureRatio(c, 0, in_.condensing, in_.evaporating[0]);
        if (modelsB > 0) c.pressureRatio[1] = c.pressureRatio[0];
        out_.declaredCop[0] = c.declaredCop;
        if (!c.copError.empty()) Fail(c.copError);
        return c;
    }

    // The pump of the chiller: from the full-load capacity, for every point.
    void Pump(double capacity) {
        // Sized once from the full-load capacity, the water temperatures and the pressure drop;
        // every part-load column reuses this power.
        out_.pump = WaterPumpPower(capacity, in_.waterLeaving, in_.waterReturn, in_.waterPressureDrop);
    }

    // One circuit at full load: its sums, the condenser's rating and fan power, the pump, the
    // 100 % column. False when the calculation stopped there.
    bool FullLoadOfOneCircuit(const std::vector<TComp*>& models, FullLoad& sums, double& rating, double& fan) {
        // The order matters. The rating needs the summed heat rejection, and Pump must run before
        // LogFullLoad and FullColumn because both read out_.pump.
        if (!EvaluateFull(models, sums)) return false;
        if (!RatingOf(sums.heatRejection, rating)) return false;
        fan = FanPowerAtFullLoad(in_.fanPercent, sums.power);
        out_.ratingA = rating;
        out_.fanFullLoad = fan;
        Pump(sums.capacity);
        out_.fullLoadCapacity = sums.capacity;
        LogFullLoad(sums, rating, fan);
        out_.columns.push_back(FullColumn(sums, fan, static_cast<int>(models.size()), 0));
        return out_.error.empty();
    }

    // At each part-load point the one compressor runs on a unit with the full-load condenser
    // rating and fan. The compressor is then evaluated alone, either at the condensing temperature
    // the unit found or at the held minimum.
    void Single() {
        TComp* compressor = in_.circuitA[0];
        FullLoad sums;
        double rating = 0, fan = 0;
        if (!FullLoadOfOneCircuit({compressor}, sums, rating, fan)) return;

        for (int i = 1; i < kPoints; ++i) {
            const CircuitPoint p = PointAt(i);
            out_.log.push_back(fmt::format("Calculating at {:.0f}%", kLoadPercent[static_cast<std::size_t>(i)]));
            // the compressor on a condenser of the full-load rating and fan power
            Tunit unit;
            unit.compressor = compressor;
            unit.compressorName = compressor->name;
            unit.refrigerant = compressor->refrigerant;
            unit.condenserRating = rating;
            unit.fanPower = fan * 1000.0;  // W
            ModelStatus status =
                unit.EvaluateGuarded(ConditionsAt(full_, p.ambient, p.evaporating, in_.condensing),
                                     ActivityMode::Compressors);
            double tc = unit.Result(q::CondensingTemp);
            double capacity = unit.Result(q::CoolingCapacity);
            // The unit's power input includes the fan; taking away the full-load fan leaves the
            // compressor's share.
            double compressorPower = unit.Result(q::PowerInput) - fan;
            double pointFan = fan, pointRating = rating;
            // These two statuses are treated like a condensing temperature below the minimum: the
            // point is retried with condensing held up.
            const bool refused = status == st::CondTooLow || status == st::EvapTooHigh;
            // held at the minimum by slowing the fans -- only a minimum above the ambient can be
            // held (below it the reduced rating would turn negative or infinite); the point is then
            // evaluated afresh and its status is that evaluation's
            if ((refused || (status >= 0 && tc < p.minimumCondensing)) && p.minimumCondensing > p.ambient) {
                tc = p.minimumCondensing;
                status = compressor->EvaluateGuarded(ConditionsAt(full_, p.ambient, p.evaporating, tc),
                                                     ActivityMode::Compressors);
                capacity = compressor->Result(q::CoolingCapacity);
                compressorPower = compressor->Result(q::PowerInput);
                // This is the rating that holds tc at this ambient. For example, 30 kW rejected
                // with tc 25 and ambient 15 gives 3 per K, and FanPowerForRating scales the fan to
                // it.
                pointRating = compressor->Result(q::HeatRejection) / (tc - p.ambient);
                pointFan = FanPowerForRating(fan, pointRating, rating);
            } else if (status >= 0) {
                // The unit rates its own circuit without subcooling; the chiller's liquid is as
                // subcooled at every point as at full load, so its figures are taken from the
                // compressor at the condensing temperature the unit settled at.
                status = compressor->EvaluateGuarded(ConditionsAt(full_, p.ambient, p.evaporating, tc),
                                                     ActivityMode::Compressors);
                capacity = compressor->Result(q::CoolingCapacity);
                compressorPower = compressor->Result(q::PowerInput);
            }
            if (status < 0) return FailAt(i, status);
            // The correction is applied after either path, so it uses the point's final condensing
            // temperature.
            pointFan = DensityCorrectedFanPower(pointFan, in_.condensing, tc);

            Column c;
            c.filled = true;
            c.capacity = capacity;
            c.compressorPower = compressorPower;
            c.fanPower = pointFan;
            c.pumpPower = out_.pump;
            Totals(c);
            c.condensing[0] = tc;
            c.models[0] = 1;
            c.rating[0] = pointRating;
            c.airFlow[0] = AirFlowPercent(pointRating, rating);
            SetPressureRatio(c, 0, tc, p.evaporating);
            // For example, 100 kW at full load and a 75 % point require 75 kW.
            const double required = sums.capacity * kLoadPercent[static_cast<std::size_t>(i)] / 100.0;
            LogPoint(c, p);
            // (every point is guarded, not only the first part-load one)
            if (!(capacity > 0)) {
                c.onTimeError = "Error, no capacity";
                out_.columns.push_back(c);
                out_.failedPoint = i;
                return Fail(c.onTimeError);
            }
            // For example, 75 kW required of 90 kW available keeps the compressor on 83.3 % of the
            // time.
            c.onTime = required / capacity * 100.0;
            // a point short of its capacity runs all the time: no more than that counts
            if (c.onTime > 100.0) {
                c.onTime = 100.0;
                ShortOfCapacity(i);
            }
            const double power = compressorPower + pointFan + out_.pump;
            c.hasDeclared = power > 0;
            // CyclingEer gets the on-time fraction, the cycling coefficient and the steady COP
            // including the pump.
            c.declaredCop = power > 0 ? CyclingEer(c.onTime / 100.0, in_.cycling, capacity / power) : 0;
            out_.declaredCop[static_cast<std::size_t>(i)] = c.declaredCop;
            out_.log.push_back(fmt::format("Percent on = {:.3f}", c.onTime));
            out_.log.push_back(fmt::format("COP = {:.3f}", c.declaredCop));
            out_.columns.push_back(c);
            if (!c.copError.empty()) return Fail(c.copError);
        }
    }

    void LogFullLoad(const FullLoad& sums, double rating, double fan) {
        out_.log.push_back("Calculating at 100%");
        out_.log.push_back("Capacity = " + Num(sums.capacity));
        out_.log.push_back("Compressor Absorbed Power = " + Num(sums.power));
        out_.log.push_back("Rating = " + Num(rating));
        out_.log.push_back("Fan power = " + Num(fan));
        out_.log.push_back("Pump power = " + Num(out_.pump));
    }

    void LogPoint(const Column& c, const CircuitPoint& p) {
        out_.log.push_back("Rating = " + Num(c.rating[0]));
        out_.log.push_back("Capacity = " + Num(c.capacity));
        out_.log.push_back("Cond Temp = " + Num(c.condensing[0]));
        out_.log.push_back("Evap Temp = " + Num(p.evaporating));
        out_.log.push_back("Fan power = " + Num(c.fanPower));
        out_.log.push_back("Compressor Absorbed Power = " + Num(c.compressorPower));
    }

    // A stage's column: the running circuits' balances.
    Column StageColumn(const Balance* a, const Balance* b, double fullA, double fullB, double onTime) {
        // A null balance stands for a circuit that is off and adds nothing. Air flow is given
        // against each circuit's full-load rating, and onTime arrives as a fraction and is stored
        // as a percent.
        Column c;
        c.filled = true;
        c.pumpPower = out_.pump;
        c.onTime = onTime * 100.0;
        const Balance* circuits[2] = {a, b};
        const double full[2] = {fullA, fullB};
        for (int k = 0; k < 2; ++k) {
            const Balance* s = circuits[k];
            if (s == nullptr) continue;
            c.capacity += s->capacity;
            c.compressorPower += s->compressorPower;
            c.fanPower += s->fanPower;
            const auto u = static_cast<std::size_t>(k);
            c.condensing[u] = s->condensing;
            c.rating[u] = s->rating;
            c.airFlow[u] = AirFlowPercent(s->rating, full[k]);
            c.pressureRatio[u] = s->pressureRatio;
            if (!(s->pressureRatio > 0)) c.pressureRatioError = "Cannot calc evap press";
        }
        Totals(c);
        return c;
    }

    // Divides time-weighted capacity by time-weighted power, with the pump counted in both stages.
    // With x 0.6, 80 kW on 20 kW, 40 kW on 8 kW and a 1 kW pump: (48 + 16) / (12.6 + 3.6) = 3.95.
    static double Mixed(double x, double qa, double pa, double qb, double pb, double pump) {
        const double d = x * (pa + pump) + (1 - x) * (pb + pump);
        return d > 0 ? (x * qa + (1 - x) * qb) / d : 0;
    }

    // The stages are the first k models running, for k from 1 to n. Each point picks the stage
    // meeting the requirement and the one below it, and runs the upper stage for a share x of the
    // time.
    void OneCircuit() {
        const std::vector<TComp*> models = Listed(in_.circuitA);
        const int n = static_cast<int>(models.size());
        FullLoad sums;
        double rating = 0, fan = 0;
        if (!FullLoadOfOneCircuit(models, sums, rating, fan)) return;

        for (int i = 1; i < kPoints; ++i) {
            const CircuitPoint p = PointAt(i);
            const double required = sums.capacity * kLoadPercent[static_cast<std::size_t>(i)] / 100.0;
            out_.log.push_back(fmt::format("Calculating at {:.0f}%", kLoadPercent[static_cast<std::size_t>(i)]));
            LogSearch();
            std::vector<Balance> counts;  // counts[k]: k + 1 compressors running, the first ones
            for (int k = 1; k <= n; ++k) {
                std::string problem;
                counts.push_back(RunCount(std::span(models).first(static_cast<std::size_t>(k)), n, rating, fan,
                                          in_.airFlow, p, out_.log, "", problem));
                if (!problem.empty()) return Fail(problem);
                if (counts.back().status < 0) return FailAt(i, counts.back().status);
            }
            // the stage above the requirement and the one below it (none below the smallest)
            int below = 0;
            // below counts the stages among the first n - 1 whose capacity is under the
            // requirement. With stages of 30, 60 and 90 kW and 45 kW required, below is 1, so 60
            // kW runs x = 15 / 30 = 0.5 of the time. With 20 kW required, below is 0 and the 30 kW
            // stage cycles at x = 0.667.
            for (int k = 1; k < n; ++k)
                if (counts[static_cast<std::size_t>(k - 1)].capacity < required) ++below;
            const Balance& a = counts[static_cast<std::size_t>(below)];
            const Balance* b = below > 0 ? &counts[static_cast<std::size_t>(below - 1)] : nullptr;
            const double qb = b != nullptr ? b->capacity : 0.0;
            // Equal capacities would divide by zero, so x is 1 then.
            double x = a.capacity > qb ? (required - qb) / (a.capacity - qb) : 1.0;
            // A requirement above the largest stage, say 100 kW on 90 kW, gives x above 1. It is
            // capped at 1 with a warning.
            if (x > 1.0) {
                x = 1.0;
                ShortOfCapacity(i);
            }
            // x is held at zero or above when the requirement lies under the lower stage's
            // capacity.
            x = std::max(x, 0.0);
            Column above = StageColumn(&a, nullptr, rating, 0, x);
            above.models = {below + 1, 0};
            // Without a lower stage a default Column is pushed, so every part-load point adds two
            // columns.
            Column lower;
            if (b != nullptr) {
                lower = StageColumn(b, nullptr, rating, 0, 1 - x);
                lower.models = {below, 0};
            }
            // with a smaller stage the chiller alternates between the two; without one it cycles
            // the smallest on and off and the pump runs only while it does
            above.hasDeclared = true;
            above.declaredCop =
                b != nullptr ? Mixed(x, a.capacity, a.totalPower, b->capacity, b->totalPower, out_.pump)
                             : CyclingEer(x, in_.cycling, a.totalPower + out_.pump > 0
                                                                ? a.capacity / (a.totalPower + out_.pump)
                                                                : 0.0);
            out_.declaredCop[static_cast<std::size_t>(i)] = above.declaredCop;
            out_.columns.push_back(above);
            out_.columns.push_back(lower);
        }
    }

    void LogSearch() {
        if (in_.airFlow == AirFlow::MinimumPower) out_.log.push_back("Minimising total power");
        if (in_.airFlow == AirFlow::MaximumCop) out_.log.push_back("Maximising COP");
    }

    // Full load sums each circuit separately, warns when their capacities differ too much, and
    // fixes the turning-off order. Each point then evaluates every count of each circuit and
    // chooses among the chiller's steps.
    void TwoCircuits() {
        const std::vector<TComp*> a = Listed(in_.circuitA), b = Listed(in_.circuitB);
        FullLoad sa, sb;
        // In the log, circuit A's models are numbered from 1 and circuit B's from 5, the same
        // numbering the turning-off order is written with.
        const auto listModels = [this](const char* circuit, const std::vector<TComp*>& models, int first,
                                       FullLoad& sums) {
            out_.log.push_back(fmt::format("Models circuit {}", circuit));
            if (!EvaluateFull(models, sums)) return false;
            for (std::size_t k = 0; k < models.size(); ++k)
                out_.log.push_back(fmt::format("{} {}  {:.3f}", first + static_cast<int>(k), models[k]->name,
                                               sums.capacities[k]));
            out_.log.push_back(fmt::format("Total for {} = {:.3f}", circuit, sums.capacity));
            return true;
        };
        if (!listModels("A", a, 1, sa) || !listModels("B", b, 5, sb)) return;
        // Circuit B's capacity divides the evenness ratio, so a non-positive one stops the run
        // with a message.
        if (!(sb.capacity > 0)) return Message("No capacity in circuit B\n\rPlease choose 1 circuit calculation method");
        // A ratio of 0.7 (70 kW against 100 kW) lies below 0.75 and adds a warning; the
        // calculation still continues.
        const double even = sa.capacity / sb.capacity;
        if (even < 0.75 || even > 1.333) out_.warnings.push_back("Circuit uneven > 75%");
        out_.log.push_back("EvenPC = " + Num(even));

        const auto order = TurningOffOrder(sa.capacities, sb.capacities);
        out_.log.push_back("Order of turning off");
        for (const auto& [circuit, index] : order) out_.log.push_back(fmt::format("{}", index + (circuit == 0 ? 1 : 5)));

        double ra = 0, rb = 0;
        if (!RatingOf(sa.heatRejection, ra) || !RatingOf(sb.heatRejection, rb)) return;
        const double fa = FanPowerAtFullLoad(in_.fanPercent, sa.power), fb = FanPowerAtFullLoad(in_.fanPercent, sb.power);
        out_.ratingA = ra;
        out_.ratingB = rb;
        out_.fanFullLoad = fa + fb;
        out_.fullLoadCapacity = sa.capacity + sb.capacity;
        Pump(out_.fullLoadCapacity);
        out_.log.push_back("Rate A = " + Num(ra));
        out_.log.push_back("Fan A = " + Num(fa));
        out_.log.push_back("Power A = " + Num(sa.power));
        out_.log.push_back("Pressure ratio = " + Num(PressureRatio(ref_, in_.condensing, in_.evaporating[0])));
        out_.log.push_back("Rate B = " + Num(rb));
        out_.log.push_back("Fan B = " + Num(fb));
        out_.log.push_back("Power B = " + Num(sb.power));
        // FullColumn reads only capacity and power, so the combined sums carry just those.
        FullLoad total;
        total.capacity = out_.fullLoadCapacity;
        total.power = sa.power + sb.power;
        out_.columns.push_back(FullColumn(total, fa + fb, static_cast<int>(a.size()), static_cast<int>(b.size())));
        if (!out_.error.empty()) return;

        for (int i = 1; i < kPoints; ++i) {
            const CircuitPoint p = PointAt(i);
            const double required = out_.fullLoadCapacity * kLoadPercent[static_cast<std::size_t>(i)] / 100.0;
            out_.log.push_back("Required capacity = " + Num(required));
            out_.log.push_back(fmt::format("At {:.0f}%", kLoadPercent[static_cast<std::size_t>(i)]));
            LogSearch();
            // each circuit at every count of its compressors, turning them off in list order
            std::vector<Balance> counts[2];
            const std::vector<TComp*>* lists[2] = {&a, &b};
            const double ratings[2] = {ra, rb}, fans[2] = {fa, fb};
            const char* names[2] = {"circuit A", "circuit B"};
            for (int k = 0; k < 2; ++k) {
                const std::vector<TComp*>& models = *lists[k];
                const std::size_t n = models.size();
                for (std::size_t running = 1; running <= n; ++running) {
                    std::string problem;
                    // counts[k][r - 1] holds the last r models of the circuit running, so the
                    // models at the front of the list turn off first.
                    counts[k].push_back(RunCount(std::span(models).last(running), static_cast<int>(n), ratings[k],
                                                 fans[k], in_.airFlow, p, out_.log, names[k], problem));
                    if (!problem.empty()) return Fail(problem);
                    if (counts[k].back().status < 0) return FailAt(i, counts[k].back().status);
                }
            }
            // the chiller's steps, every compressor on first, then as they turn off
            std::vector<std::array<int, 2>> steps{{static_cast<int>(a.size()), static_cast<int>(b.size())}};
            // steps[0] has every compressor on. Each entry of the order except the last turns one
            // compressor off in its circuit, so if the order covers every model, the last step
            // leaves one running.
            for (std::size_t k = 0; k + 1 < order.size(); ++k) {
                std::array<int, 2> next = steps.back();
                --next[static_cast<std::size_t>(order[k].first)];
                steps.push_back(next);
            }
            // A count of zero means the circuit is off and gives null, which StageColumn skips.
            const auto running = [&](int circuit, int count) -> const Balance* {
                return count > 0 ? &counts[circuit][static_cast<std::size_t>(count - 1)] : nullptr;
            };
            std::vector<double> capacities;
            out_.log.push_back("Capacities");
            for (const auto& s : steps) {
                const Balance* sa2 = running(0, s[0]);
                const Balance* sb2 = running(1, s[1]);
                const double q = (sa2 ? sa2->capacity : 0.0) + (sb2 ? sb2->capacity : 0.0);
                capacities.push_back(q);
                out_.log.push_back((sa2 ? fmt::format(" {:.3f} (A) + ", sa2->capacity) : std::string("None (A) + ")) +
                                   (sb2 ? fmt::format(" {:.3f} (B) = ", sb2->capacity) : std::string("None (B) = ")) +
                                   Num(q));
            }
            // ChooseStages gives the step above the requirement, the step below or -1 for none,
            // the upper step's time share, and whether capacity fell short.
            const StageChoice choice = ChooseStages(capacities, required);
            if (choice.shortOfCapacity) ShortOfCapacity(i);
            const double x = choice.onTime;
            const auto& sAbove = steps[static_cast<std::size_t>(choice.above)];
            Column above = StageColumn(running(0, sAbove[0]), running(1, sAbove[1]), ra, rb, x);
            above.models = sAbove;
            Column lower;
            if (choice.below >= 0) {
                const auto& sBelow = steps[static_cast<std::size_t>(choice.below)];
                lower = StageColumn(running(0, sBelow[0]), running(1, sBelow[1]), ra, rb, 1 - x);
                lower.models = sBelow;
            }
            const auto logStage = [this](const char* which, const Column& c, double share) {
                const double power = c.compressorPower + c.fanPower;
                out_.log.push_back(fmt::format("Capacity {} = {:.3f}", which, c.capacity));
                out_.log.push_back(fmt::format("Fan {} = {:.3f}", which, c.fanPower));
                out_.log.push_back(fmt::format("Power {} = {:.3f}", which, power));
                out_.log.push_back(fmt::format("Comp Abs {} = {:.3f}", which, c.compressorPower));
                out_.log.push_back(fmt::format("Percent {} = {:.3f}", which, share * 100.0));
                out_.log.push_back(fmt::format("COP {} = {:.3f}", which, power > 0 ? c.capacity / power : 0.0));
            };
            logStage("above", above, x);
            // The lower stage is logged with a zero share when there is none.
            logStage("below", lower, choice.below >= 0 ? 1 - x : 0.0);
            // the pump runs during the off time as well here: without a smaller step the chiller's
            // off share still carries it, and the cycling loss comes on top
            double cop = Mixed(x, above.capacity, above.compressorPower + above.fanPower, lower.capacity,
                               lower.compressorPower + lower.fanPower, out_.pump);
            out_.log.push_back("COP = " + Num(cop));
            // With no lower step, lower holds zero capacity and power, so Mixed's divisor is x x
            // pa + pump: the pump counts for the whole time before the cycling loss is applied.
            if (choice.below < 0) {
                cop = CyclingEer(x, in_.cycling, cop);
                out_.log.push_back("Degrade COP = " + Num(cop));
            }
            above.hasDeclared = true;
            above.declaredCop = cop;
            out_.declaredCop[static_cast<std::size_t>(i)] = cop;
            out_.columns.push_back(above);
            out_.columns.push_back(lower);
        }
    }
};

}  // namespace

// A fresh Run per call holds its references only while the call lasts.
Outcome Calculate(const Inputs& inputs, const OperatingConditions& conditions, Trefrigerant* refrigerant) {
    Run run(inputs, conditions, refrigerant);
    return run.Go();
}

// Without a result the answer is the error text; otherwise it is the result name with the figure
// to two decimals.
std::string AnswerText(const Inputs& inputs, const Outcome& outcome) {
    if (!outcome.hasResult) return outcome.error;
    return inputs.resultName + fmt::format(" = {:.2f}", outcome.result);
}

// Every log line, the last included, ends with a newline.
std::string LogText(const Outcome& outcome) {
    std::string text;
    for (const std::string& line : outcome.log) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace kelvra::seasonal::iplv
