// The export of a shipped compressor's rating polynomials: the EN and ARI conditions give other
// coefficients, the kcal-metric system writes SI, the written file reads back to polynomials that
// reproduce the model's own table at the export's conditions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compressor.hpp"
#include "data_store.hpp"
#include "least_squares.hpp"
#include "coefficient_file.hpp"
#include "polynomial_export.hpp"
#include "property_library.hpp"
#include "units.hpp"

namespace kelvra::custom {
namespace {

using test_files::Coefficients;

TdataStore& Store() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = new TdataStore(DatabaseSources{std::filesystem::path(InstallationFolder()) / "data", nullptr});
    (void)libraries;
    return *store;
}

TComp* Shipped(const std::string& name, const std::string& refrigerant) {
    for (const auto& c : Store().Compressors())
        if (c->name == name && c->refrigerant->name == refrigerant) return c.get();
    return nullptr;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PolynomialExport, StandardsAndUnitSystems) {
    TComp* model = Shipped("KSR-030", "R404A");
    ASSERT_NE(model, nullptr);
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    TableDefinition layout;
    const auto run = [&](RatingStandard standard, UnitSystem units, const char* name) {
        layout.unitSystem = units;
        const PolynomialExport e = ExportPolynomials(Store(), *model, OperatingConditions{}, standard,
                                                     ActivityMode::Compressors, units, layout, true, folder / name);
        EXPECT_TRUE(e.written) << e.message;
        return ReadAll(folder / name);
    };
    const std::string en = run(RatingStandard::EN, UnitSystem::SI, "en.xls");
    const std::string ari = run(RatingStandard::ARI, UnitSystem::SI, "ari.xls");
    const std::string kcal = run(RatingStandard::EN, UnitSystem::Kcal, "kcal.xls");
    EXPECT_NE(Coefficients(en, "Cooling capacity"), Coefficients(ari, "Cooling capacity"));
    EXPECT_EQ(kcal, en);  // the kcal-metric system writes SI
    EXPECT_NE(en.find("X = Cooling capacity kW; Power input kW; Current A; Mass flow g/s"), std::string::npos);

    // read back, the capacity polynomial gives the model's capacity at the export's conditions
    const OperatingConditions c = PolynomialConditions(Store(), *model, OperatingConditions{}, RatingStandard::EN);
    OperatingConditions point = c;
    point.evapTemp = point.satSuctionTemp = -10;
    point.condTemp = point.satDischargeTemp = 45;
    ASSERT_EQ(Resolve(point, model->refrigerant), ResolveOk);
    ASSERT_GE(model->EvaluateGuarded(point, ActivityMode::Compressors), 0);
    const double capacity = model->Result(quantity::CoolingCapacity);
    EXPECT_NEAR(En12900Value(Coefficients(en, "Cooling capacity"), -10, 45), capacity, 0.02 * capacity);
}

// Whole files compared with expected ones: EN and ARI conditions, the kcal-metric system (which
// writes S.I.), and a model whose current is not shown (ten zero current coefficients).
// Renewing them (after a deliberate change): KELVRA_WRITE_GOLDEN=1, run once.
TEST(PolynomialExport, TheWholeFiles) {
    const std::filesystem::path golden = std::filesystem::path(KELVRA_SOURCE_DIR) / "custom/tests/golden";
    const struct {
        const char* model;
        const char* refrigerant;
        RatingStandard standard;
        UnitSystem units;
        const char* file;
    } cases[] = {
        {"KSR-030", "R404A", RatingStandard::EN, UnitSystem::SI, "KSR-030-EN.xls"},
        {"KSR-030", "R404A", RatingStandard::ARI, UnitSystem::SI, "KSR-030-ARI.xls"},
        {"KSR-030", "R404A", RatingStandard::EN, UnitSystem::Kcal, "KSR-030-EN.xls"},  // the same file
        {"KSA-085", "R410A", RatingStandard::EN, UnitSystem::SI, "KSA-085-no-current.xls"},
    };
    for (const auto& c : cases) {
        TComp* model = Shipped(c.model, c.refrigerant);
        ASSERT_NE(model, nullptr) << c.model;
        TableDefinition layout;
        layout.unitSystem = c.units;
        const std::filesystem::path written = std::filesystem::path(::testing::TempDir()) / c.file;
        const PolynomialExport e = ExportPolynomials(Store(), *model, OperatingConditions{}, c.standard,
                                                     ActivityMode::Compressors, c.units, layout, true, written);
        ASSERT_TRUE(e.written) << e.message;
        const std::string text = ReadAll(written);
        if (std::getenv("KELVRA_WRITE_GOLDEN") != nullptr && c.units == UnitSystem::SI)
            std::ofstream(golden / c.file, std::ios::binary) << text;
        EXPECT_EQ(text, ReadAll(golden / c.file)) << c.file;
    }
    EXPECT_NE(ReadAll(golden / "KSR-030-EN.xls"), ReadAll(golden / "KSR-030-ARI.xls"));
    const std::string noCurrent = ReadAll(golden / "KSA-085-no-current.xls");
    EXPECT_NE(noCurrent.find("Current\t 0.00000000000000E+0000\t 0.00000000000000E+0000\t 0.00000000000000E+0000"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvra::custom
