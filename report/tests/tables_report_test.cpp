// The tables report on the shipped product database: the spreadsheet text file line by line and
// cell by cell, the pages of a 22-row table with every quantity (read back from the PDF, also
// through a printer), and failed writes.

#include "tables_report.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "compressor.hpp"
#include "data_store.hpp"
#include "file_fixtures.hpp"
#include "model.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "report_quantities.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Checks the tables report on the shared shipped database in both of its outputs. ReportTablesFile
// writes a tab-separated text file with CRLF line ends, which the helpers here split back into
// lines and cells. ReportTables paints PDF pages, which are read back as text through
// QPdfDocument. The fixture starts the application and opens a fresh temporary folder for each
// test, and Request builds the common request at an evaporating temperature of -10, a condensing
// temperature of 45 and a return gas temperature of 20. Cells are compared with the model's own
// FillTable output, and a failed write must name the file and leave existing files and folders as
// they were.
std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps the CRLF line ends for Lines to split on.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text that ends in CRLF makes a line: a final line without one is dropped, and a lone LF
    // does not split.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

class TablesReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::GuiApplication();
        // An ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(testing::ShippedStore().Valid());
        ASSERT_TRUE(folder.isValid());
    }

    // Subcooling is set to 0, and Resolve runs last so it sees every input with the model's
    // refrigerant.
    TablesRequest Request(TCModel* model, std::set<int> quantities) const {
        TablesRequest r;
        r.model = model;
        r.quantities = std::move(quantities);
        r.layout.unitSystem = UnitSystem::SI;
        r.conditions.evapTemp = -10;
        r.conditions.condTemp = 45;
        r.conditions.useSGR = true;
        r.conditions.suctionGasReturn = 20;
        r.conditions.subcooling = 0;
        Resolve(r.conditions, model->refrigerant);
        return r;
    }

    // Unlike the shared PdfPagesText, a load failure here is also recorded as a failed
    // expectation.
    static std::vector<std::string> PdfPages(const QByteArray& bytes) {
        QTemporaryDir dir;
        QFile file(dir.filePath("read.pdf"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        QPdfDocument document;
        EXPECT_EQ(document.load(dir.filePath("read.pdf")), QPdfDocument::Error::None);
        std::vector<std::string> pages;
        for (int p = 0; p < document.pageCount(); ++p) pages.push_back(document.getAllText(p).text().toStdString());
        return pages;
    }

    std::filesystem::path Path(const char* name) const { return std::filesystem::path(folder.path().toStdString()) / name; }

    QTemporaryDir folder;
};

// The text file of a scroll compressor at -10/45 degC: the header block line by line, and the
// capacity block's rows equal to the model's own table.
TEST_F(TablesReportTest, TheTextFileLineByLine) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    TablesRequest request = Request(comp, {q::CoolingCapacity, q::PowerInput});
    std::string error;
    // A fixed date text is passed so the header line can be compared exactly.
    ASSERT_TRUE(ReportTablesFile(testing::ShippedStore(), request, Path("tables.XLS"), error, "13 December 2026")) << error;
    const std::vector<std::string> lines = Lines(ReadAll(Path("tables.XLS")));
    // Each empty string is a blank line of the file.
    const std::vector<std::string> head = {
        "",
        "Kelvra 7\tVersion " + testing::ShippedStore().VersionLabel() + "\t\t\t13 December 2026",
        "",
        "Refrigerant\tR404A Dew Point",
        "Supply\t380/420V-3-50",
        "",
        "Operating Conditions",
        "Evaporating Temp\t-10.0\u00B0C",
        "Suction gas return temperature\t20.0\u00B0C",
        "Liquid subcooling\t0.0K",
        "",
        "Compressor\tKSR-030",
        "",
    };
    ASSERT_GT(lines.size(), head.size());
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;

    // the evaporating temperatures, then the rows of the model's own table
    TTableObject table(request.layout, true);
    comp->FillTable(table, request.conditions, ActivityMode::Compressors, UnitSystem::SI);
    // The line after the header holds the column values. Each table line has ColumnCount + 2
    // cells: a label cell and a row-value cell come before the columns, so the first column value
    // is in cells[2].
    const std::vector<std::string> columns = Cells(lines[head.size()]);
    ASSERT_EQ(static_cast<int>(columns.size()), table.ColumnCount() + 2);
    EXPECT_EQ(columns[2], fmt::format("{:.1f}", table.ColumnValue(0)));
    bool footnote = false, degree = false;
    for (int r = 0; r < static_cast<int>(table.Rows().size()); ++r) {
        // Table row r sits on the line after the column line plus r.
        const std::vector<std::string> cells = Cells(lines[head.size() + 1 + static_cast<std::size_t>(r)]);
        ASSERT_EQ(static_cast<int>(cells.size()), table.ColumnCount() + 2) << "row " << r;
        EXPECT_EQ(cells[1], fmt::format("{:.1f}", table.Rows()[static_cast<std::size_t>(r)]->Value()));
        // The quantity label is written on the middle row; with 9 rows that is the row at index 4.
        if (r == static_cast<int>(table.Rows().size()) / 2) {
            EXPECT_EQ(cells[0], "Cooling capacity kW");
        }
        for (int col = 1; col <= table.ColumnCount(); ++col) {
            const ResultVector& cell = table.Cell(r, col);
            std::string expected;
            // A negative status gives an empty cell. A status of 1 or more puts a degree sign
            // before the value, which is rounded for display and printed with two decimals.
            if (cell.Status() >= 0)
                expected = (cell.Status() >= 1 ? "\u00B0" : "") +
                           fmt::format("{:.2f}", RoundForDisplay(q::CoolingCapacity, cell.Get(q::CoolingCapacity)));
            EXPECT_EQ(cells[static_cast<std::size_t>(col + 1)], expected) << "row " << r << " column " << col;
            degree = degree || cell.Status() >= 1;
        }
    }
    for (const std::string& line : lines) footnote = footnote || line.find("[\u00B0 - please consult us.]") != std::string::npos;
    // The footnote must appear exactly when at least one cell carried the warning sign.
    EXPECT_EQ(footnote, degree);
}

