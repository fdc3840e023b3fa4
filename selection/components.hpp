#pragma once

// Circuit components: the Orda controls that suit a compressor, condensing unit, heat pump or
// pack at its operating point, one per position of the refrigeration circuit, and the spreadsheet
// text file of the chosen components.

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "activity_mode.hpp"
#include "io_status.hpp"
#include "model.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

namespace kelvra {

class TdataStore;
class Tvalve;

// The positions of the circuit and the kind letter of the component each holds: oil separator
// 'Y', filter drier 'P', solenoid valve 'S', expansion valve 'T', evaporator pressure regulator
// 'W', suction line filter drier 'U', accumulator 'Z', and a further position 'X'.
inline constexpr int kComponentPositions = 8;
inline constexpr std::array<char, kComponentPositions> kPositionKinds = {'Y', 'P', 'S', 'T', 'W', 'U', 'Z', 'X'};

// The caption of position p ("Oil separator", "Filter drier", ...).
std::string ComponentPositionCaption(int position);

// Whether a component of type letter `type` is of kind `kind` (thermal and electronic expansion
// valves, 'T' and 'E', answer for each other).
bool IsOfKind(char type, char kind);

// The conditions a kind is sized at: the required capacity and the kind's pressure settings
// (expansion valves at no system drop, filter driers at 0.07 bar and 0.35 bar, solenoid valves
// at a 0.15 bar pressure difference).
OperatingConditions KindConditions(OperatingConditions conditions, char kind, double capacity);

// One component with its results at the point it was sized at.
struct ComponentChoice {
    Tvalve* valve = nullptr;  // not owned
    ResultVector results;

    double capacity() const { return results.Get(quantity::CoolingCapacity); }
    double pressureDifference() const { return results.Get(quantity::PressureDifference); }
    ModelStatus status() const { return results.Status(); }
    // The required capacity as a percentage of the component's capacity; 0 when that is 0.
    double loadRatio(double required) const;
};

// Every related component of the kind sized at the kind's conditions, ascending by capacity (by
// pressure difference for solenoid valves); failed ones last. The valves are the store's: their
// own results change.
std::vector<ComponentChoice> ComponentsOfKind(std::span<Tvalve* const> related, char kind,
                                              const OperatingConditions& conditions, double capacity);

// The automatic choice of a position from its sorted list: the first valid component whose
// capacity exceeds the required one -- for solenoid valves the first valid one whose pressure
// difference is below the conditions' difference (0.15 bar); none for a capacity of 0.
std::optional<ComponentChoice> AutomaticChoice(std::span<const ComponentChoice> sorted, char kind,
                                               double capacity, const OperatingConditions& kindConditions);

// The circuit of one model (or a pack): the point it is sized at and the choice per position.
struct CircuitComponents {
    const TCModel* model = nullptr;  // the compressor, unit, heat pump or a pack's first compressor
    ActivityMode mode = ActivityMode::Compressors;
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;  // the point, with the model's own values for heat pumps
    double capacity = 0;             // kW, what the components are sized for
    std::vector<Tvalve*> related;    // the Orda components of the model's refrigerant
    std::array<std::optional<ComponentChoice>, kComponentPositions> choices;
    std::string title;  // what the window and the outputs name: the model, or the heat pump's compressor

    // The components of a position's kind at this circuit's point.
    std::vector<ComponentChoice> componentsOf(int position) const;
    void chooseAutomatically();
    void clear() { choices.fill(std::nullopt); }
};

// Sets up the circuit of a model evaluated at the conditions in the mode: heat pumps (modes 7, 8)
// lend the point their own evaporating, condensing, superheat and subcooling values; a
// condensing unit its balanced condensing temperature. `capacityOverride` (a pack's total, kW)
// replaces the model's capacity when given. The components are chosen automatically.
CircuitComponents SetUpCircuit(const TdataStore& store, TCModel& model, const OperatingConditions& conditions,
                               ActivityMode mode, UnitSystem units,
                               std::optional<double> capacityOverride = std::nullopt);

// What the outputs state of the circuit: the model (or the heat pump's compressor), the
// refrigerant and the evaporating / condensing temperatures ("KSR-030, R404A Dew Point,
// -10.0 / 45.0 °C").
std::string CircuitCaption(const CircuitComponents& circuit);

// The components text file ("Excel"): tab-separated, lines ending with CR LF. See the README.
std::string ComponentsSheet(const CircuitComponents& circuit, const std::string& title,
                            const std::string& versionLabel, const std::string& date);
IoStatus WriteComponentsSheet(const std::filesystem::path& path, const CircuitComponents& circuit,
                              const std::string& title, const std::string& versionLabel, const std::string& date);

}  // namespace kelvra
