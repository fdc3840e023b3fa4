// Every option of a maker's rating data that the compressor model reads is carried by a shipped
// model, so that each is exercised end to end (database, window, tables, command line); the
// README names a model for each. Each option is then checked on its shipped model at one point,
// with the expected value worked out here from the rating data and the refrigerant's properties.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "compressor_step.hpp"
#include "rating_data.hpp"
#include "shipped_database.hpp"

namespace kelvra::catalogue {
namespace {

namespace q = quantity;
using compressor_detail::AbsoluteTemperatureForm;
using compressor_detail::EN12900;

// A rating option and whether a compressor record carries it.
struct RatingOption {
    const char* name;
    std::function<bool(const TComp&, const TcrateObj&)> carries;
};

bool Kind(const TcrateObj& a, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (a.RatingModelKind() == k) return true;
    return false;
}

bool Efficiency(const TcrateObj& a) {
    return Kind(a, {0, 10});
}

bool SpeedSet(const TcrateObj& a, int set) {
    const TrpmObject* rpm = a.SpeedPolynomials();
    if (rpm == nullptr || rpm->Kind() == TrpmObject::kInverterKind) return false;
    for (int k = 1; k <= 10; ++k)
        if (rpm->Coefficient(set, k) != 0.0) return true;
    return false;
}

ModelStatus Rate(TComp& c, double evap, double cond);

// Whether an efficiency-model compressor reports its motor power limit somewhere on a grid over
// its envelope's extent (at its rated suction state).
bool ReachesItsMotorLimit(TComp& c) {
    double yMin = 0, yMax = 0, xMax = 0, xMin = 0;
    if (!(c.ratingSetA->MotorPowerLimit() > 0) || !c.EnvelopeBounds(yMin, yMax, xMax, xMin)) return false;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j)
            if (Rate(c, xMin + i * (xMax - xMin) / 6, yMin + j * (yMax - yMin) / 6) == model_status::MotorLimit)
                return true;
    return false;
}

const std::vector<RatingOption>& Options() {
    static const std::vector<RatingOption> options = {
        {"option word 4", [](const TComp&, const TcrateObj& a) { return a.OptionWord() == 4; }},
        {"option word 8", [](const TComp&, const TcrateObj& a) { return a.OptionWord() == 8; }},
        {"option bit 3 without 4 or 8",
         [](const TComp&, const TcrateObj& a) { return (a.OptionWord() & 8u) && a.OptionWord() != 8; }},
        {"option bit 3 with vapour injection",
         [](const TComp& c, const TcrateObj& a) { return (a.OptionWord() & 8u) && c.HasVapourInjection(); }},
        {"option bit 0", [](const TComp&, const TcrateObj& a) { return (a.OptionWord() & 1u) != 0; }},
        {"option bit 4", [](const TComp&, const TcrateObj& a) { return (a.OptionWord() & 16u) != 0; }},
        {"technology code 1", [](const TComp&, const TcrateObj& a) { return a.TechnologyCode() == 1; }},
        {"technology code 9", [](const TComp&, const TcrateObj& a) { return a.TechnologyCode() == 9; }},
        {"technology code 2 on EN 12900 data",
         [](const TComp&, const TcrateObj& a) { return a.TechnologyCode() == 2 && Kind(a, {2}); }},
        {"technology code 2 on the efficiency model",
         [](const TComp&, const TcrateObj& a) { return a.TechnologyCode() == 2 && Kind(a, {0}); }},
        {"capacity factor up to 1.1",
         [](const TComp& c, const TcrateObj&) { return c.capacityFactor > 1.0f && c.capacityFactor <= 1.1f; }},
        {"capacity factor above 1.1", [](const TComp& c, const TcrateObj&) { return c.capacityFactor > 1.1f; }},
        {"power factor", [](const TComp& c, const TcrateObj&) { return c.powerFactorMultiplier != 1.0f; }},
        {"capacity in W on EN 12900 data",
         [](const TComp&, const TcrateObj& a) { return Kind(a, {2}) && a.CapacityInWatts(); }},
        {"dew-point polynomials on R407C",
         [](const TComp& c, const TcrateObj& a) { return a.PolynomialsDewBased() && c.refrigerant->name == "R407C"; }},
        {"degF and Btu/h with vapour injection",
         [](const TComp&, const TcrateObj& a) { return Kind(a, {3, 4}) && a.TemperaturesInFahrenheit(); }},
        {"vapour injection on R404A",
         [](const TComp& c, const TcrateObj&) { return c.HasVapourInjection() && c.refrigerant->name == "R404A"; }},
        {"vapour injection on R407C",
         [](const TComp& c, const TcrateObj&) { return c.HasVapourInjection() && c.refrigerant->name == "R407C"; }},
        {"mass flow in kg/s", [](const TComp&, const TcrateObj& a) { return Kind(a, {4}) && a.MassFlowUnit() == 0; }},
        {"mass flow in lb/h", [](const TComp&, const TcrateObj& a) { return Kind(a, {4}) && a.MassFlowUnit() == 1; }},
        {"mass flow in g/s", [](const TComp&, const TcrateObj& a) { return Kind(a, {4}) && a.MassFlowUnit() == 2; }},
        {"volumetric-efficiency form 1", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.DataFlags() == 1; }},
        {"volumetric-efficiency form 2", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.DataFlags() == 2; }},
        {"volumetric-efficiency form 3", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.DataFlags() == 3; }},
        {"volumetric-efficiency form 4", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.DataFlags() == 4; }},
        {"volumetric-efficiency form 5", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.DataFlags() == 5; }},
        {"power-loss form 1", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.PowerUnit() == 1; }},
        {"power-loss form 2", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.PowerUnit() == 2; }},
        {"power-loss form 3", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.PowerUnit() == 3; }},
        {"power-loss form 4", [](const TComp&, const TcrateObj& a) { return Efficiency(a) && a.PowerUnit() == 4; }},
        {"power-loss flag bit 0",
         [](const TComp&, const TcrateObj& a) { return Efficiency(a) && (a.PowerLossFlags() & 1u); }},
        {"power-loss flag bit 1",
         [](const TComp&, const TcrateObj& a) { return Efficiency(a) && (a.PowerLossFlags() & 2u); }},
        {"speed polynomial sets 3 and 4",
         [](const TComp&, const TcrateObj& a) { return Kind(a, {3}) && SpeedSet(a, 3) && SpeedSet(a, 4); }},
        {"speed polynomials on the absolute-temperature model",
         [](const TComp&, const TcrateObj& a) { return Kind(a, {1}) && SpeedSet(a, 1) && SpeedSet(a, 2); }},
        {"volumetric-efficiency scale 1.2 by default",
         [](const TComp& c, const TcrateObj& a) {
             return c.refrigerantNumber == 5 && std::fabs(a.VolumetricEfficiencyScale() - 1.2f) < 1e-6f;
         }},
        {"motor power limit inside the envelope",
         [](const TComp& c, const TcrateObj& a) { return Efficiency(a) && ReachesItsMotorLimit(const_cast<TComp&>(c)); }},
    };
    return options;
}

