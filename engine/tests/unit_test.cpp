// Condensing units on hand-built compressors: the condenser-compressor balance, its failures
// (no condenser data, no balance, above the maximum condensing pressure), head-pressure control,
// the status clamp, fan power, the useful-superheat correction and the network groups.

#include "unit.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compressor_fixture.hpp"
#include "language_texts.hpp"
#include "performance_table.hpp"

namespace kelvra::testing {
namespace {

namespace q = quantity;
namespace st = model_status;

// Adds two helpers for the unit tests: one builds a unit around a given compressor and one sets up
// operating points. The refrigerants, rating sets and compressors come from CompressorFixture.
class UnitTest : public CompressorFixture {
  protected:
    // The unit stores a pointer to comp and does not own it, so comp must outlive the unit. The
    // unit copies comp's name, refrigerant and supply. rating is the condenser's heat rejection
    // per kelvin above ambient (kW/K), fanWatts is in W, and the tests leave maxPressure at 0 when
    // the unit has no limit.
    std::unique_ptr<Tunit> Unit(TComp& comp, double rating, double fanWatts = 0.0,
                                double maxPressure = 0.0) {
        auto unit = std::make_unique<Tunit>();
        unit->SetName("CU-1");
        unit->compressor = &comp;
        unit->compressorName = comp.name;
        unit->refrigerant = comp.refrigerant;
        unit->supply = comp.supply;
        unit->condenserRating = rating;
        unit->fanPower = fanWatts;
        unit->maxCondensingPressure = maxPressure;
        return unit;
    }

    // The compressor alone at condensing temperature tc, as a unit evaluates it.
    ModelStatus CompressorAt(TComp& comp, Trefrigerant& ref, double te, double tc) {
        // Point fixes tc as the condensing temperature, and evaluating in CondensingUnits mode
        // gives the compressor's figures as the unit would ask for them, so they can be compared
        // one to one with the unit's.
        OperatingConditions c = Point(ref, te, tc);
        return comp.Evaluate(c, ActivityMode::CondensingUnits);
    }

