// The product database in memory: its creation, loading (data_store_loading.cpp), the look-ups
// of its objects, the user's heat pumps and custom families. Candidate queries are in
// data_store_candidates.cpp, technical data, drawings and captions in data_store_texts.cpp.

#include "data_store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "language_texts.hpp"
#include "model_text.hpp"
#include "data_store_internal.hpp"
#include "rating_set_loading.hpp"

namespace kelvra {

namespace store_detail {

// One label is shared by every store in the process. LoadDatabase sets it and DatabaseVersionLabel
// returns it, so the store loaded last decides what is shown.
std::string& CurrentVersionLabel() {
    static std::string label;
    return label;
}

// Only ASCII letters are changed. Other bytes, including those of non-ASCII letters, must match
// exactly.
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The sizes are compared first, so strings of different lengths never match. For example, "r404a"
// equals "R404A".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// Year and month of a day number counted from 30 December 1899; false outside the years
// 1..9999.
bool YearAndMonth(double date, int& year, int& month) {
    if (!std::isfinite(date)) return false;
    const double day = std::trunc(date);
    if (day < -693593.0 || day > 2958465.0) return false;
    // Days since 1 March of the year 0 (proleptic Gregorian calendar); day 25569 is
    // 1 January 1970.
    const long long z = static_cast<long long>(day) - 25569LL + 719468LL;
    // An era is a 400-year cycle of 146097 days. For negative z, subtracting 146096 before the
    // division rounds towards minus infinity instead of towards zero.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The year of the era (0..399) is found after taking out the leap days of the 4-, 100- and
    // 400-year rules.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March (mp 0 is March, 11 is February). The next line turns them into
    // 1..12, and January and February are given the following calendar year.
    const long long mp = (5 * doy + 2) / 153;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    return year >= 1 && year <= 9999;
}

// Categories are compared after rounding to the nearest whole number (halves to even).
bool CategoryIs(float category, double value) {
    // A category of 2.5 matches 2, and 11.4 matches 11. NaN and infinity never match.
    return std::isfinite(category) && std::nearbyint(static_cast<double>(category)) == value;
}

std::optional<std::int32_t> SupplyCodeOf(const TCModel& model) {
    if (model.supply == nullptr) return std::nullopt;
    return model.supply->id;
}

// Turns a product-kind letter of either case into the index of the per-kind arrays: C 0, U 1, V 2.
// Any other letter gives -1, which callers answer with an empty result.
int KindIndex(char kind) {
    switch (kind) {
        case 'C':
        case 'c':
            return 0;
        case 'U':
        case 'u':
            return 1;
        case 'V':
        case 'v':
            return 2;
        default:
            return -1;
    }
}

// Whether a drawing's file name stays inside the drawings folder.
bool IsPlainFileName(std::string_view name) {
    // A name is rejected if it is empty, ".", "..", or holds either slash, so joining it onto the
    // drawings folder cannot name a path outside that folder.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace store_detail

using namespace store_detail;

std::string DatabaseVersionLabelFor(double date) {
    int year = 0;
    int month = 0;
    std::string when = "(00/00)";
    // The month and the year modulo 100, both zero-padded. An unreadable or out-of-range date
    // keeps "(00/00)".
    if (YearAndMonth(date, year, month)) when = fmt::format("({:02}/{:02})", month, year % 100);
    return fmt::format(" 7.7  / {:.0f} {}", std::nearbyint(date), when);
}

const std::string& DatabaseVersionLabel() {
    return CurrentVersionLabel();
}

// Loading happens in the constructor. A load that throws a std::exception does not escape; it
// leaves Valid() false and a message in the problems.
TdataStore::TdataStore(DatabaseSources sources) : sources_(std::move(sources)) {
    LoadDatabase();
}

TdataStore::~TdataStore() {
    Clear();
}

// The pointer lists of deleted families and the kept heat-pump member ids refer to
// customFamilies_, so they go first. The custom families then go before the heat pumps and
// compressors they list.
void TdataStore::Clear() {
    // Users of an object go before the object they point at.
    deletedCustomFamilies_.clear();
    heatPumpMemberIds_.clear();
    customFamilies_.clear();
    heatPumps_.clear();
    for (auto& list : drawings_) list.clear();
    networkGroups_.clear();
    networkUnits_.clear();
    units_.clear();
    valves_.clear();
    compressorData_.clear();
    compressors_.clear();
    ratingSets_.clear();
    envelopePoints_.clear();
    ordaTech_.clear();
    ordaGroups_.clear();
    for (auto& kind : accessories_) {
        for (auto& list : kind) list.clear();
    }
    for (auto& kind : techData_) {
        for (auto& list : kind) list.clear();
    }
    motorCodes_.clear();
    headings_.clear();
    envelopeTypes_.clear();
    supplies_.clear();
    refrigerants_.clear();
    families_.clear();
}

void TdataStore::Problem(std::string text) {
    problems_.push_back(std::move(text));
}

// Every piece of state is reset first, so a reload holds only this load's objects and problems.
void TdataStore::LoadDatabase() {
    Clear();
    valid_ = true;
    missing_ = false;
    date_ = 0;
    versionLabel_.clear();
    problems_.clear();
    highestSetIndex_ = 0;
    try {
        Loader(*this).Run();
    } catch (const std::exception& e) {
        // Every step guards its own file; this only catches what lies between them.
        Problem(fmt::format("loading stopped: {}", e.what()));
        valid_ = false;
    }
    // The shared label is published even after a failed load. It then holds whatever versionLabel_
    // the loader had set before stopping.
    CurrentVersionLabel() = versionLabel_;
    ApplyLanguage();
}

std::span<const std::unique_ptr<TTecObj>> TdataStore::TechData(char productKind, char group) const {
    // Technical data exists only for kinds C and U; kind V gets an empty span. Group E picks slot
    // 0 and group M slot 1.
    const int kind = KindIndex(productKind);
    if (kind < 0 || kind > 1) return {};
    if (group == 'E' || group == 'e') return techData_[static_cast<std::size_t>(kind)][0];
    if (group == 'M' || group == 'm') return techData_[static_cast<std::size_t>(kind)][1];
    return {};
}

std::span<const std::unique_ptr<TTecObj>> TdataStore::Accessories(char productKind,
                                                                  char list) const {
    const int kind = KindIndex(productKind);
    if (kind < 0) return {};
    // Unlike TechData, every kind index 0..2 is accepted here.
    if (list == 'I' || list == 'i') return accessories_[static_cast<std::size_t>(kind)][0];
    if (list == 'O' || list == 'o') return accessories_[static_cast<std::size_t>(kind)][1];
    return {};
}

TcrateObj* TdataStore::RatingSet(int index) const {
    // Slot 0 is never handed out. With six slots, the indices 1..5 are valid.
    if (index < 1 || static_cast<std::size_t>(index) >= ratingSets_.size()) return nullptr;
    return ratingSets_[static_cast<std::size_t>(index)].get();
}

std::span<const std::unique_ptr<Tdrawing>> TdataStore::Drawings(char productKind) const {
    const int kind = KindIndex(productKind);
    if (kind < 0) return {};
    return drawings_[static_cast<std::size_t>(kind)];
}

const CompressorRecordData* TdataStore::CompressorData(const TCModel& model) const {
    const auto it = compressorData_.find(&model);
    return it == compressorData_.end() ? nullptr : &it->second;
}

ModelKeys TdataStore::KeysOf(const TCModel& model) const {
    // Compressor record data is checked before the dynamic casts. Units give their drawing number
    // as both second and third key, valves their own key three times, and any other model its key
    // and two zeros.
    if (const CompressorRecordData* data = CompressorData(model)) {
        return {model.key, data->mKey, data->rKey};
    }
    if (const auto* unit = dynamic_cast<const Tunit*>(&model)) {
        return {unit->key, unit->drawingNumber, unit->drawingNumber};
    }
    if (dynamic_cast<const Tvalve*>(&model) != nullptr) return {model.key, model.key, model.key};
    return {model.key, 0, 0};
}

std::uint16_t TdataStore::ApplicationMask(const TCModel& model) const {
    if (const CompressorRecordData* data = CompressorData(model)) return data->applicationMask;
    if (const auto* unit = dynamic_cast<const Tunit*>(&model)) return unit->applicationMask;
    return 0;
}

int TdataStore::RatingClass(const TCModel& model) const {
    if (const CompressorRecordData* data = CompressorData(model)) return data->ratingClass;
    if (const auto* unit = dynamic_cast<const Tunit*>(&model)) return unit->ratingClass;
    return 0;
}

int TdataStore::DrawingNumber(const TCModel& model) const {
    if (const CompressorRecordData* data = CompressorData(model)) return data->drawingNumber;
    if (const auto* unit = dynamic_cast<const Tunit*>(&model)) return unit->drawingNumber;
    if (const auto* valve = dynamic_cast<const Tvalve*>(&model)) return valve->drawingNumber;
    return 0;
}

// --- look-ups ---

Trefrigerant* TdataStore::FindRefrigerant(std::int32_t code) const {
    for (const auto& refrigerant : refrigerants_) {
        if (refrigerant->id == code) return refrigerant.get();
    }
    return nullptr;
}

Trefrigerant* TdataStore::FindRefrigerantByName(std::string_view name) const {
    for (const auto& refrigerant : refrigerants_) {
        if (EqualsIgnoringCase(refrigerant->name, name)) return refrigerant.get();
    }
    return nullptr;
}

const TSupply* TdataStore::FindSupply(std::int32_t code) const {
    for (const auto& supply : supplies_) {
        if (supply->id == code) return supply.get();
    }
    return nullptr;
}

const TFamily* TdataStore::FindFamily(std::int32_t code, char kind) const {
    for (const auto& family : families_) {
        if (family->code != code) continue;
        // A family of kind kHeatPumpCompressor is also found when 'C' is asked for. The first
        // match in load order wins.
        if (family->kind == kind || (family->kind == TFamily::kHeatPumpCompressor && kind == 'C')) {
            return family.get();
        }
    }
    return nullptr;
}

const TenvObj* TdataStore::FindEnvelopeType(std::int32_t id) const {
    return FindLastEnvelopeType(envelopeTypes_, id);
}

const TmotorObj* TdataStore::FindMotorCode(std::int32_t id) const {
    for (const auto& motor : motorCodes_) {
        if (motor->Id() == id) return motor.get();
    }
    return nullptr;
}

const TmotorObj* TdataStore::NextMotorCode(const std::array<std::uint8_t, 20>& slots,
                                           int& position) const {
    // The position advances even when nothing is found. A zero slot, an unknown id or a position
    // outside 0..19 all give nullptr; for example, position 19 reads the last slot and leaves
    // position at 20.
    const int at = position;
    ++position;
    if (at < 0 || at >= static_cast<int>(slots.size())) return nullptr;
    const std::uint8_t id = slots[static_cast<std::size_t>(at)];
    if (id == 0) return nullptr;
    return FindMotorCode(id);
}

// --- candidate queries ---

TCModel& TdataStore::AddHeatPump(std::unique_ptr<TCModel> heatPump) {
    // A null pointer throws. The reference returned stays valid until the heat pumps are cleared,
    // because the vector moves the owning pointers, not the objects.
    if (!heatPump) throw std::invalid_argument("no heat pump to add");
    heatPumps_.push_back(std::move(heatPump));
    return *heatPumps_.back();
}

void TdataStore::ClearHeatPumps() {
    // The heat-pump members as they are now (the run's changes too) are kept by their place in
    // the file, to be found again in the heat pumps read next and stored even without any.
    for (const auto& family : customFamilies_) {
        // Only heat-pump families are kept, and only while heat pumps are loaded. With none
        // loaded, the ids kept earlier are left untouched.
        if (family->kind != TFamily::kHeatPump || heatPumps_.empty()) continue;
        std::vector<std::int32_t> ids;
        for (const TCModel* member : family->Members())
            if (member != nullptr) ids.push_back(member->key);
        // Each family has at most one entry: it is replaced if present, otherwise appended.
        auto kept = std::find_if(heatPumpMemberIds_.begin(), heatPumpMemberIds_.end(),
                                 [&](const auto& entry) { return entry.first == family.get(); });
        if (kept != heatPumpMemberIds_.end()) kept->second = std::move(ids);
        else heatPumpMemberIds_.emplace_back(family.get(), std::move(ids));
    }
    // Custom families may list heat pumps: they must not keep pointing at freed ones.
    for (const auto& family : customFamilies_) {
        // Every loaded pump is removed from every custom family, whatever the family's kind.
        for (const auto& pump : heatPumps_) family->RemoveMember(pump.get());
    }
    heatPumps_.clear();
}

TcustFam& TdataStore::AddCustomFamily(std::unique_ptr<TcustFam> family) {
    if (!family) throw std::invalid_argument("no custom family to add");
    customFamilies_.push_back(std::move(family));
    return *customFamilies_.back();
}

void TdataStore::MarkCustomFamilyDeleted(const TcustFam& family) {
    // A family marked twice is recorded once. A family this store does not own is not recorded at
    // all.
    if (IsCustomFamilyDeleted(family)) return;
    for (const auto& own : customFamilies_) {
        if (own.get() == &family) {
            deletedCustomFamilies_.push_back(&family);
            return;
        }
    }
}

bool TdataStore::IsCustomFamilyDeleted(const TcustFam& family) const {
    return std::find(deletedCustomFamilies_.begin(), deletedCustomFamilies_.end(), &family) !=
           deletedCustomFamilies_.end();
}

std::vector<CustomFamilyRecord> TdataStore::CustomFamiliesToSave() const {
    std::vector<CustomFamilyRecord> out;
    for (const auto& family : customFamilies_) {
        if (IsCustomFamilyDeleted(*family)) continue;
        CustomFamilyRecord record;
        record.name = family->name;
        record.kind = family->kind;
        // The category is rounded to the nearest whole number and clamped to ±1e6, so the cast to
        // int stays in range. For example, 11.0 gives 11, and NaN gives 9.
        record.category =
            std::isfinite(family->category)
                ? static_cast<int>(
                      std::clamp(std::nearbyint(static_cast<double>(family->category)), -1e6, 1e6))
                : 9;
        for (const TCModel* member : family->Members()) {
            if (member != nullptr) record.memberIds.push_back(member->key);
        }
        // heat pumps not read (no heat-pump file): their members as they were stored
        if (family->kind == TFamily::kHeatPump && heatPumps_.empty())
            for (const auto& [kept, ids] : heatPumpMemberIds_)
                if (kept == family.get()) record.memberIds = ids;
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace kelvra
