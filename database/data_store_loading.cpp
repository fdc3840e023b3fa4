// Loading the product database: the record files read in order, each object built, linked to
// the objects it refers to, and every problem noted in words.

#include "data_store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "language_texts.hpp"
#include "model_text.hpp"
#include "rating_set_loading.hpp"
#include "data_store_internal.hpp"

namespace kelvra {

using namespace store_detail;

// The order follows what each step looks up: the header gives the date that each required file is
// checked against, plus the refrigerants and families. Supplies come before compressors, headings
// before technical data and accessories, and compressors before units. Correction groups come
// before valves, envelope points before rating sets, and rating sets before speed data and
// linking.
void TdataStore::Loader::Run() {
    ReadHeader();
    // A missing database, from a wrong format code or no usable refrigerant, stops the load here,
    // and no other file is opened.
    if (s_.missing_) return;
    ReadSuppliesAndTypes();
    ReadHeadings();
    ReadMotorCodes();
    ReadCompressors();
    ReadUnits();
    ReadTechData(DatabaseFile::CompressorTechData, 'C');
    ReadTechData(DatabaseFile::UnitTechData, 'U');
    ReadAccessories();
    ReadControls();
    // The rating steps run only if every earlier required file read without error and with the
    // right date, since they index into objects built from those files.
    if (s_.valid_) {
        ReadEnvelopePoints();
        ReadRatingSets();
        ReadSpeedData();
        LinkCompressors();
    }
    // Checked again because a fault while reading envelope points or rating sets clears the flag;
    // linking only drops compressors and leaves the flag alone.
    if (s_.valid_) ReadCustomFamilies();
    // Drawings are read even from an invalid database; their file is optional.
    ReadDrawings();
}

// Record 0 holds the format code and the database date. The other records are families (kinds C,
// H, U, V) or refrigerants (marker R), and records that are neither are passed over.
void TdataStore::Loader::ReadHeader() {
    const RecordFile file = Open(DatabaseFile::Header);
    NoteError(file, DatabaseFile::Header, false);
    if (file.Count() > 0) {
        const HeaderRow first = HeaderRow::FromBytes(file.Record(0));
        // A wrong code marks the database missing, yet the date below is still taken from the same
        // record.
        if (first.code != kDatabaseFormatCode) {
            s_.Problem(fmt::format("{}: format code {} is not {}",
                                   DatabaseFileName(DatabaseFile::Header), first.code,
                                   kDatabaseFormatCode));
            s_.missing_ = true;
            s_.valid_ = false;
        }
        // CheckDate compares each required file's header date with this value, so it must be set
        // before any OpenRequired call.
        s_.date_ = static_cast<double>(first.value);
        s_.versionLabel_ = DatabaseVersionLabelFor(s_.date_);
    }

    if (!s_.missing_) {
        Guarded(DatabaseFile::Header, false, [&] {
            for (std::size_t i = 1; i < file.Count(); ++i) {
                const RecordBytes record = file.Record(i);
                const HeaderRow row = HeaderRow::FromBytes(record);
                if (row.kind == 'C' || row.kind == 'H' || row.kind == 'U' || row.kind == 'V') {
                    TFamily family = FamilyFromRecord(record);
                    // Rounding applies here: a category of 8.6 rounds to 9 and the family is left
                    // out, while 9.5 rounds to 10 and stays.
                    if (CategoryIs(family.category, 9) || CategoryIs(family.category, 19)) continue;
                    s_.families_.push_back(std::make_unique<TFamily>(std::move(family)));
                } else if (row.marker == 'R') {
                    auto refrigerant =
                        std::make_unique<Trefrigerant>(row.name, row.code, row.kind, row.value);
                    if (!refrigerant->initialised) {
                        // Its property library is missing or does not know it: the rest of
                        // the database cannot be trusted to work.
                        s_.Problem(fmt::format(
                            "{}: refrigerant {} (code {}) cannot be used: its property library "
                            "is not loaded or does not know it",
                            DatabaseFileName(DatabaseFile::Header), refrigerant->name, row.code));
                        s_.valid_ = false;
                        // Reading stops at the first unusable refrigerant, so the families and
                        // refrigerants after it are not loaded, while those before it stay.
                        break;
                    }
                    s_.refrigerants_.push_back(std::move(refrigerant));
                }
            }
        });
    }

    // The families of the user's heat pumps.
    struct BuiltIn {
        const char* name;
        std::int16_t code;
        float category;
    };
    // These are added after the file's families whatever the header held, even when the database
    // is missing; codes 70 to 73 with categories 1 and 11.
    constexpr BuiltIn kHeatPumpFamilies[] = {
        {"My Brine/Water Heat Pumps", 70, 1.0f},
        {"Models Series B1", 71, 1.0f},
        {"My Air/Water Heat Pumps", 72, 11.0f},
        {"Models Series A1", 73, 11.0f},
    };
    for (const BuiltIn& b : kHeatPumpFamilies) {
        auto family = std::make_unique<TFamily>();
        family->SetName(b.name);
        family->code = b.code;
        family->kind = TFamily::kHeatPump;
        family->subLetter = 'C';
        family->category = b.category;
        s_.families_.push_back(std::move(family));
    }

    // With no refrigerant nothing can be rated. The message is skipped when a wrong format code
    // was already reported, so the problem is noted once.
    if (s_.refrigerants_.empty()) {
        if (!s_.missing_) {
            s_.Problem(fmt::format("{}: the database names no usable refrigerant",
                                   DatabaseFileName(DatabaseFile::Header)));
        }
        s_.missing_ = true;
    }
}

// Record 0 is the header; every other record is either a supply or, failing that test, an envelope
// type.
void TdataStore::Loader::ReadSuppliesAndTypes() {
    const DatabaseFile which = DatabaseFile::SuppliesAndTypes;
    const RecordFile file = OpenRequired(which);
    // Alternatives are linked only after all records are read, so an alternative listed later in
    // the file is still found; an alternative id of 0 means none.
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            const RecordBytes record = file.Record(i);
            if (IsSupplyRecord(record)) {
                s_.supplies_.push_back(std::make_unique<TSupply>(SupplyFromRecord(record)));
            } else {
                s_.envelopeTypes_.emplace_back(record);
            }
        }
        // each type's alternative by its id (the list does not change after loading)
        for (TenvObj& type : s_.envelopeTypes_)
            type.alternative = type.AlternativeId() != 0 ? FindLastEnvelopeType(s_.envelopeTypes_, type.AlternativeId()) : nullptr;
    });
}