    // The unit works out its own condensing temperature from ambient and rating, so the 40 degC
    // given to Point is not the result; the tests read the balance from CondensingTemp.
    static OperatingConditions AtAmbient(Trefrigerant& ref, double te, double ambient) {
        OperatingConditions c = Point(ref, te, 40.0);
        c.ambientTemp = ambient;
        return c;
    }
};

// --- the balance ------------------------------------------------------------------------------

struct BalanceCase {
    const char* name;
    char refrigerant;  // 'N' R134a, 'M' R407C, 'D' R404A
    double te;
    double ambient;
    double rating;  // kW/K
    double fan;     // W
};

// For each case, heat rejection divided by the rating plus ambient gives the condenser's
// temperature. That temperature may differ from the reported condensing temperature by at most
// kBalanceTolerance. For example, a rating of 1.0 kW/K at 32 degC ambient with 10 kW rejected puts
// the condenser at 42 degC.
TEST_F(UnitTest, BalancedCondenserRejectsTheCompressorsHeatWithinTolerance) {
    const std::vector<BalanceCase> cases = {
        {"R134a, 32 degC ambient", 'N', -10, 32, 1.0, 250},
        {"R134a, cool day, large condenser", 'N', -10, 10, 2.5, 250},
        {"R134a, hot day, small condenser", 'N', 0, 43, 0.6, 400},
        {"mid-point blend", 'M', -10, 32, 1.0, 180},
        {"dew-point blend", 'D', -25, 27, 0.8, 0},
    };
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    for (const BalanceCase& k : cases) {
        SCOPED_TRACE(k.name);
        // 'M' picks R407C, 'D' R404A and any other letter R134a, so each case runs on the
        // refrigerant its basis letter names.
        Trefrigerant& ref = k.refrigerant == 'M' ? r407c : k.refrigerant == 'D' ? r404a : r134a;
        auto comp = Compressor(ref, &set);
        auto unit = Unit(*comp, k.rating, k.fan);
        const OperatingConditions c = AtAmbient(ref, k.te, k.ambient);

        const ModelStatus status = unit->Evaluate(c, ActivityMode::CondensingUnits);
        ASSERT_GE(status, 0);
        // The returned status must be stored both on the unit and in its result vector, since
        // callers read either.
        EXPECT_EQ(unit->Status(), status);
        EXPECT_EQ(unit->Results().Status(), status);

        const double tc = unit->Result(q::CondensingTemp);
        // A positive rejection over a positive rating always places the condensing temperature
        // above ambient.
        EXPECT_GT(tc, k.ambient);
        const double condenserTemp = unit->Result(q::HeatRejection) / k.rating + k.ambient;
        EXPECT_LE(std::fabs(condenserTemp - tc), Tunit::kBalanceTolerance);

        // The unit's figures are its compressor's at the balance, plus the fan.
        ASSERT_GE(CompressorAt(*comp, ref, k.te, tc), 0);
        EXPECT_NEAR(unit->Result(q::CoolingCapacity), comp->Result(q::CoolingCapacity), 1e-9);
        EXPECT_NEAR(unit->Result(q::HeatRejection), comp->Result(q::HeatRejection), 1e-9);
        // The fan is given in W and the power in kW, hence the division by 1000; for example, a
        // 250 W fan adds 0.25 kW, while capacity, rejection and current stay the compressor's own.
        EXPECT_NEAR(unit->Result(q::PowerInput), comp->Result(q::PowerInput) + k.fan / 1000.0,
                    1e-9);
        // COP is rebuilt from the unit's own capacity and power, so the fan's power lowers it.
        EXPECT_NEAR(unit->Result(q::COP),
                    unit->Result(q::CoolingCapacity) / unit->Result(q::PowerInput), 1e-12);
        EXPECT_NEAR(unit->Result(q::Current), comp->Result(q::Current), 1e-9);
    }
}

// Starts at 37 and 60 degC lie on either side of the balance. Each run may stop up to one
// tolerance off the true point, so the two may differ by up to two tolerances. Evaluate without a
// start must land in the same band.
TEST_F(UnitTest, BalanceFromAGivenStartSettlesAtTheSamePoint) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0);
    const OperatingConditions c = AtAmbient(r134a, -10, 32);
    ASSERT_GE(unit->EvaluateFrom(c, 37.0), 0);
    const double fromLow = unit->Result(q::CondensingTemp);
    ASSERT_GE(unit->EvaluateFrom(c, 60.0), 0);
    EXPECT_NEAR(unit->Result(q::CondensingTemp), fromLow, 2 * Tunit::kBalanceTolerance);
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    EXPECT_NEAR(unit->Result(q::CondensingTemp), fromLow, 2 * Tunit::kBalanceTolerance);
}

TEST_F(UnitTest, WithoutCondenserDataTheCompressorIsNotEvaluated) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    // A zero, a small positive and a negative rating must all count as no condenser data and stop
    // the unit before it evaluates.
    for (double rating : {0.0, 0.0009, -0.0005}) {
        SCOPED_TRACE(rating);
        auto unit = Unit(*comp, rating, 300);
        comp->SetStatus(123);  // a marker: an evaluation would overwrite it
        EXPECT_EQ(unit->Evaluate(AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits),
                  st::NoCondenserData);
        // The marker survives, which shows the unit returned before evaluating its compressor; its
        // results stay zero.
        EXPECT_EQ(comp->Status(), 123);
        EXPECT_EQ(unit->Result(q::CoolingCapacity), 0.0);
        EXPECT_EQ(unit->Result(q::PowerInput), 0.0);
    }
}

