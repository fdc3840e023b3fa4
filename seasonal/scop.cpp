#include "scop.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "list_sheet.hpp"
#include "status_text.hpp"
#include "units.hpp"

namespace kelvra::seasonal::scop {

namespace q = quantity;

namespace {

// Variable outlet temperatures at A, B, C and D by application and climate (Warmer has no A).
constexpr double kVariable[4][3][4] = {
    // Warmer          Average           Cooler
    {{0, 35, 31, 26}, {34, 30, 27, 24}, {30, 27, 25, 24}},  // Low (35)
    {{0, 45, 39, 31}, {43, 37, 33, 28}, {38, 33, 30, 26}},  // Medium (45)
    {{0, 55, 46, 34}, {52, 42, 36, 30}, {44, 37, 32, 28}},  // High (55)
    {{0, 65, 53, 39}, {61, 49, 41, 32}, {50, 41, 36, 30}},  // Very High (65)
};

double Line(double t0, double v0, double t1, double v1, double t) {
    if (t1 == t0) return v0;
    return v0 + (t - t0) * (v1 - v0) / (t1 - t0);
}

double PartLoadRatio(double t, double design) { return (t - 16.0) / (design - 16.0); }

}  // namespace

double OutletTemperature(Application application, bool variable, int climate, double t, bool ratedPoint) {
    const auto a = static_cast<std::size_t>(application);
    if (!variable) return kFixedOutlet[a];
    const double* table = kVariable[a][climate];
    for (int k = 0; ratedPoint && k < 4; ++k)
        if (t == kRatedTemps[static_cast<std::size_t>(k)] && table[k] > 0) return table[k];
    // Between the rated points the outlet follows the line through A and B. The warmer season has
    // no A point: its line runs through B and C, the two points it is rated at nearest the cold.
    const double line = climate == kWarmer ? Line(2, table[1], 7, table[2], t) : table[0] - (t + 7) / 9 * (table[0] - table[1]);
    return std::nearbyint(line);  // a half to the even neighbour
}

// --- the heat pumps of the range ---

namespace {

class HeatPumps : public Subject {
  public:
    HeatPumps(THeatPump& pump, const OperatingConditions& conditions)
        : pump_(pump), conditions_(conditions), speed_(pump.Speed()),
          mode_(pump.sourceKind == THeatPump::kWaterSource ? ActivityMode::BrineWaterHeatPumps
                                                             : ActivityMode::AirWaterHeatPumps) {}
    bool VariableSpeed() const override { return pump_.IsVariableSpeed(); }
    bool AirSource() const override { return pump_.IsAirSource(); }
    std::string Name() const override { return pump_.name; }
    int EnvelopeCode(double water, double source) const override { return pump_.EnvelopeCode(water, source); }
    Rating Rate(double source, double water, double load) override {
        OperatingConditions c = conditions_;
        c.sourceInletTemp = source;
        c.waterOutletTemp = water;
        Rating r;
        if (VariableSpeed()) {
            c.capacity = load;
            r.speed = pump_.SolveSpeed(c, mode_, 10);  // left evaluated at that speed
            r.status = pump_.Status();
        } else {
            r.status = pump_.EvaluateGuarded(c, mode_);
        }
        if (r.status < 0) return r;
        r.capacity = pump_.Result(q::HeatingCapacity);
        r.cop = pump_.Result(q::COP);
        r.power = pump_.Result(q::PowerInput);
        return r;
    }
    void Finish() override {
        if (!VariableSpeed()) return;
        pump_.SetSpeed(speed_);
        pump_.EvaluateGuarded(conditions_, mode_);
    }

  private:
    THeatPump& pump_;
    OperatingConditions conditions_;
    std::int32_t speed_;
    ActivityMode mode_;
};

}  // namespace

std::unique_ptr<Subject> HeatPumpSubject(THeatPump& pump, const OperatingConditions& conditions) {
    return std::make_unique<HeatPumps>(pump, conditions);
}

// --- the rated rows ---

std::array<std::string, 10> Row::Cells(bool variableSpeed) const {
    std::array<std::string, 10> c;
    c[0] = plr > 1 ? Text("strNA", "N/A") : fmt::format("{}", std::lround(plr * 100));
    c[1] = fmt::format("{}", std::lround(source));
    c[2] = fmt::format("{:.0f}", outlet);
    c[3] = fmt::format("{:.2f}", load);
    if (!Rated()) {
        c[4] = c[5] = "0*";
        c[6] = fmt::format("{:.2f}", cc);
        return c;
    }
    c[4] = variableSpeed ? fmt::format("{:.2f} @ {:.2f} Hz", rating.capacity, rating.speed / 60.0)
                         : fmt::format("{:.2f}", rating.capacity);
    c[5] = fmt::format("{:.2f}", rating.cop);
    c[6] = fmt::format("{:.2f}", cc);
    c[7] = fmt::format("{:.3f}", cr);
    c[8] = fmt::format("{:.2f}", binCop);
    c[9] = fmt::format("{:.2f}", cap);
    return c;
}

namespace {

struct Rater {
    const Inputs& in;
    Subject& subject;
    const Climate& climate;

