#pragma once

// The Running Cost window's inputs as plain data, and the two seasons it compares: option A, the
// design (with the comparison's own minimum condensing temperature, evaporating temperature and
// subcooling when those are ticked), and option B, the variant (another minimum, evaporating
// temperature, subcooling or refrigerant).

#include <vector>

#include "running_cost.hpp"

namespace kelvra::seasonal {

enum class RunningKind { Single, Pack, Network };

struct RunningInputs {
    RunningKind kind = RunningKind::Single;
    TCModel* model = nullptr;         // option A's (a network's master)
    TCModel* otherModel = nullptr;    // the same model in another refrigerant (option B), or none
    Trefrigerant* refrigerant = nullptr;
    Trefrigerant* otherRefrigerant = nullptr;
    int count = 1;                    // a pack
    Tunit* slave = nullptr;           // a network
    int slaves = 0;
    OperatingConditions design;       // as passed in, resolved
    const Tplace* place = nullptr;
    double designLoad = 20;           // kW (a network's or a pack's whole load)
    double nightPercent = 66.7;
    double aboveAmbient = 5, minimumCondensing = 20;
    double dayPrice = 0, nightPrice = 0;
    bool customLoads = false;         // the custom loads panel is open
    bool comparing = false;           // the comparison panel is open
    // the comparison's choices: each with option A's and option B's value
    bool ownMinimum = false;
    double minimumA = 20, minimumB = 20;
    bool ownEvaporating = false;
    double evaporatingA = 0, evaporatingB = 0;
    bool ownSubcooling = false;
    double subcoolingA = 0, subcoolingB = 0;
    bool otherRefrigerantChosen = false;
};

// The requests of the two options; option B only makes sense while comparing. A point that
// cannot be resolved gives a request whose model is null and `problem` set.
struct OptionRequest {
    SeasonRequest request;
    bool valid = true;
};
OptionRequest OptionA(const RunningInputs& inputs);
OptionRequest OptionB(const RunningInputs& inputs);

}  // namespace kelvra::seasonal
