#pragma once

// What the files of the data store share and nothing else uses: the loader of the product
// database's record files, and small helpers of the look-ups.

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data_store.hpp"
#include "record_files.hpp"

namespace kelvra {

namespace store_detail {

// The version label of the last database loaded.
std::string& CurrentVersionLabel();
// Equal but for the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Year and month of a day number counted from 30 December 1899; false outside the years
// 1..9999.
bool YearAndMonth(double date, int& year, int& month);
// Categories are compared after rounding to the nearest whole number (halves to even).
bool CategoryIs(float category, double value);
std::optional<std::int32_t> SupplyCodeOf(const TCModel& model);
// The index of a product kind ('C', 'U', 'V') in the store's per-kind lists; -1 for another.
int KindIndex(char kind);
// Whether a drawing's file name stays inside the drawings folder.
bool IsPlainFileName(std::string_view name);

}  // namespace store_detail

// Reads the files in order and builds the store's objects.
class TdataStore::Loader {
  public:
    explicit Loader(TdataStore& store) : s_(store) {}

    void Run();

  private:
    RecordFile Open(DatabaseFile file) {
        return RecordFile::Read(FindDatabaseFile(s_.sources_.dataFolder, file),
                                DatabaseRecordSize(file));
    }

    // Opens a file the database cannot do without: a reading error or a header date other than
    // the database date clears the valid flag.
    RecordFile OpenRequired(DatabaseFile which) {
        RecordFile file = Open(which);
        NoteError(file, which, false);
        CheckDate(file, which);
        return file;
    }

    // Notes the file's reading error; it clears the valid flag unless `optional`.
    void NoteError(const RecordFile& file, DatabaseFile which, bool optional) {
        if (file.Error().empty()) return;
        s_.Problem(fmt::format("{}: {}", DatabaseFileName(which), file.Error()));
        if (!optional) s_.valid_ = false;
    }

    // Compares the date of the file's header with the database date; a difference (or a file
    // without a header) clears the valid flag.
    void CheckDate(const RecordFile& file, DatabaseFile which) {
        const std::optional<HeaderDateField> field = DatabaseHeaderDate(which);
        if (!field || file.Count() == 0) {
            if (field && file.Found()) s_.valid_ = false;
            return;
        }
        const RecordView header(file.Record(0), file.RecordSize(), DatabaseFileName(which));
        const double date = field->isDouble ? header.Double(field->offset)
                                            : static_cast<double>(header.Single(field->offset));
        if (date != s_.date_) {
            s_.Problem(fmt::format("{}: its date {} differs from the database date {}",
                                   DatabaseFileName(which), date, s_.date_));
            s_.valid_ = false;
        }
    }

    // Runs `step` on the file; a fault raised inside stops the file like a reading error.
    template <class Step>
    void Guarded(DatabaseFile which, bool optional, Step step) {
        try {
            step();
        } catch (const std::exception& e) {
            s_.Problem(fmt::format("{}: {}", DatabaseFileName(which), e.what()));
            if (!optional) s_.valid_ = false;
        }
    }

    void ReadHeader();
    void ReadSuppliesAndTypes();
    void ReadHeadings();
    void ReadMotorCodes();
    void ReadCompressors();
    void ReadUnits();
    void AddNetworkUnit(std::unique_ptr<Tunit> unit);
    void ReadTechData(DatabaseFile which, char productKind);
    void ReadAccessories();
    void ReadControls();
    void ReadEnvelopePoints();
    void ReadRatingSets();
    void ReadSpeedData();
    void LinkCompressors();
    void RemoveCompressor(std::size_t i);
    void ReadCustomFamilies();
    void ReadDrawings();

    TdataStore& s_;
};

}  // namespace kelvra
