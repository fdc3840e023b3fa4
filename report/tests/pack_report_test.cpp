// The pack, network and components outputs on the shipped database: what their pages state, the
// pack's page per compressor, the text files through the same call, the components' page break,
// and failures reported with the file's name.

#include "pack_report.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QTemporaryDir>

#include "data_store.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "unit.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Exercises the pack, network and components exports against the shared shipped database. Each
// test builds its input (a Tpack of compressor counts, a network chosen by BuildNetworks, or a
// circuit from SetUpCircuit), passes it with a PDF or text target to the matching Export call, and
// reads the PDF pages back as text. Point supplies the single operating point used throughout; it
// carries both a condensing and an ambient temperature, so compressor and unit models can both use
// it. Expected figures are recomputed by evaluating the models at that point and formatting them
// in kW with two decimals. A failed write must return false, name the file and leave no file
// behind.
OperatingConditions Point() {
    OperatingConditions c;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.ambientTemp = 32;
    c.superheat = 10;
    c.subcooling = 3;
    c.capacity = 25;
    c.totalNetworkCapacity = 40;
    return c;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PackReport, ThePackPageListsEachCompressorAndTheTotalThenAPageOfDataEach) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    TComp* small = testing::ShippedCompressor("KSR-030", "R404A");
    TComp* large = testing::ShippedCompressor("KSR-050", "R404A");
    ASSERT_TRUE(small && large);
    const OperatingConditions c = Point();
    packs::Tpack pack;
    // Two of the small model and one of the large: the pack page states each count once.
    pack.setCount(small, 2);
    pack.setCount(large, 1);
    Treport report;
    // With an empty path the PDF is only held in memory and read back through pdfBytes.
    ASSERT_TRUE(ExportPack(report, store, {&pack, ActivityMode::Compressors, UnitSystem::SI, c, 25}, OutputTarget::Pdf, {}))
        << report.error();
    const std::vector<std::string> pages = testing::PdfPagesText(report.pdfBytes());
    // The pages follow the distinct models, not the unit count: the two small compressors share
    // one data page.
    ASSERT_EQ(pages.size(), 3u);  // the pack, then one page per compressor
    EXPECT_TRUE(Contains(pages[0], "2 x KSR-030")) << pages[0];
    EXPECT_TRUE(Contains(pages[0], "1 x KSR-050"));
    EXPECT_TRUE(Contains(pages[0], "Pack total"));
    small->Evaluate(c, ActivityMode::Compressors);
    const double one = small->Result(q::CoolingCapacity);
    large->Evaluate(c, ActivityMode::Compressors);
    // The total is recomputed at the same point as twice the small model's capacity plus the large
    // one's; for example, 2 × 5 + 8 would be printed as "18.00 kW".
    const double total = 2 * one + large->Result(q::CoolingCapacity);
    EXPECT_TRUE(Contains(pages[0], fmt::format("{:.2f} kW", total))) << total;
    EXPECT_TRUE(Contains(pages[1], "KSR-030"));
    EXPECT_TRUE(Contains(pages[1], "MECHANICAL"));
    EXPECT_TRUE(Contains(pages[2], "KSR-050"));
}

