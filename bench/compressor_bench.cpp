// Cost of one compressor evaluation at a typical operating point, with the property libraries of
// the build: an EN 12900 polynomial model, a vapour-injection model and a transcritical CO2
// model. Each evaluation is at a point not asked for recently (4096 points in turn, 1e-5 K
// apart, 0.04 K in all), so that no property call is answered from the recent calls
// unless it does not depend on the point. Argument 0 finds the discharge states with the secant
// iteration on the enthalpy and entropy calls, 1 with the property libraries' own inversions.
//
//   build/bin/compressor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "compressor.hpp"
#include "operating_conditions.hpp"
#include "product_records.hpp"
#include "property_library.hpp"
#include "rating_set_builder.hpp"
#include "refrigerant.hpp"

namespace {

using namespace kelvra;

constexpr std::array<double, 10> kCapacity = {20.0, 0.7, -0.25, 0.009, -0.004, 0.0005, 0, 0, 0, 0};
constexpr std::array<double, 10> kPower = {1.2, 0.005, 0.045, 0.0, 0.0, 0.0002, 0, 0, 0, 0};
constexpr std::array<double, 10> kCurrent = {3.0, 0.0, 0.06, 0, 0, 0, 0, 0, 0, 0};

// Libraries, refrigerants, envelope types and the three models, built once.
struct Models {
    Models() {
        loaded = LoadPropertyLibraries();
        r134a = std::make_unique<Trefrigerant>("R134a", 1, 'N', 1.1f);
        co2 = std::make_unique<Trefrigerant>("R744", 10, 'N', 1.3f);
        data.AddEnvelopeType(1, 1, 30.0f);
        supply.voltage = 400.0f;
        supply.phases = 3.0f;

        const auto base = [](int kind) {
            RatingSetBuilder b(1);
            b.Kind(kind)
                .Displacement(0.0055)
                .Coefficients(CoefficientBlock::A, kCapacity)
                .Coefficients(CoefficientBlock::B, kPower)
                .Coefficients(CoefficientBlock::C, kCurrent)
                .RatedSuperheat(10.0f)
                .Envelope(1, 1, {{-50, -10}, {-50, 75}}, {{20, -10}, {20, 75}})
                .ForCompressor(1, 1);
            return b;
        };
        polynomial = Make(*r134a, data.Build(base(rating_kind::EN12900)));
        injection =
            Make(*r134a, data.Build(base(rating_kind::InjectionTemperature)
                                        .Coefficients(CoefficientBlock::D,
                                                      {20, 0.2, 0.3, 0, 0, 0, 0, 0, 0, 0})));
        RatingSetBuilder c(1);
        c.Kind(rating_kind::CO2Pressure)
            .TechnologyCode(TcrateObj::kTechCO2Transcritical)
            .Displacement(0.0014)
            .Coefficients(CoefficientBlock::D, {0.11, 0.003, -0.0002, 0, 0, 0, 0, 0, 0, 0})
            .Coefficients(CoefficientBlock::B, {1.0, 0.03, 0.05, 0, 0, 0, 0, 0, 0, 0})
            .Coefficients(CoefficientBlock::C, {5.0, 0.0, 0.1, 0, 0, 0, 0, 0, 0, 0})
            .RatedSuperheat(10.0f)
            .Envelope(1, 1, {{-45, 75}, {-45, 130}}, {{5, 75}, {5, 130}})
            .ForCompressor(10, 1);
        transcritical = Make(*co2, data.Build(c));

        // A typical point: -10 / 40 degC, 20 K superheat, 3 K subcooling.
        OperatingConditions point;
        point.evapTemp = -10;
        point.condTemp = 40;
        point.superheat = 20;
        point.subcooling = 3;
        OperatingConditions co2Point;
        co2Point.evapTemp = -10;
        co2Point.condTemp = 35;
        co2Point.condPressure = 90;
        co2Point.gasCoolerOutletTemp = 35;
        co2Point.superheat = 20;
        for (int k = 0; k < kPoints; ++k) {
            OperatingConditions c = point;
            c.evapTemp += 1e-5 * k;
            c.condTemp += 2e-5 * k;
            Resolve(c, r134a.get());
            points.push_back(c);
            c = co2Point;
            c.evapTemp += 1e-5 * k;
            c.condPressure += 1e-4 * k;
            Resolve(c, co2.get());
            co2Points.push_back(c);
        }
        // Sixteen transcritical points far apart: 80..110 bar, gas-cooler outlet 32..40 degC,
        // evaporating -15..-5 degC, each 256 times a little off.
        for (int k = 0; k < kPoints; ++k) {
            OperatingConditions c = co2Point;
            const int w = k % 16;
            c.condPressure = 80 + 2 * w + 1e-4 * (k / 16);
            c.gasCoolerOutletTemp = 32 + (w % 5) * 2;
            c.condTemp = c.gasCoolerOutletTemp;
            c.evapTemp = -15 + (w % 3) * 5 + 1e-5 * (k / 16);
            Resolve(c, co2.get());
            co2Spread.push_back(c);
        }
    }
    ~Models() { UnloadPropertyLibraries(); }

    std::unique_ptr<TComp> Make(Trefrigerant& ref, TcrateObj& set) {
        auto comp = std::make_unique<TComp>();
        comp->refrigerant = &ref;
        comp->supply = &supply;
        comp->familyNumber = 1;
        comp->ratingSetA = &set;
        comp->SetLoad(100);
        return comp;
    }

    LoadedPropertyLibraries loaded;
    std::unique_ptr<Trefrigerant> r134a, co2;
    RatingDataFixture data;
    TSupply supply;
    std::unique_ptr<TComp> polynomial, injection, transcritical;
    static constexpr int kPoints = 4096;
    std::vector<OperatingConditions> points, co2Points, co2Spread;
};

Models& Shared() {
    static Models models;
    return models;
}

void Run(benchmark::State& state, TComp& comp, const std::vector<OperatingConditions>& points) {
    UseLibraryInversions(state.range(0) != 0);
    for (const OperatingConditions& c : points) {
        if (comp.Evaluate(c, ActivityMode::Compressors) < 0) {
            state.SkipWithError("the model does not evaluate at every point");
            UseLibraryInversions(true);
            return;
        }
    }
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(comp.Evaluate(points[k], ActivityMode::Compressors));
        k = (k + 1) % points.size();
    }
    state.SetLabel(state.range(0) ? "library inversions" : "secant");
    UseLibraryInversions(true);
}

void EvaluatePolynomialModel(benchmark::State& state) {
    Run(state, *Shared().polynomial, Shared().points);
}
void EvaluateVapourInjectionModel(benchmark::State& state) {
    Run(state, *Shared().injection, Shared().points);
}
void EvaluateCO2TranscriticalModel(benchmark::State& state) {
    Run(state, *Shared().transcritical, Shared().co2Points);
}
// One evaluation after another at transcritical points far apart.
void EvaluateCO2TranscriticalChangingPoints(benchmark::State& state) {
    Run(state, *Shared().transcritical, Shared().co2Spread);
}

BENCHMARK(EvaluatePolynomialModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EvaluateVapourInjectionModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EvaluateCO2TranscriticalModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EvaluateCO2TranscriticalChangingPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