// The README's table of the options and the model that carries each: rows "| option | model |"
// of its section on the sample catalogue's rating options.
std::map<std::string, std::string> ReadmeOptions() {
    std::ifstream in(testing::kSourceFolder / ".." / ".." / "README.md");
    std::map<std::string, std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Rating options on the sample models";
        if (!inSection || line.rfind("| ", 0) != 0) continue;
        const std::size_t cell = line.find(" | `");
        const std::size_t open = cell == std::string::npos ? cell : cell + 4;
        const std::size_t close = open == std::string::npos ? open : line.find('`', open);
        if (close == std::string::npos) continue;
        rows[line.substr(2, cell - 2)] = line.substr(open, close - open);
    }
    return rows;
}

TEST_F(ShippedDatabase, EveryRatingOptionIsCarriedByAShippedModel) {
    const std::map<std::string, std::string> readme = ReadmeOptions();
    ASSERT_FALSE(readme.empty()) << "no table of rating options in the README";
    std::set<std::string> names;
    for (const RatingOption& option : Options()) {
        names.insert(option.name);
        std::set<std::string> carriers;
        for (const auto& c : Store().Compressors())
            if (c->ratingSetA != nullptr && option.carries(*c, *c->ratingSetA)) carriers.insert(c->name);
        EXPECT_FALSE(carriers.empty()) << "no shipped model carries " << option.name;
        const auto row = readme.find(option.name);
        if (row == readme.end()) {
            ADD_FAILURE() << "the README names no model for " << option.name;
            continue;
        }
        EXPECT_TRUE(carriers.count(row->second)) << "the README names " << row->second << " for " << option.name
                                                 << ", which does not carry it";
    }
    for (const auto& [name, model] : readme) EXPECT_TRUE(names.count(name)) << "the README lists " << name;
}

