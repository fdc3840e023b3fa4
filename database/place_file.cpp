/*
 * Converts climate locations to and from fixed 174-byte records. Tplace keeps twelve bins in
 * arrays indexed by bin - 1, and its accessors answer out-of-range bins with 0 or kNotSet instead
 * of failing. ReadPlaces parses only whole records and checks each record's name length and every
 * bin; a bad record is dropped with one message, and a trailing partial record gets its own
 * message. LoadPlaces reads a regular file fully into memory and hands the bytes to ReadPlaces.
 * PlaceFileBytes writes the same layout back, so a file read and rewritten gives the same bytes.
 */
#include "place_file.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

#include "record_bytes.hpp"

namespace kelvra {

namespace {

// Byte offsets inside a record. The name takes 1 + 29 = 30 bytes. Temperatures run from 30 to 30 +
// 12 * 4 = 78, day hours from 78 to 126, and night hours from 126 to 126 + 48 = 174, the record
// size.
constexpr std::size_t kTemperatures = 30, kDayHours = 78, kNightHours = 126;

std::int32_t I32(RecordView& r, std::size_t offset) {
    // The unsigned read is taken as two's-complement signed, so negative hours become visible. For
    // example, bytes FD FF FF FF give -3.
    return static_cast<std::int32_t>(r.U32(offset));
}

void PutI32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Little-endian: byte i holds bits 8i to 8i + 7 of the value, so -3 is written as FD FF FF FF,
    // as I32 reads it back.
    for (std::size_t i = 0; i < 4; ++i) PutByte(record, offset + i, static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

Tplace::Tplace() {
    // Temperatures and hours start at zero from their member initialisers; only the custom loads
    // need kNotSet.
    ResetCustomLoads();
}

float Tplace::BinTemperature(int bin) const {
    // Bin n is stored at index n - 1. Bins 0 and 13 give 0 here, and kNotSet from the custom-load
    // getters.
    return Valid(bin) ? temperature_[static_cast<std::size_t>(bin - 1)] : 0.0f;
}
std::int32_t Tplace::DayHours(int bin) const {
    return Valid(bin) ? dayHours_[static_cast<std::size_t>(bin - 1)] : 0;
}
std::int32_t Tplace::NightHours(int bin) const {
    return Valid(bin) ? nightHours_[static_cast<std::size_t>(bin - 1)] : 0;
}
float Tplace::CustomDayLoad(int bin) const {
    return Valid(bin) ? customDayLoad_[static_cast<std::size_t>(bin - 1)] : kNotSet;
}
float Tplace::CustomNightPercent(int bin) const {
    return Valid(bin) ? customNightPercent_[static_cast<std::size_t>(bin - 1)] : kNotSet;
}

void Tplace::SetBin(int bin, float temperature, std::int32_t dayHours, std::int32_t nightHours) {
    // Out-of-range bins are ignored without any report.
    if (!Valid(bin)) return;
    const auto i = static_cast<std::size_t>(bin - 1);
    temperature_[i] = temperature;
    dayHours_[i] = dayHours;
    nightHours_[i] = nightHours;
}
void Tplace::SetCustomDayLoad(int bin, float kW) {
    if (Valid(bin)) customDayLoad_[static_cast<std::size_t>(bin - 1)] = kW;
}
void Tplace::SetCustomNightPercent(int bin, float percent) {
    if (Valid(bin)) customNightPercent_[static_cast<std::size_t>(bin - 1)] = percent;
}
void Tplace::ResetCustomLoads() {
    customDayLoad_.fill(kNotSet);
    customNightPercent_.fill(kNotSet);
}

int Tplace::BinsInUse() const {
    // Counts down from 12 while the top bin has no hours, but never below 2. Bins 1 to 8 with
    // hours give 8, even if bin 3 is empty. A place with no hours at all gives 2.
    int n = kBins;
    while (n > 2 && TotalHours(n) == 0) --n;
    return n;
}

std::int32_t Tplace::YearHours() const {
    std::int32_t total = 0;
    for (int bin = 1; bin <= kBins; ++bin) total += TotalHours(bin);
    return total;
}

PlaceLoad ReadPlaces(std::span<const std::uint8_t> bytes) {
    PlaceLoad load;
    // Only whole records are parsed. Records are numbered from 1 in the messages.
    const std::size_t whole = bytes.size() / Tplace::kRecordSize;
    for (std::size_t k = 0; k < whole; ++k) {
        RecordView r(bytes.subspan(k * Tplace::kRecordSize, Tplace::kRecordSize), Tplace::kRecordSize, "location");
        const std::string where = "record " + std::to_string(k + 1);
        const std::size_t length = r.Byte(0);
        // The length is checked before any name byte is read, so reading stays within the 29 name
        // bytes.
        if (length > Tplace::kNameLength) {
            load.skipped.push_back(where + ": its name is " + std::to_string(length) + " characters long, more than 29");
            continue;
        }
        Tplace place;
        std::string raw;
        for (std::size_t i = 0; i < length; ++i) raw += r.Char(1 + i);
        place.name = Windows1252ToUtf8(raw);
        std::string problem;
        // The loop stops at the first bad bin, and only that bin is named. The bins already set do
        // not matter because the whole record is dropped.
        for (int bin = 1; bin <= Tplace::kBins && problem.empty(); ++bin) {
            const auto at = static_cast<std::size_t>(bin - 1) * 4;
            const float t = r.Single(kTemperatures + at);
            const std::int32_t day = I32(r, kDayHours + at), night = I32(r, kNightHours + at);
            if (!std::isfinite(t))
                problem = "the temperature of bin " + std::to_string(bin) + " is not a number";
            else if (day < 0 || night < 0)
                problem = "bin " + std::to_string(bin) + " has negative hours";
            else
                place.SetBin(bin, t, day, night);
        }
        if (!problem.empty()) {
            load.skipped.push_back(where + " (" + place.name + "): " + problem);
            continue;
        }
        load.places.push_back(std::move(place));
    }
    // A remainder names the record after the last whole one. Five records plus 100 bytes give
    // "record 6: the file ends 100 bytes into it".
    if (const std::size_t rest = bytes.size() % Tplace::kRecordSize; rest != 0)
        load.skipped.push_back("record " + std::to_string(whole + 1) + ": the file ends " + std::to_string(rest) +
                               " bytes into it (a record has 174)");
    return load;
}

PlaceLoad LoadPlaces(const std::filesystem::path& file) {
    std::error_code ec;
    std::ifstream in;
    // Only regular files are opened. A missing path or a folder leaves the stream closed, and ec
    // keeps the filesystem call from throwing.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open() || !in) {
        // An unreadable file gives no places, readable = false and one message naming the path.
        PlaceLoad load;
        load.readable = false;
        load.skipped.push_back(file.string() + " cannot be read");
        return load;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadPlaces(bytes);
}

std::vector<std::uint8_t> PlaceFileBytes(const std::vector<Tplace>& places) {
    // The buffer starts zeroed, so the bytes after a short name stay zero.
    std::vector<std::uint8_t> bytes(places.size() * Tplace::kRecordSize, 0);
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::span<std::uint8_t> rec(bytes.data() + k * Tplace::kRecordSize, Tplace::kRecordSize);
        // Names are converted before the cut, so the limit is 29 Windows-1252 characters, one byte
        // each. A 40-character name keeps its first 29.
        const std::string name = Utf8ToWindows1252(places[k].name).substr(0, Tplace::kNameLength);
        PutByte(rec, 0, static_cast<std::uint8_t>(name.size()));
        for (std::size_t i = 0; i < name.size(); ++i) PutByte(rec, 1 + i, static_cast<std::uint8_t>(name[i]));
        for (int bin = 1; bin <= Tplace::kBins; ++bin) {
            const auto at = static_cast<std::size_t>(bin - 1) * 4;
            PutSingle(rec, kTemperatures + at, places[k].BinTemperature(bin));
            PutI32(rec, kDayHours + at, places[k].DayHours(bin));
            PutI32(rec, kNightHours + at, places[k].NightHours(bin));
        }
    }
    return bytes;
}

}  // namespace kelvra
