#pragma once

// The part-load rating of an air-cooled water chiller built from compressors of the range: one
// compressor on its own condenser, or one or two refrigerant circuits of several compressors on
// a shared condenser each. At every rating point the condensing temperature follows the ambient,
// the air flow is reduced where it would fall below its minimum, and the compressors step or
// cycle to meet the required capacity; the points' declared COPs weighted give the result.

#include <array>
#include <string>
#include <vector>

#include "iplv_formulas.hpp"
#include "model_status.hpp"
#include "operating_conditions.hpp"

namespace kelvra {
class TComp;
class Trefrigerant;
}  // namespace kelvra

namespace kelvra::seasonal::iplv {

enum class Configuration { Single, OneCircuit, TwoCircuits };
enum class Chiller { PlateHeatExchanger, ShellAndTube, Rooftop };
inline constexpr std::array<const char*, 3> kChillerNames = {"Water Chiller with PHE", "Shell & Tube Chiller",
                                                             "Rooftop"};
inline constexpr std::array<const char*, 3> kConfigurationNames = {
    "Single Compressor", "Multiple compressors: 1 Circuit ", "Multiple compressors: 2 Circuits"};

// A circuit's compressors in list order, up to the first empty slot.
inline constexpr int kCircuitSlots = 4;
using Circuit = std::array<TComp*, kCircuitSlots>;

struct Inputs {
    std::array<double, kPoints> ambients = kPresets[0].ambients;  // degC
    std::array<double, kPoints> weights = kPresets[0].weights;
    std::string resultName = kPresets[0].name;
    std::array<double, kPoints> evaporating{};  // degC, saturated suction at each point
    double condensing = 45;                      // degC at full load
    double fanPercent = 8;                       // fan power at full load, % of compressor power
    double minimumCondensing = 25;               // degC
    AirFlow airFlow = AirFlow::MaximumCop;
    double minimumDifference = 0;  // K, "Minimum Delta T" only
    double cycling = 0.9;          // cycling coefficient, 0..1
    bool automaticEvaporating = true;
    Chiller chiller = Chiller::PlateHeatExchanger;
    double waterLeaving = 7, waterReturn = 12;  // degC
    double waterPressureDrop = 50;              // kPa
    Configuration configuration = Configuration::Single;
    Circuit circuitA{}, circuitB{};  // the single compressor is circuitA[0]
};

// A preset's weights, ambient temperatures and result name.
void ApplyPreset(Inputs& inputs, const Preset& preset);
// With "Automatic" chosen, the evaporating temperatures from the water leaving temperature (the
// full-load one stays as entered for a rooftop unit); a manual choice keeps them.
void UpdateEvaporating(Inputs& inputs, int refrigerantId);

// One column of the result grid. Text in an `...Error` member is shown in place of its figure.
struct Column {
    bool filled = false;
    double capacity = 0, compressorPower = 0, fanPower = 0, pumpPower = 0, totalPower = 0;  // kW
    double onTime = 0;  // %
    double copCompressorFan = 0, copWithPump = 0;
    bool hasDeclared = false;
    double declaredCop = 0;
    std::array<double, 2> condensing{};  // degC, circuits A and B
    std::array<int, 2> models{};         // running compressors per circuit
    std::array<double, 2> rating{};      // kW/K
    std::array<double, 2> airFlow{};     // %
    std::array<double, 2> pressureRatio{};
    std::string onTimeError, copError, pressureRatioError;
};

struct Outcome {
    Configuration configuration = Configuration::Single;
    // A message that stopped the calculation before or during it (shown as a message, or in red
    // in place of the result); empty when it ran through.
    std::string error;
    bool errorIsMessage = false;  // a validation message (a message box) rather than a result
    ModelStatus status = 0;       // the first negative status; 4 when a point fell short of capacity
    int failedPoint = -1;         // the point (0..3) the calculation stopped at, -1 for none
    std::vector<std::string> warnings;  // e.g. uneven circuits, points short of capacity
    bool hasResult = false;
    double result = 0;
    std::array<double, kPoints> declaredCop{};
    double fullLoadCapacity = 0;  // kW
    double ratingA = 0, ratingB = 0;  // kW/K (B: 0 without circuit B)
    double fanFullLoad = 0;  // kW, all fans at full load
    double pump = 0;         // kW
    // 4 columns for a single compressor; "100%" and an above and a below column per point else
    std::vector<Column> columns;
    std::vector<std::string> log;
};

// The chiller's own copy of the main window's operating point: the suction gas return and a
// given liquid temperature do not apply to it. Resolved for the refrigerant (left as passed
// when it cannot be).
OperatingConditions ChillerConditions(OperatingConditions conditions, Trefrigerant* refrigerant);

// The inputs on opening: ESEER, the copy's evaporating and condensing temperatures, and the
// automatic evaporating temperatures for the refrigerant; `model` the single compressor.
Inputs OpeningInputs(const OperatingConditions& chiller, Trefrigerant* refrigerant, TComp* model);

// Runs the chosen configuration. `conditions` is the window's resolved copy of the operating
// point; the compressors run at full load and their rating speed for the calculation and get
// their settings back afterwards (their results are the calculation's).
Outcome Calculate(const Inputs& inputs, const OperatingConditions& conditions, Trefrigerant* refrigerant);

// The result label: name + " = %.2f", or the error text.
std::string AnswerText(const Inputs& inputs, const Outcome& outcome);

// The inputs, every grid column, the declared COPs and the result as a JSON document (what
// kelvra-cli prints and the window's calculation gives alike).
std::string OutcomeJson(const Inputs& inputs, const Outcome& outcome);

// "logs.txt" as written: the log lines, each ended by a line break.
std::string LogText(const Outcome& outcome);

}  // namespace kelvra::seasonal::iplv
