// The network list: which masters, slaves and slave counts are proposed for a requirement, with
// and without a base load, modulated, ordered and preselected, on small groups of units whose
// results are set by hand.

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "network.hpp"
#include "unit.hpp"

namespace kelvra::packs {
namespace {

namespace q = quantity;

// One network group with its four units; capacities in kW. A capacity of 0 leaves the unit out;
// a negative one gives a failed unit.
struct Group {
    TnetObj net;
    Tunit nlo, no, nl, n;

    Group(const std::string& name, double master, double slave, bool d = false, bool t = false,
          std::uint16_t bits = 3, double masterOfOne = -1000, double slaveOfOne = -1000) {
        net.name = name;
        net.dFlag = d;
        net.tFlag = t;
        Set(nlo, masterOfOne == -1000 ? master : masterOfOne, bits, net.masters[TnetObj::kMasterOneSlave]);
        Set(no, master, bits, net.masters[TnetObj::kMasterSeveralSlaves]);
        Set(nl, slaveOfOne == -1000 ? slave : slaveOfOne, bits, net.slaves[TnetObj::kSlaveOfOne]);
        Set(n, slave, bits, net.slaves[TnetObj::kSlaveOfSeveral]);
    }
    static void Set(Tunit& unit, double capacity, std::uint16_t bits, Tunit*& slot) {
        if (capacity == 0) return;
        unit.SetResult(q::CoolingCapacity, std::max(capacity, 0.0));
        unit.SetStatus(capacity < 0 ? -11 : 0);
        unit.applicationMask = bits;
        slot = &unit;
    }
};

struct Fixture {
    std::deque<Group> groups;
    std::vector<const TnetObj*> list() const {
        std::vector<const TnetObj*> out;
        for (const Group& g : groups) out.push_back(&g.net);
        return out;
    }
};

NetworkRequest Units(double total, int units) {
    NetworkRequest r;
    r.total = total;
    r.sizing = NetworkSizing::Units;
    r.units = units;
    return r;
}
NetworkRequest Steps(double total, int steps, double base = 0) {
    NetworkRequest r;
    r.total = total;
    r.sizing = NetworkSizing::Steps;
    r.steps = steps;
    r.useBase = base > 0;
    r.baseLoad = base;
    return r;
}

std::vector<std::string> Names(const NetworkList& list) {
    std::vector<std::string> out;
    for (const TnetPack& n : list.networks) out.push_back(n.masterName + " + " + std::to_string(n.slaveCount) + " x " + n.slaveName);
    return out;
}

TEST(Network, TotalsMustLieBetweenNinetyPercentAndTwiceTheRequirement) {
    Fixture f;
    f.groups.emplace_back("G35", 20, 15);  // 35 kW: below 36 kW
    f.groups.emplace_back("G80", 40, 40);  // 80 kW: exactly twice 40 kW
    f.groups.emplace_back("G81", 41, 40);  // 81 kW: above
    f.groups.emplace_back("G36", 20, 16);  // 36 kW: exactly 90 %
    const NetworkList list = BuildNetworks(f.list(), Units(40, 2));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"G36-NLO + 1 x G36-NL", "G80-NLO + 1 x G80-NL"}));
    EXPECT_EQ(list.selected, 1);  // the first that reaches 40 kW
}

TEST(Network, OneSlaveUsesTheUnitsForOneSlave) {
    Fixture f;
    // the "NLO"/"NL" units differ from the "NO"/"N" ones
    f.groups.emplace_back("A", 30, 30, false, false, 3, 25, 20);
    const NetworkList one = BuildNetworks(f.list(), Units(45, 2));
    ASSERT_EQ(one.networks.size(), 1u);
    EXPECT_EQ(one.networks[0].masterUnit, &f.groups[0].nlo);
    EXPECT_EQ(one.networks[0].slaveUnit, &f.groups[0].nl);
    EXPECT_DOUBLE_EQ(one.networks[0].total, 45);
    const NetworkList three = BuildNetworks(f.list(), Units(100, 3));
    ASSERT_EQ(three.networks.size(), 1u);
    EXPECT_EQ(three.networks[0].masterUnit, &f.groups[0].no);
    EXPECT_EQ(three.networks[0].slaveUnit, &f.groups[0].n);
    EXPECT_EQ(three.networks[0].masterName, "A-NO");
    EXPECT_EQ(three.networks[0].slaveName, "A-N");
    EXPECT_DOUBLE_EQ(three.networks[0].total, 90);
    EXPECT_EQ(three.networks[0].steps, 3);
}

TEST(Network, AMissingOrFailedUnitGivesNoNetwork) {
    Fixture f;
    f.groups.emplace_back("NoOneSlave", 30, 30, false, false, 3, 0, 20);   // no "NLO" unit
    f.groups.emplace_back("Failed", 30, 30, false, false, 3, 30, -30);     // its "NL" unit failed
    EXPECT_TRUE(BuildNetworks(f.list(), Units(50, 2)).networks.empty());
    EXPECT_EQ(BuildNetworks(f.list(), Units(50, 2)).selected, -1);
    EXPECT_EQ(BuildNetworks(f.list(), Units(80, 3)).networks.size(), 2u);  // both with "NO"/"N"
}

