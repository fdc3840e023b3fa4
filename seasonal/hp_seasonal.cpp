/*
 * Runs a bin-by-bin seasonal calculation for a heat pump and turns the result into grid rows,
 * graph data, a tab-separated export and a JSON document. Compute walks the place's bins and asks
 * a Subject for a rating at each bin's source and water temperature. It splits each bin's hours
 * between space heating, hot water and direct heating, and sums the parts into an Outcome with one
 * seasonal figure. HeatPumpSubject wraps a THeatPump as that Subject and holds a variable-speed
 * pump at its nominal speed while the wrapper lives. ResultRows fixes the row order that
 * ExportText addresses by index.
 */
#include "hp_seasonal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "heat_pump.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

namespace kelvra::seasonal::hp {

namespace q = quantity;

// A constant outlet ignores the outdoor temperature. A compensated one falls by reduction per
// kelvin above the design ambient and rises below it, floored at minFlow but never capped. With
// the defaults made compensated (55 at 0 degC, 1 K/K, minimum 35), 10 degC gives 45, 25 degC gives
// 30 raised to 35, and -5 degC gives 60.
double HeatingOutlet(const Inputs& in, double outdoor) {
    if (!in.compensated) return in.heatWater;
    return std::max(in.heatWater - (outdoor - in.designAmbient) * in.reduction, in.minFlow);
}

namespace {

// Adapts a THeatPump to the Subject interface. Ratings go through the pump's guarded evaluation in
// an activity mode chosen once from its source kind. A variable-speed pump's speed is changed for
// the object's lifetime and restored by the destructor.
class HeatPumps : public Subject {
  public:
    explicit HeatPumps(THeatPump& pump)
        : pump_(pump), speed_(pump.Speed()),
          mode_(pump.sourceKind == THeatPump::kWaterSource ? ActivityMode::BrineWaterHeatPumps
                                                            : ActivityMode::AirWaterHeatPumps) {
        // the heat pump's own superheat and subcooling; the temperatures are set for each rating
        conditions_.superheat = pump.superheat;
        conditions_.subcooling = pump.subcooling;
        // a variable-speed heat pump runs at its rating speed through the season, whatever speed
        // the selection left it at; the speed is given back afterwards
        if (pump_.IsVariableSpeed()) pump_.SetSpeed(pump_.NominalSpeed());
    }
    // Writes back the speed read at construction, so the pump returns to its selected speed when
    // the unique_ptr from HeatPumpSubject is destroyed.
    ~HeatPumps() override {
        if (pump_.IsVariableSpeed()) pump_.SetSpeed(speed_);
    }
    // Copies are refused because every copy would run the destructor and write the saved speed
    // back once more.
    HeatPumps(const HeatPumps&) = delete;
    HeatPumps& operator=(const HeatPumps&) = delete;
    std::string Name() const override { return pump_.name; }
    bool WaterSource() const override { return pump_.sourceKind == THeatPump::kWaterSource; }
    double EvaporatingFromSource(double source) const override { return pump_.EvaporatingFromSource(source); }
    double CondensingFromWater(double water) const override { return pump_.CondensingFromWater(water); }
    // Copies the stored conditions so that each rating starts from the same superheat and
    // subcooling, with only the source inlet and water outlet changed. Capacity and power are read
    // only on a non-negative status. On a negative status the Rating keeps zero capacity and
    // power, which Carries then rejects.
    Rating Rate(double source, double water) override {
        OperatingConditions c = conditions_;
        c.sourceInletTemp = source;
        c.waterOutletTemp = water;
        Rating r;
        r.status = pump_.EvaluateGuarded(c, mode_);
        if (r.status < 0) return r;
        r.capacity = pump_.Result(q::HeatingCapacity);
        r.power = pump_.Result(q::PowerInput);
        return r;
    }

