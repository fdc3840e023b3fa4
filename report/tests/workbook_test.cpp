// Spreadsheet workbooks: which text cells become numbers, sheet names, and workbooks of the
// shipped database's tables, compare list and selection list read back cell by cell (unzip
// gives the sheets' XML) against the text files they share their cells with.

#include "workbook.hpp"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "compare_report.hpp"
#include "compare_sheet.hpp"
#include "data_store.hpp"
#include "file_fixtures.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "report_fixture.hpp"
#include "report_quantities.hpp"
#include "selection_list.hpp"
#include "tables_report.hpp"
#include "tables_sheet.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// The table pins the boundary of ParseWorkbookCell: kind 0 expects an empty cell, kinds 1 and 2 a
// number with that value (2 also flagged by its leading degree sign), and kind 3 the text
// unchanged. For example "0045" fails the plain pattern, which allows a leading zero only when it
// stands alone, and "1e5" fails both patterns, so both stay texts.
TEST(WorkbookCell, NumbersOnlyWhereTheWholeCellIsOne) {
    const struct {
        const char* text;
        int kind;  // 0 empty, 1 number, 2 flagged number, 3 text
        double value;
    } cases[] = {{"", 0, 0},
                 {" 2.68000000000000E+0000", 1, 2.68},
                 {"-10.0", 1, -10.0},
                 {"1900", 1, 1900},
                 {"\u00B012.5", 2, 12.5},
                 {"-10.0\u00B0C", 3, 0},
                 {"3/8\"", 3, 0},
                 {"KSR-015", 3, 0},
                 {"1 x 90", 3, 0},
                 {"inf", 3, 0},
                 {"nan", 3, 0},
                 {"0x1A", 3, 0},
                 {"0045", 3, 0},
                 {"1E3", 3, 0},
                 {"1e5", 3, 0},
                 {"-0.5", 1, -0.5},
                 {"1e999", 3, 0},
                 {"12.5 kW", 3, 0}};
    for (const auto& c : cases) {
        const WorkbookCell cell = ParseWorkbookCell(c.text);
        // Puts the case's text into every failure message, so a failing row can be told apart from
        // the others.
        SCOPED_TRACE(c.text);
        switch (c.kind) {
            case 0: EXPECT_TRUE(std::holds_alternative<std::monostate>(cell)); break;
            case 1:
            case 2:
                ASSERT_TRUE(std::holds_alternative<WorkbookNumber>(cell));
                EXPECT_DOUBLE_EQ(std::get<WorkbookNumber>(cell).value, c.value);
                EXPECT_EQ(std::get<WorkbookNumber>(cell).flagged, c.kind == 2);
                break;
            default: EXPECT_EQ(std::get<std::string>(cell), c.text);
        }
    }
}

// Forbidden [ ] and / are dropped ("Mass flow gs"), a leading apostrophe is stripped, an empty
// name becomes "Sheet", a long name keeps its first 31 characters, and a taken name gets " (2)",
// then " (3)" when that is taken too.
TEST(WorkbookSheetName, WhatAWorkbookAccepts) {
    EXPECT_EQ(WorkbookSheetName("Cooling capacity", {}), "Cooling capacity");
    EXPECT_EQ(WorkbookSheetName("Mass flow [g/s]", {}), "Mass flow gs");
    EXPECT_EQ(WorkbookSheetName("'quoted", {}), "quoted");
    EXPECT_EQ(WorkbookSheetName("", {}), "Sheet");
    EXPECT_EQ(WorkbookSheetName("Discharge temperature of the compressor", {}), "Discharge temperature of the co");
    EXPECT_EQ(WorkbookSheetName("COP", {"COP"}), "COP (2)");
    EXPECT_EQ(WorkbookSheetName("COP", {"COP", "COP (2)"}), "COP (3)");
    // 31 characters, not bytes: a degree sign is one
    EXPECT_EQ(WorkbookSheetName(std::string(30, 'x') + "\u00B0C", {}), std::string(30, 'x') + "\u00B0");
}

// Returns the bytes of one member of the zip file as printed by unzip -p. Error output is
// discarded, and an empty string comes back if the pipe cannot be opened, so a missing member
// shows up as empty XML and the first expected cell then fails.
std::string Unzipped(const std::filesystem::path& file, const std::string& member) {
    const std::string command = "unzip -p '" + file.string() + "' '" + member + "' 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

// Turns a zero-based row and column into a reference such as "B3". The column is written in base
// 26 with the letters A to Z and no zero digit: column 25 gives "Z", and column 26 gives "AA" (c
// is 27, giving 'A', then c becomes 1, giving another 'A').
std::string CellReference(std::size_t row, std::size_t col) {
    std::string letters;
    for (std::size_t c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// One <c> element of a sheet's XML; value holds the raw <v> content, which for a shared string is
// its index among the shared strings, not the text.
struct XmlCell {
    bool shared = false;  // a text (shared string)
    bool styled = false;
    std::string value;
};

// Maps each cell reference to its cell. The pattern accepts both a self-closing <c .../> and a
// cell with an optional <v> value, and reads the type and style from the attributes between the
// reference and the end of the tag.
std::map<std::string, XmlCell> SheetCells(const std::string& xml) {
    std::map<std::string, XmlCell> cells;
    const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>(?:<v>([^<]*)</v>)?</c>))re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[2];
        cells[(*it)[1]] = {attributes.find("t=\"s\"") != std::string::npos, attributes.find(" s=\"") != std::string::npos,
                           (*it)[4]};
    }
    return cells;
}

