/* The C interface of Kelvra's two run-time-loaded property libraries.
 *
 * General library (every refrigerant but R744): every function returns 0 on success and a
 * non-zero code on error. Units: K, Pa, J/kg, J/(kg K), m3/kg. The fluid name comes first.
 *
 * CO2 library: all arguments by reference, option 99; a volume of -1.0 means the saturated
 * state at T (saturation pressure or temperature; for HTVCO2/STVCO2 the saturated liquid), which
 * exists only below the critical temperature. A failure gives a quiet NaN, as the result or in
 * the output argument.
 *
 * This header is the plug-in contract for anyone who puts another property backend behind
 * Kelvra; the application itself looks the entry points up by name.
 */
#ifndef KELVRA_PROPERTY_API_H
#define KELVRA_PROPERTY_API_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define KELVRA_PROPERTY_EXPORT __declspec(dllexport)
#else
#define KELVRA_PROPERTY_EXPORT __attribute__((visibility("default")))
#endif

/* error codes of the general library */
enum {
    KELVRA_PROPERTY_OK = 0,
    KELVRA_PROPERTY_UNKNOWN_FLUID = 1,
    KELVRA_PROPERTY_INVALID_ARGUMENT = 2,
    KELVRA_PROPERTY_OUT_OF_RANGE = 3,
    KELVRA_PROPERTY_NO_SUCH_PHASE = 4,
    KELVRA_PROPERTY_NOT_CONVERGED = 5,
    KELVRA_PROPERTY_INTERNAL = 6
};

KELVRA_PROPERTY_EXPORT unsigned char ILK_Set_Fluids(const char *data_folder);
KELVRA_PROPERTY_EXPORT unsigned char ILK_pc(const char *fluid, double *p_crit_Pa);
KELVRA_PROPERTY_EXPORT unsigned char ILK_tc(const char *fluid, double *T_crit_K);
KELVRA_PROPERTY_EXPORT unsigned char ILK_p_D(const char *fluid, double T_K, double *p_Pa);
KELVRA_PROPERTY_EXPORT unsigned char ILK_p_B(const char *fluid, double T_K, double *p_Pa);
KELVRA_PROPERTY_EXPORT unsigned char ILK_t_D(const char *fluid, double p_Pa, double *T_K);
KELVRA_PROPERTY_EXPORT unsigned char ILK_t_B(const char *fluid, double p_Pa, double *T_K);
KELVRA_PROPERTY_EXPORT unsigned char ILK_h_L(const char *fluid, double T_K, double *h_Jkg);
KELVRA_PROPERTY_EXPORT unsigned char ILK_h_V(const char *fluid, double p_Pa, double T_K, double *h_Jkg);
KELVRA_PROPERTY_EXPORT unsigned char ILK_s_V(const char *fluid, double p_Pa, double T_K, double *s_JkgK);
KELVRA_PROPERTY_EXPORT unsigned char ILK_V_V(const char *fluid, double p_Pa, double T_K, double *v_m3kg);
/* Inversions of ILK_h_V and ILK_s_V: the temperature of the vapour-side state at pressure p with
 * enthalpy h (or entropy s). Below the critical pressure the state lies at or above the dew
 * temperature, above it at or above the critical temperature; a value below that state's gives
 * KELVRA_PROPERTY_NO_SUCH_PHASE, one above the equation's top temperature
 * KELVRA_PROPERTY_OUT_OF_RANGE. Converged to about 1e-10 of the value, so that ILK_h_V (ILK_s_V)
 * at the answer gives h (s) back to that precision. Optional: a caller that does not find them
 * inverts ILK_h_V and ILK_s_V itself. */
KELVRA_PROPERTY_EXPORT unsigned char ILK_t_ph_V(const char *fluid, double p_Pa, double h_Jkg, double *T_K);
KELVRA_PROPERTY_EXPORT unsigned char ILK_t_ps_V(const char *fluid, double p_Pa, double s_JkgK, double *T_K);
/* The enthalpy of the state ILK_t_ps_V finds (an isentropic end state), from the same solve:
 * asking for both at one (p, s) costs one. Optional. */
KELVRA_PROPERTY_EXPORT unsigned char ILK_h_ps_V(const char *fluid, double p_Pa, double s_JkgK, double *h_Jkg);

KELVRA_PROPERTY_EXPORT void KRITCO2(double *p_crit_Pa, double *third, double *T_crit_K, double *scratch);
KELVRA_PROPERTY_EXPORT void PTVCO2(double *T_K, double *v, int *option, double *p_Pa);
KELVRA_PROPERTY_EXPORT void TPVCO2(double *p_Pa, double *v, int *option, double *T_K);
KELVRA_PROPERTY_EXPORT double VPTCO2(double *p_Pa, double *T_K, int *option);
KELVRA_PROPERTY_EXPORT double VLPTCO2(double *p_Pa, double *T_K, int *option);
KELVRA_PROPERTY_EXPORT double HTVCO2(double *T_K, double *v, int *option);
KELVRA_PROPERTY_EXPORT double STVCO2(double *T_K, double *v, int *option);
/* Enthalpy and entropy of the vapour-side (above the critical temperature, the one) state at
 * (p, T): HTVCO2 and STVCO2 at the volume VPTCO2 gives, in one call. Optional. */
KELVRA_PROPERTY_EXPORT double HPTCO2(double *p_Pa, double *T_K, int *option);
KELVRA_PROPERTY_EXPORT double SPTCO2(double *p_Pa, double *T_K, int *option);
/* Inversions as ILK_t_ph_V and ILK_t_ps_V, for R744: the temperature at pressure p with enthalpy
 * h (entropy s) on the vapour side, or above the critical pressure at or above the critical
 * temperature; NaN when there is none. Optional, as their general counterparts. */
KELVRA_PROPERTY_EXPORT double TPHCO2(double *p_Pa, double *h_Jkg, int *option);
KELVRA_PROPERTY_EXPORT double TPSCO2(double *p_Pa, double *s_JkgK, int *option);
KELVRA_PROPERTY_EXPORT double HPSCO2(double *p_Pa, double *s_JkgK, int *option);

/* function-pointer types, for loaders */
typedef unsigned char (*ILK_Set_Fluids_fn)(const char *);
typedef unsigned char (*ILK_crit_fn)(const char *, double *);
typedef unsigned char (*ILK_sat_fn)(const char *, double, double *);
typedef unsigned char (*ILK_state_fn)(const char *, double, double, double *);
typedef void (*KRITCO2_fn)(double *, double *, double *, double *);
typedef void (*PTVCO2_fn)(double *, double *, int *, double *);
typedef void (*TPVCO2_fn)(double *, double *, int *, double *);
typedef double (*VPTCO2_fn)(double *, double *, int *);
typedef double (*HTVCO2_fn)(double *, double *, int *);
typedef double (*TPHCO2_fn)(double *, double *, int *);

#ifdef __cplusplus
}
#endif

#endif
