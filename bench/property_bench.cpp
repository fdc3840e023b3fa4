// Cost of the property calls a compressor evaluation makes, through the general library's
// entry points. Each benchmark cycles through a spread of states so no call repeats the last.
//
//   build/bin/property_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kelvra_property_api.h"
#include "fluid.hpp"
#include "mixture.hpp"
#include "registry.hpp"

namespace {

constexpr double K = 273.15;
constexpr int kPoints = 64;

template <class F>
std::array<double, kPoints> spread(double lo, double hi, F map) {
    std::array<double, kPoints> a{};
    for (int i = 0; i < kPoints; ++i) a[i] = map(lo + (hi - lo) * ((i * 37) % kPoints) / (kPoints - 1));
    return a;
}

void DewPressure(benchmark::State& state, const char* fluid) {
    const auto T = spread(-40, 60, [](double t) { return t + K; });
    double p = 0;
    ILK_p_D(fluid, T[0], &p);  // builds the fluid's tables outside the timed loop
    int i = 0;
    for (auto _ : state) {
        ILK_p_D(fluid, T[i++ & (kPoints - 1)], &p);
        benchmark::DoNotOptimize(p);
    }
}

void DewTemperature(benchmark::State& state, const char* fluid) {
    std::array<double, kPoints> p{};
    const auto T = spread(-40, 60, [](double t) { return t + K; });
    for (int i = 0; i < kPoints; ++i) ILK_p_D(fluid, T[i], &p[i]);
    double t = 0;
    int i = 0;
    for (auto _ : state) {
        ILK_t_D(fluid, p[i++ & (kPoints - 1)], &t);
        benchmark::DoNotOptimize(t);
    }
}

template <unsigned char (*Fn)(const char*, double, double, double*)>
void VapourState(benchmark::State& state, const char* fluid) {
    // superheated suction and discharge states: (p_dew(T_sat), T_sat + superheat)
    std::array<double, kPoints> p{}, T{};
    for (int i = 0; i < kPoints; ++i) {
        const double Tsat = -40 + 90.0 * ((i * 37) % kPoints) / (kPoints - 1) + K;
        ILK_p_D(fluid, Tsat, &p[i]);
        T[i] = Tsat + 2 + (i % 8) * 6.0;
    }
    double out = 0;
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kPoints - 1);
        Fn(fluid, p[k], T[k], &out);
        benchmark::DoNotOptimize(out);
    }
}

void VapourEnthalpy(benchmark::State& state, const char* fluid) { VapourState<&ILK_h_V>(state, fluid); }
void VapourEntropy(benchmark::State& state, const char* fluid) { VapourState<&ILK_s_V>(state, fluid); }

// The inversions: the temperature of discharge states (10 to 60 K above the dew point at 20 to
// 60 degC) from their enthalpy or entropy.
template <unsigned char (*Forward)(const char*, double, double, double*),
          unsigned char (*Inverse)(const char*, double, double, double*)>
void VapourInversion(benchmark::State& state, const char* fluid) {
    std::array<double, kPoints> p{}, value{};
    for (int i = 0; i < kPoints; ++i) {
        const double Tsat = 20 + 40.0 * ((i * 37) % kPoints) / (kPoints - 1) + K;
        ILK_p_D(fluid, Tsat, &p[i]);
        Forward(fluid, p[i], Tsat + 10 + (i % 6) * 10.0, &value[i]);
    }
    double T = 0;
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kPoints - 1);
        if (Inverse(fluid, p[k], value[k], &T) != 0) state.SkipWithError("no answer");
        benchmark::DoNotOptimize(T);
    }
}

void TemperatureFromEnthalpy(benchmark::State& state, const char* fluid) {
    VapourInversion<&ILK_h_V, &ILK_t_ph_V>(state, fluid);
}
void TemperatureFromEntropy(benchmark::State& state, const char* fluid) {
    VapourInversion<&ILK_s_V, &ILK_t_ps_V>(state, fluid);
}

}  // namespace

