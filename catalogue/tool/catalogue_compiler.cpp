/*
 * Compiles a catalogue source into an in-memory product database, then writes it out as one folder
 * and reports how well the rating fits match. RefrigerantSet holds one initialised property object
 * per refrigerant; EnumerateCompressors expands families, models, variants and supplies into
 * numbered entries. The Builder then fills the database tables in a fixed order: headers,
 * compressors with their rating sets, condensing and network units, Orda components, drawings,
 * texts, notes and climates. Notes read counts that the earlier steps set. WriteCatalogue builds
 * the whole folder beside the target and swaps it in, and the report functions summarise the fit
 * and read-back deviations kept per rating set.
 */
#include "catalogue_compiler.hpp"

#include "place_file.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "compressor.hpp"
#include "heat_pump_catalogue.hpp"
#include "orda_physics.hpp"
#include "product_records.hpp"
#include "rating_set_builder.hpp"

namespace kelvra::catalogue {

namespace fs = std::filesystem;

namespace {

// Converts an inverter frequency into the speed scale used by speed-controlled models: 50 Hz
// becomes 1500.
constexpr int kInverterRpmPerHz = 30;

// Formats with a run-time number of decimals, e.g. Fixed(3.14159, 2) gives "3.14" and Fixed(63.25,
// 0) gives "63".
std::string Fixed(double v, int decimals) {
    return fmt::format("{:.{}f}", v, decimals);
}

// Narrows to float for the single-precision fields of the database rows.
float Single(double v) {
    return static_cast<float>(v);
}

// A 32-bit little-endian integer of the climate file (not one of the database's record files).
void PutInt32(std::vector<std::uint8_t>& record, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) record.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(u >> (8 * i));
}

// The rating sets of a model: A, and B and C for the load steps.
int StepCount(const PhysicsDef& p) {
    // The result indexes a three-slot array in Compressors, so a model may have at most two load
    // steps.
    return 1 + static_cast<int>(p.loadSteps.size());
}

// Lists the speeds at which a rating set is read back. Load-step sets (step > 0) and fixed-speed
// models get the single value 0, meaning no speed is set. Speed models use their fit speeds;
// inverter models turn each frequency into a speed, so 30, 50 and 70 Hz give 900, 1500 and 2100.
std::vector<double> VerifySpeeds(const PhysicsDef& p, int step) {
    if (step > 0) return {0.0};
    if (p.speed) return {p.speed->fitSpeeds.begin(), p.speed->fitSpeeds.end()};
    if (p.inverter) {
        std::vector<double> out;
        for (double hz : p.inverter->frequencies) out.push_back(hz * kInverterRpmPerHz);
        return out;
    }
    return {0.0};
}

// The speed that scale factors divide by: the declared nominal speed, 1500 for an inverter model
// (50 Hz), or 0 when the model has no speed control.
int NominalSpeed(const PhysicsDef& p) {
    if (p.speed) return p.speed->nominal;
    if (p.inverter) return 50 * kInverterRpmPerHz;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Refrigerants

RefrigerantSet::RefrigerantSet(const CatalogueSource& source) : source_(&source) {
    // Each refrigerant is probed once here and kept for the whole build, so every later Get
    // returns this same object.
    for (const RefrigerantDef& def : source.refrigerants) {
        auto probe = std::make_unique<Trefrigerant>(def.name, static_cast<std::int16_t>(def.code), def.basis, 1.15f);
        // A refrigerant that the property libraries cannot initialise stops the build, with an
        // error pointing at the name field of its source entry.
        if (!probe->initialised)
            throw SourceError(def.where.file, def.where.path + "/name",
                              fmt::format("the property libraries do not know \"{}\"", def.name));
        // The exponent depends on the initialised probe, so it can only be set after construction.
        // It is written into the refrigerant header rows later.
        const float exponent = static_cast<float>(CompressionExponent(def, *probe));
        probe->exponent = exponent;
        // Keyed by name; a second definition with the same name replaces the first.
        refrigerants_[def.name] = std::move(probe);
    }
}

Trefrigerant& RefrigerantSet::Get(const std::string& name) {
    // Uses at(), so a name that was never defined throws instead of creating an empty slot.
    return *refrigerants_.at(name);
}

const RefrigerantDef& RefrigerantSet::Def(const std::string& name) const {
    // Dereferences the lookup result, so the name must be one of the source's refrigerants.
    return *source_->FindRefrigerant(name);
}

// ---------------------------------------------------------------------------------------------
// Compressors

std::vector<CompressorEntry> EnumerateCompressors(const CatalogueSource& source) {
    // The entries point into the source, which must outlive them and every report built from them.
    std::vector<CompressorEntry> out;
    // id numbers each record 1, 2, 3… over the whole range. mKey numbers each model and also
    // advances for a model that no variant covers, so keys can skip values.
    int id = 0;
    int mKey = 0;
    for (const CompressorFamilyDef& f : source.compressorFamilies) {
        for (const CompressorModelDef& m : f.models) {
            ++mKey;
            for (const VariantDef& v : f.variants) {
                // A variant with an empty model list covers every model of its family; otherwise
                // only the models it names.
                if (!v.models.empty() && std::find(v.models.begin(), v.models.end(), m.name) == v.models.end())
                    continue;
                // One entry per supply, so a variant with supplies 1 and 2 gives two consecutive
                // ids for the same model.
                for (int supply : v.supplies) {
                    CompressorEntry e;
                    e.id = ++id;
                    e.mKey = mKey;
                    e.family = &f;
                    e.model = &m;
                    e.variant = &v;
                    e.refrigerant = source.FindRefrigerant(v.refrigerant);
                    e.supply = source.FindSupply(supply);
                    // Uses at(), so a variant naming an envelope the family lacks throws.
                    e.envelope = &f.envelopes.at(v.envelope);
                    out.push_back(e);
                }
            }
        }
    }
    return out;
}

RatingTarget TargetOf(const CompressorEntry& e, RefrigerantSet& refrigerants, int step) {
    RatingTarget t;
    t.family = e.family;
    // A derived model's records carry its sibling's rating sets.
    t.model = e.model->derivedFrom.empty() ? e.model : e.family->FindModel(e.model->derivedFrom);
    // The current factor always comes from the model itself, even when the ratings come from a
    // sibling.
    t.currentFactor = e.model->powerFactor;
    t.refrigerantDef = e.refrigerant;
    t.supply = e.supply;
    t.envelope = e.envelope;
    // Fails through RefrigerantSet::Get if the entry's refrigerant was not loaded.
    t.refrigerant = &refrigerants.Get(e.refrigerant->name);
    t.step = step;
    return t;
}

// Builds the operating state of a rating point at x and y (evaporating and condensing temperature,
// as CondenserCoefficient passes them).
OperatingConditions RatedConditionsAt(const RatingTarget& t, double x, double y) {
    const RatingDef& r = t.Rating();
    // When rated at superheat, ratedSuction is passed straight through in the superheat position.
    if (r.ratedAtSuperheat) return ConditionsAt(t, x, y, r.ratedSuction, r.ratedSubcooling);
    // Rated at a suction gas temperature: the suction gas temperature is the input.
    OperatingConditions c = ConditionsAt(t, x, y, 10.0, r.ratedSubcooling);
    c.useSGR = true;
    c.suctionGasReturn = r.ratedSuction;
    Resolve(c, t.refrigerant);
    return c;
}

// Reads a generated rating set back through the compressor model, the way the product database
// will be used, and records the worst relative deviation from the physical model, e.g. a read
// capacity of 10.2 against a physical 10.0 gives 0.02.
Verification VerifyRatingSet(const CatalogueSource& source, const RatingTarget& t, const GeneratedSet& g, int stride) {
    Verification v;
    // A stride of zero or less turns the check off and returns an empty Verification with no
    // points.
    if (stride <= 0) return v;
    RatingDataFixture data;
    // The fixture needs every envelope type before it can build the set, since the set's points
    // refer to them.
    for (const EnvelopeTypeDef& e : source.envelopeTypes)
        data.AddEnvelopeType(static_cast<std::int16_t>(e.id), static_cast<std::int16_t>(e.kind), Single(e.limit),
                             e.returnGas, e.name);
    TcrateObj& set = data.Build(g.builder);
    // The supply and compressor objects are assembled only for this evaluation and point at
    // locals, so they must not leave this call.
    TSupply supply;
    supply.SetName(t.supply->name);
    supply.id = t.supply->code;
    supply.frequency = t.supply->hertz;
    supply.voltage = Single(t.supply->voltage);
    supply.phases = Single(t.supply->phases);
    TComp comp;
    comp.SetName(t.model->name);
    comp.refrigerant = t.refrigerant;
    comp.refrigerantNumber = t.refrigerantDef->code;
    comp.supply = &supply;
    comp.familyNumber = t.family->code;
    comp.ratingSetA = &set;
    // Evaluated at full load only; each load-step target brings its own set in place of set A.
    comp.SetLoad(100);
    const int nominal = NominalSpeed(t.Physics());
    int counter = 0;
    // The counter runs across all speeds, so with stride 3 every third point of the whole sequence
    // is read, not every third point per speed.
    for (double n : VerifySpeeds(t.Physics(), t.step)) {
        // f scales the physical model by speed relative to nominal, e.g. 2100 against 1500 gives
        // 1.4; without a speed the factor is 1.
        const double f = n == 0 ? 1.0 : n / nominal;
        if (n != 0) comp.SetSpeed(static_cast<std::int32_t>(n));
        int level = 0;
        // Only a speed outside the band from base speed to nominal can pick an envelope speed
        // level, and only if a level has exactly that speed; otherwise level 0 is used.
        if (n != 0 && !(n >= t.envelope->baseSpeed && n <= nominal))
            for (const auto& l : t.envelope->speedLevels)
                if (l.speed == static_cast<int>(n)) level = l.speed;
        for (const Point2& p : FitPoints(*t.envelope, t.Rating().grid, level)) {
            if (counter++ % stride != 0) continue;
            const OperatingConditions c = RatedConditionsAt(t, p.x, p.y);
            // States that cannot be resolved and points the model refuses are counted as refused.
            // CheckBounds uses that count.
            if (c.invalid) {
                ++v.refused;
                continue;
            }
            const ModelStatus status = comp.Evaluate(c, ActivityMode::Compressors);
            if (status < 0) {
                ++v.refused;
                continue;
            }
            const PhysicalResult phys = PhysicalAt(t, g.physics, c, f);
            // Points where the physical model itself has no result are skipped without counting
            // either way.
            if (!phys.ok) continue;
            v.capacity = std::max(v.capacity, std::fabs(comp.Result(quantity::CoolingCapacity) / phys.Q - 1.0));
            v.power = std::max(v.power, std::fabs(comp.Result(quantity::PowerInput) / phys.P - 1.0));
            ++v.points;
        }
    }
    return v;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Building the record rows

struct Builder {
    // Holds references only, so the source, refrigerant set and options must outlive the builder.
    Builder(const CatalogueSource& s, RefrigerantSet& r, const BuildOptions& o) : src(s), refs(r), options(o) {}

    const CatalogueSource& src;
    RefrigerantSet& refs;
    const BuildOptions& options;
    // The result being filled; BuildCatalogue moves it out at the end.
    CompiledCatalogue out;
    // Starts at 1 so that 0 in a compressor's B or C slot can mean no set; every generated set
    // takes the next number.
    std::uint16_t nextSet = 1;
    // (family, model, refrigerant, supply) -> compressor report index
    std::map<std::tuple<int, std::string, std::string, int>, std::size_t> compressorIndex;

    ProductDatabase& db() { return out.database; }

    void Headers() {
        // Family rows of all three product kinds share the header table. Compressor families carry
        // their own kind letter, unit families 'U' and Orda families 'V'; the category goes into
        // the float value.
        auto family = [&](int code, const std::string& name, char sub, char kind, int category) {
            HeaderRow r;
            r.code = static_cast<std::int16_t>(code);
            r.name = name;
            r.marker = sub;
            r.kind = kind;
            r.value = Single(category);
            db().header.push_back(r);
        };
        for (const auto& f : src.compressorFamilies) family(f.code, f.name, f.subLetter, f.kind, f.category);
        for (const auto& f : src.unitFamilies) family(f.code, f.name, f.subLetter, 'U', f.category);
        for (const auto& f : src.ordaFamilies) family(f.code, f.name, f.subLetter, 'V', f.category);
        // Refrigerant rows are marked 'R' and carry the compression exponent computed when the
        // RefrigerantSet was built.
        for (const auto& r : src.refrigerants) {
            HeaderRow row;
            row.code = static_cast<std::int16_t>(r.code);
            row.name = r.name;
            row.marker = 'R';
            row.kind = r.basis;
            row.value = refs.Get(r.name).exponent;
            db().header.push_back(row);
        }
        // Supplies and envelope types share one table. Supplies put their frequency in kindOrHertz
        // and always have flag 0; envelope types set the flag for return gas.
        for (const auto& s : src.supplies) {
            EnvTypeRow row;
            row.name = s.name;
            row.id = static_cast<std::int16_t>(s.code);
            row.flag = 0;
            row.kindOrHertz = static_cast<std::int16_t>(s.hertz);
            row.value1 = Single(s.voltage);
            row.value2 = Single(s.phases);
            db().suppliesAndTypes.push_back(row);
        }
        for (const auto& e : src.envelopeTypes) {
            EnvTypeRow row;
            row.name = e.name;
            row.id = static_cast<std::int16_t>(e.id);
            row.flag = e.returnGas ? 1 : 0;
            row.kindOrHertz = static_cast<std::int16_t>(e.kind);
            row.value1 = Single(e.limit);
            row.value2 = Single(e.alternative);
            db().suppliesAndTypes.push_back(row);
        }
        for (const auto& h : src.headings) db().headings.push_back({static_cast<std::uint16_t>(h.id), h.selector, h.group});
        for (const auto& m : src.motorCodes) {
            MotorCodeRow row;
            row.id = static_cast<std::uint16_t>(m.id);
            row.code = m.code;
            row.supplyText = m.supplyText;
            row.voltageText = m.voltageText;
            row.connectionText = m.connectionText;
            row.directOnLineText = m.directOnLineText;
            row.currentBasis = Single(m.currentBasis);
            db().motorCodes.push_back(row);
        }
        out.counts.refrigerants = static_cast<int>(src.refrigerants.size());
        out.counts.supplies = static_cast<int>(src.supplies.size());
    }

    // Writes nothing for an empty text, so optional fields simply drop out. Longer texts are cut
    // to 35 characters. The numeric value defaults to 0 for pure text entries.
    void Tech(std::vector<TechDataRow>& list, int key, int heading, const std::string& text, double value = 0) {
        if (text.empty()) return;
        TechDataRow row;
        row.modelKey = static_cast<std::uint16_t>(key);
        row.headingId = static_cast<std::uint16_t>(heading);
        row.text = text.substr(0, 35);
        row.value = Single(value);
        list.push_back(row);
    }

    void Accessories(const AccessoryList& a, int key, char kind) {
        // Pass 0 writes the included accessories with list 'I', pass 1 the optional ones with 'O',
        // so all included rows of a key come first.
        for (int pass = 0; pass < 2; ++pass) {
            for (int textKey : pass == 0 ? a.included : a.optional) {
                AccessoryRow row;
                row.modelKey = static_cast<std::uint16_t>(key);
                // A text key without an accessory heading throws, since at() is used.
                row.headingId = static_cast<std::uint16_t>(src.accessoryHeadings.at(textKey));
                row.textKey = static_cast<std::uint16_t>(textKey);
                row.productKind = kind;
                row.list = pass == 0 ? 'I' : 'O';
                db().accessories.push_back(row);
            }
        }
    }

    // Copies up to 20 motor codes; unused slots stay 0 and codes beyond the twentieth are dropped.
    static std::array<std::uint8_t, 20> MotorSlots(const SupplyDef& s) {
        std::array<std::uint8_t, 20> slots{};
        for (std::size_t i = 0; i < s.motorCodes.size() && i < slots.size(); ++i)
            slots[i] = static_cast<std::uint8_t>(s.motorCodes[i]);
        return slots;
    }

    // A generated set gives one rating-set row, its envelope point rows and, for speed-controlled
    // sets only, one speed row. The rating-set table's order therefore matches the indices handed
    // out by nextSet.
    void AddSet(const GeneratedSet& g) {
        RatingSetRow set;
        set.bytes = g.builder.Record();
        db().ratingSets.push_back(set);
        for (const auto& row : g.builder.PointRecords()) db().envelopePoints.push_back(EnvelopePointRow::FromBytes(row));
        if (const auto speed = g.builder.SpeedRecord()) db().speedData.push_back(SpeedDataRow::FromBytes(*speed));
    }

    void Compressors() {
        const std::vector<CompressorEntry> entries = EnumerateCompressors(src);
        std::set<int> mKeysWritten;
        std::set<int> rKeysWritten;
        const CompressorFamilyDef* current = nullptr;
        double familyWorst = 0;
        // Entries arrive grouped by family, so a change of family pointer marks the end of the
        // previous family's progress line.
        for (const CompressorEntry& e : entries) {
            const CompressorFamilyDef& f = *e.family;
            if (&f != current) {
                if (current && options.progress)
                    *options.progress << fmt::format("  family {:2} {:<36} worst fit {:.2f} %\n", current->code,
                                                     current->name, 100.0 * familyWorst);
                current = &f;
                familyWorst = 0;
            }
            CompressorReport report;
            report.entry = e;
            std::array<std::uint16_t, 3> indices{};
            const PhysicsDef& physics = f.PhysicsOf(*e.model);
            // Step 0 is set A, steps 1 and 2 are B and C. Each set is generated, read back,
            // checked against the bounds and added to the database before the next one.
            for (int step = 0; step < StepCount(physics); ++step) {
                const RatingTarget t = TargetOf(e, refs, step);
                const std::uint16_t index = nextSet++;
                GeneratedSet g = GenerateRatingSet(t, index);
                SetReport sr;
                sr.index = index;
                sr.step = step;
                sr.kind = t.Rating().kind;
                sr.fit = g.report;
                sr.verified = VerifyRatingSet(src, t, g, options.verifyStride);
                CheckBounds(t, sr);
                // The progress figure is the worst fit capacity or power deviation of any set in
                // the family; read-back values do not enter it.
                familyWorst = std::max({familyWorst, sr.fit.capacity, sr.fit.power});
                report.sets.push_back(sr);
                if (step == 0) {
                    // A derived model's power and current follow its power factor.
                    report.maxPower = g.maxPower * e.model->powerFactor;
                    report.maxCurrent = g.maxCurrent;
                }
                // Steps that do not exist leave their slot at 0.
                indices[static_cast<std::size_t>(step)] = index;
                AddSet(g);
            }
            const BodyDef& body = f.bodies.at(e.model->body);
            CompressorRow row;
            row.id = static_cast<std::uint16_t>(e.id);
            row.name = e.model->name;
            row.letter = 'C';
            row.familyCode = static_cast<std::int16_t>(f.code);
            row.refrigerantCode = static_cast<std::int16_t>(e.refrigerant->code);
            row.supplyCode = static_cast<std::int16_t>(e.supply->code);
            row.motorCodes = MotorSlots(*e.supply);
            row.ratingSetA = indices[0];
            row.ratingSetB = indices[1];
            row.ratingSetC = indices[2];
            row.massFlowFactor = 1.0f;
            row.capacityFactor = Single(e.model->capacityFactor);
            row.powerFactor = Single(e.model->powerFactor);
            row.rKey = static_cast<std::uint16_t>(f.accessoryKey);
            row.mKey = static_cast<std::uint16_t>(e.mKey);
            row.drawingNumber = static_cast<std::uint16_t>(body.drawing);
            row.applicationMask = static_cast<std::uint16_t>(e.variant->applicationMask);
            row.ratingByte = static_cast<std::uint8_t>(f.ratingByte);
            db().compressors.push_back(row);

            // Electrical data of this record.
            auto& tech = db().compressorTechData;
            // The maximum operating current is raised by 1.15 and rounded up to one decimal, e.g.
            // 10.0 gives 11.5. The locked-rotor value multiplies that by 4.2 on one phase (48.3,
            // so 48) or by 5.5 otherwise (63.25, so 63).
            const double moc = std::ceil(report.maxCurrent * 1.15 * 10.0) / 10.0;
            const double lra = std::round(moc * (e.supply->phases == 1 ? 4.2 : 5.5));
            Tech(tech, e.id, 1, Fixed(moc, 1), moc);
            Tech(tech, e.id, 2, Fixed(lra, 0), lra);
            Tech(tech, e.id, 3, Fixed(report.maxPower, 2), report.maxPower);
            // The drive text wins when the current definition names a drive; otherwise families of
            // category 11 and above get the module text.
            Tech(tech, e.id, 4, physics.current.drive ? "Drive, internal" : f.category >= 11 ? "Electronic module" : "Internal");
            Tech(tech, e.id, 5, e.supply->name);
            // Mechanical data, once per model.
            if (mKeysWritten.insert(e.mKey).second) {
                // The 60 Hz figure is shown if any supply of any variant in the family runs at 60
                // Hz, not just the supplies of this model.
                const bool sixty = std::any_of(f.variants.begin(), f.variants.end(), [&](const VariantDef& v) {
                    return std::any_of(v.supplies.begin(), v.supplies.end(),
                                       [&](int c) { return src.FindSupply(c)->hertz == 60; });
                });
                const bool speedControlled = physics.speed || physics.inverter;
                std::string displacement = Fixed(e.model->displacement, 2);
                // Speed models state the speed of the displacement ("at 1500 rpm"), inverter
                // models "at 50 Hz". Other models on a 60 Hz family add a second figure scaled by
                // 1.2, e.g. "10.00 / 12.00".
                if (speedControlled)
                    displacement += physics.speed ? fmt::format(" at {} rpm", physics.speed->nominal) : " at 50 Hz";
                else if (sixty)
                    displacement += fmt::format(" / {}", Fixed(e.model->displacement * 1.2, 2));
                Tech(tech, e.mKey, 11, displacement, e.model->displacement);
                Tech(tech, e.mKey, 12, f.technology);
                if (body.cylinders > 0) Tech(tech, e.mKey, 13, std::to_string(body.cylinders), body.cylinders);
                if (body.oil > 0) Tech(tech, e.mKey, 14, Fixed(body.oil, 1), body.oil);
                Tech(tech, e.mKey, 15, body.oilType);
                Tech(tech, e.mKey, 16, Fixed(body.weight, 0), body.weight);
                Tech(tech, e.mKey, 17, body.suction);
                Tech(tech, e.mKey, 18, body.discharge);
                if (body.sound > 0) Tech(tech, e.mKey, 19, Fixed(body.sound, 0), body.sound);
                Tech(tech, e.mKey, 20, body.dimensions);
            }
            // Accessory key 0 means the family has no accessory list; otherwise the list is
            // written once per key, even when families share a key.
            if (f.accessoryKey != 0 && rKeysWritten.insert(f.accessoryKey).second)
                Accessories(f.accessories, f.accessoryKey, 'C');
            // Records the index before the push, so it points at the report added next. A later
            // entry with the same key replaces the mapping.
            compressorIndex[{f.code, e.model->name, e.refrigerant->name, e.supply->code}] = out.compressors.size();
            out.compressors.push_back(std::move(report));
        }
        // Closes the progress output for the last family, which no family change follows.
        if (current && options.progress)
            *options.progress << fmt::format("  family {:2} {:<36} worst fit {:.2f} %\n", current->code, current->name,
                                             100.0 * familyWorst);
        out.counts.compressorFamilies = static_cast<int>(src.compressorFamilies.size());
        out.counts.compressors = static_cast<int>(entries.size());
        out.counts.ratingSets = nextSet - 1;
        // The last entry carries the highest mKey used, which counts every model up to it,
        // including any skipped by all variants.
        out.counts.physicalModels = entries.empty() ? 0 : entries.back().mKey;
    }

    void CheckBounds(const RatingTarget& t, const SetReport& s) {
        const FitBounds& b = src.bounds;
        const std::string who = fmt::format("{} {} on {} (set {})", t.model->name, t.refrigerantDef->name,
                                            t.supply->name, s.index);
        // Percent checks print both figures times 100, so 0.031 against 0.025 reads "3.10 %
        // exceeds 2.50 %". The intermediate check prints kelvin as stored.
        const auto check = [&](double value, double bound, const char* what, bool percent) {
            if (value > bound)
                out.boundViolations.push_back(
                    percent ? fmt::format("{}: {} deviation {:.2f} % exceeds {:.2f} %", who, what, 100 * value, 100 * bound)
                            : fmt::format("{}: {} deviation {:.2f} K exceeds {:.2f} K", who, what, value, bound));
        };
        check(s.fit.capacity, b.capacity, "capacity", true);
        check(s.fit.power, b.power, "power", true);
        check(s.fit.current, b.current, "current", true);
        // For kind 4 the intermediate field holds a mass-flow deviation, so it is held to the
        // capacity bound as a percentage.
        if (s.kind == 4)
            check(s.fit.intermediateK, b.capacity, "mass-flow", true);
        else
            check(s.fit.intermediateK, b.intermediateK, "intermediate temperature", false);
        // What the compressor model reads back may add a little to the fit (conversions
        // between dew, mid-point and bubble states); it may not add much.
        check(s.verified.capacity, b.capacity + 0.005, "evaluated capacity", true);
        check(s.verified.power, b.power + 0.005, "evaluated power", true);
        // Rating points are points of the envelope: the model has to accept them at its rated
        // superheat or suction gas temperature (a few may lie in areas that allow no operation).
        if (s.verified.refused > (s.verified.points + s.verified.refused) / 4)
            out.boundViolations.push_back(fmt::format(
                "{}: the envelope refuses {} of {} rating points at the rated suction state (superheat limit?)", who,
                s.verified.refused, s.verified.points + s.verified.refused));
    }

    // The capacity factor of a condenser: heat rejection per kelvin above the ambient, sized at
    // the unit's design point (evaporating designTe, condensing 32 degC ambient + designTD).
    double CondenserCoefficient(const CompressorReport& c, double designTe, double designTD) {
        // Always sizes on the full-load set A of the chosen compressor.
        const RatingTarget t = TargetOf(c.entry, refs, 0);
        const CompressorPhysics physics = BuildPhysics(t);
        // E.g. designTD 10 puts the condensing temperature at 42.
        const double tc = 32.0 + designTD;
        const OperatingConditions cond = RatedConditionsAt(t, designTe, tc);
        const PhysicalResult r = PhysicalAt(t, physics, cond);
        if (!r.ok) throw std::runtime_error(fmt::format("{}: the condenser cannot be sized", c.entry.model->name));
        // Heat rejection is capacity plus power per kelvin, rounded to three decimals, e.g. (10 +
        // 2.3456) / 10 gives 1.235. A design point the physics rejects throws, naming the model.
        return std::round((r.Q + r.P) / designTD * 1000.0) / 1000.0;
    }

    const CompressorReport& FindCompressor(int family, const std::string& model, const std::string& ref, int supply) {
        // Throws if no compressor record matches family, model, refrigerant and supply, which
        // catches a unit naming a combination the compressors do not produce.
        return out.compressors.at(compressorIndex.at({family, model, ref, supply}));
    }

    // Unit record ids run from 1 over plain units and network units together, in the order they
    // are written.
    int nextUnit = 1;
    void Unit(const std::string& name, int family, const CompressorReport& comp, double coefficient, double fanPower,
              int drawing, int ratingClass, double fans) {
        CondensingUnitRow row;
        row.id = static_cast<std::uint16_t>(nextUnit);
        row.name = name;
        row.letter = 'U';
        row.familyCode = static_cast<std::int16_t>(family);
        row.compressorId = static_cast<std::uint16_t>(comp.entry.id);
        row.motorCodes = MotorSlots(*comp.entry.supply);
        row.condenserCoefficient = Single(coefficient);
        row.fanPower = Single(fanPower);
        row.drawingNumber = static_cast<std::uint16_t>(drawing);
        row.ratingClass = static_cast<std::uint8_t>(ratingClass);
        row.maxCondensingPressure = Single(comp.entry.refrigerant->unitMaxPressure);
        db().condensingUnits.push_back(row);
        // Electrical data of the unit.
        auto& tech = db().unitTechData;
        // Fan current is fan power over the voltage, times √3 on more than one phase, then divided
        // by 0.8. E.g. 460 on 400 V three-phase gives 460 / 692.8 / 0.8 ≈ 0.83.
        const double fanCurrent = fanPower / (comp.entry.supply->phases == 1 ? comp.entry.supply->voltage
                                                                             : 1.732050808 * comp.entry.supply->voltage) /
                                  0.8;
        // The compressor's maximum current is raised by 1.15 as in the compressor rows, the fan
        // current is added, and the sum is rounded up to one decimal.
        const double moc = std::ceil((comp.maxCurrent * 1.15 + fanCurrent) * 10.0) / 10.0;
        Tech(tech, nextUnit, 31, Fixed(moc, 1), moc);
        // Shows the fan count and the power per fan, e.g. 2 fans of 460 total read "2 x 230"; the
        // stored value is the total.
        Tech(tech, nextUnit, 32, fmt::format("{} x {}", static_cast<int>(fans), Fixed(fanPower / fans, 0)), fanPower);
        Tech(tech, nextUnit, 33, comp.entry.model->name);
        ++nextUnit;
    }

    // Mechanical rows are keyed by drawing number, so units that share a drawing share these rows;
    // Units writes them once per drawing.
    void UnitMechanical(int drawing, double airFlow, double receiver, const std::string& liquid,
                        const std::string& suction, double weight, double sound, int fans) {
        auto& tech = db().unitTechData;
        if (airFlow > 0) Tech(tech, drawing, 21, Fixed(airFlow, 0), airFlow);
        if (receiver > 0) Tech(tech, drawing, 22, Fixed(receiver, 1), receiver);
        Tech(tech, drawing, 23, liquid);
        Tech(tech, drawing, 24, suction);
        if (weight > 0) Tech(tech, drawing, 25, Fixed(weight, 0), weight);
        if (sound > 0) Tech(tech, drawing, 26, Fixed(sound, 0), sound);
        Tech(tech, drawing, 27, std::to_string(fans), fans);
    }

    void Units() {
        std::set<int> drawingsWritten;
        for (const UnitDef& u : src.units) {
            // One unit record per refrigerant and supply the unit lists; each sizes its condenser
            // from the matching compressor.
            for (const std::string& r : u.refrigerants) {
                for (int supply : u.supplies) {
                    const CompressorReport& comp = FindCompressor(u.compressorFamily, u.compressor, r, supply);
                    Unit(u.name, u.family, comp, CondenserCoefficient(comp, u.designTe, u.designTD), u.fanPower,
                         u.drawing, u.ratingClass, u.fans);
                    ++out.counts.units;
                }
            }
            // The drawing set is shared with the networks below, so a drawing used by both gets
            // its mechanical and accessory rows only once.
            if (drawingsWritten.insert(u.drawing).second) {
                UnitMechanical(u.drawing, u.airFlow, u.receiver, u.liquid, u.suction, u.weight, u.sound, u.fans);
                Accessories(u.accessories, u.drawing, 'U');
            }
        }
        // Each network becomes four unit records. A role ending in 'O' ("NLO", "NO") takes the
        // master fan power and drawing; the others take the slave's.
        static const char* kRoles[] = {"NLO", "NO", "NL", "N"};
        for (const NetworkDef& n : src.networks) {
            for (const std::string& r : n.refrigerants) {
                for (int supply : n.supplies) {
                    const CompressorReport& comp = FindCompressor(n.compressorFamily, n.compressor, r, supply);
                    // Computed once per refrigerant and supply and shared by all four roles.
                    const double coefficient = CondenserCoefficient(comp, n.designTe, n.designTD);
                    for (const char* role : kRoles) {
                        const bool master = role[std::string_view(role).size() - 1] == 'O';
                        // The name joins base, role and edition with dashes, e.g. base B, role NLO
                        // and edition 2 give "B-NLO-2".
                        Unit(fmt::format("{}-{}-{}", n.base, role, n.edition), n.family, comp, coefficient,
                             master ? n.masterFanPower : n.slaveFanPower, master ? n.masterDrawing : n.slaveDrawing,
                             n.ratingClass, 1);
                        ++out.counts.networkUnits;
                    }
                }
            }
            // Both drawings are written with one fan and the network's shared mechanical data,
            // unless a drawing was already written.
            for (int drawing : {n.masterDrawing, n.slaveDrawing}) {
                if (!drawingsWritten.insert(drawing).second) continue;
                UnitMechanical(drawing, n.airFlow, n.receiver, n.liquid, n.suction, n.weight, n.sound, 1);
                Accessories(n.accessories, drawing, 'U');
            }
        }
        out.counts.unitFamilies = static_cast<int>(src.unitFamilies.size());
    }

    void Orda() {
        // One correction group per component type and refrigerant, numbered in order of use.
        std::map<std::pair<char, std::string>, int> groups;
        int nextValve = 1;
        for (const OrdaValveDef& v : src.valves) {
            for (const std::string& r : v.refrigerants) {
                const RefrigerantDef& def = *src.FindRefrigerant(r);
                Trefrigerant& ref = refs.Get(r);
                // The id is computed before the insert, so the first group gets 1, the second 2
                // and so on; an existing pair keeps its id.
                auto [it, added] = groups.emplace(std::make_pair(v.type, r), static_cast<int>(groups.size()) + 1);
                // The correction table is built and written only for a new group.
                if (added) {
                    const CorrectionTable table = BuildCorrectionTable(v.type, def, ref);
                    for (std::size_t i = 0; i < table.rows.size(); ++i) {
                        OrdaCorrectionRow row;
                        row.groupId = static_cast<std::int16_t>(it->second);
                        row.groupValue = static_cast<std::uint16_t>(def.code);
                        row.typeLetter = v.type;
                        // Table rows step by 5 from y0, e.g. y0 = -40 gives rows at -40, -35,
                        // -30…; every row shares the column origin x0.
                        row.rowValue = Single(table.y0 + 5.0 * static_cast<double>(i));
                        row.columnOrigin = Single(table.x0);
                        row.factors = table.rows[i];
                        db().ordaCorrections.push_back(row);
                    }
                }
                const ValveRating rating = RateValve(v, def, ref);
                // Written as !(x > 0) so that a NaN rating is refused as well as zero or negative
                // ones.
                if (!(rating.nominal > 0))
                    throw std::runtime_error(fmt::format("{}: {} has no capacity on {}", v.where.file, v.name, r));
                OrdaModelRow row;
                row.id = static_cast<std::uint16_t>(nextValve);
                row.name = v.name;
                row.secondName = v.secondName;
                row.familyCode = static_cast<std::int16_t>(v.family);
                row.refrigerantCode = static_cast<std::int16_t>(def.code);
                row.groupId = static_cast<std::uint16_t>(it->second);
                row.nominalCapacity = Single(rating.nominal);
                row.secondValue = Single(rating.second);
                row.drawingNumber = static_cast<std::uint16_t>(v.drawing);
                db().ordaModels.push_back(row);
                // Free-form technical texts get heading 0; the headed entries below use fixed
                // headings and appear only for positive values.
                for (const auto& [shortText, longText] : v.tech) {
                    OrdaTechRow t;
                    t.valveKey = row.id;
                    t.headingId = 0;
                    t.shortText = shortText;
                    t.longText = longText;
                    db().ordaTechData.push_back(t);
                }
                const auto headed = [&](int heading, double value, int decimals) {
                    if (!(value > 0)) return;
                    OrdaTechRow t;
                    t.valveKey = row.id;
                    t.headingId = static_cast<std::uint16_t>(heading);
                    t.shortText = Fixed(value, decimals);
                    t.longText = Fixed(value, decimals);
                    t.value = Single(value);
                    db().ordaTechData.push_back(t);
                };
                headed(51, v.maxPressure, 1);
                headed(52, v.weight, 2);
                // Accessory rows of Orda components are keyed by the record id, unlike units,
                // which key them by drawing.
                Accessories(v.accessories, nextValve, 'V');
                ++nextValve;
            }
        }
        out.counts.ordaFamilies = static_cast<int>(src.ordaFamilies.size());
        // One record per valve and refrigerant, so this counts records, not source valves.
        out.counts.valves = nextValve - 1;
        out.counts.correctionGroups = static_cast<int>(groups.size());
    }

    void Drawings() {
        // A drawing file listed under several numbers gets one row per number, all naming the same
        // file; the count below is of drawing definitions, not rows.
        for (const DrawingDef& d : src.drawings)
            for (int number : d.numbers) {
                DrawingRow row;
                row.number = static_cast<std::int16_t>(number);
                row.fileName = d.file;
                row.productKind = d.kind;
                db().drawings.push_back(row);
            }
        out.counts.drawings = static_cast<int>(src.drawings.size());
    }

    void Language() {
        // Builds one INI-style section whose keys combine each family's kind, sub letter and code,
        // followed by heading ids, accessory text keys and free texts.
        std::string s = fmt::format("; Texts of the sample product range (fictitious models, physically derived).\n"
                                    "; Generated from the catalogue source; the language files take this section over.\n"
                                    "[{}]\n", src.languageSection);
        for (const auto& f : src.compressorFamilies) s += fmt::format("str{}{}{}={}\n", f.kind, f.subLetter, f.code, f.name);
        for (const auto& f : src.unitFamilies) s += fmt::format("strU{}{}={}\n", f.subLetter, f.code, f.name);
        for (const auto& f : src.ordaFamilies) s += fmt::format("strVA{}={}\n", f.code, f.name);
        for (const auto& h : src.headings) s += fmt::format("{}={}\n", h.id, h.text);
        for (const auto& [key, text] : src.accessoryTexts) s += fmt::format("{}={}\n", key, text);
        for (const auto& [key, text] : src.texts) s += fmt::format("{}={}\n", key, text);
        out.languageSection = s;
    }

    // Needs the counts of Compressors, Units and Orda, so it must run after them.
    void Notes() {
        const std::string provenance = fmt::format(
            "<p><i>{}</i></p>\n<p><small>Sample database of {} ({} compressor models in {} families, {} condensing "
            "units, {} Orda components).</small></p>\n",
            src.provenance, src.databaseDateText, out.counts.compressors, out.counts.compressorFamilies,
            out.counts.units + out.counts.networkUnits, out.counts.valves);
        for (const auto& [stem, html] : src.notes) {
            std::string text = html;
            // The provenance block goes just before the last closing body tag, or at the end when
            // the note has none.
            const std::size_t end = text.rfind("</body>");
            if (end != std::string::npos)
                text.insert(end, provenance);
            else
                text += provenance;
            // A note with stem "x" is stored as "x01.dat".
            out.notes[stem + "01.dat"] = text;
        }
        out.counts.notes = static_cast<int>(src.notes.size());
    }

    // The climate locations, as measured bins with their source, into "daynight.dat".
    void Climates() {
        std::vector<Tplace> places;
        for (const ClimateDef& c : src.climates) {
            Tplace place;
            place.name = c.name;
            // Bins are numbered from 1 and read from position bin - 1, so each climate must supply
            // at least Tplace::kBins bins.
            for (int bin = 1; bin <= Tplace::kBins; ++bin) {
                const ClimateBin& b = c.bins[static_cast<std::size_t>(bin - 1)];
                place.SetBin(bin, Single(b.temperature), b.dayHours, b.nightHours);
            }
            places.push_back(std::move(place));
        }
        out.climates = PlaceFileBytes(places);
        // Ordered JSON keeps the keys in the order written here, so the sources file reads in that
        // order.
        nlohmann::ordered_json sources = nlohmann::ordered_json::array();
        for (const ClimateDef& c : src.climates)
            sources.push_back({{"name", c.name},
                               {"dataSet", c.source.dataSet},
                               {"station", c.source.station},
                               {"years", c.source.years},
                               {"binning", c.source.binning},
                               {"dayWindow", c.source.dayWindow}});
        out.climateSources = sources.dump(2) + "\n";
        out.counts.climates = static_cast<int>(src.climates.size());
    }
};

}  // namespace

// The steps run in a fixed order: headers first, Notes after the counts it quotes, and the heat
// pump data last because it is compiled from the database built so far.
CompiledCatalogue BuildCatalogue(const CatalogueSource& source, RefrigerantSet& refrigerants, const BuildOptions& options) {
    Builder b(source, refrigerants, options);
    b.db().date = source.databaseDate;
    b.Headers();
    b.Compressors();
    b.Units();
    b.Orda();
    b.Drawings();
    b.Language();
    b.Notes();
    b.Climates();
    b.out.heatPumps = CompileHeatPumps(source, b.db());
    b.out.counts.envelopePoints = static_cast<int>(b.db().envelopePoints.size());
    // Moves the result out of the builder, which is not used afterwards.
    return std::move(b.out);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

void WriteText(const fs::path& path, std::string_view text) {
    // Binary mode keeps the bytes as given, with no line-ending translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checked after close, so a failed flush also counts as a write error.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

fs::path Sibling(const fs::path& output, const char* what) {
    // Gives a hidden name beside the output, e.g. ".db.new-1234". The process id keeps two runs on
    // the same output from using the same name.
    return output.parent_path() / fmt::format(".{}.{}-{}", output.filename().string(), what, ::getpid());
}

}  // namespace

void WriteCatalogue(const CompiledCatalogue& c, const CatalogueSource& source, const fs::path& outputIn,
                    const DrawingWriter& drawings, const std::function<void(const fs::path& folder)>& artwork) {
    // Made absolute and normalised so the prefix comparison with the source folder below compares
    // like with like.
    const fs::path output = fs::absolute(outputIn).lexically_normal();
    std::error_code ec;
    // The folder is replaced as a whole: never a file, nor a folder holding anything else.
    if (fs::exists(output, ec)) {
        if (!fs::is_directory(output, ec))
            throw std::runtime_error(fmt::format("{} is not a folder", output.string()));
        const bool empty = fs::is_empty(output, ec);
        // A non-empty folder is replaced only when it already holds a header file, i.e. looks like
        // an earlier product database.
        if (!empty && !fs::exists(output / DatabaseFileName(DatabaseFile::Header), ec))
            throw std::runtime_error(fmt::format(
                "{} holds other files than a product database; give a new or an empty folder", output.string()));
    }
    const fs::path sourceFolder = fs::absolute(source.folder).lexically_normal();
    if (!source.folder.empty()) {
        // Refuses an output that equals the source folder or contains it, since the swap would
        // delete the source.
        const auto [end, rest] = std::mismatch(output.begin(), output.end(), sourceFolder.begin(), sourceFolder.end());
        if (end == output.end())
            throw std::runtime_error(fmt::format("{} would replace the catalogue source", output.string()));
    }
    fs::create_directories(output.parent_path(), ec);
    // Everything is written into a fresh sibling first, so a failure leaves the existing output
    // untouched.
    const fs::path temp = Sibling(output, "new");
    fs::remove_all(temp, ec);
    try {
        fs::create_directories(temp / kDrawingsFolder);
        fs::create_directories(temp / kNotesFolder);
        WriteProductDatabase(temp, c.database);
        for (const DrawingDef& d : source.drawings) drawings(d, temp / kDrawingsFolder / d.file);
        // Notes are converted from UTF-8 to Windows-1252 on the way out; the other texts are
        // written unchanged.
        for (const auto& [file, text] : c.notes) WriteText(temp / kNotesFolder / file, Utf8ToWindows1252(text));
        WriteText(temp / kClimateFile,
                  std::string_view(reinterpret_cast<const char*>(c.climates.data()), c.climates.size()));
        WriteText(temp / kClimateSourcesFile, c.climateSources);
        WriteText(temp / kLanguageSectionFile, c.languageSection);
        // The heat pump file is written only when there is heat pump data.
        if (!c.heatPumps.empty())
            WriteText(temp / kHeatPumpFile,
                      std::string_view(reinterpret_cast<const char*>(c.heatPumps.data()), c.heatPumps.size()));
        WriteText(temp / kFitReportFile, FitReportJson(c, source));
        if (artwork) artwork(temp);
    } catch (const std::exception& e) {
        // Any failure while writing removes the partial folder and reports it with the output
        // path.
        fs::remove_all(temp, ec);
        throw std::runtime_error(fmt::format("writing the catalogue into {}: {}", output.string(), e.what()));
    }
    // Replace the old folder as a whole.
    const fs::path old = Sibling(output, "old");
    fs::remove_all(old, ec);
    if (fs::exists(output)) {
        fs::rename(output, old, ec);
        if (ec) {
            fs::remove_all(temp, ec);
            throw std::runtime_error(fmt::format("cannot replace {}: {}", output.string(), ec.message()));
        }
    }
    fs::rename(temp, output, ec);
    if (ec) {
        const std::string why = ec.message();
        // Puts the previous output back under its own name before reporting the failure.
        if (fs::exists(old)) fs::rename(old, output, ec);
        fs::remove_all(temp, ec);
        throw std::runtime_error(fmt::format("cannot move the catalogue into {}: {}", output.string(), why));
    }
    // Only reached once the new folder is in place; the old one is then removed.
    fs::remove_all(old, ec);
}

// ---------------------------------------------------------------------------------------------
// Reports

std::string FitSummary(const CompiledCatalogue& c, const CatalogueSource& source) {
    std::string s;
    const CatalogueCounts& n = c.counts;
    s += fmt::format("Catalogue {}: {} compressor families, {} compressor models ({} physical models, {} rating sets), "
                     "{} condensing units and {} network units, {} Orda components in {} correction groups, "
                     "{} refrigerants, {} supplies, {} drawings, {} notes, {} climates\n",
                     source.databaseDateText, n.compressorFamilies, n.compressors, n.physicalModels, n.ratingSets,
                     n.units, n.networkUnits, n.valves, n.correctionGroups, n.refrigerants, n.supplies, n.drawings,
                     n.notes, n.climates);
    s += "Worst deviations of the rating fits (and of the compressor model reading them back):\n";
    s += fmt::format("  {:>3} {:<36} {:>4} {:>5} {:>9} {:>9} {:>9} {:>9} {:>9}\n", "fam", "family", "kind", "sets",
                     "capacity", "power", "current", "read cap", "read pow");
    double worstQ = 0, worstP = 0, worstI = 0, worstH = 0, readQ = 0, readP = 0;
    // Scans every compressor report once per family and keeps the worst value of each column over
    // all sets of that family.
    for (const CompressorFamilyDef& f : source.compressorFamilies) {
        double q = 0, p = 0, i = 0, h = 0, vq = 0, vp = 0;
        int sets = 0;
        for (const CompressorReport& r : c.compressors) {
            if (r.entry.family != &f) continue;
            for (const SetReport& set : r.sets) {
                ++sets;
                q = std::max(q, set.fit.capacity);
                p = std::max(p, set.fit.power);
                i = std::max(i, set.fit.current);
                // Kind 4 sets keep a mass-flow deviation in this field, so only the other kinds
                // enter the intermediate temperature column.
                if (set.kind != 4) h = std::max(h, set.fit.intermediateK);
                vq = std::max(vq, set.verified.capacity);
                vp = std::max(vp, set.verified.power);
            }
        }
        s += fmt::format("  {:>3} {:<36} {:>4} {:>5} {:>8.2f}% {:>8.2f}% {:>8.2f}% {:>8.2f}% {:>8.2f}%{}\n", f.code, f.name,
                         f.rating.kind, sets, 100 * q, 100 * p, 100 * i, 100 * vq, 100 * vp,
                         h > 0 ? fmt::format("  intermediate {:.2f} K", h) : "");
        worstQ = std::max(worstQ, q);
        worstP = std::max(worstP, p);
        worstI = std::max(worstI, i);
        worstH = std::max(worstH, h);
        readQ = std::max(readQ, vq);
        readP = std::max(readP, vp);
    }
    // Deviations are fractions printed as percent, e.g. 0.0123 reads 1.23 %; the intermediate
    // temperature is printed in kelvin as stored.
    s += fmt::format("  whole range: capacity {:.2f} %, power {:.2f} %, current {:.2f} %, intermediate temperature "
                     "{:.2f} K; read back: capacity {:.2f} %, power {:.2f} % (bounds {:.1f} %, {:.1f} %, {:.1f} %, "
                     "{:.1f} K)\n",
                     100 * worstQ, 100 * worstP, 100 * worstI, worstH, 100 * readQ, 100 * readP,
                     100 * source.bounds.capacity, 100 * source.bounds.power, 100 * source.bounds.current,
                     source.bounds.intermediateK);
    return s;
}

// One line per compressor record, with the worst value of each column over that record's sets.
std::string ModelFitLines(const CompiledCatalogue& c) {
    std::string s = fmt::format("  {:>4} {:<10} {:<11} {:<14} {:>4} {:>9} {:>9} {:>9} {:>9} {:>9}\n", "id", "model",
                                "refrigerant", "supply", "sets", "capacity", "power", "current", "read cap", "read pow");
    for (const CompressorReport& r : c.compressors) {
        double q = 0, p = 0, i = 0, vq = 0, vp = 0;
        for (const SetReport& set : r.sets) {
            q = std::max(q, set.fit.capacity);
            p = std::max(p, set.fit.power);
            i = std::max(i, set.fit.current);
            vq = std::max(vq, set.verified.capacity);
            vp = std::max(vp, set.verified.power);
        }
        s += fmt::format("  {:>4} {:<10} {:<11} {:<14} {:>4} {:>8.2f}% {:>8.2f}% {:>8.2f}% {:>8.2f}% {:>8.2f}%\n",
                         r.entry.id, r.entry.model->name, r.entry.refrigerant->name, r.entry.supply->name,
                         r.sets.size(), 100 * q, 100 * p, 100 * i, 100 * vq, 100 * vp);
    }
    return s;
}

std::string FitReportJson(const CompiledCatalogue& c, const CatalogueSource& source) {
    nlohmann::json j;
    j["provenance"] = source.provenance;
    j["databaseDate"] = source.databaseDateText;
    j["bounds"] = {{"capacity", source.bounds.capacity},
                   {"power", source.bounds.power},
                   {"current", source.bounds.current},
                   {"intermediateK", source.bounds.intermediateK}};
    nlohmann::json list = nlohmann::json::array();
    for (const CompressorReport& r : c.compressors) {
        nlohmann::json sets = nlohmann::json::array();
        for (const SetReport& s : r.sets)
            sets.push_back({{"index", s.index},
                            {"step", std::string(1, static_cast<char>('A' + s.step))},
                            {"kind", s.kind},
                            {"points", s.fit.points},
                            {"capacity", s.fit.capacity},
                            {"power", s.fit.power},
                            {"current", s.fit.current},
                            {"intermediate", s.fit.intermediateK},
                            {"forms", s.fit.forms},
                            {"readCapacity", s.verified.capacity},
                            {"readPower", s.verified.power}});
        list.push_back({{"id", r.entry.id},
                        {"name", r.entry.model->name},
                        {"family", r.entry.family->code},
                        {"refrigerant", r.entry.refrigerant->name},
                        {"supply", r.entry.supply->code},
                        {"sets", sets}});
    }
    j["compressors"] = list;
    // Indented by one space per level.
    return j.dump(1);
}

}  // namespace kelvra::catalogue
