/*
 * Computes page geometry and text rules of reports without painting. MakeReportGrid turns a page
 * size, the current text height and a page kind into a ReportGrid, whose X and TextLeft turn
 * column units into device positions. The other functions stand alone: choosing which table rows
 * print, wrapping words by a caller's measure, and formatting a date, a column heading and a file
 * name.
 */
#include "report_layout.hpp"

#include <fmt/format.h>

#include <cmath>

#include "list_sheet.hpp"

namespace kelvra {

int ReportGrid::X(double x) const {
    // Column units are rounded, then the margin is added: with a unit of 300 and a margin of 225,
    // X(2.7) = 810 + 225 = 1035.
    return static_cast<int>(std::lround(columnUnit * x)) + leftMargin;
}

int ReportGrid::TextLeft(double x, int width, TextAlign align) const {
    const int left = X(x);
    switch (align) {
        case TextAlign::Centre: return left - width / 2;
        case TextAlign::Right: return left - width;
        default: return left;
    }
}

ReportGrid MakeReportGrid(int pageWidth, int pageHeight, int textHeight, ReportPageKind kind) {
    ReportGrid g;
    g.pageWidth = pageWidth;
    g.pageHeight = pageHeight;
    // Integer division: an A4 PDF page gives 2100/7 = 300; any remainder of a printer's width is
    // dropped.
    g.columnUnit = pageWidth / 7;
    // An A4 PDF page gives 2970/11.25 = 264.
    g.rowUnit = static_cast<int>(std::lround(pageHeight / 11.25));
    double margin = 0.75;
    double spacing = 1.5;
    switch (kind) {
        case ReportPageKind::DataSheet: margin = 0.6; break;
        case ReportPageKind::Table: margin = 0.5; spacing = 1.2; break;
        case ReportPageKind::CompareList: spacing = 1.2; break;
        case ReportPageKind::Other: break;
    }
    // On A4 the margin is 225 for Other and CompareList, 180 for DataSheet and 150 for Table.
    g.leftMargin = static_cast<int>(std::lround(g.columnUnit * margin));
    g.firstLine = static_cast<int>(std::lround(g.rowUnit * 0.25));
    g.textHeight = textHeight;
    g.lineHeight = static_cast<int>(std::lround(textHeight * spacing));
    // 264 × 11.15 rounds to 2944; with a text height of 40 and spacing 1.5 the line height is 60,
    // so footers start at 2884.
    g.footerTop = static_cast<int>(std::lround(g.rowUnit * 11.15)) - g.lineHeight;
    return g;
}

std::vector<std::size_t> PrintedTableRows(const std::vector<double>& rowValues) {
    std::vector<std::size_t> printed;
    const std::size_t rows = rowValues.size();
    // At most rows - 9 rows are dropped: for 11 rows from -10 to 15 in steps of 2.5, two are
    // dropped, -7.5 (rounded to -8) and -5, leaving nine.
    std::size_t toLeaveOut = rows > 9 ? rows - 9 : 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const long rounded = std::lround(rowValues[i]);
        // The first row is always kept, and rows whose rounded value is a multiple of 10 are never
        // dropped.
        if (i > 0 && toLeaveOut > 0 && rounded % 10 != 0) {
            --toLeaveOut;
            continue;
        }
        printed.push_back(i);
    }
    return printed;
}

std::vector<std::string> WrapWords(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(i, end - i);
        i = end;
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word that starts a line is taken whatever its width, so a word wider than the limit
        // sits alone on its line.
        if (line.empty() || measure(candidate) <= width) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = std::string(word);
        }
    }
    // Empty or all-blank text gives no lines.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string ReportDateText(int year, int month, int day) {
    return LongDateText(year, month, day);
}

std::string TableColumnHeading(double value) {
    if (std::fabs(value - 12.5) < 1e-6) return "12.5";
    // Adding 0.0 turns -0.0 into 0.0, so a zero heading does not print as "-0".
    return fmt::format("{:.0f}", value + 0.0);
}

std::string SuggestedReportFileName(std::string_view modelName) {
    std::string name;
    for (const char c : modelName) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 128 up are kept, so multi-byte UTF-8 characters pass through unchanged.
        const bool forbidden = u < 32 || u == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                               c == '"' || c == '<' || c == '>' || c == '|';
        name.push_back(forbidden ? ' ' : c);
    }
    const std::size_t first = name.find_first_not_of(' ');
    // A name that is empty or all blanks after replacement gives an empty string.
    if (first == std::string::npos) return {};
    const std::size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

}  // namespace kelvra
