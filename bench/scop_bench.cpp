// One full SCOP of a shipped air/water heat pump -- the rated rows, the search for the operating
// limit and the 46 bins of the average season -- fixed speed (Tbiv from its bivalent point) and
// variable speed (a speed search at each row). The SCOP window repeats the rows on every input.

#include <benchmark/benchmark.h>

#include "data_store.hpp"
#include "shipped_store.hpp"
#include "heat_pump.hpp"
#include "heat_pump_file.hpp"
#include "hp_seasonal.hpp"
#include "locations.hpp"
#include "scop.hpp"

namespace {

using namespace kelvra;
namespace scop = seasonal::scop;

// The shipped database with the shipped heat-pump file read into it.
TdataStore& Store() {
    static TdataStore& store = []() -> TdataStore& {
        TdataStore& s = bench::ShippedStore();
        s.LoadUserHeatPumps(s.DataFolder() / kDefaultHeatPumpFileName);
        return s;
    }();
    return store;
}

void Scop(benchmark::State& state, const char* name, scop::Application application, bool variableOutlet) {
    THeatPump* pump = nullptr;
    for (const auto& m : Store().HeatPumps())
        if (m->name == name) pump = dynamic_cast<THeatPump*>(m.get());
    if (pump == nullptr) {
        state.SkipWithError("heat pump not in the shipped database");
        return;
    }
    if (pump->IsVariableSpeed()) pump->SetSpeed(pump->NominalSpeed());
    scop::Inputs in;
    in.application = application;
    in.variableOutlet = variableOutlet;
    in.load = 12;
    const auto subject = scop::HeatPumpSubject(*pump, OperatingConditions{});
    double result = 0;
    for (auto _ : state) {
        ForgetRecentPropertyCalls();  // each run from a cold start
        scop::Outcome o = scop::RateRows(in, *subject);
        scop::RunBins(in, o);
        if (!o.calculated) {
            state.SkipWithError(o.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(o);
        result = o.scopOn;
    }
    state.counters["SCOPon"] = result;
}

void FixedSpeed(benchmark::State& state) { Scop(state, "A1-07 R410A", scop::Application::Medium, false); }
void VariableSpeed(benchmark::State& state) { Scop(state, "AV-10 R410A", scop::Application::Medium, true); }

// The heat pump's seasonal figure over a real location (Sacramento, nine bins), heating and hot
// water, compensated outlet.
void HeatPumpSeasonOverALocation(benchmark::State& state) {
    THeatPump* pump = nullptr;
    for (const auto& m : Store().HeatPumps())
        if (m->name == "A1-13 R290") pump = dynamic_cast<THeatPump*>(m.get());
    static const seasonal::Locations places = seasonal::LoadLocations(Store().DataFolder());
    const Tplace* place = places.Find("Sacramento, California");
    if (pump == nullptr || place == nullptr) {
        state.SkipWithError("heat pump or location not in the shipped database");
        return;
    }
    seasonal::hp::Inputs in;
    in.compensated = true;
    const auto subject = seasonal::hp::HeatPumpSubject(*pump);
    double figure = 0;
    for (auto _ : state) {
        ForgetRecentPropertyCalls();  // each run from a cold start
        const seasonal::hp::Outcome o = seasonal::hp::Compute(in, *place, *subject);
        benchmark::DoNotOptimize(o);
        figure = o.scop;
    }
    state.counters["figure"] = figure;
}

}  // namespace

BENCHMARK(HeatPumpSeasonOverALocation)->Unit(benchmark::kMillisecond);
BENCHMARK(FixedSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(VariableSpeed)->Unit(benchmark::kMillisecond);