BENCHMARK_CAPTURE(DewPressure, R134a, "R134a");
BENCHMARK_CAPTURE(DewPressure, R404A, "R404A");
BENCHMARK_CAPTURE(DewTemperature, R134a, "R134a");
BENCHMARK_CAPTURE(DewTemperature, R404A, "R404A");
BENCHMARK_CAPTURE(VapourEnthalpy, R134a, "R134a");
BENCHMARK_CAPTURE(VapourEnthalpy, R404A, "R404A");
BENCHMARK_CAPTURE(VapourEntropy, R134a, "R134a");
BENCHMARK_CAPTURE(VapourEntropy, R404A, "R404A");
BENCHMARK_CAPTURE(TemperatureFromEnthalpy, R134a, "R134a");
BENCHMARK_CAPTURE(TemperatureFromEnthalpy, R404A, "R404A");
BENCHMARK_CAPTURE(TemperatureFromEntropy, R134a, "R134a");
BENCHMARK_CAPTURE(TemperatureFromEntropy, R404A, "R404A");
// Blends on their mixture model, through the same entry points (their lines tabulated at the
// first call, before the timing starts).
BENCHMARK_CAPTURE(DewPressure, R448A, "R448A");
BENCHMARK_CAPTURE(DewPressure, R454B, "R454B");
BENCHMARK_CAPTURE(DewTemperature, R448A, "R448A");
BENCHMARK_CAPTURE(DewTemperature, R454B, "R454B");
BENCHMARK_CAPTURE(VapourEnthalpy, R448A, "R448A");
BENCHMARK_CAPTURE(VapourEnthalpy, R454B, "R454B");
BENCHMARK_CAPTURE(VapourEntropy, R448A, "R448A");
BENCHMARK_CAPTURE(VapourEntropy, R454B, "R454B");

namespace {

// The CO2 library: saturation and the two-step vapour enthalpy (volume, then enthalpy) the
// compressor model makes, below and above the critical point.
void Co2Saturation(benchmark::State& state) {
    const auto T = spread(-50, 28, [](double t) { return t + K; });
    int opt = 99;
    double v = -1.0, p = 0;
    int i = 0;
    for (auto _ : state) {
        double t = T[i++ & (kPoints - 1)];
        PTVCO2(&t, &v, &opt, &p);
        benchmark::DoNotOptimize(p);
    }
}

void Co2VapourEnthalpy(benchmark::State& state) {
    // state.range(0): 0 suction states (20 bar, -10..+20 degC), 1 gas-cooler states (90 bar, 35..120 degC)
    const bool gas_cooler = state.range(0) == 1;
    const auto T = gas_cooler ? spread(35, 120, [](double t) { return t + K; })
                              : spread(-10, 20, [](double t) { return t + K; });
    double p = gas_cooler ? 90e5 : 20e5;
    int opt = 99;
    int i = 0;
    for (auto _ : state) {
        double t = T[i++ & (kPoints - 1)];
        double v = VPTCO2(&p, &t, &opt);
        double h = HTVCO2(&t, &v, &opt);
        benchmark::DoNotOptimize(h);
    }
}

// The one-call enthalpy at (p, T), and the temperature of transcritical discharge states
// (80 to 120 bar, 60 to 130 degC) from their enthalpy and entropy.
void Co2VapourEnthalpyOneCall(benchmark::State& state) {
    const auto T = spread(35, 120, [](double t) { return t + K; });
    double p = 90e5;
    int opt = 99;
    int i = 0;
    for (auto _ : state) {
        double t = T[i++ & (kPoints - 1)];
        benchmark::DoNotOptimize(HPTCO2(&p, &t, &opt));
    }
}

void Co2DischargeTemperature(benchmark::State& state) {
    const bool entropy = state.range(0) == 1;
    std::array<double, kPoints> p{}, value{};
    int opt = 99;
    for (int i = 0; i < kPoints; ++i) {
        p[i] = 80e5 + 40e5 * ((i * 37) % kPoints) / (kPoints - 1);
        double t = 333.15 + (i % 8) * 10.0;
        value[i] = entropy ? SPTCO2(&p[i], &t, &opt) : HPTCO2(&p[i], &t, &opt);
    }
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kPoints - 1);
        benchmark::DoNotOptimize(entropy ? TPSCO2(&p[k], &value[k], &opt) : TPHCO2(&p[k], &value[k], &opt));
    }
}

}  // namespace

