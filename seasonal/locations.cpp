/*
 * Loads the climate places and their source records from the data folder, and finds either by name
 * with ASCII letter case ignored. Find and SourceOf scan in file order and return the first match,
 * or nullptr. The sources JSON is parsed without exceptions. A missing file, unparsable JSON or a
 * top level that is not an array leaves the sources empty. Entries that are not objects are
 * skipped, and a missing or non-string key gives an empty field.
 */
#include "locations.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace kelvra::seasonal {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The size check comes first so that std::equal never reads past the shorter name; the cast to
    // unsigned char keeps std::tolower defined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const Tplace* Locations::Find(std::string_view name) const {
    for (const Tplace& p : load.places)
        if (SameName(p.name, name)) return &p;
    return nullptr;
}

Tplace* Locations::Find(std::string_view name) {
    for (Tplace& p : load.places)
        if (SameName(p.name, name)) return &p;
    return nullptr;
}

const LocationSource* Locations::SourceOf(std::string_view name) const {
    for (const LocationSource& s : sources)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

Locations LoadLocations(const std::filesystem::path& dataFolder) {
    Locations locations;
    locations.load = LoadPlaces(dataFolder / kPlacesFile);
    std::ifstream in(dataFolder / kPlaceSourcesFile, std::ios::binary);
    if (!in) return locations;
    // With exceptions off, a parse error yields a discarded value, which is not an array, so the
    // next line returns.
    const nlohmann::json sources = nlohmann::json::parse(in, nullptr, false);
    if (!sources.is_array()) return locations;
    for (const auto& s : sources) {
        if (!s.is_object()) continue;
        const auto text = [&s](const char* key) {
            const auto it = s.find(key);
            return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // The fields follow LocationSource's member order: name, dataSet, station, years, binning,
        // dayWindow.
        locations.sources.push_back(
            {text("name"), text("dataSet"), text("station"), text("years"), text("binning"), text("dayWindow")});
    }
    return locations;
}

}  // namespace kelvra::seasonal
