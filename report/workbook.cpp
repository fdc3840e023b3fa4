#include "workbook.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "safe_file.hpp"

namespace kelvra {

namespace {

constexpr const char* kFlag = "\u00B0";

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

bool ParseNumber(const std::string& text, double& value) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string digits = text.substr(first);
    // only plain decimal numbers: no hexadecimal, infinities or words
    if (digits.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

// A unique file name beside nothing the user owns: the system's temporary folder.
std::filesystem::path TemporaryWorkbookPath() {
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
    if (text.rfind(kFlag, 0) == 0 && ParseNumber(text.substr(std::char_traits<char>::length(kFlag)), value))
        return WorkbookNumber{value, true};
    if (ParseNumber(text, value)) return WorkbookNumber{value, false};
    return text;
}

std::string WorkbookSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
    std::string name;
    for (const char ch : wanted)
        if (std::string_view("[]:*?/\\").find(ch) == std::string_view::npos) name += ch;
    while (!name.empty() && (name.front() == '\'' || name.front() == ' ')) name.erase(name.begin());
    if (name.empty()) name = "Sheet";
    // at most 31 characters, not cutting a UTF-8 sequence
    const auto cut = [](std::string text, std::size_t length) {
        std::size_t count = 0, i = 0;
        for (; i < text.size() && count < length; ++count) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        }
        return text.substr(0, i);
    };
    name = cut(name, 31);
    std::string unique = name;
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
    lxw_format* shaded = workbook_add_format(workbook);
    format_set_bg_color(shaded, 0xFFE4B5);
    format_set_italic(shaded);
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
        for (std::size_t r = 0; r < lines.size() && r < 1048576; ++r) {
            const std::vector<std::string> cells = SplitText(lines[r], "\t");
            widest = std::max(widest, cells.size());
            for (std::size_t c = 0; c < cells.size() && c < 16384; ++c) {
                const WorkbookCell cell = ParseWorkbookCell(cells[c]);
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                if (const auto* number = std::get_if<WorkbookNumber>(&cell))
                    worksheet_write_number(worksheet, row, col, number->value, number->flagged ? shaded : nullptr);
                else if (const auto* text = std::get_if<std::string>(&cell))
                    worksheet_write_string(worksheet, row, col, text->c_str(), nullptr);
            }
        }
        if (widest > 0) worksheet_set_column(worksheet, 0, static_cast<lxw_col_t>(widest - 1), 12, nullptr);
    }
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        std::remove(temporary.string().c_str());
        return IoStatus::Failure(failure, lxw_strerror(closed));
    }
    std::ifstream in(temporary, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool read = !in.bad();
    in.close();
    std::remove(temporary.string().c_str());
    if (!read || bytes.empty()) return IoStatus::Failure(failure, "the workbook cannot be read back");
    return WriteFileSafely(path, bytes);
}

}  // namespace kelvra
