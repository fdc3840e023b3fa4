// The heat pump's seasonal bins on a stand-in heat pump whose capacity the test sets per water
// outlet: shares of heating and hot water, direct heating, compensated outlets, the figure.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hp_seasonal.hpp"

namespace kelvra::seasonal::hp {
namespace {

class StubPump : public Subject {
  public:
    bool water = false;
    // capacity (kW) and power (kW) at a source and water outlet
    std::function<Rating(double source, double water)> rating = [](double, double water) {
        return water >= 60 ? Rating{0, 3, 1} : Rating{0, 10, 2.5};
    };
    std::vector<double> sources;
    std::string Name() const override { return "stub"; }
    bool WaterSource() const override { return water; }
    double EvaporatingFromSource(double source) const override { return source - 5; }
    double CondensingFromWater(double w) const override { return w + 5; }
    Rating Rate(double source, double w) override {
        sources.push_back(source);
        return rating(source, w);
    }
};

Tplace OneBin(float temperature, int hours) {
    Tplace p;
    p.name = "one bin";
    p.SetBin(1, temperature, hours, 0);
    p.SetBin(2, temperature + 5, 0, 0);
    return p;
}

TEST(HpSeasonal, CompensatedOutlet) {
    Inputs in;
    in.compensated = true;  // 55 at 0 degC, 1 K per K, at least 35
    EXPECT_DOUBLE_EQ(HeatingOutlet(in, -10), 65);
    EXPECT_DOUBLE_EQ(HeatingOutlet(in, 10), 45);
    EXPECT_DOUBLE_EQ(HeatingOutlet(in, 25), 35);
    in.compensated = false;
    EXPECT_DOUBLE_EQ(HeatingOutlet(in, -10), 55);
}

TEST(HpSeasonal, TheBinsCases) {
    struct Case {
        const char* what;
        std::function<void(Inputs&, StubPump&)> set;
        // expected in the bin: heating run %, heating direct, DHW delivered, DHW direct, total run %
        double heatingRun, heatingDirect, dhwDelivered, dhwDirect, totalRun;
    } cases[] = {
        // 0 degC, load (20 - 0) x 8.75 / 25 = 7 kW of 10: o = 0.7; hot water 1.2 of 3 kW: m = 0.4,
        // cut to 0.3: 0.3 x 100 h x 3 kW = 90 kWh, direct 100 x (1.2 - 0.3 x 3) = 30 kWh
        {"hot water share cut", [](Inputs& i, StubPump&) { i.demand = 8.75; i.dhwLoad = 1.2; }, 70, 0, 90, 30, 100},
        // load 14 kW of 10: run all the time, 100 x 4 kWh direct; the hot water all direct
        {"load above capacity", [](Inputs& i, StubPump&) { i.demand = 17.5; i.dhwLoad = 1.2; }, 100, 400, 0, 120, 100},
        // indoor at the design ambient: no heating load at all, only hot water (1 of 3 kW: a third)
        {"no heating load", [](Inputs& i, StubPump&) { i.indoor = -5; }, 0, 0, 100, 0, 100.0 / 3},
        // a heat pump with no capacity and no error: the load is heated directly
        {"no capacity",
         [](Inputs& i, StubPump& p) {
             i.demand = 8.75;
             p.rating = [](double, double) { return Rating{0, 0, 0}; };
         },
         0, 700, 0, 100, 0},
        // an error: the same
        {"failed rating",
         [](Inputs& i, StubPump& p) {
             i.demand = 8.75;
             p.rating = [](double, double) { return Rating{-3, 0, 0}; };
         },
         0, 700, 0, 100, 0},
    };
    for (const Case& c : cases) {
        Inputs in;
        StubPump pump;
        c.set(in, pump);
        const Outcome o = Compute(in, OneBin(0, 100), pump);
        ASSERT_GE(o.bins.size(), 1u) << c.what;
        const BinColumn& b = o.bins[0];
        EXPECT_NEAR(b.heating.runPercent, c.heatingRun, 1e-9) << c.what;
        EXPECT_NEAR(b.heating.direct, c.heatingDirect, 1e-9) << c.what;
        EXPECT_NEAR(b.dhw.delivered, c.dhwDelivered, 1e-9) << c.what;
        EXPECT_NEAR(b.dhw.direct, c.dhwDirect, 1e-9) << c.what;
        EXPECT_NEAR(b.totalRunPercent, c.totalRun, 1e-9) << c.what;
    }
}

TEST(HpSeasonal, TheFigureWithDirectHeatingAndHotWater) {
    struct Case {
        const char* what;
        std::function<Rating(double, double)> rating;
        double figure;
    } cases[] = {
        // load 14 of 10 kW for 100 h: 1000 kWh by the heat pump for 250, 400 direct, hot water
        // 120 direct: (1000 + 400 + 120) / (250 + 400 + 120) = 1.974
        {"load above capacity", [](double, double w) { return w >= 60 ? Rating{0, 3, 1} : Rating{0, 10, 2.5}; },
         1520.0 / 770.0},
        // a rating without a finite power carries nothing: all of it heated directly, figure 1
        {"no power figure", [](double, double) { return Rating{0, 10, NAN}; }, 1.0},
    };
    for (const Case& c : cases) {
        Inputs in;
        in.demand = 17.5;
        in.dhwLoad = 1.2;
        StubPump pump;
        pump.rating = c.rating;
        const Outcome o = Compute(in, OneBin(0, 100), pump);
        ASSERT_TRUE(o.HasFigure()) << c.what << ": " << o.error;
        EXPECT_NEAR(o.scop, c.figure, 1e-9) << c.what;
    }
}

TEST(HpSeasonal, TheFigureOfASmallPlaceByHand) {
    // bin 1: 0 degC, 100 h, load 7 kW of 10 (2.5 kW in): 700 kWh by the heat pump for 175 kWh;
    // bin 2: 10 degC, 50 h, load (20 - 10) x 8.75 / 25 = 3.5 kW: 175 kWh for 43.75 kWh;
    // bin 3: 20 degC, 10 h: at or above the 17 degC limit, no heating. No hot water.
    // figure (700 + 175) / (175 + 43.75) = 4.0
    Tplace p;
    p.SetBin(1, 0, 60, 40);
    p.SetBin(2, 10, 50, 0);
    p.SetBin(3, 20, 10, 0);
    Inputs in;
    in.demand = 8.75;
    in.dhwLoad = 0;
    StubPump pump;
    const Outcome o = Compute(in, p, pump);
    ASSERT_EQ(o.bins.size(), 3u);
    EXPECT_DOUBLE_EQ(o.hours, 150);  // the bins with space heating
    EXPECT_DOUBLE_EQ(o.heating.delivered, 875);
    EXPECT_DOUBLE_EQ(o.heating.input, 218.75);
    EXPECT_DOUBLE_EQ(o.dhw.totalInput, 0);
    EXPECT_DOUBLE_EQ(o.scop, 4.0);
    EXPECT_DOUBLE_EQ(o.bins[2].heating.load, 0);
}

TEST(HpSeasonal, EveryBinInUseIsEvaluatedAndABrineHeatPumpKeepsItsSource) {
    Tplace p;
    for (int bin = 1; bin <= Tplace::kBins; ++bin) p.SetBin(bin, -20.0f + 5.0f * static_cast<float>(bin), 100, 50);
    Inputs in;
    in.brineReturn = 3;
    StubPump pump;
    pump.water = true;
    const Outcome o = Compute(in, p, pump);
    EXPECT_EQ(o.bins.size(), 12u);  // the warmest bin too
    EXPECT_EQ(InputBinCount(p), 12);
    for (double s : pump.sources) EXPECT_DOUBLE_EQ(s, 3);
    EXPECT_DOUBLE_EQ(o.bins[0].evaporating, -2);
    const std::vector<GridRow> rows = ResultRows(o);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows[26].title, "SCOP");
    EXPECT_DOUBLE_EQ(rows[26].total, o.scop);
    EXPECT_DOUBLE_EQ(rows[1].total, o.hours);
    // a place whose last bins have no hours: the input window shows one empty bin beyond
    Tplace short_;
    short_.SetBin(1, 0, 10, 0);
    short_.SetBin(2, 5, 10, 0);
    short_.SetBin(3, 10, 10, 0);
    EXPECT_EQ(InputBinCount(short_), 4);
    EXPECT_EQ(Compute(in, short_, pump).bins.size(), 3u);
}

TEST(HpSeasonal, TheGraphsData) {
    // bins at 0, 5 and 10 degC (100, 300, 600 h), heating below 8 degC
    Tplace p;
    p.SetBin(1, 0, 100, 0);
    p.SetBin(2, 5, 300, 0);
    p.SetBin(3, 10, 600, 0);
    Inputs in;
    in.maxAmbient = 8;
    in.compensated = true;
    const InputGraph input = InputGraphData(p, in);
    EXPECT_DOUBLE_EQ(input.bottom, -5);  // 5 x trunc(0 / 5) - 5
    EXPECT_DOUBLE_EQ(input.top, 70);     // 15, raised to 70 for the outlet
    EXPECT_DOUBLE_EQ(input.step, 20);    // a 75 K range
    ASSERT_EQ(input.bars.size(), 4u);    // one empty bin beyond the last with hours
    EXPECT_DOUBLE_EQ(input.bars[1].share, 0.3);
    EXPECT_TRUE(input.bars[1].heating);
    EXPECT_FALSE(input.bars[2].heating);
    EXPECT_DOUBLE_EQ(input.bars[1].outlet, 50);
    Tplace cold;
    cold.SetBin(1, -12, 10, 0);
    cold.SetBin(2, -7, 10, 0);
    EXPECT_DOUBLE_EQ(InputGraphData(cold, in).bottom, -20);  // 5 x trunc(-12 / 5) - 10

    // load above capacity (14 of 10 kW) with 1.2 kW of hot water all heated directly:
    // 10 kW by the heat pump, 0 hot water by it, 4 + 1.2 direct
    in = Inputs{};
    in.demand = 17.5;
    in.dhwLoad = 1.2;
    StubPump pump;
    const ResultsGraph results = ResultsGraphData(Compute(in, OneBin(0, 100), pump), in);
    ASSERT_FALSE(results.bars.empty());
    EXPECT_NEAR(results.top, 15.2, 1e-12);
    EXPECT_NEAR(results.bars[0].heating, 10, 1e-12);
    EXPECT_NEAR(results.bars[0].water, 0, 1e-12);
    EXPECT_NEAR(results.bars[0].direct, 5.2, 1e-12);
    // the load axis' step: 15.2 x 2 x 14 / 200 = 2.13 -> 5; small figures step by 1
    EXPECT_DOUBLE_EQ(LoadTickStep(15.2, 14, 200), 5);
    EXPECT_DOUBLE_EQ(LoadTickStep(3, 14, 300), 1);
    EXPECT_DOUBLE_EQ(LoadTickStep(300, 14, 200), 50);
}

}  // namespace
}  // namespace kelvra::seasonal::hp
