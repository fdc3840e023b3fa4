#pragma once

// The selection list as a spreadsheet text file ("Output to spreadsheet"): a header block with
// the operating conditions, then one line per listed model in displayed order. Plain text, cells
// separated by tabs, lines ending with CR LF; the file is given the extension "XLS" so that a
// spreadsheet program opens it.

#include <filesystem>
#include <optional>
#include <string>

#include "io_status.hpp"
#include "operating_conditions.hpp"
#include "selection_list.hpp"

namespace kelvra {

// What the header block needs beyond the list.
struct ListSheetHeader {
    std::string title = "Kelvra 7";  // application title
    std::string versionLabel;       // the database version label
    std::string date;               // "d mmmm yyyy"
    bool vapourOutletGiven = false; // the vapour-outlet superheat is the user's
    // The main window's operating point: the conditions block, the required capacity and the
    // column captions are taken from it. Without it the list's own copy and its required
    // capacity stand in.
    std::optional<OperatingConditions> conditions = std::nullopt;
};

// A real number as spreadsheet files hold it: 23 characters, scientific notation with 15
// significant digits and a four-digit exponent; a blank in place of the sign of a positive
// value (15.3 -> " 1.53000000000000E+0001").
std::string DefaultRealText(double value);

// A date as the files and reports write it, in English whatever the locale: "13 December 2026".
std::string LongDateText(int year, int month, int day);
// Today's date so.
std::string TodayText();

// A value as every text export writes it, "%.1f%s": the internal value shown as quantity `code`
// in the unit system, its unit straight after ("-10.0°C").
std::string SheetValueText(QuantityCode code, UnitSystem units, double value);

// `text` without blanks and control characters at either end.
std::string TrimmedText(std::string_view text);

// The title block every text export opens with: `leadingLines` empty lines, the application
// title, TAB, the version text and label (joined by a blank when `blankAfterVersion`), three TABs
// and the date; then an empty line. Lines end with CR LF.
std::string SheetTitleBlock(const std::string& title, const std::string& versionLabel, const std::string& date,
                            int leadingLines = 1, bool blankAfterVersion = false);

// The whole file.
std::string SelectionListSheet(const SelectionList& list, const ListSheetHeader& header);

// Writes the file through a temporary file and a rename. On any failure (the file cannot be
// created, replaced or written) the file at `path` is as it was and the status says
// "Error writing " and the path, with the system's reason as detail.
IoStatus WriteSelectionListSheet(const std::filesystem::path& path, const SelectionList& list,
                                 const ListSheetHeader& header);

}  // namespace kelvra