// Unlike the required files, the headings file gets no date check, but a reading error still
// clears the valid flag.
void TdataStore::Loader::ReadHeadings() {
    const DatabaseFile which = DatabaseFile::Headings;
    const RecordFile file = Open(which);
    NoteError(file, which, false);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            s_.headings_.push_back(std::make_unique<TTecHeadObj>(file.Record(i)));
        }
    });
}

// Every record after the header becomes one motor code, kept in file order.
void TdataStore::Loader::ReadMotorCodes() {
    const DatabaseFile which = DatabaseFile::MotorCodes;
    const RecordFile file = OpenRequired(which);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            s_.motorCodes_.push_back(std::make_unique<TmotorObj>(file.Record(i)));
        }
    });
}

// A row is dropped without a message when it has no rating data set A, or when its refrigerant or
// supply code matches nothing loaded from the header or the supplies file.
void TdataStore::Loader::ReadCompressors() {
    const DatabaseFile which = DatabaseFile::Compressors;
    const RecordFile file = OpenRequired(which);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            const CompressorRow row = CompressorRow::FromBytes(file.Record(i));
            if (row.ratingSetA == 0) continue;
            Trefrigerant* refrigerant = s_.FindRefrigerant(row.refrigerantCode);
            if (refrigerant == nullptr) continue;
            const TSupply* supply = s_.FindSupply(row.supplyCode);
            if (supply == nullptr) continue;

            auto comp = std::make_unique<TComp>();
            comp->SetName(TrimText(row.name));
            comp->key = row.id;
            comp->modelLetter = row.letter;
            comp->familyNumber = row.familyCode;
            comp->refrigerantNumber = row.refrigerantCode;
            comp->refrigerant = refrigerant;
            comp->supply = supply;
            comp->supplyNumber = row.supplyCode;
            // The family is null when no compressor family has the code; the compressor is kept
            // anyway.
            comp->family = s_.FindFamily(row.familyCode, TFamily::kCompressor);
            comp->motorCodes = row.motorCodes;
            comp->capacityFactor = row.capacityFactor;
            comp->powerFactorMultiplier = row.powerFactor;
            const RatingByte rating = DecodeRatingByte(row.ratingByte);
            comp->showsHeatingCapacity = rating.heating;

            // The raw keys are kept by the compressor's address for the unit and linking steps.
            // The address holds because each compressor lives in its own heap object while the
            // list grows.
            CompressorRecordData data;
            data.secondNumber = row.secondNumber;
            data.massFlowFactor = row.massFlowFactor;
            data.rKey = row.rKey;
            data.mKey = row.mKey;
            data.drawingNumber = row.drawingNumber;
            data.applicationMask = row.applicationMask;
            data.ratingClass = rating.ratingClass;
            data.ratingSetA = row.ratingSetA;
            data.ratingSetB = row.ratingSetB;
            data.ratingSetC = row.ratingSetC;
            // This running maximum sizes the rating-set table: with sets 5, 12 and 0 on one row
            // and 7 on another, it ends at 12 and the table gets 13 slots.
            s_.highestSetIndex_ = std::max({s_.highestSetIndex_, int{row.ratingSetA},
                                            int{row.ratingSetB}, int{row.ratingSetC}});
            s_.compressorData_.emplace(comp.get(), data);
            s_.compressors_.push_back(std::move(comp));
        }
    });
}

