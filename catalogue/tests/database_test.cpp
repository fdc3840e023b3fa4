// The database compiled at build time loads with the data store, valid, with every record of the
// source, and with the models, drawings, notes and texts linked as the program reads them.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

#include "catalogue_compiler.hpp"
#include "catalogue_support.hpp"
#include "data_store.hpp"
#include "shipped_database.hpp"

namespace kelvra::catalogue {
namespace {

using namespace testing;

TEST_F(ShippedDatabase, LoadsValidWithTheSourceDate) {
    EXPECT_TRUE(Store().Valid());
    EXPECT_FALSE(Store().Missing());
    // Each stored problem string becomes its own failure, so the log names every cause behind a
    // false Valid() rather than showing one bare flag.
    for (const std::string& p : Store().Problems()) ADD_FAILURE() << p;
    EXPECT_EQ(Store().Date(), Source().databaseDate);
    // find returns npos when the literal marker is absent from the version label, so the check
    // fails whenever the label lacks it.
    EXPECT_NE(Store().VersionLabel().find("(09/25)"), std::string::npos);
}

TEST_F(ShippedDatabase, HoldsEveryRecordOfTheSource) {
    // Compressors are compared with EnumerateCompressors of the source rather than with one of its
    // lists. The other record kinds are compared with their source lists directly.
    EXPECT_EQ(Store().Compressors().size(), EnumerateCompressors(Source()).size());
    EXPECT_EQ(Store().Refrigerants().size(), Source().refrigerants.size());
    EXPECT_EQ(Store().Supplies().size(), Source().supplies.size());
    // Product families plus the four built-in heat-pump families.
    EXPECT_EQ(Store().Families().size(),
              Source().compressorFamilies.size() + Source().unitFamilies.size() + Source().ordaFamilies.size() + 4);
    // The expected unit counts are derived from the source. A unit def with 2 refrigerants and 3
    // supplies gives 6 condensing units. A network def gives four units per pair, one for each
    // role, so 1 refrigerant and 2 supplies give 8. A valve def gives one valve per refrigerant.
    std::size_t units = 0, network = 0, valves = 0;
    for (const UnitDef& u : Source().units) units += u.refrigerants.size() * u.supplies.size();
    for (const NetworkDef& n : Source().networks) network += 4 * n.refrigerants.size() * n.supplies.size();
    for (const OrdaValveDef& v : Source().valves) valves += v.refrigerants.size();
    EXPECT_EQ(Store().CondensingUnits().size(), units);
    EXPECT_EQ(Store().NetworkUnits().size(), network);
    EXPECT_EQ(Store().Valves().size(), valves);
    // These floors catch a source that shrank together with the store, which the exact equalities
    // above would still accept.
    EXPECT_GE(Store().CondensingUnits().size() + Store().NetworkUnits().size(), 60u);
    EXPECT_GE(Store().Valves().size(), 40u);
    EXPECT_GE(Store().Compressors().size(), 200u);
}

TEST_F(ShippedDatabase, RefrigerantsAreInitialisedOnTheirBasis) {
    // Lookup by number: entry 10 must be the CO2 refrigerant, and it must carry the isCO2 flag.
    const Trefrigerant* co2 = Store().FindRefrigerant(10);
    ASSERT_NE(co2, nullptr);
    EXPECT_EQ(co2->name, "R744");
    EXPECT_TRUE(co2->isCO2);
    // The name is given in lower case here, so lookup by name must match "R407C" regardless of
    // letter case.
    const Trefrigerant* r407c = Store().FindRefrigerantByName("r407c");
    ASSERT_NE(r407c, nullptr);
    EXPECT_EQ(r407c->basis, 'M');
    EXPECT_EQ(Store().FindRefrigerantByName("R404A")->basis, 'D');
    // The CO2 exponent must exceed the R134a one, as well as sitting inside the common range
    // checked below.
    EXPECT_GT(co2->exponent, Store().FindRefrigerantByName("R134a")->exponent);
    for (const auto& r : Store().Refrigerants()) {
        EXPECT_TRUE(r->initialised) << r->name;
        // The isentropic volume exponent of a real compression near saturation.
        EXPECT_GT(r->exponent, 0.95f) << r->name;
        EXPECT_LT(r->exponent, 1.35f) << r->name;
    }
}

TEST_F(ShippedDatabase, CompressorsCarryTheirRatingFeatures) {
    int steps2 = 0, steps3 = 0, speed = 0, inverter = 0, co2 = 0, injection = 0;
    for (const auto& c : Store().Compressors()) {
        // Every stored compressor must trace back to a source family and model definition. Its
        // rating sets and feature flags are then compared with that model's physics definition.
        const CompressorFamilyDef* f = FamilyOf(*c);
        ASSERT_NE(f, nullptr) << c->name;
        ASSERT_NE(c->ratingSetA, nullptr) << c->name;
        const CompressorModelDef* m = f->FindModel(c->name);
        ASSERT_NE(m, nullptr) << c->name;
        const PhysicsDef& p = f->PhysicsOf(*m);
        EXPECT_EQ(c->ratingSetA->RatingModelKind(), f->RatingOf(*m).kind) << c->name;
        const std::size_t steps = p.loadSteps.size();
        // Rating set B exists exactly when there is at least one load step, and set C exactly when
        // there are two or more. For example, one load step gives sets A and B but no set C.
        EXPECT_EQ(c->ratingSetB != nullptr, steps >= 1) << c->name;
        EXPECT_EQ(c->ratingSetC != nullptr, steps >= 2) << c->name;
        EXPECT_EQ(c->IsVariableSpeed(), p.speed.has_value()) << c->name;
        EXPECT_EQ(c->IsInverterDriven(), p.inverter.has_value()) << c->name;
        EXPECT_EQ(c->HasVapourInjection(), p.injection.has_value()) << c->name;
        EXPECT_EQ(c->IsCO2Transcritical(), c->refrigerant->isCO2) << c->name;
        // A compressor with one load step is counted in steps2, and one with two load steps in
        // steps3.
        steps2 += steps == 1;
        steps3 += steps == 2;
        speed += c->IsVariableSpeed();
        inverter += c->IsInverterDriven();
        co2 += c->IsCO2Transcritical();
        injection += c->HasVapourInjection();
        // Every envelope the model has is complete, and the model has at least one.
        double yMin = 0, yMax = 0, xMax = 0, xMin = 0;
        // Only the return value is checked; the four bounds are written through references and
        // then ignored.
        EXPECT_TRUE(c->EnvelopeBounds(yMin, yMax, xMax, xMin)) << c->name;
    }
    // Each feature must occur at least once. If the source lost every inverter or CO2 model, the
    // per-compressor equalities above would still pass, but these counts would not.
    EXPECT_GT(steps2, 0);
    EXPECT_GT(steps3, 0);
    EXPECT_GT(speed, 0);
    EXPECT_GT(inverter, 0);
    EXPECT_GT(co2, 0);
    EXPECT_GT(injection, 0);
}

TEST_F(ShippedDatabase, NetworkGroupsHaveEveryRole) {
    ASSERT_FALSE(Store().NetworkGroups().empty());
    std::set<std::pair<int, int>> flags;
    for (const auto& g : Store().NetworkGroups()) {
        // Master and slave lists may hold any number of units, but none may be null.
        for (Tunit* u : g->masters) EXPECT_NE(u, nullptr) << g->name;
        for (Tunit* u : g->slaves) EXPECT_NE(u, nullptr) << g->name;
        // The (dFlag, tFlag) pairs are collected in a set, so repeated groups count once. The
        // equality below then demands exactly the three listed pairs: a missing pair fails, and so
        // does an extra one such as {1, 1}.
        flags.insert({g->dFlag, g->tFlag});
    }
    // Single-step, two-step and modulated groups.
    EXPECT_EQ(flags, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}));
}

