/*
 * Reads a catalogue source folder into one CatalogueSource and checks it. ReadCatalogueSource
 * parses "catalogue.json" first for the shared tables (refrigerants, supplies, envelope types,
 * headings, accessory texts, motor codes, climates), then every other JSON file in name order for
 * the products, then the optional HTML notes. Each reader checks member names and ranges as it
 * reads and fails at the offending node. Checks that span files run last, in CheckReferences and
 * CheckHeatPumps, and report through the Where each definition stored. The small lookup functions,
 * SerialDate and DisplacementFactor serve both the reader and the compiler.
 */
#include "catalogue_source.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include "heat_pump_catalogue.hpp"

namespace kelvra::catalogue {

namespace {

namespace fs = std::filesystem;

// Captures a node's file and path as plain values, so a definition can still name its own place in
// the source after its document has been destroyed.
Where At(const Node& n) {
    return {n.File(), n.Path()};
}

// The counterpart of Node::Fail for checks that run after parsing. It throws a SourceError from a
// stored Where, so CheckReferences can point at a family, variant or unit after the product
// documents are gone.
[[noreturn]] void FailAt(const Where& w, const std::string& problem) {
    throw SourceError(w.file, w.path, problem);
}

// Each point must be a two-element array, with both coordinates in -100..200. [-10, 45] is taken;
// [-10] and [-10, 45, 0] are refused. Ordering is left to CheckLine.
std::vector<Point2> ReadLine(const Node& n) {
    std::vector<Point2> out;
    for (const Node& p : n.Elements()) {
        const auto xy = p.Elements();
        if (xy.size() != 2) p.Fail("a point is [x, y]");
        out.push_back({xy[0].Number(-100, 200), xy[1].Number(-100, 200)});
    }
    return out;
}

// A line of an envelope runs upwards: every point at or above the one before it.
void CheckLine(const Node& n, const std::vector<Point2>& line, bool mayBeEmpty) {
    // With mayBeEmpty an empty line passes, but a single point never does. The y values may repeat
    // but never fall: (0,10),(5,10) passes, while (0,10),(5,9) fails at point 1.
    if (line.empty() && !mayBeEmpty) n.Fail("an envelope line needs at least two points");
    if (line.size() == 1) n.Fail("an envelope line needs at least two points");
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i].y < line[i - 1].y)
            n.Fail(fmt::format("point {} lies below the point before it; a line runs upwards", i));
}

// Each element is range-checked as a 64-bit integer before the cast, so the bounds passed here
// decide that the value fits in an int.
std::vector<int> ReadIntegers(const Node& n, long long low, long long high) {
    std::vector<int> out;
    for (const Node& e : n.Elements()) out.push_back(static_cast<int>(e.Integer(low, high)));
    return out;
}

// Keeps the texts in source order, duplicates included.
std::vector<std::string> ReadTexts(const Node& n) {
    std::vector<std::string> out;
    for (const Node& e : n.Elements()) out.push_back(e.Text());
    return out;
}

// Without an "accessories" member both lists stay empty. The keys are 1..65535, and
// CheckReferences later requires each family's keys to have an accessory text.
AccessoryList ReadAccessories(const Node& parent) {
    AccessoryList a;
    if (auto n = parent.Find("accessories")) {
        n->OnlyKeys({"included", "optional"});
        if (auto i = n->Find("included")) a.included = ReadIntegers(*i, 1, 65535);
        if (auto o = n->Find("optional")) a.optional = ReadIntegers(*o, 1, 65535);
    }
    return a;
}

// A family's rating, or (with `base`) a model's changes to its family's rating: every member a
// model leaves out keeps the family's value.
RatingDef ReadRating(const Node& n, const RatingDef* base = nullptr) {
    n.OnlyKeys({"kind", "units", "dewData", "ratedSuperheat", "ratedSuctionGas", "ratedSubcooling",
                "technologyCode", "optionWord", "maxDischargeTemp", "massFlowUnit", "grid", "volumetricForm",
                "lossForm", "lossFlags", "motorLimit", "volumetricScale"});
    // Starting from a copy of the family's rating is what makes omitted members inherit: every
    // optional read below takes r's current field as its default.
    RatingDef r = base ? *base : RatingDef{};
    // A family must state its kind, while a model may omit it and keep its family's. Kinds 0-12
    // are read, then 5, 7, 8 and 9 are refused, which leaves 0-4, 6 and 10-12.
    r.kind = static_cast<int>(base ? n.Integer("kind", 0, 12, r.kind) : n["kind"].Integer(0, 12));
    if (r.kind == 5 || (r.kind > 6 && r.kind < 10))
        n["kind"].Fail(fmt::format("rating-model kind {} cannot be generated (0-4, 6, 10-12 can)", r.kind));
    // The default text is the name of the current unit, indexed by the enum's integer value. An
    // omitted "units" therefore comes back through the same comparisons and keeps the inherited
    // choice. This needs the array's order to match RatingUnits' values.
    static const char* kUnits[] = {"degC-kW", "degF-Btu/h", "degC-W"};
    const std::string units = n.Text("units", kUnits[static_cast<int>(r.units)]);
    if (units == "degC-kW")
        r.units = RatingUnits::CelsiusKW;
    else if (units == "degF-Btu/h")
        r.units = RatingUnits::FahrenheitBtu;
    else if (units == "degC-W")
        r.units = RatingUnits::CelsiusW;
    else
        n["units"].Fail("units are \"degC-kW\", \"degF-Btu/h\" or \"degC-W\"");
    r.dewData = n.Boolean("dewData", r.dewData);
    // A family gives exactly one of the two rated-suction members. A model may give neither and
    // inherit both the value and its meaning. If it gives one, it replaces both: ratedAtSuperheat
    // records which member was given, a superheat is read in 0..40 and a suction-gas temperature
    // in -30..40.
    const bool sh = n.Has("ratedSuperheat"), sg = n.Has("ratedSuctionGas");
    if (sh && sg) n.Fail("give either \"ratedSuperheat\" or \"ratedSuctionGas\"");
    if (!sh && !sg && !base) n.Fail("give either \"ratedSuperheat\" or \"ratedSuctionGas\"");
    if (sh || sg) {
        r.ratedAtSuperheat = sh;
        r.ratedSuction = sh ? n["ratedSuperheat"].Number(0, 40) : n["ratedSuctionGas"].Number(-30, 40);
    }
    r.ratedSubcooling = n.Number("ratedSubcooling", 0, 20, r.ratedSubcooling);
    // The code is read over 0..255 but only 0, 1, 2, 9 and 10 pass; 10 is tied to kind 6 further
    // down.
    r.technologyCode = static_cast<int>(n.Integer("technologyCode", 0, 255, r.technologyCode));
    if (r.technologyCode != 0 && r.technologyCode != 1 && r.technologyCode != 2 && r.technologyCode != 9 &&
        r.technologyCode != 10)
        n["technologyCode"].Fail("technology codes are 0, 1 (current not shown), 2 (fixed volume ratio), 9 (no "
                                 "suction-gas correction) and 10 (transcritical CO2)");
    r.optionWord = static_cast<int>(n.Integer("optionWord", 0, 65535, r.optionWord));
    // The compressor model reads bits 0, 3 and 4, and the value 4 as a whole.
    if ((r.optionWord & ~0x1D) != 0 || ((r.optionWord & 4) && r.optionWord != 4))
        n["optionWord"].Fail("option words are 4 exactly, or of bits 0 (isentropic discharge), 3 (subcooling "
                             "counted up to 3 K) and 4 (discharge capped at 145 degC)");
    // Exactly 4 or 8: the data include the liquid's subcooling, so they are rated without any.
    if ((r.optionWord == 4 || r.optionWord == 8) && r.ratedSubcooling != 0)
        n.Fail("rating data that include the subcooling (option word 4 or 8) are rated at 0 K subcooling");
    r.maxDischargeTemp = n.Number("maxDischargeTemp", 60, 200, r.maxDischargeTemp);
    // The same round trip as kUnits: massFlowUnit 0, 1 and 2 stand for "kg/s", "lb/h" and "g/s",
    // so an omitted member keeps the inherited unit.
    static const char* kMassFlow[] = {"kg/s", "lb/h", "g/s"};
    const std::string mf = n.Text("massFlowUnit", kMassFlow[r.massFlowUnit]);
    if (mf == "kg/s")
        r.massFlowUnit = 0;
    else if (mf == "lb/h")
        r.massFlowUnit = 1;
    else if (mf == "g/s")
        r.massFlowUnit = 2;
    else
        n["massFlowUnit"].Fail("mass-flow units are \"kg/s\", \"lb/h\" or \"g/s\"");
    r.grid = n.Number("grid", 0.5, 10, r.grid);
    r.volumetricForm = static_cast<int>(n.Integer("volumetricForm", 0, 5, r.volumetricForm));
    r.lossForm = static_cast<int>(n.Integer("lossForm", 0, 4, r.lossForm));
    r.lossFlags = static_cast<int>(n.Integer("lossFlags", 0, 3, r.lossFlags));
    r.motorLimit = n.Number("motorLimit", 0.5, 2, r.motorLimit);
    r.volumetricScale = n.Number("volumetricScale", 0, 3, r.volumetricScale);
    // 0 means unset; any other value must lie in 0.1..3, so 0.05 is refused.
    if (r.volumetricScale != 0 && r.volumetricScale < 0.1) n["volumetricScale"].Fail("a scale is 0 (unset) or 0.1 to 3");
    // Kinds 0 and 10 are the efficiency model and every other kind counts as polynomial data. The
    // checks below keep each model's own members away from the other.
    const bool polynomial = r.kind != 0 && r.kind != 10;
    if (!polynomial && r.units != RatingUnits::CelsiusKW)
        n["units"].Fail("the efficiency model has no unit choice");
    if (polynomial && (r.volumetricForm != 0 || r.lossForm != 0 || r.lossFlags != 0))
        n.Fail("volumetric-efficiency and power-loss forms belong to the efficiency model (kinds 0 and 10)");
    // Both directions are checked: kind 6 with technology code 2 fails, and so does kind 2 with
    // code 10.
    if ((r.kind == 6) != (r.technologyCode == 10))
        n.Fail("CO2 rating data in discharge pressure, and only they, are transcritical sets: technology code 10");
    // The key's presence is tested, not its value, so writing even "kg/s" on a rating of another
    // kind fails. A model's rating copied from its family carries the inherited unit without this
    // check.
    if (n.Has("massFlowUnit") && r.kind != 4)
        n["massFlowUnit"].Fail("a mass-flow unit belongs to vapour injection over the mass flow (kind 4)");
    if (n.Has("motorLimit") && polynomial)
        n["motorLimit"].Fail("the motor power limit belongs to the efficiency model (kinds 0 and 10)");
    // The absolute-temperature model (kind 1) refuses Fahrenheit units and dew-point data.
    if (r.kind == 1 && (r.units == RatingUnits::FahrenheitBtu || r.dewData))
        n.Fail("the absolute-temperature model takes kelvin and mid-point temperatures");
    return r;
}

