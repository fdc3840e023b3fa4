#pragma once

// The seasonal coefficient of performance of a heat pump for space heating by the bin method of
// EN 14825: a reference heating season, the part-load conditions A to D, the operating limit
// temperature TOL and the bivalent temperature Tbiv, the cycling loss, and an electric back-up
// heater for whatever the heat pump cannot give. The result is SCOPon (the active-mode figure)
// and the share of the heat the back-up heater gives.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model_status.hpp"
#include "operating_conditions.hpp"

namespace kelvra {
class THeatPump;
}

namespace kelvra::seasonal::scop {

// Bins of 1 K from -30 to +15 degC.
inline constexpr int kSeasonBins = 46;
inline constexpr int kLowestBin = -30;
inline constexpr int kHighestBin = 15;
#include "heating_seasons.inc"

struct Climate {
    const char* name;
    int code;
    double designTemp;       // Tdesignh, degC
    double bivalentDefault;  // degC
    const std::array<int, kSeasonBins>* hours;
};
// In the order the window offers them; "Average" is the default.
inline constexpr std::array<Climate, 3> kClimates = {{
    {"Warmer", 2, 2, 7, &kWarmerHours},
    {"Average", 1, -10, 2, &kAverageHours},
    {"Cooler", 0, -22, -7, &kColderHours},
}};
inline constexpr int kWarmer = 0, kAverage = 1, kCooler = 2;

enum class Application { Low, Medium, High, VeryHigh };
inline constexpr std::array<const char*, 4> kApplicationNames = {"Low (35)", "Medium (45)", "High (55)",
                                                                 "Very High (65)"};
inline constexpr std::array<double, 4> kFixedOutlet = {35, 45, 55, 65};

// The rated points' outdoor temperatures.
inline constexpr std::array<double, 4> kRatedTemps = {-7, 2, 7, 12};  // A, B, C, D

// The water outlet temperature at outdoor temperature `t`: fixed by application, or the variable
// outlet of the climate -- the table's value at the rated points A to D (`ratedPoint`), else the
// line through A and B (Warmer, which has no A: the line through B and C) rounded to a whole
// degree, a half to the even one.
double OutletTemperature(Application application, bool variable, int climate, double t, bool ratedPoint = false);

// What the calculation asks of a heat pump; the shipped ones answer through HeatPumpSubject, tests
// through a stand-in.
struct Rating {
    ModelStatus status = 0;
    double capacity = 0;  // kW, heating
    double cop = 0;
    double power = 0;  // kW
    double speed = 0;  // rpm, variable speed
};
class Subject {
  public:
    virtual ~Subject() = default;
    virtual bool VariableSpeed() const = 0;
    virtual bool AirSource() const = 0;
    virtual std::string Name() const = 0;
    // 0 when the point of water outlet and source temperature lies inside the envelope
    virtual int EnvelopeCode(double water, double source) const = 0;
    // at a source and water outlet temperature; a variable-speed heat pump at the speed that
    // meets `load` (kW)
    virtual Rating Rate(double source, double water, double load) = 0;
    // after the rows: a variable-speed heat pump back at its speed, rated at the passed point
    virtual void Finish() {}
};
std::unique_ptr<Subject> HeatPumpSubject(THeatPump& pump, const OperatingConditions& conditions);

struct Inputs {
    int climate = kAverage;
    Application application = Application::High;
    bool variableOutlet = false;
    bool bivalentMode = true;  // else the design load is given (always so at variable speed)
    double load = 10;          // kW, Pdesignh in "Load" mode
    double bivalent = 2;       // degC, Tbiv in "Bivalent Temp" mode: -30 .. 15
    double cycling = 0.9;      // Cc, 0.9 .. 1
};

struct Row {
    std::string title;
    double outdoor = 0;  // degC
    double plr = 0;
    double load = 0;     // kW
    double source = 0;   // degC
    double outlet = 0;   // degC
    Rating rating;
    double cc = 0, cr = 0, binCop = 0, cap = 0;
    bool Rated() const { return rating.status >= 0; }
    // the texts of the grid's cells: "Load %", source, outlet, load, declared capacity and COP,
    // Cc, CR, COP, CAP
    std::array<std::string, 10> Cells(bool variableSpeed) const;
};

struct Bin {
    int number = 0;  // T + 31
    int outdoor = 0;
    int hours = 0;
    double demand = 0, capacity = 0, extra = 0, cop = 0, heatDemand = 0, power = 0, netPower = 0;
};

struct Outcome {
    std::string error;  // "Bad TOL", a failed rating at Tbiv, no design load: nothing else is valid
    double designLoad = 0;  // kW, Pdesignh
    double tol = 0;
    double tbiv = 0;
    bool tbivRow = false;  // fixed speed
    std::vector<Row> rows;  // A, B, C, D, TOL (and Tbiv)
    // after Calculate
    bool calculated = false;
    std::vector<Bin> bins;
    double heatDemand = 0, power = 0, netPower = 0, backup = 0;  // kWh
    double scopOn = 0, directPercent = 0;
};

// The rated rows; the speed of a variable-speed heat pump is given back afterwards.
Outcome RateRows(const Inputs& inputs, Subject& subject);
// The bins of the climate over the rated rows (or of other bin hours, -30 .. 15 degC).
void RunBins(const Inputs& inputs, Outcome& outcome, const std::array<int, kSeasonBins>* hours = nullptr);
// CAP or bin COP at outdoor temperature `t` from the rated rows.
double InterpolatedCap(const Outcome& outcome, double t);
double InterpolatedCop(const Outcome& outcome, double t);

// The log file: tab-separated, reals in the default real format.
struct LogTexts {
    std::string scopOn = "SCOPon";
    std::string outlet;  // "Outlet Fixed" or "Outlet Variable"
    std::string error = "Error";
};
std::string LogText(const Inputs& inputs, const Outcome& outcome, const std::string& model, const LogTexts& texts);

// The graph's CAP line: the rated rows from TOL upwards in order of temperature.
std::vector<std::pair<double, double>> CapLine(const Outcome& outcome);

// The document kelvra-cli prints and the window's calculation gives alike.
std::string OutcomeJson(const Inputs& inputs, const Outcome& outcome, const std::string& model, bool variableSpeed);

}  // namespace kelvra::seasonal::scop
