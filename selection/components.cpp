/*
 * Sizes the Orda controls for a refrigeration circuit and writes the chosen set to a tab-separated
 * text file. SetUpCircuit evaluates the model and derives the circuit's point: heat pumps lend
 * their own evaporating and condensing values, and condensing units their computed condensing
 * temperature. It then fixes the required capacity, fetches the store's valves for the refrigerant
 * and lets chooseAutomatically pick one component per position. Each position's list comes from
 * ComponentsOfKind, which re-evaluates the store's valves at the conditions KindConditions gives
 * for that kind and sorts them; AutomaticChoice then takes the first one that fits. Each choice
 * holds its own copy of the results, because every later sizing overwrites the valves' results.
 */
#include "components.hpp"

#include <fmt/format.h>

#include "data_store.hpp"
#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "list_sheet.hpp"
#include "persistence_texts.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {
namespace q = quantity;
// Every line of the components sheet ends with this pair.
constexpr const char* kLineEnd = "\r\n";
}  // namespace

// Thermal and electronic expansion valves stand in for each other, so a 'T' position also lists
// 'E' valves and the reverse; every other letter must match exactly.
bool IsOfKind(char type, char kind) {
    if (type == kind) return true;
    return (type == 'T' && kind == 'E') || (type == 'E' && kind == 'T');
}

// Works on a copy, so the caller's conditions stay untouched. Only the kind's own pressure setting
// is overwritten; kinds without a case keep all other settings and get only the capacity.
OperatingConditions KindConditions(OperatingConditions c, char kind, double capacity) {
    c.capacity = capacity;
    switch (kind) {
        case 'E':
        case 'T':
            c.ordaSystemDrop = 0;
            break;
        case 'P':
            c.ordaComponentDrop = 0.07f;
            break;
        case 'Q':
            c.ordaComponentDrop = 0.35f;
            break;
        case 'S':
            c.ordaDiffPressure = 0.15f;
            break;
        default:
            break;
    }
    return c;
}

// Example: 3 kW required of a 4 kW component gives 75; a capacity of 0 gives 0 rather than a
// division by zero.
double ComponentChoice::loadRatio(double required) const {
    const double c = capacity();
    return c != 0 ? 100.0 * required / c : 0.0;
}

std::vector<ComponentChoice> ComponentsOfKind(std::span<Tvalve* const> related, char kind,
                                              const OperatingConditions& conditions, double capacity) {
    const OperatingConditions point = KindConditions(conditions, kind, capacity);
    std::vector<TCModel*> sized;
    // Null entries and valves of other kinds are skipped. Each matching valve is evaluated in
    // place at the kind's point with its own type mode, so the results read afterwards belong to
    // this sizing.
    for (Tvalve* valve : related) {
        if (valve == nullptr || !IsOfKind(valve->TypeLetter(), kind)) continue;
        valve->EvaluateGuarded(point, valve->TypeMode());
        sized.push_back(valve);
    }
    // Solenoid valves are ranked by pressure difference, every other kind by capacity.
    TCModel::SortByResult(sized, kind == 'S' ? q::PressureDifference : q::CoolingCapacity);
    std::vector<ComponentChoice> list;
    list.reserve(sized.size());
    // The results are copied into each choice now, because the next sizing on the same valves
    // overwrites them. The cast back is sound because every entry was pushed from a Tvalve.
    for (TCModel* model : sized) list.push_back({static_cast<Tvalve*>(model), model->Results()});
    return list;
}

std::optional<ComponentChoice> AutomaticChoice(std::span<const ComponentChoice> sorted, char kind, double capacity,
                                               const OperatingConditions& kindConditions) {
    // The negated test also turns away a NaN capacity, not only zero and negative ones.
    if (!(capacity > 0)) return std::nullopt;
    for (const ComponentChoice& choice : sorted) {
        // a failed valve reports a difference of 0: it must not pass as the smallest drop
        if (choice.status() < 0) continue;
        // Capacity must strictly exceed the requirement. With sorted capacities of 2.1, 3.4 and
        // 5.0 kW, a requirement of 3.0 kW picks the 3.4 kW component, and a requirement of 3.4 kW
        // picks the 5.0 kW one. Solenoid valves need a difference below the kind's setting of 0.15
        // bar.
        if (kind == 'S' ? choice.pressureDifference() < kindConditions.ordaDiffPressure : choice.capacity() > capacity)
            return choice;
    }
    return std::nullopt;
}

// An out-of-range position yields an empty list instead of indexing past kPositionKinds.
std::vector<ComponentChoice> CircuitComponents::componentsOf(int position) const {
    if (position < 0 || position >= kComponentPositions) return {};
    return ComponentsOfKind(related, kPositionKinds[static_cast<std::size_t>(position)], conditions, capacity);
}