TEST_F(ShippedDatabase, DrawingsNotesAndTextsAreThere) {
    for (const auto& c : Store().Compressors()) {
        // The kind letter picks the drawing series: 'C' for compressors here and 'U' for
        // condensing units below. An empty path means no drawing was found for the number.
        const std::filesystem::path drawing = Store().DrawingPath(Store().DrawingNumber(*c), 'C');
        ASSERT_FALSE(drawing.empty()) << c->name;
        EXPECT_TRUE(std::filesystem::exists(drawing)) << drawing;
    }
    for (const auto& u : Store().CondensingUnits())
        EXPECT_TRUE(std::filesystem::exists(Store().DrawingPath(Store().DrawingNumber(*u), 'U'))) << u->name;
    // Each of the four notes files must contain this phrase.
    for (const char* notes : {"index01.dat", "cuindex01.dat", "vindex01.dat", "hpindex01.dat"}) {
        const std::string text = ReadText(kDataFolder / kNotesFolder / notes);
        EXPECT_NE(text.find("fictitious models, physically derived"), std::string::npos) << notes;
    }
    const std::string texts = ReadText(kDataFolder / kLanguageSectionFile);
    // One family of each of three kinds is looked up by code. The language file must hold its key
    // followed directly by its name.
    for (const TFamily* f : {Store().FindFamily(1, 'C'), Store().FindFamily(22, 'U'), Store().FindFamily(1, 'V')}) {
        ASSERT_NE(f, nullptr);
        // Valve families use "strVA" and the code. Other families use "str", the kind letter, the
        // sub-letter and the code. So kind 'U' with code 22 gives "strU", its sub-letter, then
        // "22=".
        const std::string key = f->kind == 'V' ? fmt::format("strVA{}=", f->code)
                                               : fmt::format("str{}{}{}=", f->kind, f->subLetter, f->code);
        EXPECT_NE(texts.find(key + f->name), std::string::npos) << key;
    }
}