    double Outlet(double t, bool ratedPoint = false) const {
        return OutletTemperature(in.application, in.variableOutlet, in.climate, t, ratedPoint);
    }
    double Source(double t) const { return subject.AirSource() ? t : 0.0; }

    Row RateRow(const std::string& title, double t, double designLoad, bool ratedPoint = false) {
        Row r;
        r.title = title;
        r.outdoor = t;
        r.plr = PartLoadRatio(t, climate.designTemp);
        r.load = designLoad * r.plr;
        r.source = Source(t);
        r.outlet = Outlet(t, ratedPoint);
        r.cc = in.cycling;
        // the warmer season has no A point of its own to give a variable outlet: not rated there
        if (ratedPoint && t == kRatedTemps[0] && in.variableOutlet && in.climate == kWarmer) {
            r.outlet = 0;
            r.rating.status = model_status::OutsideEnvelope;
            return r;
        }
        r.rating = subject.Rate(r.source, r.outlet, r.load);
        if (!r.Rated()) return r;  // counts as 0
        if (r.load > 0) {
            r.cr = r.rating.capacity > 0 ? std::min(r.load / r.rating.capacity, 1.0) : 1.0;
            r.binCop = r.rating.cop * r.cr / (r.cr * r.cc + 1 - r.cc);
            r.cap = r.rating.power * r.binCop;
        }
        return r;
    }

    // The operating limit: the coldest whole degree down to -29 degC still inside the envelope
    // along the outlet line the rows are rated on; none when no tested point is inside. (Searched
    // along the cold climate's line instead, a variable outlet of a milder climate asks warmer water
    // at TOL than the search tried, so the heat pump could not run at its own limit and the row
    // counted as nothing.)
    std::optional<double> Tol() const {
        // The envelope is asked at the heat pump's source: the outdoor air, or for a brine/water
        // heat pump its brine, which the outdoor temperature does not change.
        const auto inside = [this](double t) { return subject.EnvelopeCode(Outlet(t), Source(t)) == 0; };
        double t = 15;
        while (t > kLowestBin && !inside(t)) t -= 5;
        if (t <= kLowestBin) return std::nullopt;
        while (t > kLowestBin && inside(t)) t -= 1;
        return t + 1;
    }
};

// The outdoor temperature where the declared capacity meets the load, from the rated points.
double BivalentFromRows(const std::vector<Row>& rows) {
    const auto d = [&rows](int k) {
        const Row& r = rows[static_cast<std::size_t>(k)];
        return r.load - (r.Rated() ? r.rating.capacity : 0.0);
    };
    const auto t = [&rows](int k) { return rows[static_cast<std::size_t>(k)].outdoor; };
    const auto zero = [&](int a, int b) {
        const double da = d(a), db = d(b);
        return da == db ? t(a) : t(a) + (0 - da) * (t(b) - t(a)) / (db - da);
    };
    if (d(3) > 0) return zero(2, 3);  // short even at D: beyond D along C-D
    if (d(0) < 0) return zero(0, 1);  // enough already at A: below A along A-B
    if (d(0) == 0) return t(0);
    int last = 0;  // the last point with d > 0
    for (int k = 1; k < 4; ++k) {
        if (d(k) == 0) return t(k);
        if (d(k) < 0) return d(last) > 0 ? zero(last, k) : 0.0;
        last = k;
    }
    return 0;
}

std::string TempTitle(const char* name, double t) { return fmt::format("{}  {}", name, t); }

}  // namespace

Outcome RateRows(const Inputs& in, Subject& subject) {
    Outcome o;
    const Climate& climate = kClimates[static_cast<std::size_t>(in.climate)];
    Rater rater{in, subject, climate};
    const bool variableSpeed = subject.VariableSpeed();
    const bool bivalentMode = in.bivalentMode && !variableSpeed;
    o.tbivRow = !variableSpeed;

    // the design load: given, or from the capacity at the bivalent temperature
    if (bivalentMode) {
        // a bivalent point at or above 16 degC has no heating load to scale from
        const double tbiv = std::clamp(in.bivalent, double(kLowestBin), double(kHighestBin));
        const Rating at = subject.Rate(rater.Source(tbiv), rater.Outlet(tbiv), 0);
        if (at.status < 0) {
            o.error = Text("strError", "Error") + " " + statusWords(at.status, ActivityMode::AirWaterHeatPumps, false);
            subject.Finish();
            return o;
        }
        o.designLoad = at.capacity * (16 - climate.designTemp) / (16 - tbiv);
        o.tbiv = tbiv;
    } else {
        o.designLoad = in.load;
    }
    if (!(o.designLoad > 0)) {
        o.error = "No design load";
        subject.Finish();
        return o;
    }

    const char* names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
        const double t = kRatedTemps[static_cast<std::size_t>(k)];
        o.rows.push_back(rater.RateRow(fmt::format("{}  {}", names[k], t), t, o.designLoad, true));
    }
    // the operating limit: without one there is nothing to rate below the rated points
    const std::optional<double> tol = rater.Tol();
    if (!tol) {
        o.error = "Bad TOL";
        subject.Finish();
        return o;
    }
    o.tol = *tol;
    o.rows.push_back(rater.RateRow(TempTitle("TOL", o.tol), o.tol, o.designLoad));
    if (o.tbivRow) {
        // a heat pump that meets the load all the way down to its limit has its bivalent point
        // there: below TOL it gives nothing at all
        if (!bivalentMode) o.tbiv = std::max(BivalentFromRows(o.rows), o.tol);
        o.rows.push_back(rater.RateRow(fmt::format("Tbiv  {:.1f}", o.tbiv), o.tbiv, o.designLoad));
    }
    subject.Finish();
    return o;
}

