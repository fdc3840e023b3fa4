#pragma once

// Networks of condensing units: one master unit and one to three slave units of the network
// groups of a refrigerant and a supply, proposed for a total required capacity, optionally with a
// base load that the master's first capacity step must suit.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "operating_conditions.hpp"

namespace kelvra {

class TdataStore;
class TnetObj;
class Tunit;

namespace packs {

// How the network is sized (the conditions' `networkKind`).
enum class NetworkSizing : std::int32_t {
    Steps = 1,      // a number of capacity steps
    Units = 2,      // a number of units
    Modulated = 3,  // a modulated master and one to three slaves
};
// The sizing of a stored `networkKind`; anything unknown sizes by units.
NetworkSizing SizingOf(std::int32_t networkKind);

// The application-range items: all models, LT only, MT only, both LT + MT.
inline constexpr int kRangeItems = 4;
// The range bits an item asks for: 3 for "All models", else 1, 2, 3.
std::uint32_t RangeMask(int rangeItem);

// What the network list is built from. Capacities in kW.
struct NetworkRequest {
    double total = 50;     // Q
    bool useBase = false;  // a base load is given
    double baseLoad = 0;   // B
    NetworkSizing sizing = NetworkSizing::Units;
    std::int32_t steps = 2;  // 2..8
    std::int32_t units = 2;  // 2..4
    int rangeItem = 0;       // 0..3
};
// The request stored in (and read from) the conditions' network fields.
NetworkRequest RequestFrom(const OperatingConditions& conditions, int rangeItem);
void StoreRequest(const NetworkRequest& request, OperatingConditions& conditions);

// One proposed network.
struct TnetPack {
    const TnetObj* masterGroup = nullptr;  // not owned
    const TnetObj* slaveGroup = nullptr;   // not owned
    Tunit* masterUnit = nullptr;           // "NLO" for one slave, "NO" otherwise; not owned
    Tunit* slaveUnit = nullptr;            // "NL" for one slave, "N" otherwise; not owned
    std::int32_t slaveCount = 0;           // 1..3
    std::int32_t steps = 0;                // 0 for a modulated master
    std::int32_t application = 0;          // range bits common to master and slave
    double masterCapacity = 0;             // kW
    double slaveCapacity = 0;              // kW, one slave
    double baseStep = 0;                   // kW, the master's first step
    double total = 0;                      // kW
    std::string masterName;                // base name + "-N" + "L" (one slave) + "O"
    std::string slaveName;                 // base name + "-N" + "L" (one slave)
    bool loadError = false;                // only the nearest match for the base load
};

struct NetworkList {
    std::vector<TnetPack> networks;  // ascending by total
    int selected = -1;               // the first whose total reaches Q, else the last; -1 when empty
};

// The network groups of the refrigerant and the supply, in the store's order.
std::vector<const TnetObj*> CandidateGroups(const TdataStore& store, std::int32_t refrigerantCode,
                                            std::int32_t supplyCode);

// Evaluates every unit of the groups at the conditions (condensing units). The units are the
// store's: their results change.
void EvaluateGroupUnits(std::span<const TnetObj* const> groups, const OperatingConditions& conditions);

// The networks of the groups (whose units hold their results at the point) for the request.
NetworkList BuildNetworks(std::span<const TnetObj* const> groups, const NetworkRequest& request);

}  // namespace packs
}  // namespace kelvra
