#pragma once

// Climate locations for the seasonal calculations, and their file "daynight.dat": fixed records
// of 174 bytes, little-endian, no header. A record holds the place's name (a length byte and 29
// Windows-1252 characters), the temperatures of twelve ambient bins (32-bit floats, degC,
// ascending) and the day (high-tariff) and night hours of each bin (32-bit integers).
//
// Reading is forgiving record by record: a short last record, a name longer than 29 characters,
// a temperature that is not a finite number or negative hours make that record be skipped and
// named in the load report; every good record loads. Writing gives exactly the bytes reading
// takes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kelvra {

// A climate location: the hours of a year in twelve ambient-temperature bins, and the user's
// loads per bin for the running-cost calculations (kept while the program runs, not stored).
class Tplace {
  public:
    static constexpr int kBins = 12;
    static constexpr std::size_t kRecordSize = 174;
    static constexpr std::size_t kNameLength = 29;
    static constexpr float kNotSet = -1.0f;

    Tplace();

    std::string name;  // UTF-8

    // Bins count from 1 to 12; outside that, 0 hours, 0 degC and "not set" loads.
    float BinTemperature(int bin) const;
    std::int32_t DayHours(int bin) const;
    std::int32_t NightHours(int bin) const;
    std::int32_t TotalHours(int bin) const { return DayHours(bin) + NightHours(bin); }
    float CustomDayLoad(int bin) const;          // kW; kNotSet when the user gave none
    float CustomNightPercent(int bin) const;     // % of the day load; kNotSet when none
    void SetBin(int bin, float temperature, std::int32_t dayHours, std::int32_t nightHours);
    void SetCustomDayLoad(int bin, float kW);
    void SetCustomNightPercent(int bin, float percent);
    void ResetCustomLoads();

    // The bins the calculations use: the highest bin with hours, never fewer than 2 (bins
    // without hours below it are still evaluated).
    int BinsInUse() const;
    std::int32_t YearHours() const;

  private:
    static bool Valid(int bin) { return bin >= 1 && bin <= kBins; }
    std::array<float, kBins> temperature_{};
    std::array<std::int32_t, kBins> dayHours_{}, nightHours_{};
    std::array<float, kBins> customDayLoad_{}, customNightPercent_{};
};

// The places of a file and what was skipped, in words ("record 3: ...").
struct PlaceLoad {
    std::vector<Tplace> places;
    std::vector<std::string> skipped;
    bool readable = true;  // false: the file could not be read at all (missing, a folder, ...)
};

PlaceLoad ReadPlaces(std::span<const std::uint8_t> bytes);
PlaceLoad LoadPlaces(const std::filesystem::path& file);

// The file's bytes for the places: names cut to 29 Windows-1252 characters, zero padded.
std::vector<std::uint8_t> PlaceFileBytes(const std::vector<Tplace>& places);

}  // namespace kelvra