// --- interpolation ---

namespace {

enum class Value { Cap, Cop };

double ValueOf(const Row& r, Value v) {
    if (!r.Rated()) return 0;
    return v == Value::Cap ? r.cap : r.binCop;
}

double Interpolate(const Outcome& o, double t, Value v) {
    if (o.rows.size() < 5) return 0;
    struct Point {
        double t, v;
    };
    const Point tol{o.tol, ValueOf(o.rows[4], v)};
    if (t < tol.t) return 0;
    Point rated[4];
    for (int k = 0; k < 4; ++k)
        rated[k] = {o.rows[static_cast<std::size_t>(k)].outdoor, ValueOf(o.rows[static_cast<std::size_t>(k)], v)};
    const bool withTbiv = o.tbivRow && o.rows.size() > 5;
    const Point tbiv = withTbiv ? Point{o.tbiv, ValueOf(o.rows[5], v)} : Point{0, 0};
    if (withTbiv && t == tbiv.t) return tbiv.v;

    Point lo, hi;
    if (t < rated[0].t) {
        lo = tol;
        hi = rated[0];
    } else if (t <= rated[3].t) {
        int k = 1;
        while (k < 3 && t > rated[k].t) ++k;
        lo = rated[k - 1].t < tol.t ? tol : rated[k - 1];
        hi = rated[k];
    } else {
        // beyond D: along C-D, or towards a bivalent point above D and along D-Tbiv beyond it; a
        // bivalent point between C and D takes C's place
        if (withTbiv && tbiv.t > rated[3].t) return Line(rated[3].t, rated[3].v, tbiv.t, tbiv.v, t);
        if (withTbiv && tbiv.t > rated[2].t && tbiv.t < rated[3].t)
            return Line(tbiv.t, tbiv.v, rated[3].t, rated[3].v, t);
        return Line(rated[2].t, rated[2].v, rated[3].t, rated[3].v, t);
    }
    // a bivalent point between the two takes the place of the far one
    if (withTbiv && tbiv.t > lo.t && tbiv.t < hi.t) {
        if (t < tbiv.t) hi = tbiv;
        else lo = tbiv;
    }
    return Line(lo.t, lo.v, hi.t, hi.v, t);
}

}  // namespace

// An extrapolation beyond the rated points can run below nothing: neither a capacity nor a COP
// is ever negative.
double InterpolatedCap(const Outcome& o, double t) { return std::max(Interpolate(o, t, Value::Cap), 0.0); }
double InterpolatedCop(const Outcome& o, double t) { return std::max(Interpolate(o, t, Value::Cop), 0.0); }