// Each compressor family sits in the section of the family tree that says what it is, and its
// models carry a prefix of its own: scrolls under the scroll sections (heat-pump scrolls and
// refrigeration scrolls in the second), semi-hermetic, screw and CO2 compressors under
// "Semi-Hermetic", hermetic reciprocating ones under "Hermetic", fractional ones under
// "Fractional".
TEST_F(ShippedDatabase, EachCompressorFamilySitsInItsSectionWithAPrefixOfItsOwn) {
    std::map<std::string, std::string> prefixes;  // prefix -> family name
    for (const CompressorFamilyDef& f : Source().compressorFamilies) {
        SCOPED_TRACE(f.name);
        const std::string& t = f.technology;
        const auto has = [&t](const char* word) { return t.find(word) != std::string::npos; };
        // Kind 'H' is tested first, so a heat-pump family must be in category 2 even when its
        // technology text mentions Scroll.
        if (f.kind == 'H')
            EXPECT_EQ(f.category, 2);
        else if (has("Scroll"))
            EXPECT_TRUE(f.category == 1 || f.category == 2) << f.category;
        else if (has("fractional"))
            EXPECT_EQ(f.category, 13);
        else if (has("Reciprocating, hermetic"))
            EXPECT_EQ(f.category, 12);
        else
            EXPECT_EQ(f.category, 11) << t;  // semi-hermetic, inverter, screw, CO2

        // The prefix is the name up to the first space, for example "KSR" from "KSR Scroll". A
        // name without a space is its own prefix, because find returns npos and substr then takes
        // the whole string.
        const std::string prefix = f.name.substr(0, f.name.find(' '));
        // emplace does not insert a duplicate key. When fresh is false, where points to the family
        // that already owns the prefix, so the message can name both families.
        const auto [where, fresh] = prefixes.emplace(prefix, f.name);
        EXPECT_TRUE(fresh) << prefix << " is also the prefix of " << where->second;
        // rfind with position 0 returns 0 only when the model name begins with the prefix and a
        // dash. For example, "KSR-050" passes under "KSR".
        for (const CompressorModelDef& m : f.models)
            EXPECT_EQ(m.name.rfind(prefix + "-", 0), 0u) << m.name;
    }
}