// Speed polynomials: the nominal speed is 600..12000, at least four fit speeds are needed, each
// 300..12000, and omitted coefficients are 0.
SpeedDef ReadSpeed(const Node& s) {
    s.OnlyKeys({"nominal", "fitSpeeds", "volumetric1", "volumetric2", "leakage", "isentropic2"});
    SpeedDef d;
    d.nominal = static_cast<int>(s["nominal"].Integer(600, 12000));
    d.fitSpeeds = ReadIntegers(s["fitSpeeds"], 300, 12000);
    if (d.fitSpeeds.size() < 4) s["fitSpeeds"].Fail("fit the speed polynomials at four speeds or more");
    d.volumetric1 = s.Number("volumetric1", -1, 1, 0);
    d.volumetric2 = s.Number("volumetric2", -1, 1, 0);
    d.leakage = s.Number("leakage", 0, 0.1, 0);
    d.isentropic2 = s.Number("isentropic2", 0, 1, 0);
    return d;
}

// Inverter data need at least three frequencies, each 10..150; omitted coefficients are 0.
InverterDef ReadInverter(const Node& s) {
    s.OnlyKeys({"frequencies", "volumetric1", "volumetric2", "isentropic2"});
    InverterDef d;
    for (const Node& f : s["frequencies"].Elements()) d.frequencies.push_back(f.Number(10, 150));
    if (d.frequencies.size() < 3) s["frequencies"].Fail("fit the inverter functions at three frequencies or more");
    d.volumetric1 = s.Number("volumetric1", -1, 1, 0);
    d.volumetric2 = s.Number("volumetric2", -1, 1, 0);
    d.isentropic2 = s.Number("isentropic2", 0, 1, 0);
    return d;
}

// "volumetric", "isentropic" and "motor" are required. Friction, size, current, speed, inverter,
// injection and load steps are optional and keep their defaults when absent.
PhysicsDef ReadPhysics(const Node& n) {
    n.OnlyKeys({"volumetric", "isentropic", "builtInVolumeRatio", "friction", "size", "motor", "current", "speed",
                "inverter", "injection", "loadSteps"});
    PhysicsDef p;
    {
        const Node v = n["volumetric"];
        v.OnlyKeys({"eta0", "clearance", "leakage"});
        p.volumetric.eta0 = v["eta0"].Number(0.3, 1.1);
        p.volumetric.clearance = v.Number("clearance", 0, 0.2, 0);
        p.volumetric.leakage = v.Number("leakage", 0, 0.1, 0);
    }
    {
        const Node e = n["isentropic"];
        e.OnlyKeys({"peak", "optimumRatio", "curvature", "floor"});
        p.isentropic.peak = e["peak"].Number(0.3, 1.0);
        p.isentropic.optimumRatio = e["optimumRatio"].Number(1.2, 20);
        p.isentropic.curvature = e["curvature"].Number(0, 1);
        p.isentropic.floor = e.Number("floor", 0.1, 0.9, 0.3);
    }
    p.builtInVolumeRatio = n.Number("builtInVolumeRatio", 0, 6, 0);
    if (auto fr = n.Find("friction")) {
        fr->OnlyKeys({"base", "perBar"});
        p.frictionBase = fr->Number("base", 0, 0.2, 0);
        p.frictionPerBar = fr->Number("perBar", 0, 0.05, 0);
    }
    // Once "size" is given, both its reference and its exponent are required.
    if (auto s = n.Find("size")) {
        s->OnlyKeys({"reference", "exponent"});
        p.sizeReference = (*s)["reference"].Number(0.01, 10000);
        p.sizeExponent = (*s)["exponent"].Number(0, 0.2);
    }
    {
        const Node m = n["motor"];
        m.OnlyKeys({"efficiency", "ironShare", "ratingPoint"});
        p.motor.efficiency = m["efficiency"].Number(0.5, 0.99);
        p.motor.ironShare = m.Number("ironShare", 0, 1, 0.35);
        // The rating point must be exactly [evaporating, condensing], read in -60..30 and
        // -10..130.
        const auto rp = m["ratingPoint"].Elements();
        if (rp.size() != 2) m["ratingPoint"].Fail("the rating point is [evaporating, condensing]");
        p.motor.ratingTe = rp[0].Number(-60, 30);
        p.motor.ratingTc = rp[1].Number(-10, 130);
    }
    // Without "current", p.current keeps its type's defaults. With it, each member has the default
    // written here: power factor 0.95, magnetising share 0.3, standby 0.2.
    if (auto c = n.Find("current")) {
        c->OnlyKeys({"drive", "magnetisingShare", "reactiveGrowth", "powerFactor", "standby"});
        p.current.drive = c->Boolean("drive", false);
        p.current.magnetisingShare = c->Number("magnetisingShare", 0.01, 2, 0.3);
        p.current.reactiveGrowth = c->Number("reactiveGrowth", 0, 1, 0);
        p.current.drivePowerFactor = c->Number("powerFactor", 0.5, 1, 0.95);
        p.current.standby = c->Number("standby", 0, 10, 0.2);
    }
    if (auto s = n.Find("speed")) p.speed = ReadSpeed(*s);
    if (auto s = n.Find("inverter")) p.inverter = ReadInverter(*s);
    if (p.speed && p.inverter) n.Fail("a compressor has speed polynomials or inverter data, not both");
    // The presence of "injection" alone fills the optional. CheckRatingAndPhysics then requires a
    // vapour-injection rating kind.
    if (auto j = n.Find("injection")) {
        j->OnlyKeys({"portExponent", "efficiency"});
        Injection inj;
        inj.present = true;
        inj.portExponent = (*j)["portExponent"].Number(0.2, 0.8);
        inj.efficiency = (*j)["efficiency"].Number(0.3, 1.0);
        p.injection = inj;
    }
    // Each load step has a share of 0.2..0.8 and an idle loss that defaults to 0.03.
    if (auto l = n.Find("loadSteps")) {
        for (const Node& s : l->Elements()) {
            s.OnlyKeys({"share", "idleLoss"});
            p.loadSteps.push_back({s["share"].Number(0.2, 0.8), s.Number("idleLoss", 0, 0.2, 0.03)});
        }
        // At most two steps, and the second must be strictly smaller: [0.66, 0.33] passes, while
        // [0.5, 0.5] fails.
        if (p.loadSteps.size() > 2) l->Fail("at most two load steps below full load (sets B and C)");
        if (p.loadSteps.size() == 2 && p.loadSteps[1].share >= p.loadSteps[0].share)
            l->Fail("the second load step is the smaller one");
    }
    return p;
}