  private:
    THeatPump& pump_;
    // The speed at construction, written back by the destructor.
    std::int32_t speed_;
    ActivityMode mode_;
    OperatingConditions conditions_;
};

// A rating that cannot carry a load: an error, or no capacity (which would leave the run share
// undefined) -- the load is then heated directly.
bool Carries(const Rating& r) {
    // Power may be zero but not negative. NaN fails the comparisons and std::isfinite rejects
    // infinities, so a load is only ever divided by a finite positive capacity.
    return r.status >= 0 && r.capacity > 0 && std::isfinite(r.capacity) && r.power >= 0 && std::isfinite(r.power);
}

}  // namespace

// The returned Subject keeps a reference to pump, so the pump must outlive it.
std::unique_ptr<Subject> HeatPumpSubject(THeatPump& pump) { return std::make_unique<HeatPumps>(pump); }

// Trims the count from the top while the bin just below the current last one has no hours, never
// going under 2. When bins kBins-1 and kBins-2 are empty but kBins-3 has hours, the count ends at
// kBins-2, so the shown range still reaches one empty bin above the last bin with hours.
int InputBinCount(const Tplace& place) {
    int c = Tplace::kBins;
    while (c > 2 && place.TotalHours(c - 1) == 0) --c;
    return c;
}

// Builds the axis from the rounded bin temperatures first, so an axis exists even when no bin has
// hours, then adds one bar per shown bin.
InputGraph InputGraphData(const Tplace& place, const Inputs& in) {
    InputGraph g;
    const int c = InputBinCount(place);
    double hours = 0, high = -1e9, low = 1e9;
    for (int bin = 1; bin <= c; ++bin) {
        hours += place.TotalHours(bin);
        const double t = std::round(place.BinTemperature(bin));
        high = std::max(high, t);
        low = std::min(low, t);
    }
    // Axis ends are whole fives. A 16 degC warmest bin gives a top of 5 x (3 + 1) = 20. A -12 degC
    // coldest bin gives trunc(-2.4) = -2, so -10, less 10 for a sub-zero low, a bottom of -20. A 3
    // degC low gives 0 - 5 = -5.
    g.top = 5 * (std::trunc(high / 5) + 1);
    g.bottom = 5 * std::trunc(low / 5) - (low < 0 ? 10 : 5);
    // Only a degenerate axis is widened here; the 70 floor follows so that the heating outlet fits
    // on the same axis.
    if (g.top == g.bottom) g.top = g.bottom + 5;
    if (g.top < 70) g.top = 70;
    const double range = g.top - g.bottom;
    // With the top held at 70 or more, a -20 bottom gives a range of 90 and a step of 20, while a
    // bottom of 55 gives a range of 15 and a step of 5.
    g.step = range < 5 ? 1 : range < 20 ? 5 : range < 40 ? 10 : 20;
    // The negated test also returns on a NaN total, leaving the axis without bars.
    if (!(hours > 0)) return g;
    for (int bin = 1; bin <= c; ++bin) {
        InputGraph::Bar b;
        b.temperature = place.BinTemperature(bin);
        // Shares are of the shown bins' hours only, so across the bars they sum to one.
        b.share = place.TotalHours(bin) / hours;
        b.heating = b.temperature < in.maxAmbient;
        b.outlet = HeatingOutlet(in, b.temperature);
        g.bars.push_back(b);
    }
    return g;
}

// Turns each bin's kWh into kW by dividing by the bin's hours, split into direct heat, hot water
// from the heat pump and space heating from the heat pump.
ResultsGraph ResultsGraphData(const Outcome& o, const Inputs& in) {
    ResultsGraph g;
    double hours = 0;
    for (const BinColumn& b : o.bins) {
        hours += b.hours;
        // The top is the largest per-bin heating plus hot-water load in kW; heating.load is zero
        // in bins without space heating.
        g.top = std::max(g.top, b.heating.load + b.dhw.load);
    }
    if (!(hours > 0)) return g;
    for (const BinColumn& b : o.bins) {
        ResultsGraph::Bar bar;
        bar.share = b.hours / hours;
        // a bin without hours has no heat per hour to show
        bar.drawn = (b.ambient < in.maxAmbient || in.dhwLoad > 0) && b.hours > 0;
        if (bar.drawn) {
            const double total = b.heating.load + b.dhw.load;
            bar.direct = (b.heating.direct + b.dhw.direct) / b.hours;
            // The hot-water load times the hours, less its direct part, is what the heat pump
            // supplied for hot water.
            bar.water = (b.dhw.load * b.hours - b.dhw.direct) / b.hours;
            // Space heating gets the rest, kept from going below zero. Take a bin with 8 kW
            // heating, 1 kW hot water and 6 kW capacity. Heating runs the whole bin and hot water
            // is all direct, so direct = 2 + 1 = 3, water = 0 and heating = 9 - 3 - 0 = 6.
            bar.heating = std::max(total - bar.direct - bar.water, 0.0);
        }
        g.bars.push_back(bar);
    }
    return g;
}

// least is the smallest step that leaves two text heights between labels. With top 40, text 12 and
// plot 200, least = 4.8, the decade is 1, and 5 is the first of 1, 2, 5 not below it. With least
// 0.8 the decade is 0.1; none of 0.1, 0.2 and 0.5 reaches 0.8, so 10 x 0.1 = 1 is taken.
double LoadTickStep(double top, double textHeight, double plotHeight) {
    if (!(top > 0) || !(plotHeight > 0)) return 1;
    const double least = top * 2 * textHeight / plotHeight;
    // The 1e-9 floor keeps log10 away from zero when textHeight is zero.
    const double decade = std::pow(10.0, std::floor(std::log10(std::max(least, 1e-9))));
    double step = 10 * decade;
    for (double f : {1.0, 2.0, 5.0})
        if (f * decade >= least) {
            step = f * decade;
            break;
        }
    // Rounding makes a fractional step whole, and the max keeps it at least 1.
    return std::max(1.0, std::round(step));
}

// Fills one BinColumn per bin in use and adds each bin's parts into the outcome's totals as it
// goes. The Subject is asked for one rating per heated bin and one more for hot water when heating
// leaves time.
Outcome Compute(const Inputs& in, const Tplace& place, Subject& subject) {
    Outcome o;
    // Every bin the place uses is evaluated -- the warmest too -- with the totals in a column of
    // their own, so that no bin's hours are lost.
    const int n = place.BinsInUse();
    // When the indoor temperature equals the load's reference ambient, the load line has no slope
    // to divide by, so no bin heats.
    const bool heatingLoad = in.indoor != in.atAmbient;
    for (int bin = 1; bin <= n; ++bin) {
        BinColumn b;
        b.ambient = place.BinTemperature(bin);
        b.hours = place.TotalHours(bin);
        const double h = b.hours;
        // A water-source pump sees the fixed brine return in every bin; an air-source one sees the
        // bin's ambient.
        const double source = subject.WaterSource() ? in.brineReturn : b.ambient;
        b.evaporating = subject.EvaporatingFromSource(source);
        const double outlet = HeatingOutlet(in, b.ambient);
        b.heating.condensing = subject.CondensingFromWater(outlet);
        double o_share = 0;
        const bool heats = heatingLoad && b.ambient < in.maxAmbient;
        if (heats) {
            // Hours of heating bins are counted even when the load at that bin comes out zero or
            // negative.
            o.hours += h;
            // The load falls linearly to zero at the indoor temperature. With 10 kW at -5 degC and
            // 20 degC indoors, a 5 degC bin needs 15 x 10 / 25 = 6 kW.
            b.heating.load = (in.indoor - b.ambient) * in.demand / (in.indoor - in.atAmbient);
        }
        if (heats && b.heating.load > 0) {
            const double load = b.heating.load;
            const Rating r = subject.Rate(source, outlet);
            // A rejected rating sends the whole bin's load to direct heating with zero run time.
            // o_share stays 0, so hot water may still use the pump.
            if (!Carries(r)) {
                b.heating.failed = true;
                b.heating.direct = load * h;
            } else {
                b.heating.capacity = r.capacity;
                b.heating.power = r.power;
                // o_share is the fraction of the bin's hours that heating needs. For example, 6 kW
                // on 8 kW capacity gives 0.75, so 100 hours give 75 run hours and an input of 75 x
                // power.
                o_share = load / r.capacity;
                if (load <= r.capacity) {
                    b.heating.runHours = o_share * h;
                    b.heating.input = r.power * o_share * h;
                } else {
                    b.heating.runHours = h;
                    b.heating.input = r.power * h;
                    // Beyond capacity the pump runs the whole bin and the shortfall is heated
                    // directly: 10 kW on 8 kW over 100 hours puts 200 kWh direct. An o_share of 1
                    // leaves no time for hot water.
                    b.heating.direct = h * (load - r.capacity);
                    o_share = 1;
                }
            }
            b.heating.runPercent = h > 0 ? b.heating.runHours / h * 100 : 0;
            b.heating.delivered = b.heating.runHours * b.heating.capacity;
            b.heating.totalInput = b.heating.input + b.heating.direct;
        } else {
            b.heating.load = 0;  // no space heating in this bin
        }

        // hot water, in every bin: what heating leaves of the bin's time
        double m = 0;
        b.dhw.load = in.dhwLoad;
        if (in.dhwLoad > 0) {
            b.dhw.condensing = subject.CondensingFromWater(in.dhwOutlet);
            // Hot water is rated only when heating leaves time in the bin. Otherwise an empty
            // Rating is used and the whole hot-water load goes direct, without failed being set,
            // since failed is set only when o_share < 1.
            const Rating r = o_share < 1 ? subject.Rate(source, in.dhwOutlet) : Rating{};
            if (o_share < 1 && Carries(r)) {
                b.dhw.capacity = r.capacity;
                b.dhw.power = r.power;
                // m is the share of the bin's hours that hot water needs, capped at what heating
                // leaves. With o_share 0.75, a 1 kW load and 2 kW capacity, m = 0.5 is cut to
                // 0.25, and 1 - 2 x 0.25 = 0.5 kW per hour goes direct.
                m = in.dhwLoad / r.capacity;
                if (m + o_share > 1) {
                    m = 1 - o_share;
                    b.dhw.direct = h * (in.dhwLoad - r.capacity * (1 - o_share));
                }
                b.dhw.input = m * r.power * h;
                b.dhw.runHours = m * h;
                // m is already a fraction of the bin's hours, so the percentage needs no division
                // by h.
                b.dhw.runPercent = m * 100;
            } else {
                b.dhw.failed = o_share < 1;
                b.dhw.direct = in.dhwLoad * h;
                m = 0;
            }
            b.dhw.delivered = b.dhw.runHours * b.dhw.capacity;
            b.dhw.totalInput = b.dhw.input + b.dhw.direct;
        }
        b.totalRunPercent = (o_share + m) * 100;
        // Each pair points at an outcome total and this bin's matching part, so the same four sums
        // serve heating and hot water.
        for (auto [total, part] : {std::pair{&o.heating, &b.heating}, std::pair{&o.dhw, &b.dhw}}) {
            total->delivered += part->delivered;
            total->input += part->input;
            total->direct += part->direct;
            total->totalInput += part->totalInput;
        }
        o.bins.push_back(b);
    }
    // Electricity used is heat-pump input plus every direct kWh. Heat delivered counts the heat
    // pump's output plus the same direct kWh, each direct kWh delivering one.
    const double used = o.heating.totalInput + o.dhw.direct + o.dhw.input;
    const double delivered = o.heating.delivered + o.dhw.delivered + o.heating.direct + o.dhw.direct;
    o.scop = used > 0 ? delivered / used : 0;
    // A non-finite figure sets the error and zeroes scop, which makes HasFigure false for the grid
    // and the JSON.
    if (!std::isfinite(o.scop) || !std::isfinite(used) || !std::isfinite(delivered)) {
        o.error = "The seasonal figure cannot be computed";
        o.scop = 0;
    }
    return o;
}

// Rows come in a fixed order that ExportText addresses by index: ambient, hours and evaporating,
// then for heating and then hot water a heading and ten rows, then total run time and SCOP, 27
// rows in all.
std::vector<GridRow> ResultRows(const Outcome& o) {
    using Kind = GridRow::Kind;
    // row evaluates value on every bin before returning, so the reference-capturing accessors
    // built in part are used only while part runs.
    const auto row = [&o](std::string title, auto value, int decimals, Kind kind, double total = NAN) {
        GridRow r;
        r.title = std::move(title);
        r.decimals = decimals;
        r.kind = kind;
        r.total = total;
        for (const BinColumn& b : o.bins) r.cells.push_back(value(b));
        return r;
    };
    // A heading has a NaN cell for each bin, so it lines up with the data rows but shows nothing.
    const auto heading = [&o](std::string title, Kind kind) {
        GridRow r;
        r.title = std::move(title);
        r.kind = kind;
        r.cells.assign(o.bins.size(), NAN);
        return r;
    };
    std::vector<GridRow> rows;
    rows.push_back(row("Ambient, \u00B0C", [](const BinColumn& b) { return b.ambient; }, 1, Kind::Plain));
    rows.push_back(row("Hours", [](const BinColumn& b) { return b.hours; }, 0, Kind::Plain, o.hours));
    rows.push_back(row("Evaporating Temp, \u00B0C", [](const BinColumn& b) { return b.evaporating; }, 2, Kind::Plain));
    const auto part = [&](bool dhw) {
        const Kind kind = dhw ? Kind::Dhw : Kind::Heating;
        const BinColumn::Part& total = dhw ? o.dhw : o.heating;
        // of picks the heating or hot-water part of a bin, letting one block build both sections.
        const auto of = [dhw](const BinColumn& b) -> const BinColumn::Part& { return dhw ? b.dhw : b.heating; };
        rows.push_back(heading(dhw ? "DHW" : "Heating", kind));
        rows.push_back(row("Condensing Temp, \u00B0C", [&](const BinColumn& b) { return of(b).condensing; }, 2, kind));
        rows.push_back(row("Load, kW", [&](const BinColumn& b) { return of(b).load; }, 2, kind));
        rows.push_back(row("Capacity, kW", [&](const BinColumn& b) { return of(b).capacity; }, 2, kind));
        rows.push_back(row("Input Power inc Fan, kW", [&](const BinColumn& b) { return of(b).power; }, 2, kind));
        rows.push_back(row(dhw ? "Run Hours" : "Run hours", [&](const BinColumn& b) { return of(b).runHours; }, 2, kind));
        rows.push_back(row("% Run Time", [&](const BinColumn& b) { return of(b).runPercent; }, 2, kind));
        rows.push_back(row("Capacity x Run Time, kWh", [&](const BinColumn& b) { return of(b).delivered; }, 2, kind,
                           total.delivered));
        rows.push_back(row("Input, kWh", [&](const BinColumn& b) { return of(b).input; }, 2, kind, total.input));
        GridRow direct = row(dhw ? "Direct heating, kWh" : "Direct Heating, kWh",
                             [&](const BinColumn& b) { return of(b).direct; }, 2, kind, total.direct);
        direct.red = true;
        rows.push_back(direct);
        rows.push_back(row(dhw ? "Total DHW Input, kWh" : "Total Heating Input, kWh",
                           [&](const BinColumn& b) { return of(b).totalInput; }, 2, kind, total.totalInput));
    };
    part(false);
    part(true);
    rows.push_back(row("Total % Run Time", [](const BinColumn& b) { return b.totalRunPercent; }, 2, Kind::Dhw));
    GridRow scop = heading("SCOP", Kind::Plain);
    // The SCOP row has only a total, left NaN when the outcome has no figure.
    scop.total = o.HasFigure() ? o.scop : NAN;
    scop.decimals = 3;
    rows.push_back(scop);
    return rows;
}

// Writes a fixed header block, then a column header with the bins and a Total column, then the
// grid rows, each line ending in CRLF.
std::string ExportText(const ExportHeader& x, const Outcome& o) {
    std::string out;
    const auto line = [&out](const std::string& text = {}) { out += text + "\r\n"; };
    line();
    line();
    line(x.title + "\t" + x.version + "\t\t\t" + x.date);
    line();
    if (!x.refrigerant.empty()) line("Refrigerant\t" + x.refrigerant);
    line();
    line("Seasonal Efficiency\t" + x.place);
    line();
    line("Compressor Operating Conditions");
    line("Suction superheat\t" + x.superheat);
    line(x.subcoolingLine);
    line();
    line("Heat Pump Model\t" + x.model);
    line(x.frequency);
    line();
    line();
    const std::size_t n = o.bins.size();
    // the bins, then the totals column
    std::string head(n + 1, '\t');
    // The n + 1 tabs place Total after the title column and the n bin columns.
    head += "Total";
    line(head);
    const std::vector<GridRow> rows = ResultRows(o);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const GridRow& g = rows[r];
        // Section headings are written as their title alone.
        if (g.title == "Heating" || g.title == "DHW") {
            line(g.title);
            continue;
        }
        if (g.title == "SCOP") {
            std::string figure = "SCOP";
            // The figure takes the same number of tabs as the header, so it falls under Total.
            figure.append(n + 1, '\t');
            if (!std::isnan(g.total)) figure += fmt::format("{:.3f}", g.total);
            line(figure);
            continue;
        }
        // temperatures of ambient, evaporating and heating condensing with one decimal, hours none
        const bool oneDecimal = r == 0 || r == 2 || r == 4;
        const int decimals = r == 1 ? 0 : oneDecimal ? 1 : 2;
        std::string text = g.title;
        double sum = 0;
        for (double v : g.cells) {
            text += '\t';
            text += fmt::format("{:.{}f}", v, decimals);
            sum += v;
        }
        // Only these rows get a Total cell. Hours and total hot-water input show the sum of their
        // cells with no decimals. Heating delivered, input, direct and total input (rows 10 to
        // 13), and hot-water input and direct (rows 22 and 23), show the row's own total.
        if (r == 1) text += "\t" + fmt::format("{:.0f}", sum);                                  // all bins' hours
        else if (r == 24) text += "\t" + fmt::format("{:.0f}", sum);                            // total DHW input
        else if ((r >= 10 && r <= 13) || r == 22 || r == 23) text += "\t" + fmt::format("{:.2f}", g.total);
        line(text);
    }
    return out;
}