// Each unit row is built on an already loaded compressor, from which it takes its refrigerant,
// supply and application mask.
void TdataStore::Loader::ReadUnits() {
    const DatabaseFile which = DatabaseFile::CondensingUnits;
    const RecordFile file = OpenRequired(which);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            const CondensingUnitRow row = CondensingUnitRow::FromBytes(file.Record(i));
            // The last compressor with the id whose letter is 'C' or the unit's own.
            TComp* comp = nullptr;
            // Searching from the end makes the latest matching compressor win, and letter 'C' fits
            // a unit of any letter. Example: with id 7 loaded as 'C' then 'E', a unit 'E' gets the
            // 'E' compressor and a unit 'F' gets the 'C' one.
            for (auto it = s_.compressors_.rbegin(); it != s_.compressors_.rend(); ++it) {
                TComp& candidate = **it;
                if (candidate.key == row.compressorId &&
                    (candidate.modelLetter == 'C' || candidate.modelLetter == row.letter)) {
                    comp = &candidate;
                    break;
                }
            }
            // Units whose compressor was not loaded are dropped without a message.
            if (comp == nullptr) continue;
            // Every compressor in the list got its entry when it was read, and entries are only
            // erased later, when linking removes a compressor.
            const CompressorRecordData& compData = s_.compressorData_.at(comp);

            auto unit = std::make_unique<Tunit>();
            unit->SetName(TrimText(row.name));
            unit->compressor = comp;
            unit->compressorName = comp->name;
            unit->refrigerantNumber = comp->refrigerantNumber;
            unit->refrigerant = comp->refrigerant;
            unit->applicationMask = compData.applicationMask;
            unit->supply = comp->supply;
            unit->key = row.id;
            unit->familyNumber = row.familyCode;
            unit->family = s_.FindFamily(row.familyCode, TFamily::kCondensingUnit);
            unit->modelLetter = row.letter;
            unit->condenserRating = row.condenserCoefficient;
            unit->fanPower = row.fanPower;
            unit->maxCondensingPressure = row.maxCondensingPressure;
            unit->drawingNumber = row.drawingNumber;
            unit->ratingClass = row.ratingClass;
            unit->motorCodes = row.motorCodes;
            unit->compressorId = row.compressorId;
            // Units of network families go into network groups instead of the plain unit list.
            if (IsNetworkFamily(row.familyCode)) {
                AddNetworkUnit(std::move(unit));
            } else {
                s_.units_.push_back(std::move(unit));
            }
        }
    });
}

