// The data sheet on the shipped product database: what its pages say (read back from the PDF),
// that its tables hold the model's own ratings at the rating standard's conditions, that it
// prints the same through a printer, that a failed write loses nothing, and that no text of any
// shipped model's sheet runs off the page or into the footer.

#include "data_sheet.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "file_fixtures.hpp"
#include "model.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "unit.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

bool HeatPumpCompressor(const TdataStore& store, const TComp& c) {
    const TFamily* family = store.FindFamily(c.familyNumber, 'C');
    return family != nullptr && family->kind == TFamily::kHeatPumpCompressor;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::GuiApplication();
        ASSERT_TRUE(testing::ShippedStore().Valid());
        ASSERT_TRUE(folder.isValid());
        report.context().year = 2026;
        report.context().month = 12;
        report.context().day = 13;
    }

    TCModel* Unit(std::string_view name, std::string_view refrigerant) {
        for (const auto& u : testing::ShippedStore().CondensingUnits())
            if (u->name == name && u->refrigerant->name == refrigerant) return u.get();
        return nullptr;
    }

    DataSheetRequest Request(TCModel* model, ActivityMode mode = ActivityMode::Compressors, bool en = true,
                             UnitSystem units = UnitSystem::SI) {
        DataSheetRequest r;
        r.model = model;
        r.mode = mode;
        r.en = en;
        r.units = units;
        r.conditions.evapTemp = -10;
        r.conditions.condTemp = 45;
        r.conditions.ambientTemp = 32;
        return r;
    }

    // The text of every page of a PDF.
    static std::vector<std::string> PdfPages(const QByteArray& bytes) {
        QTemporaryDir dir;
        const QString path = dir.filePath("read.pdf");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        QPdfDocument document;
        EXPECT_EQ(document.load(path), QPdfDocument::Error::None);
        std::vector<std::string> pages;
        for (int p = 0; p < document.pageCount(); ++p) pages.push_back(document.getAllText(p).text().toStdString());
        return pages;
    }

    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    std::filesystem::path Path(const char* name) const { return std::filesystem::path(folder.path().toStdString()) / name; }

    QTemporaryDir folder;
    Treport report;
};

// The pages say what the sheet is of: frequency, model, refrigerant, the rating conditions of
// its class and standard, technical data and motor codes.
TEST_F(DataSheetTest, PagesNameTheModelItsRatingConditionsTechnicalDataAndMotorCodes) {
    const struct {
        const char* model;
        const char* refrigerant;
        bool en;
        UnitSystem units;
        const char* ratingLine;
        const char* page2;
    } kCases[] = {
        {"KSR-030", "R404A", true, UnitSystem::SI, "Suction gas return temperature 20.0 \u00B0C", "Scroll, fixed volume ratio"},
        {"KSR-030", "R404A", false, UnitSystem::SI, "Suction gas return temperature 18.3 \u00B0C", "TFD"},
        {"KSH-434", "R404A", false, UnitSystem::Imperial, "Suction gas return temperature 65.0 \u00B0F", "TFD"},
        {"KSA-044", "R410A", true, UnitSystem::SI, "Liquid subcooling included", "TFD"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.model) + (c.en ? " EN" : " ARI"));
        TComp* comp = testing::ShippedCompressor(c.model, c.refrigerant);
        ASSERT_NE(comp, nullptr);
        ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(comp, ActivityMode::Compressors, c.en, c.units),
                                    Path("sheet.pdf")))
            << report.error();
        const std::vector<std::string> pages = PdfPages(report.pdfBytes());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(Has(pages[0], "50Hz"));
        EXPECT_TRUE(Has(pages[0], c.model));
        EXPECT_TRUE(Has(pages[0], comp->refrigerant->DisplayName()));
        EXPECT_TRUE(Has(pages[0], c.ratingLine)) << pages[0].substr(0, 600);
        EXPECT_TRUE(Has(pages[0], "Power input"));
        EXPECT_TRUE(Has(pages[1], "MECHANICAL"));
        EXPECT_TRUE(Has(pages[1], c.page2));
        EXPECT_TRUE(Has(pages[1], "MOTOR OPTIONS"));
        EXPECT_EQ(ReadAll(Path("sheet.pdf")), report.pdfBytes().toStdString());
    }
}