// A model's changes to its family's physical description: speed polynomials or inverter data of
// its own.
PhysicsDef ReadModelPhysics(const Node& n, const PhysicsDef& base) {
    // A model may override only its speed control; every other physical member stays the family's.
    n.OnlyKeys({"speed", "inverter"});
    PhysicsDef p = base;
    // Dropping the other kind of control first lets a model switch. A family with inverter data
    // and a model giving "speed" ends with speed polynomials only; without the reset, the check
    // below would refuse every such model.
    if (n.Has("speed")) p.inverter.reset();
    if (n.Has("inverter")) p.speed.reset();
    if (auto s = n.Find("speed")) p.speed = ReadSpeed(*s);
    if (auto s = n.Find("inverter")) p.inverter = ReadInverter(*s);
    if (p.speed && p.inverter) n.Fail("a compressor has speed polynomials or inverter data, not both");
    return p;
}

// One named envelope set of a family: up to six envelopes, plus optional speed levels measured
// from a base speed.
EnvelopeSetDef ReadEnvelopeSet(const std::string& name, const Node& n) {
    n.OnlyKeys({"envelopes", "pressureAxis", "baseSpeed", "speedLevels"});
    EnvelopeSetDef set;
    set.name = name;
    set.pressureAxis = n.Boolean("pressureAxis", false);
    // The type is only a number here (1..32767). CheckReferences requires it to be listed among
    // the envelope types, and ReadCatalogueSource copies that type's kind into typeKind.
    for (const Node& e : n["envelopes"].Elements()) {
        e.OnlyKeys({"type", "left", "right", "optionByte"});
        EnvelopeDef d;
        d.type = static_cast<int>(e["type"].Integer(1, 32767));
        d.left = ReadLine(e["left"]);
        // With a right line, both lines need two points or more and must run upwards. Without one,
        // the left line is a closed polygon of at least three points, and its order is not
        // checked.
        if (auto r = e.Find("right")) {
            d.right = ReadLine(*r);
            CheckLine(e["left"], d.left, false);
            CheckLine(*r, d.right, false);
        } else if (d.left.size() < 3) {
            // A special-limit envelope: its left line alone, a closed polygon.
            e["left"].Fail("an envelope without a right line is a closed polygon of three points or more");
        }
        d.optionByte = static_cast<int>(e.Integer("optionByte", 0, 255, 0));
        set.envelopes.push_back(std::move(d));
    }
    // An envelope set holds one to six envelopes.
    if (set.envelopes.empty()) n["envelopes"].Fail("at least one envelope");
    if (set.envelopes.size() > 6) n["envelopes"].Fail("at most six envelopes");
    // A base speed of 0 means none. Speed levels need a nonzero base speed, and each level needs a
    // left and a right line that both run upwards.
    set.baseSpeed = static_cast<int>(n.Integer("baseSpeed", 0, 12000, 0));
    if (auto l = n.Find("speedLevels")) {
        for (const Node& e : l->Elements()) {
            e.OnlyKeys({"speed", "left", "right"});
            SpeedLevelDef d;
            d.speed = static_cast<int>(e["speed"].Integer(300, 12000));
            d.left = ReadLine(e["left"]);
            d.right = ReadLine(e["right"]);
            CheckLine(e["left"], d.left, false);
            CheckLine(e["right"], d.right, false);
            set.speedLevels.push_back(std::move(d));
        }
        if (set.baseSpeed == 0) n.Fail("speed levels need the base envelope's \"baseSpeed\"");
    }
    return set;
}

// A drawing number of 0 means none: CheckReferences looks up only nonzero numbers in the drawing
// index.
BodyDef ReadBody(const std::string& name, const Node& n) {
    n.OnlyKeys({"drawing", "weight", "oil", "oilType", "suction", "discharge", "dimensions", "sound", "cylinders"});
    BodyDef b;
    b.name = name;
    b.drawing = static_cast<int>(n["drawing"].Integer(0, 32767));
    b.weight = n["weight"].Number(0.1, 5000);
    b.oil = n.Number("oil", 0, 100, 0);
    b.oilType = n.Text("oilType", "");
    b.suction = n["suction"].Text(35);
    b.discharge = n["discharge"].Text(35);
    b.dimensions = n.Text("dimensions", "");
    b.sound = n.Number("sound", 0, 130, 0);
    b.cylinders = static_cast<int>(n.Integer("cylinders", 0, 16, 0));
    return b;
}

// What the generator can write of a rating model and a compressor together.
void CheckRatingAndPhysics(const Node& n, const RatingDef& r, const PhysicsDef& p) {
    // The vapour-injection kinds are 3, 4 and 10-12, since kinds stop at 12. Injection data and
    // such a kind must come together, in both directions.
    const bool injectionKind = r.kind == 3 || r.kind == 4 || r.kind >= 10;
    if (injectionKind != p.injection.has_value())
        n.Fail(injectionKind ? "vapour-injection rating kinds need \"physics/injection\""
                             : "a compressor with vapour injection needs a vapour-injection rating kind");
    // Speed polynomials go only with kinds 1, 2 and 3, inverter data only with kind 2, and load
    // steps never with either kind of speed control.
    if (p.speed && r.kind != 1 && r.kind != 2 && r.kind != 3)
        n.Fail("speed polynomials are generated for the absolute-temperature model, EN 12900 sets and vapour "
               "injection over the intermediate temperature (kinds 1, 2 and 3)");
    if (p.inverter && r.kind != 2)
        n.Fail("inverter data are generated for EN 12900 sets (kind 2)");
    if (!p.loadSteps.empty() && (p.speed || p.inverter))
        n.Fail("load steps and speed control are not combined");
    // With bit 3 the model counts at most 3 K (5.6 K with vapour injection): data rated above
    // that could never be read back.
    const double cap = p.injection ? 5.6 : 3.0;
    // For example, a rated subcooling of 5 K with bit 3 passes on a compressor with injection (cap
    // 5.6) and fails on one without (cap 3).
    if ((r.optionWord & 8) && r.ratedSubcooling > cap)
        n.Fail(fmt::format("with option bit 3 the rated subcooling is at most {} K", cap));
}

