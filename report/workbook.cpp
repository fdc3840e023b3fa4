/*
 * Turns the tab-separated, CR LF text of each export sheet into an .xlsx workbook with
 * libxlsxwriter. WriteWorkbook splits each sheet into lines and cells and lets ParseWorkbookCell
 * classify every cell as empty, number or text. Numbers are written with a cached format that
 * keeps their shown decimals and shades flagged ones, and sheet names go through WorkbookSheetName
 * against the names already used. The workbook is first closed into a file under the system
 * temporary folder, read back into memory and removed. Only then are the bytes handed to
 * WriteFileSafely for the destination, and its status is returned.
 */
#include "workbook.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "safe_file.hpp"

namespace kelvra {

namespace {

// The marker that prefixes a flagged value in the text exports; ParseWorkbookCell strips it before
// parsing the rest.
constexpr const char* kFlag = "\u00B0";

// Splits on every occurrence of separator and keeps empty parts between separators, but drops an
// empty tail: "a\t\tb" gives a, empty, b, while "a\tb\t" gives a, b and an empty text gives no
// parts.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

// The numbers the exports write: plain decimals ("-10.0", "1900", "2.68") and the default real
// format (" 2.68000000000000E+0000"). Anything else stays a text, codes such as "0045" or "1E3"
// included.
bool ParseNumber(const std::string& text, double& value, int& decimals) {
    static const std::regex plain(R"(-?(0|[1-9][0-9]*)(\.([0-9]+))?)");
    static const std::regex real(R"( ?-?[0-9]\.[0-9]+E[+-][0-9]{4})");
    std::smatch match;
    if (std::regex_match(text, match, plain)) {
        // decimals counts the digits after the point: "-10.0" gives 1, "2.68" gives 2 and "1900"
        // gives 0, which later become the number formats "0.0", "0.00" and "0".
        decimals = match[3].matched ? static_cast<int>(match[3].length()) : 0;
    } else if (std::regex_match(text, real)) {
        decimals = -1;  // shown as the spreadsheet likes
    } else {
        return false;
    }
    // Reads with the classic locale, so the point is the decimal separator whatever the global
    // locale is; a value that is not finite is refused, and the cell stays a text.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && std::isfinite(value);
}

// A unique file name beside nothing the user owns: the system's temporary folder.
std::filesystem::path TemporaryWorkbookPath() {
    // The process id keeps concurrent programs apart and the atomic counter keeps calls within one
    // process apart, so each call gets a new name ending in "-0", "-1" and so on; "/tmp" is used
    // when the temporary folder cannot be found.
    static std::atomic<int> counter{0};
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    return folder / ("kelvra-workbook-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".xlsx");
}

}  // namespace

WorkbookCell ParseWorkbookCell(const std::string& text) {
    if (text.empty()) return std::monostate{};
    double value = 0;
    int decimals = 0;
    // The flag is tried first; when the text after the degree sign is no number, the whole text is
    // tried next, fails on the sign, and the cell stays a text.
    if (text.rfind(kFlag, 0) == 0 && ParseNumber(text.substr(std::char_traits<char>::length(kFlag)), value, decimals))
        return WorkbookNumber{value, true, decimals};
    if (ParseNumber(text, value, decimals)) return WorkbookNumber{value, false, decimals};
    return text;
}

std::string WorkbookSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
    std::string name;
    // Drops every character a sheet name may not hold, then strips leading apostrophes and spaces,
    // so "'quoted" becomes "quoted".
    for (const char ch : wanted)
        if (std::string_view("[]:*?/\\").find(ch) == std::string_view::npos) name += ch;
    while (!name.empty() && (name.front() == '\'' || name.front() == ' ')) name.erase(name.begin());
    if (name.empty()) name = "Sheet";
    // at most 31 characters, not cutting a UTF-8 sequence
    const auto cut = [](std::string text, std::size_t length) {
        std::size_t count = 0, i = 0;
        // Each step counts one character: it passes the first byte and then every continuation
        // byte (10xxxxxx), so a two-byte degree sign counts once and is never cut in half.
        for (; i < text.size() && count < length; ++count) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
        return text.substr(0, i);
    };
    name = cut(name, 31);
    std::string unique = name;
    // Each try cuts the base so that name and suffix still fit in 31 characters: with "COP" and
    // "COP (2)" taken, n reaches 3 and gives "COP (3)".
    for (int n = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        unique = cut(name, 31 - suffix.size()) + suffix;
    }
    return unique;
}

bool IsWorkbookPath(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension == ".xlsx";
}

IoStatus WriteWorkbook(const std::filesystem::path& path, const std::vector<WorkbookSheet>& sheets) {
    const std::filesystem::path temporary = TemporaryWorkbookPath();
    const std::string failure = "Error writing " + path.string();
    lxw_workbook* workbook = workbook_new(temporary.string().c_str());
    if (workbook == nullptr) return IoStatus::Failure(failure, "the workbook cannot be started");
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>("Kelvra 7");
    properties.comments = const_cast<char*>("Written by Kelvra 7");
    workbook_set_properties(workbook, &properties);
    // a number keeps the decimals it is shown with; marked ones are shaded
    std::map<std::pair<int, bool>, lxw_format*> formats;
    // Formats are created once per (decimals, flagged) pair and then reused. A number in the
    // default real format that is not flagged gets no format at all, and flagged cells get the
    // background and italics on top of any number format.
    const auto format = [&](int decimals, bool flagged) -> lxw_format* {
        if (decimals < 0 && !flagged) return nullptr;
        lxw_format*& f = formats[{decimals, flagged}];
        if (f == nullptr) {
            f = workbook_add_format(workbook);
            if (decimals >= 0) format_set_num_format(f, decimals == 0 ? "0" : ("0." + std::string(static_cast<std::size_t>(decimals), '0')).c_str());
            if (flagged) {
                format_set_bg_color(f, 0xFFE4B5);
                format_set_italic(f);
            }
        }
        return f;
    };
    std::vector<std::string> names;
    for (const WorkbookSheet& sheet : sheets) {
        names.push_back(WorkbookSheetName(sheet.name, names));
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, names.back().c_str());
        if (worksheet == nullptr) {
            workbook_close(workbook);
            std::remove(temporary.string().c_str());
            return IoStatus::Failure(failure, "the sheet \"" + names.back() + "\" cannot be added");
        }
        const std::vector<std::string> lines = SplitText(sheet.text, "\r\n");
        std::size_t widest = 0;
        // Rows past 1048576 and columns past 16384, the limits of an .xlsx sheet, are dropped;
        // empty cells are not written, so the sheet has no cell there.
        for (std::size_t r = 0; r < lines.size() && r < 1048576; ++r) {
            const std::vector<std::string> cells = SplitText(lines[r], "\t");
            widest = std::max(widest, cells.size());
            for (std::size_t c = 0; c < cells.size() && c < 16384; ++c) {
                const WorkbookCell cell = ParseWorkbookCell(cells[c]);
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                if (const auto* number = std::get_if<WorkbookNumber>(&cell))
                    worksheet_write_number(worksheet, row, col, number->value, format(number->decimals, number->flagged));
                else if (const auto* text = std::get_if<std::string>(&cell))
                    worksheet_write_string(worksheet, row, col, text->c_str(), nullptr);
            }
        }
        // Every column that holds a cell in any line of the sheet gets width 12.
        if (widest > 0) worksheet_set_column(worksheet, 0, static_cast<lxw_col_t>(widest - 1), 12, nullptr);
    }
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        std::remove(temporary.string().c_str());
        return IoStatus::Failure(failure, lxw_strerror(closed));
    }
    // The closed file is read back into memory and removed before the status is decided; a read
    // error or an empty file counts as a failure.
    std::ifstream in(temporary, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool read = !in.bad();
    in.close();
    std::remove(temporary.string().c_str());
    if (!read || bytes.empty()) return IoStatus::Failure(failure, "the workbook cannot be read back");
    return WriteFileSafely(path, bytes);
}

}  // namespace kelvra
