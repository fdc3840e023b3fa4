// End to end: a compressor rated by known EN 12900 coefficients at 10 K superheat and no
// subcooling, exported at those conditions, gives back its coefficients from the written file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "compressor.hpp"
#include "data_store.hpp"
#include "coefficient_file.hpp"
#include "polynomial_export.hpp"
#include "record_files.hpp"
#include "selection_fixture.hpp"

namespace kelvra::custom {
namespace {

using test_files::Coefficients;

// Builds its own database in a scratch folder, loads KS-10 on R134a at supply kSupply50 from it,
// exports its polynomials and checks the written capacity, power input and current lines against
// the fixture's known coefficients.
TEST(PolynomialRoundTrip, AFixtureCompressorGivesItsCoefficientsBack) {
    // Without the general property library loaded, the test stops here, before any database is
    // written.
    const testing::PropertyLibraries libraries;
    ASSERT_TRUE(libraries.loaded.general);
    testing::ScratchFolder folder;
    WriteProductDatabase(folder.path(), testing::SelectionFixtureDatabase());
    TdataStore store(DatabaseSources{folder.path(), nullptr});
    ASSERT_TRUE(store.Valid());
    TComp* model = nullptr;
    for (const auto& c : store.Compressors())
        if (c->name == "KS-10" && c->refrigerant->name == "R134a" && c->supply->id == testing::kSupply50)
            model = c.get();
    ASSERT_NE(model, nullptr);
    // The export runs at the conditions the fixture is rated at: 10 K superheat and no subcooling.
    OperatingConditions rated;
    rated.superheat = 10;
    rated.subcooling = 0;
    rated.useSGR = false;
    const std::filesystem::path file = folder.path() / "ks10.xls";
    const PolynomialExport e = ExportPolynomials(store, *model, rated, RatingStandard::EN, ActivityMode::Compressors,
                                                 UnitSystem::SI, TableDefinition{}, true, file);
    ASSERT_TRUE(e.written) << e.message;
    std::ifstream in(file, std::ios::binary);
    // The file is read whole and in binary, so its CR LF line ends reach Coefficients unchanged.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const struct {
        const char* caption;
        std::array<double, 10> known;
    } fits[] = {{"Cooling capacity", testing::kFixtureCapacity},
                {"Power input", testing::kFixturePower},
                {"Current", testing::kFixtureCurrent}};
    for (const auto& f : fits) {
        const std::array<double, 10> c = Coefficients(text, f.caption);
        // Each tolerance is relative, with a floor: a known 30.1 allows 3.01e-8, and a known 0
        // allows 1e-12.
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_NEAR(c[i], f.known[i], 1e-9 * std::max(std::fabs(f.known[i]), 1e-3)) << f.caption << " C" << i;
    }
}

}  // namespace
}  // namespace kelvra::custom
