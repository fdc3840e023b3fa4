// Circuit components on the shipped database: the components of each kind at the circuit's
// point, the automatic choice per position (capacity 0, solenoid valves by pressure difference,
// failed valves passed over), the heat-pump circuit and the components text file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "components.hpp"
#include "compressor.hpp"
#include "data_store.hpp"
#include "heat_pump.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "valve.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// One property library set and one data store serve every test in the suite; they are created in
// SetUpTestSuite and deleted in reverse order in TearDownTestSuite.
class Components : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        libraries_ = new LoadedPropertyLibraries(LoadPropertyLibraries());
        const std::filesystem::path data = std::filesystem::path(InstallationFolder()) / "data";
        store_ = new TdataStore(DatabaseSources{data, nullptr});
        store_->LoadUserHeatPumps(data / "hpump7.ZQV");  // the shipped heat pumps
    }
    static void TearDownTestSuite() {
        delete store_;
        delete libraries_;
    }
    static TdataStore& Store() { return *store_; }

    // Returns the store's first compressor for the refrigerant on a 50 Hz supply, or null, which
    // callers check with ASSERT_NE before using it.
    static TComp* Compressor(std::string_view refrigerant) {
        for (const auto& c : Store().Compressors())
            if (c->refrigerant != nullptr && c->refrigerant->name == refrigerant && c->supply != nullptr &&
                c->supply->frequency == 50)
                return c.get();
        return nullptr;
    }

    // Defaults to -10 °C evaporating and 40 °C condensing, with 10 K superheat and 3 K subcooling.
    static OperatingConditions Point(double evap = -10, double cond = 40) {
        OperatingConditions c;
        c.evapTemp = evap;
        c.condTemp = cond;
        c.superheat = 10;
        c.subcooling = 3;
        return c;
    }

  private:
    inline static LoadedPropertyLibraries* libraries_ = nullptr;
    inline static TdataStore* store_ = nullptr;
};

TEST_F(Components, KindsMatchWithExpansionValvesAnsweringForEachOther) {
    // Kinds 'T' and 'E' match each other in both directions, while 'S' does not match 'T'.
    EXPECT_TRUE(IsOfKind('T', 'T'));
    EXPECT_TRUE(IsOfKind('E', 'T'));
    EXPECT_TRUE(IsOfKind('T', 'E'));
    EXPECT_FALSE(IsOfKind('S', 'T'));
    const OperatingConditions c = Point();
    // KindConditions sets values per kind: a 0 system drop for 'T', component drops of 0.07 for
    // 'P' and 0.35 for 'Q', a 0.15 pressure difference for 'S', and the required capacity passed
    // on for 'Z'.
    EXPECT_EQ(KindConditions(c, 'T', 12).ordaSystemDrop, 0);
    EXPECT_FLOAT_EQ(KindConditions(c, 'P', 12).ordaComponentDrop, 0.07f);
    EXPECT_FLOAT_EQ(KindConditions(c, 'Q', 12).ordaComponentDrop, 0.35f);
    EXPECT_FLOAT_EQ(KindConditions(c, 'S', 12).ordaDiffPressure, 0.15f);
    EXPECT_EQ(KindConditions(c, 'Z', 12).capacity, 12);
}

TEST_F(Components, EachPositionGetsTheSmallestValidComponentAboveTheRequirement) {
    TComp* compressor = Compressor("R404A");
    ASSERT_NE(compressor, nullptr);
    const CircuitComponents circuit =
        SetUpCircuit(Store(), *compressor, Point(), ActivityMode::Compressors, UnitSystem::SI);
    ASSERT_GT(circuit.capacity, 0);
    // The circuit's requirement is the compressor's cooling capacity at the point.
    EXPECT_FLOAT_EQ(static_cast<float>(circuit.capacity), static_cast<float>(compressor->Result(q::CoolingCapacity)));
    ASSERT_FALSE(circuit.related.empty());
    int chosen = 0;
    for (int p = 0; p < kComponentPositions; ++p) {
        const char kind = kPositionKinds[static_cast<std::size_t>(p)];
        const std::vector<ComponentChoice> list = circuit.componentsOf(p);
        const auto& choice = circuit.choices[static_cast<std::size_t>(p)];
        // every listed component is of the kind, valid ones ascending, failed ones last
        bool failedSeen = false;
        double previous = -1;
        for (const ComponentChoice& c : list) {
            EXPECT_TRUE(IsOfKind(c.valve->TypeLetter(), kind));
            if (c.status() < 0) {
                failedSeen = true;
                continue;
            }
            EXPECT_FALSE(failedSeen) << "a valid component after a failed one";
            // Solenoid valves are ordered by pressure difference, every other kind by capacity,
            // and the key must never decrease.
            const double key = kind == 'S' ? c.pressureDifference() : c.capacity();
            EXPECT_GE(key, previous);
            previous = key;
        }
        // An empty choice is right only if no valid component would qualify: no solenoid valve
        // below 0.15 bar, and no other component above the requirement.
        if (!choice) {
            for (const ComponentChoice& c : list) {
                if (c.status() < 0) continue;
                EXPECT_TRUE(kind == 'S' ? c.pressureDifference() >= 0.15f : c.capacity() <= circuit.capacity)
                    << c.valve->name << " would have suited position " << p;
            }
            continue;
        }
        ++chosen;
        EXPECT_GE(choice->status(), 0);
        if (kind == 'S') {
            EXPECT_LT(choice->pressureDifference(), 0.15f);
        } else {
            // A chosen component must be above the requirement and no larger than any other valid
            // component that is also above it.
            EXPECT_GT(choice->capacity(), circuit.capacity);
            for (const ComponentChoice& c : list)
                if (c.status() >= 0 && c.capacity() > circuit.capacity) {
                    EXPECT_LE(choice->capacity(), c.capacity()) << "a smaller one suits: " << c.valve->name;
                }
        }
    }
    EXPECT_GE(chosen, 3);  // expansion valve, solenoid valve and more in the shipped range
}