// Every number of the four blocks is the model's own rating at that cell's point under the
// standard's conditions, in the sheet's units and rounded as the sheet writes it: EN in SI units
// and ARI in Imperial units.
TEST_F(DataSheetTest, TableCellsAreTheModelsRatingsAtTheirPoints) {
    const struct {
        const char* model;
        bool en;
        UnitSystem units;
    } kCases[] = {{"KSR-030", true, UnitSystem::SI}, {"KSH-434", false, UnitSystem::Imperial}};
    const std::vector<std::pair<QString, QuantityCode>> blocks = {{"Cooling capacity", q::CoolingCapacity},
                                                                  {"Power input", q::PowerInput},
                                                                  {"Current", q::Current},
                                                                  {"Mass flow", q::MassFlow}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.model);
        TComp* comp = testing::ShippedCompressor(k.model, "R404A");
        ASSERT_NE(comp, nullptr);
        ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(comp, ActivityMode::Compressors, k.en, k.units), {}))
            << report.error();
        const ReportGrid& g = report.grid();
        const auto& placed = report.placed();
        OperatingConditions c;
        c.evapTemp = -10;
        c.condTemp = 45;
        Preset(DataSheetClass(testing::ShippedStore(), *comp), k.en ? RatingStandard::EN : RatingStandard::ARI, c);
        // the sheet rates at full load and 1500 rpm
        comp->SetLoad(100);
        comp->SetSpeed(1500);
        int checked = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            std::size_t start = 0;
            while (start < placed.size() && !placed[start].text.startsWith(blocks[b].first)) ++start;
            ASSERT_LT(start, placed.size()) << blocks[b].first.toStdString();
            std::vector<double> columns;
            std::map<int, std::pair<double, std::map<int, QString>>> rows;  // top -> row value, right edge -> text
            for (std::size_t i = start + 1; i < placed.size(); ++i) {
                const PlacedText& t = placed[i];
                if (b + 1 < blocks.size() && t.text.startsWith(blocks[b + 1].first)) break;
                if (t.text.startsWith("Version")) break;
                const int right = t.box.right() + 1;
                if (right == g.X(0.5)) {
                    rows[t.box.top()].first = t.text.toDouble();
                } else if (rows.empty()) {
                    columns.push_back(t.text.toDouble());
                } else {
                    rows.rbegin()->second.second[right] = t.text;
                }
            }
            ASSERT_GE(columns.size(), 5u);
            const int n = static_cast<int>(columns.size());
            for (const auto& [top, row] : rows) {
                for (int i = 1; i <= n; ++i) {
                    const int right = g.X(5.9 - (n - i) * 5.5 / n);
                    OperatingConditions at = c;
                    // the table keeps its axes in degC as single-precision numbers
                    at.evapTemp = static_cast<float>(FromDisplay(q::CondensingTemp, k.units, columns[static_cast<std::size_t>(i - 1)]));
                    at.condTemp = static_cast<float>(FromDisplay(q::CondensingTemp, k.units, row.first));
                    ASSERT_EQ(Resolve(at, comp->refrigerant), ResolveOk);
                    const ModelStatus status = comp->Evaluate(at, ActivityMode::Compressors);
                    const auto cell = row.second.find(right);
                    const std::string where = fmt::format("{} {}/{}", blocks[b].first.toStdString(), columns[i - 1], row.first);
                    if (status != 0 && status != 1) {
                        EXPECT_EQ(cell, row.second.end()) << where << " status " << status;
                        continue;
                    }
                    ASSERT_NE(cell, row.second.end()) << where;
                    const QuantityCode code = blocks[b].second;
                    const double shown = RoundForDisplay(code, ToDisplay(code, k.units, comp->Result(code)));
                    EXPECT_EQ(cell->second.toStdString(), fmt::format("{:.{}f}", shown + 0.0, Decimals(code))) << where;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 150);
    }
}

