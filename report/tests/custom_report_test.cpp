// The custom report on the shipped product database: pages of every kind in the list's order,
// the model's page after a data sheet at the main point, the cover picture's choice and what
// happens with a picture that cannot be used, and an empty list.

#include "custom_report.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>

#include "data_store.hpp"
#include "model.hpp"
#include "report_artwork.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "selection_list.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

class CustomReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::GuiApplication();
        ASSERT_TRUE(testing::ShippedStore().Valid());
        ASSERT_TRUE(folder.isValid());
        model = testing::ShippedCompressor("KSR-050", "R404A");
        ASSERT_NE(model, nullptr);
        OperatingConditions c;
        // away from the rating points the data sheet prints at
        c.evapTemp = -5;
        c.condTemp = 40;
        c.useSGR = true;
        c.suctionGasReturn = 20;
        c.capacity = 10;
        Resolve(c, model->refrigerant);
        candidates = {model, testing::ShippedCompressor("KSR-065", "R404A"), testing::ShippedCompressor("KSR-080", "R404A")};
        for (TCModel* m : candidates) {
            ASSERT_NE(m, nullptr);
            m->Evaluate(c, ActivityMode::Compressors);
        }
        list.fillList(candidates, nullptr, 0, ActivityMode::Compressors, UnitSystem::SI, c);
        const std::set<int> quantities = {q::CoolingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow};
        request.dataSheet = {model, true, ActivityMode::Compressors, UnitSystem::SI, c};
        request.tables.model = model;
        request.tables.layout.unitSystem = UnitSystem::SI;
        request.tables.conditions = c;
        request.tables.quantities = quantities;
        request.model.model = model;
        request.model.conditions = c;
        request.model.quantities = quantities;
        request.list.list = &list;
        request.list.quantities = quantities;
        request.coverFolder = testing::ShippedStore().DataFolder();
    }

    static std::vector<std::string> PageTexts(const Treport& report, int page) {
        std::vector<std::string> texts;
        for (const PlacedText& t : report.placed())
            if (t.page == page) texts.push_back(t.text.toStdString());
        return texts;
    }

    TCModel* model = nullptr;
    std::vector<TCModel*> candidates;
    SelectionList list;
    CustomReportRequest request;
    QTemporaryDir folder;
};

TEST_F(CustomReportTest, EveryKindOfPageInTheListsOrder) {
    const TdataStore& store = testing::ShippedStore();
    // each part on its own
    auto pagesOf = [&](const std::function<void(Treport&)>& paint) {
        Treport part;
        EXPECT_TRUE(part.beginPdf());
        paint(part);
        EXPECT_TRUE(part.finish());
        return part.pageNumber();
    };
    const int sheet = pagesOf([&](Treport& r) { PaintDataSheet(r, store, request.dataSheet); });
    const int tables = pagesOf([&](Treport& r) { PaintTables(r, store, request.tables); });
    const int single = pagesOf([&](Treport& r) { PaintModelReport(r, store, request.model); });
    const int compare = pagesOf([&](Treport& r) { PaintCompareList(r, store, request.list); });
    Treport alone;
    alone.context().versionLabel = store.VersionLabel();
    ASSERT_TRUE(alone.beginPdf());
    PaintModelReport(alone, store, request.model);
    ASSERT_TRUE(alone.finish());

    request.pages = {kCustomCoverSheet, kCustomDataSheet, kCustomIndividualModel, 0, kCustomTables,
                     kCustomSelectionList};
    Treport report;
    const auto path = std::filesystem::path(folder.filePath("custom.pdf").toStdString());
    ASSERT_TRUE(ReportCustom(report, store, request, path)) << report.error();
    EXPECT_EQ(report.pageNumber(), 1 + sheet + single + tables + compare);
    EXPECT_TRUE(std::filesystem::exists(path));
    // the cover: the compressors' own picture, as large as the page holds it
    EXPECT_FALSE(report.coverRect().isEmpty());
    EXPECT_TRUE(PageTexts(report, 1).empty());
    // the model's page after the data sheet is the page at the main point, not at the sheet's
    // rating point
    EXPECT_EQ(PageTexts(report, 2 + sheet), PageTexts(alone, 1));
    // the selection list's rows come last
    const std::vector<std::string> last = PageTexts(report, report.pageNumber());
    EXPECT_NE(std::find(last.begin(), last.end(), "KSR-080"), last.end());
}