BENCHMARK(Co2Saturation);
BENCHMARK(Co2VapourEnthalpy)->Arg(0)->Arg(1);
BENCHMARK(Co2VapourEnthalpyOneCall);
BENCHMARK(Co2DischargeTemperature)->Arg(0)->Arg(1);

namespace {

// A blend's direct solver (no tabulated lines: what a line node, or an exact answer beyond the
// tables, costs): R448A's bubble point at a temperature from Raoult's law, and its dew
// temperature at a pressure by the model's own search.
std::unique_ptr<kelvra::fluids::MixtureModel> Blend(const char* name) {
    using namespace kelvra::fluids;
    const MixtureParse& parsed = builtin_mixture_data();
    for (const BlendRecipe& b : parsed.data.blends) {
        if (b.name != name) continue;
        std::vector<const FluidData*> components;
        for (const std::string& c : b.components) components.push_back(&Registry::instance().find(c)->data());
        std::string error;
        return MixtureModel::create(components, MixtureModel::mole_fractions(components, b.mass_percent),
                                    parsed.data, error);
    }
    return nullptr;
}

std::unique_ptr<kelvra::fluids::MixtureModel> R448A() { return Blend("R448A"); }

void BlendBubblePoint(benchmark::State& state) {
    auto m = R448A();
    const auto T = spread(-40, 40, [](double t) { return t + K; });
    kelvra::fluids::MixtureModel::Equilibrium e;
    int i = 0;
    for (auto _ : state) {
        if (m->bubble_point(T[i++ & (kPoints - 1)], e) != kelvra::fluids::Status::ok) state.SkipWithError("no bubble point");
        benchmark::DoNotOptimize(e.p);
    }
}

void BlendDewTemperature(benchmark::State& state) {
    auto m = R448A();
    const auto p = spread(2, 20, [](double bar) { return bar * 1e5; });
    kelvra::fluids::MixtureModel::Equilibrium e;
    double T = 0;
    int i = 0;
    for (auto _ : state) {
        if (m->dew_temperature(p[i++ & (kPoints - 1)], T, e) != kelvra::fluids::Status::ok) state.SkipWithError("no dew point");
        benchmark::DoNotOptimize(T);
    }
}

}  // namespace

BENCHMARK(BlendBubblePoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlendDewTemperature)->Unit(benchmark::kMicrosecond);

namespace {

// A blend's first use: building it (critical point, reference state) and tabulating its lines,
// as the registry does at the first call that names it.
void BlendFirstUse(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        std::shared_ptr<const kelvra::fluids::MixtureModel> m = Blend(name);
        std::string error;
        auto f = kelvra::fluids::Fluid::create_blend(name, m, error);
        if (!f) {
            state.SkipWithError(error.c_str());
            break;
        }
        double p = 0;
        f->dew_pressure(263.15, p);  // builds the lines
        benchmark::DoNotOptimize(p);
    }
}

// Bubble pressure at a temperature and bubble temperature at a pressure through the entry
// points, the lines built before timing.
void BubblePressure(benchmark::State& state, const char* fluid) {
    const auto T = spread(-40, 60, [](double t) { return t + K; });
    double p = 0;
    ILK_p_B(fluid, T[0], &p);
    int i = 0;
    for (auto _ : state) {
        ILK_p_B(fluid, T[i++ & (kPoints - 1)], &p);
        benchmark::DoNotOptimize(p);
    }
}

void BubbleTemperature(benchmark::State& state, const char* fluid) {
    std::array<double, kPoints> p{};
    const auto T = spread(-40, 60, [](double t) { return t + K; });
    for (int i = 0; i < kPoints; ++i) ILK_p_B(fluid, T[i], &p[i]);
    double t = 0;
    int i = 0;
    for (auto _ : state) {
        ILK_t_B(fluid, p[i++ & (kPoints - 1)], &t);
        benchmark::DoNotOptimize(t);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BlendFirstUse, R448A, "R448A")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlendFirstUse, R454B, "R454B")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BubblePressure, R448A, "R448A");
BENCHMARK_CAPTURE(BubblePressure, R454B, "R454B");
BENCHMARK_CAPTURE(BubbleTemperature, R448A, "R448A");
BENCHMARK_CAPTURE(BubbleTemperature, R454B, "R454B");
