// The data store's part of the user's heat pumps: reading them from a heat-pump file onto the
// compressors of the database, and the bytes that store them again.

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "data_store.hpp"
#include "heat_pump.hpp"
#include "heat_pump_file.hpp"

namespace kelvra {

namespace {

// Reads a heat-pump file of at most the largest size a valid one can have; anything larger is
// refused unread.
struct FileBytes {
    // found false with no error means nothing is at the path. found with an error means the path
    // was refused. found with no error means bytes holds the whole file.
    bool found = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

FileBytes ReadHeatPumpFileBytes(const std::filesystem::path& path) {
    FileBytes out;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A status error is treated like a missing path, so the caller sees "not found" rather than an
    // error.
    if (ec || !std::filesystem::exists(status)) return out;
    out.found = true;
    if (!std::filesystem::is_regular_file(status)) {
        out.error = fmt::format("{} is not a file", path.string());
        return out;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        out.error = fmt::format("Unable to read {}: {}", path.string(), ec.message());
        return out;
    }
    // The cap is one row's size more than kMaxHeatPumpRecords rows. Anything larger is refused
    // before the file is opened for reading.
    constexpr std::uintmax_t kLargest = (kMaxHeatPumpRecords + 1) * HeatPumpRow::kSize;
    if (size > kLargest) {
        out.error = fmt::format("{} is not a heat-pump file: it is too large ({} bytes)",
                                path.string(), size);
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    // bytes is sized to the file first. A failed open or short read clears it and sets a message,
    // so bytes and error are never both filled.
    out.bytes.resize(static_cast<std::size_t>(size));
    if (in && size > 0)
        in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(size));
    if (!in) {
        out.bytes.clear();
        out.error = fmt::format("Unable to read {}", path.string());
    }
    return out;
}

}  // namespace

bool TdataStore::RemoveHeatPump(const TCModel& heatPump) {
    // The heat pump is matched by address, not by key. It is removed from every custom family
    // before its owning pointer is erased, so no family keeps a pointer to the destroyed object.
    // Returns false when the object is not in the list.
    const auto it = std::find_if(heatPumps_.begin(), heatPumps_.end(),
                                 [&](const auto& p) { return p.get() == &heatPump; });
    if (it == heatPumps_.end()) return false;
    for (const auto& family : customFamilies_) family->RemoveMember(it->get());
    heatPumps_.erase(it);
    return true;
}

UserHeatPumpLoad TdataStore::LoadUserHeatPumps(const std::filesystem::path& path) {
    UserHeatPumpLoad result;
    const FileBytes file = ReadHeatPumpFileBytes(path);
    result.found = file.found;
    // No file clears the current heat pumps and reports found = false. A refused or undecodable
    // file sets the error and keeps the current list.
    if (!file.found) {
        ClearHeatPumps();
        return result;
    }
    if (!file.error.empty()) {
        result.error = file.error;
        return result;
    }
    const HeatPumpFileRows decoded = DecodeHeatPumpFile(file.bytes);
    if (!decoded.ok) {
        result.error = fmt::format("{}: {}", path.string(), decoded.error);
        return result;
    }

    // Everything is built before the old heat pumps go, so that nothing is half replaced.
    std::vector<std::unique_ptr<THeatPump>> pumps;
    for (const HeatPumpRow& row : decoded.rows) {
        TComp* compressor = nullptr;
        // A compressor matches when its key equals the row's compressor id and its modelLetter is
        // 'C' or the row's letter. The loop does not break, so of several matches the last one in
        // compressors_ is used.
        for (const auto& comp : compressors_) {  // the last match wins
            if (comp->key == row.compressorId &&
                (comp->modelLetter == 'C' || comp->modelLetter == row.letter))
                compressor = comp.get();
        }
        // A row without a compressor is counted in dropped and is not an error.
        if (compressor == nullptr) {
            ++result.dropped;
            continue;
        }
        auto pump = std::make_unique<THeatPump>();
        row.ApplyTo(*pump);
        pump->compressor = compressor;
        // Refrigerant and supply come from the compressor, not from the file.
        pump->refrigerantNumber = compressor->refrigerantNumber;
        pump->refrigerant = compressor->refrigerant;
        pump->supply = compressor->supply;
        pump->family = FindFamily(row.familyCode, TFamily::kHeatPump);
        pump->showsHeatingCapacity = true;
        pumps.push_back(std::move(pump));
    }
    ClearHeatPumps();
    for (auto& pump : pumps) heatPumps_.push_back(std::move(pump));
    // loaded counts the new list only. Dropped rows are not in it.
    result.loaded = static_cast<int>(heatPumps_.size());
    // Family memberships are rebuilt from the stored ids now that the new objects exist.
    ResolveHeatPumpMembers();
    return result;
}

void TdataStore::ResolveHeatPumpMembers() {
    // For each stored id, the first heat pump with that key that is not yet a member is added, and
    // then the search stops. A repeated id can therefore add a second heat pump with the same key,
    // while a single id adds at most one.
    for (auto& [family, ids] : heatPumpMemberIds_)
        for (const std::int32_t id : ids)
            for (const auto& pump : heatPumps_)
                if (pump->key == id && !family->Contains(pump.get())) {
                    family->AddMember(pump.get());
                    break;
                }
}

std::vector<std::uint8_t> TdataStore::UserHeatPumpFileBytes() const {
    std::vector<HeatPumpRow> rows;
    rows.reserve(heatPumps_.size());
    for (const auto& model : heatPumps_) {
        // Models that are not THeatPump are skipped. Each row's index is its place among the
        // written heat pumps, 0, 1, 2, ..., stored as int16.
        const auto* pump = dynamic_cast<const THeatPump*>(model.get());
        if (pump == nullptr) continue;
        rows.push_back(HeatPumpRow::Of(*pump, static_cast<std::int16_t>(rows.size())));
    }
    return EncodeHeatPumpFile(date_, rows);
}

std::string TdataStore::SaveUserHeatPumps(const std::filesystem::path& path,
                                          const HeatPumpFileWriter& write) const {
    // An empty writer or more than kMaxHeatPumpRecords heat pumps return a message before any
    // bytes are built. An empty return means success.
    if (!write) return fmt::format("Unable to write to {}", path.string());
    if (heatPumps_.size() > kMaxHeatPumpRecords) {
        return fmt::format("Unable to write to {}: a heat-pump file holds at most {} heat pumps",
                           path.string(), kMaxHeatPumpRecords);
    }
    const std::vector<std::uint8_t> bytes = UserHeatPumpFileBytes();
    std::string error = write(path, bytes);
    // Keys are renumbered only after a successful write, so that each key matches the row index in
    // UserHeatPumpFileBytes. After a failed write the keys stay as they were.
    if (error.empty()) {
        // the file now holds them in list order: that place is each heat pump's id from here on
        std::int32_t place = 0;
        for (const auto& model : heatPumps_)
            if (dynamic_cast<const THeatPump*>(model.get()) != nullptr) model->key = place++;
    }
    return error;
}

}  // namespace kelvra
