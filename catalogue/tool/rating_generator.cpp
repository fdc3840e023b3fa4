/*
 * Turns a compressor's physical description into the fitted coefficients, bounds and envelopes of
 * one rating set. GenerateRatingSet first calls BuildPhysics, which sizes the motor losses and
 * current model at the motor's rating point and applies any load step. It then samples grid points
 * inside the envelope with FitPoints and evaluates each one at the rated suction gas and liquid
 * state, once per speed when speed polynomials or an inverter apply. Next it fits the coefficient
 * blocks the rating kind asks for and writes them, with option bits, flags and envelopes, into a
 * RatingSetBuilder, while the FitReport collects the worst deviations. Every failure goes through
 * Refuse as a SourceError located at the model's source entry. The target's Trefrigerant is
 * shared, changing state: its error flags are cleared before lookups whose errors are checked.
 */
#include "rating_generator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>

#include "envelope.hpp"
#include "least_squares.hpp"
#include "rating_fit.hpp"

namespace kelvra::catalogue {

namespace {

constexpr double kKelvin = 273.15;
constexpr double kBtuPerKW = 3412.14;
// Used as a divisor in the kind 4 mass-flow fit to turn kg/s into pounds per hour.
constexpr double kPoundPerHourInKgPerSecond = 0.000126;
constexpr double kSqrt3 = 1.732050808;
constexpr double kRatingGasCooler = 35.0;  // degC: the gas-cooler outlet of CO2 rating points
constexpr int kInverterRpmPerHz = 30;     // four-pole motor: 1500 rpm at 50 Hz

std::string Name(const RatingTarget& t) {
    // Step 0 adds nothing; steps 1 and 2 name load step B or C.
    static const char* kSteps[] = {"", " (load step B)", " (load step C)"};
    return fmt::format("{} {} on {}{}", t.model->name, t.refrigerantDef->name, t.supply->name, kSteps[t.step]);
}

// Never returns. The error carries the model's source file and path, so main reports it under that
// entry.
[[noreturn]] void Refuse(const RatingTarget& t, const std::string& problem) {
    throw SourceError(t.model->where.file, t.model->where.path, fmt::format("{}: {}", Name(t), problem));
}

// An envelope counts as fixed-speed when both boundary lines have at least two points. Other
// envelopes are skipped for fit points and speed envelopes.
bool FixedSpeedEnvelope(const EnvelopeDef& e) {
    return e.left.size() >= 2 && e.right.size() >= 2;
}

// An envelope of engine objects for the inside test.
class Region {
  public:
    // Each envelope stores pointers to its points. The points live in a deque because emplace_back
    // on a deque never relocates existing elements, so those pointers stay valid as more envelopes
    // are added.
    void Add(const std::vector<Point2>& left, const std::vector<Point2>& right) {
        auto& env = envelopes_.emplace_back();
        for (const Point2& p : left) env.AddPoint(&Make(p, true));
        for (const Point2& p : right) env.AddPoint(&Make(p, false));
    }
    // The region is the union of its envelopes: a point is inside when any one of them reports
    // Inside.
    bool Inside(double x, double y) const {
        for (const auto& e : envelopes_)
            if (e.InsideTest('N', x, y) == envelope_code::Inside) return true;
        return false;
    }

