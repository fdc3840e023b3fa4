// SCOPon by the bin method: the reference seasons, the outlet temperatures, the rated rows on a
// stand-in heat pump, every interpolation branch on rows set by hand, and a small season summed
// by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "scop.hpp"

namespace kelvra::seasonal::scop {
namespace {

TEST(ScopSeasons, HoursOfTheReferenceSeasons) {
    const struct {
        int climate;
        int total, low, high;
    } seasons[] = {{kWarmer, 3590, 2, 15}, {kAverage, 4910, -10, 15}, {kCooler, 6446, -22, 15}};
    for (const auto& s : seasons) {
        const auto& hours = *kClimates[static_cast<std::size_t>(s.climate)].hours;
        EXPECT_EQ(std::accumulate(hours.begin(), hours.end(), 0), s.total) << s.climate;
        for (int t = kLowestBin; t <= kHighestBin; ++t) {
            const int h = hours[static_cast<std::size_t>(t - kLowestBin)];
            if (t >= s.low && t <= s.high) EXPECT_GT(h, 0) << s.climate << " at " << t;
            else EXPECT_EQ(h, 0) << s.climate << " at " << t;
        }
    }
    EXPECT_EQ(kAverageHours[static_cast<std::size_t>(-10 - kLowestBin)], 1);
    EXPECT_EQ(kColderHours[static_cast<std::size_t>(-22 - kLowestBin)], 1);
    EXPECT_EQ(kWarmerHours[static_cast<std::size_t>(15 - kLowestBin)], 294);
}

TEST(ScopOutlet, FixedVariableAndRoundedHalfToEven) {
    const struct {
        Application application;
        bool variable;
        int climate;
        double t;
        bool ratedPoint;
        double outlet;
    } cases[] = {
        {Application::High, false, kCooler, 3, false, 55},
        {Application::VeryHigh, false, kWarmer, -20, false, 65},
        {Application::High, true, kAverage, -7, true, 52},    // the table at A ...
        {Application::Medium, true, kCooler, 12, true, 26},   // ... and at D
        {Application::Low, true, kWarmer, 2, true, 35},
        // a TOL or Tbiv row at a rated temperature follows the line: 52 - 19/9 x 10 = 30.9; 44 - 14/9 x 7 = 33.1
        {Application::High, true, kAverage, 12, false, 31},
        {Application::High, true, kCooler, 7, false, 33},
        {Application::High, true, kAverage, -10, false, 55},     // 52 + 3/9 x 10 = 55.33
        {Application::Low, true, kAverage, -10.375, false, 36},  // 34 + 0.375 x 4 = 35.5: to the even 36
        {Application::High, true, kAverage, -9.25, false, 54},   // 52 + 0.25 x 10 = 54.5: to the even 54
        {Application::High, true, kWarmer, 4.5, false, 50},      // the B-C line: 55 - 2.5 / 5 x 9 = 50.5
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OutletTemperature(c.application, c.variable, c.climate, c.t, c.ratedPoint), c.outlet) << c.t;
}

// A heat pump whose capacity and COP the test sets, with an envelope open at or above `lowest`.
class StubPump : public Subject {
  public:
    bool variable = false, air = true;
    double lowest = -12, highest = 100;
    std::function<Rating(double source, double water, double load)> rating = [](double source, double, double) {
        Rating r;
        r.capacity = 18;
        r.cop = 3 + 0.1 * (source + 7);
        r.power = r.capacity / r.cop;
        return r;
    };
    std::vector<double> loads;
    int finished = 0;