TEST(Network, StepsGiveTheSlaveCount) {
    struct Case {
        const char* what;
        bool masterD, slaveD;
        bool separate;  // a slave group other than the master's (needs a base load)
        int steps;
        int expectedCount;  // 0: no network
    } cases[] = {
        {"own group, 3 steps", false, false, false, 3, 2},
        {"own group, 5 steps: four slaves", false, false, false, 5, 0},
        {"own two-step group, 6 steps", true, true, false, 6, 2},
        {"own two-step group, 5 steps: odd", true, true, false, 5, 0},
        {"two-step master and slave, 5 steps: 3 left, odd", true, true, true, 5, 0},
        {"two-step master and slave, 6 steps", true, true, true, 6, 2},
        {"two-step master, plain slave, 4 steps", true, false, true, 4, 2},
        {"plain master, two-step slave, 5 steps", false, true, true, 5, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        // capacities chosen so that every total lies in range and the base step suits 20 kW
        if (c.separate) {
            f.groups.emplace_back("M", c.masterD ? 40 : 20, 100, c.masterD, false);
            f.groups.emplace_back("S", 200, c.slaveD ? 20 : 10, c.slaveD, false);
        } else {
            f.groups.emplace_back("M", c.masterD ? 40 : 30, c.masterD ? 30 : 15, c.masterD, false);
        }
        NetworkRequest r = Steps(60, c.steps, c.separate ? 20 : 0);
        r.total = 60;
        const NetworkList list = BuildNetworks(f.list(), r);
        int count = 0;
        for (const TnetPack& n : list.networks)
            if (!c.separate || n.slaveGroup == &f.groups[1].net) count = n.slaveCount;
        EXPECT_EQ(count, c.expectedCount) << c.what;
    }
}

TEST(Network, StepsAndApplicationOfAListedNetwork) {
    Fixture f;
    f.groups.emplace_back("D", 40, 30, true, false, 1);
    f.groups.emplace_back("LT", 40, 30, false, false, 3);
    const NetworkList list = BuildNetworks(f.list(), Units(100, 3));
    ASSERT_EQ(list.networks.size(), 2u);
    const TnetPack& d = list.networks[0];
    EXPECT_EQ(d.masterName, "D-NO");
    EXPECT_EQ(d.steps, 2 + 2 * 2);  // two-step master and slaves
    EXPECT_DOUBLE_EQ(d.baseStep, 20);
    EXPECT_EQ(d.application, 1);
    EXPECT_EQ(list.networks[1].steps, 3);
    EXPECT_EQ(list.networks[1].application, 3);
}

TEST(Network, TheRangeChoiceFiltersMastersAndSlaves) {
    Fixture f;
    f.groups.emplace_back("LTonly", 40, 30, false, false, 1);
    f.groups.emplace_back("MTonly", 40, 30, false, false, 2);
    f.groups.emplace_back("Both", 40, 30, false, false, 3);
    const auto masters = [&](int item) {
        NetworkRequest r = Units(70, 2);
        r.rangeItem = item;
        std::vector<std::string> out;
        for (const TnetPack& n : BuildNetworks(f.list(), r).networks) out.push_back(n.masterGroup->name);
        return out;
    };
    EXPECT_EQ(masters(0), (std::vector<std::string>{"LTonly", "MTonly", "Both"}));
    EXPECT_EQ(masters(1), (std::vector<std::string>{"LTonly", "Both"}));
    EXPECT_EQ(masters(2), (std::vector<std::string>{"MTonly", "Both"}));
    EXPECT_EQ(masters(3), (std::vector<std::string>{"LTonly", "MTonly", "Both"}));
}

TEST(Network, SlaveStepsMustStayBelowTheMastersFirstStepByAFifth) {
    Fixture f;
    f.groups.emplace_back("M", 50, 500, true, false);      // two steps of 25 kW
    f.groups.emplace_back("S30", 100, 30, false, false);  // 1.2 x 25 = 30: not above, dropped
    f.groups.emplace_back("S29", 100, 29, false, false);
    NetworkRequest r = Steps(100, 4, 25);
    const NetworkList list = BuildNetworks(f.list(), r);
    ASSERT_EQ(list.networks.size(), 1u);
    EXPECT_EQ(list.networks[0].slaveGroup, &f.groups[2].net);
    EXPECT_EQ(list.networks[0].slaveCount, 2);
}

TEST(Network, ModulatedNetworksHaveAModulatedMasterAndTryOneToThreeSlaves) {
    Fixture f;
    f.groups.emplace_back("T", 40, 40, false, true);
    f.groups.emplace_back("P", 60, 20, false, false);  // not a master; its slave fits under T
    f.groups.emplace_back("Big", 90, 45, false, false);  // its slave is larger than T's master
    NetworkRequest r;
    r.total = 65;
    r.sizing = NetworkSizing::Modulated;
    r.useBase = true;  // ignored when modulated
    r.baseLoad = 500;
    const NetworkList list = BuildNetworks(f.list(), r);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"T-NLO + 1 x P-NL", "T-NO + 2 x P-N", "T-NO + 3 x P-N"}));
    for (const TnetPack& n : list.networks) {
        EXPECT_EQ(n.steps, 0);
        EXPECT_FALSE(n.loadError);
    }
    EXPECT_EQ(list.selected, 1);  // 80 kW is the first to reach 65 kW
    // without a base load and not modulated, a modulated group is no master
    EXPECT_EQ(Names(BuildNetworks(f.list(), Units(70, 2))),
              (std::vector<std::string>{"P-NLO + 1 x P-NL", "Big-NLO + 1 x Big-NL"}));
}

