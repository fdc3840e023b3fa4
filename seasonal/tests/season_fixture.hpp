#pragma once
// What the seasonal tests share: the shipped product database beside the programs (with its
// property libraries and climate locations), a place built bin by bin, and a stand-in model
// whose rating at each bin the test decides.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sstream>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "compressor.hpp"
#include "data_store.hpp"
#include "place_file.hpp"
#include "property_library.hpp"
#include "seasonal_bins.hpp"
#include "unit.hpp"

namespace kelvra::testing {

// A file's text as bytes.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` against seasonal/tests/golden/`name`, line by line so that a difference names its line.
// Renewing the golden files (after a deliberate change): KELVRA_WRITE_GOLDEN=1 and run once.
inline void CompareWithGolden(const std::string& text, const char* name) {
    const std::filesystem::path golden = std::filesystem::path(KELVRA_SOURCE_DIR) / "seasonal/tests/golden" / name;
    if (std::getenv("KELVRA_WRITE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << text;
    std::istringstream a(text), b(ReadAll(golden));
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) break;
        ASSERT_EQ(la, lb) << name << " line " << line;
    }
}

inline TdataStore& ShippedStore() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = new TdataStore(DatabaseSources{std::filesystem::path(InstallationFolder()) / "data", nullptr});
    (void)libraries;
    return *store;
}

inline TComp* ShippedCompressor(std::string_view model, std::string_view refrigerant) {
    for (const auto& c : ShippedStore().Compressors())
        if (c->name == model && c->refrigerant->name == refrigerant && c->supply != nullptr && c->supply->id == 1)
            return c.get();
    return nullptr;
}

inline Tunit* ShippedUnit(std::string_view model, std::string_view refrigerant) {
    for (const auto& u : ShippedStore().CondensingUnits())
        if (u->name == model && u->refrigerant->name == refrigerant && u->supply != nullptr && u->supply->id == 1)
            return u.get();
    return nullptr;
}

// A place whose bins are given as {temperature, day hours, night hours}; the rest empty.
struct BinHours {
    float temperature;
    int day, night;
};
inline Tplace PlaceOf(std::initializer_list<BinHours> bins) {
    Tplace p;
    p.name = "test";
    int bin = 1;
    for (const BinHours& b : bins) p.SetBin(bin++, b.temperature, b.day, b.night);
    for (; bin <= Tplace::kBins; ++bin) p.SetBin(bin, 50.0f + static_cast<float>(bin), 0, 0);
    return p;
}

// A stand-in model: `rate` decides each bin's rating; what it was asked is kept.
class StubSubject : public seasonal::SeasonSubject {
  public:
    explicit StubSubject(bool unit = false) : unit_(unit) {}
    bool FindsItsCondensing() const override { return unit_; }
    seasonal::BinRating Rate(const OperatingConditions& c, double ratio, double minimum) override {
        asked.push_back(c);
        ratios.push_back(ratio);
        minimums.push_back(minimum);
        return rate(c);
    }
    void TakeSeason(double efficiency, ModelStatus status) override {
        takenEfficiency = efficiency;
        takenStatus = status;
    }
    std::function<seasonal::BinRating(const OperatingConditions&)> rate = [](const OperatingConditions&) {
        return seasonal::BinRating{20, 5, 25, 40, 0};
    };
    std::vector<OperatingConditions> asked;
    std::vector<double> ratios, minimums;
    double takenEfficiency = -1;
    ModelStatus takenStatus = 99;

  private:
    bool unit_;
};

}  // namespace kelvra::testing
