/*
 * Turns one request into a priced season. It settles the minimum condensing temperature, copies
 * the request into SeasonInputs, picks a SeasonSubject by the model's dynamic type, runs the
 * season, and prices it. A null model or place, or a model that is neither a Tunit nor a TComp,
 * returns a default outcome with cost 0.
 */
#include "running_cost.hpp"

#include "compressor.hpp"
#include "model.hpp"
#include "unit.hpp"

namespace kelvra::seasonal {

SeasonOutcome ComputeSeason(const SeasonRequest& r) {
    SeasonOutcome outcome;
    if (r.model == nullptr || r.place == nullptr) return outcome;
    // This is worked out before the inputs are filled, so the season runs on the same minimum the
    // outcome reports.
    outcome.minimumCondensing =
        r.raiseMinimum ? RaisedMinimumCondensing(*r.model, r.minimumCondensing) : r.minimumCondensing;
    SeasonInputs in;
    in.place = r.place;
    in.refrigerant = r.refrigerant;
    in.conditions = r.conditions;
    in.aboveAmbient = r.aboveAmbient;
    in.minimumCondensing = outcome.minimumCondensing;
    in.customLoads = r.customLoads;
    std::unique_ptr<SeasonSubject> subject;
    if (auto* unit = dynamic_cast<Tunit*>(r.model)) {
        outcome.unit = true;
        // A slave with a zero count runs the master as a single unit.
        if (r.slave != nullptr && r.slaves > 0) {
            subject = NetworkSubject(*unit, *r.slave, r.slaves);
            in.designLoad = r.conditions.totalNetworkCapacity;
        } else {
            subject = UnitSubject(*unit);
        }
    } else if (auto* compressor = dynamic_cast<TComp*>(r.model)) {
        if (r.count > 1) {
            // a pack runs its compressors at their speed setting
            subject = CompressorSubject(*compressor, r.count, false);
            // Any negative packLoad falls back to the count times one model's load. For example, 3
            // compressors at 10 kW give 30 kW; a packLoad of 0 is used as it stands.
            in.designLoad = r.packLoad >= 0 ? r.packLoad : r.count * r.conditions.capacity;
        } else {
            subject = CompressorSubject(*compressor);
        }
    } else {
        return outcome;
    }
    outcome.season = RunSeason(*subject, in);
    // Without totals the cost stays 0.
    if (outcome.season.HasTotals()) outcome.cost = outcome.season.Cost(r.dayPrice, r.nightPrice);
    return outcome;
}

}  // namespace kelvra::seasonal