  private:
    // Points from the left line are marked minimumSide. Coordinates are narrowed to float for the
    // envelope objects.
    const TenvPoint& Make(const Point2& p, bool left) {
        TenvPoint& q = points_.emplace_back();
        q.x = static_cast<float>(p.x);
        q.y = static_cast<float>(p.y);
        q.minimumSide = left;
        return q;
    }
    std::deque<TenvPoint> points_;
    std::deque<Tenvelope> envelopes_;
};

// Factor from kW to the data's capacity unit: Btu per hour for Fahrenheit data (5 kW → 17060.7), W
// for CelsiusW, and kW otherwise.
double CapacityUnit(RatingUnits u) {
    switch (u) {
        case RatingUnits::FahrenheitBtu:
            return kBtuPerKW;
        case RatingUnits::CelsiusW:
            return 1000.0;
        default:
            return 1.0;
    }
}

// Power stays in kW only for CelsiusKW data. Every other unit, Fahrenheit data included, gives
// power in W.
double PowerUnit(RatingUnits u) {
    return u == RatingUnits::CelsiusKW ? 1.0 : 1000.0;
}

// Converts degrees Celsius to Fahrenheit, for example -10 °C gives 14 °F.
double Fahrenheit(double t) {
    return t * 1.8 + 32.0;
}

// What the rating models need of one point.
struct Sample {
    double x = 0, y = 0, speed = 0;  // envelope point; speed in rpm (0 fixed speed)
    BasisState state;
    // The rated suction gas temperature from RatedSuctionGas, which the loss fit for kinds 0 and
    // 10 reuses.
    double SGTr = 0;
    PhysicalResult phys;
    PhysicalResult base;  // the same point at the nominal speed (inverter fits)
    double Qplain = 0;    // capacity with the condenser's liquid (kW)
};

// Ten-coefficient fit of values over (S, D); relative deviations unless `absolute`.
PolynomialFit Fit10(const std::vector<double>& S, const std::vector<double>& D,
                    const std::vector<double>& v, bool absolute = false) {
    // The three vectors are paired index by index, so S and D must hold at least v.size() values.
    std::vector<RatingPoint> pts(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) pts[i] = {S[i], D[i], v[i]};
    return absolute ? FitEn12900(pts) : FitEn12900Relative(pts);
}

// Builds a row-major design with nine absolute-temperature terms per sample, using kelvin
// temperatures and both pressures. Only those nine coefficients are copied into the ten-slot
// result, and only when the fit succeeded.
PolynomialFit FitAbsolute(const std::vector<Sample>& s, const std::vector<double>& v) {
    std::vector<double> design;
    for (const Sample& p : s) {
        const auto t = AbsoluteTemperatureTerms(p.state.tcMid + kKelvin, p.state.teRate + kKelvin, p.state.pd,
                                                p.state.ps);
        design.insert(design.end(), t.begin(), t.end());
    }
    const TermFit f = FitTerms(9, design, v, true);
    PolynomialFit out;
    out.ok = f.ok;
    if (f.ok) std::copy(f.c.begin(), f.c.end(), out.c.begin());
    out.worst_abs = f.worst_abs;
    out.worst_relative = f.worst_relative;
    return out;
}

// Turns a failed fit into a SourceError that names the fit.
void Require(const RatingTarget& t, bool ok, const char* what) {
    if (!ok) Refuse(t, fmt::format("the {} fit failed", what));
}

}  // namespace

// An explicit exponent from the refrigerant definition wins. Otherwise κ follows from p·v^κ being
// constant along an isentropic compression from -10 °C dew with 10 K superheat to 40 °C dew
// pressure, or to a pressure of 90 for CO2. So κ = ln(pd/ps)/ln(v1/v2), rounded to three decimals,
// for example 1.1537 → 1.154.
double CompressionExponent(const RefrigerantDef& def, Trefrigerant& ref) {
    if (def.exponent) return *def.exponent;
    // Clearing first makes stickyError reflect only the lookups below.
    ref.ClearErrors();
    const double te = -10.0;
    const double ps = ref.DewPressure(te);
    const double pd = ref.isCO2 ? 90.0 : ref.DewPressure(40.0);
    const double SGT = te + 10.0;
    const double v1 = ref.VapourVolume(ps, SGT);
    const double Tis = ref.IsentropicTemperature(pd, ps, 60.0, SGT);
    const double v2 = ref.VapourVolume(pd, Tis);
    // Falls back to 1.15 when a lookup flagged an error or the volumes don't fall from suction to
    // discharge. The negated comparisons also catch NaN.
    if (ref.stickyError || !(v1 > v2) || !(v2 > 0)) return 1.15;
    const double kappa = std::log(pd / ps) / std::log(v1 / v2);
    return std::round(kappa * 1000.0) / 1000.0;
}

double RatedSuctionGas(const RatingDef& r, const BasisState& s) {
    // With ratedAtSuperheat, ratedSuction is a superheat on the dew temperature (teDew -10 and 10
    // K give 0 °C). Otherwise it is already the suction gas temperature.
    return r.ratedAtSuperheat ? s.teDew + r.ratedSuction : r.ratedSuction;
}

BasisState PointState(const RatingTarget& t, double x, double y, double E) {
    const RatingDef& r = t.Rating();
    const BasisOptions o{r.dewData, r.units == RatingUnits::FahrenheitBtu, r.ratedSubcooling};
    Trefrigerant& ref = *t.refrigerant;
    // On a pressure axis y is the discharge pressure. Above the critical pressure it goes to
    // StateAt as a pressure with a zero temperature; below it, it is first turned into its dew
    // temperature.
    if (t.envelope->pressureAxis) {
        if (y > ref.criticalPressure) return StateAt(ref, x, 0.0, E, o, y);
        ref.ClearErrors();
        const double tc = ref.DewTemperature(y);
        return StateAt(ref, x, tc, E, o);
    }
    return StateAt(ref, x, y, E, o);
}

CompressorPhysics BuildPhysics(const RatingTarget& t) {
    const PhysicsDef& d = t.Physics();
    Trefrigerant& ref = *t.refrigerant;
    CompressorPhysics c;
    const bool speedControlled = d.speed || d.inverter;
    // Fixed-speed models scale displacement with supply frequency, so 60 Hz gives 1.2 times the 50
    // Hz value. Speed-controlled models keep 1.0 and carry speed in the speedRatio of each
    // evaluation.
    const double frequencyRatio = speedControlled ? 1.0 : t.supply->hertz / 50.0;
    // Displacement is divided by 3600, turning a per-hour figure into per-second.
    c.displacement = t.model->displacement / 3600.0 * frequencyRatio;
    c.kappa = static_cast<float>(CompressionExponent(*t.refrigerantDef, ref));
    c.volumetric = d.volumetric;
    c.isentropic = d.isentropic;
    if (d.sizeReference > 0)
        c.isentropic.peak = std::min(1.0, c.isentropic.peak * std::pow(t.model->displacement / d.sizeReference, d.sizeExponent));
    c.builtInVolumeRatio = d.builtInVolumeRatio;
    c.frictionBase = d.frictionBase;
    c.frictionPerBar = d.frictionPerBar;
    if (d.injection) c.injection = *d.injection;
    if (d.speed) {
        c.speed.volumetric1 = d.speed->volumetric1;
        c.speed.volumetric2 = d.speed->volumetric2;
        c.speed.leakage = d.speed->leakage;
        c.speed.isentropic2 = d.speed->isentropic2;
    }
    // When both are given, the inverter values overwrite volumetric1, volumetric2 and isentropic2,
    // and the leakage from the speed definition stays.
    if (d.inverter) {
        c.speed.volumetric1 = d.inverter->volumetric1;
        c.speed.volumetric2 = d.inverter->volumetric2;
        c.speed.isentropic2 = d.inverter->isentropic2;
    }
    c.electrical.voltage = t.supply->voltage;
    c.electrical.phases = t.supply->phases;
    c.electrical.drive = d.current.drive;
    c.electrical.drivePowerFactor = d.current.drivePowerFactor;
    c.electrical.standby = d.current.standby;

    // The motor is sized on the full-load compressor at its rating point.
    const RatingDef& r = t.Rating();
    // The motor is sized before any load-step reduction below, so the losses and currents describe
    // the full compressor.
    const BasisState s = PointState(t, d.motor.ratingTe, d.motor.ratingTc, r.ratedSubcooling);
    if (!s.ok) Refuse(t, "the motor's rating point has no saturation state");
    PhysicalState at{s.ps, s.pd, RatedSuctionGas(r, s), s.transcritical ? kRatingGasCooler : s.tBub - r.ratedSubcooling,
                     s.transcritical, 1.0};
    const PhysicalResult full = Evaluate(c, ref, at);
    if (!full.ok || !(full.Pshaft > 0)) Refuse(t, "the motor's rating point cannot be computed");
    // Total motor loss is Pshaft(1/efficiency − 1): 10 kW at 0.9 gives 1.111 kW. The iron part is
    // fixed, while the copper part is stored per Pshaft² so it grows with the square of shaft
    // power. With ironShare 0.3 that gives iron 0.333 kW and a copper coefficient of 0.00778.
    const double loss = full.Pshaft * (1.0 / d.motor.efficiency - 1.0);
    c.motor.iron = d.motor.ironShare * loss;
    c.motor.copper = (1.0 - d.motor.ironShare) * loss / (full.Pshaft * full.Pshaft);
    // ElectricalPower needs the iron and copper terms just set, so this step must follow them.
    const double Pel = ElectricalPower(c, full.Pshaft);
    const double line = c.electrical.phases == 1 ? c.electrical.voltage : kSqrt3 * c.electrical.voltage;
    // Pel in kW × 1000 over the line voltage gives amperes. Single phase uses the voltage itself
    // and three phase uses √3 times it. For example, share 0.2, Pel 11.1 kW and three-phase 400 V
    // give 0.2 × 11100 / 692.8 ≈ 3.2 A.
    c.electrical.magnetising = d.current.magnetisingShare * 1000.0 * Pel / line;
    c.electrical.reactiveGrowth = d.current.reactiveGrowth * c.electrical.magnetising / (Pel * Pel);

    // Load step B or C takes entry step − 1, and .at throws std::out_of_range when it is missing.
    // The step scales displacement by its share and adds an idle loss as a fraction of full-load
    // shaft power.
    if (t.step > 0) {
        const LoadStepDef& step = d.loadSteps.at(static_cast<std::size_t>(t.step - 1));
        c.displacement *= step.share;
        c.extraShaftLoss = step.idleLoss * full.Pshaft;
    }
    return c;
}

OperatingConditions ConditionsAt(const RatingTarget& t, double x, double y, double superheat, double subcooling,
                                 double gasCooler) {
    OperatingConditions c;
    c.evapTemp = x;
    c.useSGR = false;
    c.superheat = superheat;
    // The given superheat is used for both the superheat and the useful superheat, and suction gas
    // return is switched off.
    c.usefulSuperheat = superheat;
    c.subcooling = subcooling;
    c.gasCoolerOutletTemp = gasCooler;
    Trefrigerant& ref = *t.refrigerant;
    // On a pressure axis the condensing temperature comes from the pressure, or is set to the
    // gas-cooler temperature above the critical pressure. Resolve then completes c against the
    // refrigerant.
    if (t.envelope->pressureAxis) {
        c.condByPressure = 1;
        c.condPressure = y;
        c.condTemp = y > ref.criticalPressure ? gasCooler : ref.DewTemperature(y);
    } else {
        c.condTemp = y;
    }
    Resolve(c, &ref);
    return c;
}

PhysicalResult PhysicalAt(const RatingTarget& t, const CompressorPhysics& physics, const OperatingConditions& c,
                          double speedRatio) {
    Trefrigerant& ref = *t.refrigerant;
    const BasisOptions o{false, false, c.compSubcooling};
    // Transcritical applies only to CO2 above its critical pressure; then the state is built from
    // the pressure, and the liquid side is the gas-cooler outlet.
    const bool tc = ref.isCO2 && c.condPressure > ref.criticalPressure;
    const BasisState s = tc ? StateAt(ref, c.satSuctionTemp, 0.0, c.compSubcooling, o, c.condPressure)
                            : StateAt(ref, c.satSuctionTemp, c.satDischargeTemp, c.compSubcooling, o);
    // A suction gas return, when used, replaces dew temperature plus superheat.
    const double SGT = c.useSGR ? c.suctionGasReturn : s.teDew + c.superheat;
    const double liquid = tc ? c.gasCoolerOutletTemp : s.tBub - c.compSubcooling;
    return Evaluate(physics, ref, {s.ps, s.pd, SGT, liquid, tc, speedRatio});
}

// Uses one speed level's envelope when the speed matches a level. Otherwise it uses the union of
// all fixed-speed envelopes whose type allows operation. Grid points at multiples of step are kept
// when inside, and then every corner not already present within 1e-6 is added so the boundary is
// sampled. With step 5 and xMin -23, x starts at -20. The 1e-9 margin keeps xMax itself despite
// accumulated rounding.
std::vector<Point2> FitPoints(const EnvelopeSetDef& set, double step, int speed) {
    Region region;
    std::vector<Point2> corners;
    const auto addEnvelope = [&](const std::vector<Point2>& l, const std::vector<Point2>& r) {
        region.Add(l, r);
        corners.insert(corners.end(), l.begin(), l.end());
        corners.insert(corners.end(), r.begin(), r.end());
    };
    const SpeedLevelDef* level = nullptr;
    // When several levels share the speed, the last one found is used.
    if (speed != 0)
        for (const auto& l : set.speedLevels)
            if (l.speed == speed) level = &l;
    if (level) {
        addEnvelope(level->left, level->right);
    } else {
        for (const auto& e : set.envelopes)
            if (FixedSpeedEnvelope(e) && !AllowsNoOperation(e.typeKind)) addEnvelope(e.left, e.right);
    }
    // With no qualifying envelope the corners stay empty, min stays above max and no point
    // results. The twelve-point check then refuses the model.
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const Point2& p : corners) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    std::vector<Point2> out;
    for (double x = std::ceil(xMin / step) * step; x <= xMax + 1e-9; x += step)
        for (double y = std::ceil(yMin / step) * step; y <= yMax + 1e-9; y += step)
            if (region.Inside(x, y)) out.push_back({x, y});
    for (const Point2& p : corners) {
        const bool known = std::any_of(out.begin(), out.end(), [&](const Point2& q) {
            return std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6;
        });
        if (!known) out.push_back(p);
    }
    return out;
}

