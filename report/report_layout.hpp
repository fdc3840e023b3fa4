#pragma once

// The layout rules of printed reports, without painting: the page grid every report page is
// laid out on, which rows of a long performance table a data sheet prints, word wrapping, the
// texts of dates, axis values and amp factors, and the file name a report is suggested under.
// Lengths are device units of the page (a PDF page is 2100 units wide on A4).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

// The kind of a page decides its left margin and line spacing.
enum class ReportPageKind {
    DataSheet,    // margin 0.6 column units
    Table,        // performance-table pages: margin 0.5, lines 1.2 text heights
    CompareList,  // margin 0.75, lines 1.2 text heights
    Other,        // individual model, pack, network, components: margin 0.75
};

enum class TextAlign { Left, Centre, Right };

// The grid of a page: seven column units across, 11.25 row units down.
struct ReportGrid {
    int pageWidth = 0, pageHeight = 0;
    int columnUnit = 0;  // page width div 7
    int rowUnit = 0;     // page height / 11.25, rounded
    int leftMargin = 0;
    int firstLine = 0;   // top of the first line: a quarter row unit
    int textHeight = 0;  // of "My" in the current font
    int lineHeight = 0;  // 1.5 text heights (1.2 on table and compare-list pages)
    int footerTop = 0;   // footers are placed here: 11.15 row units less a line

    // The left edge of a text `width` wide placed at `x` column units with an alignment.
    int TextLeft(double x, int width, TextAlign align) const;
    // The page position of `x` column units (from the left margin).
    int X(double x) const;
    // The frame's right edge: the left margin plus six column units.
    int FrameRight() const { return X(6.0); }
};

ReportGrid MakeReportGrid(int pageWidth, int pageHeight, int textHeight, ReportPageKind kind);

// Which rows of a data sheet's performance table are printed: with more than nine rows, up to
// (rows - 9) rows whose rounded temperature is not a multiple of 10 are left out, in order from
// the second row on; the first row is always printed. Returns the indices printed.
std::vector<std::size_t> PrintedTableRows(const std::vector<double>& rowValues);

// Whole blank-separated words, as many as fit `width` a line; a word wider than the width on
// its own gets a line of its own. `measure` gives a text's width.
std::vector<std::string> WrapWords(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure);

// "13 December 2026"
std::string ReportDateText(int year, int month, int day);

// An evaporating temperature over a table column: no decimals, except 12.5 (one).
std::string TableColumnHeading(double value);

// The file name a report of `modelName` is suggested under: every character a file name cannot
// hold (/ \ : * ? " < > | and control characters) becomes a blank; blanks at either end go.
std::string SuggestedReportFileName(std::string_view modelName);

}  // namespace kelvra
