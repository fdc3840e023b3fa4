// One seasonal calculation over a place with all twelve bins in use (-20 to 35 degC, a test
// place, not a shipped location) on the shipped database: a fixed-speed scroll compressor, a
// condensing unit (each bin a condenser balance) and a variable-speed compressor (each bin a
// speed search first). The Running Cost window repeats it on every keystroke.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "compressor.hpp"
#include "data_store.hpp"
#include "shipped_store.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "running_cost.hpp"
#include "unit.hpp"

namespace {

using namespace kelvra;

Tplace TwelveBins() {
    Tplace p;
    p.name = "twelve bins";
    for (int bin = 1; bin <= Tplace::kBins; ++bin) p.SetBin(bin, -25.0f + 5.0f * static_cast<float>(bin), 480, 250);
    return p;
}

void Season(benchmark::State& state, const char* name, const char* refrigerant, bool unit, double evap, double load) {
    TCModel* model = nullptr;
    if (unit) {
        for (const auto& u : bench::ShippedStore().CondensingUnits())
            if (u->name == name && u->refrigerant->name == refrigerant) model = u.get();
    } else {
        for (const auto& c : bench::ShippedStore().Compressors())
            if (c->name == name && c->refrigerant->name == refrigerant) model = c.get();
    }
    if (model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    const Tplace place = TwelveBins();
    seasonal::SeasonRequest request;
    request.model = model;
    request.place = &place;
    request.refrigerant = model->refrigerant;
    request.conditions.evapTemp = evap;
    request.conditions.condTemp = 45;
    request.conditions.superheat = 10;
    request.conditions.capacity = load;
    request.minimumCondensing = 30;
    Resolve(request.conditions, model->refrigerant);
    int status = 0;
    for (auto _ : state) {
        ForgetRecentPropertyCalls();  // each run from a cold start
        const seasonal::SeasonOutcome outcome = seasonal::ComputeSeason(request);
        status = outcome.season.status;
        benchmark::DoNotOptimize(outcome.season.efficiency);
    }
    state.counters["status"] = status;
    // a season that failed early would be fast for nothing
    if (status < 0 || status > 3) state.SkipWithError("the season has no totals");
}

void BM_SeasonCompressor(benchmark::State& state) {
    Season(state, "KSR-050", "R404A", false, -10, 5);
}
BENCHMARK(BM_SeasonCompressor)->Unit(benchmark::kMillisecond);

void BM_SeasonCondensingUnit(benchmark::State& state) {
    Season(state, "KCU-050", "R404A", true, -10, 4);
}
BENCHMARK(BM_SeasonCondensingUnit)->Unit(benchmark::kMillisecond);

void BM_SeasonVariableSpeedCompressor(benchmark::State& state) {
    Season(state, "KSX-30", "R410A", false, 0, 6);
}
BENCHMARK(BM_SeasonVariableSpeedCompressor)->Unit(benchmark::kMillisecond);

}  // namespace
