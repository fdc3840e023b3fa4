// Reports written into memory (a PDF in a buffer, not a file), on the shipped product database,
// offscreen: the time a user waits after OK. A data sheet with its envelope chart, a compare
// list of 100 models, and 22 x 22 tables of every quantity.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <map>

#include "compare_report.hpp"
#include "compressor.hpp"
#include "data_sheet.hpp"
#include "data_store.hpp"
#include "language_table.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_quantities.hpp"
#include "selection_list.hpp"
#include "tables_report.hpp"
#include "unit.hpp"

namespace {

using namespace kelvra;

// Builds the store once per process. The property libraries load first, because the static on the
// next line is initialised before the lambda below runs. The store is then opened on the
// installation's data folder, the language and product texts are loaded, and the store applies
// them. The store is created with new and is not freed here. The libraries object stays static for
// the program's life; the `(void)` line only marks it as used.
TdataStore& Store() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = [] {
        const std::filesystem::path installation(InstallationFolder());
        auto* s = new TdataStore(DatabaseSources{installation / "data", nullptr});
        LoadLanguage(installation / std::string(kDefaultLanguageFile), installation / "data" / std::string(kProductTextsFile));
        // Runs after LoadLanguage so that the store takes the texts just loaded rather than
        // whatever was there before.
        s->ApplyLanguage();
        return s;
    }();
    (void)libraries;
    return *store;
}

// Linear search that returns the first record matching both the model name and the refrigerant
// name. `unit` picks the condensing-unit list instead of the compressor list. Returns nullptr when
// nothing matches, which the callers turn into a skipped benchmark.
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
    // Condensing-unit mode searches the condensing units; every other mode searches the
    // compressors.
    request.model = Find(name, refrigerant, mode == ActivityMode::CondensingUnits);
    if (request.model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    request.mode = mode;
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    // Each iteration builds a fresh report, so the whole PDF, from beginPdf through finish, is
    // timed. Passing the byte count to DoNotOptimize keeps the work from being discarded.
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

// A list of 100 rows: the compressor records of the refrigerant the database holds most of
// (every supply counts; the sample database has fewer than 100 on any refrigerant, so records
// repeat), rated at 0/40 degC and listed; the report itself is timed.
void BM_CompareList100Models(benchmark::State& state) {
    OperatingConditions c;
    c.evapTemp = 0;
    c.condTemp = 40;
    c.superheat = 10;
    c.capacity = 10;
    // Groups the compressors by refrigerant pointer. The strict `>` below keeps the first group
    // found at the largest size. For example, two groups of 40 leave the one earlier in pointer
    // order.
    std::map<const Trefrigerant*, std::vector<TCModel*>> byRefrigerant;
    for (const auto& m : Store().Compressors()) byRefrigerant[m->refrigerant].push_back(m.get());
    std::vector<TCModel*> models;
    for (const auto& [refrigerant, records] : byRefrigerant)
        if (records.size() > models.size()) models = records;
    if (models.empty()) {
        state.SkipWithError("no compressors");
        return;
    }
    // the models rated at the point (a variable-speed model without its speed is not)
    Resolve(c, models.front()->refrigerant);
    std::vector<TCModel*> rated;
    for (TCModel* m : models)
        if (m->Evaluate(c, ActivityMode::Compressors), m->Status() >= 0) rated.push_back(m);
    models = rated;
    if (models.empty()) {
        state.SkipWithError("no compressor rated at the point");
        return;
    }
    const std::size_t distinct = models.size();
    // Fills the list to 100 by repeating the rated models in order. With 30 rated models, indices
    // 0 to 69 are appended, so index i is always below the current size. When more than 100 are
    // rated, the resize keeps only the first 100.
    for (std::size_t i = 0; models.size() < 100; ++i) models.push_back(models[i]);
    models.resize(100);
    SelectionList list;
    list.fillList(models, nullptr, 0, ActivityMode::Compressors, UnitSystem::SI, c);
    CompareRequest request;
    request.list = &list;
    request.quantities = ReportQuantitySet(ActivityMode::Compressors, ReportQuantityChoice{});
    int pages = 0;
    for (auto _ : state) {
        Treport report;
        report.beginPdf();
        PaintCompareList(report, Store(), request);
        report.finish();
        // Pages and the byte count come from the last iteration; each iteration paints the same
        // list.
        pages = report.pageNumber();
        benchmark::DoNotOptimize(report.pdfBytes().size());
    }
    state.counters["pages"] = pages;
    state.counters["distinct"] = static_cast<double>(distinct);
    int printed = 0;
    // Counts the list items whose status is 0 or more after fillList, next to the list's total row
    // count.
    for (const ListItem& item : list.items()) printed += item.status() >= 0 ? 1 : 0;
    state.counters["printed"] = printed;
    state.counters["rows"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_CompareList100Models)->Unit(benchmark::kMillisecond);

// 22 x 22 tables of every quantity of the compressor order, the table computed each time.
void BM_Tables22x22EveryQuantity(benchmark::State& state) {
    TablesRequest request;
    request.model = Find("KSR-030", "R404A", false);
    if (request.model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    // Every quantity of the compressor order goes into the set, so each one gets its own 22 x 22
    // table.
    for (const QuantityCode code : ReportQuantityOrder(ActivityMode::Compressors)) request.quantities.insert(code);
    request.automaticAxes = false;
    request.layout.unitSystem = UnitSystem::SI;
    request.layout.columnCount = 22;
    request.layout.rowCount = 22;
    for (int i = 0; i < 22; ++i) {
        // Columns run from -45 to 7.5 in steps of 2.5 (i = 21 gives -45 + 52.5). Rows run from 20
        // to 62 in steps of 2.
        request.layout.columnValues[static_cast<std::size_t>(i)] = static_cast<float>(-45 + 2.5 * i);
        request.layout.rowValues[static_cast<std::size_t>(i)] = static_cast<float>(20 + 2 * i);
    }
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    request.conditions.superheat = 10;
    // Resolved before timing, so the loop measures only the painting.
    Resolve(request.conditions, request.model->refrigerant);
    int pages = 0;
    for (auto _ : state) {
        Treport report;
        report.beginPdf();
        PaintTables(report, Store(), request);
        report.finish();
        pages = report.pageNumber();
        benchmark::DoNotOptimize(report.pdfBytes().size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Tables22x22EveryQuantity)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen Qt platform only when the variable is unset, so the benchmark runs
    // without a display and a user's own setting wins. The QGuiApplication must exist before any
    // report is painted. benchmark::Initialize then parses the arguments left after Qt's
    // constructor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