// --- each option at one point ---

struct Point {
    double evap = 5, cond = 50;
    double superheat = 10;
    double returnGas = 0;  // degC; 0: superheat
    double subcooling = 0;
};

// Evaluates a record at a point; the record keeps its results.
ModelStatus Rate(TComp& c, const Point& p, std::int32_t speed = 0) {
    OperatingConditions oc;
    oc.evapTemp = p.evap;
    oc.condTemp = p.cond;
    oc.superheat = p.superheat;
    oc.usefulSuperheat = p.superheat;
    oc.useSGR = p.returnGas != 0;
    oc.suctionGasReturn = p.returnGas;
    oc.subcooling = p.subcooling;
    if (Resolve(oc, c.refrigerant) != ResolveOk) return -100;
    c.SetLoad(100);
    c.SetSpeed(speed != 0 ? speed : c.NominalSpeed());
    return c.Evaluate(oc, ActivityMode::Compressors);
}

// At the record's rated suction state and subcooling.
ModelStatus Rate(TComp& c, double evap, double cond) {
    const TcrateObj& a = *c.ratingSetA;
    Point p{evap, cond, 10, 0, a.RatedSubcooling()};
    if (a.RatedAtSuperheat())
        p.superheat = a.RatedSuctionValue();
    else
        p.returnGas = a.RatedSuctionValue();
    return Rate(c, p);
}

class RatingOptionAtAPoint : public ShippedDatabase {
  protected:
    TComp& Get(const char* model, const char* refrigerant, int supply = 1) {
        TComp* c = Compressor(model, refrigerant, supply);
        EXPECT_NE(c, nullptr) << model << " " << refrigerant;
        if (c == nullptr) throw std::runtime_error("no record");
        return *c;
    }
};

constexpr double kClose = 1e-9;  // relative: the same arithmetic

// Option word 4: the ratings include the subcooling; any other subcooling changes nothing.
TEST_F(RatingOptionAtAPoint, OptionWord4CountsNoSubcooling) {
    TComp& c = Get("KSA-044", "R410A");
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 0}), 0);
    const double plain = c.Result(q::CoolingCapacity);
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 6}), 0);
    EXPECT_NEAR(c.Result(q::CoolingCapacity) / plain, 1.0, kClose);
}

// Option words 8 and 9 (bit 3): up to 3 K of subcooling counts. From 0 to 3 K the capacity grows
// with the liquid enthalpy at the same mass flow; 10 K counts as 3 K.
TEST_F(RatingOptionAtAPoint, OptionBit3CountsUpToThreeKelvinOfSubcooling) {
  for (const char* model : {"KSA-054", "KSA-066"}) {  // option words 8 and 9
    SCOPED_TRACE(model);
    TComp& c = Get(model, "R410A");
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 0}), 0);
    const double plain = c.Result(q::CoolingCapacity);
    Trefrigerant& ref = *c.refrigerant;
    const double ps = ref.DewPressure(5), pd = ref.DewPressure(50);
    const double hSuction = ref.VapourEnthalpy(ps, 15);
    const double expected =
        plain * (hSuction - ref.LiquidEnthalpy(pd, 47)) / (hSuction - ref.LiquidEnthalpy(pd, 50));
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 3}), 0);
    EXPECT_NEAR(c.Result(q::CoolingCapacity) / expected, 1.0, 1e-6);
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 10}), 0);
    EXPECT_NEAR(c.Result(q::CoolingCapacity) / expected, 1.0, 1e-6);
  }
}

