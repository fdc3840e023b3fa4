#pragma once
// What the property solvers answer with: status codes, phases and states.

namespace kelvra::fluids {

enum class Status {
    ok = 0,
    unknown_fluid,
    invalid_argument,  // NaN, infinite, p <= 0
    out_of_range,      // outside the equation's range or above the critical point for saturation
    no_such_phase,     // the requested phase does not exist at this state
    not_converged,
};
const char* describe(Status s);

enum class Phase { vapour, liquid };

struct Props {
    double T = 0, p = 0;
    double rho = 0;  // kg/m3
    double v = 0;    // m3/kg
    double h = 0, s = 0, cp = 0, cv = 0, w = 0;
};

// Saturated states at one temperature. For pure fluids p_dew == p_bub.
struct Saturation {
    double T = 0, p_dew = 0, p_bub = 0;
    double rho_liquid = 0, rho_vapour = 0;  // kg/m3: bubble-point liquid, dew-point vapour
};

}  // namespace kelvra::fluids
