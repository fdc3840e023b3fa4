// The rating polynomials: four least-squares fits of a 10 x 10 performance table, and the whole
// export of a shipped compressor (its table filled at the EN conditions, fitted and written).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "compressor.hpp"
#include "data_store.hpp"
#include "shipped_store.hpp"
#include "least_squares.hpp"
#include "polynomial_export.hpp"
#include "property_library.hpp"
#include "rating_polynomials.hpp"
#include "refrigerant.hpp"

namespace {

using namespace kelvra;

// Each iteration fits a fresh RatingPolynomials to the same table, so no fit state carries from
// one iteration to the next and the table is built only once.
void FourFitsOfATenByTenTable(benchmark::State& state) {
    const std::array<double, 10> c = {30.1, 1.02, -0.31, 0.012, -0.0045, 0.0008, 6e-5, -2e-5, 1e-5, -4e-6};
    TTableObject table;
    std::vector<double> columns;
    // Ten columns from -30 to 15 in steps of 5 (k = 0 gives -30, k = 9 gives 15).
    for (int k = 0; k < 10; ++k) columns.push_back(-30 + 5 * k);
    table.SetColumns(columns);
    table.SetRowCount(10);
    for (int r = 0; r < 10; ++r) {
        TrowObj& row = table.AddRow(25 + 5 * r, 25 + 5 * r);
        // Rows run from 25 to 70 in steps of 5. Each cell holds every fitted quantity, the
        // polynomial's value scaled by q + 1, so quantity 0 keeps the value and quantity 1 doubles
        // it.
        for (int k = 0; k < 10; ++k)
            for (QuantityCode q : custom::kFittedQuantities)
                row.Cell(k).Set(q, En12900Value(c, columns[static_cast<std::size_t>(k)], 25 + 5 * r) * (q + 1));
    }
    for (auto _ : state) {
        custom::RatingPolynomials p;
        benchmark::DoNotOptimize(p.Fit(table, custom::FitOptions{}));
    }
}

void WholeExport(benchmark::State& state) {
    // Stays null unless a shipped compressor matches both names; if several match, the last one is
    // used.
    TComp* model = nullptr;
    for (const auto& m : bench::ShippedStore().Compressors())
        if (m->name == "KSR-030" && m->refrigerant->name == "R404A") model = m.get();
    if (model == nullptr) {
        state.SkipWithError("model not in the shipped database");
        return;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kelvra-fit-bench.xls";
    for (auto _ : state) {
        ForgetRecentPropertyCalls();  // from a cold start
        const custom::PolynomialExport e =
            custom::ExportPolynomials(bench::ShippedStore(), *model, OperatingConditions{}, RatingStandard::EN,
                                      ActivityMode::Compressors, UnitSystem::SI, TableDefinition{}, true, file);
        // A failed export ends the run with its message, and the file is still removed after the
        // loop.
        if (!e.written) {
            state.SkipWithError(e.message.c_str());
            break;
        }
    }
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(FourFitsOfATenByTenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeExport)->Unit(benchmark::kMillisecond);