TEST_F(UnitTest, ABalanceThatDoesNotSettleEndsWithMinus12AndNoResults) {
    // A compressor whose heat rejection rises almost as fast with the condensing temperature as
    // the condenser's: each correction gains only about a hundredth of the remaining gap.
    RatingSetBuilder b = Set(rating_kind::EN12900);
    // Only block A is replaced, and the test measures the resulting heat rejection at three
    // temperatures instead of assuming it.
    b.Coefficients(CoefficientBlock::A, {2.0, 0.0, 0.15, 0, 0, 0, 0, 0, 0, 0});
    TcrateObj& set = Build(b);
    auto comp = Compressor(r134a, &set);
    ASSERT_GE(CompressorAt(*comp, r134a, -10, 30), 0);
    const double q30 = comp->Result(q::HeatRejection);
    ASSERT_GE(CompressorAt(*comp, r134a, -10, 60), 0);
    const double q60 = comp->Result(q::HeatRejection);
    ASSERT_GE(CompressorAt(*comp, r134a, -10, 55), 0);
    const double q55 = comp->Result(q::HeatRejection);
    // The mean rise of heat rejection per kelvin of condensing temperature between 30 and 60 degC,
    // in kW/K.
    const double slope = (q60 - q30) / 30.0;
    ASSERT_GT(slope, 0.05);
    // A rating just above the slope means the condenser's gain barely exceeds the compressor's, so
    // each correction closes little of the gap. For example, a slope of 0.1 kW/K gives a rating of
    // about 0.102 kW/K.
    const double rating = slope / 0.98;
    // Chosen so that q55 / rating + ambient is exactly 55. For example, q55 = 10 kW with a rating
    // of 0.102 gives an ambient of about 55 - 98 = -43 degC.
    const double ambient = 55.0 - q55 / rating;  // balance point at 55 degC

    auto unit = Unit(*comp, rating, 200);
    // Starting 25 K from the balance, the slow correction does not reach the tolerance, so the
    // unit reports BalanceNotConverged and zeroes its results, including the condensing
    // temperature.
    EXPECT_EQ(unit->EvaluateFrom(AtAmbient(r134a, -10, ambient), 30.0), st::BalanceNotConverged);
    EXPECT_EQ(unit->Results().Status(), st::BalanceNotConverged);
    EXPECT_EQ(unit->Result(q::CoolingCapacity), 0.0);
    EXPECT_EQ(unit->Result(q::CondensingTemp), 0.0);

    // Started at its balance it settles at once.
    EXPECT_GE(unit->EvaluateFrom(AtAmbient(r134a, -10, ambient), 55.0), 0);
}

TEST_F(UnitTest, AboveTheMaximumCondensingPressureGivesMinus18) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    struct Case {
        const char* name;
        Trefrigerant* ref;
    };
    for (const Case& k : {Case{"pure", &r134a}, Case{"mid-point", &r407c}, Case{"dew", &r404a}}) {
        SCOPED_TRACE(k.name);
        auto comp = Compressor(*k.ref, &set);
        const OperatingConditions c = AtAmbient(*k.ref, -10, 32);
        auto free = Unit(*comp, 1.0);
        ASSERT_GE(free->Evaluate(c, ActivityMode::CondensingUnits), 0);
        const double tc = free->Result(q::CondensingTemp);
        // The limit's saturation temperature on the refrigerant's own basis.
        const auto limitAt = [&](double t) {
            // A mid-point blend's limit is its mid-point pressure and the others use the dew
            // pressure, so the limit matches the basis on which each refrigerant's condensing
            // temperature is reported.
            return k.ref->basis == 'M' ? k.ref->MidPointPressure(t) : k.ref->DewPressure(t);
        };
        // A limit at the pressure 0.5 K below the free balance must reject the unit with no
        // results. A limit 0.5 K above must leave the balance exactly as it was.
        auto tight = Unit(*comp, 1.0, 0, limitAt(tc - 0.5));
        EXPECT_EQ(tight->Evaluate(c, ActivityMode::CondensingUnits), st::CondAboveUnitMaximum);
        EXPECT_EQ(tight->Result(q::CoolingCapacity), 0.0);
        auto loose = Unit(*comp, 1.0, 0, limitAt(tc + 0.5));
        EXPECT_GE(loose->Evaluate(c, ActivityMode::CondensingUnits), 0);
        EXPECT_NEAR(loose->Result(q::CondensingTemp), tc, 1e-9);
    }
}