void TdataStore::Loader::AddNetworkUnit(std::unique_ptr<Tunit> unit) {
    // An application mask of 0 is read as 3.
    if (unit->applicationMask == 0) unit->applicationMask = 3;

    // Base name: up to the second hyphen; suffix: between the second and the third. The first
    // character is never taken as a hyphen.
    const std::string& name = unit->name;
    std::array<std::size_t, 3> hyphen{std::string::npos, std::string::npos, std::string::npos};
    std::size_t found = 0;
    // Example: in "AB-12-NLO-X" the hyphens at 2, 5 and 9 give base "AB-12" and suffix "NLO".
    // "AB-12-NO" has only two hyphens, so its suffix is empty and the unit joins its group without
    // a slot.
    for (std::size_t i = 1; i < name.size() && found < hyphen.size(); ++i) {
        if (name[i] == '-') hyphen[found++] = i;
    }
    const std::string base = found >= 2 ? name.substr(0, hyphen[1]) : name;
    const std::string suffix =
        found >= 3 ? name.substr(hyphen[1] + 1, hyphen[2] - hyphen[1] - 1) : std::string();

    // A unit without a compressor counts as supply code 0.
    const std::int32_t supplyCode =
        unit->compressor != nullptr ? unit->compressor->supplyNumber : 0;
    TnetObj* group = nullptr;
    // A unit joins an existing group when refrigerant code, supply code and base name match, the
    // name ignoring ASCII case.
    for (const auto& candidate : s_.networkGroups_) {
        if (candidate->refrigerantCode == unit->refrigerantNumber &&
            candidate->supplyCode == supplyCode && EqualsIgnoringCase(candidate->name, base)) {
            group = candidate.get();
            break;
        }
    }
    if (group == nullptr) {
        auto created = std::make_unique<TnetObj>();
        created->name = base;
        created->refrigerantCode = unit->refrigerantNumber;
        created->supplyCode = supplyCode;
        // The flags come from the base as spelled by the unit that creates the group, and this
        // search is case-sensitive.
        created->dFlag = base.find('D') != std::string::npos ? 1 : 0;
        created->tFlag = base.find('T') != std::string::npos ? 1 : 0;
        group = created.get();
        s_.networkGroups_.push_back(std::move(created));
    }

    // The address is taken before the unit moves into the list, and the heap object does not move,
    // so the slot stays valid. A later unit with the same suffix overwrites the slot; any other
    // suffix fills no slot and leaves master unset here.
    Tunit* placed = unit.get();
    if (suffix == "NLO") {
        group->masters[TnetObj::kMasterOneSlave] = placed;
        placed->master = true;
    } else if (suffix == "NO") {
        group->masters[TnetObj::kMasterSeveralSlaves] = placed;
        placed->master = true;
    } else if (suffix == "NL") {
        group->slaves[TnetObj::kSlaveOfOne] = placed;
    } else if (suffix == "N") {
        group->slaves[TnetObj::kSlaveOfSeveral] = placed;
    }
    // Every network unit is kept here whether or not it filled a slot; the groups only point into
    // this list.
    s_.networkUnits_.push_back(std::move(unit));
}

// Compressors use the pair of lists at 0 and units the pair at 1. Within a pair, list 0 takes
// items whose heading group is E and list 1 those whose group is M, in either case.
void TdataStore::Loader::ReadTechData(DatabaseFile which, char productKind) {
    const RecordFile file = OpenRequired(which);
    auto& lists = s_.techData_[productKind == 'U' ? 1 : 0];
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            auto item =
                std::make_unique<TTecObj>(TTecObj::FromTechRecord(file.Record(i), productKind));
            item->ResolveHeading(std::span<const std::unique_ptr<TTecHeadObj>>(s_.headings_));
            // Items whose heading is not among the loaded headings, or whose group is neither E
            // nor M, are dropped without a message.
            if (item->heading == nullptr) continue;
            const char group = item->heading->group;
            if (group == 'E' || group == 'e') {
                lists[0].push_back(std::move(item));
            } else if (group == 'M' || group == 'm') {
                lists[1].push_back(std::move(item));
            }
        }
    });
}