TEST_F(CustomReportTest, AnEmptyListWritesNothingAndSaysSo) {
    for (const std::vector<int>& pages : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        request.pages = pages;
        Treport report;
        const auto path = std::filesystem::path(folder.filePath("empty.pdf").toStdString());
        EXPECT_FALSE(ReportCustom(report, testing::ShippedStore(), request, path));
        EXPECT_EQ(report.error(), "The custom report has no pages: add at least one to its list.");
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(CoverImage, EachClassAndCategoryHasItsPicture) {
    const struct {
        char letter;
        double category;
        const char* name;
    } cases[] = {{'C', 1, "coverACScroll.jpg"},       {'C', 2, "coverRefScroll.jpg"},  {'C', 3, "coverHeatPump.jpg"},
                 {'C', 11, "coverZQV.jpg"},           {'C', 12, "coverZQV.jpg"},       {'C', 13, "coversheet.jpg"},
                 {'U', 1, "coverCUIndoorScroll.jpg"}, {'U', 11, "coverCUTarvik.jpg"}, {'U', 12, "coverCUTarvik.jpg"},
                 {'U', 21, "coverCUZQV.jpg"},         {'U', 2, "coversheet.jpg"},      {'V', 1, "coversheet.jpg"},
                 {'P', 3, "coversheet.jpg"}};
    for (const auto& c : cases) EXPECT_EQ(CoverImageName(c.letter, c.category), c.name) << c.letter << c.category;
    // every picture is installed with the data
    testing::GuiApplication();
    for (const auto& c : cases)
        EXPECT_FALSE(QImage(QString::fromStdString((testing::ShippedStore().DataFolder() / c.name).string())).isNull())
            << c.name;
}

// A picture that cannot be decoded, or has no size, counts as missing: the default picture takes
// its place, and with no usable picture at all the cover stays empty.
TEST(CoverImage, APictureThatCannotBeUsedCountsAsMissing) {
    testing::GuiApplication();
    QTemporaryDir dir;
    const std::filesystem::path folder(dir.path().toStdString());
    QFile broken(dir.filePath("coverACScroll.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8\xFF\xE0 not a picture");
    broken.close();
    EXPECT_TRUE(LoadCoverImage(folder, 'C', 1).isNull());
    QFile empty(dir.filePath("coversheet.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(LoadCoverImage(folder, 'C', 1).isNull());
    Treport report;
    ASSERT_TRUE(report.beginPdf());
    report.newPage(ReportPageKind::Other);
    report.coverSheet(LoadCoverImage(folder, 'C', 1));
    EXPECT_TRUE(report.coverRect().isEmpty());
    EXPECT_TRUE(report.finish());

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("coversheet.jpg"), "JPG"));
    EXPECT_EQ(LoadCoverImage(folder, 'C', 1).size(), QSize(40, 20));
}

// A picture wider than the page's proportions fills its width, centred between equal bands.
TEST(CoverImage, ScaledToThePageAndCentred) {
    const QRect page(0, 0, 2100, 2970);
    EXPECT_EQ(CoverImageRect(QSize(400, 200), page), QRect(0, 960, 2100, 1050));
    EXPECT_EQ(CoverImageRect(QSize(100, 300), page), QRect(555, 0, 990, 2970));
    EXPECT_EQ(CoverImageRect(QSize(210, 297), page), page);
    EXPECT_TRUE(CoverImageRect(QSize(0, 100), page).isEmpty());
}

}  // namespace
}  // namespace kelvra