TEST_F(UnitTest, HeadPressureControlHoldsTheMinimumCondensingTemperature) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.5, 300);
    const OperatingConditions cold = AtAmbient(r134a, -10, 5);
    ASSERT_GE(unit->Evaluate(cold, ActivityMode::CondensingUnits), 0);
    const double balance = unit->Result(q::CondensingTemp);

    // A minimum above the balance: the unit runs at the minimum.
    ASSERT_GE(unit->EvaluateWithMinimum(cold, balance + 8.0), 0);
    EXPECT_DOUBLE_EQ(unit->Result(q::CondensingTemp), balance + 8.0);
    ASSERT_GE(CompressorAt(*comp, r134a, -10, balance + 8.0), 0);
    EXPECT_NEAR(unit->Result(q::CoolingCapacity), comp->Result(q::CoolingCapacity), 1e-9);
    EXPECT_NEAR(unit->Result(q::PowerInput), comp->Result(q::PowerInput) + 0.3, 1e-9);

    // A minimum below the balance changes nothing.
    ASSERT_GE(unit->EvaluateWithMinimum(cold, balance - 8.0), 0);
    // A minimum below the balance is ignored, and the result matches the free balance to within
    // the iteration's tolerance.
    EXPECT_NEAR(unit->Result(q::CondensingTemp), balance, 2 * Tunit::kBalanceTolerance);
}

TEST_F(UnitTest, StatusesAreClampedAndTheFanWarningIsValid) {
    struct Case {
        const char* name;
        std::uint16_t envelopeType;
        ModelStatus expected;
    };
    const std::vector<Case> cases = {
        {"normal envelope", kNormalType, st::Valid},
        {"envelope of another kind: fan warning dropped", kOtherKindType, st::Valid},
        {"preliminary data, 5 clamped to 3", kPreliminaryType, st::Clamped},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The envelope type belongs to the rating set, so each case builds its own set and
        // compressor.
        TcrateObj& set = Build(Set(rating_kind::EN12900, k.envelopeType));
        auto comp = Compressor(r134a, &set);
        auto unit = Unit(*comp, 1.0);
        EXPECT_EQ(unit->Evaluate(AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits),
                  k.expected);
    }
}

TEST_F(UnitTest, OutsideTheCompressorsEnvelopeTheUnitFailsWithItsStatus) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0, 300);
    // Evaporating 30 degC lies right of the envelope (up to 20 degC).
    const ModelStatus status =
        unit->Evaluate(AtAmbient(r134a, 30, 32), ActivityMode::CondensingUnits);
    // The compressor's envelope status passes through as the unit's own, and the unit keeps no
    // power figure.
    EXPECT_EQ(status, st::EvapTooHigh);
    EXPECT_EQ(unit->Result(q::PowerInput), 0.0);
}

TEST_F(UnitTest, NonsenseInputGivesAnErrorStatus) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0);
    OperatingConditions c = AtAmbient(r134a, -10, 32);
    // A NaN ambient must end in some negative status instead of a result; no particular code is
    // required.
    c.ambientTemp = std::nan("");
    EXPECT_LT(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    // An infinite start temperature must fail in the same way.
    EXPECT_LT(unit->EvaluateFrom(AtAmbient(r134a, -10, 32), INFINITY), 0);

    // A unit with no compressor set must report EvaluationFailed and answer false and 0 to the
    // speed queries.
    Tunit bare;  // no compressor
    EXPECT_EQ(bare.Evaluate(AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits),
              st::EvaluationFailed);
    EXPECT_FALSE(bare.IsVariableSpeed());
    EXPECT_EQ(bare.NominalSpeed(), 0);
}

TEST_F(UnitTest, TheCompressorKeepsItsSpeedSetting) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    comp->SetSpeed(2400);
    auto unit = Unit(*comp, 1.0);
    unit->SetSpeed(2900);
    EXPECT_EQ(unit->Speed(), 2900);
    ASSERT_GE(unit->Evaluate(AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits), 0);
    // The unit's speed setting stays its own. The compressor keeps 2400 after a balance and also
    // after a call that stops for lack of condenser data.
    EXPECT_EQ(comp->Speed(), 2400);
    unit->condenserRating = 0;
    unit->Evaluate(AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits);
    EXPECT_EQ(comp->Speed(), 2400);
}

