// Entry points of the general property library (every refrigerant the registry knows but R744,
// which the CO2 library answers; R744 is answered here too for callers that ask).

#include <cmath>
#include <exception>
#include <string>

#include "kelvra_property_api.h"
#include "registry.hpp"
#include "state_cache.hpp"

using namespace kelvra::fluids;

namespace {

// Each library status maps to the error code of the same meaning; a status value outside the
// listed ones falls through to KELVRA_PROPERTY_INTERNAL.
unsigned char code(Status s) {
    switch (s) {
        case Status::ok: return KELVRA_PROPERTY_OK;
        case Status::unknown_fluid: return KELVRA_PROPERTY_UNKNOWN_FLUID;
        case Status::invalid_argument: return KELVRA_PROPERTY_INVALID_ARGUMENT;
        case Status::out_of_range: return KELVRA_PROPERTY_OUT_OF_RANGE;
        case Status::no_such_phase: return KELVRA_PROPERTY_NO_SUCH_PHASE;
        case Status::not_converged: return KELVRA_PROPERTY_NOT_CONVERGED;
    }
    return KELVRA_PROPERTY_INTERNAL;
}

// Runs one request: looks the fluid up, calls fn, and never lets an exception or a
// non-finite result leave the library.
template <class Fn>
unsigned char guarded(const char* name, double* out, Fn fn) {
    // A null output pointer is refused before the fluid is looked up, so this check wins over an
    // unknown or null fluid name.
    if (!out) return KELVRA_PROPERTY_INVALID_ARGUMENT;
    try {
        if (!name) return KELVRA_PROPERTY_UNKNOWN_FLUID;
        const Fluid* f = Registry::instance().find(name);
        if (!f) return KELVRA_PROPERTY_UNKNOWN_FLUID;
        // The result goes to a local first, so `*out` is written only on success: any error code
        // leaves the caller's variable as it was.
        double value = 0;
        Status s = fn(*f, value);
        if (s != Status::ok) return code(s);
        // A request that reports success but gives NaN or infinity still counts as a failure,
        // reported as not converged.
        if (!std::isfinite(value)) return KELVRA_PROPERTY_NOT_CONVERGED;
        *out = value;
        return KELVRA_PROPERTY_OK;
    } catch (...) {
        return KELVRA_PROPERTY_INTERNAL;
    }
}

}  // namespace

extern "C" {

// Loads the data folder and then its "fluids" subfolder into the same process-wide registry; a
// failure in the main folder ends the call before the subfolder is tried.
unsigned char ILK_Set_Fluids(const char* data_folder) {
    try {
        if (!data_folder) return KELVRA_PROPERTY_INVALID_ARGUMENT;
        std::string folder(data_folder);
        std::string error;
        // Extra or replacement fluid files may sit in the data folder's "fluids" subfolder.
        std::string sub = folder + "/fluids";
        Registry& r = Registry::instance();
        if (!r.load_folder(folder, error)) return KELVRA_PROPERTY_INVALID_ARGUMENT;
        std::string sub_error;
        // `rfind(..., 0) == 0` is a prefix test: a missing subfolder, reported as "not a folder",
        // is no error. Any other subfolder error fails the whole call, even though the main folder
        // has already loaded.
        if (r.load_folder(sub, sub_error) || sub_error.rfind("not a folder", 0) == 0)
            return KELVRA_PROPERTY_OK;
        return KELVRA_PROPERTY_INVALID_ARGUMENT;
    } catch (...) {
        return KELVRA_PROPERTY_INTERNAL;
    }
}

// The critical values are read, not solved for, so for a known fluid these two calls always
// succeed.
unsigned char ILK_pc(const char* fluid, double* p) {
    return guarded(fluid, p, [](const Fluid& f, double& v) {
        v = f.p_crit();
        return Status::ok;
    });
}

unsigned char ILK_tc(const char* fluid, double* T) {
    return guarded(fluid, T, [](const Fluid& f, double& v) {
        v = f.T_crit();
        return Status::ok;
    });
}

unsigned char ILK_p_D(const char* fluid, double T, double* p) {
    return guarded(fluid, p, [T](const Fluid& f, double& v) { return f.dew_pressure(T, v); });
}

// For a fluid that is not zeotropic, Fluid::bubble_pressure reads the dew line, so ILK_p_B and
// ILK_p_D give the same pressure.
unsigned char ILK_p_B(const char* fluid, double T, double* p) {
    return guarded(fluid, p, [T](const Fluid& f, double& v) { return f.bubble_pressure(T, v); });
}

unsigned char ILK_t_D(const char* fluid, double p, double* T) {
    return guarded(fluid, T, [p](const Fluid& f, double& v) { return f.dew_temperature(p, v); });
}

unsigned char ILK_t_B(const char* fluid, double p, double* T) {
    return guarded(fluid, T, [p](const Fluid& f, double& v) { return f.bubble_temperature(p, v); });
}

unsigned char ILK_h_L(const char* fluid, double T, double* h) {
    return guarded(fluid, h, [T](const Fluid& f, double& v) { return f.saturated_liquid_enthalpy(T, v); });
}

// ILK_h_V, ILK_s_V and ILK_V_V solve the same vapour-side state at (p, T) and differ only in the
// member they read. The value copied on a failed status is thrown away by `guarded`.
unsigned char ILK_h_V(const char* fluid, double p, double T, double* h) {
    return guarded(fluid, h, [p, T](const Fluid& f, double& v) {
        Props s;
        Status st = cached_state(f, p, T, Phase::vapour, s);
        v = s.h;
        return st;
    });
}

unsigned char ILK_s_V(const char* fluid, double p, double T, double* s_out) {
    return guarded(fluid, s_out, [p, T](const Fluid& f, double& v) {
        Props s;
        Status st = cached_state(f, p, T, Phase::vapour, s);
        v = s.s;
        return st;
    });
}

unsigned char ILK_V_V(const char* fluid, double p, double T, double* vol) {
    return guarded(fluid, vol, [p, T](const Fluid& f, double& v) {
        Props s;
        Status st = cached_state(f, p, T, Phase::vapour, s);
        v = s.v;
        return st;
    });
}

// Vapour-side temperature at pressure p with enthalpy h or entropy s (see the header).
unsigned char ILK_t_ph_V(const char* fluid, double p, double h, double* T) {
    // This inversion goes to the fluid directly; the entropy inversions below go through the state
    // cache.
    return guarded(fluid, T, [p, h](const Fluid& f, double& v) {
        return f.vapour_temperature_ph(p, h, v);
    });
}

// `cached_isentropic` finds temperature and enthalpy in one solve; this call keeps the temperature
// and throws the enthalpy away.
unsigned char ILK_t_ps_V(const char* fluid, double p, double s_value, double* T) {
    return guarded(fluid, T, [p, s_value](const Fluid& f, double& v) {
        double h = 0;
        return cached_isentropic(f, p, s_value, v, h);
    });
}

// This is the counterpart of ILK_t_ps_V: the same solve, keeping the enthalpy and throwing the
// temperature away.
unsigned char ILK_h_ps_V(const char* fluid, double p, double s_value, double* h) {
    return guarded(fluid, h, [p, s_value](const Fluid& f, double& v) {
        double T = 0;
        return cached_isentropic(f, p, s_value, T, v);
    });
}

}  // extern "C"
