#pragma once

// Spreadsheet workbooks (.xlsx) of the spreadsheet exports: the same lines and cells as the
// tab-separated text files, on sheets of their own, with numbers stored as numbers. A cell the
// text file marks with "°" (a value beyond the model's rated range) is a number on a shaded
// cell. Written with libxlsxwriter into a temporary file, then put in place safely.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "io_status.hpp"

namespace kelvra {

// One sheet: its name (cut to what a sheet name may hold) and its text, cells separated by
// tabs and lines by CR LF, as the text files are written.
struct WorkbookSheet {
    std::string name;
    std::string text;
};

// What a cell of the text becomes: empty, a number (flagged: shaded) or a text.
struct WorkbookNumber {
    double value = 0;
    bool flagged = false;
    int decimals = -1;  // as the text shows it; -1 for the default real format
};
using WorkbookCell = std::variant<std::monostate, WorkbookNumber, std::string>;
WorkbookCell ParseWorkbookCell(const std::string& text);

// A sheet name a workbook accepts: without []:*?/\, at most 31 characters, not empty; unique
// among `taken`.
std::string WorkbookSheetName(const std::string& wanted, const std::vector<std::string>& taken);

// Writes the workbook. On a failure nothing is left behind, an old file stays as it was, and the
// status says "Unable to write to " or "Error writing " and the path.
IoStatus WriteWorkbook(const std::filesystem::path& path, const std::vector<WorkbookSheet>& sheets);

// Whether a path names a workbook (ends in .xlsx, in any case).
bool IsWorkbookPath(const std::filesystem::path& path);

}  // namespace kelvra