// A table that runs off a page goes on under the title with its block's caption and headings:
// transcritical CO2 on Letter takes three pages, and every page with table rows names its block.
TEST_F(DataSheetTest, AContinuedTableRepeatsItsCaptionAndHeadings) {
    TComp* co2 = testing::ShippedCompressor("KCO-6", "R744");
    ASSERT_NE(co2, nullptr);
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(co2), {}, nullptr, QPageSize(QPageSize::Letter)))
        << report.error();
    ASSERT_EQ(report.pageNumber(), 3);
    const ReportGrid& g = report.grid();
    std::map<int, bool> captionSeen;
    for (const PlacedText& t : report.placed()) {
        for (const char* caption : {"Cooling capacity", "Power input", "Current", "Mass flow"})
            if (t.text.startsWith(caption)) captionSeen[t.page] = true;
        const bool rowLabel = t.box.right() + 1 == g.X(0.5) && t.text.toDouble() != 0;
        if (rowLabel) {
            EXPECT_TRUE(captionSeen[t.page]) << "page " << t.page << " row " << t.text.toStdString();
        }
    }
    EXPECT_TRUE(captionSeen[2]);
    // the written pages read back: the continuation page holds headings too
    const std::vector<std::string> pages = PdfPages(report.pdfBytes());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[1], "KCO-6"));
    EXPECT_TRUE(Has(pages[1], "Mass flow"));
}

// Transcritical CO2 marks its gas-cooler rows; a condensing unit prints its own table over
// ambient temperatures, its compressor and motor codes.
TEST_F(DataSheetTest, CarbonDioxideAndCondensingUnitLayouts) {
    TComp* co2 = testing::ShippedCompressor("KCO-6", "R744");
    ASSERT_NE(co2, nullptr);
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(co2), {})) << report.error();
    std::vector<std::string> pages = PdfPages(report.pdfBytes());
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "Tgc"));
    EXPECT_TRUE(Has(pages[0], "Suction superheat 10.0 K"));  // the transcritical CO2 class: 10 K

    TCModel* unit = Unit("KCU-050", "R404A");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(unit, ActivityMode::CondensingUnits), {}))
        << report.error();
    pages = PdfPages(report.pdfBytes());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "KCU-050"));
    EXPECT_TRUE(Has(pages[0], "Ambient"));
    EXPECT_FALSE(Has(pages[0], "Liquid subcooling"));
    EXPECT_TRUE(Has(pages[1], "KSR-050"));
    EXPECT_TRUE(Has(pages[1], "Condensing Unit Mechanical Data"));
    EXPECT_TRUE(Has(pages[1], "MOTOR OPTIONS"));
}

// Each product line's mark: outdoor units (families of category 10 to 19) their own, the rest the
// brand's.
TEST_F(DataSheetTest, EachLineCarriesItsLogo) {
    EXPECT_EQ(sheet::SheetLogo(testing::ShippedStore(), *Unit("KCS-442", "R404A"), true), LogoKind::OutdoorUnits);
    EXPECT_EQ(sheet::SheetLogo(testing::ShippedStore(), *Unit("KCU-050", "R404A"), true), LogoKind::Brand);
    EXPECT_EQ(sheet::SheetLogo(testing::ShippedStore(), *testing::ShippedCompressor("KSH-434", "R404A"), false),
              LogoKind::Brand);
    TComp lettered;
    lettered.modelLetter = 'D';
    EXPECT_EQ(sheet::SheetLogo(testing::ShippedStore(), lettered, false), LogoKind::SemiHermetic);
}

