/*
 * Rates a model bin by bin over a climate location and sums the day and night energy into a
 * SeasonResult. RunSeason reads each bin's ambient, hours and loads from the place and builds that
 * bin's conditions: CompressorPoint for a compressor, or the design conditions at the bin's
 * ambient for a unit. It then asks the SeasonSubject for a BinRating and splits it into day and
 * night periods with RunPeriod. Compressors scales one compressor's rating by the pack count, and
 * Units adds a master's rating to its slaves'. TakeSeason writes the efficiency and status back
 * into the model at the end of a run, including after a fault.
 */
#include "seasonal_bins.hpp"

#include <algorithm>
#include <exception>

#include "compressor.hpp"
#include "units.hpp"
#include "unit.hpp"

namespace kelvra::seasonal {

namespace {

namespace q = quantity;

// A failed evaluation gives zero figures with its status; otherwise the four figures are read from
// the model's results after the evaluation just run.
BinRating Rated(const TCModel& model, ModelStatus status) {
    BinRating r;
    r.status = status;
    if (status < 0) return r;
    r.capacity = model.Result(q::CoolingCapacity);
    r.power = model.Result(q::PowerInput);
    r.heatRejection = model.Result(q::HeatRejection);
    r.condensingTemp = model.Result(q::CondensingTemp);
    return r;
}

class Compressors : public SeasonSubject {
  public:
    Compressors(TComp& c, int count, bool matchSpeed) : c_(c), count_(count), matchSpeed_(matchSpeed) {}
    bool FindsItsCondensing() const override { return false; }
    BinRating Rate(const OperatingConditions& conditions, double ratio, double) override {
        // the speed setting is the user's: matched for this bin only, given back even on a fault
        struct SpeedKept {
            TComp& c;
            std::int32_t speed;
            bool matched;
            // The destructor runs on return and during unwinding, so a matched speed is set back
            // even when a rating throws.
            ~SpeedKept() {
                if (matched) c.SetSpeed(speed);
            }
        } kept{c_, c_.Speed(), matchSpeed_ && c_.IsVariableSpeed()};
        if (kept.matched) c_.SolveSpeed(conditions, ActivityMode::Compressors, 60);
        BinRating r = Rated(c_, c_.EvaluateAtLoad(conditions, ratio));
        // The pack count scales the energy figures only; the condensing temperature stays the
        // single compressor's.
        r.capacity *= count_;
        r.power *= count_;
        r.heatRejection *= count_;
        return r;
    }
    void TakeSeason(double efficiency, ModelStatus status) override {
        c_.SetResult(q::SeasonalEfficiency, efficiency);
        c_.SetStatus(status);
    }

  private:
    TComp& c_;
    int count_;
    bool matchSpeed_;
};

class Units : public SeasonSubject {
  public:
    Units(Tunit& master, Tunit* slave, int slaves) : master_(master), slave_(slave), slaves_(slaves) {}
    bool FindsItsCondensing() const override { return true; }
    // The ratio is ignored: a unit is rated from the design conditions at the bin's ambient.
    BinRating Rate(const OperatingConditions& conditions, double, double minimumCondensing) override {
        BinRating r = Rated(master_, master_.EvaluateWithMinimum(conditions, minimumCondensing));
        if (r.status < 0 || slave_ == nullptr) return r;
        const BinRating s = Rated(*slave_, slave_->EvaluateWithMinimum(conditions, minimumCondensing));
        // A failing slave fails the whole bin, because its status goes back with zero figures.
        if (s.status < 0) return s;
        // For example, a 10 kW master with 2 slaves of 8 kW rates 26 kW, and the condensing
        // temperature stays the master's.
        r.capacity += slaves_ * s.capacity;
        r.power += slaves_ * s.power;
        r.heatRejection += slaves_ * s.heatRejection;
        return r;
    }
    void TakeSeason(double efficiency, ModelStatus status) override {
        // Only the master receives the season's efficiency and status.
        master_.SetResult(q::SeasonalEfficiency, efficiency);
        master_.SetStatus(status);
    }