// Transcritical CO2 marks its gas-cooler rows with "Tgc".
TEST_F(TablesReportTest, CarbonDioxideMarksItsGasCoolerRows) {
    TComp* co2 = testing::ShippedCompressor("KCO-6", "R744");
    ASSERT_NE(co2, nullptr);
    TablesRequest request = Request(co2, {q::CoolingCapacity});
    request.conditions.useSGR = false;
    request.conditions.superheat = 10;
    // Condensing is given by pressure, 90, with a gas cooler outlet temperature of 35, and a
    // superheat of 10 is used instead of a return gas temperature.
    request.conditions.condByPressure = 1;
    request.conditions.condPressure = 90;
    request.conditions.gasCoolerOutletTemp = 35;
    std::string error;
    ASSERT_TRUE(ReportTablesFile(testing::ShippedStore(), request, Path("co2.XLS"), error)) << error;
    // "Tgc" stands alone in the second cell of its own line.
    EXPECT_NE(ReadAll(Path("co2.XLS")).find("\r\n\tTgc\r\n"), std::string::npos);
}

// A 22 x 22 table with every quantity of the order takes several pages; the continuation pages
// carry the short header; the same pages come through a printer.
TEST_F(TablesReportTest, TwentyTwoRowsOfEveryQuantityOnPages) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    std::set<int> every;
    for (const QuantityCode code : ReportQuantityOrder(ActivityMode::Compressors)) every.insert(code);
    TablesRequest request = Request(comp, every);
    // With automatic axes off, the layout's own column and row values are used.
    request.automaticAxes = false;
    request.layout.columnCount = 22;
    request.layout.rowCount = 22;
    for (int i = 0; i < 22; ++i) {
        // Columns run from -45 to 7.5 in steps of 2.5 (i = 21 gives -45 + 52.5), and rows from 20
        // to 62 in steps of 2.
        request.layout.columnValues[static_cast<std::size_t>(i)] = static_cast<float>(-45 + 2.5 * i);
        request.layout.rowValues[static_cast<std::size_t>(i)] = static_cast<float>(20 + 2 * i);
    }
    Treport report;
    ASSERT_TRUE(ReportTables(report, testing::ShippedStore(), request, Path("tables.pdf"))) << report.error();
    const std::vector<std::string> pages = PdfPages(report.pdfBytes());
    ASSERT_GE(pages.size(), 3u);  // eight quantities of 22 rows do not fit two pages
    EXPECT_NE(pages[0].find("Model: KSR-030"), std::string::npos);
    EXPECT_NE(pages[0].find("Suction gas return temperature 20.0"), std::string::npos);
    for (std::size_t p = 1; p < pages.size(); ++p) EXPECT_NE(pages[p].find("Page 2"), std::string::npos) << p;
    // every text on the page, above its bottom
    for (const PlacedText& t : report.placed()) EXPECT_LE(t.box.bottom(), report.grid().pageHeight) << t.text.toStdString();
    // the economiser block is left out: no vapour injection
    for (const std::string& page : pages) EXPECT_EQ(page.find("Economiser"), std::string::npos);

    // The same request is sent to a high-resolution printer that writes a PDF file; the empty path
    // makes the printer the only output, and it must give the same number of pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("printed.pdf").string()));
    Treport printed;
    ASSERT_TRUE(ReportTables(printed, testing::ShippedStore(), request, {}, &printer)) << printed.error();
    const std::vector<std::string> viaPrinter = PdfPages(QByteArray::fromStdString(ReadAll(Path("printed.pdf"))));
    EXPECT_EQ(viaPrinter.size(), pages.size());
}

