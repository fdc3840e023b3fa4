#pragma once
// The single-phase state last solved for on this thread. Callers ask for the enthalpy, the
// entropy and the volume of one (p, T) one after another, and the density solve is the costly
// part of each; the answer is the one `Fluid::state` gives, whichever of them asks first.

#include "fluid.hpp"

namespace kelvra::fluids {

inline Status cached_state(const Fluid& f, double p, double T, Phase phase, Props& out) {
    struct Last {
        const Fluid* fluid = nullptr;
        double p = 0, T = 0;
        Phase phase = Phase::vapour;
        Status status = Status::ok;
        Props props;
    };
    thread_local Last last;
    if (last.fluid == &f && last.p == p && last.T == T && last.phase == phase) {
        out = last.props;
        return last.status;
    }
    const Status st = f.state(p, T, phase, out);
    last = {&f, p, T, phase, st, out};
    return st;
}

}  // namespace kelvra::fluids
