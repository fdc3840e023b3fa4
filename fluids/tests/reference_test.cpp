// Every row of the reference property table, through the entry points the application uses:
// the general library for all fluids but R744, the CO2 library for R744, and the engine's C++
// interface for compressed liquid (no entry point gives it).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kelvra_property_api.h"
#include "registry.hpp"

namespace {

using kelvra::fluids::Phase;
using kelvra::fluids::Props;
using kelvra::fluids::Registry;
using kelvra::fluids::Status;

// The table gives temperatures in degC, while the entry points take and return kelvin.
constexpr double K = 273.15;

// Holds one table row; an empty cell becomes NaN.
struct Row {
    std::string fluid, op;
    double in1 = NAN, in2 = NAN, value = NAN;
};

// Skips the header line, then splits each line into five comma-separated cells; on a short line
// the missing cells stay empty and read as NaN. A missing file gives no rows, and the size
// assertion in the test catches that. A cell that is not a number makes std::stod throw.
std::vector<Row> read_reference() {
    std::ifstream in(std::string(KELVRA_FLUIDS_TEST_DATA) + "/reference_properties.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string f[5];
        for (auto& x : f) std::getline(ss, x, ',');
        Row r{f[0], f[1]};
        auto num = [](const std::string& s) { return s.empty() ? NAN : std::stod(s); };
        r.in1 = num(f[2]), r.in2 = num(f[3]), r.value = num(f[4]);
        rows.push_back(r);
    }
    return rows;
}

// Computes one row in the table's units (degC, bar, kJ/kg, kJ/(kg K), m3/kg); NaN on failure.
double compute(const Row& r) {
    const char* n = r.fluid.c_str();
    double out = NAN;
    // The CO2 routines take every argument by address, so the option and the saturation flag are
    // kept in variables.
    int opt = 99;
    double sat = -1.0;
    const bool co2 = r.fluid == "R744";
    // Converts both readings once: in1 is a temperature for some ops and a pressure for others,
    // and in2 is always a temperature. Example: in1 = 10 gives T1 = 283.15 K and p1 = 1e6 Pa, and
    // each branch uses only the value it needs.
    const double T1 = r.in1 + K, p1 = r.in1 * 1e5, T2 = r.in2 + K;
    // The general library returns 0 on success; any other code makes the row NaN, which the test
    // counts as a failure.
    auto ok = [](unsigned char c) { return c == 0; };
    if (r.op == "Tc") {
        if (co2) {
            double p, third, T, scratch;
            // The critical pressure in Pa comes from the first argument and the temperature in K
            // from the third; the other two outputs are unused.
            KRITCO2(&p, &third, &T, &scratch);
            return T - K;
        }
        return ok(ILK_tc(n, &out)) ? out - K : NAN;
    }
    if (r.op == "pc") {
        if (co2) {
            double p, third, T, scratch;
            KRITCO2(&p, &third, &T, &scratch);
            return p / 1e5;
        }
        return ok(ILK_pc(n, &out)) ? out / 1e5 : NAN;
    }
    if (r.op == "p_dew" || r.op == "p_bub") {
        double T = T1;
        if (co2) {
            // No status is checked for CO2; whatever lands in out is converted, and a NaN fails
            // the test's finiteness check.
            PTVCO2(&T, &sat, &opt, &out);
            return out / 1e5;
        }
        auto fn = r.op == "p_dew" ? ILK_p_D : ILK_p_B;
        return ok(fn(n, T1, &out)) ? out / 1e5 : NAN;
    }
    if (r.op == "T_dew" || r.op == "T_bub") {
        double p = p1;
        if (co2) {
            TPVCO2(&p, &sat, &opt, &out);
            return out - K;
        }
        auto fn = r.op == "T_dew" ? ILK_t_D : ILK_t_B;
        return ok(fn(n, p1, &out)) ? out - K : NAN;
    }
    if (r.op == "h_V" || r.op == "s_V" || r.op == "v_V") {
        if (co2) {
            double p = p1, T = T2;
            // CO2 vapour takes two calls: the specific volume from (p, T), then the enthalpy or
            // entropy from (T, v).
            double v = VPTCO2(&p, &T, &opt);
            if (r.op == "v_V") return v;
            return (r.op == "h_V" ? HTVCO2(&T, &v, &opt) : STVCO2(&T, &v, &opt)) / 1e3;
        }
        auto fn = r.op == "h_V" ? ILK_h_V : r.op == "s_V" ? ILK_s_V : ILK_V_V;
        if (!ok(fn(n, p1, T2, &out))) return NAN;
        // Volumes are already in m3/kg, so only enthalpy and entropy are converted from J to kJ.
        return r.op == "v_V" ? out : out / 1e3;
    }
    if (r.op == "h_Lsat") {
        // There is no CO2 branch here, so an R744 row with this op goes to the general library
        // under the name R744.
        return ok(ILK_h_L(n, T1, &out)) ? out / 1e3 : NAN;
    }
    if (r.op == "h_L") {
        if (co2) {
            double p = p1, T = T2;
            double v = VLPTCO2(&p, &T, &opt);
            return HTVCO2(&T, &v, &opt) / 1e3;
        }
        const auto* f = Registry::instance().find(r.fluid);
        Props s;
        // A fluid not in the registry, or a failed liquid state, gives NaN.
        if (!f || f->state(p1, T2, Phase::liquid, s) != Status::ok) return NAN;
        return s.h / 1e3;
    }
    return NAN;
}

// Allowed deviation: relative for pressures and volumes, absolute for the rest.
bool within(const std::string& op, double got, double want, double& dev) {
    // Relative limits: 1e-7 for pc and 1e-4 for the other pressures and volumes. Absolute limits:
    // 1e-5 K for Tc, 0.005 K for saturation temperatures, 5e-5 kJ/(kg K) for s_V and 0.01 kJ/kg
    // otherwise. Example: a reference of 2.5 bar and a result of 2.50025 give dev 1e-4, which
    // passes at the limit.
    if (op == "p_dew" || op == "p_bub" || op == "v_V" || op == "pc") {
        dev = std::fabs(got / want - 1);
        return dev <= (op == "pc" ? 1e-7 : 1e-4);
    }
    dev = std::fabs(got - want);
    if (op == "Tc") return dev <= 1e-5;
    if (op == "T_dew" || op == "T_bub") return dev <= 0.005;
    if (op == "s_V") return dev <= 0.00005;
    return dev <= 0.01;  // enthalpies
}

TEST(ReferenceProperties, EveryRowWithinTolerance) {
    const auto rows = read_reference();
    // More than 3000 rows guards against a missing or truncated file passing with nothing checked.
    ASSERT_GT(rows.size(), 3000u);
    std::map<std::string, std::map<std::string, double>> worst;
    int failures = 0;
    for (const Row& r : rows) {
        const double got = compute(r);
        // A non-finite result never reaches within, so dev stays infinite and the summary records
        // 1e99 for that row.
        double dev = INFINITY;
        const bool good = std::isfinite(got) && within(r.op, got, r.value, dev);
        double& w = worst[r.fluid][r.op];
        // New map entries start at 0, so std::max keeps the largest deviation for each fluid and
        // op.
        w = std::max(w, std::isfinite(dev) ? dev : 1e99);
        // Only the first 40 failures are reported one by one; the counter keeps rising, and the
        // final expectation reports the total.
        if (!good && ++failures <= 40)
            ADD_FAILURE() << r.fluid << " " << r.op << "(" << r.in1 << ", " << r.in2 << "): got " << got
                          << ", reference " << r.value;
    }
    EXPECT_EQ(failures, 0);
    // The summary is printed whether or not the rows passed.
    std::cout << "Worst deviation per fluid and quantity (relative for p, pc, v; else absolute):\n";
    for (const auto& [fluid, ops] : worst) {
        std::cout << "  " << std::left << std::setw(11) << fluid;
        for (const auto& [op, dev] : ops) std::cout << " " << op << "=" << std::setprecision(2) << dev;
        std::cout << "\n";
    }
}

// Checks the registry's R1234yf critical constants: 367.85 K to within 1e-6, and 3384400 Pa to a
// relative 1e-4.
TEST(ReferenceProperties, R1234yfCriticalPointIsThatOfItsDataFile) {
    const auto* f = Registry::instance().find("R1234yf");
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->T_crit(), 367.85, 1e-6);
    EXPECT_NEAR(f->p_crit() / 3384400.0, 1.0, 1e-4);
}

}  // namespace