TEST(Network, ABaseLoadNoStepSuitsListsTheNearestNetworksMarked) {
    Fixture f;
    f.groups.emplace_back("M10", 10, 100, false, false);
    f.groups.emplace_back("M12", 12, 100, false, false);
    f.groups.emplace_back("M40", 40, 100, false, false);
    f.groups.emplace_back("M30", 30, 100, false, false);
    f.groups.emplace_back("S", 100, 8, false, false);
    // base load 20 kW: steps of 16..22 kW suit; none does
    NetworkRequest r = Steps(60, 4, 20);
    r.total = 40;
    NetworkList list = BuildNetworks(f.list(), r);
    ASSERT_EQ(list.networks.size(), 2u);
    // the largest step below 16 kW (12) and the smallest above 22 kW (30), by total
    EXPECT_EQ(list.networks[0].masterGroup->name, "M12");
    EXPECT_EQ(list.networks[1].masterGroup->name, "M30");
    EXPECT_TRUE(list.networks[0].loadError);
    EXPECT_TRUE(list.networks[1].loadError);
    EXPECT_EQ(list.selected, 1);  // 12 + 3 x 8 = 36 is short of 40

    // a suiting step: only suiting networks, none marked
    f.groups.emplace_back("M21", 21, 100, false, false);
    list = BuildNetworks(f.list(), r);
    ASSERT_EQ(list.networks.size(), 1u);
    EXPECT_EQ(list.networks[0].masterGroup->name, "M21");
    EXPECT_FALSE(list.networks[0].loadError);
}

TEST(Network, WithABaseLoadTheMastersOwnGroupMustSuitAsASlaveToo) {
    Fixture f;
    // its own slaves are larger than the master: with a base load they serve no master
    f.groups.emplace_back("M", 20, 30, false, false, 3);
    f.groups.emplace_back("LT", 100, 10, false, false, 1);  // slaves of LT range only
    NetworkRequest r = Steps(50, 4, 20);
    r.rangeItem = 2;  // MT models only: the LT slaves do not serve either
    EXPECT_TRUE(BuildNetworks(f.list(), r).networks.empty());
    r.rangeItem = 0;
    const NetworkList list = BuildNetworks(f.list(), r);
    ASSERT_EQ(list.networks.size(), 1u);
    EXPECT_EQ(list.networks[0].slaveGroup, &f.groups[1].net);
    EXPECT_EQ(list.networks[0].application, 1);
}

TEST(Network, NoGroupsNoNetworks) {
    const NetworkList list = BuildNetworks({}, Units(50, 2));
    EXPECT_TRUE(list.networks.empty());
    EXPECT_EQ(list.selected, -1);
}

TEST(Network, TheRequestRoundTripsThroughTheConditions) {
    OperatingConditions c;
    NetworkRequest r;
    r.total = 72.5;
    r.useBase = true;
    r.baseLoad = 18;
    r.sizing = NetworkSizing::Steps;
    r.steps = 5;
    r.units = 3;
    StoreRequest(r, c);
    const NetworkRequest back = RequestFrom(c, 2);
    EXPECT_DOUBLE_EQ(back.total, 72.5);
    EXPECT_TRUE(back.useBase);
    EXPECT_DOUBLE_EQ(back.baseLoad, 18);
    EXPECT_EQ(back.sizing, NetworkSizing::Steps);
    EXPECT_EQ(back.steps, 5);
    EXPECT_EQ(back.units, 3);
    EXPECT_EQ(back.rangeItem, 2);
    c.networkKind = 99;
    c.capacitySteps = 40;
    EXPECT_EQ(RequestFrom(c, 7).sizing, NetworkSizing::Units);
    EXPECT_EQ(RequestFrom(c, 7).steps, 8);
    EXPECT_EQ(RequestFrom(c, 7).rangeItem, 0);
}

}  // namespace
}  // namespace kelvra::packs
