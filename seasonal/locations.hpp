#pragma once

// The climate locations of the data folder ("daynight.dat") with where each one's hours come
// from ("daynight-sources.json", written beside it by the catalogue tool).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "place_file.hpp"

namespace kelvra::seasonal {

struct LocationSource {
    std::string name, dataSet, station, years, binning, dayWindow;
};

struct Locations {
    PlaceLoad load;  // the places and what was skipped
    std::vector<LocationSource> sources;

    // The place of that name, without regard to case; nullptr when there is none.
    const Tplace* Find(std::string_view name) const;
    Tplace* Find(std::string_view name);
    const LocationSource* SourceOf(std::string_view name) const;
};

inline constexpr const char* kPlacesFile = "daynight.dat";
inline constexpr const char* kPlaceSourcesFile = "daynight-sources.json";

// A missing or unreadable sources file leaves the sources empty; the places load on their own.
Locations LoadLocations(const std::filesystem::path& dataFolder);

}  // namespace kelvra::seasonal
