#pragma once

// The seasonal bin calculation: the annual energy a compressor, a condensing unit, a master unit
// with its slaves, or a pack of identical compressors uses over the ambient bins of a climate
// location, day (high tariff) and night apart, and its seasonal efficiency (energy delivered per
// energy put in).
//
// Each bin is rated once at its ambient: a compressor condenses the set difference above the
// ambient, never below the minimum condensing temperature; a condensing unit finds its own
// condensing temperature from the ambient, held to the minimum (floating head pressure). The
// load of a period runs the model for load / capacity of the period's hours. A bin whose
// capacity is short of its load delivers nothing and turns the whole result into "capacity too
// low" (status 4); a bin whose rating fails, hours or not, turns it into that error.

#include <functional>
#include <memory>
#include <vector>

#include "model_status.hpp"
#include "operating_conditions.hpp"
#include "place_file.hpp"

namespace kelvra {

class TCModel;
class TComp;
class Tunit;

namespace seasonal {

// A model's rating at one bin.
struct BinRating {
    double capacity = 0, power = 0, heatRejection = 0;  // kW
    double condensingTemp = 0;                          // degC
    ModelStatus status = 0;
};

// What a season is computed for: rates it at a bin, and takes the season's result at the end.
class SeasonSubject {
  public:
    virtual ~SeasonSubject() = default;
    // A condensing unit (or a network of them) finds its own condensing temperature.
    virtual bool FindsItsCondensing() const = 0;
    // Rates at `conditions` (for a unit: at `ambientTemp`, held to `minimumCondensing`; for a
    // compressor: at the conditions' condensing side) with the useful-superheat `ratio`.
    virtual BinRating Rate(const OperatingConditions& conditions, double ratio, double minimumCondensing) = 0;
    // The season's efficiency (result 23) and status, written into the model.
    virtual void TakeSeason(double efficiency, ModelStatus status) = 0;
};

// One compressor (speed matched to the bin's load first when it runs at variable speed, its
// speed setting given back afterwards), N identical ones (a pack: no speed matching), a
// condensing unit, or a master unit with N slaves.
std::unique_ptr<SeasonSubject> CompressorSubject(TComp& compressor, int count = 1, bool matchSpeed = true);
std::unique_ptr<SeasonSubject> UnitSubject(Tunit& unit);
std::unique_ptr<SeasonSubject> NetworkSubject(Tunit& master, Tunit& slave, int slaves);

struct SeasonInputs {
    const Tplace* place = nullptr;
    int bins = 0;                     // in use; 0: the place's BinsInUse
    Trefrigerant* refrigerant = nullptr;  // the conditions' (to resolve each bin's point)
    OperatingConditions conditions;   // design point; `capacity` is the design day load, and
                                      // `nightLoadPercent` the night load in % of it
    double designLoad = -1;           // kW; -1: the conditions' `capacity`
    double aboveAmbient = 5;          // K, compressors
    double minimumCondensing = 20;    // degC
    bool customLoads = false;         // the place's custom loads where it has them
};

// One period (day or night) of a bin.
struct BinPeriod {
    double hours = 0;
    double load = 0;          // kW
    double runHours = 0;      // h; above `hours` when the capacity is short
    double delivered = 0;     // kWh (capacity x run hours), 0 when short
    double input = 0;         // kWh, 0 when short
    double heatRejection = 0; // kWh, 0 when short
    bool shortOfCapacity = false;
};

struct BinDetail {
    int bin = 0;  // 1..12
    double ambient = 0, condensingTemp = 0;
    BinRating rating;
    double ratio = 1;
    BinPeriod day, night;
};

struct SeasonResult {
    // The sums, as 32-bit floats.
    float dayInput = 0, nightInput = 0, heatRejection = 0, delivered = 0;
    float efficiency = 0;
    float dayHours = 0, nightHours = 0, dayLoadHours = 0, nightLoadHours = 0;
    ModelStatus status = 0;  // the last failed bin's, else 4 when a bin is short, else the rating's
    std::vector<BinDetail> bins;

    // No totals for an error, a capacity too low (4), or a warning above it (preliminary data,
    // the extended envelope).
    bool HasTotals() const { return status >= 0 && status <= 3; }
    float TotalInput() const { return dayInput + nightInput; }
    double Cost(double dayPrice, double nightPrice) const { return dayInput * dayPrice + nightInput * nightPrice; }

    static constexpr ModelStatus kCapacityTooLow = 4;
};

// The minimum condensing temperature a season uses for a model: raised to the lowest condensing
// temperature its envelopes permit when that is higher.
double RaisedMinimumCondensing(const TCModel& model, double minimumCondensing);

// Runs the season. A fault raised inside the rating ends it with status -17 (the evaluation
// failed) and no totals, never with zeros that would read as a season without energy.
SeasonResult RunSeason(SeasonSubject& subject, const SeasonInputs& inputs);

}  // namespace seasonal
}  // namespace kelvra