  private:
    Tunit& master_;
    Tunit* slave_;
    int slaves_;
};

// The conditions of a compressor at a bin: condensing the set difference above the ambient, not
// below the minimum; with line drops, the saturated temperatures at the compressor and the
// useful-superheat ratio from resolving them.
struct BinPoint {
    OperatingConditions conditions;
    // Stays 1 unless advanced conditions resolve, in which case it becomes the resolved capacity
    // ratio.
    double ratio = 1;
};

BinPoint CompressorPoint(const SeasonInputs& in, double ambient) {
    BinPoint p;
    p.conditions = in.conditions;
    OperatingConditions& c = p.conditions;
    // the bin's temperatures are the inputs now, whatever the main window's were entered as
    c.condByPressure = 0;
    c.evapByPressure = 0;
    c.liquidTempGiven = false;
    // With 5 K above ambient, an ambient of 10 gives 15, which is raised to the 20 minimum; an
    // ambient of 25 gives 30.
    c.condTemp = std::max(ambient + in.aboveAmbient, in.minimumCondensing);
    c.liquidTemp = c.condTemp - c.subcooling;
    if (c.advanced) {
        c.satSuctionTemp = c.evapTemp - c.suctionLineDrop;
        c.satDischargeTemp = c.condTemp + c.dischargeLineDrop;
    } else {
        c.satSuctionTemp = c.evapTemp;
        c.satDischargeTemp = c.condTemp;
    }
    // Resolution works on a copy, so a failure leaves the bin's own temperatures in place.
    OperatingConditions resolved = c;
    if (in.refrigerant != nullptr && Resolve(resolved, in.refrigerant) == ResolveOk) {
        c = resolved;
        if (c.advanced) p.ratio = c.capacityRatio;
    }
    // a bin whose point cannot be resolved keeps its own temperatures and a ratio of 1
    return p;
}

void RunPeriod(BinPeriod& period, const BinRating& rating, double hours, double load) {
    period.hours = hours;
    period.load = load;
    // Run hours stay 0 for a zero capacity. Otherwise, 10 kW capacity for a 5 kW load over 100 h
    // gives 50 h run.
    if (rating.capacity > 0) period.runHours = hours * load / rating.capacity;
    // A capacity equal to the load is not short. A short period (8 kW for a 10 kW load over 100 h:
    // 125 h run) returns before its energies are set, so they stay 0.
    if (rating.capacity < load) {
        period.shortOfCapacity = true;
        return;
    }
    period.delivered = rating.capacity * period.runHours;
    period.input = rating.power * period.runHours;
    period.heatRejection = rating.heatRejection * period.runHours;
}

}  // namespace

std::unique_ptr<SeasonSubject> CompressorSubject(TComp& compressor, int count, bool matchSpeed) {
    return std::make_unique<Compressors>(compressor, count, matchSpeed);
}
std::unique_ptr<SeasonSubject> UnitSubject(Tunit& unit) {
    return std::make_unique<Units>(unit, nullptr, 0);
}
std::unique_ptr<SeasonSubject> NetworkSubject(Tunit& master, Tunit& slave, int slaves) {
    return std::make_unique<Units>(master, &slave, slaves);
}

double RaisedMinimumCondensing(const TCModel& model, double minimumCondensing) {
    double yMin = 0, yMax = 0, xMax = 0, xMin = 0;
    // The envelope's lowest condensing temperature replaces the minimum only when the bounds are
    // found and it is higher: 20 with an envelope from 25 gives 25.
    if (model.EnvelopeBounds(yMin, yMax, xMax, xMin) && yMin > minimumCondensing) return yMin;
    return minimumCondensing;
}

SeasonResult RunSeason(SeasonSubject& subject, const SeasonInputs& in) {
    SeasonResult result;
    // With no place the result is empty with status 0, and the subject is not told.
    if (in.place == nullptr) return result;
    // A bin count above Tplace::kBins is cut to it; 0 or less takes the place's bins in use.
    const int n = in.bins > 0 ? std::min(in.bins, Tplace::kBins) : in.place->BinsInUse();
    const double designLoad = in.designLoad >= 0 ? in.designLoad : in.conditions.capacity;
    ModelStatus lastFailure = 0, lastStatus = 0;
    bool shortOfCapacity = false;
    try {
        for (int bin = 1; bin <= n; ++bin) {
            BinDetail d;
            d.bin = bin;
            d.ambient = in.place->BinTemperature(bin);
            double dayLoad = designLoad;
            // A negative custom value means the bin has none, so the design load or the night
            // percentage stays. For example, a 60 % night of a 10 kW day gives 6 kW.
            if (in.customLoads && in.place->CustomDayLoad(bin) >= 0) dayLoad = in.place->CustomDayLoad(bin);
            double nightPercent = in.conditions.nightLoadPercent;
            if (in.customLoads && in.place->CustomNightPercent(bin) >= 0) nightPercent = in.place->CustomNightPercent(bin);
            const double nightLoad = dayLoad * nightPercent / 100.0;

            OperatingConditions c;
            // A unit keeps the design conditions with only the ambient changed, and finds its
            // condensing temperature itself.
            if (subject.FindsItsCondensing()) {
                c = in.conditions;
                c.ambientTemp = d.ambient;
            } else {
                const BinPoint p = CompressorPoint(in, d.ambient);
                c = p.conditions;
                d.ratio = p.ratio;
            }
            // a variable-speed compressor is matched to the bin's day load
            c.capacity = dayLoad;
            d.rating = subject.Rate(c, d.ratio, in.minimumCondensing);
            d.condensingTemp = subject.FindsItsCondensing() ? d.rating.condensingTemp : c.condTemp;
            // A failed bin is kept for the grid with empty periods and adds nothing to the sums;
            // the latest failure sets the status.
            if (d.rating.status < 0) {
                lastFailure = d.rating.status;
                result.bins.push_back(d);
                continue;
            }
            // This holds the last rated bin's status, not the worst one seen.
            lastStatus = d.rating.status;
            RunPeriod(d.day, d.rating, in.place->DayHours(bin), dayLoad);
            RunPeriod(d.night, d.rating, in.place->NightHours(bin), nightLoad);
            shortOfCapacity = shortOfCapacity || d.day.shortOfCapacity || d.night.shortOfCapacity;
            result.dayInput += static_cast<float>(d.day.input);
            result.nightInput += static_cast<float>(d.night.input);
            result.heatRejection += static_cast<float>(d.day.heatRejection + d.night.heatRejection);
            result.delivered += static_cast<float>(d.day.delivered + d.night.delivered);
            result.dayHours += static_cast<float>(d.day.hours);
            result.nightHours += static_cast<float>(d.night.hours);
            // Load-hours leave out short periods, matching the blank load-hours cells in the grid.
            if (!d.day.shortOfCapacity) result.dayLoadHours += static_cast<float>(dayLoad * d.day.hours);
            if (!d.night.shortOfCapacity) result.nightLoadHours += static_cast<float>(nightLoad * d.night.hours);
            result.bins.push_back(d);
        }
    } catch (...) {
        // a fault inside a rating: an error, not a season that used no energy
        SeasonResult failed;
        failed.status = model_status::EvaluationFailed;
        // Bins rated before the fault are kept, all sums stay 0, and the model receives efficiency
        // 0 with the error status.
        failed.bins = std::move(result.bins);
        subject.TakeSeason(0, failed.status);
        return failed;
    }
    // Efficiency is energy delivered over energy put in, and stays 0 when no energy went in.
    if (result.TotalInput() != 0) result.efficiency = result.delivered / result.TotalInput();
    // A failed bin outranks a short one, and a short bin outranks the last rating's status.
    result.status = lastFailure < 0 ? lastFailure : shortOfCapacity ? SeasonResult::kCapacityTooLow : lastStatus;
    subject.TakeSeason(result.efficiency, result.status);
    return result;
}

}  // namespace kelvra::seasonal