// A unit runs its compressor at full load, whatever load the compressor modes left on the shared
// compressor (or none ever set), and gives that setting back afterwards: a network unit on a
// two-step compressor used to fail with "no data for this load step".
TEST_F(UnitTest, AUnitRunsItsCompressorAtFullLoadAndGivesTheSettingBack) {
    TcrateObj& full = Build(Set(rating_kind::EN12900));
    // The second rating set halves every coefficient of block A, so the load step gives half the
    // full-load capacity.
    Coeffs half = kCapacity;
    for (double& x : half) x *= 0.5;
    TcrateObj& step = Build(Set(rating_kind::EN12900).Coefficients(CoefficientBlock::A, half));
    // Given two rating sets, the compressor reports load control, which the unit must override.
    auto comp = Compressor(r134a, &full, &step);
    ASSERT_TRUE(comp->HasLoadControl());
    auto unit = Unit(*comp, 1.0);
    const OperatingConditions c = AtAmbient(r134a, -10, 32);

    comp->SetLoad(100);
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    const double fullLoad = unit->Result(q::CoolingCapacity);
    EXPECT_GT(fullLoad, 0);

    // Each left-over load must give exactly the full-load capacity. The compressor must read back
    // the same load afterwards, so the unit restores it.
    for (const std::int32_t left : {0, 40, 60}) {  // never set, no step, a blend
        SCOPED_TRACE(left);
        comp->SetLoad(left);
        ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
        EXPECT_DOUBLE_EQ(unit->Result(q::CoolingCapacity), fullLoad);
        EXPECT_EQ(comp->Load(), left);
    }

    // the unit's table too
    comp->SetLoad(0);
    // The table must also run at full load: cells succeed with load 0 left on the compressor, and
    // the load is 0 again afterwards.
    TTableObject table(TableDefinition{}, true);
    unit->FillTable(table, c, ActivityMode::CondensingUnits, UnitSystem::SI);
    ASSERT_TRUE(table.Computed());
    // Rows are counted from 0 and columns from 1; a cell counts as valid when its status is not
    // negative.
    int valid = 0;
    for (int i = 0; i < table.RowCount(); ++i)
        for (int j = 1; j <= table.ColumnCount(); ++j) valid += table.CellStatus(i, j) >= 0;
    EXPECT_GT(valid, 0);
    EXPECT_EQ(comp->Load(), 0);
}

TEST_F(UnitTest, CapacityCountsOnlyTheUsefulSuperheat) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0, 200);
    OperatingConditions c = AtAmbient(r134a, -10, 32);  // superheat 10 K
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    const double allUseful = unit->Result(q::CoolingCapacity);
    const double tc = unit->Result(q::CondensingTemp);
    const double power = unit->Result(q::PowerInput);

    // Only 4 K of the 10 K suction superheat count as useful. The compressor runs exactly as
    // before, so its balance and power must not change.
    c.usefulAll = false;
    c.usefulSuperheat = 4.0;
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    // The same balance; only the capacity shrinks by the enthalpy share of the useful part.
    EXPECT_NEAR(unit->Result(q::CondensingTemp), tc, 1e-9);
    EXPECT_NEAR(unit->Result(q::PowerInput), power, 1e-9);
    const double pc = r134a.DewPressure(tc);
    const double pe = r134a.DewPressure(-10);
    const double hl = r134a.LiquidEnthalpy(pc, tc);
    // r divides the enthalpy rise up to the suction gas return by the rise up to 4 K of useful
    // superheat, both from liquid at the condensing state. For example, rises of 160 and 150 kJ/kg
    // give r of about 1.067, so 10 kW becomes about 9.37 kW.
    const double r = (r134a.VapourEnthalpy(pe, c.suctionGasReturn) - hl) /
                     (r134a.VapourEnthalpy(pe, -10 + 4.0) - hl);
    // The suction gas return lies above -6 degC, so the full rise is larger and r exceeds 1.
    ASSERT_GT(r, 1.0);
    EXPECT_NEAR(unit->Result(q::CoolingCapacity), allUseful / r, 1e-9);
    EXPECT_NEAR(unit->Result(q::COP), allUseful / r / power, 1e-9);
}

