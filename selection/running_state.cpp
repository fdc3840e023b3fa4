/*
 * Reads a model's load and speed into a RunningState and formats it as text. Only a load strictly
 * between 0 and the maximum is kept, and only a positive speed other than the nominal one.
 */
#include "running_state.hpp"

#include <fmt/format.h>

#include "model.hpp"

namespace kelvra {

double RunningState::hertz() const {
    if (!rpm) return 0.0;
    // A variable-speed model at 2400 rpm gives 2400 / 60 = 40 Hz; an inverter-driven model at 1200
    // rpm gives 1200 / 30 = 40 Hz.
    return *rpm / (inverter ? 30.0 : 60.0);
}

RunningState RunningStateOf(const TCModel& model) {
    RunningState state;
    if (model.HasLoadControl()) {
        const std::int32_t load = model.Load();
        if (load > 0 && load < model.MaxLoad()) state.loadPercent = load;
    }
    const bool variable = model.IsVariableSpeed();
    if (variable || model.IsInverterDriven()) {
        state.inverter = !variable;
        const std::int32_t speed = model.Speed();
        if (speed > 0 && speed != model.NominalSpeed()) state.rpm = speed;
    }
    return state;
}

std::string RunningStateText(const RunningState& state) {
    std::string text;
    if (state.loadPercent) text = fmt::format("{} % load", *state.loadPercent);
    if (state.rpm) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{} rpm ({:.1f} Hz)", *state.rpm, state.hertz());
    }
    return text;
}

}  // namespace kelvra
