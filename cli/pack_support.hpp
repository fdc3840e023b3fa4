#pragma once
// What kelvra-cli and kelvra-report share of packs and networks: a pack given by model names and
// counts, and the networks of condensing units set up from the command's options.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli_support.hpp"
#include "network.hpp"

namespace kelvra::cli {

// "KSR-030:2,KSR-050" -> {{"KSR-030", 2}, {"KSR-050", 1}}; a count is 1 to 99.
std::vector<std::pair<std::string, int>> ParsePackItems(const std::string& text);

struct NetworkOptions {
    std::string refrigerant, supply;
    PointOptions point;  // --evap, --ambient, superheat, ...
    std::string units = "si";
    double total = 50;              // display units
    std::optional<double> baseLoad;  // display units
    std::string sizing = "units";    // steps, units, modulated
    int steps = 2, unitCount = 2;
    std::string range = "all";
    std::optional<int> pick;  // 1-based row of the list for --xls; default the preselected one
    std::string title;
    std::string xls;
};

// The networks of the options: the database opened, the point resolved, the groups' units rated
// and the list built; `chosen` is the picked row or the preselected one (-1 for none).
struct NetworkRun {
    std::unique_ptr<TdataStore> store;
    Trefrigerant* refrigerant = nullptr;
    const TSupply* supply = nullptr;
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;
    packs::NetworkRequest request;
    std::vector<const TnetObj*> groups;
    packs::NetworkList list;
    int chosen = -1;
};
NetworkRun RunNetworks(const std::string& database, const std::string& heatPumps, const NetworkOptions& options,
                       std::ostream& warnings);

}  // namespace kelvra::cli
