/*
 * Builds the networks of one master unit plus one to three slave units that can meet a requested
 * cooling capacity. RequestFrom and StoreRequest map between the stored operating conditions and a
 * request, clamping steps to 2..8 and units to 2..4. CandidateGroups picks the store's network
 * groups for one refrigerant and supply code. EvaluateGroupUnits evaluates each master and slave
 * unit of those groups in condensing-units mode, and BuildNetworks then reads each unit's status
 * and cooling-capacity result. BuildNetworks pairs masters with slaves, filters the pairs by range
 * mask, capacity and step rules, keeps base-load misses as fallbacks, sorts the result by total
 * and selects one network.
 */
#include "network.hpp"

#include <algorithm>
#include <optional>

#include "data_store.hpp"
#include "unit.hpp"

namespace kelvra::packs {

// Kind 1 means step sizing and kind 3 modulated sizing; any other value falls back to unit-count
// sizing.
NetworkSizing SizingOf(std::int32_t networkKind) {
    switch (networkKind) {
        case 1:
            return NetworkSizing::Steps;
        case 3:
            return NetworkSizing::Modulated;
        default:
            return NetworkSizing::Units;
    }
}

// Items 1 to 3 are used directly as a two-bit mask, so item 2 gives 0b10; any other item, 0
// included, gives 3, which sets both bits.
std::uint32_t RangeMask(int rangeItem) {
    return rangeItem >= 1 && rangeItem <= 3 ? static_cast<std::uint32_t>(rangeItem) : 3u;
}

NetworkRequest RequestFrom(const OperatingConditions& c, int rangeItem) {
    NetworkRequest r;
    r.total = c.totalNetworkCapacity;
    r.useBase = c.useBase;
    r.baseLoad = c.baseLoad;
    r.sizing = SizingOf(c.networkKind);
    // Stored values outside the limits are clamped rather than rejected, so 9 steps become 8 and 1
    // unit becomes 2.
    r.steps = std::clamp<std::int32_t>(c.capacitySteps, 2, 8);
    r.units = std::clamp<std::int32_t>(c.networkUnitCount, 2, 4);
    // An item outside [0, kRangeItems) becomes 0, which RangeMask turns into both bits.
    r.rangeItem = rangeItem >= 0 && rangeItem < kRangeItems ? rangeItem : 0;
    return r;
}

// Writes the request back into the conditions; rangeItem is not stored, and the total and the base
// load are narrowed to float.
void StoreRequest(const NetworkRequest& r, OperatingConditions& c) {
    c.totalNetworkCapacity = static_cast<float>(r.total);
    c.useBase = r.useBase;
    c.baseLoad = static_cast<float>(r.baseLoad);
    c.networkKind = static_cast<std::int32_t>(r.sizing);
    c.capacitySteps = r.steps;
    c.networkUnitCount = r.units;
}

// The returned pointers do not own anything; they point into the store's groups.
std::vector<const TnetObj*> CandidateGroups(const TdataStore& store, std::int32_t refrigerantCode,
                                            std::int32_t supplyCode) {
    std::vector<const TnetObj*> groups;
    for (const auto& group : store.NetworkGroups())
        if (group->refrigerantCode == refrigerantCode && group->supplyCode == supplyCode) groups.push_back(group.get());
    return groups;
}

// Null master or slave entries are skipped; the other units are evaluated in their group's order.
void EvaluateGroupUnits(std::span<const TnetObj* const> groups, const OperatingConditions& conditions) {
    for (const TnetObj* group : groups) {
        for (Tunit* unit : group->masters)
            if (unit != nullptr) unit->EvaluateGuarded(conditions, ActivityMode::CondensingUnits);
        for (Tunit* unit : group->slaves)
            if (unit != nullptr) unit->EvaluateGuarded(conditions, ActivityMode::CondensingUnits);
    }
}

namespace {

// A negative status marks a unit that cannot be used, so no network is built with it.
bool Usable(const Tunit* unit) {
    return unit != nullptr && unit->Status() >= 0;
}

double Capacity(const Tunit* unit) {
    return unit->Result(quantity::CoolingCapacity);
}

std::uint32_t Bits(const Tunit* unit) {
    return unit->applicationMask;
}

// The slave count the request gives for a master group and a slave group; nullopt when the
// steps cannot be made up. Modulated networks try every count and are not asked here.
std::optional<int> SlaveCount(const NetworkRequest& r, const TnetObj& master, const TnetObj& slave) {
    int count = 0;
    if (r.sizing == NetworkSizing::Units) {
        count = r.units - 1;
    } else if (&master != &slave) {
        // With step sizing and two different groups, the master takes 2 steps if dFlag is set,
        // else 1, and the slaves fill the rest. Example: 7 steps with a dFlag master leave 5; a
        // dFlag slave then fails because 5 is odd, and a plain slave gives 5, which the range
        // check below rejects.
        const int left = r.steps - (master.dFlag ? 2 : 1);
        if (slave.dFlag) {
            if (left % 2 != 0) return std::nullopt;
            count = left / 2;
        } else {
            count = left;
        }
    } else if (master.dFlag) {
        // Master and slaves come from the same group, so each takes 2 steps and the total must be
        // even; for example, 6 steps give 2 slaves.
        if (r.steps % 2 != 0) return std::nullopt;
        count = r.steps / 2 - 1;
    } else {
        count = r.steps - 1;
    }
    // Only one to three slaves are built; unit sizing, clamped to 2..4 units, always gives 1 to 3
    // slaves.
    if (count < 1 || count > 3) return std::nullopt;
    return count;
}

std::string UnitName(const TnetObj& group, bool oneSlave, bool master) {
    // Example: group "X" with one slave gives "X-NLO" for the master and "X-NL" for the slave;
    // with more slaves they are "X-NO" and "X-N".
    return group.name + "-N" + (oneSlave ? "L" : "") + (master ? "O" : "");
}

}  // namespace

NetworkList BuildNetworks(std::span<const TnetObj* const> groups, const NetworkRequest& r) {
    NetworkList list;
    const double q = r.total;
    const bool modulated = r.sizing == NetworkSizing::Modulated;
    // A base load counts only for step or unit sizing, and a negative base load counts as none.
    const double base = r.useBase && !modulated ? std::max(0.0, r.baseLoad) : 0.0;
    const bool withBase = base > 0;
    const std::uint32_t mask = RangeMask(r.rangeItem);
    std::optional<TnetPack> above, below;  // nearest fallbacks for the base load

    // with a base load or modulated, the slaves come from every group (the master's own too) and
    // must suit the master's range and capacity; otherwise the master's own group serves
    const bool slavesFromAllGroups = withBase || modulated;
    // Checks one master group, slave group and slave count, and either lists a network, keeps it
    // as a base-load fallback, or drops it.
    const auto consider = [&](const TnetObj& master, const TnetObj& slave, int count) {
        Tunit* masterUnit = master.MasterFor(count);
        Tunit* slaveUnit = slave.SlaveFor(count);
        // a unit the network needs that is missing or failed gives no network
        if (!Usable(masterUnit) || !Usable(slaveUnit)) return;
        // A master with an empty mask suits every range; any other master must share a bit with
        // the requested mask.
        if (Bits(masterUnit) != 0 && (Bits(masterUnit) & mask) == 0) return;
        if (slavesFromAllGroups) {
            if ((Bits(slaveUnit) & Bits(masterUnit) & mask) == 0) return;
            if (Capacity(slaveUnit) > Capacity(masterUnit)) return;
        }
        TnetPack n;
        n.masterGroup = &master;
        n.slaveGroup = &slave;
        n.masterUnit = masterUnit;
        n.slaveUnit = slaveUnit;
        n.slaveCount = count;
        n.masterCapacity = Capacity(masterUnit);
        n.slaveCapacity = Capacity(slaveUnit);
        // With dFlag set, the master's first step is half its capacity; baseStep is that smallest
        // step.
        n.baseStep = master.dFlag ? n.masterCapacity / 2 : n.masterCapacity;
        n.total = n.masterCapacity + count * n.slaveCapacity;
        // The total must lie between 90% and 200% of the request; for a request of 100, totals
        // from 90 to 200 pass.
        if (n.total < 0.9 * q || n.total > 2 * q) return;
        const double slaveStep = slave.dFlag ? n.slaveCapacity / 2 : n.slaveCapacity;
        // Each slave step must be smaller than 1.2 times the base step; with a base step of 10, a
        // slave step of 12 is rejected and 11.9 is kept.
        if (1.2 * n.baseStep <= slaveStep) return;
        // A tFlag master gets 0 steps; any other master counts 1 or 2 steps for itself plus 1 or 2
        // steps per slave.
        n.steps = master.tFlag ? 0 : (master.dFlag ? 2 : 1) + (slave.dFlag ? 2 * count : count);
        n.application = static_cast<std::int32_t>(Bits(masterUnit) & Bits(slaveUnit));
        n.masterName = UnitName(master, count == 1, true);
        n.slaveName = UnitName(slave, count == 1, false);
        // With a base load of 10, a base step outside 8 to 11 is not listed. Until a network has
        // been listed, such a miss is kept as the nearest candidate above (for example 12) or
        // below (for example 7). After that, misses are dropped.
        if (withBase && (n.baseStep < 0.8 * base || n.baseStep > 1.1 * base)) {
            if (!list.networks.empty()) return;
            if (n.baseStep > 1.1 * base) {
                if (!above || n.baseStep < above->baseStep) above = n;
            } else if (!below || n.baseStep > below->baseStep) {
                below = n;
            }
            return;
        }
        list.networks.push_back(std::move(n));
    };

    for (const TnetObj* master : groups) {
        if (master == nullptr) continue;
        // Modulated requests take only tFlag masters; other requests skip tFlag masters unless
        // there is a base load, in which case every master is tried.
        if (modulated ? !master->tFlag : (!withBase && master->tFlag)) continue;
        std::vector<const TnetObj*> slaves;
        if (withBase || modulated) {
            for (const TnetObj* slave : groups)
                if (slave != nullptr && !slave->tFlag) slaves.push_back(slave);
        } else {
            slaves.push_back(master);
        }
        for (const TnetObj* slave : slaves) {
            if (modulated) {
                // Modulated networks try each slave count from 1 to 3, because SlaveCount does not
                // cover them.
                for (int count = 1; count <= 3; ++count) consider(*master, *slave, count);
            } else if (const auto count = SlaveCount(r, *master, *slave)) {
                consider(*master, *slave, *count);
            }
        }
    }

    // Fallbacks are used only when nothing matched; each one is marked with loadError, and both
    // the one above and the one below may be added.
    if (list.networks.empty()) {
        for (auto* fallback : {&above, &below})
            if (*fallback) {
                (*fallback)->loadError = true;
                list.networks.push_back(**fallback);
            }
    }
    // A stable sort keeps the build order among networks with equal totals.
    std::stable_sort(list.networks.begin(), list.networks.end(),
                     [](const TnetPack& a, const TnetPack& b) { return a.total < b.total; });
    if (!list.networks.empty()) {
        // Selects the smallest total that reaches the request, or else the largest total. Example:
        // totals 95, 110 and 150 with a request of 100 select index 1; with a request of 200 they
        // select index 2.
        list.selected = static_cast<int>(list.networks.size()) - 1;
        for (std::size_t i = 0; i < list.networks.size(); ++i)
            if (list.networks[i].total >= q) {
                list.selected = static_cast<int>(i);
                break;
            }
    }
    return list;
}

}  // namespace kelvra::packs