TEST_F(Components, ACapacityOfZeroChoosesNothing) {
    TComp* compressor = Compressor("R404A");
    ASSERT_NE(compressor, nullptr);
    const CircuitComponents circuit =
        SetUpCircuit(Store(), *compressor, Point(), ActivityMode::Compressors, UnitSystem::SI, 0.0);
    for (const auto& choice : circuit.choices) EXPECT_FALSE(choice.has_value());
}

TEST_F(Components, SolenoidValvesAreChosenByPressureDifferenceAndAFailedOneIsPassedOver) {
    TComp* compressor = Compressor("R404A");
    ASSERT_NE(compressor, nullptr);
    CircuitComponents circuit = SetUpCircuit(Store(), *compressor, Point(), ActivityMode::Compressors, UnitSystem::SI);
    // Position 2 is the solenoid valve; the assertion stops the test if that position changes
    // kind.
    const int solenoid = 2;
    ASSERT_EQ(kPositionKinds[solenoid], 'S');
    // a requirement so large that the small valves fail (their difference would exceed the
    // accepted range); a failed valve reports a difference of 0
    circuit.capacity = 60;
    // The list is taken again after each change of capacity.
    const std::vector<ComponentChoice> list = circuit.componentsOf(solenoid);
    bool anyFailed = false;
    for (const ComponentChoice& c : list) anyFailed = anyFailed || (c.status() < 0 && c.pressureDifference() == 0);
    EXPECT_TRUE(anyFailed) << "the case needs a failed valve";
    const auto choice = AutomaticChoice(list, 'S', 60, KindConditions(circuit.conditions, 'S', 60));
    // At 60 there may be no suitable valve at all, so the choice is checked only when one exists.
    if (choice) {
        EXPECT_GE(choice->status(), 0);
        EXPECT_LT(choice->pressureDifference(), 0.15f);
    }
    // a modest requirement: the first valid valve below 0.15 bar
    circuit.capacity = 2;
    const std::vector<ComponentChoice> smallList = circuit.componentsOf(solenoid);
    const auto small = AutomaticChoice(smallList, 'S', 2, KindConditions(circuit.conditions, 'S', 2));
    // The expected valve is the first valid one in list order below 0.15 bar; when there is none,
    // nothing is asserted.
    for (const ComponentChoice& c : smallList)
        if (c.status() >= 0 && c.pressureDifference() < 0.15f) {
            ASSERT_TRUE(small.has_value());
            EXPECT_EQ(small->valve, c.valve);
            break;
        }
}

// A component as a list holds it after sizing: its results and status set by hand.
ComponentChoice Sized(Tvalve& valve, double capacity, double difference, ModelStatus status = 0) {
    // Only capacity, pressure difference and status are set; a negative status marks the component
    // as failed.
    ResultVector r;
    r.Set(q::CoolingCapacity, capacity);
    r.Set(q::PressureDifference, difference);
    r.SetStatus(status);
    return {&valve, r};
}

TEST(AutomaticChoice, PassesOverFailedComponentsWhateverTheirPlaceInTheList) {
    Tvalve a, b, c;
    OperatingConditions point;
    point.ordaDiffPressure = 0.15f;
    // In the first case, a failed with 0 bar is passed over and b at 0.20 is too high, so c at
    // 0.10 wins; in the third, failed a at 50 and b at 4 lose to c at 12 against a requirement of
    // 10.
    struct Case {
        const char* what;
        char kind;
        std::vector<ComponentChoice> list;
        double required;
        const Tvalve* expected;
    } cases[] = {
        // a failed solenoid valve reports a difference of 0: it must not pass as the smallest
        {"solenoid behind a failed one", 'S', {Sized(a, 0, 0, -3), Sized(b, 0, 0.20), Sized(c, 0, 0.10)}, 5, &c},
        {"solenoid: none below 0.15 bar", 'S', {Sized(a, 0, 0.16), Sized(b, 0, 0.30)}, 5, nullptr},
        {"expansion valve: a failed large one first", 'T', {Sized(a, 50, 0, -2), Sized(b, 4, 1), Sized(c, 12, 1)}, 10, &c},
        {"expansion valve: the first above the requirement", 'T', {Sized(a, 8, 1), Sized(b, 11, 1), Sized(c, 20, 1)}, 10, &b},
        {"equal to the requirement is not above it", 'T', {Sized(a, 10, 1)}, 10, nullptr},
        {"a capacity of 0 chooses nothing", 'T', {Sized(a, 8, 1)}, 0, nullptr},
    };
    for (const Case& k : cases) {
        // A missing choice compares as nullptr, so the cases that expect nothing can share the
        // same check.
        const auto chosen = AutomaticChoice(k.list, k.kind, k.required, point);
        EXPECT_EQ(chosen ? chosen->valve : nullptr, k.expected) << k.what;
    }
}

