// The rating polynomials fitted to a performance table: tables built from known EN 12900
// coefficients fit back to them, the quality figures on a hand-worked case, fewer cells than
// terms, the current without phases, the file's text and a write that cannot be made.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include "file_fixtures.hpp"
#include "least_squares.hpp"
#include "rating_polynomials.hpp"
#include "units.hpp"

namespace kelvra::custom {
namespace {

namespace q = quantity;

// Coefficients of a plausible scroll compressor in degC, kW, kW, A and g/s.
constexpr std::array<double, 10> kCapacity = {30.1, 1.02, -0.31, 0.012, -0.0045, 0.0008, 6e-5, -2e-5, 1e-5, -4e-6};
constexpr std::array<double, 10> kPower = {3.2, -0.02, 0.11, -0.0003, 0.0009, 0.0004, 2e-6, -1e-6, 3e-6, 1e-6};
constexpr std::array<double, 10> kCurrent = {6.1, -0.03, 0.2, -0.0005, 0.0016, 0.0008, 4e-6, -2e-6, 5e-6, 2e-6};
constexpr std::array<double, 10> kMassFlow = {180.0, 6.5, -0.9, 0.07, -0.02, 0.001, 4e-4, -1e-4, 5e-5, -2e-5};

// A 10 x 10 table (evaporating -30 .. 15 degC, condensing 25 .. 70 degC) rated by the coefficients
// (in degC and SI), all cells valid unless `invalid` says otherwise.
std::unique_ptr<TTableObject> Table(std::function<bool(int, int)> invalid = {}) {
    auto table = std::make_unique<TTableObject>();
    TTableObject& t = *table;
    std::vector<double> columns;
    for (int k = 0; k < 10; ++k) columns.push_back(-30 + 5 * k);
    t.SetColumns(columns);
    t.SetRowCount(10);
    for (int r = 0; r < 10; ++r) {
        const double d = 25 + 5 * r;
        TrowObj& row = t.AddRow(d, d);
        for (int c = 0; c < 10; ++c) {
            const double s = columns[static_cast<std::size_t>(c)];
            ResultVector& cell = row.Cell(c);
            if (invalid && invalid(r, c)) {
                cell.SetStatus(-3);
                continue;
            }
            cell.Set(q::CoolingCapacity, En12900Value(kCapacity, s, d));
            cell.Set(q::PowerInput, En12900Value(kPower, s, d));
            cell.Set(q::Current, En12900Value(kCurrent, s, d));
            cell.Set(q::MassFlow, En12900Value(kMassFlow, s, d));
        }
    }
    return table;
}

TEST(RatingPolynomials, FitQualityOnAHandWorkedCase) {
    // 10, 20, 40 fitted as 10.1, 20, 39.6: 1 %, 0 %, 1 % -> max 1 %, RMS sqrt(2 / 3) = 0.816 %
    const double values[] = {10, 20, 40}, fitted[] = {10.1, 20, 39.6};
    double max = 0, rms = 0;
    Deviation(values, fitted, max, rms);
    EXPECT_NEAR(max, 1.0, 1e-12);
    EXPECT_NEAR(rms, 0.8165, 5e-5);
}

TEST(RatingPolynomials, ATableOfKnownCoefficientsFitsBackToThem) {
    const auto table = Table();
    RatingPolynomials p;
    FitOptions o;
    ASSERT_TRUE(p.Fit(*table, o));
    const std::array<const std::array<double, 10>*, 4> known = {&kCapacity, &kPower, &kCurrent, &kMassFlow};
    for (std::size_t k = 0; k < 4; ++k) {
        const QuantityFit& f = p.Fits()[k];
        EXPECT_EQ(f.points, 100);
        EXPECT_EQ(f.terms, 10);
        EXPECT_LT(f.maxPercent, 1e-9);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_NEAR(f.c[i], (*known[k])[i], 1e-9 * std::fabs((*known[k])[i])) << k << " C" << i;
    }
}

TEST(RatingPolynomials, ImperialUnitsFitTheSameSurfaceInDegreesFahrenheitBtuAndWatts) {
    const auto table = Table();
    RatingPolynomials p;
    FitOptions o;
    o.imperial = true;
    ASSERT_TRUE(p.Fit(*table, o));
    // at 14 degF / 104 degF (-10 / 40 degC) the capacity polynomial gives the table's in Btu/h
    const double s = 14, d = 104;
    const double btu = ToDisplay(q::CoolingCapacity, UnitSystem::Imperial, En12900Value(kCapacity, -10, 40)) * 1000;
    EXPECT_NEAR(En12900Value(p.Fits()[0].c, s, d), btu, 1e-6 * btu);
    EXPECT_NEAR(En12900Value(p.Fits()[1].c, s, d), En12900Value(kPower, -10, 40) * 1000, 1e-6);  // W
    EXPECT_LT(p.Fits()[3].maxPercent, 1e-8);
}

TEST(RatingPolynomials, OneFailedFitLeavesTheWholeExportUndone) {
    // a capacity that is no number in one cell spoils the capacity fit; the other three succeed
    auto table = Table();
    const_cast<TrowObj&>(*table->Rows()[3]).Cell(4).Set(q::CoolingCapacity, std::nan(""));
    RatingPolynomials p;
    EXPECT_FALSE(FitRatingPolynomials(*table, FitOptions{}, p));
    EXPECT_FALSE(p.Fits()[0].ok);
    EXPECT_TRUE(p.Fits()[3].ok);
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "undone.xls";
    std::filesystem::remove(file);
    EXPECT_EQ(WriteCoefficientFile(p, file, "v"), -1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RatingPolynomials, FewValidCellsAndNoPhases) {
    // a single valid cell: nothing to fit, nothing written
    RatingPolynomials one;
    EXPECT_FALSE(one.Fit(*Table([](int r, int c) { return r > 0 || c > 0; }), FitOptions{}));
    EXPECT_EQ(one.Write(std::filesystem::path(::testing::TempDir()) / "none.xls", "v"), -1);
    // five valid cells: four terms fitted, the rest 0
    RatingPolynomials five;
    ASSERT_TRUE(five.Fit(*Table([](int r, int c) { return r > 0 || c > 4; }), FitOptions{}));
    EXPECT_EQ(five.Fits()[0].terms, 4);
    EXPECT_EQ(five.Fits()[0].c[9], 0);
    // no phases (a compressor whose current is not shown): ten zero current coefficients
    RatingPolynomials noCurrent;
    FitOptions o;
    o.phaseCount = 0;
    ASSERT_TRUE(noCurrent.Fit(*Table(), o));
    EXPECT_FALSE(noCurrent.Fits()[2].made);
    EXPECT_EQ(noCurrent.Fits()[2].c, (std::array<double, 10>{}));
    EXPECT_NE(noCurrent.Text("v").find("\t 0.00000000000000E+0000\t 0.00000000000000E+0000"), std::string::npos);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RatingPolynomials, TheCoefficientFiles) {
    const auto table = Table();
    const std::filesystem::path golden = std::filesystem::path(KELVRA_SOURCE_DIR) / "custom/tests/golden";
    const struct {
        bool imperial;
        std::string supply;
        const char* file;
    } cases[] = {{false, "380/420V-3-50", "coefficients-si.xls"}, {true, "", "coefficients-imperial.xls"}};
    for (const auto& c : cases) {
        RatingPolynomials p;
        FitOptions o;
        o.imperial = c.imperial;
        o.returnGas = c.imperial;
        o.suctionValue = c.imperial ? 18.33 : 10;
        o.subcooling = c.imperial ? 8.33 : 0;
        o.voltage = 400;
        o.model = "TEST-1";
        o.refrigerant = "R404A Dew Point";
        o.supply = c.supply;
        ASSERT_TRUE(p.Fit(*table, o));
        const std::filesystem::path written = std::filesystem::path(::testing::TempDir()) / c.file;
        ASSERT_EQ(p.Write(written, "Sample catalogue"), 0);
        const std::string text = ReadAll(written);
        if (std::getenv("KELVRA_WRITE_GOLDEN") != nullptr) std::ofstream(golden / c.file, std::ios::binary) << text;
        EXPECT_EQ(text, ReadAll(golden / c.file)) << c.file;
        // every coefficient 23 characters
        const auto capacity = text.find("Cooling capacity\t");
        ASSERT_NE(capacity, std::string::npos);
        const std::string line = text.substr(capacity, text.find("\r\n", capacity) - capacity);
        EXPECT_EQ(line.size(), std::string("Cooling capacity").size() + 10 * 24 + 1) << line;
    }
}

TEST(RatingPolynomials, AFailedWriteKeepsTheOldFile) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kelvra-read-only";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "old.xls";
    { std::ofstream(file) << "old"; }
    ::chmod(folder.c_str(), 0555);
    RatingPolynomials p;
    ASSERT_TRUE(p.Fit(*Table(), FitOptions{}));
    std::string problem;
    int result = 0;
    {
        testing::AsOrdinaryUser user;
        if (!user.active) {
            ::chmod(folder.c_str(), 0755);
            GTEST_SKIP() << "cannot drop root rights";
        }
        result = p.Write(file, "v", &problem);
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 1);
    EXPECT_NE(problem.find("Unable to write to"), std::string::npos) << problem;
    EXPECT_EQ(ReadAll(file), "old");
}

}  // namespace
}  // namespace kelvra::custom
