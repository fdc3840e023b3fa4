#pragma once

// How a model runs at its last evaluation: the load of a compressor with load steps and the speed
// of a variable-speed or inverter-driven one, where they differ from full load and the speed the
// rating data hold at. The summary, the title line, the selection list and the command line say
// so, since the same model rates very differently at 33 % load or 40 Hz.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvra {

class TCModel;

struct RunningState {
    // The load (%), when the model has load steps and runs below full load.
    std::optional<std::int32_t> loadPercent;
    // The speed (rpm), when the model runs at a speed other than its rating speed.
    std::optional<std::int32_t> rpm;
    // An inverter-driven model counts 4-pole rpm (1500 rpm = 50 Hz); a variable-speed model
    // counts 2-pole rpm (3000 rpm = 50 Hz).
    bool inverter = false;

    // The speed as supply frequency (Hz); 0 without a speed.
    double hertz() const;
    // Full load at the rating speed.
    bool nominal() const { return !loadPercent && !rpm; }
};

RunningState RunningStateOf(const TCModel& model);

// "33 % load", "2400 rpm (40.0 Hz)" or both joined by ", "; empty at full load and rating speed.
std::string RunningStateText(const RunningState& state);

}  // namespace kelvra