// Positions are sized one after another, and each one re-evaluates the shared valves. A position
// with no fitting component is reset to no choice. The kind's conditions are rebuilt here so
// AutomaticChoice compares against the settings the list was sized at.
void CircuitComponents::chooseAutomatically() {
    for (int p = 0; p < kComponentPositions; ++p) {
        const char kind = kPositionKinds[static_cast<std::size_t>(p)];
        choices[static_cast<std::size_t>(p)] =
            AutomaticChoice(componentsOf(p), kind, capacity, KindConditions(conditions, kind, capacity));
    }
}

CircuitComponents SetUpCircuit(const TdataStore& store, TCModel& model, const OperatingConditions& conditions,
                               ActivityMode mode, UnitSystem units, std::optional<double> capacityOverride) {
    CircuitComponents circuit;
    circuit.model = &model;
    circuit.mode = mode;
    circuit.units = units;
    circuit.conditions = conditions;
    circuit.title = model.name;
    Trefrigerant* refrigerant = model.refrigerant;
    // A heat pump reshapes the point only in the heat pump modes. Its evaporating and condensing
    // temperatures come from the source inlet and water outlet temperatures. SGR, a given liquid
    // temperature and entry by pressure are switched off, so these temperatures and the pump's
    // superheat and subcooling are the ones in force.
    if (auto* pump = dynamic_cast<THeatPump*>(&model); pump != nullptr && IsHeatPumpMode(mode)) {
        OperatingConditions& c = circuit.conditions;
        c.evapTemp = pump->EvaporatingFromSource(c.sourceInletTemp);
        c.condTemp = pump->CondensingFromWater(c.waterOutletTemp);
        c.superheat = pump->superheat;
        c.subcooling = pump->subcooling;
        c.useSGR = false;
        c.liquidTempGiven = false;
        c.condByPressure = 0;
        c.evapByPressure = 0;
        // With a compressor present, the circuit follows the compressor's refrigerant and is
        // titled after it.
        if (pump->compressor != nullptr) {
            refrigerant = pump->compressor->refrigerant;
            circuit.title = Text("strCompressor", "Compressor") + " " + pump->compressor->name;
        }
        if (refrigerant != nullptr) Resolve(c, refrigerant);
    }
    // The model is evaluated at the conditions as passed in. Its results supply the condensing
    // temperature below and the default capacity.
    model.EvaluateGuarded(conditions, mode);
    // A condensing unit balances its own condensing temperature. That value replaces the point's
    // only when the evaluation succeeded and gave a positive result.
    if (mode == ActivityMode::CondensingUnits && model.Status() >= 0 && model.Result(q::CondensingTemp) > 0)
        circuit.conditions.condTemp = model.Result(q::CondensingTemp);
    // The model's capacity is rounded to single precision before it is widened back to double.
    circuit.capacity = capacityOverride ? *capacityOverride
                                        : static_cast<double>(static_cast<float>(model.Result(q::CoolingCapacity)));
    // Valves are looked up by the refrigerant actually in use, which for a heat pump is its
    // compressor's. Without a refrigerant object, the lookup falls back to the model's refrigerant
    // number.
    const std::int32_t code = refrigerant != nullptr ? refrigerant->id : model.refrigerantNumber;
    store.FindOrdaValvesForRefrigerant(circuit.related, code);
    circuit.chooseAutomatically();
    return circuit;
}

// Positions 0 to 6 follow kPositionKinds; position 7 and any other number get the caption of the
// further position.
std::string ComponentPositionCaption(int position) {
    switch (position) {
        case 0:
            return Text("strCompOilSep", "Oil separator");
        case 1:
            return Text("strCompFilterDrier", "Filter drier");
        case 2:
            return Text("strCompSolenoid", "Solenoid valve");
        case 3:
            return Text("strCompExpansion", "Expansion valve");
        case 4:
            return Text("strCompEPR", "Evaporator pressure regulator");
        case 5:
            return Text("strCompSuctFilter", "Suction line filter drier");
        case 6:
            return Text("strCompAccumulator", "Accumulator");
        default:
            return Text("strCompOther", "Other control");
    }
}

namespace {
// A heat pump with a compressor reports the compressor's refrigerant in every mode; otherwise the
// model's refrigerant is used, and null is returned when there is no model.
const Trefrigerant* CircuitRefrigerant(const CircuitComponents& circuit) {
    const Trefrigerant* refrigerant = circuit.model != nullptr ? circuit.model->refrigerant : nullptr;
    if (const auto* pump = dynamic_cast<const THeatPump*>(circuit.model); pump != nullptr && pump->compressor)
        refrigerant = pump->compressor->refrigerant;
    return refrigerant;
}
}  // namespace

