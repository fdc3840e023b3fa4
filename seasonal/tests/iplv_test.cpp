// The chiller rating on compressors whose figures are straight lines: every balance, stage and
// declared COP can be worked by hand.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "iplv.hpp"
#include "iplv_circuit.hpp"
#include "iplv_sheet.hpp"
#include "iplv_stub.hpp"

namespace kelvra::seasonal::iplv {
namespace {

using testing::LinearCompressor;

OperatingConditions Conditions() {
    OperatingConditions c;
    c.evapTemp = c.satSuctionTemp = 5;
    c.condTemp = c.satDischargeTemp = 45;
    c.superheat = 10;
    return c;
}

struct Circuits : ::testing::Test {
    OperatingConditions full = Conditions();
    CircuitPoint Point(double ambient, double minimum = 0) {
        CircuitPoint p;
        p.conditions = &full;
        p.refrigerant = nullptr;
        p.ambient = ambient;
        p.evaporating = 5;
        p.minimumCondensing = minimum;
        p.fullLoadCondensing = 45;
        return p;
    }
};

TEST_F(Circuits, TheBalanceSettlesWhereTheCondenserRejectsTheHeat) {
    LinearCompressor a("A"), b("B");
    // heat rejection 36 - 0.18 Tc per compressor at Te 5; Tc = n (36 - 0.18 Tc) / 2 + 25
    //   one:  Tc (1 + 0.09) = 43  ->  39.4495;  two:  Tc (1 + 0.18) = 61  ->  51.6949
    TComp* one[] = {&a};
    TComp* two[] = {&a, &b};
    const Balance b1 = BalanceCircuit(one, 2.0, 1.0, Point(25));
    const Balance b2 = BalanceCircuit(two, 2.0, 1.0, Point(25));
    ASSERT_EQ(b1.status, 0);
    EXPECT_NEAR(b1.condensing, 43 / 1.09, 0.005);
    EXPECT_NEAR(b2.condensing, 61 / 1.18, 0.005);
    // the fans move denser air below the full-load condensing temperature
    EXPECT_NEAR(b1.fanPower, 1.0 * (45 + 273.15) / (b1.condensing + 273.15), 1e-12);
    EXPECT_NEAR(b2.capacity, 2 * a.CapacityAt(b2.condensing, 5), 1e-9);
    EXPECT_NEAR(b2.totalPower, 2 * a.PowerAt(b2.condensing) + b2.fanPower, 1e-9);
    EXPECT_NEAR(b2.current, 4 * a.PowerAt(b2.condensing), 1e-9);
}

TEST_F(Circuits, NoCondenserAndNoSettlingAreErrors) {
    LinearCompressor a("A");
    TComp* one[] = {&a};
    EXPECT_EQ(BalanceCircuit(one, 0.0009, 1.0, Point(25)).status, -11);
    // heat rejection rising three times as fast as the condenser takes it: the halving diverges
    LinearCompressor runaway("R", 30, 5.8, 0, 2, 0.2);
    TComp* wild[] = {&runaway};
    const Balance b = BalanceCircuit(wild, 2.0, 1.0, Point(25));
    EXPECT_EQ(b.status, -12);
    EXPECT_EQ(runaway.evaluations, 21);  // the first evaluation and 20 corrections
}

TEST_F(Circuits, BelowItsMinimumTheCondenserIsHeldWithSlowerFans) {
    LinearCompressor a("A");
    TComp* one[] = {&a};
    // balanced at 39.45 degC; held at 45: rating = (36 - 8.1) / (45 - 25) = 1.395 kW/K
    const Balance held = BalanceCircuit(one, 2.0, 1.0, Point(25, 45));
    EXPECT_DOUBLE_EQ(held.condensing, 45);
    EXPECT_NEAR(held.rating, 1.395, 1e-12);
    EXPECT_NEAR(held.fanPower, std::pow(1.395 / 2.0, 3.75), 1e-12);  // no density change at 45
    EXPECT_NEAR(AirFlowPercent(held.rating, 2.0), 100 * std::pow(1.395 / 2.0, 1.25), 1e-9);

    // the envelope refuses the balanced point: held at the minimum, the status is the new one
    a.lowestCondensing = 42;
    const Balance refused = BalanceCircuit(one, 2.0, 1.0, Point(25, 45));
    EXPECT_EQ(refused.status, 0);
    EXPECT_DOUBLE_EQ(refused.condensing, 45);

    // a minimum at or below the ambient cannot be held: the refusal stands, nothing turns infinite
    const Balance warm = BalanceCircuit(one, 2.0, 1.0, Point(30, 25));
    EXPECT_EQ(warm.status, -3);
    EXPECT_TRUE(std::isfinite(warm.fanPower));
}

TEST_F(Circuits, SteppedFansRunTheirShare) {
    LinearCompressor a("A"), b("B"), c("C");
    TComp* models[] = {&a, &b, &c};
    Log log;
    std::string problem;
    const Balance two = RunCount(std::span<TComp* const>(models).first(2), 3, 6.0, 3.0, AirFlow::Stepped,
                                 Point(25), log, "", problem);
    EXPECT_NEAR(two.rating, 6.0 * std::pow(2.0 / 3.0, 0.266667), 1e-12);
    EXPECT_NEAR(two.fanPower, 2.0 * (45 + 273.15) / (two.condensing + 273.15), 1e-12);
    EXPECT_EQ(log.front(), "With 2 models.  Iterating.....");
}

TEST_F(Circuits, TheFanSearchStopsAtTheFirstStepThatDoesNotPayAndTakesItBack) {
    LinearCompressor a("A"), b("B");
    TComp* models[] = {&a, &b};
    const double rating = 2.0, fan = 2.0;
    // by hand: every twentieth of the fan power down from full, until the total power rises
    std::vector<Balance> trials;
    for (int k = 0; k <= 20; ++k) {
        const double f = fan * (1 - k / 20.0);
        trials.push_back(BalanceCircuit(models, RatingForFanPower(f, fan, rating), f, Point(25)));
    }
    std::size_t best = 0;
    while (best + 1 < trials.size() && trials[best + 1].status >= 0 &&
           trials[best + 1].totalPower < trials[best].totalPower)
        ++best;
    ASSERT_GT(best, 0u);  // the case is worth testing: the search moves...
    ASSERT_LT(best, 19u);  // ...and stops before the fans are off

    Log log;
    std::string problem;
    const Balance chosen = RunCount(models, 2, rating, fan, AirFlow::MinimumPower, Point(25), log, "", problem);
    EXPECT_TRUE(problem.empty());
    EXPECT_NEAR(chosen.totalPower, trials[best].totalPower, 1e-12);
    EXPECT_EQ(log[log.size() - 2], "Minimum total power");
    // the first trial in one form, the later ones with two blanks before TD
    EXPECT_NE(log[1].find(" Rate=2.000 TD="), std::string::npos) << log[1];
    EXPECT_NE(log.back().find("  TD="), std::string::npos) << log.back();
    EXPECT_EQ(log.size(), 1 + 1 + (best + 1) + 2);  // heading, full fans, the better steps + the worse, result

    // with the fans searched for COP the log says so
    log.clear();
    RunCount(models, 2, rating, fan, AirFlow::MaximumCop, Point(25), log, "", problem);
    EXPECT_EQ(log[log.size() - 2], "Maximum COP");
    EXPECT_EQ(log[1].rfind("COP=", 0), 0u);
}

TEST_F(Circuits, AFanTrialThatCannotBeBalancedEndsTheSearchAndIsNoFault) {
    // figures that do not depend on the condensing temperature: every step down pays, until the
    // fans stop and the condenser has no rating left (-11)
    LinearCompressor a("A", 30, 0, 0, 5, 0);
    TComp* one[] = {&a};
    Log log;
    std::string problem;
    const Balance b = RunCount(one, 1, 2.0, 1.0, AirFlow::MaximumCop, Point(25), log, "", problem);
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(b.status, 0);
    EXPECT_NEAR(b.rating, RatingForFanPower(0.05, 1.0, 2.0), 1e-12);  // the last twentieth
}

TEST(IplvStages, TheTurningOffOrderOfTwoCircuits) {
    // A (30 + 30) and B (20 + 20): A's first (60 > 40), B's first (30 < 40), A's second (30 > 20),
    // B's second; the chiller steps 100, 70, 50, 20 kW
    const double a[] = {30, 30}, b[] = {20, 20};
    const auto order = TurningOffOrder(a, b);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(order, expected);
    // equal capacities left: the smaller next compressor, A's at a tie
    const double c[] = {25, 15}, d[] = {10, 30};
    EXPECT_EQ(TurningOffOrder(c, d).front(), std::make_pair(1, 0));
    const double e[] = {20}, f[] = {20};
    EXPECT_EQ(TurningOffOrder(e, f).front(), std::make_pair(0, 0));
}

TEST(IplvStages, TheStagesAroundARequirement) {
    const double steps[] = {100, 70, 50, 20};
    struct Case {
        double required;
        int above, below;
        double x;
        bool shortOf;
    } cases[] = {
        {75, 0, 1, 5.0 / 30.0, false},  // between 100 and 70
        {50, 1, 2, 0.0, false},         // 50 does not exceed 50: the 70 step above it
        {25, 2, 3, 5.0 / 30.0, false},  //
        {12.5, 3, -1, 12.5 / 20, false},  // below the last step: no stage below
        {120, 0, 1, 1.0, true},         // more than the chiller has: all on, capped
    };
    for (const Case& c : cases) {
        const StageChoice s = ChooseStages(steps, c.required);
        EXPECT_EQ(s.above, c.above) << c.required;
        EXPECT_EQ(s.below, c.below) << c.required;
        EXPECT_NEAR(s.onTime, c.x, 1e-12) << c.required;
        EXPECT_EQ(s.shortOfCapacity, c.shortOf) << c.required;
    }
}

// --- whole calculations ---

struct Chillers : ::testing::Test {
    OperatingConditions conditions = Conditions();
    Inputs in;
    void SetUp() override {
        in.evaporating = {5, 5, 5, 5};
        in.condensing = 45;
        in.airFlow = AirFlow::Constant;
        in.automaticEvaporating = false;
    }
    Outcome Run() { return Calculate(in, conditions, nullptr); }
};

TEST_F(Chillers, OneCircuitChoosesItsStagesAndCyclesTheSmallestAlone) {
    LinearCompressor a("A"), b("B"), c("C");
    in.configuration = Configuration::OneCircuit;
    in.circuitA = {&a, &b, &c, nullptr};
    const Outcome o = Run();
    ASSERT_TRUE(o.hasResult) << o.error;
    ASSERT_EQ(o.columns.size(), 7u);
    const double q100 = 3 * a.CapacityAt(45, 5), p100 = 3 * a.PowerAt(45);
    EXPECT_NEAR(o.fullLoadCapacity, q100, 1e-9);
    EXPECT_NEAR(o.ratingA, 3 * a.HeatRejectionAt(45, 5) / 10, 1e-9);
    EXPECT_NEAR(o.fanFullLoad, 0.08 * p100, 1e-12);
    const double pump = WaterPumpPower(q100, 7, 12, 50);
    for (const Column& col : o.columns) {
        if (!col.filled) continue;
        EXPECT_DOUBLE_EQ(col.pumpPower, pump);  // the full-load pump at every point
    }

    // 50 %: between one and two compressors; the chiller alternates between them
    const Column& above50 = o.columns[3];
    const Column& below50 = o.columns[4];
    EXPECT_EQ(above50.models[0], 2);
    EXPECT_EQ(below50.models[0], 1);
    const double qa = above50.capacity, qb = below50.capacity;
    const double pa = above50.compressorPower + above50.fanPower, pb = below50.compressorPower + below50.fanPower;
    const double x = (0.5 * q100 - qb) / (qa - qb);
    EXPECT_NEAR(above50.onTime, 100 * x, 1e-9);
    EXPECT_NEAR(below50.onTime, 100 * (1 - x), 1e-9);
    EXPECT_NEAR(o.declaredCop[2], (x * qa + (1 - x) * qb) / (x * (pa + pump) + (1 - x) * (pb + pump)), 1e-12);

    // 25 %: one compressor already exceeds it -- no stage below; it cycles, the pump only while on
    const Column& above25 = o.columns[5];
    EXPECT_FALSE(o.columns[6].filled);
    EXPECT_EQ(above25.models[0], 1);
    const double x25 = 0.25 * q100 / above25.capacity;
    const double eer = above25.capacity / (above25.compressorPower + above25.fanPower + pump);
    EXPECT_NEAR(o.declaredCop[3], x25 / (0.9 * x25 + 0.1) * eer, 1e-12);
    EXPECT_NEAR(o.result, WeightedResult(in.weights, o.declaredCop), 1e-12);
    EXPECT_EQ(o.log.back(), fmt::format("SCOP = {:.2f}", o.result));
}

TEST_F(Chillers, TwoCircuitsStepInTheirTurningOffOrder) {
    // capacities that do not depend on the temperatures: 30 + 30 in A, 20 + 20 in B
    LinearCompressor a1("A1", 30, 0, 0, 5, 0), a2("A2", 30, 0, 0, 5, 0), b1("B1", 20, 0, 0, 4, 0),
        b2("B2", 20, 0, 0, 4, 0);
    in.configuration = Configuration::TwoCircuits;
    in.circuitA = {&a1, &a2, nullptr, nullptr};
    in.circuitB = {&b1, &b2, nullptr, nullptr};
    const Outcome o = Run();
    ASSERT_TRUE(o.hasResult) << o.error;
    const auto has = [&o](const std::string& line) {
        return std::find(o.log.begin(), o.log.end(), line) != o.log.end();
    };
    EXPECT_TRUE(has(" 60.000 (A) +  40.000 (B) = 100.000"));
    EXPECT_TRUE(has(" 30.000 (A) +  40.000 (B) = 70.000"));
    EXPECT_TRUE(has(" 30.000 (A) +  20.000 (B) = 50.000"));
    EXPECT_TRUE(has("None (A) +  20.000 (B) = 20.000"));
    EXPECT_TRUE(has("Order of turning off"));
    // 75 %: above 100 kW (all on), below 70 kW
    EXPECT_EQ(o.columns[1].models, (std::array<int, 2>{2, 2}));
    EXPECT_EQ(o.columns[2].models, (std::array<int, 2>{1, 2}));
    EXPECT_NEAR(o.columns[1].onTime, 100 * 5.0 / 30.0, 1e-9);
    EXPECT_EQ(o.log.back(), fmt::format("SCOP = {:.2f}", o.result));
}

TEST_F(Chillers, TwoCircuitsWithoutAStageBelowCarryThePumpInTheOffTimeAndCycle) {
    LinearCompressor a("A", 30, 0, 0, 5, 0), b("B", 26, 0, 0, 4, 0);
    in.configuration = Configuration::TwoCircuits;
    in.circuitA = {&a, nullptr, nullptr, nullptr};
    in.circuitB = {&b, nullptr, nullptr, nullptr};
    const Outcome o = Run();
    ASSERT_TRUE(o.hasResult) << o.error;
    // 25 % of 56 kW = 14 kW, below B alone (26 kW): no stage below
    const Column& above = o.columns[5];
    EXPECT_FALSE(o.columns[6].filled);
    const double x = 14.0 / 26.0;
    const double p = above.compressorPower + above.fanPower;
    const double mixed = x * 26.0 / (x * (p + o.pump) + (1 - x) * o.pump);
    EXPECT_NEAR(o.declaredCop[3], x / (0.9 * x + 0.1) * mixed, 1e-12);
    EXPECT_NE(std::find(o.log.begin(), o.log.end(), fmt::format("Degrade COP = {:.3f}", o.declaredCop[3])),
              o.log.end());
}

TEST_F(Chillers, ASinglePointShortOfCapacityRunsAllTheTimeAndSaysSo) {
    LinearCompressor a("A");
    a.refrigerant = testing::ShippedCompressor("KSR-050", "R134a")->refrigerant;
    in.circuitA = {&a, nullptr, nullptr, nullptr};
    in.evaporating = {5, -20, 5, 5};  // the 75 % point far colder: the compressor falls short
    const Outcome o = Calculate(in, conditions, a.refrigerant);
    ASSERT_TRUE(o.hasResult) << o.error;
    EXPECT_EQ(o.status, 4);
    EXPECT_DOUBLE_EQ(o.columns[1].onTime, 100.0);
    ASSERT_EQ(o.warnings.size(), 1u);
    EXPECT_EQ(o.warnings[0].rfind("75%: ", 0), 0u);
    const Column& c = o.columns[1];
    EXPECT_NEAR(o.declaredCop[1], c.capacity / (c.compressorPower + c.fanPower + o.pump), 1e-12);
}

TEST_F(Chillers, ASingleCompressorCyclesAtEveryPoint) {
    // heat rejection rising with the condensing temperature: at a cooler ambient the balance
    // would settle less than the full-load 10 K above it
    LinearCompressor a("A", 30, -0.05, 0.8, 2, 0.12);
    a.refrigerant = testing::ShippedCompressor("KSR-050", "R134a")->refrigerant;
    in.circuitA = {&a, nullptr, nullptr, nullptr};
    in.airFlow = AirFlow::ConstantDeltaT;
    const Outcome o = Calculate(in, conditions, a.refrigerant);
    ASSERT_TRUE(o.hasResult) << o.error;
    ASSERT_EQ(o.columns.size(), 4u);
    for (int i = 1; i < kPoints; ++i) {
        const Column& c = o.columns[static_cast<std::size_t>(i)];
        // held at ambient + the full-load difference of 10 K
        EXPECT_DOUBLE_EQ(c.condensing[0], in.ambients[static_cast<std::size_t>(i)] + 10) << i;
        EXPECT_LT(c.airFlow[0], 100) << i;
        EXPECT_NEAR(c.onTime, o.fullLoadCapacity * kLoadPercent[static_cast<std::size_t>(i)] / c.capacity, 1e-9);
        const double eer = c.capacity / (c.compressorPower + c.fanPower + o.pump);
        EXPECT_NEAR(o.declaredCop[static_cast<std::size_t>(i)], CyclingEer(c.onTime / 100, 0.9, eer), 1e-12);
    }
}

TEST_F(Chillers, ASingleCompressorKeepsItsSubcoolingAtEveryPoint) {
    LinearCompressor a("A");
    a.refrigerant = testing::ShippedCompressor("KSR-050", "R134a")->refrigerant;
    a.perSubcooling = 0.2;
    conditions.compSubcooling = 5;  // +1 kW at every point
    in.circuitA = {&a, nullptr, nullptr, nullptr};
    in.airFlow = AirFlow::Constant;
    in.minimumCondensing = 0;  // balanced points, none held
    const Outcome o = Calculate(in, conditions, a.refrigerant);
    ASSERT_TRUE(o.hasResult) << o.error;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const Column& c = o.columns[i];
        EXPECT_NEAR(c.capacity, a.CapacityAt(c.condensing[0], in.evaporating[i]) + 1.0, 1e-9) << i;
    }
}

TEST_F(Chillers, PointsThatCannotBeRatedStopTheCalculationThere) {
    const auto shipped = testing::ShippedCompressor("KSR-050", "R134a")->refrigerant;
    struct Case {
        const char* what;
        Configuration configuration;
        std::function<void(LinearCompressor&, Inputs&)> change;
        bool result;
        ModelStatus status;
        int failedPoint;
        std::string error;
    } cases[] = {
        // the envelope refuses the balanced point and the minimum (25) is below the ambient (30):
        // the refusal stands
        {"refused, minimum below ambient", Configuration::Single,
         [](LinearCompressor& c, Inputs&) { c.lowestCondensing = 42; }, false, -3, 1, ""},
        // held at a minimum above the ambient the point is rated, its status the new one
        {"refused, held at the minimum", Configuration::Single,
         [](LinearCompressor& c, Inputs& i) {
             c.lowestCondensing = 42;
             i.minimumCondensing = 45;
         },
         true, 0, -1, ""},
        {"no capacity at 50 %", Configuration::Single,
         [](LinearCompressor&, Inputs& i) { i.evaporating[2] = -100; }, false, 0, 2, "Error, no capacity"},
        {"a failed evaluation", Configuration::OneCircuit,
         [](LinearCompressor& c, Inputs& i) {
             c.throwsBelow = 0;
             i.evaporating[3] = -5;
         },
         false, -17, 3, ""},
        {"short of capacity", Configuration::OneCircuit,
         [](LinearCompressor&, Inputs& i) { i.evaporating[1] = -20; }, true, 4, -1, ""},
    };
    for (const Case& c : cases) {
        LinearCompressor a("A"), b("B");
        a.refrigerant = b.refrigerant = shipped;
        in = Inputs{};
        SetUp();
        in.configuration = c.configuration;
        in.circuitA = {&a, c.configuration == Configuration::Single ? nullptr : &b, nullptr, nullptr};
        c.change(a, in);
        c.change(b, in);
        const Outcome o = Calculate(in, conditions, shipped);
        EXPECT_EQ(o.hasResult, c.result) << c.what << ": " << o.error;
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_EQ(o.failedPoint, c.failedPoint) << c.what;
        if (!c.error.empty()) {
            EXPECT_EQ(o.error, c.error) << c.what;
        }
        if (!o.hasResult) {
            EXPECT_EQ(o.log.back(), o.error) << c.what;  // the log ends where it stopped
        }
    }
}

TEST_F(Chillers, InputsThatCannotBeRatedAreRefusedWithAMessage) {
    LinearCompressor a("A"), none("N", 0, 0, 0, 1, 0);
    struct Case {
        const char* what;
        std::function<void(Inputs&)> change;
        std::string message;
    } cases[] = {
        {"water", [](Inputs& i) { i.waterReturn = 7; }, "Water Return Temp must be greater than Water Leaving Temp"},
        {"ambient", [](Inputs& i) { i.ambients[0] = 45; }, "Ambient temperature must be less than Condensing temperature"},
        {"cycling", [](Inputs& i) { i.cycling = 1.2; }, "Cycling coefficient must lie between 0 and 1"},
        {"no B",
         [&](Inputs& i) {
             i.configuration = Configuration::TwoCircuits;
             i.circuitA = {&a, nullptr, nullptr, nullptr};
             i.circuitB = {};
         },
         "Choose at least one model in each circuit"},
        {"B empty",
         [&](Inputs& i) {
             i.configuration = Configuration::TwoCircuits;
             i.circuitA = {&a, nullptr, nullptr, nullptr};
             i.circuitB = {&none, nullptr, nullptr, nullptr};
         },
         "No capacity in circuit B\n\rPlease choose 1 circuit calculation method"},
    };
    for (const Case& c : cases) {
        in = Inputs{};
        SetUp();
        in.configuration = Configuration::OneCircuit;
        in.circuitA = {&a, nullptr, nullptr, nullptr};
        c.change(in);
        const Outcome o = Run();
        EXPECT_FALSE(o.hasResult) << c.what;
        EXPECT_TRUE(o.errorIsMessage) << c.what;
        EXPECT_EQ(o.error, c.message) << c.what;
        EXPECT_EQ(o.log.back(), c.message) << c.what;  // the log shows where it stopped
    }
}

TEST_F(Chillers, UnevenCircuitsAreAWarningOnly) {
    LinearCompressor a1("A1", 30, 0, 0, 5, 0), a2("A2", 30, 0, 0, 5, 0), b("B", 20, 0, 0, 4, 0);
    in.configuration = Configuration::TwoCircuits;
    in.circuitA = {&a1, &a2, nullptr, nullptr};
    in.circuitB = {&b, nullptr, nullptr, nullptr};
    const Outcome o = Run();
    EXPECT_TRUE(o.hasResult) << o.error;
    EXPECT_EQ(o.warnings, std::vector<std::string>{"Circuit uneven > 75%"});
    EXPECT_NE(std::find(o.log.begin(), o.log.end(), "EvenPC = 3.000"), o.log.end());
}

TEST_F(Chillers, TheGridAndTheCaseSummaryShowTheOutcome) {
    LinearCompressor a("A"), b("B");
    in.configuration = Configuration::TwoCircuits;
    in.circuitA = {&a, nullptr, nullptr, nullptr};
    in.circuitB = {&b, nullptr, nullptr, nullptr};
    const Outcome o = Run();
    ASSERT_TRUE(o.hasResult) << o.error;
    const Grid grid = ResultGrid(in.configuration, &o);
    ASSERT_EQ(grid.header.size(), 8u);
    ASSERT_EQ(grid.rows.size(), 19u);
    EXPECT_EQ(grid.rows[0][0], "System Q");
    EXPECT_EQ(grid.rows[0][1], fmt::format("{:.2f}", o.fullLoadCapacity));
    EXPECT_EQ(grid.rows[5][1], "100.0");
    EXPECT_EQ(grid.rows[14][1], fmt::format("{:.3f}", o.ratingB));  // "Rating kW/K Circ B"
    EXPECT_EQ(grid.rows[15][1], "100");
    const CaseRecord r = MakeCase(1, in, o);
    const auto row = SummaryRow(r);
    EXPECT_EQ(row.size(), SummaryHeader().size());
    EXPECT_EQ(row[3], "A");
    EXPECT_EQ(row[7], "B");
    EXPECT_EQ(row.back(), fmt::format("{:.2f}", o.ratingB));
}

}  // namespace
}  // namespace kelvra::seasonal::iplv
