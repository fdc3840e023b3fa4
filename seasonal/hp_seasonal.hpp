#pragma once

// The seasonal performance of a heat pump over the ambient bins of a climate location: the
// building's heating load at each bin (and a constant domestic hot water load), what the heat
// pump delivers, how long it runs and what it draws, what is left to direct electric heating, and
// one seasonal figure -- heat delivered over electricity used. This is our own bin calculation
// over a real location, not the EN 14825 SCOP of the reference seasons.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model_status.hpp"
#include "place_file.hpp"

namespace kelvra {
class THeatPump;
}

namespace kelvra::seasonal::hp {

struct Inputs {
    double demand = 10;        // kW, the building's design heat load ...
    double atAmbient = -5;     // ... at this outdoor temperature, degC
    double maxAmbient = 17;    // no space heating at or above this bin temperature
    double indoor = 20;        // degC
    bool compensated = false;  // outlet control: constant, or compensated by the outdoor temperature
    double heatWater = 55;     // heating water outlet at the design ambient, degC
    double designAmbient = 0;  // degC
    double minFlow = 35;       // lowest compensated outlet, degC
    double reduction = 1.0;    // K of outlet per K of outdoor temperature
    double dhwLoad = 1.0;      // kW; 0: no hot water
    double dhwOutlet = 60;     // degC
    double brineReturn = 0;    // degC, the source of a brine/water heat pump
};

// The heating outlet at an outdoor temperature: constant, or compensated (raised to the minimum,
// without an upper limit).
double HeatingOutlet(const Inputs& in, double outdoor);

// What the calculation asks of a heat pump (tests answer through a stand-in).
struct Rating {
    ModelStatus status = 0;
    double capacity = 0;  // kW, heating
    double power = 0;     // kW, with the pump or fan
};
class Subject {
  public:
    virtual ~Subject() = default;
    virtual std::string Name() const = 0;
    virtual bool WaterSource() const = 0;
    virtual double EvaporatingFromSource(double source) const = 0;
    virtual double CondensingFromWater(double water) const = 0;
    virtual Rating Rate(double source, double water) = 0;
};
std::unique_ptr<Subject> HeatPumpSubject(THeatPump& pump);

// One bin's column.
struct BinColumn {
    double ambient = 0, hours = 0, evaporating = 0;
    struct Part {
        double condensing = 0, load = 0, capacity = 0, power = 0, runHours = 0, runPercent = 0;
        double delivered = 0, input = 0, direct = 0, totalInput = 0;
        bool failed = false;  // no rating: the whole load heated directly
    };
    Part heating, dhw;
    double totalRunPercent = 0;
};

struct Outcome {
    std::string error;  // a failure that left the figure out
    std::vector<BinColumn> bins;
    double hours = 0;  // of the bins with space heating
    BinColumn::Part heating, dhw;  // totals: delivered, input, direct, totalInput
    double scop = 0;
    bool HasFigure() const { return error.empty() && !bins.empty(); }
};

// Every bin in use of the place (its bins from the coldest with hours up to the last).
Outcome Compute(const Inputs& in, const Tplace& place, Subject& subject);

// The grid as the results window shows it: 27 rows of a title, one cell per bin and the total.
struct GridRow {
    std::string title;
    std::vector<double> cells;  // NaN: empty
    double total = NAN;         // NaN: none
    int decimals = 2;
    enum class Kind { Plain, Heading, Heating, Dhw } kind = Kind::Plain;
    bool red = false;  // direct heating
};
std::vector<GridRow> ResultRows(const Outcome& outcome);

// The export: tab-separated, in the order of the grid.
struct ExportHeader {
    std::string title, version, date;  // the application, the database version, "d mmmm yyyy"
    std::string refrigerant;           // display name; empty: none
    std::string place;
    std::string superheat;             // "5.0K"
    std::string subcoolingLine;        // the subcooling line, caption TAB value
    std::string model, frequency;
};
std::string ExportText(const ExportHeader& header, const Outcome& outcome);

// The input window's bin count: from 12 down while more than 2 and the bin below has no hours.
int InputBinCount(const Tplace& place);

// The input graph: a temperature axis in whole fives around the bins (at least up to 70 degC for
// the outlet), and each bin a bar as wide as its share of the hours, with the heating outlet.
struct InputGraph {
    double top = 70, bottom = 0, step = 20;  // degC
    struct Bar {
        double share = 0;        // of the hours of the bins shown
        double temperature = 0;  // degC
        bool heating = false;    // below the heating limit (else grey)
        double outlet = 0;       // the heating outlet there, degC
    };
    std::vector<Bar> bars;  // none when the bins shown have no hours
};
InputGraph InputGraphData(const Tplace& place, const Inputs& inputs);

// The results graph: each bin a bar as wide as its share of the hours, its heat per hour (kW)
// split into space heating by the heat pump (bottom), hot water by the heat pump and direct
// heating (top); a bin without hours is not drawn.
struct ResultsGraph {
    double top = 0;  // kW, the largest heating + hot-water load
    struct Bar {
        double share = 0;
        bool drawn = false;
        double heating = 0, water = 0, direct = 0;  // kW
    };
    std::vector<Bar> bars;
};
ResultsGraph ResultsGraphData(const Outcome& outcome, const Inputs& inputs);
// The step of the load axis: the smallest 1, 2 or 5 x 10^k not below top x 2 text heights over the
// plot's height, a whole number, at least 1.
double LoadTickStep(double top, double textHeight, double plotHeight);

// The document kelvra-cli prints and the windows' calculation gives alike.
std::string OutcomeJson(const Inputs& in, const Outcome& outcome, const std::string& place, const std::string& model);

}  // namespace kelvra::seasonal::hp
