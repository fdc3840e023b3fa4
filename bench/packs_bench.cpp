// Packs, networks and circuit components on the shipped database: a pack of six compressors of
// three models suggested over every shipped compressor that runs at the point, one refrigerant's
// network list with its groups' units rated, and the automatic choice of a compressor's circuit
// components.

#include <benchmark/benchmark.h>

#include "components.hpp"
#include "compressor.hpp"
#include "data_store.hpp"
#include "network.hpp"
#include "pack.hpp"
#include "refrigerant.hpp"
#include "shipped_store.hpp"

namespace {

using namespace kelvra;

OperatingConditions Point() {
    OperatingConditions c;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.ambientTemp = 32;
    c.superheat = 10;
    c.capacity = 10;
    return c;
}

// Every shipped compressor rated at -10/45 degC on its own refrigerant; those that run there are
// the candidates, in ascending capacity.
std::vector<TCModel*> EveryCompressor() {
    std::vector<TCModel*> models;
    for (const auto& c : bench::ShippedStore().Compressors()) {
        OperatingConditions point = Point();
        if (c->refrigerant == nullptr || Resolve(point, c->refrigerant) < 0) continue;
        c->EvaluateGuarded(point, ActivityMode::Compressors);
        models.push_back(c.get());
    }
    return packs::PackCandidates(models, ActivityMode::Compressors);
}

void BM_SuggestThreeModelsOfSix(benchmark::State& state) {
    const std::vector<TCModel*> candidates = EveryCompressor();
    packs::Tpack pack;
    const packs::SuggestionRequest request{static_cast<double>(state.range(0)), 0, 6, 3};
    for (auto _ : state) {
        packs::Suggest(pack, candidates, request);
        benchmark::DoNotOptimize(pack);
    }
    state.counters["candidates"] = static_cast<double>(candidates.size());
    state.counters["total_kW"] = pack.total();
}
BENCHMARK(BM_SuggestThreeModelsOfSix)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_NetworkListOfOneRefrigerant(benchmark::State& state) {
    TdataStore& store = bench::ShippedStore();
    Trefrigerant* r404a = store.FindRefrigerantByName("R404A");
    OperatingConditions point = Point();
    Resolve(point, r404a);
    packs::NetworkRequest request;
    request.total = 40;
    request.sizing = packs::NetworkSizing::Modulated;  // every group and slave count tried
    std::size_t listed = 0, groupCount = 0;
    for (auto _ : state) {
        const auto groups = packs::CandidateGroups(store, r404a->id, 1);
        packs::EvaluateGroupUnits(groups, point);
        const packs::NetworkList list = packs::BuildNetworks(groups, request);
        listed = list.networks.size();
        groupCount = groups.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["groups"] = static_cast<double>(groupCount);
    state.counters["networks"] = static_cast<double>(listed);
}
BENCHMARK(BM_NetworkListOfOneRefrigerant)->Unit(benchmark::kMillisecond);

void BM_AutomaticComponentChoice(benchmark::State& state) {
    TdataStore& store = bench::ShippedStore();
    TCModel* model = nullptr;
    for (const auto& c : store.Compressors())
        if (c->name == "KSR-030" && c->refrigerant->name == "R404A") model = c.get();
    if (model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    OperatingConditions point = Point();
    Resolve(point, model->refrigerant);
    int chosen = 0;
    for (auto _ : state) {
        const CircuitComponents circuit = SetUpCircuit(store, *model, point, ActivityMode::Compressors, UnitSystem::SI);
        chosen = 0;
        for (const auto& choice : circuit.choices) chosen += choice ? 1 : 0;
        benchmark::DoNotOptimize(circuit);
    }
    state.counters["chosen"] = chosen;
}
BENCHMARK(BM_AutomaticComponentChoice)->Unit(benchmark::kMillisecond);

}  // namespace