// A layout reaching past the envelope: warning cells carry "°" and the footnote follows; inside
// it, none.
TEST_F(TablesReportTest, TheFootnoteFollowsWarningCellsOnly) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    TablesRequest request = Request(comp, {q::CoolingCapacity});
    request.automaticAxes = false;
    std::string error;
    for (const bool wide : {true, false}) {
        // The loop uses columnCount for both axes because both counts are equal. The wide layout
        // spans columns -45 to 18 and rows 15 to 78 in steps of 3; the narrow one uses -10, -5, 0
        // and 35, 40, 45.
        request.layout.columnCount = wide ? 22 : 3;
        request.layout.rowCount = wide ? 22 : 3;
        for (int i = 0; i < request.layout.columnCount; ++i) {
            request.layout.columnValues[static_cast<std::size_t>(i)] = static_cast<float>(wide ? -45 + 3 * i : -10 + 5 * i);
            request.layout.rowValues[static_cast<std::size_t>(i)] = static_cast<float>(wide ? 15 + 3 * i : 35 + 5 * i);
        }
        // Both passes write the same file, so each check reads only that pass's output.
        ASSERT_TRUE(ReportTablesFile(testing::ShippedStore(), request, Path("f.XLS"), error)) << error;
        const std::string text = ReadAll(Path("f.XLS"));
        // A degree sign right after a tab marks a warning cell.
        EXPECT_EQ(text.find("\t\u00B0") != std::string::npos, wide) << wide;
        EXPECT_EQ(text.find("[\u00B0 - please consult us.]") != std::string::npos, wide) << wide;
    }
}

// Nothing is written where nothing can be, and an old file stays as it was.
TEST_F(TablesReportTest, FailedWritesLoseNothing) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    const TablesRequest request = Request(comp, {q::CoolingCapacity});
    // The folder "no such folder" is never created.
    const std::filesystem::path missing = Path("no such folder") / "t.XLS";
    std::string error;
    EXPECT_FALSE(ReportTablesFile(testing::ShippedStore(), request, missing, error));
    EXPECT_EQ(error.substr(0, error.find('\n')), "Unable to write to " + missing.string());
    Treport report;
    EXPECT_FALSE(ReportTables(report, testing::ShippedStore(), request, Path("no such folder") / "t.pdf"));
    EXPECT_EQ(report.error().substr(0, report.error().find('\n')), "Unable to write to " + (Path("no such folder") / "t.pdf").string());
    EXPECT_NE(report.error().find('\n'), std::string::npos);  // the reason follows
    // a folder where the file should go cannot be replaced, and stays
    const std::filesystem::path inTheWay = Path("taken.XLS");
    // A folder stands where the file should be written.
    std::filesystem::create_directory(inTheWay);
    EXPECT_FALSE(ReportTablesFile(testing::ShippedStore(), request, inTheWay, error));
    EXPECT_EQ(error.substr(0, error.find('\n')), "Unable to write to " + inTheWay.string());
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay));

    const std::filesystem::path sub = Path("locked");
    std::filesystem::create_directory(sub);
    const std::filesystem::path old = sub / "t.XLS";
    { std::ofstream(old) << "old tables"; }
    ::chmod(sub.c_str(), 0555);
    // The folder was made read-only (0555) just above, so no new file can be created in it.
    // written starts true, so only a real false return passes.
    bool written = true;
    {
        // Permission bits do not stop root, so the write runs inside an AsOrdinaryUser scope. When
        // that scope is not active, the folder's mode is restored before GTEST_SKIP returns from
        // the test.
        testing::AsOrdinaryUser user;
        if (!user.active) {
            ::chmod(sub.c_str(), 0755);
            GTEST_SKIP() << "cannot drop root rights";
        }
        written = ReportTablesFile(testing::ShippedStore(), request, old, error);
    }
    ::chmod(sub.c_str(), 0755);
    // The folder was made writable again above, so the old file can be read and the temporary
    // folder removed whatever the checks find.
    EXPECT_FALSE(written);
    // The failed write must leave the old file's content unchanged.
    EXPECT_EQ(ReadAll(old), "old tables");
}

}  // namespace
}  // namespace kelvra