void TdataStore::Loader::ReadAccessories() {
    const DatabaseFile which = DatabaseFile::Accessories;
    const RecordFile file = Open(which);
    NoteError(file, which, false);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            auto item = std::make_unique<TTecObj>(TTecObj::FromAccessoryRecord(file.Record(i)));
            item->ResolveHeading(std::span<const std::unique_ptr<TTecHeadObj>>(s_.headings_));
            if (item->heading == nullptr) continue;
            const int kind = KindIndex(item->productKind);
            if (kind < 0) continue;
            if (item->listLetter == 'I') {
                s_.accessories_[static_cast<std::size_t>(kind)][0].push_back(std::move(item));
            } else if (item->listLetter == 'O') {
                s_.accessories_[static_cast<std::size_t>(kind)][1].push_back(std::move(item));
            }
        }
    });
}

// Three files are read in order: correction groups, then valves that point at those groups, then
// the controls' technical data.
void TdataStore::Loader::ReadControls() {
    {
        const DatabaseFile which = DatabaseFile::OrdaCorrections;
        const RecordFile file = OpenRequired(which);
        Guarded(which, false, [&] {
            TordaObj* current = nullptr;
            for (std::size_t i = 1; i < file.Count(); ++i) {
                const RecordBytes record = file.Record(i);
                const std::int16_t id = TordaObj::GroupIdOf(record);
                // A new group starts when there is no current group or when the record's id
                // differs from the current group's, so one group's records must be adjacent in the
                // file.
                if (current == nullptr || current->id != id) {
                    s_.ordaGroups_.push_back(std::make_unique<TordaObj>());
                    current = s_.ordaGroups_.back().get();
                }
                current->AddRecord(record);
            }
        });
    }
    {
        const DatabaseFile which = DatabaseFile::OrdaModels;
        const RecordFile file = OpenRequired(which);
        Guarded(which, false, [&] {
            for (std::size_t i = 1; i < file.Count(); ++i) {
                const OrdaModelRow row = OrdaModelRow::FromBytes(file.Record(i));
                Trefrigerant* refrigerant = s_.FindRefrigerant(row.refrigerantCode);
                if (refrigerant == nullptr) continue;
                const TordaObj* group = nullptr;
                // Searched from the end, so when several groups share an id, the last one wins;
                // valves whose refrigerant or group is not found are dropped.
                for (auto it = s_.ordaGroups_.rbegin(); it != s_.ordaGroups_.rend(); ++it) {
                    if ((*it)->id == static_cast<std::int16_t>(row.groupId)) {
                        group = it->get();
                        break;
                    }
                }
                if (group == nullptr) continue;
                auto valve = std::make_unique<Tvalve>();
                valve->SetName(TrimText(row.name));
                // The second name is trimmed first, then cut to the valve's fixed number of
                // characters.
                valve->secondName =
                    CutToCharacters(TrimText(row.secondName), Tvalve::kSecondNameLength);
                valve->key = row.id;
                valve->familyNumber = row.familyCode;
                valve->family = s_.FindFamily(row.familyCode, TFamily::kControls);
                valve->refrigerantNumber = row.refrigerantCode;
                valve->refrigerant = refrigerant;
                valve->correctionGroup = group;
                valve->nominalCapacity = row.nominalCapacity;
                valve->secondValue = row.secondValue;
                valve->drawingNumber = row.drawingNumber;
                s_.valves_.push_back(std::move(valve));
            }
        });
    }
    {
        const DatabaseFile which = DatabaseFile::OrdaTechData;
        const RecordFile file = OpenRequired(which);
        Guarded(which, false, [&] {
            for (std::size_t i = 1; i < file.Count(); ++i) {
                s_.ordaTech_.push_back(std::make_unique<TordaTech>(file.Record(i)));
            }
        });
    }
}