// Certified rating data carry the certification mark on EN sheets; other data and ARI sheets not.
TEST_F(DataSheetTest, CertifiedDataCarryTheCertificationMarkOnEnSheets) {
    struct Case {
        const char* model;
        bool en;
        bool marked;
    } cases[] = {{"KSR-050", true, true}, {"KSR-050", false, false}, {"KSR-030", true, false}};
    for (const Case& c : cases) {
        TComp* comp = testing::ShippedCompressor(c.model, "R404A");
        ASSERT_NE(comp, nullptr) << c.model;
        Treport sheet;
        ASSERT_TRUE(ReportDataSheet(sheet, testing::ShippedStore(), Request(comp, ActivityMode::Compressors, c.en,
                                                                            c.en ? UnitSystem::SI : UnitSystem::Imperial),
                                    {}))
            << sheet.error();
        const std::vector<std::string> pages = PdfPages(sheet.pdfBytes());
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(Has(pages[0], "CERTIFIED"), c.marked) << c.model << (c.en ? " EN" : " ARI");
    }
}

// A sheet leaves the model as it found it: speed, load and results.
TEST_F(DataSheetTest, TheModelKeepsItsSpeedLoadAndResults) {
    TComp* comp = testing::ShippedCompressor("KSX-30", "R410A");
    ASSERT_NE(comp, nullptr);
    OperatingConditions c;
    c.evapTemp = 5;
    c.condTemp = 50;
    ASSERT_EQ(Resolve(c, comp->refrigerant), ResolveOk);
    comp->SetSpeed(4500);
    comp->SetLoad(80);
    ASSERT_GE(comp->Evaluate(c, ActivityMode::Compressors), 0);
    const ResultVector before = comp->Results();
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(comp), {})) << report.error();
    EXPECT_EQ(comp->Speed(), 4500);
    EXPECT_EQ(comp->Load(), 80);
    EXPECT_EQ(comp->Results().Get(q::CoolingCapacity), before.Get(q::CoolingCapacity));
    EXPECT_EQ(comp->Results().Status(), before.Status());

    TCModel* unit = Unit("KCU-050", "R404A");
    ASSERT_NE(unit, nullptr);
    auto* compressor = dynamic_cast<Tunit*>(unit)->compressor;
    const ResultVector compressorBefore = compressor->Results();
    const ResultVector unitBefore = unit->Results();
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(unit, ActivityMode::CondensingUnits), {}));
    EXPECT_EQ(unit->Results().Get(q::CoolingCapacity), unitBefore.Get(q::CoolingCapacity));
    EXPECT_EQ(compressor->Results().Get(q::CoolingCapacity), compressorBefore.Get(q::CoolingCapacity));
}

// The same sheet through a printer (a PDF file printer here) has the same pages and texts.
TEST_F(DataSheetTest, APrinterPrintsTheSamePages) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    ASSERT_TRUE(ReportDataSheet(report, testing::ShippedStore(), Request(comp), {}));
    const std::vector<std::string> direct = PdfPages(report.pdfBytes());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("printed.pdf").string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    Treport printed;
    printed.context() = report.context();
    ASSERT_TRUE(ReportDataSheet(printed, testing::ShippedStore(), Request(comp), {}, &printer)) << printed.error();
    const std::string bytes = ReadAll(Path("printed.pdf"));
    const std::vector<std::string> viaPrinter = PdfPages(QByteArray::fromStdString(bytes));
    ASSERT_EQ(viaPrinter.size(), direct.size());
    // the same words on each page (the reading order of a line may differ with the resolution)
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::multiset<std::string> out;
        for (std::string w; in >> w;) out.insert(w);
        return out;
    };
    for (std::size_t p = 0; p < direct.size(); ++p) EXPECT_EQ(words(viaPrinter[p]), words(direct[p])) << "page " << p + 1;
    EXPECT_TRUE(Has(viaPrinter[0], "Mass flow"));
    EXPECT_TRUE(Has(viaPrinter[1], "13 December 2026"));
    EXPECT_GT(printed.scale(), 1.0);  // a 1200 dpi printer: device lengths scaled from 254 dpi
}