// Reads one compressor family in an order the checks depend on: rating and physics, then envelopes
// and bodies, then models (which name a body), then variants (which name an envelope and models).
CompressorFamilyDef ReadCompressorFamily(const Node& n) {
    n.OnlyKeys({"code", "kind", "subLetter", "category", "name", "technology", "ratingByte", "accessoryKey",
                "accessories", "rating", "physics", "envelopes", "variants", "bodies", "models"});
    CompressorFamilyDef f;
    f.where = At(n);
    f.code = static_cast<int>(n["code"].Integer(1, 255));
    // The compressor model treats these two family numbers specially: family 6 is rated without
    // a power factor, family 67 without a motor power limit and with a fixed discharge limit.
    if (f.code == 6 || f.code == 67)
        n["code"].Fail("family codes 6 (rated without a power factor) and 67 (no motor power "
                       "limit) are reserved by the compressor model");
    // Only 'C' and 'H' are taken. For an 'H' family, the category is read from the node here,
    // before f.category is set below.
    f.kind = n["kind"].Letter("CH");
    // Heat-pump compressors are listed with the refrigeration scrolls (category 2).
    if (f.kind == 'H' && n["category"].Integer(1, 29) != 2)
        n["category"].Fail("heat-pump compressor families ('H') are of category 2");
    f.subLetter = n["subLetter"].Letter("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    f.category = static_cast<int>(n["category"].Integer(1, 29));
    static const std::set<int> kCategories = {1, 2, 11, 12, 13};
    if (!kCategories.count(f.category))
        n["category"].Fail("compressor families are of category 1, 2 (scroll), 11, 12 or 13 (semi-hermetic list)");
    f.name = n["name"].Text(35);
    f.technology = n["technology"].Text(35);
    f.ratingByte = static_cast<int>(n["ratingByte"].Integer(1, 255));
    f.accessoryKey = static_cast<int>(n.Integer("accessoryKey", 0, 65535, 0));
    f.accessories = ReadAccessories(n);
    f.rating = ReadRating(n["rating"]);
    f.physics = ReadPhysics(n["physics"]);
    CheckRatingAndPhysics(n, f.rating, f.physics);
    // Envelope sets and bodies are keyed by their member names, which models and variants refer
    // to.
    for (const auto& [name, e] : n["envelopes"].Members()) f.envelopes[name] = ReadEnvelopeSet(name, e);
    for (const auto& [name, b] : n["bodies"].Members()) f.bodies[name] = ReadBody(name, b);
    for (const Node& m : n["models"].Elements()) {
        m.OnlyKeys({"name", "displacement", "body", "carries", "rating", "physics", "derivedFrom", "capacityFactor",
                    "powerFactor", "certified", "preliminary"});
        CompressorModelDef d;
        d.where = At(m);
        d.name = m["name"].Text(25);
        d.body = m["body"].Text();
        // The body must be one of this family's bodies.
        if (!f.bodies.count(d.body)) m["body"].Fail(fmt::format("no body \"{}\" in this family", d.body));
        // Model names are compared with every model read before, so a repeat fails at the second
        // occurrence.
        for (const auto& other : f.models)
            if (other.name == d.name) m["name"].Fail(fmt::format("model \"{}\" is listed twice", d.name));
        // A model with its own rating, physics or derivation must name what it carries; plain
        // models may leave it empty.
        d.carries = m.Text("carries", "");
        if (d.carries.empty() && (m.Has("rating") || m.Has("physics") || m.Has("derivedFrom")))
            m.Fail("a model rated in its own way says in \"carries\" which rating option it carries");
        if (auto r = m.Find("rating")) d.rating = ReadRating(*r, &f.rating);
        if (auto p = m.Find("physics")) d.physics = ReadModelPhysics(*p, f.physics);
        // Certified and preliminary exclude each other, and both default to false.
        d.certified = m.Boolean("certified", false);
        d.preliminary = m.Boolean("preliminary", false);
        if (d.certified && d.preliminary) m.Fail("rating data are certified or preliminary, not both");
        d.derivedFrom = m.Text("derivedFrom", "");
        // Both factors lie in 0.5..1.5 and default to 1.
        d.capacityFactor = m.Number("capacityFactor", 0.5, 1.5, 1.0);
        d.powerFactor = m.Number("powerFactor", 0.5, 1.5, 1.0);
        // A model rated on its own must give its displacement (0.05..2000) and may not give
        // factors.
        if (d.derivedFrom.empty()) {
            if (m.Has("capacityFactor") || m.Has("powerFactor"))
                m.Fail("capacity and power factors scale the ratings of a sibling: name it in \"derivedFrom\"");
            d.displacement = m["displacement"].Number(0.05, 2000);
        } else {
            // f.models holds only the models pushed so far, so the sibling must come earlier in
            // the list. Because the sibling may not be derived itself, derivation is always one
            // level deep.
            const CompressorModelDef* sibling = f.FindModel(d.derivedFrom);
            if (!sibling) m["derivedFrom"].Fail(fmt::format("no model \"{}\" before it in this family", d.derivedFrom));
            if (!sibling->derivedFrom.empty()) m["derivedFrom"].Fail("derive from a model with ratings of its own");
            if (m.Has("displacement") || d.rating || d.physics)
                m.Fail("a derived model takes its displacement, rating and physics from its sibling");
            // For the efficiency kinds (0 and 10), only the capacity factor may differ from 1.
            if (d.powerFactor != 1.0 && (f.rating.kind == 0 || f.rating.kind == 10))
                m["powerFactor"].Fail("the efficiency model gives the current from the power before the power "
                                      "factor: derive with a capacity factor only");
            // At least one factor must differ from 1; for example 0.9 with 1.0 passes.
            if (d.capacityFactor == 1.0 && d.powerFactor == 1.0)
                m.Fail("a derived model scales its sibling's ratings: give a capacity or power factor other than 1");
            // The record's factor tells the compressor model the displacement; the catalogue
            // states the same.
            d.displacement = sibling->displacement * DisplacementFactor(d.capacityFactor);
        }
        // FamilyDef::RatingOf and PhysicsOf merge the model's own definitions with the family's,
        // so the combination is checked as the generator will see it.
        if (d.rating || d.physics) CheckRatingAndPhysics(m, f.RatingOf(d), f.PhysicsOf(d));
        // A model's rating may change its kind, but never between kind 6 and any other.
        if (d.rating && (d.rating->kind == 6) != (f.rating.kind == 6))
            m["rating"].Fail("a model keeps its family's axis: CO2 sets over discharge pressure or none");
        f.models.push_back(std::move(d));
    }
    if (f.models.empty()) n["models"].Fail("a family needs models");
    // Each variant pairs one refrigerant with its supplies and an envelope set, for all models or
    // for the ones it lists.
    for (const Node& v : n["variants"].Elements()) {
        v.OnlyKeys({"refrigerant", "supplies", "envelope", "applicationMask", "models"});
        VariantDef d;
        d.where = At(v);
        d.refrigerant = v["refrigerant"].Text();
        // Supply codes are 1..32767 and at least one is needed; whether each exists is checked in
        // CheckReferences.
        d.supplies = ReadIntegers(v["supplies"], 1, 32767);
        if (d.supplies.empty()) v["supplies"].Fail("at least one supply");
        d.envelope = v["envelope"].Text();
        if (!f.envelopes.count(d.envelope)) v["envelope"].Fail(fmt::format("no envelope \"{}\" in this family", d.envelope));
        d.applicationMask = static_cast<int>(v.Integer("applicationMask", 0, 3, 0));
        // An absent or empty "models" list means every model of the family. Each listed name must
        // exist, and an error points at that list element.
        if (auto m = v.Find("models")) {
            d.models = ReadTexts(*m);
            for (std::size_t i = 0; i < d.models.size(); ++i) {
                const bool known = std::any_of(f.models.begin(), f.models.end(),
                                               [&](const CompressorModelDef& x) { return x.name == d.models[i]; });
                if (!known) m->Elements()[i].Fail(fmt::format("no model \"{}\" in this family", d.models[i]));
            }
        }
        const EnvelopeSetDef& env = f.envelopes.at(d.envelope);
        // Every variable-speed model the variant covers needs speed levels in the variant's
        // envelope set.
        for (const CompressorModelDef& m : f.models) {
            if (!d.models.empty() && std::find(d.models.begin(), d.models.end(), m.name) == d.models.end()) continue;
            if (f.PhysicsOf(m).speed && env.speedLevels.empty())
                v["envelope"].Fail(fmt::format("{} is a variable-speed compressor: its envelope needs speed levels", m.name));
        }
        // Decided by the family's technology code, not a model's: pressure-axis envelopes go with
        // code 10 and only with it.
        if (env.pressureAxis != (f.rating.technologyCode == 10))
            v["envelope"].Fail("transcritical CO2 sets, and only they, have envelopes over discharge pressure");
        f.variants.push_back(std::move(d));
    }
    if (f.variants.empty()) n["variants"].Fail("a family needs at least one refrigerant variant");
    return f;
}

// Shared by condensing-unit families ('U') and Orda families ('V'). A 'V' family's letter is
// always 'A' and is not read from the source.
FamilyDef ReadFamily(const Node& n, char kind) {
    n.OnlyKeys({"code", "subLetter", "category", "name"});
    FamilyDef f;
    f.where = At(n);
    f.kind = kind;
    f.code = static_cast<int>(n["code"].Integer(1, 255));
    f.subLetter = kind == 'V' ? 'A' : n["subLetter"].Letter("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    f.category = static_cast<int>(n["category"].Integer(1, 29));
    f.name = n["name"].Text(35);
    // Unit families take categories 1, 11 and 12, and Orda families take 1 to 7.
    if (kind == 'U' && f.category != 1 && f.category != 11 && f.category != 12)
        n["category"].Fail("condensing-unit families are of category 1, 11 or 12 (network units)");
    if (kind == 'V' && (f.category < 1 || f.category > 7))
        n["category"].Fail("Orda families are of category 1 to 7");
    return f;
}

// Families 22, 23 and 26 belong to network units and are refused here. The compressor,
// refrigerants and supplies are matched against the compressor families later, in CheckReferences.
UnitDef ReadUnit(const Node& n) {
    n.OnlyKeys({"name", "family", "compressorFamily", "compressor", "refrigerants", "supplies", "designTD",
                "designTe", "fanPower", "fans", "drawing", "ratingClass", "airFlow", "receiver", "weight",
                "sound", "liquid", "suction", "accessories"});
    UnitDef u;
    u.where = At(n);
    u.name = n["name"].Text(25);
    u.family = static_cast<int>(n["family"].Integer(1, 255));
    if (u.family == 22 || u.family == 23 || u.family == 26)
        n["family"].Fail("families 22, 23 and 26 are network families: list such units under \"networks\"");
    u.compressorFamily = static_cast<int>(n["compressorFamily"].Integer(1, 255));
    u.compressor = n["compressor"].Text();
    u.refrigerants = ReadTexts(n["refrigerants"]);
    u.supplies = ReadIntegers(n["supplies"], 1, 32767);
    u.designTD = n.Number("designTD", 4, 30, 15);
    u.designTe = n.Number("designTe", -50, 15, -10);
    u.fanPower = n["fanPower"].Number(0, 20000);
    u.fans = static_cast<int>(n.Integer("fans", 1, 8, 1));
    u.drawing = static_cast<int>(n["drawing"].Integer(0, 32767));
    u.ratingClass = static_cast<int>(n.Integer("ratingClass", 1, 9, 1));
    u.airFlow = n.Number("airFlow", 0, 1e6, 0);
    u.receiver = n.Number("receiver", 0, 1000, 0);
    u.weight = n.Number("weight", 0, 5000, 0);
    u.sound = n.Number("sound", 0, 130, 0);
    u.liquid = n.Text("liquid", "");
    u.suction = n.Text("suction", "");
    u.accessories = ReadAccessories(n);
    return u;
}

// A network unit is named by a base of the form series-size, and its family (22, 23 or 26) must
// agree with the letters in that base.
NetworkDef ReadNetwork(const Node& n) {
    n.OnlyKeys({"base", "family", "compressorFamily", "compressor", "refrigerants", "supplies", "designTD",
                "designTe", "masterFanPower", "slaveFanPower", "masterDrawing", "slaveDrawing", "edition",
                "ratingClass", "airFlow", "receiver", "weight", "sound", "liquid", "suction", "accessories"});
    NetworkDef d;
    d.where = At(n);
    d.base = n["base"].Text(16);
    // Counting starts after the first character. "AB-12" passes; "-AB12" fails because its leading
    // hyphen is skipped and none is left; "A-B-1" fails with two; an empty base counts nothing and
    // fails.
    if (std::count(d.base.begin() + (d.base.empty() ? 0 : 1), d.base.end(), '-') != 1)
        n["base"].Fail("a network base name holds exactly one hyphen (series-size)");
    d.family = static_cast<int>(n["family"].Integer(1, 255));
    if (d.family != 22 && d.family != 23 && d.family != 26) n["family"].Fail("network families are 22, 23 and 26");
    d.compressorFamily = static_cast<int>(n["compressorFamily"].Integer(1, 255));
    d.compressor = n["compressor"].Text();
    d.refrigerants = ReadTexts(n["refrigerants"]);
    d.supplies = ReadIntegers(n["supplies"], 1, 32767);
    d.designTD = n.Number("designTD", 4, 30, 14);
    d.designTe = n.Number("designTe", -50, 15, -10);
    d.masterFanPower = n["masterFanPower"].Number(0, 20000);
    d.slaveFanPower = n["slaveFanPower"].Number(0, 20000);
    d.masterDrawing = static_cast<int>(n["masterDrawing"].Integer(0, 32767));
    d.slaveDrawing = static_cast<int>(n["slaveDrawing"].Integer(0, 32767));
    d.edition = n.Text("edition", "A");
    d.ratingClass = static_cast<int>(n.Integer("ratingClass", 1, 9, 1));
    d.airFlow = n.Number("airFlow", 0, 1e6, 0);
    d.receiver = n.Number("receiver", 0, 1000, 0);
    d.weight = n.Number("weight", 0, 5000, 0);
    d.sound = n.Number("sound", 0, 130, 0);
    d.liquid = n.Text("liquid", "");
    d.suction = n.Text("suction", "");
    d.accessories = ReadAccessories(n);
    // 'D' and 'T' are searched anywhere in the base and are case-sensitive. "AD-1" suits family
    // 23; "AT-1" suits 26; "AB-1" suits 22; "ADT-1" is refused for 22 but passes the letter checks
    // for 23 and 26.
    const bool d2 = d.base.find('D') != std::string::npos, t = d.base.find('T') != std::string::npos;
    if (d.family == 23 && !d2) n["base"].Fail("two-step network units (family 23) carry \"D\" in the base name");
    if (d.family == 26 && !t) n["base"].Fail("modulated network units (family 26) carry \"T\" in the base name");
    if (d.family == 22 && (d2 || t)) n["base"].Fail("single-step network units carry neither \"D\" nor \"T\"");
    return d;
}

// A valve of the Orda range. Its family and refrigerants are checked in CheckReferences, and each
// technical row is a [short, long] pair of texts.
OrdaValveDef ReadValve(const Node& n) {
    n.OnlyKeys({"name", "secondName", "family", "type", "orificeArea", "secondValue", "refrigerants", "drawing",
                "tech", "maxPressure", "weight", "accessories"});
    OrdaValveDef v;
    v.where = At(n);
    v.name = n["name"].Text(25);
    v.secondName = n.Text("secondName", "");
    v.family = static_cast<int>(n["family"].Integer(1, 255));
    v.type = n["type"].Letter("ETSPQRWYZU");
    v.orificeArea = n["orificeArea"].Number(0.01, 20000);
    v.secondValue = n.Number("secondValue", 0, 1000, 0);
    v.refrigerants = ReadTexts(n["refrigerants"]);
    v.drawing = static_cast<int>(n.Integer("drawing", 0, 32767, 0));
    if (auto t = n.Find("tech")) {
        for (const Node& e : t->Elements()) {
            const auto pair = e.Elements();
            if (pair.size() != 2) e.Fail("a technical row is [short text, long text]");
            v.tech.emplace_back(pair[0].Text(25), pair[1].Text(35));
        }
    }
    v.maxPressure = n.Number("maxPressure", 0, 200, 0);
    v.weight = n.Number("weight", 0, 100, 0);
    v.accessories = ReadAccessories(n);
    // A 'U' component must have a positive secondValue. The default 0 fails, so the member is
    // required for that type.
    if (v.type == 'U' && !(v.secondValue > 0))
        n.Fail("a component of type 'U' needs \"secondValue\": its fixed pressure drop in bar");
    return v;
}

// One entry of the drawing index. A single drawing may answer to several index numbers; their
// uniqueness is checked in CheckReferences.
DrawingDef ReadDrawing(const Node& n) {
    n.OnlyKeys({"numbers", "file", "kind", "title", "outline", "length", "width", "height", "connections"});
    DrawingDef d;
    d.where = At(n);
    d.numbers = ReadIntegers(n["numbers"], 1, 32767);
    if (d.numbers.empty()) n["numbers"].Fail("a drawing has at least one index number");
    d.file = n["file"].Text(35);
    // At least one character before ".pdf" and no folder separators: "a.pdf" passes, while ".pdf",
    // "x/a.pdf" and "A.PDF" fail.
    if (d.file.size() < 5 || d.file.substr(d.file.size() - 4) != ".pdf" ||
        d.file.find_first_of("/\\") != std::string::npos)
        n["file"].Fail("a drawing file is a plain name ending in \".pdf\"");
    d.kind = n["kind"].Letter("CUV");
    d.title = n["title"].Text();
    d.outline = n["outline"].Text();
    static const std::set<std::string> kOutlines = {"scroll", "reciprocating", "semi-hermetic", "unit", "valve"};
    if (!kOutlines.count(d.outline)) n["outline"].Fail("outlines are scroll, reciprocating, semi-hermetic, unit and valve");
    d.length = n["length"].Number(10, 5000);
    d.width = n["width"].Number(10, 5000);
    d.height = n["height"].Number(10, 5000);
    // A connection's side defaults to "left" and its position to 0.5, within 0.05..0.95.
    if (auto c = n.Find("connections")) {
        for (const Node& e : c->Elements()) {
            e.OnlyKeys({"label", "size", "side", "position"});
            DrawingConnection k;
            k.label = e["label"].Text();
            k.size = e["size"].Text();
            k.side = e.Text("side", "left");
            if (k.side != "left" && k.side != "right" && k.side != "top") e["side"].Fail("sides are left, right and top");
            k.position = e.Number("position", 0.05, 0.95, 0.5);
            d.connections.push_back(k);
        }
    }
    return d;
}

// The order of the sections matters. Headings are read before accessory texts, which look them up
// in s.headings. Envelope-type alternatives are checked only after every type is read. Supply
// motor codes are checked later, because motor codes are read after the supplies.
void ReadMain(CatalogueSource& s, const SourceDocument& doc) {
    const Node root = Node::Root(doc);
    root.OnlyKeys({"provenance", "databaseDate", "languageSection", "fitBounds", "refrigerants", "supplies",
                   "envelopeTypes", "headings", "accessories", "texts", "motorCodes", "climates"});
    s.provenance = root["provenance"].Text();
    // Only the substring is searched, so both "fictitious" and "Fictitious" satisfy the check.
    if (s.provenance.find("ictitious") == std::string::npos)
        root["provenance"].Fail("the provenance states that the models are fictitious");
    s.databaseDateText = root["databaseDate"].Text();
    const auto serial = SerialDate(s.databaseDateText);
    if (!serial) root["databaseDate"].Fail("the database date is written yyyy-mm-dd");
    s.databaseDate = *serial;
    s.languageSection = root.Text("languageSection", "Catalogue");
    // Any bound left out keeps the value s.bounds already holds.
    if (auto b = root.Find("fitBounds")) {
        b->OnlyKeys({"capacity", "power", "current", "intermediateK"});
        s.bounds.capacity = b->Number("capacity", 0.001, 0.2, s.bounds.capacity);
        s.bounds.power = b->Number("power", 0.001, 0.2, s.bounds.power);
        s.bounds.current = b->Number("current", 0.001, 0.3, s.bounds.current);
        s.bounds.intermediateK = b->Number("intermediateK", 0.01, 5, s.bounds.intermediateK);
    }
    // Refrigerants keep source order. An omitted "exponent" leaves d.exponent as RefrigerantDef
    // sets it.
    for (const Node& r : root["refrigerants"].Elements()) {
        r.OnlyKeys({"code", "name", "basis", "criticalDensity", "molarMass", "unitMaxPressure", "exponent"});
        RefrigerantDef d;
        d.where = At(r);
        d.code = static_cast<int>(r["code"].Integer(1, 255));
        d.name = r["name"].Text(35);
        d.basis = r["basis"].Letter("NDM");
        d.criticalDensity = r["criticalDensity"].Number(50, 2000);
        d.molarMass = r["molarMass"].Number(2, 500);
        d.unitMaxPressure = r["unitMaxPressure"].Number(5, 200);
        if (auto e = r.Find("exponent")) d.exponent = e->Number(0.8, 2.0);
        // Code 10 and the name R744 must come together both ways. Code 23 may only be R23,
        // although R23 may take another code.
        if (d.code == 10 && d.name != "R744") r["code"].Fail("refrigerant code 10 is CO2 (R744)");
        if (d.name == "R744" && d.code != 10) r["code"].Fail("CO2 (R744) is refrigerant code 10");
        // code 23 carries R23's own low-temperature presets in the windows
        if (d.code == 23 && d.name != "R23") r["code"].Fail("refrigerant code 23 is kept for R23");
        // A refrigerant repeating an earlier code or name fails, even if the other field differs.
        for (const auto& o : s.refrigerants)
            if (o.code == d.code || o.name == d.name) r.Fail("refrigerant listed twice");
        s.refrigerants.push_back(d);
    }
    for (const Node& n : root["supplies"].Elements()) {
        n.OnlyKeys({"code", "name", "hertz", "voltage", "phases", "motorCodes"});
        SupplyDef d;
        d.where = At(n);
        d.code = static_cast<int>(n["code"].Integer(1, 32767));
        d.name = n["name"].Text(25);
        d.hertz = static_cast<int>(n["hertz"].Integer(40, 100));
        d.voltage = n["voltage"].Number(50, 1000);
        d.phases = static_cast<int>(n["phases"].Integer(1, 3));
        // Phases are read in 1..3, and 2 is then refused, leaving one or three.
        if (d.phases == 2) n["phases"].Fail("supplies have one or three phases");
        d.motorCodes = ReadIntegers(n["motorCodes"], 1, 255);
        if (d.motorCodes.size() > 20) n["motorCodes"].Fail("a model has twenty motor-code slots");
        for (const auto& o : s.supplies)
            if (o.code == d.code) n.Fail("supply code listed twice");
        s.supplies.push_back(d);
    }
    // Envelope type ids are 1..39, and an alternative of 0 means none. Repeated ids are not
    // refused here; ReadCatalogueSource copies the kind of the last type with that id.
    for (const Node& n : root["envelopeTypes"].Elements()) {
        n.OnlyKeys({"id", "name", "kind", "limit", "returnGas", "alternative"});
        EnvelopeTypeDef d;
        d.id = static_cast<int>(n["id"].Integer(1, 39));
        d.name = n["name"].Text(25);
        d.kind = static_cast<int>(n["kind"].Integer(0, 39));
        d.limit = n["limit"].Number(-50, 150);
        d.returnGas = n.Boolean("returnGas", false);
        d.alternative = static_cast<int>(n.Integer("alternative", 0, 39, 0));
        if (d.alternative == d.id) n["alternative"].Fail("an envelope type is not its own alternative");
        s.envelopeTypes.push_back(d);
    }
    // Runs after all types are read, because an alternative may be listed later. The alternative
    // must exist and lie on the other side of returnGas: type 5 without return gas may name type 7
    // with it, but not another type without it.
    for (const EnvelopeTypeDef& d : s.envelopeTypes) {
        if (d.alternative == 0) continue;
        const auto other = std::find_if(s.envelopeTypes.begin(), s.envelopeTypes.end(),
                                        [&d](const EnvelopeTypeDef& e) { return e.id == d.alternative; });
        if (other == s.envelopeTypes.end() || other->returnGas == d.returnGas)
            throw SourceError("catalogue.json", "/envelopeTypes",
                              fmt::format("the alternative of envelope type {} is a type of the other suction band", d.id));
    }
    // Heading ids are unique; the selector is C, M or R, and the group is one of the listed
    // letters.
    for (const Node& n : root["headings"].Elements()) {
        n.OnlyKeys({"id", "selector", "group", "text"});
        HeadingDef d;
        d.id = static_cast<int>(n["id"].Integer(1, 65535));
        d.selector = n["selector"].Letter("CMR");
        d.group = n["group"].Letter("EMABCDFGHIJKLNOPQRSTUVWXYZ");
        d.text = n["text"].Text(255);
        for (const auto& o : s.headings)
            if (o.id == d.id) n.Fail("heading id listed twice");
        s.headings.push_back(d);
    }
    // Accessory keys are unique, and each names a heading already read above.
    for (const Node& n : root["accessories"].Elements()) {
        n.OnlyKeys({"key", "heading", "text"});
        const int key = static_cast<int>(n["key"].Integer(1, 65535));
        const int heading = static_cast<int>(n["heading"].Integer(1, 65535));
        const bool known = std::any_of(s.headings.begin(), s.headings.end(), [&](const HeadingDef& h) { return h.id == heading; });
        if (!known) n["heading"].Fail(fmt::format("no heading {}", heading));
        if (s.accessoryTexts.count(key)) n["key"].Fail(fmt::format("accessory text {} listed twice", key));
        s.accessoryTexts[key] = n["text"].Text(255);
        s.accessoryHeadings[key] = heading;
    }
    if (auto t = root.Find("texts"))
        for (const auto& [key, value] : t->Members()) s.texts[key] = value.Text(255);
    for (const Node& n : root["motorCodes"].Elements()) {
        n.OnlyKeys({"id", "code", "supply", "voltage", "connection", "directOnLine", "currentBasis"});
        MotorCodeDef d;
        d.id = static_cast<int>(n["id"].Integer(1, 255));
        d.code = n["code"].Text(3);
        d.supplyText = n["supply"].Text(16);
        d.voltageText = n["voltage"].Text(15);
        d.connectionText = n["connection"].Text(15);
        d.directOnLineText = n["directOnLine"].Text(15);
        d.currentBasis = n["currentBasis"].Number(0, 100);
        for (const auto& o : s.motorCodes)
            if (o.id == d.id) n.Fail("motor-code id listed twice");
        s.motorCodes.push_back(d);
    }
    // Climates are optional. Each location names its data set, station, years, binning and day
    // window, and none of them may be empty or only spaces.
    if (auto c = root.Find("climates")) {
        for (const Node& n : c->Elements()) {
            n.OnlyKeys({"name", "source", "bins"});
            ClimateDef d;
            d.name = n["name"].Text(29);
            // measured places only: each says where its hours come from
            const Node& source = n["source"];
            source.OnlyKeys({"dataSet", "station", "years", "binning", "dayWindow"});
            d.source = {source["dataSet"].Text(), source["station"].Text(), source["years"].Text(),
                        source["binning"].Text(), source["dayWindow"].Text()};
            for (const char* key : {"dataSet", "station", "years", "binning", "dayWindow"})
                if (source[key].Text().find_first_not_of(' ') == std::string::npos) source[key].Fail("says nothing");
            // Exactly twelve bins, with temperatures strictly ascending. A single bin may hold up
            // to 8784 hours, but the sum over all bins must be 8760.
            const std::vector<Node> bins = n["bins"].Elements();
            if (bins.size() != 12) n["bins"].Fail("a location has 12 bins");
            int total = 0, lastUsed = -1;
            for (std::size_t i = 0; i < bins.size(); ++i) {
                bins[i].OnlyKeys({"temperature", "dayHours", "nightHours"});
                ClimateBin& b = d.bins[i];
                b.temperature = bins[i]["temperature"].Number(-60, 70);
                b.dayHours = static_cast<int>(bins[i]["dayHours"].Integer(0, 8784));
                b.nightHours = static_cast<int>(bins[i]["nightHours"].Integer(0, 8784));
                if (i > 0 && b.temperature <= d.bins[i - 1].temperature)
                    bins[i]["temperature"].Fail("the bins' temperatures ascend");
                total += b.dayHours + b.nightHours;
                if (b.dayHours + b.nightHours > 0) lastUsed = static_cast<int>(i);
            }
            // Empty bins may only follow the last bin with hours. With hours in bins 0-9 and 10-11
            // empty, lastUsed is 9 and all is well; if bin 3 is empty while bin 9 has hours, bin 3
            // fails.
            for (int i = 0; i < lastUsed; ++i)
                if (d.bins[static_cast<std::size_t>(i)].dayHours + d.bins[static_cast<std::size_t>(i)].nightHours == 0)
                    bins[static_cast<std::size_t>(i)].Fail("a bin below the last one with hours has none");
            if (total != 8760) n["bins"].Fail("the bins hold " + std::to_string(total) + " hours, not a year's 8760");
            s.climates.push_back(d);
        }
    }
}

// Any product file may hold any of these sections. Entries are appended in the order the files are
// read, and the families are sorted by code afterwards.
void ReadProducts(CatalogueSource& s, const SourceDocument& doc) {
    const Node root = Node::Root(doc);
    root.OnlyKeys({"compressorFamilies", "unitFamilies", "units", "networks", "ordaFamilies", "valves", "drawings",
                   "heatPumps"});
    if (auto n = root.Find("compressorFamilies"))
        for (const Node& e : n->Elements()) s.compressorFamilies.push_back(ReadCompressorFamily(e));
    if (auto n = root.Find("unitFamilies"))
        for (const Node& e : n->Elements()) s.unitFamilies.push_back(ReadFamily(e, 'U'));
    if (auto n = root.Find("units"))
        for (const Node& e : n->Elements()) s.units.push_back(ReadUnit(e));
    if (auto n = root.Find("networks"))
        for (const Node& e : n->Elements()) s.networks.push_back(ReadNetwork(e));
    if (auto n = root.Find("ordaFamilies"))
        for (const Node& e : n->Elements()) s.ordaFamilies.push_back(ReadFamily(e, 'V'));
    if (auto n = root.Find("valves"))
        for (const Node& e : n->Elements()) s.valves.push_back(ReadValve(e));
    if (auto n = root.Find("drawings"))
        for (const Node& e : n->Elements()) s.drawings.push_back(ReadDrawing(e));
    if (auto n = root.Find("heatPumps"))
        for (const Node& e : n->Elements()) s.heatPumps.push_back(ReadHeatPump(e));
}

// References between the files, checked once everything is read.
void CheckReferences(const CatalogueSource& s) {
    const auto knownSupply = [&](int code) { return s.FindSupply(code) != nullptr; };
    // Every motor code a supply lists must be one of the motor-code table's ids.
    for (const auto& sup : s.supplies)
        for (int id : sup.motorCodes)
            if (std::none_of(s.motorCodes.begin(), s.motorCodes.end(), [&](const MotorCodeDef& m) { return m.id == id; }))
                FailAt(sup.where, fmt::format("no motor code {}", id));
    // Family codes are unique per group. 'H' joins 'C', so a heat-pump family and a compressor
    // family may not share a code, while a unit family or an Orda family may reuse a compressor
    // family's code.
    std::set<std::pair<int, char>> familyKeys;
    const auto addFamily = [&](int code, char kind, const Where& w) {
        const char group = kind == 'H' ? 'C' : kind;  // a heat-pump family answers for compressors too
        if (!familyKeys.insert({code, group}).second) FailAt(w, fmt::format("family code {} is used twice", code));
    };
    std::set<int> envelopeTypeIds;
    for (const auto& t : s.envelopeTypes) envelopeTypeIds.insert(t.id);
    // For each compressor family: every body drawing other than 0 is in the index, every envelope
    // names a listed envelope type, and every accessory key has a text.
    for (const auto& f : s.compressorFamilies) {
        addFamily(f.code, f.kind, f.where);
        for (const auto& [name, b] : f.bodies)
            if (b.drawing != 0 && !s.FindDrawing(b.drawing))
                FailAt(f.where, fmt::format("body \"{}\" names drawing {}, which is not in the drawing index", name, b.drawing));
        for (const auto& [name, set] : f.envelopes)
            for (const auto& e : set.envelopes)
                if (!envelopeTypeIds.count(e.type))
                    FailAt(f.where, fmt::format("envelope \"{}\" names envelope type {}, which is not listed", name, e.type));
        for (int key : f.accessories.included)
            if (!s.accessoryTexts.count(key)) FailAt(f.where, fmt::format("no accessory text {}", key));
        for (int key : f.accessories.optional)
            if (!s.accessoryTexts.count(key)) FailAt(f.where, fmt::format("no accessory text {}", key));
        for (const auto& v : f.variants) {
            const RefrigerantDef* r = s.FindRefrigerant(v.refrigerant);
            // An unknown refrigerant fails through FailAt before r is dereferenced below.
            if (!r) FailAt(v.where, fmt::format("no refrigerant \"{}\" in catalogue.json", v.refrigerant));
            if (f.rating.kind == 6 && r->code != 10) FailAt(v.where, "CO2 rating data are for R744");
            // Each supply a variant lists must be one of the supplies read from catalogue.json.
            for (int code : v.supplies)
                if (!knownSupply(code)) FailAt(v.where, fmt::format("no supply {}", code));
            for (const CompressorModelDef& m : f.models) {
                if (!v.models.empty() && std::find(v.models.begin(), v.models.end(), m.name) == v.models.end()) continue;
                const PhysicsDef& p = f.PhysicsOf(m);
                // FindSupply returns a supply here, because the loop just above has already failed
                // on any unknown code. Speed-controlled models must be offered on 50 Hz supplies
                // only.
                if ((p.speed || p.inverter) && std::any_of(v.supplies.begin(), v.supplies.end(),
                                                           [&](int c) { return s.FindSupply(c)->hertz != 50; }))
                    FailAt(v.where, "speed-controlled compressors are rated on 50 Hz supplies");
            }
        }
    }
    // One record per model, refrigerant and supply.
    for (const auto& f : s.compressorFamilies) {
        // Within one family, a model, refrigerant and supply may appear once: a model offered for
        // the same refrigerant and supply by two variants fails at the second variant.
        std::set<std::tuple<std::string, std::string, int>> records;
        for (const auto& v : f.variants)
            for (const auto& m : f.models) {
                if (!v.models.empty() && std::find(v.models.begin(), v.models.end(), m.name) == v.models.end()) continue;
                for (int supply : v.supplies)
                    if (!records.insert({m.name, v.refrigerant, supply}).second)
                        FailAt(v.where, fmt::format("{} on {} and supply {} is offered twice", m.name, v.refrigerant, supply));
            }
    }
    // Unit and Orda families are added after the compressor families, each in its own group.
    for (const auto& f : s.unitFamilies) addFamily(f.code, 'U', f.where);
    for (const auto& f : s.ordaFamilies) addFamily(f.code, 'V', f.where);
    const auto unitFamily = [&](int code) {
        return std::any_of(s.unitFamilies.begin(), s.unitFamilies.end(), [&](const FamilyDef& f) { return f.code == code; });
    };
    // Every pairing of a listed refrigerant with a listed supply must be offered by some variant
    // that covers the model. With refrigerants [A, B] and supplies [1, 2], four pairings are
    // checked.
    const auto compressorUse = [&](int family, const std::string& model, const std::vector<std::string>& refs,
                                   const std::vector<int>& supplies, const Where& w) {
        const CompressorFamilyDef* f = s.FindCompressorFamily(family);
        if (!f) FailAt(w, fmt::format("no compressor family {}", family));
        if (std::none_of(f->models.begin(), f->models.end(), [&](const auto& m) { return m.name == model; }))
            FailAt(w, fmt::format("no model \"{}\" in compressor family {}", model, family));
        for (const auto& r : refs)
            for (int sup : supplies) {
                const bool offered = std::any_of(f->variants.begin(), f->variants.end(), [&](const VariantDef& v) {
                    return v.refrigerant == r && std::count(v.supplies.begin(), v.supplies.end(), sup) &&
                           (v.models.empty() || std::count(v.models.begin(), v.models.end(), model));
                });
                if (!offered)
                    FailAt(w, fmt::format("compressor \"{}\" is not offered for {} on supply {}", model, r, sup));
            }
    };
    for (const auto& u : s.units) {
        if (!unitFamily(u.family)) FailAt(u.where, fmt::format("no condensing-unit family {}", u.family));
        compressorUse(u.compressorFamily, u.compressor, u.refrigerants, u.supplies, u.where);
        if (u.drawing != 0 && !s.FindDrawing(u.drawing)) FailAt(u.where, fmt::format("no drawing {}", u.drawing));
    }
    for (const auto& n : s.networks) {
        if (!unitFamily(n.family)) FailAt(n.where, fmt::format("no condensing-unit family {}", n.family));
        compressorUse(n.compressorFamily, n.compressor, n.refrigerants, n.supplies, n.where);
        // Both the master and the slave drawing must be in the index unless they are 0.
        for (int drawing : {n.masterDrawing, n.slaveDrawing})
            if (drawing != 0 && !s.FindDrawing(drawing)) FailAt(n.where, fmt::format("no drawing {}", drawing));
    }
    // A valve's family must be an Orda family, and each of its refrigerants must exist and must
    // not be code 10.
    for (const auto& v : s.valves) {
        if (std::none_of(s.ordaFamilies.begin(), s.ordaFamilies.end(), [&](const FamilyDef& f) { return f.code == v.family; }))
            FailAt(v.where, fmt::format("no Orda family {}", v.family));
        for (const auto& r : v.refrigerants) {
            const RefrigerantDef* d = s.FindRefrigerant(r);
            if (!d) FailAt(v.where, fmt::format("no refrigerant \"{}\"", r));
            if (d->code == 10) FailAt(v.where, "the Orda range has no CO2 components");
        }
        if (v.drawing != 0 && !s.FindDrawing(v.drawing)) FailAt(v.where, fmt::format("no drawing {}", v.drawing));
    }
    // Drawing numbers and file names are unique across the whole index, not only within one
    // drawing.
    std::set<int> drawingNumbers;
    std::set<std::string> drawingFiles;
    for (const auto& d : s.drawings) {
        for (int number : d.numbers)
            if (!drawingNumbers.insert(number).second) FailAt(d.where, fmt::format("drawing number {} listed twice", number));
        if (!drawingFiles.insert(d.file).second) FailAt(d.where, fmt::format("drawing file \"{}\" listed twice", d.file));
    }
    // Checked last; the source must list at least one refrigerant.
    if (s.refrigerants.empty()) throw SourceError("catalogue.json", "/refrigerants", "the catalogue needs refrigerants");
}

}  // namespace

// True only for envelope type kinds 3, 4 and 17.
bool AllowsNoOperation(int typeKind) {
    return typeKind == 3 || typeKind == 4 || typeKind == 17;
}

// Counts whole days from 1899-12-30. For example, 1900-01-01 gives 2 and 2000-01-01 gives 36526.
std::optional<double> SerialDate(std::string_view iso) {
    // The text must be exactly yyyy-mm-dd in shape, with hyphens at index 4 and 7, before the
    // parts are parsed.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    try {
        y = std::stoi(std::string(iso.substr(0, 4)));
        m = std::stoi(std::string(iso.substr(5, 2)));
        d = std::stoi(std::string(iso.substr(8, 2)));
    } catch (...) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // ok() refuses dates that do not exist, such as 2023-02-30, and years before 1900 are refused
    // as well.
    if (!ymd.ok() || y < 1900) return std::nullopt;
    const year_month_day epoch{year{1899}, month{12}, day{30}};
    return static_cast<double>((sys_days{ymd} - sys_days{epoch}).count());
}