void TdataStore::Loader::ReadEnvelopePoints() {
    const DatabaseFile which = DatabaseFile::EnvelopePoints;
    const RecordFile file = OpenRequired(which);
    Guarded(which, false, [&] {
        std::vector<TenvPoint> points;
        points.reserve(file.Count());
        for (std::size_t i = 1; i < file.Count(); ++i) {
            TenvPoint point(file.Record(i));
            // Points without usable coordinates are left out before sorting.
            if (point.HasUsableCoordinates()) points.push_back(point);
        }
        // Grouped by rating data set, in file order within a set: each set then takes its
        // points from one run of the list.
        std::stable_sort(points.begin(), points.end(), [](const TenvPoint& a, const TenvPoint& b) {
            return a.setIndex < b.setIndex;
        });
        s_.envelopePoints_ = std::move(points);
    });
}

// The table is sized from the highest set index that any compressor named, and slot 0 stays
// unused. It is reset before the file opens, so after a reading error it holds only empty slots.
void TdataStore::Loader::ReadRatingSets() {
    const DatabaseFile which = DatabaseFile::RatingSets;
    s_.ratingSets_.clear();
    s_.ratingSets_.resize(static_cast<std::size_t>(s_.highestSetIndex_) + 1);
    const RecordFile file = OpenRequired(which);
    const EnvelopeTypeLookup types = [this](std::int32_t id) { return s_.FindEnvelopeType(id); };
    std::span<TenvPoint> points(s_.envelopePoints_);
    Guarded(which, false, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            const RecordBytes record = file.Record(i);
            // The first two bytes of a record give its set index.
            const std::uint16_t index = LoadU16(record.data());
            // A record is kept only for indices 1 up to the highest named by a compressor, and
            // only the first record for an index. With a highest index of 12, records for 0 or 13
            // and a second record for 4 are skipped.
            if (index < 1 || index > s_.highestSetIndex_ || s_.ratingSets_[index]) continue;
            auto set = std::make_unique<TcrateObj>(record);
            // The points are sorted by set index, so the two binary searches find the run
            // belonging to this set; a set with no points gets an empty span.
            const auto first = std::lower_bound(
                points.begin(), points.end(), index,
                [](const TenvPoint& p, std::uint16_t value) { return p.setIndex < value; });
            const auto last = std::upper_bound(
                first, points.end(), index,
                [](std::uint16_t value, const TenvPoint& p) { return value < p.setIndex; });
            // The points are handed to the set before the type lookup is used on it.
            DistributeEnvelopePoints(*set, std::span<TenvPoint>(first, last));
            RemoveIncompleteEnvelopes(*set, types);
            s_.ratingSets_[index] = std::move(set);
        }
    });
}

// An optional file: its absence is no problem, and a reading error or fault is noted without
// clearing the valid flag.
void TdataStore::Loader::ReadSpeedData() {
    const DatabaseFile which = DatabaseFile::SpeedData;
    const RecordFile file = Open(which);
    if (!file.Found()) return;  // a database without variable-speed data
    NoteError(file, which, true);
    Guarded(which, true, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            const RecordBytes record = file.Record(i);
            const std::uint16_t index = VariableSpeedRecordIndex(record);
            // Records naming a set that was not loaded are passed over.
            if (TcrateObj* set = s_.RatingSet(index)) AttachVariableSpeedRecord(*set, record);
        }
    });
}