// Every cell of `text` at its place in the sheet: numbers as numbers (marked ones shaded),
// texts as texts, empty cells left out.
void ExpectSheetHoldsText(const std::string& xml, const std::string& text) {
    const std::map<std::string, XmlCell> cells = SheetCells(xml);
    std::size_t row = 0, start = 0, numbers = 0;
    // Only lines ended by CR LF are walked, with rows counted from zero. Each tab-separated field
    // is compared with the cell at its row and column, and ParseWorkbookCell, the same
    // classification the writer uses, decides what the field should be.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++row) {
        std::stringstream line(text.substr(start, end - start));
        std::size_t col = 0;
        for (std::string cell; std::getline(line, cell, '\t'); ++col) {
            const std::string ref = CellReference(row, col);
            const WorkbookCell expected = ParseWorkbookCell(cell);
            const auto found = cells.find(ref);
            // An empty field must have no cell in the XML, because the writer writes nothing for
            // it.
            if (std::holds_alternative<std::monostate>(expected)) {
                EXPECT_EQ(found, cells.end()) << ref;
                continue;
            }
            ASSERT_NE(found, cells.end()) << ref << " " << cell;
            if (const auto* number = std::get_if<WorkbookNumber>(&expected)) {
                EXPECT_FALSE(found->second.shared) << ref;
                // a format for the shown decimals, or the shading of a marked value
                EXPECT_EQ(found->second.styled, number->flagged || number->decimals >= 0) << ref;
                // The tolerance is relative, 1e-12 of the value's magnitude and never below 1e-12,
                // so 1900 allows a difference of 1.9e-9.
                EXPECT_NEAR(std::stod(found->second.value), number->value, 1e-12 * std::max(1.0, std::fabs(number->value)))
                    << ref;
                ++numbers;
            } else {
                EXPECT_TRUE(found->second.shared) << ref << " " << cell;
            }
        }
    }
    // Requires at least one numeric cell, so the number path was exercised on this sheet.
    EXPECT_GT(numbers, 0u);
}

// Each test gets a GUI application, the shipped data store and a fresh temporary folder; files
// named through Path land in that folder, which QTemporaryDir removes with the fixture.
class WorkbookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::GuiApplication();
        ASSERT_TRUE(testing::ShippedStore().Valid());
        ASSERT_TRUE(folder.isValid());
    }
    std::filesystem::path Path(const char* name) const { return folder.filePath(name).toStdString(); }
    QTemporaryDir folder;
};

// The tables: a sheet per quantity holding the text file's header and that quantity's block,
// with the footnote under a table with marked cells.
TEST_F(WorkbookTest, TablesASheetPerQuantity) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    TablesRequest request;
    request.model = comp;
    request.layout.unitSystem = UnitSystem::SI;
    request.automaticAxes = false;
    // wide enough to reach the extended region of the envelope (marked cells) and beyond
    request.layout.columnCount = 22;
    request.layout.rowCount = 22;
    // Columns run from -45 to 18 and rows from 15 to 78, in steps of 3 (i = 21 gives -45 + 63 and
    // 15 + 63).
    for (int i = 0; i < 22; ++i) {
        request.layout.columnValues[static_cast<std::size_t>(i)] = static_cast<float>(-45 + 3 * i);
        request.layout.rowValues[static_cast<std::size_t>(i)] = static_cast<float>(15 + 3 * i);
    }
    request.quantities = {q::CoolingCapacity, q::PowerInput, q::COP};
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    request.conditions.superheat = 10;
    Resolve(request.conditions, comp->refrigerant);
    std::string error;
    ASSERT_TRUE(ReportTablesFile(testing::ShippedStore(), request, Path("tables.xlsx"), error, "13 December 2026")) << error;

    // The expected text is built on its own: the table is filled again from the same layout and
    // conditions, and TablesSheetBlocks splits it into one block per quantity. The same fixed date
    // is given to the header so that the header lines match.
    TTableObject table(request.layout, false);
    comp->FillTable(table, request.conditions, request.mode, request.units);
    TablesSheetHeader header;
    header.versionLabel = testing::ShippedStore().VersionLabel();
    header.date = "13 December 2026";
    const TablesSheetParts parts =
        TablesSheetBlocks(*comp, table, request.quantities, request.mode, request.units, request.conditions, header);
    ASSERT_EQ(parts.blocks.size(), 3u);
    const std::string workbook = Unzipped(Path("tables.xlsx"), "xl/workbook.xml");
    bool anyFlagged = false;
    // Sheets are numbered from 1 in the order of the blocks, so block i is compared with the sheet
    // numbered i + 1, and its caption must appear as a sheet name in workbook.xml.
    for (std::size_t i = 0; i < parts.blocks.size(); ++i) {
        const TablesSheetBlock& block = parts.blocks[i];
        EXPECT_NE(workbook.find("name=\"" + block.caption + "\""), std::string::npos) << block.caption;
        const std::string xml = Unzipped(Path("tables.xlsx"), "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        ExpectSheetHoldsText(xml, parts.header + block.text + (block.flagged ? parts.footnote : ""));
        anyFlagged = anyFlagged || block.flagged;
    }
    // At least one block must carry marked cells; otherwise neither the footnote nor the shading
    // would have been tested.
    EXPECT_TRUE(anyFlagged);
    EXPECT_NE(Unzipped(Path("tables.xlsx"), "xl/styles.xml").find("FFE4B5"), std::string::npos);  // the shading
}