// Linear search that returns the first model with the name. While a family is being read, only the
// models before the current one are found.
const CompressorModelDef* CompressorFamilyDef::FindModel(std::string_view name) const {
    for (const auto& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

// For example, 1.05 returns 1.05 and 1.1 returns 1.1, while every factor above 1.1, such as 1.3,
// returns 1.2069.
double DisplacementFactor(double capacityFactor) {
    // The compressor model's rule for the record's capacity factor.
    return capacityFactor <= 1.1 ? capacityFactor : 1.2069;
}

// Linear lookup by exact name; returns the first match or nullptr.
const RefrigerantDef* CatalogueSource::FindRefrigerant(std::string_view name) const {
    for (const auto& r : refrigerants)
        if (r.name == name) return &r;
    return nullptr;
}

const SupplyDef* CatalogueSource::FindSupply(int code) const {
    for (const auto& s : supplies)
        if (s.code == code) return &s;
    return nullptr;
}

const CompressorFamilyDef* CatalogueSource::FindCompressorFamily(int code) const {
    for (const auto& f : compressorFamilies)
        if (f.code == code) return &f;
    return nullptr;
}

// A drawing matches if any of its index numbers equals the one asked for.
const DrawingDef* CatalogueSource::FindDrawing(int number) const {
    for (const auto& d : drawings)
        if (std::count(d.numbers.begin(), d.numbers.end(), number)) return &d;
    return nullptr;
}

// Reads and checks a whole source folder. The order of steps below is required: main file, product
// files, family sort, notes, envelope kinds, then the cross checks.
CatalogueSource ReadCatalogueSource(const std::filesystem::path& folder) {
    CatalogueSource s;
    s.folder = folder;
    std::error_code ec;
    // Errors from the query go into ec and also make is_directory false, so a folder that cannot
    // be examined reads as "is not a folder".
    if (!fs::is_directory(folder, ec)) throw SourceError(folder.string(), "", "is not a folder");
    const fs::path main = folder / "catalogue.json";
    if (!fs::exists(main, ec)) throw SourceError("catalogue.json", "", "missing from the source folder");
    // Every document stays alive while its nodes are read.
    const SourceDocument mainDoc = ParseSourceFile(main, "catalogue.json");
    ReadMain(s, mainDoc);

    // Only regular .json files directly in the folder are taken, not those in subfolders, and
    // catalogue.json is skipped because it was read above.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != "catalogue.json")
            files.push_back(entry.path());
    // ec is set if the listing cannot start or stops partway, and the whole read then fails.
    if (ec) throw SourceError(folder.string(), "", "cannot be listed");
    // Sorting the paths gives the same reading order, and the same order within each list, on
    // every file system.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const SourceDocument doc = ParseSourceFile(f, f.filename().string());
        ReadProducts(s, doc);
    }

    // Families in the order of their codes, whichever file holds them.
    const auto byCode = [](const auto& a, const auto& b) { return a.code < b.code; };
    // A stable sort keeps the file order among equal codes. Units, networks, valves and drawings
    // keep the order in which they were read.
    std::stable_sort(s.compressorFamilies.begin(), s.compressorFamilies.end(), byCode);
    std::stable_sort(s.unitFamilies.begin(), s.unitFamilies.end(), byCode);
    std::stable_sort(s.ordaFamilies.begin(), s.ordaFamilies.end(), byCode);

    // The notes folder is optional, and files in it other than .html are ignored.
    const fs::path notes = folder / "notes";
    if (fs::is_directory(notes, ec)) {
        for (const auto& entry : fs::directory_iterator(notes, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string stem = entry.path().stem().string();
            // The stem becomes the key in s.notes: "r744.html" is stored as "r744", while
            // "R744.html" or "a-b.html" fail.
            if (stem.empty() || stem.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
                throw SourceError("notes/" + entry.path().filename().string(), "",
                                  "a notes file is named by its stem in lower-case letters and digits");
            s.notes[stem] = text.str();
        }
    }
    // Copies each envelope's type kind from the envelope-type table. An envelope whose type is not
    // listed keeps its typeKind, and CheckReferences then fails on it.
    for (auto& f : s.compressorFamilies)
        for (auto& [name, set] : f.envelopes)
            for (auto& e : set.envelopes)
                for (const auto& t : s.envelopeTypes)
                    if (t.id == e.type) e.typeKind = t.kind;  // the last type with the id, as the loader
    // The reference checks run after everything is read and the kinds are filled in. The heat-pump
    // checks follow, once the catalogue's own references hold.
    CheckReferences(s);
    CheckHeatPumps(s);
    return s;
}

}  // namespace kelvra::catalogue