    bool VariableSpeed() const override { return variable; }
    bool AirSource() const override { return air; }
    std::string Name() const override { return "stub"; }
    int EnvelopeCode(double, double outdoor) const override { return outdoor >= lowest && outdoor <= highest ? 0 : 3; }
    Rating Rate(double source, double water, double load) override {
        loads.push_back(load);
        return rating(source, water, load);
    }
    void Finish() override { ++finished; }
};

// Average season, a design load of 26 kW: loads 23, 14, 9 and 4 kW at A to D; capacity 18 kW and
// COP 3 + 0.1 (T + 7), so A 3.0, B 3.9, C 4.4, D 4.9, TOL (-12) 2.5:
//   A  CR 1                                   bin COP 3.0                         CAP 18
//   B  CR 14/18 = 0.7778, 0.9 CR + 0.1 = 0.8   bin COP 3.9 x 0.7778 / 0.8 = 3.7917 CAP 18 x 0.7778 / 0.8 = 17.5
//   C  CR 0.5, 0.55                            bin COP 4.4 x 0.5 / 0.55 = 4.0     CAP 9 / 0.55 = 16.3636
//   D  CR 4/18 = 0.2222, 0.3                   bin COP 4.9 x 0.2222 / 0.3 = 3.6296 CAP 4 / 0.3 = 13.3333
// Tbiv where load meets capacity: d = 5 at A, -4 at B: -7 + 5 / 9 x 9 = -2; its load 18, CR 1,
// COP 3.5.
TEST(ScopRows, TheRatedRowsOfAFixedSpeedHeatPump) {
    StubPump pump;
    Inputs in;
    in.bivalentMode = false;
    in.load = 26;
    const Outcome o = RateRows(in, pump);
    ASSERT_TRUE(o.error.empty()) << o.error;
    ASSERT_EQ(o.rows.size(), 6u);
    const char* loadPercent[] = {"88", "54", "35", "15"};
    const double binCop[] = {3.0, 3.7917, 4.0, 3.6296}, cap[] = {18, 17.5, 16.3636, 13.3333};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<std::string, 10> cells = o.rows[k].Cells(false);
        EXPECT_EQ(cells[0], loadPercent[k]);
        EXPECT_NEAR(o.rows[k].binCop, binCop[k], 5e-5) << k;
        EXPECT_NEAR(o.rows[k].cap, cap[k], 5e-5) << k;
    }
    EXPECT_EQ(o.rows[0].title, "A  -7");
    EXPECT_DOUBLE_EQ(o.tol, -12);
    EXPECT_EQ(o.rows[4].title, "TOL  -12");
    EXPECT_NEAR(o.rows[4].load, 28, 1e-12);
    EXPECT_EQ(o.rows[4].Cells(false)[0], "N/A");  // beyond the design load: not applicable
    EXPECT_NEAR(o.tbiv, -2, 1e-12);
    EXPECT_EQ(o.rows[5].title, "Tbiv  -2.0");
    EXPECT_NEAR(o.rows[5].binCop, 3.5, 1e-12);
    EXPECT_EQ(pump.finished, 1);
}

TEST(ScopRows, TheDesignLoadFromTheBivalentPoint) {
    // 8 kW at Tbiv 2 degC in the average season: 8 x 26 / 14 = 14.857 kW
    StubPump pump;
    pump.rating = [](double, double, double) { return Rating{0, 8, 3, 8 / 3.0, 0}; };
    Inputs in;
    in.bivalent = 2;
    Outcome o = RateRows(in, pump);
    EXPECT_NEAR(o.designLoad, 14.8571, 5e-5);
    EXPECT_DOUBLE_EQ(o.tbiv, 2);
    // a failed rating there stops with the error; a bivalent point is held below 16 degC
    pump.rating = [](double, double, double) { return Rating{-4, 0, 0, 0, 0}; };
    o = RateRows(in, pump);
    EXPECT_FALSE(o.error.empty());
    EXPECT_TRUE(o.rows.empty());
    EXPECT_EQ(pump.finished, 2);  // given back after the failure too
    pump.rating = [](double, double, double) { return Rating{0, 8, 3, 8 / 3.0, 0}; };
    in.bivalent = 16;
    o = RateRows(in, pump);
    EXPECT_DOUBLE_EQ(o.tbiv, 15);
    EXPECT_TRUE(std::isfinite(o.designLoad));
}

TEST(ScopRows, TheOperatingLimit) {
    StubPump pump;
    Inputs in;
    in.bivalentMode = false;
    const struct {
        double lowest;
        bool found;
        double tol;
        double highest = 100;
    } cases[] = {{-29, true, -29},    // still inside at -29 ...
                 {-40, true, -29},    // ... and further: -30 itself is never tried
                 {-12, true, -12},
                 {-3.5, true, -3},    // coarse steps 15, 10, 5, 0 then whole degrees down
                 {-29, false, 0, -27},  // open only at -29 .. -27: the 5 K steps never land there
                 {20, false, 0}};     // no point inside
    for (const auto& c : cases) {
        pump.lowest = c.lowest;
        pump.highest = c.highest;
        pump.finished = 0;
        const Outcome o = RateRows(in, pump);
        if (c.found) {
            EXPECT_TRUE(o.error.empty()) << c.lowest;
            EXPECT_DOUBLE_EQ(o.tol, c.tol) << c.lowest;
        } else {
            EXPECT_EQ(o.error, "Bad TOL");
            EXPECT_LE(o.rows.size(), 4u);  // no TOL row, nothing rated from it
        }
        EXPECT_EQ(pump.finished, 1) << c.lowest;  // a variable speed given back in every case
    }
}

TEST(ScopRows, ABrineHeatPumpsLimitIsItsBrineNotTheOutdoorAir) {
    // an envelope open from -5 degC at the source: the brine at 0 degC is always inside
    StubPump pump;
    pump.air = false;
    pump.lowest = -5;
    Inputs in;
    in.bivalentMode = false;
    in.load = 10;
    const Outcome o = RateRows(in, pump);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_DOUBLE_EQ(o.tol, -29);
    EXPECT_DOUBLE_EQ(o.rows[0].source, 0);
}

TEST(ScopRows, AHeatPumpThatMeetsTheLoadDownToItsLimitHasItsBivalentPointThere) {
    // 18 kW at every row for a design load of 5 kW: the crossing would lie far below TOL (-12)
    StubPump pump;
    Inputs in;
    in.bivalentMode = false;
    in.load = 5;
    const Outcome o = RateRows(in, pump);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_DOUBLE_EQ(o.tbiv, -12);
    EXPECT_TRUE(o.rows[5].Rated());
}

TEST(ScopRows, AVariableSpeedHeatPumpMeetsEachRowsLoadAndHasNoBivalentRow) {
    StubPump pump;
    pump.variable = true;
    pump.rating = [](double, double, double load) { return Rating{0, load, 4, load / 4, 1800 + 100 * load}; };
    Inputs in;
    in.bivalentMode = true;  // not for a variable-speed heat pump
    in.load = 13;
    const Outcome o = RateRows(in, pump);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_FALSE(o.tbivRow);
    EXPECT_EQ(o.rows.size(), 5u);
    EXPECT_DOUBLE_EQ(o.designLoad, 13);
    EXPECT_NEAR(pump.loads[1], 13 * 14 / 26.0, 1e-12);  // B's load asked of the speed search
    EXPECT_EQ(o.rows[1].Cells(true)[4], "7.00 @ 41.67 Hz");  // 2500 rpm
    EXPECT_EQ(pump.finished, 1);  // its speed given back
}

TEST(ScopRows, BinCopAndTheCrCap) {
    // CR 0.5, COP 4, Cc 0.9: 4 x 0.5 / 0.55 = 3.6364; a heat pump short of the load: CR 1, COP 4;
    // Cc 1: the COP itself
    const struct {
        double load, capacity, cc, binCop;
    } cases[] = {{9, 18, 0.9, 3.6364}, {40, 18, 0.9, 4.0}, {9, 18, 1.0, 4.0}};
    for (const auto& c : cases) {
        StubPump pump;
        pump.rating = [&c](double, double, double) { return Rating{0, c.capacity, 4, c.capacity / 4, 0}; };
        Inputs in;
        in.bivalentMode = false;
        in.cycling = c.cc;
        in.load = c.load * 26 / 9;  // the load at C
        const Outcome o = RateRows(in, pump);
        ASSERT_TRUE(o.error.empty());
        EXPECT_NEAR(o.rows[2].binCop, c.binCop, 5e-5) << c.load;
    }
}

TEST(ScopRows, TheBivalentPointFromTheLoadAlongEachBranch) {
    // the average season's loads for a design load of 26 kW: A 23, B 14, C 9, D 4 kW; the capacity
    // at each rated point is the test's, -1 elsewhere (TOL and Tbiv rows)
    const struct {
        std::array<double, 4> capacity;
        double tbiv;
        const char* why;
    } cases[] = {
        {{18, 18, 18, 18}, -2, "between A (d 5) and B (d -4): -7 + 5/9 x 9"},
        {{3, 3, 3, 3}, 13, "short even at D (d 6 at C, 1 at D): along C-D, 7 + 6/5 x 5"},
        {{30, 30, 30, 30}, -14, "enough at A already (d -7 at A, -16 at B): below A along A-B, -7 - 7/9 x 9"},
        {{23, 10, 10, 10}, -7, "no gap at A"},
        {{20, 12, 9, 2}, 7, "no gap at C"},
        {{20, 12, 8, 5}, 9.5, "between C (d 1) and D (d -1)"},
    };
    for (const auto& c : cases) {
        StubPump pump;
        pump.rating = [&c](double source, double, double) {
            for (std::size_t k = 0; k < 4; ++k)
                if (source == kRatedTemps[k]) return Rating{0, c.capacity[k], 3, c.capacity[k] / 3, 0};
            return Rating{0, 10, 3, 10 / 3.0, 0};
        };
        pump.lowest = -20;
        Inputs in;
        in.bivalentMode = false;
        in.load = 26;
        const Outcome o = RateRows(in, pump);
        ASSERT_TRUE(o.error.empty()) << c.why;
        EXPECT_NEAR(o.tbiv, c.tbiv, 1e-9) << c.why;
    }
}

TEST(ScopRows, TheWarmerSeasonHasNoAPointForAVariableOutlet) {
    StubPump pump;
    Inputs in;
    in.climate = kWarmer;
    in.variableOutlet = true;
    in.bivalentMode = false;
    const Outcome o = RateRows(in, pump);
    ASSERT_TRUE(o.error.empty());
    EXPECT_FALSE(o.rows[0].Rated());
    EXPECT_EQ(o.rows[0].Cells(false)[4], "0*");
    EXPECT_TRUE(o.rows[1].Rated());
    EXPECT_DOUBLE_EQ(o.rows[1].outlet, 55);  // B of High (55)
}

// Rows set by hand: TOL -12, A..D at -7, 2, 7, 12, Tbiv; values v.
Outcome HandRows(double tol, std::array<double, 4> v, double vTol, std::optional<std::pair<double, double>> tbiv) {
    Outcome o;
    o.designLoad = 26;
    o.tol = tol;
    for (std::size_t k = 0; k < 4; ++k) {
        Row r;
        r.outdoor = kRatedTemps[k];
        r.cap = r.binCop = v[k];
        o.rows.push_back(r);
    }
    Row t;
    t.outdoor = tol;
    t.cap = t.binCop = vTol;
    o.rows.push_back(t);
    o.tbivRow = tbiv.has_value();
    if (tbiv) {
        Row b;
        b.outdoor = o.tbiv = tbiv->first;
        b.cap = b.binCop = tbiv->second;
        o.rows.push_back(b);
    }
    return o;
}

TEST(ScopInterpolation, EveryBranch) {
    // A 3.0, B 3.79167, C 4.0, D 3.62963, TOL -12 2.5, Tbiv -2 3.5 (the rows above)
    const Outcome o = HandRows(-12, {3.0, 3.79167, 4.0, 3.62963}, 2.5, std::pair{-2.0, 3.5});
    const struct {
        double t, v;
        const char* why;
    } cases[] = {
        {-13, 0, "below TOL"},
        {-10, 2.7, "TOL to A: 2.5 + 2/5 x 0.5"},
        {-4, 3.3, "A to Tbiv, Tbiv in place of B: 3 + 3/5 x 0.5"},
        {-2, 3.5, "Tbiv itself"},
        {0, 3.645835, "Tbiv to B, Tbiv in place of A: 3.5 + 2/4 x 0.29167"},
        {5, 3.916668, "B to C: 3.79167 + 3/5 x 0.20833"},
        {14, 3.481482, "beyond D along C-D: 4 - 7/5 x 0.37037"},
    };
    for (const auto& c : cases) EXPECT_NEAR(InterpolatedCop(o, c.t), c.v, 5e-6) << c.why;

    // a bivalent point between TOL and A takes A's place below it and TOL's above it
    const Outcome cold = HandRows(-12, {3.0, 4, 5, 6}, 2.0, std::pair{-10.0, 2.6});
    EXPECT_NEAR(InterpolatedCop(cold, -11), 2.3, 1e-12);   // TOL to Tbiv
    EXPECT_NEAR(InterpolatedCop(cold, -8.5), 2.8, 1e-12);  // Tbiv to A
    // a bivalent point between C and D takes C's place beyond D: (9, 7) to D (12, 6), at 15: 5
    const Outcome mild = HandRows(-12, {1, 4, 5, 6}, 0.5, std::pair{9.0, 7.0});
    EXPECT_NEAR(InterpolatedCap(mild, 15), 5.0, 1e-12);
    // an extrapolation below nothing is nothing: C 5, D 1 at 15 would be -1.4
    const Outcome falling = HandRows(-12, {1, 4, 5, 1}, 0.5, std::nullopt);
    EXPECT_DOUBLE_EQ(InterpolatedCap(falling, 15), 0);
    // a TOL above A takes A's place between A and B: TOL 0 (value 2), B 4: at 1, 3
    const Outcome high = HandRows(0, {1, 4, 5, 6}, 2, std::nullopt);
    EXPECT_NEAR(InterpolatedCap(high, 1), 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(InterpolatedCap(high, -1), 0);
    // a bivalent point above D: D to Tbiv (D 6 at 12, Tbiv 8 at 14), then along D-Tbiv beyond
    const Outcome warm = HandRows(-12, {1, 4, 5, 6}, 0.5, std::pair{14.0, 8.0});
    EXPECT_NEAR(InterpolatedCap(warm, 13), 7.0, 1e-12);
    EXPECT_NEAR(InterpolatedCap(warm, 15), 9.0, 1e-12);
    // without a bivalent row (variable speed) beyond D along C-D: 6 + 3 x 1/5 = 6.6 at 15
    const Outcome variable = HandRows(-12, {1, 4, 5, 6}, 0.5, std::nullopt);
    EXPECT_NEAR(InterpolatedCap(variable, 15), 6.6, 1e-12);
    EXPECT_NEAR(InterpolatedCap(variable, 4.5), 4.5, 1e-12);
}

// A season of three bins, the rows above (CAP TOL 18, A 18, B 17.5, C 16.3636; COP as above),
// design load 26 kW, average season (Tdesignh -10):
//   -14 degC, 2 h: demand 30, below TOL: capacity 0, all 30 from the back-up heater;
//                  heat 60, power 2 x 30 = 60, back-up 60
//   -10 degC, 3 h: demand 26, CAP 18, back-up 8, COP 2.7: power ((26 - 8) / 2.7 + 8) x 3 = 44;
//                  heat 78, back-up 24, the heat pump's own 3 x 18 / 2.7 = 20
//     5 degC, 4 h: demand 11, CAP 17.5 - 3/5 x 1.13636 = 16.81818, no back-up, COP 3.916668:
//                  power 4 x 11 / 3.916668 = 11.23404; heat 44
//   heat 182, power 115.23404: SCOPon 1.57942; direct (60 + 24) / 182 = 46.1538 %
TEST(ScopBins, ASmallSeasonByHand) {
    Outcome o = HandRows(-12, {3.0, 3.79167, 4.0, 3.62963}, 2.5, std::pair{-2.0, 3.5});
    const double caps[] = {18, 17.5, 16.3636, 13.3333};
    for (std::size_t k = 0; k < 4; ++k) o.rows[k].cap = caps[k];
    o.rows[4].cap = 18;
    o.rows[5].cap = 18;
    std::array<int, kSeasonBins> hours{};
    hours[static_cast<std::size_t>(-14 - kLowestBin)] = 2;
    hours[static_cast<std::size_t>(-10 - kLowestBin)] = 3;
    hours[static_cast<std::size_t>(5 - kLowestBin)] = 4;
    Inputs in;
    RunBins(in, o, &hours);
    ASSERT_TRUE(o.calculated);
    ASSERT_EQ(o.bins.size(), 46u);
    const Bin& cold = o.bins[static_cast<std::size_t>(-14 - kLowestBin)];
    EXPECT_EQ(cold.number, 17);
    EXPECT_DOUBLE_EQ(cold.capacity, 0);
    EXPECT_DOUBLE_EQ(cold.power, 60);
    const Bin& design = o.bins[static_cast<std::size_t>(-10 - kLowestBin)];
    EXPECT_NEAR(design.power, 44, 1e-4);
    EXPECT_NEAR(design.netPower, 20, 1e-4);
    EXPECT_NEAR(o.heatDemand, 182, 1e-9);
    EXPECT_NEAR(o.power, 115.23404, 5e-4);
    EXPECT_NEAR(o.scopOn, 1.57942, 5e-5);
    EXPECT_NEAR(o.directPercent, 46.1538, 5e-5);
    // a bin without hours has no demand
    EXPECT_DOUBLE_EQ(o.bins[0].demand, 0);
}

TEST(ScopBins, NothingFromAnUndefinedTol) {
    StubPump pump;
    pump.lowest = 40;
    Inputs in;
    Outcome o = RateRows(in, pump);
    RunBins(in, o);
    EXPECT_FALSE(o.calculated);
    EXPECT_EQ(o.scopOn, 0);
    const std::string log = LogText(in, o, "stub", LogTexts{"SCOPon", "Outlet Fixed", "Error"});
    EXPECT_NE(log.find("Error Bad TOL"), std::string::npos) << log;
}

TEST(ScopBins, TheLogsTotalsStandUnderTheirColumns) {
    StubPump pump;
    Inputs in;
    in.bivalentMode = false;
    in.load = 26;
    Outcome o = RateRows(in, pump);
    RunBins(in, o);
    const std::string log = LogText(in, o, "stub", LogTexts{"SCOPon", "Outlet Fixed", "Error"});
    const auto header = log.find("Bin\tAmb");
    const auto header_tabs = std::count(log.begin() + header, log.begin() + log.find('\n', header), '\t');
    EXPECT_EQ(header_tabs, 9);
    // the line after the 46 bins: seven tabs, then Heat Demand, Power and Net Power
    std::size_t at = log.find('\n', header) + 1;
    for (int k = 0; k < kSeasonBins; ++k) at = log.find('\n', at) + 1;
    EXPECT_EQ(log.compare(at, 8, "\t\t\t\t\t\t\t "), 0) << log.substr(at, 80);
}

}  // namespace
}  // namespace kelvra::seasonal::scop