// Every network unit is rated on the shipped database, whatever load and speed its compressor
// was left at by the compressor modes (here: never set).
TEST_F(ShippedDatabase, EveryNetworkUnitIsRated) {
    ASSERT_FALSE(Store().NetworkUnits().empty());
    for (const auto& unit : Store().NetworkUnits()) {
        SCOPED_TRACE(unit->name);
        ASSERT_NE(unit->compressor, nullptr);
        // Load and speed are forced to 0, so the unit must rate without any mode having set them.
        unit->compressor->SetLoad(0);
        unit->compressor->SetSpeed(0);
        bool rated = false;
        // The evaporating temperatures are tried in order, and the loop stops at the first one
        // that resolves and evaluates with a non-negative status. A unit fails only when all three
        // points are rejected.
        for (const double te : {-10.0, 0.0, -25.0}) {
            OperatingConditions oc;
            oc.evapTemp = te;
            oc.superheat = 10;
            oc.condTemp = 45;
            oc.ambientTemp = 32;
            if (Resolve(oc, unit->compressor->refrigerant) != ResolveOk) continue;
            if (unit->Evaluate(oc, ActivityMode::CondensingUnits) < 0) continue;
            EXPECT_GT(unit->Result(quantity::CoolingCapacity), 0);
            rated = true;
            break;
        }
        EXPECT_TRUE(rated);
    }
}

// An injected vapour whose isentropic path ends in the two-phase region leaves the isentropic
// efficiency not available; the point stays valid and every other figure is computed.
TEST_F(ShippedDatabase, AnIsentropicEndStateThatCannotBeFoundLeavesOnlyTheEfficiencyOpen) {
    struct Case {
        const char* model;
        bool byPressure;
        double evap;  // bar when by pressure, else degC
        double cond;
        bool returnGas;
        double suction;  // superheat (K) or return gas (degC)
    };
    // The first case gives the evaporation by pressure in bar, with 9.65 K superheat. The second
    // gives it in degC with a 25 degC return gas; superheat is then set to 10 but is not the one
    // in use.
    const Case cases[] = {{"KSE-120", true, 1.2725, 34.52, false, 9.65},
                          {"KSE-160", false, -2.36, 62.67, true, 25}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        TComp* comp = nullptr;
        for (const auto& m : Store().Compressors())
            if (m->name == k.model && m->refrigerant->name == "R1234ze(E)") comp = m.get();
        ASSERT_NE(comp, nullptr);
        OperatingConditions oc;
        if (k.byPressure) {
            oc.evapByPressure = 1;
            oc.evapPressure = k.evap;
        } else {
            oc.evapTemp = k.evap;
        }
        oc.condTemp = k.cond;
        oc.useSGR = k.returnGas;
        oc.suctionGasReturn = k.returnGas ? k.suction : 0;
        oc.superheat = k.returnGas ? 10 : k.suction;
        oc.subcooling = 0;
        ASSERT_EQ(Resolve(oc, comp->refrigerant), ResolveOk);
        comp->SetLoad(100);
        comp->SetSpeed(comp->NominalSpeed());
        ASSERT_GE(comp->Evaluate(oc, ActivityMode::Compressors), 0);
        // Only the isentropic efficiency is NaN. The SI display must render that NaN as "-".
        EXPECT_TRUE(std::isnan(comp->Result(quantity::IsentropicEfficiency)));
        EXPECT_EQ(DisplayValueText(quantity::IsentropicEfficiency, UnitSystem::SI,
                                   comp->Result(quantity::IsentropicEfficiency)),
                  "-");
        for (const QuantityCode code : {quantity::CoolingCapacity, quantity::PowerInput,
                                        quantity::COP, quantity::MassFlow, quantity::HeatRejection,
                                        quantity::DischargeTemp, quantity::VolumetricEfficiency}) {
            EXPECT_TRUE(std::isfinite(comp->Result(code))) << code;
            EXPECT_GT(comp->Result(code), 0) << code;
        }
    }
}