// Both temperatures use the condensing temperature's conversion and unit. Adding 0.0 turns a
// negative zero into plain zero, so -0.0 is never printed.
std::string CircuitCaption(const CircuitComponents& circuit) {
    const Trefrigerant* refrigerant = CircuitRefrigerant(circuit);
    const UnitSystem units = circuit.units;
    return fmt::format("{}, {}, {:.1f} / {:.1f} {}", circuit.title, refrigerant != nullptr ? refrigerant->DisplayName() : "",
                       ToDisplay(q::CondensingTemp, units, circuit.conditions.evapTemp) + 0.0,
                       ToDisplay(q::CondensingTemp, units, circuit.conditions.condTemp) + 0.0,
                       UnitLabel(q::CondensingTemp, units));
}

std::string ComponentsSheet(const CircuitComponents& circuit, const std::string& title,
                            const std::string& versionLabel, const std::string& date) {
    std::string out;
    // Each call appends one line ending in CR LF; called with no argument, it writes an empty
    // separator line.
    const auto line = [&out](const std::string& text = {}) { out += text + kLineEnd; };
    const UnitSystem units = circuit.units;
    const OperatingConditions& c = circuit.conditions;
    out += SheetTitleBlock(title, versionLabel, date);
    line(Text("frmComponents", "Circuit Components") + "\t" + circuit.title);
    const Trefrigerant* refrigerant = CircuitRefrigerant(circuit);
    line(Text("strRefrig", "Refrigerant") + "\t" + (refrigerant != nullptr ? refrigerant->DisplayName() : ""));
    line();
    line(Text("strCompOpConds", "Operating Conditions"));
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + SheetValueText(q::CondensingTemp, units, c.evapTemp));
    line(Text("strCondensTemp", "Condensing temperature") + "\t" + SheetValueText(q::CondensingTemp, units, c.condTemp));
    line(Text("strLiqSubcool", "Liquid subcooling") + "\t" + SheetValueText(q::TemperatureDifference, units, c.subcooling));
    line(Text("strReqCap", "Required capacity") + "\t" + SheetValueText(q::CoolingCapacity, units, circuit.capacity));
    // the solenoid valves' pressure difference needs two decimals (0.15 bar)
    line(QuantityHeading(q::PressureDifference, units, ActivityMode::SolenoidValves, c) + "\t" +
         fmt::format("{:.2f}{}", ToDisplay(q::PressureDifference, units, KindConditions(c, 'S', circuit.capacity).ordaDiffPressure) + 0.0,
                     UnitLabel(q::PressureDifference, units)));
    line();
    line(Text("strComponent", "Component") + "\t" + Text("strModel", "Model") + "\t" + Text("strOrifice", "Orifice") +
         "\t" + QuantityHeading(q::CoolingCapacity, units, ActivityMode::ExpansionValves, c) + " " +
         UnitLabel(q::CoolingCapacity, units) + "\t" + QuantityHeading(q::PressureDifference, units, ActivityMode::ExpansionValves, c) + " " +
         UnitLabel(q::PressureDifference, units) + "\t" + Text("strLoadRatio", "Load ratio") + " %");
    // Positions without a choice get no line. Solenoid valves are chosen by pressure difference,
    // so their capacity and load ratio cells stay empty while the tabs keep the column layout.
    for (int p = 0; p < kComponentPositions; ++p) {
        const auto& choice = circuit.choices[static_cast<std::size_t>(p)];
        if (!choice) continue;
        const bool solenoid = kPositionKinds[static_cast<std::size_t>(p)] == 'S';
        const auto real = [](double value) { return DefaultRealText(value); };
        line(ComponentPositionCaption(p) + "\t" + choice->valve->name + "\t" + choice->valve->secondName + "\t" +
             (solenoid ? "" : real(ToDisplay(q::CoolingCapacity, units, choice->capacity()))) + "\t" +
             real(ToDisplay(q::PressureDifference, units, choice->pressureDifference())) + "\t" +
             (solenoid ? "" : real(choice->loadRatio(circuit.capacity))));
    }
    line();
    line(Text("strReqCap", "Required capacity") + "\t" + DefaultRealText(ToDisplay(q::CoolingCapacity, units, circuit.capacity)));
    return out;
}

IoStatus WriteComponentsSheet(const std::filesystem::path& path, const CircuitComponents& circuit,
                              const std::string& title, const std::string& versionLabel, const std::string& date) {
    const IoStatus status = WriteFileSafely(path, ComponentsSheet(circuit, title, versionLabel, date));
    // On failure, the writer's detail is kept and the error text is prefixed with the path.
    if (status) return status;
    return IoStatus::Failure(Text(texts::kErrorWriting) + " " + path.string(), status.detail);
}

}  // namespace kelvra