// Network slots are cleared before the units are erased, because the slots point at units owned by
// the network list and would dangle once erase_if frees them.
void TdataStore::Loader::RemoveCompressor(std::size_t i) {
    TComp* comp = s_.compressors_[i].get();
    // Units built on the compressor go with it: nothing may keep pointing at a freed model.
    auto builtOn = [comp](const std::unique_ptr<Tunit>& unit) { return unit->compressor == comp; };
    for (const auto& group : s_.networkGroups_) {
        for (Tunit*& slot : group->masters) {
            if (slot != nullptr && slot->compressor == comp) slot = nullptr;
        }
        for (Tunit*& slot : group->slaves) {
            if (slot != nullptr && slot->compressor == comp) slot = nullptr;
        }
    }
    std::erase_if(s_.units_, builtOn);
    std::erase_if(s_.networkUnits_, builtOn);
    // The data entry goes while its key still names the live compressor, then the compressor
    // itself. Erasing shifts each later compressor down one place.
    s_.compressorData_.erase(comp);
    s_.compressors_.erase(s_.compressors_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Walks from the end, so removing compressor i shifts only compressors already visited.
void TdataStore::Loader::LinkCompressors() {
    for (std::size_t i = s_.compressors_.size(); i-- > 0;) {
        TComp& comp = *s_.compressors_[i];
        const CompressorRecordData& data = s_.compressorData_.at(&comp);
        TcrateObj* setA = s_.RatingSet(data.ratingSetA);
        // A missing set A drops the compressor along with every unit built on it, without clearing
        // the valid flag. Sets B and C may be missing and stay null.
        if (setA == nullptr) {
            s_.Problem(fmt::format(
                "{}: compressor {} is left out: its rating data set {} is "
                "missing",
                DatabaseFileName(DatabaseFile::Compressors), comp.name, data.ratingSetA));
            RemoveCompressor(i);
            continue;
        }
        comp.ratingSetA = setA;
        comp.ratingSetB = s_.RatingSet(data.ratingSetB);
        comp.ratingSetC = s_.RatingSet(data.ratingSetC);
        // This runs once per compressor, so a set shared by several compressors gets the call once
        // for each of them.
        FinishSetForCompressor(*setA, comp.refrigerantNumber, comp.familyNumber);
    }
}

// Runs only with a custom-family source. An exception from that source is noted without clearing
// the valid flag, and then no custom family is loaded.
void TdataStore::Loader::ReadCustomFamilies() {
    if (s_.sources_.customFamilies == nullptr) return;
    std::vector<CustomFamilyRecord> records;
    try {
        records = s_.sources_.customFamilies->CustomFamilies();
    } catch (const std::exception& e) {
        s_.Problem(fmt::format("custom families: {}", e.what()));
        return;
    }
    for (const CustomFamilyRecord& record : records) {
        // Records without a name are skipped.
        if (record.name.empty()) continue;
        auto family = std::make_unique<TcustFam>(record.name);
        family->kind = record.kind;
        family->category = static_cast<float>(record.category);
        for (const std::int32_t id : record.memberIds) {
            const TCModel* member = nullptr;
            // Finds the first model whose key equals the id. Kinds C and H both search
            // compressors, kinds other than C, H, U and P get no members, and ids not found are
            // left out.
            auto first = [id](const auto& list) -> const TCModel* {
                for (const auto& model : list) {
                    if (model->key == id) return model.get();
                }
                return nullptr;
            };
            if (record.kind == 'C' || record.kind == 'H') {
                member = first(s_.compressors_);
            } else if (record.kind == 'U') {
                member = first(s_.units_);
            } else if (record.kind == 'P') {
                member = first(s_.heatPumps_);
            }
            if (member != nullptr) family->AddMember(member);
        }
        // heat pumps come from their own file, read after the database
        if (record.kind == 'P') s_.heatPumpMemberIds_.emplace_back(family.get(), record.memberIds);
        s_.customFamilies_.push_back(std::move(family));
    }
}

// Drawings whose kind is unknown or other than C, U or V are dropped; the rest are filed per kind.
void TdataStore::Loader::ReadDrawings() {
    const DatabaseFile which = DatabaseFile::Drawings;
    const RecordFile file = Open(which);
    if (!file.Found()) return;  // a database without drawings
    NoteError(file, which, true);
    Guarded(which, true, [&] {
        for (std::size_t i = 1; i < file.Count(); ++i) {
            auto drawing = std::make_unique<Tdrawing>(file.Record(i));
            const int kind = KindIndex(drawing->productKind);
            if (!drawing->HasKnownKind() || kind < 0) continue;
            s_.drawings_[static_cast<std::size_t>(kind)].push_back(std::move(drawing));
        }
    });
}

// --- the store ---

}  // namespace kelvra