// Every shipped compressor has the power factor of a real motor at a point inside its envelope
// (the discharge-side limits differ by refrigerant, so each model is tried at a few points).
// A family number the model reads as "no power factor" would show 0 here.
TEST_F(ShippedDatabase, EveryCompressorHasAPlausiblePowerFactor) {
    std::set<int> families;
    int rated = 0;
    for (const auto& m : Store().Compressors()) {
        TComp& comp = *m;
        // Load and speed are saved here and restored after the trial, so each compressor leaves
        // this test as it came.
        const std::int32_t speed = comp.Speed();
        const std::int32_t load = comp.Load();
        comp.SetLoad(100);
        comp.SetSpeed(comp.NominalSpeed());
        bool valid = false;
        // The points are tried in order. For CO2 only the evaporating temperature varies, because
        // the discharge side is fixed at 90 bar with a 35 degC gas-cooler outlet.
        const double points[][2] = {{-10, 45}, {0, 45}, {-25, 40}, {5, 50}, {-10, 30}};
        for (const auto& p : points) {
            OperatingConditions oc;
            oc.evapTemp = p[0];
            oc.superheat = 10;
            if (comp.refrigerant->isCO2) {
                oc.condByPressure = 1;
                oc.condPressure = 90;
                oc.gasCoolerOutletTemp = 35;
                oc.liquidTemp = 35;
            } else {
                oc.condTemp = p[1];
            }
            if (Resolve(oc, comp.refrigerant) != ResolveOk) continue;
            if (comp.Evaluate(oc, ActivityMode::Compressors) < 0) continue;
            valid = true;
            // Only the first point that evaluates is checked; its power factor must lie in [0.6,
            // 1.0].
            const double pf = comp.Result(quantity::PowerFactor);
            EXPECT_GE(pf, 0.6) << comp.name << " " << comp.refrigerant->name;
            EXPECT_LE(pf, 1.0) << comp.name << " " << comp.refrigerant->name;
            break;
        }
        comp.SetSpeed(speed);
        comp.SetLoad(load);
        // A compressor with no evaluable point is skipped, not failed. The count below bounds how
        // many may be skipped.
        if (!valid) continue;
        ++rated;
        families.insert(comp.familyNumber);
    }
    EXPECT_GT(rated, 200);
    // The family numbers of rated compressors must be as many as the source's compressor families.
    EXPECT_EQ(families.size(), Source().compressorFamilies.size());
}

TEST_F(ShippedDatabase, EnvelopeAreasGiveTheirStatuses) {
    struct Case {
        const char* model;
        const char* refrigerant;
        int supply;
        double te, y;       // evaporating, and condensing temperature or discharge pressure (CO2)
        double suctionGas;  // degC; NaN: 10 K superheat
        int speed;          // rpm, 0 for fixed speed
        ModelStatus expected;
    };
    // NaN in the suctionGas column means no return-gas temperature is given.
    const double superheat = std::nan("");
    const Case cases[] = {
        {"KSA-024", "R410A", 1, 0, 45, superheat, 0, 0},
        {"KSR-015", "R404A", 1, -42, 30, 20, 0, 8},    // extended envelope: limited superheat
        {"KHR-08", "R404A", 1, -38, 30, 20, 0, 1},     // extra head cooling
        {"KFR-3", "R1234yf", 2, -20, 40, 20, 0, 5},    // preliminary data
        {"KSH-428", "R404A", 1, -42, 28, 20, 0, -5},   // liquid injection needed
        {"KCO-2", "R744", 1, -28, 60, superheat, 0, -24},  // restricted
        {"KSX-20", "R410A", 1, 0, 45, superheat, 1200, -22},  // below the lowest speed
        {"KSX-20", "R410A", 1, 0, 45, superheat, 4000, 0},
        {"KSA-024", "R410A", 1, 0, 45, 50, 0, -16},    // beyond the superheat limit
    };
    for (const Case& c : cases) {
        TComp* comp = nullptr;
        for (const auto& m : Store().Compressors())
            if (m->name == c.model && m->refrigerant->name == c.refrigerant && m->supply->id == c.supply) comp = m.get();
        ASSERT_NE(comp, nullptr) << c.model << " " << c.refrigerant;
        OperatingConditions oc;
        oc.evapTemp = c.te;
        if (comp->refrigerant->isCO2) {
            oc.condByPressure = 1;
            oc.condPressure = c.y;
            // For CO2 the discharge pressure is set, and condTemp is also filled in from the dew
            // temperature at that pressure.
            oc.condTemp = comp->refrigerant->DewTemperature(c.y);
        } else {
            oc.condTemp = c.y;
        }
        // The return-gas temperature is used only when the case gives one. Superheat is always 10
        // K.
        oc.useSGR = !std::isnan(c.suctionGas);
        oc.suctionGasReturn = oc.useSGR ? c.suctionGas : 0;
        oc.superheat = 10;
        ASSERT_EQ(Resolve(oc, comp->refrigerant), ResolveOk) << c.model;
        // Speed 0 leaves fixed-speed models as they are. Resetting to 0 afterwards keeps the 1200
        // rpm case from carrying over to later uses of the model.
        comp->SetSpeed(c.speed);
        comp->SetLoad(100);
        EXPECT_EQ(comp->Evaluate(oc, ActivityMode::Compressors), c.expected) << c.model << " " << c.refrigerant;
        comp->SetSpeed(0);
    }
}