TEST_F(UnitTest, SummaryNamesTheUnitTheCompressorAndTheTotals) {
    // Resets the texts to their defaults so the label prefixes checked below are the built-in
    // ones.
    ResetLanguageTexts();
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0);
    const OperatingConditions c = AtAmbient(r134a, -10, 32);
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    std::string label, value;
    const auto format = [&](QuantityCode code) {
        unit->FormatQuantity(code, UnitSystem::SI, label, 100, value, 100, c,
                             ActivityMode::CondensingUnits);
    };
    // Code -1 asks for the unit's own name rather than a quantity.
    format(-1);
    EXPECT_EQ(value, "CU-1");
    format(q::Status);
    EXPECT_EQ(value, "KX-1");
    format(q::PowerInput);
    // Power is labelled as a total because it includes the fan, while current is labelled as the
    // compressor's, matching the earlier check that current is the compressor's alone.
    EXPECT_EQ(label.rfind("Total ", 0), 0u) << label;
    EXPECT_NE(label.find("kW"), std::string::npos);
    format(q::Current);
    EXPECT_EQ(label.rfind("Compressor ", 0), 0u) << label;
    // Widths of 3 and 2 cut the label to its first three characters and keep the value to at most
    // two.
    unit->FormatQuantity(q::PowerInput, UnitSystem::SI, label, 3, value, 2, c,
                         ActivityMode::CondensingUnits);
    EXPECT_EQ(label, "Tot");
    EXPECT_LE(value.size(), 2u);
}

// --- the condensing fit of the unit table ----------------------------------------------------

// Cells of a compressor table whose condensing temperatures follow a known polynomial of
// evaporating and ambient temperature for a condenser of `rating`.
std::vector<CondensingObservation> CellsOf(const std::array<double, 10>& c, double rating) {
    // Ambient takes 7 values from 20 to 50 and evaporating 11 values from -40 to 10, giving 77
    // cells. Rejection is (y - a) * rating, so rejection / rating + ambient returns y exactly.
    std::vector<CondensingObservation> cells;
    for (double a = 20; a <= 50; a += 5) {
        for (double x = -40; x <= 10; x += 5) {
            const double y = c[0] + c[1] * x + c[2] * a + c[3] * x * x + c[4] * x * a +
                             c[5] * a * a + c[6] * x * x * x + c[7] * x * x * a + c[8] * x * a * a +
                             c[9] * a * a * a;
            cells.push_back({y, x, 0, 5.0, (y - a) * rating});
        }
    }
    return cells;
}

// With 77 cells and ten coefficients, the fit must reproduce the cubic to 1e-6, both at the cells
// and at a point between them.
TEST(UnitFitTest, TheFitReproducesACondensingPolynomial) {
    const std::array<double, 10> c = {6.0,   0.2,  1.05,  0.003,  -0.001,
                                      0.001, 2e-5, -1e-5, 1.5e-5, -1e-5};
    for (double rating : {0.5, 1.2, 4.0}) {
        SCOPED_TRACE(rating);
        const auto cells = CellsOf(c, rating);
        ASSERT_TRUE(Tunit::FitCondensingPolynomial(cells, false, rating));
        for (const CondensingObservation& cell : cells) {
            // Recovers each cell's ambient from its balance before asking the fitted polynomial
            // for it.
            const double ambient = cell.condensing - cell.heatRejection / rating;
            EXPECT_NEAR(Tunit::FittedCondensing(ambient, cell.evaporating), cell.condensing, 1e-6);
        }
        // Between the cells too.
        const double x = -12.5, a = 33.3;
        const double y = c[0] + c[1] * x + c[2] * a + c[3] * x * x + c[4] * x * a + c[5] * a * a +
                         c[6] * x * x * x + c[7] * x * x * a + c[8] * x * a * a + c[9] * a * a * a;
        EXPECT_NEAR(Tunit::FittedCondensing(a, x), y, 1e-6);
    }
}