GeneratedSet GenerateRatingSet(const RatingTarget& t, std::uint16_t index) {
    const CompressorFamilyDef& fam = *t.family;
    const RatingDef& r = t.Rating();
    const PhysicsDef& pd = t.Physics();
    Trefrigerant& ref = *t.refrigerant;
    GeneratedSet out{RatingSetBuilder(index), {}, BuildPhysics(t), 0, 0};
    const CompressorPhysics& physics = out.physics;
    const int kind = r.kind;
    // Kinds 3, 4 and from 10 up involve injection, and every sampled point must give the
    // economiser a positive duty.
    const bool injection = kind == 3 || kind == 4 || kind >= 10;
    // Speed polynomials and inverter fits apply only to the full compressor. Load steps are fitted
    // as fixed speed.
    const bool speedPoly = pd.speed.has_value() && t.step == 0;
    const bool inverter = pd.inverter.has_value() && t.step == 0;
    const bool fahrenheit = r.units == RatingUnits::FahrenheitBtu;
    const double capUnit = CapacityUnit(r.units);
    const double powUnit = PowerUnit(r.units);

    // --- the points and their physical performance at the rated state ---
    std::vector<double> speeds{0.0};
    int nominal = 0;
    if (speedPoly) {
        nominal = pd.speed->nominal;
        speeds.assign(pd.speed->fitSpeeds.begin(), pd.speed->fitSpeeds.end());
    } else if (inverter) {
        // The inverter's nominal is 50 Hz × 30 = 1500 rpm, and each listed frequency becomes a
        // speed, for example 30 Hz → 900 rpm.
        nominal = 50 * kInverterRpmPerHz;
        speeds.clear();
        for (double hz : pd.inverter->frequencies) speeds.push_back(hz * kInverterRpmPerHz);
    }
    // Speeds from baseSpeed to nominal use the fixed-speed envelopes. A speed outside that band
    // uses the level with the same integer speed, or the fixed envelopes if there is none. With
    // base 1500 and nominal 3000, 2400 gives 0 and 4500 gives the 4500 level.
    const auto levelFor = [&](double n) -> int {
        if (n == 0 || t.envelope->speedLevels.empty()) return 0;
        if (n >= t.envelope->baseSpeed && n <= nominal) return 0;
        for (const auto& l : t.envelope->speedLevels)
            if (l.speed == static_cast<int>(n)) return l.speed;
        return 0;
    };
    std::vector<Sample> samples;
    for (double n : speeds) {
        // The speed ratio is n/nominal, for example 2400 of 3000 gives 0.8.
        const double f = n == 0 ? 1.0 : n / nominal;
        for (const Point2& p : FitPoints(*t.envelope, r.grid, levelFor(n))) {
            Sample s;
            s.x = p.x;
            s.y = p.y;
            s.speed = n;
            s.state = PointState(t, p.x, p.y, r.ratedSubcooling);
            if (!s.state.ok) Refuse(t, fmt::format("no saturation state at envelope point ({}, {})", p.x, p.y));
            s.SGTr = RatedSuctionGas(r, s.state);
            const double liquid = s.state.transcritical ? kRatingGasCooler : s.state.tBub - r.ratedSubcooling;
            const PhysicalState at{s.state.ps, s.state.pd, s.SGTr, liquid, s.state.transcritical, f};
            s.phys = Evaluate(physics, ref, at);
            if (!s.phys.ok) Refuse(t, fmt::format("the compressor cannot be computed at ({}, {})", p.x, p.y));
            if (injection && !(s.phys.economiserDuty > 0))
                Refuse(t, fmt::format("at ({}, {}) the economiser has nothing to do: its envelope reaches too low a "
                                      "pressure lift", p.x, p.y));
            if (inverter) {
                PhysicalState base = at;
                base.speedRatio = 1.0;
                // At nominal speed the point just evaluated is reused as its own base instead of
                // being computed again.
                s.base = f == 1.0 ? s.phys : Evaluate(physics, ref, base);
            }
            // Above the critical pressure there is no liquid, so the vapour enthalpy at the 35 °C
            // gas-cooler outlet takes its place.
            s.Qplain = s.phys.m * (s.phys.hSuction - (s.state.transcritical
                                                         ? ref.VapourEnthalpy(s.state.pd, kRatingGasCooler)
                                                         : ref.LiquidEnthalpy(s.state.pd, liquid)));
            // The maxima run over every speed and every point. maxPower later sets the motor limit
            // for kinds 0 and 10.
            out.maxPower = std::max(out.maxPower, s.phys.P);
            out.maxCurrent = std::max(out.maxCurrent, s.phys.I * t.currentFactor);
            samples.push_back(s);
        }
    }
    // At least twelve points are needed overall, and again at nominal speed, because the
    // polynomial fits have ten coefficients.
    if (samples.size() < 12) Refuse(t, "its envelope gives fewer than twelve points to fit");
    out.report.points = static_cast<int>(samples.size());

    // Points at the nominal speed (all of them for fixed speed).
    std::vector<Sample> nominalSamples;
    for (const Sample& s : samples)
        if (s.speed == 0 || s.speed == nominal) nominalSamples.push_back(s);
    // With speed fits, nominal samples exist only when the nominal speed is itself one of the fit
    // speeds.
    if (nominalSamples.size() < 12) Refuse(t, "fit at the nominal speed too (list it among the fit speeds)");

    // These vectors run parallel over the nominal samples and are the inputs to the
    // ten-coefficient fits.
    std::vector<double> S, D, Q, P, I, H, teF, tcF;
    for (const Sample& s : nominalSamples) {
        S.push_back(s.state.tePoly);
        D.push_back(s.state.tcPoly);
        const bool economisedData = kind == 3 || kind == 4;
        Q.push_back((economisedData ? s.phys.Q : s.Qplain) * capUnit);
        // Kinds from 10 up fit the base power and current. The injection share is written
        // separately through InjectionPowerFactor below.
        P.push_back((kind >= 10 ? s.phys.Pbase : s.phys.P) * powUnit);
        I.push_back((kind >= 10 ? s.phys.Ibase : s.phys.I) * t.currentFactor);
        H.push_back(s.phys.intermediateTemp);
        teF.push_back(Fahrenheit(s.state.teDew));
        tcF.push_back(Fahrenheit(s.state.tcDew));
    }

    RatingSetBuilder& b = out.builder;
    FitReport& rep = out.report;
    b.Kind(kind)
        .Displacement(physics.displacement)
        .TechnologyCode(r.technologyCode)
        .OptionWord(static_cast<std::uint16_t>(r.optionWord))
        .MaxDischargeTemp(r.maxDischargeTemp)
        .VolumetricEfficiencyScale(static_cast<float>(r.volumetricScale))
        .RatedSubcooling(static_cast<float>(r.ratedSubcooling));
    if (r.ratedAtSuperheat)
        b.RatedSuperheat(static_cast<float>(r.ratedSuction));
    else
        b.RatedSuctionGasTemp(static_cast<float>(r.ratedSuction));
    // Bit 1 marks a 50 Hz supply and bit 2 dew basis. Bits 0 and 3 are set only for step 0, so
    // load-step sets never carry them. A certified, dew-based 50 Hz full compressor gives 2 | 4 |
    // 8 = 14.
    std::uint16_t optionBits = 0;
    if (t.supply->hertz == 50) optionBits |= 2u;
    if (ref.basis == 'D') optionBits |= 4u;  // envelope drawn in dew temperatures
    if (t.step == 0) {
        if (t.model->preliminary) optionBits |= 1u;  // preliminary data
        if (t.model->certified) optionBits |= 8u;    // certified data
    }
    b.OptionBits(optionBits);
    if (physics.builtInVolumeRatio > 0) b.BuiltInVolumeRatio(static_cast<float>(physics.builtInVolumeRatio));
    // Written as the reciprocal of the injection efficiency: 0.8 gives 1.25.
    if (kind >= 10) b.InjectionPowerFactor(1.0 / physics.injection.efficiency);

    // Bit 0 marks Fahrenheit, bit 1 CelsiusW and bit 2 dew data. The power-unit word is 0 for kW
    // and 1 for W.
    std::uint16_t flags = 0;
    if (fahrenheit) flags |= 1u;
    if (r.units == RatingUnits::CelsiusW) flags |= 2u;
    if (r.dewData) flags |= 4u;
    const std::uint16_t powerUnitWord = powUnit == 1.0 ? 0 : 1;

    switch (kind) {
        case 2:
        case 3:
        case 4:
        case 12: {
            b.DataFlags(flags).PowerUnit(powerUnitWord);
            // Speed polynomials: sets 1 and 2 correct capacity and power; with vapour injection
            // over the intermediate temperature (kind 3) set 3 corrects that temperature and set
            // 4 the current.
            std::array<double, 40> speedSets{};
            // Speed fits take every sample at every speed, while Fit10 takes only the nominal
            // ones. Fits are relative unless told otherwise.
            const auto speedFit = [&](auto value, bool relative = true) {
                std::vector<SpeedRatingPoint> points;
                for (const Sample& s : samples) points.push_back({s.state.tePoly, s.state.tcPoly, s.speed, value(s)});
                return FitWithSpeedPolynomial(points, relative);
            };
            const bool economised = kind == 3 || kind == 4;
            if (speedPoly) {
                const SpeedPolynomialFit qf =
                    speedFit([&](const Sample& s) { return (economised ? s.phys.Q : s.Qplain) * capUnit; });
                const SpeedPolynomialFit pf = speedFit([&](const Sample& s) { return s.phys.P * powUnit; });
                Require(t, qf.ok && pf.ok, "speed polynomial");
                b.Coefficients(CoefficientBlock::A, qf.polynomial).Coefficients(CoefficientBlock::B, pf.polynomial);
                std::copy(qf.speed.begin(), qf.speed.end(), speedSets.begin());
                std::copy(pf.speed.begin(), pf.speed.end(), speedSets.begin() + 10);
                rep.capacity = qf.worst_relative;
                rep.power = pf.worst_relative;
            } else {
                const PolynomialFit qf = Fit10(S, D, Q);
                const PolynomialFit pf = Fit10(S, D, P);
                Require(t, qf.ok && pf.ok, "capacity and power");
                b.Coefficients(CoefficientBlock::A, qf.c).Coefficients(CoefficientBlock::B, pf.c);
                rep.capacity = qf.worst_relative;
                rep.power = pf.worst_relative;
            }
            if (speedPoly && kind == 3) {
                const SpeedPolynomialFit cf = speedFit([&](const Sample& s) { return s.phys.I * t.currentFactor; });
                const SpeedPolynomialFit df = speedFit(
                    [&](const Sample& s) {
                        return fahrenheit ? Fahrenheit(s.phys.intermediateTemp) : s.phys.intermediateTemp;
                    },
                    false);
                Require(t, cf.ok && df.ok, "speed polynomial of current and intermediate temperature");
                b.Coefficients(CoefficientBlock::C, cf.polynomial).Coefficients(CoefficientBlock::D, df.polynomial);
                std::copy(df.speed.begin(), df.speed.end(), speedSets.begin() + 20);
                std::copy(cf.speed.begin(), cf.speed.end(), speedSets.begin() + 30);
                rep.current = cf.worst_relative;
                // The Fahrenheit deviation goes back to kelvin: 0.9 °F is 0.5 K.
                rep.intermediateK = df.worst_abs / (fahrenheit ? 1.8 : 1.0);
            } else if (!inverter) {
                const PolynomialFit cf = Fit10(S, D, I);
                Require(t, cf.ok, "current");
                b.Coefficients(CoefficientBlock::C, cf.c);
                rep.current = cf.worst_relative;
            }
            if (speedPoly) b.SpeedPolynomials(speedSets).NominalSpeed(static_cast<std::uint16_t>(nominal));
            if (kind == 3 && !speedPoly) {
                std::vector<double> h = H;
                if (fahrenheit)
                    for (double& v : h) v = Fahrenheit(v);
                const PolynomialFit df = Fit10(S, D, h, true);
                Require(t, df.ok, "intermediate temperature");
                b.Coefficients(CoefficientBlock::D, df.c);
                rep.intermediateK = df.worst_abs / (fahrenheit ? 1.8 : 1.0);
            } else if (kind == 4) {
                // Unit 1 divides kg/s by 0.000126 for pounds per hour (1 kg/s ≈ 7937), unit 2
                // gives g/s, and any other value leaves kg/s. The mass-flow deviation is reported
                // under intermediateK and also raises the capacity deviation.
                const double unit = r.massFlowUnit == 1 ? 1.0 / kPoundPerHourInKgPerSecond : r.massFlowUnit == 2 ? 1000.0 : 1.0;
                std::vector<double> m;
                for (const Sample& s : nominalSamples) m.push_back(s.phys.m * unit);
                const PolynomialFit df = Fit10(S, D, m);
                Require(t, df.ok, "mass flow");
                b.Coefficients(CoefficientBlock::D, df.c).MassFlowUnit(static_cast<std::uint16_t>(r.massFlowUnit));
                rep.intermediateK = df.worst_relative;
                rep.capacity = std::max(rep.capacity, df.worst_relative);
            } else if (kind == 12) {
                std::vector<double> h;
                for (double v : H) h.push_back(Fahrenheit(v));
                // Kind 12 fits the intermediate temperature in °F over °F dew temperatures
                // whatever the set's units.
                const PolynomialFit df = Fit10(teF, tcF, h, true);
                Require(t, df.ok, "intermediate temperature");
                b.Coefficients(CoefficientBlock::D, df.c);
                rep.intermediateK = df.worst_abs / 1.8;
            }
            break;
        }
        case 1:
        case 11: {
            // Data flag 1 marks CelsiusW data. Current is always fitted at nominal speed with the
            // absolute-temperature terms.
            b.DataFlags(r.units == RatingUnits::CelsiusW ? 1 : 0).PowerUnit(powerUnitWord);
            const PolynomialFit cf = FitAbsolute(nominalSamples, I);
            if (speedPoly) {
                // Capacity and power with their speed polynomials (sets 1 and 2), which take
                // the condensing and evaporating temperatures in kelvin as the model does.
                const auto fit = [&](auto value) {
                    std::vector<double> design, y;
                    for (const Sample& s : samples) {
                        const double Tc = s.state.tcMid + kKelvin, Te = s.state.teRate + kKelvin;
                        const auto a = AbsoluteTemperatureTerms(Tc, Te, s.state.pd, s.state.ps);
                        const auto k = SpeedPolynomialTerms(Tc, Te, s.speed);
                        design.insert(design.end(), a.begin(), a.end());
                        design.insert(design.end(), k.begin(), k.end());
                        y.push_back(value(s));
                    }
                    // Nineteen terms per sample: nine absolute-temperature terms, then ten speed
                    // terms. The first nine coefficients fill blocks A and B, and the next ten
                    // fill speed slots 0 and 10.
                    return FitTerms(19, design, y, true);
                };
                const TermFit qf = fit([&](const Sample& s) { return s.Qplain * capUnit; });
                const TermFit pf = fit([&](const Sample& s) { return s.phys.P * powUnit; });
                Require(t, qf.ok && pf.ok && cf.ok, "absolute-temperature speed polynomial");
                std::array<double, 10> qa{}, pa{};
                std::copy_n(qf.c.begin(), 9, qa.begin());
                std::copy_n(pf.c.begin(), 9, pa.begin());
                std::array<double, 40> v{};
                std::copy_n(qf.c.begin() + 9, 10, v.begin());
                std::copy_n(pf.c.begin() + 9, 10, v.begin() + 10);
                b.Coefficients(CoefficientBlock::A, qa)
                    .Coefficients(CoefficientBlock::B, pa)
                    .SpeedPolynomials(v)
                    .NominalSpeed(static_cast<std::uint16_t>(nominal));
                rep.capacity = qf.worst_relative;
                rep.power = pf.worst_relative;
            } else {
                const PolynomialFit qf = FitAbsolute(nominalSamples, Q);
                const PolynomialFit pf = FitAbsolute(nominalSamples, P);
                Require(t, qf.ok && pf.ok && cf.ok, "absolute-temperature");
                b.Coefficients(CoefficientBlock::A, qf.c).Coefficients(CoefficientBlock::B, pf.c);
                rep.capacity = qf.worst_relative;
                rep.power = pf.worst_relative;
            }
            b.Coefficients(CoefficientBlock::C, cf.c);
            rep.current = cf.worst_relative;
            if (kind == 11) {
                std::vector<double> h;
                for (double v : H) h.push_back(Fahrenheit(v));
                const PolynomialFit df = Fit10(teF, tcF, h, true);
                Require(t, df.ok, "intermediate temperature");
                b.Coefficients(CoefficientBlock::D, df.c);
                rep.intermediateK = df.worst_abs / 1.8;
            }
            break;
        }
        // The CO2 kind fits over dew evaporating temperature and discharge pressure. Mass flow
        // goes into block D with no block A, and its deviation stands for the capacity's.
        case 6: {
            b.DataFlags(0).PowerUnit(powerUnitWord);
            std::vector<double> te, p, m;
            for (const Sample& s : nominalSamples) {
                te.push_back(s.state.teDew);
                p.push_back(s.state.pd);
                m.push_back(s.phys.m);
            }
            const PolynomialFit mf = Fit10(te, p, m);
            const PolynomialFit pf = Fit10(te, p, P);
            const PolynomialFit cf = Fit10(te, p, I);
            Require(t, mf.ok && pf.ok && cf.ok, "CO2");
            b.Coefficients(CoefficientBlock::D, mf.c)
                .Coefficients(CoefficientBlock::B, pf.c)
                .Coefficients(CoefficientBlock::C, cf.c);
            rep.capacity = mf.worst_relative;
            rep.power = pf.worst_relative;
            rep.current = cf.worst_relative;
            break;
        }
        case 0:
        case 10: {
            // Volumetric efficiency: the form that fits best.
            std::vector<double> lambda;
            for (const Sample& s : nominalSamples) lambda.push_back(s.phys.lambda);
            TermFit bestL;
            int bestForm = 0;
            for (int form = 1; form <= kVolumetricEfficiencyForms; ++form) {
                if (r.volumetricForm != 0 && form != r.volumetricForm) continue;
                std::vector<double> design;
                for (const Sample& s : nominalSamples) {
                    const auto t6 = VolumetricEfficiencyTerms(form, s.state.pd / s.state.ps, s.state.pd, s.state.ps,
                                                              s.state.tcDew);
                    design.insert(design.end(), t6.begin(), t6.end());
                }
                // Forms that do not use all six terms leave their columns 0.
                const TermFit f = FitTerms(6, design, lambda, true);
                if (f.ok && (bestForm == 0 || f.worst_relative < bestL.worst_relative)) {
                    bestL = f;
                    bestForm = form;
                }
            }
            Require(t, bestForm != 0, "volumetric efficiency");
            std::array<double, 10> a{};
            std::copy_n(bestL.c.begin(), 6, a.begin());
            // Losses beyond the isentropic power and the built-in-ratio loss.
            std::vector<double> loss, total;
            for (const Sample& s : nominalSamples) {
                const double liquid = s.state.tBub - r.ratedSubcooling;
                const double Pis = ref.IsentropicPower(s.phys.m, s.state.pd, s.state.ps, liquid, s.SGTr);
                const double Vdot = s.phys.m * ref.VapourVolume(s.state.ps, s.SGTr);
                const double target = kind == 10 ? s.phys.Pbase : s.phys.P;
                // The loss forms must explain whatever power is left after the isentropic power
                // and the built-in-ratio loss.
                loss.push_back(target - Pis - BuiltInRatioLoss(physics, s.state.ps, s.state.pd, Vdot));
                total.push_back(target);
            }
            TermFit bestP;
            int bestLoss = 0;
            double bestDeviation = 0;
            for (int form = 1; form <= kPowerLossForms; ++form) {
                if (r.lossForm != 0 && form != r.lossForm) continue;
                std::vector<double> design;
                for (const Sample& s : nominalSamples) {
                    const auto t4 = PowerLossTerms(form, s.state.ps, s.state.pd, s.state.teDew + kKelvin,
                                                   s.state.tcMid + kKelvin);
                    design.insert(design.end(), t4.begin(), t4.end());
                }
                // Weighted by the power input: the bound is on the deviation of the power.
                std::vector<double> weighted(design.size()), target(loss.size());
                // Dividing each row and its target by the total power makes least squares minimise
                // deviations relative to power. The worst case is then recomputed unweighted as
                // |fitted − actual loss| / power, for example 1.1 against 1.2 at 10 kW gives 0.01.
                for (std::size_t k = 0; k < loss.size(); ++k) {
                    for (std::size_t i = 0; i < 4; ++i) weighted[k * 4 + i] = design[k * 4 + i] / total[k];
                    target[k] = loss[k] / total[k];
                }
                const TermFit f = FitTerms(4, weighted, target, false);
                if (!f.ok) continue;
                double worst = 0;
                for (std::size_t k = 0; k < loss.size(); ++k) {
                    double v = 0;
                    for (int i = 0; i < 4; ++i) v += f.c[i] * design[k * 4 + i];
                    worst = std::max(worst, std::fabs(v - loss[k]) / total[k]);
                }
                if (bestLoss == 0 || worst < bestDeviation) {
                    bestP = f;
                    bestLoss = form;
                    bestDeviation = worst;
                }
            }
            Require(t, bestLoss != 0, "power loss");
            std::array<double, 10> bl{};
            std::copy_n(bestP.c.begin(), 4, bl.begin());
            // The flags say how the coefficients are written: bit 0 the third and fourth
            // swapped, bit 1 in W.
            if (r.lossFlags & 1) std::swap(bl[2], bl[3]);
            // With lossFlags 3 the third and fourth coefficients are swapped first, then all four
            // are multiplied by 1000.
            if (r.lossFlags & 2)
                for (int i = 0; i < 4; ++i) bl[static_cast<std::size_t>(i)] *= 1000.0;
            // This model is refused for a drive-supplied motor; it must run on the line.
            if (physics.electrical.drive) Refuse(t, "the efficiency model gives the current of a motor on the line");
            // Ur is the voltage divided by √3 for single phase and the voltage itself otherwise.
            // Block C then holds magnetising current, 0, reactive growth and Ur.
            const double Ur = physics.electrical.phases == 1 ? physics.electrical.voltage / kSqrt3
                                                             : physics.electrical.voltage;
            const std::array<double, 10> c = {physics.electrical.magnetising, 0.0, physics.electrical.reactiveGrowth, Ur};
            // For these kinds the data-flags word holds the chosen volumetric form and the
            // power-unit word holds the loss form.
            b.DataFlags(static_cast<std::uint16_t>(bestForm))
                .PowerUnit(static_cast<std::uint16_t>(bestLoss))
                .PowerLossFlags(static_cast<std::uint16_t>(r.lossFlags))
                .Coefficients(CoefficientBlock::A, a)
                .Coefficients(CoefficientBlock::B, bl)
                .Coefficients(CoefficientBlock::C, c)
                .MotorPowerLimit(std::ceil(out.maxPower * r.motorLimit * 100.0) / 100.0);
            rep.capacity = bestL.worst_relative;
            rep.power = bestDeviation;
            rep.forms = fmt::format("volumetric {}, loss {}", bestForm, bestLoss);
            if (kind == 10) {
                std::vector<double> h;
                for (double v : H) h.push_back(Fahrenheit(v));
                const PolynomialFit df = Fit10(teF, tcF, h, true);
                Require(t, df.ok, "intermediate temperature");
                b.Coefficients(CoefficientBlock::D, df.c);
                rep.intermediateK = df.worst_abs / 1.8;
            }
            break;
        }
        default:
            Refuse(t, fmt::format("rating-model kind {} is not generated", kind));
    }

    // Capacity and power are fitted as functions of frequency against their nominal-speed values.
    // Current is a straight line over power input, and all use every sample. Results go to slots
    // 0, 10, 30 and 31.
    if (inverter) {
        std::vector<InverterPoint> qi, pi;
        std::vector<double> power, current;
        for (const Sample& s : samples) {
            const double x = s.speed / kInverterRpmPerHz;
            qi.push_back({x, s.base.Q, s.phys.Q});
            pi.push_back({x, s.base.P, s.phys.P});
            power.push_back(s.phys.P);
            current.push_back(s.phys.I * t.currentFactor);
        }
        const InverterFit qf = FitInverterFunction(qi);
        const InverterFit pf = FitInverterFunction(pi);
        const LineFit cf = FitLine(power, current);
        Require(t, qf.ok && pf.ok && cf.ok, "inverter");
        std::array<double, 40> v{};
        std::copy(qf.c.begin(), qf.c.end(), v.begin());
        std::copy(pf.c.begin(), pf.c.end(), v.begin() + 10);
        v[30] = cf.slope;
        v[31] = cf.intercept;
        b.InverterPolynomials(v).NominalSpeed(static_cast<std::uint16_t>(nominal));
        // The inverter functions' deviation adds to that of the polynomials.
        rep.capacity += qf.worst_relative;
        rep.power += pf.worst_relative;
        rep.current = cf.worst_relative;
    }

    // --- envelopes ---
    const auto corners = [](const std::vector<Point2>& line) {
        std::vector<EnvelopeCorner> c;
        for (const Point2& p : line) c.push_back({p.x, p.y});
        return c;
    };
    // Speed-controlled sets place fixed-speed envelopes at positions 1, 3 and 5, so at most three
    // are written, and attach all speed levels to position 1 only. Other sets write every envelope
    // at consecutive positions.
    if (speedPoly || inverter) {
        int position = 1;
        for (const EnvelopeDef& e : t.envelope->envelopes) {
            if (!FixedSpeedEnvelope(e) || position > 5) continue;
            b.SpeedEnvelope(position, static_cast<std::uint16_t>(e.type),
                            static_cast<std::uint16_t>(t.envelope->baseSpeed), corners(e.left), corners(e.right),
                            static_cast<std::uint8_t>(e.optionByte));
            if (position == 1)
                for (const SpeedLevelDef& l : t.envelope->speedLevels)
                    b.SpeedLevel(1, static_cast<std::uint16_t>(l.speed), corners(l.left), corners(l.right));
            position += 2;
        }
    } else {
        int position = 1;
        for (const EnvelopeDef& e : t.envelope->envelopes)
            b.Envelope(position++, static_cast<std::uint16_t>(e.type), corners(e.left), corners(e.right),
                       static_cast<std::uint8_t>(e.optionByte));
    }
    // Tags the set with the refrigerant's and the family's codes after all other fields are in
    // place.
    b.ForCompressor(t.refrigerantDef->code, fam.code);
    return out;
}

}  // namespace kelvra::catalogue
