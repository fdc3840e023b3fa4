#pragma once
// The fluid's tabulated helpers, shared by its solvers: the saturation lines on a grid uniform in
// u = sqrt(1 - T/Tc), and the states on a grid over (T, ln p) above the critical temperature.

#include <algorithm>
#include <cmath>
#include <vector>

#include "fluid.hpp"

namespace kelvra::fluids {

// Four-point Lagrange interpolation on a uniform grid at s (in node units), nodes j..j+3.
inline double lagrange4(const double* y, double s, int j) {
    const double x = s - j;  // position relative to node j, in [0, 3]
    const double x1 = x - 1, x2 = x - 2, x3 = x - 3;
    return -y[0] * x1 * x2 * x3 / 6 + y[1] * x * x2 * x3 / 2 - y[2] * x * x1 * x3 / 2 +
           y[3] * x * x1 * x2 / 6;
}

inline double lagrange4_deriv(const double* y, double s, int j) {
    const double x = s - j;
    const double x1 = x - 1, x2 = x - 2, x3 = x - 3;
    return -y[0] * (x2 * x3 + x1 * x3 + x1 * x2) / 6 + y[1] * (x2 * x3 + x * x3 + x * x2) / 2 -
           y[2] * (x1 * x3 + x * x3 + x * x1) / 2 + y[3] * (x1 * x2 + x * x2 + x * x1) / 6;
}


struct Fluid::Table {
    int n = 0;
    int k0 = 0;          // first usable node (0 is the critical point)
    double u_max = 0, du = 0;
    std::vector<double> lnp_dew, lnp_bub, rhoL, rhoV, hL;  // rho in mol/m3, h in J/kg
    double T_top = 0;  // a blend's: the temperature of its last node, where its lines end
    // a blend's equilibria at the nodes (starts for its exact solver)
    std::vector<MixtureModel::Equilibrium> bubble, dew;

    // Stencil start and position in node units for u; false when u lies outside the table.
    bool locate(double u, double& s, int& j) const {
        s = u / du;
        if (s < k0 - 1e-9 || s > n - 1 + 1e-9) return false;
        int i = static_cast<int>(std::floor(s));
        j = std::clamp(i - 1, k0, n - 4);
        return true;
    }
    double at(const std::vector<double>& y, double s, int j) const { return lagrange4(&y[j], s, j); }
    // The usable node nearest to u (a blend's equilibria there start its exact solver).
    int nearest(double u) const { return std::clamp(static_cast<int>(std::lround(u / du)), k0, n - 1); }
};

// Starting densities above the critical temperature (see supercritical_grid).
struct Fluid::SupercriticalGrid {
    static constexpr int nT = 40, np = 40;
    double T0 = 0, dT = 0, lp0 = 0, dlp = 0;
    std::vector<double> ln_rho;  // molar density; NaN where no state was found
    std::vector<double> h, s;    // J/kg, J/(kg K) at the nodes; NaN where no state was found
    double at(int i, int j) const { return ln_rho[static_cast<std::size_t>(i * np + j)]; }
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * np + j); }
};

}  // namespace kelvra::fluids