TEST(UnitFitTest, TooFewValidCellsOrNoRatingKeepTheLastFit) {
    // A linear polynomial, 5 + 0.1x + a; at ambient 32 and evaporating -10 it gives 5 - 1 + 32 =
    // 36.
    const std::array<double, 10> c = {5.0, 0.1, 1.0, 0, 0, 0, 0, 0, 0, 0};
    auto cells = CellsOf(c, 1.0);
    ASSERT_TRUE(Tunit::FitCondensingPolynomial(cells, false, 1.0));
    const double before = Tunit::FittedCondensing(32, -10);
    EXPECT_NEAR(before, 5.0 - 1.0 + 32.0, 1e-6);

    // Ten valid cells are too few; failed cells count only with acceptAll and some capacity.
    std::vector<CondensingObservation> few(cells.begin(), cells.begin() + 10);
    for (std::size_t i = 10; i < cells.size(); ++i) {
        CondensingObservation failed = cells[i];
        failed.status = -3;
        failed.capacity = i % 2 == 0 ? 0.005 : 2.0;
        few.push_back(failed);
    }
    // Without acceptAll the failed cells are dropped, and ten valid cells are too few. The fit
    // fails, and FittedCondensing, which is shared by every unit, keeps the previous polynomial.
    EXPECT_FALSE(Tunit::FitCondensingPolynomial(few, false, 1.0));
    EXPECT_DOUBLE_EQ(Tunit::FittedCondensing(32, -10), before);
    // With acceptAll, the failed cells with enough capacity join the valid ones and make the fit
    // possible.
    EXPECT_TRUE(Tunit::FitCondensingPolynomial(few, true, 1.0));

    // A zero rating and an empty cell list both refuse to fit.
    EXPECT_FALSE(Tunit::FitCondensingPolynomial(cells, false, 0.0));
    EXPECT_FALSE(Tunit::FitCondensingPolynomial({}, true, 1.0));
    // All cells at one point: the equations have no single solution.
    std::vector<CondensingObservation> same(20, cells.front());
    EXPECT_FALSE(Tunit::FitCondensingPolynomial(same, false, 1.0));
}

// Master and slave are chosen by slave count: 1 gives the first of each and 2 the second. A count
// past the end, such as 5, gives the last, and an empty group gives nullptr.
TEST_F(UnitTest, NetworkGroupsGiveTheMasterAndSlaveForTheSlaveCount) {
    Tunit nlo, no, nl, n;
    TnetObj group;
    group.masters = {&nlo, &no};
    group.slaves = {&nl, &n};
    EXPECT_EQ(group.MasterFor(1), &nlo);
    EXPECT_EQ(group.SlaveFor(1), &nl);
    EXPECT_EQ(group.MasterFor(2), &no);
    EXPECT_EQ(group.SlaveFor(5), &n);
    TnetObj empty;
    EXPECT_EQ(empty.MasterFor(3), nullptr);
}

// --- the unit's performance table -------------------------------------------------------------