// Option bit 0: the discharge temperature is the isentropic one.
TEST_F(RatingOptionAtAPoint, OptionBit0GivesTheIsentropicDischargeTemperature) {
    TComp& c = Get("KSA-066", "R410A");
    ASSERT_EQ(Rate(c, {0, 45, 10, 0, 0}), 0);
    Trefrigerant& ref = *c.refrigerant;
    const double ps = ref.DewPressure(0), pd = ref.DewPressure(45);
    const double Tis = ref.IsentropicTemperature(pd, ps, 60.0, 10.0);
    // the same entropy as the suction gas
    EXPECT_NEAR(ref.VapourEntropy(pd, Tis), ref.VapourEntropy(ps, 10.0), 1e-4);
    EXPECT_NEAR(c.Result(q::DischargeTemp), Tis, 1e-6);
    // and the isentropic efficiency is then 100 % of the isentropic work over the real one
    const double hIs = ref.VapourEnthalpy(pd, Tis) - ref.VapourEnthalpy(ps, 10.0);
    const double m = c.Result(q::MassFlow) / 1000.0;
    EXPECT_NEAR(c.Result(q::IsentropicEfficiency), 100.0 * m * hIs / c.Result(q::PowerInput), 1e-6);
}

// Option bit 4: the discharge temperature is capped at 145 degC, and the heat rejection and
// heating capacity are those of vapour at 145 degC and the discharge pressure, not those of the
// energy balance, which lies well above it there.
TEST_F(RatingOptionAtAPoint, OptionBit4CapsTheDischargeAndRejectsTheHeatOfTheCappedVapour) {
    TComp& c = Get("KVH-160", "R32");
    ASSERT_GE(Rate(c, {-22, 40, 5, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(c.Result(q::DischargeTemp), 145.0);
    Trefrigerant& ref = *c.refrigerant;
    const double ps = c.Result(q::SuctionPressure), pd = c.Result(q::DischargePressure);
    const double m = c.Result(q::MassFlow) / 1000.0;
    const double hCapped = ref.VapourEnthalpy(pd, 145.0);
    const double hSaturatedLiquid = ref.LiquidEnthalpy(pd, 40.0);
    const double hLiquid = ref.LiquidEnthalpy(pd, c.Result(q::LiquidTemp));
    EXPECT_NEAR(c.Result(q::HeatRejection),
                m * (hCapped - hSaturatedLiquid) + c.Result(q::EconomiserCapacity), 1e-6);
    EXPECT_NEAR(c.Result(q::HeatingCapacity), m * (hCapped - hLiquid), 1e-6);
    const double hEnergyBalance = ref.VapourEnthalpy(ps, -17.0) + 0.95 * c.Result(q::PowerInput) / m;
    EXPECT_GT(hEnergyBalance - hCapped, 5.0);  // kJ/kg: the cap is in force here
}

// Bit 3 with vapour injection: up to 5.6 K of subcooling counts.
TEST_F(RatingOptionAtAPoint, OptionBit3WithInjectionCountsUpToFivePointSixKelvin) {
    TComp& c = Get("KVH-160", "R410A");
    ASSERT_GE(Rate(c, {-5, 45, 5, 0, 5.6}), 0);
    const double capped = c.Result(q::CoolingCapacity);
    ASSERT_GE(Rate(c, {-5, 45, 5, 0, 9}), 0);
    EXPECT_NEAR(c.Result(q::CoolingCapacity) / capped, 1.0, kClose);
    ASSERT_GE(Rate(c, {-5, 45, 5, 0, 3}), 0);
    EXPECT_LT(c.Result(q::CoolingCapacity), capped);
}

// Technology code 1: the model shows no current.
TEST_F(RatingOptionAtAPoint, TechnologyCode1HidesTheCurrent) {
    EXPECT_TRUE(Get("KSA-085", "R410A").HidesCurrent());
    EXPECT_FALSE(Get("KSA-095", "R410A").HidesCurrent());
}

// Technology code 9: more superheat leaves the volume flow as rated; the mass flow falls with
// the suction gas's specific volume alone.
TEST_F(RatingOptionAtAPoint, TechnologyCode9KeepsTheVolumeFlow) {
    TComp& c = Get("KSA-105", "R410A");
    Trefrigerant& ref = *c.refrigerant;
    const double ps = ref.DewPressure(5);
    ASSERT_EQ(Rate(c, {5, 50, 10, 0, 0}), 0);
    const double rated = c.Result(q::MassFlow);
    ASSERT_EQ(Rate(c, {5, 50, 20, 0, 0}), 0);
    EXPECT_NEAR(c.Result(q::MassFlow) / (rated * ref.VapourVolume(ps, 15) / ref.VapourVolume(ps, 25)), 1.0, 1e-9);
}

// Capacity and power factors: a derived model rates as its sibling times its factors; above 1.1
// the capacity factor also stands for an enlarged displacement.
TEST_F(RatingOptionAtAPoint, RecordFactorsScaleTheSiblingsRatings) {
    struct Case {
        const char* model;
        const char* sibling;
        double capacity, power, displacement;
    };
    for (const Case& k :
         {Case{"KSA-080", "KSA-075", 1.05, 1.03, 1.05}, Case{"KSA-210", "KSA-190", 1.2069, 1.2069, 1.2069}}) {
        SCOPED_TRACE(k.model);
        TComp& derived = Get(k.model, "R407C");
        TComp& sibling = Get(k.sibling, "R407C");
        ASSERT_EQ(Rate(sibling, {5, 50, 10, 0, 0}), 0);
        ASSERT_EQ(Rate(derived, {5, 50, 10, 0, 0}), 0);
        // the record's factors are single-precision numbers
        EXPECT_NEAR(derived.Result(q::CoolingCapacity) / sibling.Result(q::CoolingCapacity), k.capacity, 1e-6);
        EXPECT_NEAR(derived.Result(q::PowerInput) / sibling.Result(q::PowerInput), k.power, 1e-6);
        EXPECT_NEAR(derived.Displacement() / sibling.Displacement(), k.displacement, 1e-6);
        // its data's current follows the power, so the motor's power factor is its sibling's
        EXPECT_NEAR(derived.Result(q::PowerFactor), sibling.Result(q::PowerFactor), 0.01);
    }
}

// EN 12900 data of a heat-pump scroll in dew temperatures on R407C (with technology code 2):
// at the rated superheat and subcooling the capacity is the polynomial of the dew temperatures.
TEST_F(RatingOptionAtAPoint, DewPolynomialsOnR407CTakeTheDewTemperatures) {
    TComp& c = Get("KSP-140", "R407C");
    ASSERT_EQ(c.ratingSetA->TechnologyCode(), 2);
    Trefrigerant& ref = *c.refrigerant;
    double pd = 0, ps = 0;
    ref.MidTemperaturesToPressures(4.0, 45.0, -5.0, pd, ps);
    const double teDew = ref.DewTemperature(ps), tcDew = ref.DewTemperature(pd);
    ASSERT_EQ(Rate(c, {-5, 45, 5, 0, 4}), 0);
    const double expected = EN12900(c.ratingSetA->Coefficients(CoefficientBlock::A), teDew, tcDew);
    EXPECT_NEAR(c.Result(q::CoolingCapacity) / expected, 1.0, 1e-6);
}

// Capacity in W: the polynomial's value over 1000.
TEST_F(RatingOptionAtAPoint, CapacityInWattsIsReadInKilowatts) {
    TComp& c = Get("KFR-9", "R134a", 2);
    const TcrateObj& a = *c.ratingSetA;
    ASSERT_TRUE(a.CapacityInWatts());
    const Point p{-10, 45, a.RatedAtSuperheat() ? a.RatedSuctionValue() : 10.0,
                  a.RatedAtSuperheat() ? 0.0 : a.RatedSuctionValue(), a.RatedSubcooling()};
    ASSERT_EQ(Rate(c, p), 0);
    EXPECT_NEAR(c.Result(q::CoolingCapacity), EN12900(a.Coefficients(CoefficientBlock::A), -10, 45) / 1000.0, 1e-9);
}

// Vapour injection in degF and Btu/h with the mass flow in lb/h, and in kg/s: at the rated point
// the capacity is the polynomial in degF over 3412.14 Btu/h per kW, and each model's mass flow
// per displacement is its sibling's in g/s.
TEST_F(RatingOptionAtAPoint, InjectionDataInFahrenheitAndEveryMassFlowUnit) {
    TComp& f = Get("KVR-125", "R507A");
    const TcrateObj& a = *f.ratingSetA;
    ASSERT_TRUE(a.TemperaturesInFahrenheit());
    ASSERT_EQ(Rate(f, {-35, 40, 10, 20, 0}), 0);
    EXPECT_NEAR(f.Result(q::CoolingCapacity),
                EN12900(a.Coefficients(CoefficientBlock::A), -35 * 1.8 + 32, 40 * 1.8 + 32) / 3412.14, 1e-6);
    std::map<std::string, double> perDisplacement;
    for (const char* model : {"KVR-100", "KVR-125", "KVR-160"}) {
        TComp& c = Get(model, "R507A");
        ASSERT_EQ(Rate(c, {-35, 40, 10, 20, 0}), 0) << model;
        perDisplacement[model] = c.Result(q::MassFlow) / c.Displacement();
    }
    EXPECT_NEAR(perDisplacement["KVR-125"] / perDisplacement["KVR-100"], 1.0, 0.02);
    EXPECT_NEAR(perDisplacement["KVR-160"] / perDisplacement["KVR-100"], 1.0, 0.02);
}

// Vapour injection on blends: the economiser works, and the intermediate bubble point lies below
// the intermediate dew point by the blend's glide there.
TEST_F(RatingOptionAtAPoint, VapourInjectionOnBlends) {
    for (const auto& [model, refrigerant, point] :
         {std::tuple{"KVR-100", "R404A", Point{-25, 40, 10, 20, 0}},
          std::tuple{"KVA-065", "R407C", Point{-10, 50, 5, 0, 4}}}) {
        SCOPED_TRACE(model);
        TComp& c = Get(model, refrigerant);
        ASSERT_EQ(Rate(c, point), 0);
        EXPECT_GT(c.Result(q::EconomiserCapacity), 0.05 * c.Result(q::CoolingCapacity));
        Trefrigerant& ref = *c.refrigerant;
        const double sat = c.Result(q::IntermediateSatTemp), bubble = c.Result(q::IntermediateBubbleTemp);
        // On R404A the saturation temperature shown is the dew point; the model finds the
        // intermediate pressure through the mid point of its data, a fraction of the small glide
        // away.
        if (ref.basis == 'D') EXPECT_NEAR(bubble, ref.BubbleTemperature(ref.DewPressure(sat)), 0.3);
        EXPECT_GT(sat - bubble, 0.1);
    }
}

// Speed polynomials with vapour injection: set 3 moves the intermediate temperature and set 4
// the current with the speed, as the rating data give them at the rated point.
TEST_F(RatingOptionAtAPoint, SpeedSets3And4FollowTheSpeed) {
    TComp& c = Get("KVH-180", "R410A");
    const TcrateObj& a = *c.ratingSetA;
    const TrpmObject* rpm = a.SpeedPolynomials();
    ASSERT_NE(rpm, nullptr);
    for (const int n : {1800, 3000, 3600}) {
        SCOPED_TRACE(n);
        ASSERT_GE(Rate(c, {-5, 45, 5, 0, 4}, n), 0);
        const double current = EN12900(a.Coefficients(CoefficientBlock::C), -5, 45) + rpm->Evaluate(4, 45, -5, n);
        EXPECT_NEAR(c.Result(q::Current) / current, 1.0, 1e-6);
    }
}

// Speed polynomials on the absolute-temperature model: capacity and power in W of kelvin
// temperatures, corrected for the speed.
TEST_F(RatingOptionAtAPoint, AbsoluteTemperatureModelWithSpeed) {
    TComp& c = Get("KHR-32", "R404A");
    const TcrateObj& a = *c.ratingSetA;
    const TrpmObject* rpm = a.SpeedPolynomials();
    ASSERT_NE(rpm, nullptr);
    // R404A is rated on its dew points: the model takes the mid points of their pressures.
    Trefrigerant& ref = *c.refrigerant;
    const double ps = ref.DewPressure(-10), pd = ref.DewPressure(45);
    double tcMid = 0, teMid = 0;
    ref.PressuresToMidTemperatures(0.0, pd, ps, tcMid, teMid);
    const double Tc = tcMid + 273.15, Te = teMid + 273.15;
    for (const int n : {1800, 3000, 3600}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Rate(c, {-10, 45, 10, 20, 0}, n), 0);
        const double P = (AbsoluteTemperatureForm(a.Coefficients(CoefficientBlock::B), Tc, Te, pd, ps) +
                          rpm->Evaluate(2, Tc, Te, n)) / 1000.0;
        EXPECT_NEAR(c.Result(q::PowerInput) / P, 1.0, 1e-6);
    }
}

// The volumetric-efficiency scale is left unset on R407C in family 13: the compressor model
// takes 1.2, and the suction correction follows it.
TEST_F(RatingOptionAtAPoint, VolumetricScaleDefaultsTo1Point2) {
    TComp& c = Get("KVA-065", "R407C");
    EXPECT_FLOAT_EQ(c.ratingSetA->VolumetricEfficiencyScale(), 1.2f);
    EXPECT_FLOAT_EQ(Get("KVA-065", "R410A").ratingSetA->VolumetricEfficiencyScale(), 1.0f);
    // 8 K more superheat: the mass flow follows the suction volume and the corrected
    // volumetric efficiency of the scaled rated one.
    Trefrigerant& ref = *c.refrigerant;
    ASSERT_EQ(Rate(c, {-10, 50, 5, 0, 4}), 0);
    const double rated = c.Result(q::MassFlow), lambda = c.Result(q::VolumetricEfficiency) / 100.0;
    const double ps = c.Result(q::SuctionPressure), teDew = ref.DewTemperature(ps);
    ASSERT_EQ(Rate(c, {-10, 50, 13, 0, 4}), 0);
    const double f = SuctionTemperatureRatio(teDew + 13, teDew + 5, 1.2, lambda);
    EXPECT_NEAR(c.Result(q::MassFlow) / (rated * f * ref.VapourVolume(ps, teDew + 5) / ref.VapourVolume(ps, teDew + 13)),
                1.0, 1e-6);
}

// A motor power limit inside the envelope: the highest condensing temperatures exceed it.
TEST_F(RatingOptionAtAPoint, MotorLimitIsReachedInsideTheEnvelope) {
    TComp& c = Get("KSR-120", "R404A");
    ASSERT_EQ(Rate(c, {-10, 45, 10, 20, 0}), 0);
    EXPECT_LT(c.Result(q::PowerInput), c.ratingSetA->MotorPowerLimit());
    EXPECT_EQ(Rate(c, {0, 55, 10, 20, 0}), -20);
}

// The efficiency model at its rated point, worked from its coefficients in each of the forms and
// flags the shipped models use: the volumetric efficiency of the data's form, the mass flow it
// gives, and the power as isentropic power, the loss of the loss form and, with technology
// code 2, the built-in volume ratio's loss.
TEST_F(RatingOptionAtAPoint, EfficiencyModelFormsAndFlags) {
    for (const char* model : {"KSR-050", "KSR-065", "KSR-080", "KSR-100"}) {
        SCOPED_TRACE(model);
        TComp& c = Get(model, "R404A");
        const TcrateObj& a = *c.ratingSetA;
        ASSERT_EQ(Rate(c, -10, 45), 0);
        Trefrigerant& ref = *c.refrigerant;
        const double ps = ref.DewPressure(-10), pd = ref.DewPressure(45), r = pd / ps;
        double tcMid = 0, teMid = 0;
        ref.PressuresToMidTemperatures(0.0, pd, ps, tcMid, teMid);
        const auto l = a.Coefficients(CoefficientBlock::A);
        const double form1 = l[0] + l[1] * r + l[2] * r * pd + l[3] * pd;
        double lambda = 0;
        switch (a.DataFlags()) {
            case 1: lambda = form1; break;
            case 2:
                lambda = l[0] + l[1] * r + l[2] * r * pd + l[3] * (45 + 273.15) + l[4] * ps * ps + l[5] * std::sqrt(r);
                break;
            case 3: lambda = l[0] + l[1] * r + l[2] * pd; break;
            case 4: lambda = form1 + l[4] * pd * pd; break;
            default: FAIL() << "form " << a.DataFlags();
        }
        EXPECT_NEAR(c.Result(q::VolumetricEfficiency), 100.0 * lambda, 1e-6);
        const double Vdot = lambda * c.Displacement();
        const double m = Vdot / ref.VapourVolume(ps, 20.0);
        EXPECT_NEAR(c.Result(q::MassFlow), 1000.0 * m, 1e-6);

        auto b = a.Coefficients(CoefficientBlock::B);
        if (a.PowerLossFlags() & 1u) std::swap(b[2], b[3]);
        const double Te = -10 + 273.15, Tc = tcMid + 273.15;
        double loss = 0;
        switch (a.PowerUnit()) {
            case 1: loss = b[0] + b[1] * ps + b[2] * ps * pd + b[3] * pd; break;
            case 2: loss = b[0] + b[1] * Te + b[2] * Te * Tc + b[3] * Tc; break;
            case 3: loss = b[0] + b[1] * ps + b[2] * Te * Tc + b[3] * Tc; break;
            case 4: loss = b[0] + b[1] * ps + b[3] * pd; break;
            default: FAIL() << "loss form " << a.PowerUnit();
        }
        if (a.PowerLossFlags() & 2u) loss /= 1000.0;
        ASSERT_EQ(a.TechnologyCode(), 2);
        const double vi = a.BuiltInVolumeRatio(), kappa = ref.exponent;
        const double builtIn = (1.0 / vi - std::pow(ps / pd, 1.0 / kappa)) * 50.0 * Vdot * (pd - ps * std::pow(vi, kappa));
        const double P = ref.IsentropicPower(m, pd, ps, ref.BubbleTemperature(pd), 20.0) + loss + builtIn;
        EXPECT_NEAR(c.Result(q::PowerInput), P, 1e-6);
    }
}

// Vapour injection over the mass flow in each of its units: at the rated point the intermediate
// temperature is where the liquid's enthalpy, the suction enthalpy less the capacity per mass
// flow of the rating data, puts it, 5 K below the economiser's liquid.
TEST_F(RatingOptionAtAPoint, MassFlowOfInjectionDataInEachUnit) {
    const struct {
        const char* model;
        double toKgPerSecond;
        double toKilowatt;
        bool fahrenheit;
    } kCases[] = {{"KVR-100", 0.001, 1.0, false}, {"KVR-125", 0.000126, 1.0 / 3412.14, true}, {"KVR-160", 1.0, 1.0, false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.model);
        TComp& c = Get(k.model, "R507A");
        const TcrateObj& a = *c.ratingSetA;
        ASSERT_EQ(Rate(c, -35, 40), 0);
        const double S = k.fahrenheit ? -35 * 1.8 + 32 : -35, D = k.fahrenheit ? 40 * 1.8 + 32 : 40;
        const double Q = EN12900(a.Coefficients(CoefficientBlock::A), S, D) * k.toKilowatt;
        const double m = EN12900(a.Coefficients(CoefficientBlock::D), S, D) * k.toKgPerSecond;
        Trefrigerant& ref = *c.refrigerant;
        const double ps = ref.DewPressure(-35), pd = ref.DewPressure(40);
        const double H = ref.LiquidTemperatureFromEnthalpy(ref.VapourEnthalpy(ps, 20.0) - Q / m, pd) - 5.0;
        EXPECT_NEAR(c.Result(q::IntermediateSatTemp), H, 1e-6);
        EXPECT_NEAR(c.Result(q::CoolingCapacity), Q, 1e-6);
    }
}

}  // namespace
}  // namespace kelvra::catalogue
