#pragma once
// What was last solved for on this thread. Callers ask for the enthalpy, the entropy and the
// volume of one (p, T) one after another, and for the temperature and the enthalpy of one
// isentropic end state (p, s); the solve is the costly part of each. The answers are those of
// the solve, whichever of them asks first.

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

// Temperature and enthalpy of the vapour-side state at (p, s).
inline Status cached_isentropic(const Fluid& f, double p, double s, double& T, double& h) {
    struct Last {
        const Fluid* fluid = nullptr;
        double p = 0, s = 0;
        Status status = Status::ok;
        double T = 0, h = 0;
    };
    thread_local Last last;
    if (!(last.fluid == &f && last.p == p && last.s == s)) {
        last = {&f, p, s, Status::ok, 0, 0};
        last.status = f.vapour_temperature_ps(p, s, last.T, last.h);
    }
    T = last.T;
    h = last.h;
    return last.status;
}

}  // namespace kelvra::fluids