void RunBins(const Inputs& in, Outcome& o, const std::array<int, kSeasonBins>* hours) {
    o.bins.clear();
    o.heatDemand = o.power = o.netPower = o.backup = o.scopOn = o.directPercent = 0;
    o.calculated = false;
    if (!o.error.empty()) return;
    const Climate& climate = kClimates[static_cast<std::size_t>(in.climate)];
    for (int t = kLowestBin; t <= kHighestBin; ++t) {
        Bin b;
        b.number = t + 31;
        b.outdoor = t;
        b.hours = (hours != nullptr ? *hours : *climate.hours)[static_cast<std::size_t>(t - kLowestBin)];
        const double h = b.hours;
        b.demand = b.hours >= 1 ? o.designLoad * PartLoadRatio(t, climate.designTemp) : 0.0;
        b.capacity = InterpolatedCap(o, t);
        b.extra = b.demand > b.capacity ? b.demand - b.capacity : 0.0;
        b.cop = InterpolatedCop(o, t);
        if (b.hours >= 1) {
            b.heatDemand = h * b.demand;
            b.power = b.cop > 0 ? ((b.demand - b.extra) / b.cop + b.extra) * h : h * b.extra;
            // the heat pump's own input, without the back-up heater
            b.netPower = b.cop > 0 ? h * (b.demand - b.extra) / b.cop : 0.0;
            o.backup += h * b.extra;
        }
        o.heatDemand += b.heatDemand;
        o.power += b.power;
        o.netPower += b.netPower;
        o.bins.push_back(b);
    }
    if (o.power > 0) o.scopOn = o.heatDemand / o.power;
    if (o.heatDemand != 0) o.directPercent = o.backup * 100 / o.heatDemand;
    o.calculated = true;
}

// --- outputs ---

std::string LogText(const Inputs& in, const Outcome& o, const std::string& model, const LogTexts& texts) {
    std::string out;
    const auto line = [&out](const std::string& text = {}) { out += text + "\r\n"; };
    const auto real = [](double v) { return DefaultRealText(v); };
    line(texts.scopOn + "  " + model);
    line(kClimates[static_cast<std::size_t>(in.climate)].name);
    line(kApplicationNames[static_cast<std::size_t>(in.application)]);
    line(texts.outlet);
    line();
    if (!o.calculated) {
        line(texts.error + (o.error.empty() ? std::string() : " " + o.error));
        return out;
    }
    line("Bin\tAmb\tHours\tDemand\tCapacity\tExtra\tCOP\tHeat Demand\tPower\tNet Power");
    for (const Bin& b : o.bins)
        line(fmt::format("{}\t{}\t{}\t", b.number, b.outdoor, b.hours) + real(b.demand) + "\t" + real(b.capacity) +
             "\t" + real(b.extra) + "\t" + real(b.cop) + "\t" + real(b.heatDemand) + "\t" + real(b.power) + "\t" +
             real(b.netPower));
    // the totals under their own columns: Heat Demand, Power and Net Power
    line("\t\t\t\t\t\t\t" + real(o.heatDemand) + "\t" + real(o.power) + "\t" + real(o.netPower));
    line("% Direct Heating\t" + real(o.directPercent));
    line(texts.scopOn + "\t" + real(o.scopOn));
    return out;
}

std::vector<std::pair<double, double>> CapLine(const Outcome& o) {
    std::vector<std::pair<double, double>> points;
    for (const Row& r : o.rows)
        if (r.outdoor >= o.tol) points.emplace_back(r.outdoor, r.Rated() ? r.cap : 0.0);
    std::sort(points.begin(), points.end());
    return points;
}

std::string OutcomeJson(const Inputs& in, const Outcome& o, const std::string& model, bool variableSpeed) {
    using Json = nlohmann::ordered_json;
    Json j;
    j["heat_pump"] = model;
    j["climate"] = kClimates[static_cast<std::size_t>(in.climate)].name;
    j["application"] = kApplicationNames[static_cast<std::size_t>(in.application)];
    j["outlet"] = in.variableOutlet ? "variable" : "fixed";
    j["design_load_kW"] = o.designLoad;
    j["cycling"] = in.cycling;
    if (!o.error.empty()) {
        j["error"] = o.error;
        return j.dump(2);
    }
    j["tol_C"] = o.tol;
    if (o.tbivRow) j["tbiv_C"] = o.tbiv;
    Json rows = Json::array();
    for (const Row& r : o.rows) {
        Json row = {{"row", r.title},   {"outdoor_C", r.outdoor}, {"plr", r.plr},     {"load_kW", r.load},
                    {"source_C", r.source}, {"outlet_C", r.outlet}, {"status", r.rating.status}};
        if (r.Rated()) {
            row["declared_capacity_kW"] = r.rating.capacity;
            row["declared_cop"] = r.rating.cop;
            row["cr"] = r.cr;
            row["bin_cop"] = r.binCop;
            row["cap_kW"] = r.cap;
            if (variableSpeed) row["speed_rpm"] = r.rating.speed;
        }
        rows.push_back(std::move(row));
    }
    j["rows"] = std::move(rows);
    if (o.calculated) {
        j["heat_demand_kWh"] = o.heatDemand;
        j["power_kWh"] = o.power;
        j["net_power_kWh"] = o.netPower;
        j["scop_on"] = o.scopOn;
        j["direct_heating_percent"] = o.directPercent;
    }
    return j.dump(2);
}

}  // namespace kelvra::seasonal::scop