// A sheet that cannot be written says so, writes nothing and leaves an old file as it was; an
// unusable printer is told to be checked.
TEST_F(DataSheetTest, AFailedWriteLosesNothing) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    const std::filesystem::path missing = Path("no such folder") / "sheet.pdf";
    EXPECT_FALSE(ReportDataSheet(report, testing::ShippedStore(), Request(comp), missing));
    EXPECT_EQ(report.error().substr(0, report.error().find('\n')), "Unable to write to " + missing.string());
    EXPECT_NE(report.error().find('\n'), std::string::npos);  // the reason follows
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::filesystem::path sub = Path("locked");
    std::filesystem::create_directory(sub);
    const std::filesystem::path old = sub / "sheet.pdf";
    { std::ofstream(old) << "the old sheet"; }
    ::chmod(sub.c_str(), 0555);
    bool written = true;
    {
        testing::AsOrdinaryUser user;
        if (!user.active) GTEST_SKIP() << "cannot drop root rights";
        written = ReportDataSheet(report, testing::ShippedStore(), Request(comp), old);
    }
    ::chmod(sub.c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(report.error().substr(0, report.error().find('\n')), "Unable to write to " + old.string());
    EXPECT_NE(report.error().find('\n'), std::string::npos);  // the reason follows
    EXPECT_EQ(ReadAll(old), "the old sheet");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub), std::filesystem::directory_iterator()), 1);
}

TEST_F(DataSheetTest, AnUnusablePrinterIsToBeChecked) {
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((Path("no such folder") / "p.pdf").string()));
    EXPECT_FALSE(ReportDataSheet(report, testing::ShippedStore(), Request(comp), {}, &printer));
    EXPECT_EQ(report.error(), "Please check the printer and try again");
}

// Every shipped compressor's and condensing unit's sheet, on A4 and on Letter: every text lies
// on the page and clear of the footer. (The sanitizer build tries every fifth model.)
TEST_F(DataSheetTest, EveryShippedSheetKeepsItsTextsOnThePageAboveTheFooter) {
#ifdef KELVRA_SANITIZE_BUILD
    constexpr std::size_t kStride = 5;
#else
    constexpr std::size_t kStride = 1;
#endif
    std::vector<std::pair<TCModel*, ActivityMode>> models;
    const TdataStore& store = testing::ShippedStore();
    std::set<std::string> seen;  // one record of each model and refrigerant
    for (const auto& c : store.Compressors())
        if (seen.insert(c->name + c->refrigerant->name).second)
            models.emplace_back(c.get(), HeatPumpCompressor(store, *c) ? ActivityMode::HeatPumpCompressors
                                                                       : ActivityMode::Compressors);
    for (const auto& u : store.CondensingUnits())
        if (seen.insert(u->name + u->refrigerant->name).second) models.emplace_back(u.get(), ActivityMode::CondensingUnits);
    ASSERT_GT(models.size(), 150u);
    int sheets = 0;
    for (std::size_t i = 0; i < models.size(); i += kStride) {
        for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter}) {
            Treport r;
            ASSERT_TRUE(ReportDataSheet(r, store, Request(models[i].first, models[i].second), {}, nullptr, QPageSize(size)))
                << models[i].first->name << ": " << r.error();
            const ReportGrid& g = r.grid();
            for (const PlacedText& t : r.placed()) {
                const bool footer = t.box.top() == g.footerTop;
                SCOPED_TRACE(models[i].first->name + " page " + std::to_string(t.page) + ": " + t.text.toStdString());
                EXPECT_GE(t.box.left(), 0);
                EXPECT_LE(t.box.right(), g.pageWidth);
                EXPECT_GE(t.box.top(), 0);
                if (!footer) {
                    EXPECT_LE(t.box.bottom(), g.footerTop);
                }
            }
            ++sheets;
        }
    }
    RecordProperty("sheets", sheets);
}

}  // namespace
}  // namespace kelvra