// The three candidates are evaluated at the same resolved conditions before the list is filled.
// Both the compare workbook and the selection list workbook must then hold, cell for cell on their
// single sheet, the text that their text exports make from the same list and header.
TEST_F(WorkbookTest, CompareAndSelectionListsOneSheetEach) {
    TdataStore& store = testing::ShippedStore();
    OperatingConditions c;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.superheat = 10;
    c.capacity = 10;
    std::vector<TCModel*> candidates;
    for (const char* name : {"KSR-030", "KSR-050", "KSR-080"}) {
        candidates.push_back(testing::ShippedCompressor(name, "R404A"));
        ASSERT_NE(candidates.back(), nullptr);
    }
    Resolve(c, candidates.front()->refrigerant);
    for (TCModel* m : candidates) m->Evaluate(c, ActivityMode::Compressors);
    SelectionList list;
    list.fillList(candidates, nullptr, 0, ActivityMode::Compressors, UnitSystem::SI, c);

    CompareRequest request;
    request.list = &list;
    request.quantities = {q::CoolingCapacity, q::PowerInput, q::COP, kTechnicalDataColumns};
    std::string error;
    ASSERT_TRUE(ReportCompareFile(store, request, Path("compare.xlsx"), error, "13 December 2026")) << error;
    CompareSheetOptions options;
    options.versionLabel = store.VersionLabel();
    options.date = "13 December 2026";
    ExpectSheetHoldsText(Unzipped(Path("compare.xlsx"), "xl/worksheets/sheet1.xml"),
                         CompareSheet(list, store, request.quantities, options));
    // Model names are texts, so "KSR-050" must be found among the shared strings.
    EXPECT_NE(Unzipped(Path("compare.xlsx"), "xl/sharedStrings.xml").find("KSR-050"), std::string::npos);

    ListSheetHeader header;
    header.versionLabel = store.VersionLabel();
    header.date = "13 December 2026";
    header.conditions = c;
    ASSERT_TRUE(WriteSelectionListFile(Path("list.xlsx"), list, header));
    ExpectSheetHoldsText(Unzipped(Path("list.xlsx"), "xl/worksheets/sheet1.xml"), SelectionListSheet(list, header));
    // the text file stays what it was
    ASSERT_TRUE(WriteSelectionListFile(Path("list.XLS"), list, header));
    std::ifstream in(Path("list.XLS"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              SelectionListSheet(list, header));
}

// Nothing is left where a workbook cannot be written, and an old file stays as it was.
TEST_F(WorkbookTest, AFailedWriteLeavesNothing) {
    // The "missing" subfolder is never created, so there is no folder to write into. The status
    // must fail with the "Unable to write to" wording and the path, and no file may appear.
    const std::filesystem::path missing = Path("missing/book.xlsx");
    const IoStatus status = WriteWorkbook(missing, {{"Sheet", "1\t2\r\n"}});
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Unable to write to " + missing.string());
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::filesystem::path old = Path("old.xlsx");
    { std::ofstream(old, std::ios::binary) << "old"; }
    ::chmod(folder.path().toLocal8Bit().constData(), 0555);
    IoStatus blocked;
    bool ordinary = false;
    {
        // The blocked write is tried and checked only when the guard reports itself active;
        // otherwise that part is skipped.
        testing::AsOrdinaryUser user;
        ordinary = user.active;
        if (ordinary) blocked = WriteWorkbook(old, {{"Sheet", "1\r\n"}});
    }
    ::chmod(folder.path().toLocal8Bit().constData(), 0755);
    if (ordinary) {
        EXPECT_FALSE(blocked.ok);
        std::ifstream in(old, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    }
    // no temporary workbook is left behind
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().rfind("kelvra-workbook-" + std::to_string(::getpid()), 0), std::string::npos);
}

}  // namespace
}  // namespace kelvra