// A pack with no compressors must fail with a message and must not create the file.
TEST(PackReport, AnEmptyPackPrintsNothing) {
    testing::GuiApplication();
    packs::Tpack pack;
    Treport report;
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("empty.pdf").toStdString();
    EXPECT_FALSE(ExportPack(report, testing::ShippedStore(), {&pack, ActivityMode::Compressors, UnitSystem::SI, Point(), 25},
                            OutputTarget::Pdf, file));
    EXPECT_FALSE(report.error().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PackReport, TheTextTargetWritesThePackFileAndReportsAFolderThatIsMissing) {
    testing::GuiApplication();
    TComp* small = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(small, nullptr);
    packs::Tpack pack;
    pack.setCount(small, 2);
    QTemporaryDir dir;
    // The text target writes a spreadsheet-style file, named here with an XLS extension.
    const std::filesystem::path file = dir.filePath("pack.XLS").toStdString();
    Treport report;
    const PackReportRequest request{&pack, ActivityMode::Compressors, UnitSystem::SI, Point(), 25};
    ASSERT_TRUE(ExportPack(report, testing::ShippedStore(), request, OutputTarget::TextFile, file)) << report.error();
    ASSERT_TRUE(std::filesystem::exists(file));
    Treport failing;
    const std::filesystem::path missing = std::filesystem::path(dir.path().toStdString()) / "no such folder" / "pack.XLS";
    EXPECT_FALSE(ExportPack(failing, testing::ShippedStore(), request, OutputTarget::TextFile, missing));
    // The text target's error is exactly "Error writing " and the path, with no reason line after
    // it, unlike the PDF error below.
    EXPECT_EQ(failing.error(), "Error writing " + missing.string());
    Treport pdf;
    const std::filesystem::path missingPdf = missing.parent_path() / "pack.pdf";
    EXPECT_FALSE(ExportPack(pdf, testing::ShippedStore(), request, OutputTarget::Pdf, missingPdf));
    // as every report's PDF: a file that cannot be created is named so, the reason follows
    EXPECT_EQ(pdf.error().substr(0, pdf.error().find('\n')), "Unable to write to " + missingPdf.string());
    EXPECT_FALSE(std::filesystem::exists(missingPdf));
}

TEST(PackReport, TheNetworkPageStatesMasterSlavesAndTotals) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    const OperatingConditions c = Point();
    Trefrigerant* r404a = store.FindRefrigerantByName("R404A");
    ASSERT_NE(r404a, nullptr);
    const auto groups = packs::CandidateGroups(store, r404a->id, 1);
    ASSERT_FALSE(groups.empty());
    // The group units are evaluated at the point before BuildNetworks sizes networks from them.
    packs::EvaluateGroupUnits(groups, c);
    packs::NetworkRequest r;
    // A total of 40 sized as three units; the page then lists one master and two slaves.
    r.total = 40;
    r.sizing = packs::NetworkSizing::Units;
    r.units = 3;
    const packs::NetworkList list = packs::BuildNetworks(groups, r);
    // A negative selected index would mean that no network was chosen.
    ASSERT_GE(list.selected, 0);
    const packs::TnetPack& n = list.networks[static_cast<std::size_t>(list.selected)];
    Treport report;
    ASSERT_TRUE(ExportNetwork(report, store, {n, UnitSystem::SI, c, {"Cold store 2", 0, false}}, OutputTarget::Pdf, {}))
        << report.error();
    const std::vector<std::string> pages = testing::PdfPagesText(report.pdfBytes());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Contains(pages[0], "Network Condensing Units"));
    // The network name passed in the request must appear on the page.
    EXPECT_TRUE(Contains(pages[0], "Cold store 2"));
    EXPECT_TRUE(Contains(pages[0], "1 x " + n.masterUnit->name)) << pages[0];
    EXPECT_TRUE(Contains(pages[0], "2 x " + n.slaveUnit->name));
    // The network total, printed in kW with two decimals.
    EXPECT_TRUE(Contains(pages[0], fmt::format("{:.2f} kW", n.total)));
}

TEST(PackReport, TheComponentsPageShowsTheCircuitAndATableOfTheChoices) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    TComp* compressor = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(compressor, nullptr);
    // The circuit is built around the compressor at the common point, and its table rows come from
    // that same circuit.
    const CircuitComponents circuit = SetUpCircuit(store, *compressor, Point(), ActivityMode::Compressors, UnitSystem::SI);
    const std::vector<ComponentsTableRow> rows = ComponentsTableRows(circuit);
    ASSERT_FALSE(rows.empty());
    Treport report;
    // An empty QImage is passed, so the page has no circuit picture to place.
    ASSERT_TRUE(ExportComponents(report, store, {&circuit, QImage(), "KSR-030"}, OutputTarget::Pdf, {})) << report.error();
    const std::vector<std::string> pages = testing::PdfPagesText(report.pdfBytes());
    ASSERT_GE(pages.size(), 1u);
    std::string all;
    // The pages are joined because the table may break onto a second page.
    for (const std::string& p : pages) all += p;
    for (const ComponentsTableRow& row : rows) EXPECT_TRUE(Contains(all, row.name)) << row.name;
    EXPECT_TRUE(Contains(all, "Required capacity"));
    // solenoid valves have no capacity or load ratio in the table
    for (int p = 0; p < kComponentPositions; ++p)
        if (kPositionKinds[static_cast<std::size_t>(p)] == 'S' && circuit.choices[static_cast<std::size_t>(p)]) {
            for (const ComponentsTableRow& row : rows)
                if (row.name == circuit.choices[static_cast<std::size_t>(p)]->valve->name) {
                    EXPECT_TRUE(row.capacity.empty());
                    EXPECT_TRUE(row.loadRatio.empty());
                    // The pressure difference is still printed for a solenoid valve.
                    EXPECT_FALSE(row.pressureDifference.empty());
                }
        }
}

TEST(PackReport, TheComponentsTableStartsANewPageWhenItsLinesDoNotFit) {
    // Each case gives the space left, a line height and a component count. The table needs four
    // lines plus one per component, and only whole lines count: 700 / 100 gives 7 lines for 4 + 3
    // and fits, while 699 / 100 gives 6 and does not. With 8 components, 12 lines are needed; 2000
    // / 40 = 50 fits and 400 / 40 = 10 does not.
    struct Case {
        int space, lineHeight, components;
        bool newPage;
    } cases[] = {
        {700, 100, 3, false},  // 7 lines for 4 + 3
        {699, 100, 3, true},   // 6 whole lines
        {2000, 40, 8, false},
        {400, 40, 8, true},  // ten lines for twelve; device units (400) would have passed
        {100, 0, 8, false},
    };
    // The last case shows that a line height of zero never asks for a new page.
    for (const Case& c : cases)
        EXPECT_EQ(ComponentsTableNeedsNewPage(c.space, c.lineHeight, c.components), c.newPage) << c.space << " " << c.lineHeight;
}

}  // namespace
}  // namespace kelvra