TEST_F(UnitTest, TableCellsAreBalancedAtTheirAmbientAndKeepTheUnitsOwnPoint) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0, 250);
    const OperatingConditions c = AtAmbient(r134a, -10, 32);
    ASSERT_GE(unit->Evaluate(c, ActivityMode::CondensingUnits), 0);
    // A copy of the unit's own results, so the test can check that filling the table puts them
    // back.
    const ResultVector shown = unit->Results();

    TTableObject table(TableDefinition{}, true);
    unit->FillTable(table, c, ActivityMode::CondensingUnits, UnitSystem::SI);
    ASSERT_TRUE(table.Computed());
    // FillTable evaluates many cells, so it must restore the unit's last results afterwards.
    EXPECT_EQ(unit->Results(), shown);

    // Six ambient rows; the compressor's evaporating columns.
    const std::vector<double> ambients = {27, 32, 38, 43, 46, 49};
    ASSERT_EQ(table.RowCount(), 6);
    ASSERT_EQ(static_cast<int>(table.Rows().size()), 6);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(table.RowValueSI(i), ambients[i]);
    TTableObject compressorTable(TableDefinition{}, true);
    comp->SetUpTableAxes(compressorTable, UnitSystem::SI);
    // The unit's table reuses the compressor's evaporating columns, so the column counts must
    // match.
    ASSERT_EQ(table.ColumnCount(), compressorTable.ColumnCount());

    int valid = 0;
    for (int i = 0; i < table.RowCount(); ++i) {
        for (int j = 1; j <= table.ColumnCount(); ++j) {
            SCOPED_TRACE(::testing::Message() << "ambient " << ambients[i] << ", column " << j);
            const ModelStatus status = table.CellStatus(i, j);
            // A failed cell must hold zero capacity, not a partial result.
            if (status < 0) {
                EXPECT_EQ(table.CellResult(i, j, q::CoolingCapacity), 0.0);
                continue;
            }
            ++valid;
            // The condenser rejects the cell's heat at the cell's condensing temperature.
            const double tc = table.CellResult(i, j, q::CondensingTemp);
            const double rejected = table.CellResult(i, j, q::HeatRejection);
            // With a rating of 1.0 kW/K, rejection plus ambient gives the condenser's temperature.
            // Two tolerances allow for the cell's balance and the reported temperature each being
            // off by one.
            EXPECT_NEAR(rejected / 1.0 + ambients[i], tc, 2 * Tunit::kBalanceTolerance);
            // ... and agrees with the unit evaluated at that point on its own.
            OperatingConditions at = AtAmbient(r134a, table.ColumnValueSI(j - 1), ambients[i]);
            ASSERT_GE(unit->Evaluate(at, ActivityMode::CondensingUnits), 0);
            // Evaluated alone at the cell's point, the unit may settle on a slightly different
            // balance, so capacity and power must agree to 0.1 % rather than exactly.
            EXPECT_NEAR(table.CellResult(i, j, q::CoolingCapacity),
                        unit->Result(q::CoolingCapacity),
                        1e-3 * unit->Result(q::CoolingCapacity));
            EXPECT_NEAR(table.CellResult(i, j, q::PowerInput), unit->Result(q::PowerInput),
                        1e-3 * unit->Result(q::PowerInput));
        }
    }
    // More than 20 of the 6 x N cells must balance, so the comparisons above are not all skipped.
    EXPECT_GT(valid, 20);
}

TEST_F(UnitTest, TableAxesFollowTheUnitSystemAndPartlyUsefulSuperheatHasNoTable) {
    TcrateObj& set = Build(Set(rating_kind::EN12900));
    auto comp = Compressor(r134a, &set);
    auto unit = Unit(*comp, 1.0, 250);

    TTableObject imperial(TableDefinition{}, true);
    unit->SetUpTableAxes(imperial, UnitSystem::Imperial);
    ASSERT_EQ(imperial.RowCount(), 6);
    // 27 degC is 80.6 degF and 49 degC is 120.2 degF; RowValueSI gives back the degC value.
    EXPECT_NEAR(imperial.RowValue(0), 80.6, 1e-4);   // 27 degC
    EXPECT_NEAR(imperial.RowValue(5), 120.2, 1e-4);  // 49 degC
    EXPECT_NEAR(imperial.RowValueSI(5), 49.0, 1e-4);

    OperatingConditions c = AtAmbient(r134a, -10, 32);
    c.usefulAll = false;
    TTableObject table(TableDefinition{}, true);
    // With only part of the superheat useful, FillTable computes nothing and leaves no rows.
    unit->FillTable(table, c, ActivityMode::CondensingUnits, UnitSystem::SI);
    EXPECT_FALSE(table.Computed());
    EXPECT_TRUE(table.Rows().empty());

    // Without condenser data no cell can balance.
    auto bare = Unit(*comp, 0.0);
    TTableObject none(TableDefinition{}, true);
    bare->FillTable(none, AtAmbient(r134a, -10, 32), ActivityMode::CondensingUnits,
                    UnitSystem::SI);
    // Without condenser data no cell can balance, so the table stays uncomputed.
    EXPECT_FALSE(none.Computed());
}

}  // namespace
}  // namespace kelvra::testing
