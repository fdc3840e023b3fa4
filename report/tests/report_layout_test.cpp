// The layout rules of the reports without painting: the page grid, the rows a data sheet
// prints, word wrapping, dates, table headings and suggested file names.

#include "report_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvra {
namespace {

TEST(ReportGridTest, SevenColumnUnitsAcrossAndMarginsByPageKind) {
    const struct {
        ReportPageKind kind;
        int margin;
        int lineHeight;  // of a text 40 units high
    } kCases[] = {
        {ReportPageKind::DataSheet, 180, 60},
        {ReportPageKind::Table, 150, 48},
        {ReportPageKind::Other, 225, 60},
        {ReportPageKind::CompareList, 225, 48},
    };
    for (const auto& c : kCases) {
        const ReportGrid g = MakeReportGrid(2100, 2970, 40, c.kind);
        EXPECT_EQ(g.columnUnit, 300);
        EXPECT_EQ(g.rowUnit, 264);  // 2970 / 11.25
        EXPECT_EQ(g.leftMargin, c.margin);
        EXPECT_EQ(g.firstLine, 66);
        EXPECT_EQ(g.lineHeight, c.lineHeight);
        EXPECT_EQ(g.footerTop, 2944 - c.lineHeight);  // 11.15 row units less a line
        EXPECT_EQ(g.FrameRight(), c.margin + 1800);
    }
    // US Letter at the same resolution: 2159 units across, integer division
    EXPECT_EQ(MakeReportGrid(2159, 2794, 40, ReportPageKind::DataSheet).columnUnit, 308);
}

TEST(ReportGridTest, TextsAreAlignedOnTheirColumnPosition) {
    const ReportGrid g = MakeReportGrid(2100, 2970, 40, ReportPageKind::DataSheet);
    EXPECT_EQ(g.TextLeft(3, 200, TextAlign::Left), 1080);
    EXPECT_EQ(g.TextLeft(3, 200, TextAlign::Centre), 980);
    EXPECT_EQ(g.TextLeft(6, 200, TextAlign::Right), 1780);
    EXPECT_EQ(g.X(0.5), 330);
}

TEST(PrintedTableRowsTest, LongTablesLeaveOutRowsThatAreNotMultiplesOfTen) {
    const struct {
        std::vector<double> rows;
        std::vector<double> printed;
    } kCases[] = {
        // twelve rows 25, 28, ..., 58: 28, 31 and 34 go, nine remain
        {{25, 28, 31, 34, 37, 40, 43, 46, 49, 52, 55, 58}, {25, 37, 40, 43, 46, 49, 52, 55, 58}},
        // nine rows or fewer: all
        {{25, 30, 35, 40, 45, 50, 55, 60, 65}, {25, 30, 35, 40, 45, 50, 55, 60, 65}},
        // the first row stays even when it is not a multiple of ten
        {{15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}, {15, 20, 30, 40, 45, 50, 55, 60, 65}},
        // multiples of ten are never left out: fewer rows can go than are too many
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}},
        {{}, {}},
    };
    for (const auto& c : kCases) {
        std::vector<double> printed;
        for (const std::size_t i : PrintedTableRows(c.rows)) printed.push_back(c.rows[i]);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST(WrapWordsTest, WholeWordsAndAWordWiderThanTheLineOnItsOwn) {
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
    EXPECT_EQ(WrapWords("one two three four", 90, width), (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_EQ(WrapWords("  spaced   words  ", 200, width), (std::vector<std::string>{"spaced words"}));
    // a word wider than the width gets a line of its own, and nothing is lost or repeated
    EXPECT_EQ(WrapWords("a extraordinarily b", 50, width),
              (std::vector<std::string>{"a", "extraordinarily", "b"}));
    EXPECT_TRUE(WrapWords("", 50, width).empty());
}

TEST(ReportTextsTest, DatesHeadingsAndFileNames) {
    EXPECT_EQ(ReportDateText(2026, 12, 13), "13 December 2026");
    EXPECT_EQ(ReportDateText(2025, 1, 1), "1 January 2025");
    EXPECT_EQ(TableColumnHeading(-40), "-40");
    EXPECT_EQ(TableColumnHeading(12.5), "12.5");
    EXPECT_EQ(TableColumnHeading(7), "7");
    EXPECT_EQ(SuggestedReportFileName("KSA-075"), "KSA-075");
    EXPECT_EQ(SuggestedReportFileName("OTX 2/3*R"), "OTX 2 3 R");
    EXPECT_EQ(SuggestedReportFileName("a\\b:c?d\"e<f>g|h"), "a b c d e f g h");
    EXPECT_EQ(SuggestedReportFileName(" /x/ "), "x");
    EXPECT_EQ(SuggestedReportFileName("*"), "");
}

}  // namespace
}  // namespace kelvra
