#pragma once

// One season of a selected model as the Running Cost window and kelvra-cli compute it: the
// model (a compressor, a condensing unit, a pack of N compressors, or a master unit with N
// slaves), the minimum condensing temperature raised to what its envelopes permit, the
// location's bins, and the cost at the day and night electricity prices.

#include "seasonal_bins.hpp"

namespace kelvra::seasonal {

struct SeasonRequest {
    TCModel* model = nullptr;      // a compressor, or a condensing unit (the master of a network)
    int count = 1;                 // a pack: N identical compressors
    Tunit* slave = nullptr;        // a network: the slave units
    int slaves = 0;
    const Tplace* place = nullptr;
    Trefrigerant* refrigerant = nullptr;
    OperatingConditions conditions;  // resolved; `capacity` the design load of one model,
                                     // `totalNetworkCapacity` a network's
    double packLoad = -1;            // kW, a pack's design load (-1: count x `capacity`)
    double aboveAmbient = 5;         // K
    double minimumCondensing = 20;   // degC
    bool raiseMinimum = true;        // to the model's envelope (the window does it once, on opening)
    bool customLoads = false;
    double dayPrice = 0, nightPrice = 0;
};

struct SeasonOutcome {
    SeasonResult season;
    double minimumCondensing = 20;  // as used
    double cost = 0;                // 0 without totals
    bool unit = false;              // the model finds its own condensing temperature
};

SeasonOutcome ComputeSeason(const SeasonRequest& request);

}  // namespace kelvra::seasonal
