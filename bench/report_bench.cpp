// A data sheet with its envelope chart written into memory (a PDF in a buffer, not a file), on
// the shipped product database, offscreen: the time a user waits after OK.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "compressor.hpp"
#include "data_sheet.hpp"
#include "data_store.hpp"
#include "language_table.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "unit.hpp"

namespace {

using namespace kelvra;

TdataStore& Store() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = [] {
        const std::filesystem::path installation(InstallationFolder());
        auto* s = new TdataStore(DatabaseSources{installation / "data", nullptr});
        LoadLanguage(installation / std::string(kDefaultLanguageFile), installation / "data" / std::string(kProductTextsFile));
        s->ApplyLanguage();
        return s;
    }();
    (void)libraries;
    return *store;
}

TCModel* Find(const char* name, const char* refrigerant, bool unit) {
    if (unit) {
        for (const auto& u : Store().CondensingUnits())
            if (u->name == name && u->refrigerant->name == refrigerant) return u.get();
    } else {
        for (const auto& c : Store().Compressors())
            if (c->name == name && c->refrigerant->name == refrigerant) return c.get();
    }
    return nullptr;
}

void Sheet(benchmark::State& state, const char* name, const char* refrigerant, ActivityMode mode) {
    DataSheetRequest request;
    request.model = Find(name, refrigerant, mode == ActivityMode::CondensingUnits);
    if (request.model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    request.mode = mode;
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    for (auto _ : state) {
        Treport report;
        report.beginPdf();
        PaintDataSheet(report, Store(), request);
        report.finish();
        benchmark::DoNotOptimize(report.pdfBytes().size());
    }
}

void BM_DataSheetScrollWithChart(benchmark::State& state) {
    Sheet(state, "KSR-030", "R404A", ActivityMode::Compressors);
}
BENCHMARK(BM_DataSheetScrollWithChart)->Unit(benchmark::kMillisecond);

void BM_DataSheetCO2WithChart(benchmark::State& state) {
    Sheet(state, "KCO-6", "R744", ActivityMode::Compressors);
}
BENCHMARK(BM_DataSheetCO2WithChart)->Unit(benchmark::kMillisecond);

void BM_DataSheetCondensingUnit(benchmark::State& state) {
    Sheet(state, "KCU-050", "R404A", ActivityMode::CondensingUnits);
}
BENCHMARK(BM_DataSheetCondensingUnit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