// ordered_json keeps keys in the order they are set, so the document reads inputs, bins and then
// totals. seasonal_figure appears only with a figure; otherwise error holds the outcome's error,
// or "no bins" when that is empty.
std::string OutcomeJson(const Inputs& in, const Outcome& o, const std::string& place, const std::string& model) {
    using Json = nlohmann::ordered_json;
    Json j;
    j["heat_pump"] = model;
    j["location"] = place;
    j["inputs"] = {{"design_load_kW", in.demand},        {"at_ambient_C", in.atAmbient},
                   {"max_ambient_heating_C", in.maxAmbient}, {"indoor_C", in.indoor},
                   {"outlet", in.compensated ? "compensated" : "constant"},
                   {"water_outlet_C", in.heatWater},     {"design_ambient_C", in.designAmbient},
                   {"minimum_outlet_C", in.minFlow},     {"reduction_K_per_K", in.reduction},
                   {"dhw_load_kW", in.dhwLoad},          {"dhw_outlet_C", in.dhwOutlet},
                   {"brine_return_C", in.brineReturn}};
    Json bins = Json::array();
    const auto part = [](const BinColumn::Part& p) {
        return Json{{"condensing_C", p.condensing}, {"load_kW", p.load},         {"capacity_kW", p.capacity},
                    {"power_kW", p.power},          {"run_hours", p.runHours},   {"run_percent", p.runPercent},
                    {"delivered_kWh", p.delivered}, {"input_kWh", p.input},      {"direct_kWh", p.direct},
                    {"total_input_kWh", p.totalInput}};
    };
    for (const BinColumn& b : o.bins)
        bins.push_back({{"ambient_C", b.ambient},
                        {"hours", b.hours},
                        {"evaporating_C", b.evaporating},
                        {"heating", part(b.heating)},
                        {"dhw", part(b.dhw)},
                        {"total_run_percent", b.totalRunPercent}});
    j["bins"] = std::move(bins);
    j["heating_hours"] = o.hours;
    j["totals"] = {{"heating", part(o.heating)}, {"dhw", part(o.dhw)}};
    if (o.HasFigure()) j["seasonal_figure"] = o.scop;
    else j["error"] = o.error.empty() ? std::string("no bins") : o.error;
    return j.dump(2);
}

}  // namespace kelvra::seasonal::hp