TEST(ComponentsFile, IsWrittenWholeAsExpected) {
    // A hand-built circuit with choices only at positions 2 and 3 must match a stored file byte
    // for byte.
    Trefrigerant r134a("R134a", 2, 'N', 1.1f);
    TCModel model;
    model.name = "KSR-030";
    model.refrigerant = &r134a;
    Tvalve solenoid, expansion;
    solenoid.name = "OSV-3";
    solenoid.secondName = "5/8\" ODF";
    expansion.name = "OTX-4";
    expansion.secondName = "Orifice 04";
    CircuitComponents circuit;
    circuit.model = &model;
    circuit.title = model.name;
    circuit.conditions.evapTemp = -10;
    circuit.conditions.condTemp = 45;
    circuit.conditions.subcooling = 3;
    circuit.capacity = 4.5;
    circuit.choices[2] = Sized(solenoid, 7.5, 0.1);
    circuit.choices[3] = Sized(expansion, 6, 9.5);
    const std::string text = ComponentsSheet(circuit, "Kelvra 7", " 7.7", "13 December 2026");
    // Binary mode keeps the file's CR LF line ends intact for the exact comparison.
    std::ifstream in(std::filesystem::path(KELVRA_SELECTION_TEST_DATA) / "components_two.XLS", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, expected);
}

TEST_F(Components, AHeatPumpLendsTheCircuitItsOwnTemperatures) {
    ASSERT_FALSE(Store().HeatPumps().empty()) << "the shipped heat pumps";
    auto* pump = dynamic_cast<THeatPump*>(Store().HeatPumps().front().get());
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(pump->compressor, nullptr);
    OperatingConditions c = Point(-30, 60);  // not the heat pump's: replaced
    c.sourceInletTemp = 7;
    c.waterOutletTemp = 35;
    // SetUpCircuit replaces the given temperatures with the pump's own: evaporating from the 7 °C
    // source inlet, condensing from the 35 °C water outlet, and the pump's superheat and
    // subcooling.
    const CircuitComponents circuit = SetUpCircuit(Store(), *pump, c, ActivityMode::AirWaterHeatPumps, UnitSystem::SI);
    EXPECT_DOUBLE_EQ(circuit.conditions.evapTemp, pump->EvaporatingFromSource(7));
    EXPECT_DOUBLE_EQ(circuit.conditions.condTemp, pump->CondensingFromWater(35));
    EXPECT_DOUBLE_EQ(circuit.conditions.superheat, pump->superheat);
    EXPECT_DOUBLE_EQ(circuit.conditions.subcooling, pump->subcooling);
    EXPECT_EQ(circuit.title, "Compressor " + pump->compressor->name);
    // Every related valve matches the id of the pump compressor's refrigerant.
    for (const Tvalve* valve : circuit.related) EXPECT_EQ(valve->refrigerantNumber, pump->compressor->refrigerant->id);
}

TEST_F(Components, TheTextFileNamesEveryChosenComponent) {
    TComp* compressor = Compressor("R404A");
    ASSERT_NE(compressor, nullptr);
    const CircuitComponents circuit = SetUpCircuit(Store(), *compressor, Point(), ActivityMode::Compressors, UnitSystem::SI);
    const std::string text = ComponentsSheet(circuit, "Kelvra 7", " 7.7", "13 December 2026");
    // rfind with position 0 tests for a prefix: a leading CR LF, then the title, "Version" joined
    // to the " 7.7" label, three tabs, the date and a blank line.
    EXPECT_EQ(text.rfind("\r\nKelvra 7\tVersion 7.7\t\t\t13 December 2026\r\n\r\n", 0), 0u);
    EXPECT_NE(text.find("Refrigerant\t" + compressor->refrigerant->DisplayName() + "\r\n"), std::string::npos);
    // In SI, the -10 °C evaporating point prints as "-10.0°C".
    EXPECT_NE(text.find("Evaporating Temp\t-10.0\u00B0C\r\n"), std::string::npos);
    for (const auto& choice : circuit.choices)
        if (choice) {
            // Each chosen valve's name must appear as a whole tab-separated cell.
            EXPECT_NE(text.find("\t" + choice->valve->name + "\t"), std::string::npos) << choice->valve->name;
        }
    // The file ends with CR LF, like every line.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace kelvra
