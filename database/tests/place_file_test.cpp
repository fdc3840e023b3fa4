// Climate locations: the file's exact round trip, the bins in use, and damaged files read without
// a crash, the bad records named and the good ones kept.

#include "place_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace kelvra {
namespace {

// Bin temperatures rise 5 degrees per bin from first; first -15 gives -15 in bin 1 and 40 in bin
// 12. Only bins 1 to 8 get hours, so bins 9 to 12 stay empty.
Tplace Place(const std::string& name, float first, std::int32_t day, std::int32_t night) {
    Tplace p;
    p.name = name;
    for (int bin = 1; bin <= Tplace::kBins; ++bin)
        p.SetBin(bin, first + 5.0f * static_cast<float>(bin - 1), bin <= 8 ? day : 0, bin <= 8 ? night : 0);
    return p;
}

TEST(PlaceFile, RoundTripByteForByte) {
    // The three names cover a plain one, one with non-ASCII letters and one of exactly 29
    // characters, the longest a record holds.
    const std::vector<Tplace> places = {Place("Sacramento, California", 0, 500, 300), Place("Zürich Süd", -15, 20, 10),
                                        Place(std::string(29, 'x'), -5.5f, 1, 0)};
    const std::vector<std::uint8_t> bytes = PlaceFileBytes(places);
    ASSERT_EQ(bytes.size(), 3 * Tplace::kRecordSize);
    // The byte at kRecordSize is the second record's length byte. "Zürich Süd" is 12 bytes in
    // UTF-8 but 10 in Windows-1252.
    EXPECT_EQ(bytes[Tplace::kRecordSize], 10);  // "Zürich Süd": ten Windows-1252 characters
    const PlaceLoad load = ReadPlaces(bytes);
    EXPECT_TRUE(load.skipped.empty());
    ASSERT_EQ(load.places.size(), 3u);
    EXPECT_EQ(load.places[1].name, "Zürich Süd");
    for (std::size_t k = 0; k < places.size(); ++k)
        for (int bin = 0; bin <= 13; ++bin) {
            EXPECT_EQ(load.places[k].BinTemperature(bin), places[k].BinTemperature(bin));
            EXPECT_EQ(load.places[k].DayHours(bin), places[k].DayHours(bin));
            EXPECT_EQ(load.places[k].NightHours(bin), places[k].NightHours(bin));
        }
    // Encoding the loaded places again must give the same bytes.
    EXPECT_EQ(PlaceFileBytes(load.places), bytes);
    // a name too long for the record is cut to 29 characters
    EXPECT_EQ(ReadPlaces(PlaceFileBytes({Place(std::string(40, 'y'), 0, 1, 1)})).places.at(0).name, std::string(29, 'y'));
}

TEST(PlaceFile, BinsInUseAndAccessorsOutsideTheBins) {
    // Place gives hours only to bins 1 to 8, so 8 bins are in use.
    Tplace p = Place("p", 0, 10, 5);
    EXPECT_EQ(p.BinsInUse(), 8);
    p.SetBin(3, 10, 0, 0);  // an empty bin below the last one with hours still counts
    EXPECT_EQ(p.BinsInUse(), 8);
    Tplace ten;
    for (int bin = 1; bin <= 10; ++bin) ten.SetBin(bin, static_cast<float>(bin), 1, 1);
    EXPECT_EQ(ten.BinsInUse(), 10);  // bins 11 and 12 without hours
    Tplace one;
    one.SetBin(1, 0, 100, 0);
    EXPECT_EQ(one.BinsInUse(), 2);  // never fewer than two
    EXPECT_EQ(Tplace().BinsInUse(), 2);
    EXPECT_EQ(p.DayHours(0), 0);
    EXPECT_EQ(p.NightHours(13), 0);
    EXPECT_EQ(p.CustomDayLoad(0), Tplace::kNotSet);
    EXPECT_EQ(p.CustomNightPercent(13), Tplace::kNotSet);
    p.SetCustomDayLoad(2, 12.5f);
    p.SetCustomNightPercent(2, 50);
    EXPECT_EQ(p.CustomDayLoad(2), 12.5f);
    p.ResetCustomLoads();
    EXPECT_EQ(p.CustomDayLoad(2), Tplace::kNotSet);
    EXPECT_EQ(p.CustomNightPercent(2), Tplace::kNotSet);
    // Eight bins of 10 + 5 hours give 120.
    EXPECT_EQ(Place("y", 0, 10, 5).YearHours(), 8 * 15);
}

TEST(PlaceFile, DamagedRecordsAreSkippedAndNamed) {
    // Five records: the second, third and fourth are damaged below, and the first and last stay
    // intact.
    std::vector<std::uint8_t> bytes = PlaceFileBytes(
        {Place("good", 0, 1, 1), Place("long", 0, 1, 1), Place("nan", 0, 1, 1), Place("negative", 0, 1, 1),
         Place("last good", 0, 1, 1)});
    const auto record = [&](int k) { return bytes.data() + static_cast<std::size_t>(k) * Tplace::kRecordSize; };
    // record(1) is the second record, which the messages call "record 2".
    record(1)[0] = 31;                                      // a name length above 29
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offset 30 + 4 * 5 = 50 is bin 6's temperature.
    std::memcpy(record(2) + 30 + 4 * 5, &nan, 4);           // bin 6's temperature
    const std::int32_t negative = -3;
    // Offset 126 + 4 * 2 = 134 is bin 3's night hours.
    std::memcpy(record(3) + 126 + 4 * 2, &negative, 4);     // bin 3's night hours
    // 100 extra zero bytes leave five whole records and a remainder of 100.
    bytes.resize(bytes.size() + 100);                        // a short last record
    const PlaceLoad load = ReadPlaces(bytes);
    ASSERT_EQ(load.places.size(), 2u);
    EXPECT_EQ(load.places[0].name, "good");
    EXPECT_EQ(load.places[1].name, "last good");
    ASSERT_EQ(load.skipped.size(), 4u);
    EXPECT_EQ(load.skipped[0], "record 2: its name is 31 characters long, more than 29");
    EXPECT_EQ(load.skipped[1], "record 3 (nan): the temperature of bin 6 is not a number");
    EXPECT_EQ(load.skipped[2], "record 4 (negative): bin 3 has negative hours");
    EXPECT_EQ(load.skipped[3], "record 6: the file ends 100 bytes into it (a record has 174)");
}

// Truncated and byte-flipped files load without a crash (the sanitizer pass runs this too).
TEST(PlaceFile, TruncatedAndFlippedFilesNeverCrash) {
    // Two records, 348 bytes in all.
    const std::vector<std::uint8_t> good = PlaceFileBytes({Place("a", -10, 300, 200), Place("b", 0, 400, 100)});
    // Sizes 0, 7, ..., 343 are tried. Below 174 no place loads, and from 174 on exactly one loads,
    // since size / 174 whole records are intact.
    for (std::size_t size = 0; size <= good.size(); size += 7) {
        const PlaceLoad load = ReadPlaces(std::span<const std::uint8_t>(good.data(), size));
        EXPECT_EQ(load.places.size(), size / Tplace::kRecordSize);
    }
    // A fixed seed makes every run flip the same bits, so a failure can be repeated.
    std::mt19937 random(20261213);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<std::uint8_t> bytes = good;
        // Eight single-bit flips at random positions. Two flips may hit the same bit and cancel.
        for (int flips = 0; flips < 8; ++flips) bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        const PlaceLoad load = ReadPlaces(bytes);
        // The size stays a whole number of records, so each of the two records is either loaded or
        // skipped.
        EXPECT_EQ(load.places.size() + load.skipped.size(), 2u);
        for (const Tplace& p : load.places) {
            EXPECT_LE(p.name.size(), 3 * Tplace::kNameLength);  // a Windows-1252 character is at most 3 UTF-8 bytes
            // ReadPlaces rejects non-finite temperatures, so every loaded bin must be finite.
            for (int bin = 1; bin <= Tplace::kBins; ++bin) EXPECT_TRUE(std::isfinite(p.BinTemperature(bin)));
        }
    }
}

TEST(PlaceFile, AFileThatCannotBeReadSaysSo) {
    // A path below a folder the test expects not to exist in the temp directory.
    const auto missing = std::filesystem::temp_directory_path() / "kelvra-no-such-folder" / "daynight.dat";
    const PlaceLoad load = LoadPlaces(missing);
    EXPECT_FALSE(load.readable);
    EXPECT_TRUE(load.places.empty());
    ASSERT_EQ(load.skipped.size(), 1u);
    EXPECT_EQ(load.skipped[0], missing.string() + " cannot be read");
    // The temp directory itself is a folder, not a regular file, so it must also count as
    // unreadable.
    EXPECT_FALSE(LoadPlaces(std::filesystem::temp_directory_path()).readable);  // a folder
}

}  // namespace
}  // namespace kelvra
