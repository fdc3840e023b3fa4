// The part-load rating of a chiller on the shipped database: a scroll compressor on its own, and
// three on each of two circuits with constant fans and with the fans searched for the best COP at
// every count of running compressors (the heaviest configuration), to ESEER's and to IPLV's points. The window repeats it on each Calculate.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "compressor.hpp"
#include "data_store.hpp"
#include "shipped_store.hpp"
#include "iplv.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"

namespace {

using namespace kelvra;
namespace iplv = seasonal::iplv;

void Chiller(benchmark::State& state, iplv::Configuration configuration, iplv::AirFlow flow, int preset = 0) {
    TComp* model = nullptr;
    for (const auto& c : bench::ShippedStore().Compressors())
        if (c->name == "KSA-095" && c->refrigerant->name == "R410A") model = c.get();
    if (model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    OperatingConditions c;
    c.evapTemp = c.satSuctionTemp = 5;
    c.condTemp = c.satDischargeTemp = 45;
    c.superheat = 10;
    const OperatingConditions conditions = iplv::ChillerConditions(c, model->refrigerant);
    iplv::Inputs in = iplv::OpeningInputs(conditions, model->refrigerant, model);
    iplv::ApplyPreset(in, iplv::kPresets[static_cast<std::size_t>(preset)]);
    in.configuration = configuration;
    in.airFlow = flow;
    if (configuration == iplv::Configuration::TwoCircuits) {
        in.circuitA = {model, model, model, nullptr};
        in.circuitB = in.circuitA;
    }
    double result = 0;
    for (auto _ : state) {
        ForgetRecentPropertyCalls();  // each run from a cold start
        const iplv::Outcome o = iplv::Calculate(in, conditions, model->refrigerant);
        if (!o.hasResult) {
            state.SkipWithError(o.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(o);
        result = o.result;
    }
    state.counters["result"] = benchmark::Counter(result);
    if (state.thread_index() == 0 && result == 0) state.SkipWithError("no result");
}

void SingleCompressor(benchmark::State& state) {
    Chiller(state, iplv::Configuration::Single, iplv::AirFlow::MaximumCop);
}
void TwoCircuitsOfThreeConstantFans(benchmark::State& state) {
    Chiller(state, iplv::Configuration::TwoCircuits, iplv::AirFlow::Constant);
}
void TwoCircuitsOfThreeMaximumCop(benchmark::State& state) {
    Chiller(state, iplv::Configuration::TwoCircuits, iplv::AirFlow::MaximumCop);
}
// AHRI's colder points hold more of them at the minimum condensing temperature
void TwoCircuitsOfThreeMaximumCopIplv(benchmark::State& state) {
    Chiller(state, iplv::Configuration::TwoCircuits, iplv::AirFlow::MaximumCop, 1);
}

}  // namespace

BENCHMARK(SingleCompressor)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCircuitsOfThreeConstantFans)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCircuitsOfThreeMaximumCop)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCircuitsOfThreeMaximumCopIplv)->Unit(benchmark::kMillisecond);