TEST_F(ShippedDatabase, OrdaComponentsGiveTheirNominalCapacityAtTheNominalPoint) {
    int checked = 0;
    for (const auto& v : Store().Valves()) {
        OperatingConditions c;
        c.evapTemp = 4;
        // The nominal point is 4 degC evaporating, with 43 degC condensing for R407C and 38 degC
        // for other refrigerants. It also uses 1 K subcooling, 10 K superheat and a 0.07 bar
        // component drop, with the demanded capacity equal to the nominal one.
        c.condTemp = v->refrigerant->name == "R407C" ? 43 : 38;
        c.subcooling = 1;
        c.superheat = 10;
        c.ordaSystemDrop = 0;
        c.ordaComponentDrop = 0.07f;
        c.capacity = v->nominalCapacity;
        ASSERT_EQ(Resolve(c, v->refrigerant), ResolveOk);
        const ModelStatus status = v->Evaluate(c, ActivityMode::ExpansionValves);
        const std::string who = v->name + " " + v->refrigerant->name;
        switch (v->TypeLetter()) {
            case 'T':
            case 'E':  // across the nominal pressure difference: the nominal capacity
            case 'Q':  // at the nominal drop of 0.07 bar
            case 'P':  // at 0.07 bar
                ASSERT_EQ(status, 0) << who;
                // A tolerance of 0.025 on the ratio allows 2.5 %. For example, a 10 kW valve
                // passes at 9.75 to 10.25 kW.
                EXPECT_NEAR(v->Result(quantity::CoolingCapacity) / v->nominalCapacity, 1.0, 0.025) << who;
                ++checked;
                break;
            case 'S':  // the nominal capacity passes at the nominal drop
                ASSERT_EQ(status, 0) << who;
                // For this type the capacity is imposed, and the computed pressure difference is
                // compared with the nominal solenoid drop to within 0.01.
                EXPECT_NEAR(v->Result(quantity::PressureDifference), Tvalve::kSolenoidNominalDrop, 0.01) << who;
                ++checked;
                break;
            case 'Z':  // 1 at 4 degC and above
                ASSERT_EQ(status, 0) << who;
                EXPECT_NEAR(v->Result(quantity::CoolingCapacity), v->nominalCapacity, 1e-3 * v->nominalCapacity) << who;
                ++checked;
                break;
            // Other type letters are evaluated but not checked or counted.
            default:
                break;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(ShippedDatabase, CondensingUnitsBalanceAtTheirDesignTemperatureDifference) {
    std::map<std::string, std::pair<double, double>> design;  // evaporating temperature, difference
    // The design map is keyed by unit name. A network def expands to four names,
    // "base-role-edition", one for each role, which matches how its units are named in the store.
    for (const UnitDef& u : Source().units) design[u.name] = {u.designTe, u.designTD};
    for (const NetworkDef& n : Source().networks)
        for (const char* role : {"NLO", "NO", "NL", "N"})
            design[fmt::format("{}-{}-{}", n.base, role, n.edition)] = {n.designTe, n.designTD};
    int checked = 0;
    for (const auto* list : {&Store().CondensingUnits(), &Store().NetworkUnits()}) {
        for (const auto& u : *list) {
            // Every stored unit must have a design entry, so a renamed unit fails here rather than
            // being skipped.
            ASSERT_TRUE(design.count(u->name)) << u->name;
            const auto [te, td] = design.at(u->name);
            OperatingConditions c;
            c.evapTemp = te;
            c.ambientTemp = 32;
            c.superheat = 10;
            // Load is set only when the compressor has load control.
            if (u->compressor->HasLoadControl()) u->compressor->SetLoad(100);
            ASSERT_EQ(Resolve(c, u->refrigerant), ResolveOk);
            const ModelStatus status = u->Evaluate(c, ActivityMode::CondensingUnits);
            if (status < 0) continue;  // outside the unit's envelope at this point
            // The condenser was sized for the compressor's rated suction state at this point;
            // with 10 K superheat the balance lies near ambient + design difference.
            EXPECT_NEAR(u->Result(quantity::CondensingTemp), 32 + td, 2.0) << u->name;
            EXPECT_GT(u->Result(quantity::CoolingCapacity), 0.0) << u->name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

TEST_F(ShippedDatabase, TechnicalDataAccessoriesAndMotorCodes) {
    // Only the first compressor and the first valve are checked for technical data, accessories
    // and motor codes.
    const TComp& c = *Store().Compressors().front();
    EXPECT_FALSE(Store().TechText(c, 'E', 1).empty());   // maximum operating current
    EXPECT_GT(Store().TechValue(c, 'E', 1), 0.0f);
    EXPECT_FALSE(Store().TechText(c, 'M', 16).empty());  // weight
    std::vector<const TTecObj*> included, optional;
    Store().TechList(c, 'I', included);
    Store().TechList(c, 'O', optional);
    EXPECT_FALSE(included.empty());
    EXPECT_FALSE(optional.empty());
    const CompressorRecordData* data = Store().CompressorData(c);
    ASSERT_NE(data, nullptr);
    // position starts at 0, so NextMotorCode must return the first motor code of the list.
    int position = 0;
    EXPECT_NE(Store().NextMotorCode(c.motorCodes, position), nullptr);
    const Tvalve& v = *Store().Valves().front();
    std::vector<const TordaTech*> valveTech;
    Store().OrdaTechList(v, valveTech);
    EXPECT_FALSE(valveTech.empty());
}

TEST_F(ShippedDatabase, CertifiedAndPreliminaryDataAreMarkedInTheFullLoadSetOnly) {
    int certified = 0, preliminary = 0;
    for (const auto& c : Store().Compressors()) {
        // Compressors without a full-load set are skipped.
        if (c->ratingSetA == nullptr) continue;
        const CompressorModelDef* def = nullptr;
        if (const CompressorFamilyDef* family = FamilyOf(*c)) def = family->FindModel(c->name);
        ASSERT_NE(def, nullptr) << c->name;
        // IsCertified and FirstOptionFlag must match the model's certified and preliminary flags.
        EXPECT_EQ(c->IsCertified(), def->certified) << c->name;
        EXPECT_EQ(c->FirstOptionFlag(), def->preliminary) << c->name;
        // No compressor is both certified and preliminary.
        EXPECT_FALSE(c->IsCertified() && c->FirstOptionFlag()) << c->name;
        // The part-load sets B and C never carry the certified mark.
        for (const TcrateObj* part : {c->ratingSetB, c->ratingSetC})
            if (part != nullptr) EXPECT_FALSE(part->CertifiedData()) << c->name;
        certified += c->IsCertified();
        preliminary += c->FirstOptionFlag();
    }
    EXPECT_GT(certified, 0);
    EXPECT_GT(preliminary, 0);
    // These three named R404A models pin each state: KSR-050 is certified, KSR-020 is preliminary,
    // and KSR-030 is not certified.
    EXPECT_TRUE(Compressor("KSR-050", "R404A")->IsCertified());
    EXPECT_TRUE(Compressor("KSR-020", "R404A")->FirstOptionFlag());
    EXPECT_FALSE(Compressor("KSR-030", "R404A")->IsCertified());
}

}  // namespace
}  // namespace kelvra::catalogue
