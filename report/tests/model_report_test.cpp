// The individual-model report on the shipped product database: each layout's page holds the
// Summary's own texts of the model at the point, the heading names the running speed, the model
// is left as it was, and a failed write is reported.

#include "model_report.hpp"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>

#include "compressor.hpp"
#include "data_store.hpp"
#include "heat_pump.hpp"
#include "model.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "report_quantities.hpp"
#include "result_rows.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Checks the single-model PDF report against the shared shipped database. Each case builds a
// ModelReportRequest from a model, an activity mode, an operating point resolved against the
// model's refrigerant and a quantity set, passes it to ReportModel, and reads the PDF bytes back
// as text through QPdfDocument. The page text is compared with SummaryRows evaluated at the same
// point. Evaluate overwrites a model's results and every test in the program shares the store, so
// each test saves those results first and puts them back afterwards. Other cases check the speed
// in the heading, a write into a missing folder, a unit that falls short of its required capacity,
// and page breaks on an A6 page.
std::string PageText(const QByteArray& bytes, int page = 0) {
    // The bytes are written to a file in a temporary folder and loaded from there; the folder is
    // deleted when dir leaves scope.
    QTemporaryDir dir;
    QFile file(dir.filePath("read.pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QPdfDocument document;
    EXPECT_EQ(document.load(dir.filePath("read.pdf")), QPdfDocument::Error::None);
    // A page past the end gives an empty string instead of a read at an invalid index, so a
    // missing page fails the find checks that follow.
    return page < document.pageCount() ? document.getAllText(page).text().toStdString() : std::string();
}

// Same round trip as PageText, but it joins every page's text with a newline after each one, so a
// block can be found whichever page the break put it on.
std::string AllPagesText(const QByteArray& bytes) {
    QTemporaryDir dir;
    QFile file(dir.filePath("read.pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QPdfDocument document;
    EXPECT_EQ(document.load(dir.filePath("read.pdf")), QPdfDocument::Error::None);
    std::string text;
    for (int page = 0; page < document.pageCount(); ++page) text += document.getAllText(page).text().toStdString() + "\n";
    return text;
}

// One report layout to check: the activity mode that selects it, a factory that returns the model
// (null when the database lacks it), a function that sets the operating point, and a heading text
// the page must contain.
struct LayoutCase {
    const char* name;
    ActivityMode mode;
    std::function<TCModel*()> model;
    std::function<void(OperatingConditions&)> point;
    const char* mustSay;
};

TEST(ModelReportTest, EachLayoutPrintsTheSummarysTextsAtThePoint) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    const auto compressor = [] { return testing::ShippedCompressor("KSR-030", "R404A"); };
    // Returns the named R404A condensing unit; the first match in store order wins.
    const auto unit = [&store]() -> TCModel* {
        for (const auto& u : store.CondensingUnits())
            if (u->name == "KCU-050" && u->refrigerant->name == "R404A") return u.get();
        return nullptr;
    };
    // Prefers the first R404A valve, then falls back to the store's first valve of any
    // refrigerant, so this gives null only when the store holds no valves at all.
    const auto valve = [&store]() -> TCModel* {
        for (const auto& v : store.Valves())
            if (v->refrigerant != nullptr && v->refrigerant->name == "R404A") return v.get();
        return store.Valves().empty() ? nullptr : store.Valves().front().get();
    };
    const auto heatPump = [&store]() -> TCModel* {
        // the shipped heat pumps of the data folder's default heat-pump file
        if (store.HeatPumps().empty()) store.LoadUserHeatPumps(store.DataFolder() / "hpump7.ZQV");
        for (const auto& h : store.HeatPumps())
            if (h->refrigerant != nullptr && h->refrigerant->name == "R407C") return h.get();
        return nullptr;
    };
    const LayoutCase cases[] = {
        {"compressor", ActivityMode::Compressors, compressor,
         [](OperatingConditions& c) {
             c.evapTemp = -10;
             c.condTemp = 45;
             // The suction side is given as a return gas temperature of 20 instead of a superheat.
             c.useSGR = true;
             c.suctionGasReturn = 20;
         },
         "Compressor selected"},
        {"condensing unit", ActivityMode::CondensingUnits, unit,
         [](OperatingConditions& c) {
             c.evapTemp = -10;
             // A condensing unit is given an ambient temperature instead of a condensing
             // temperature.
             c.ambientTemp = 32;
             c.useSGR = true;
             c.suctionGasReturn = 20;
         },
         "Condensing unit selected"},
        {"expansion valve", ActivityMode::ExpansionValves, valve,
         [](OperatingConditions& c) {
             c.evapTemp = -10;
             c.condTemp = 40;
             c.capacity = 10;
         },
         "Selected valve"},
        {"heat pump", ActivityMode::BrineWaterHeatPumps, heatPump,
         [](OperatingConditions& c) {
             // The heat pump's point is a source inlet temperature and a water outlet temperature,
             // with a capacity of 10.
             c.sourceInletTemp = 0;
             c.waterOutletTemp = 35;
             c.capacity = 10;
         },
         "Heatpump selected"},
    };
    for (const LayoutCase& lc : cases) {
        // Labels each failure with the layout it came from.
        SCOPED_TRACE(lc.name);
        TCModel* model = lc.model();
        // ASSERT_NE ends the whole test, so the layouts after a missing model are not checked.
        ASSERT_NE(model, nullptr);
        ModelReportRequest request;
        request.model = model;
        request.mode = lc.mode;
        lc.point(request.conditions);
        // Runs after the point function so that it sees the final inputs, resolved with the
        // model's refrigerant.
        Resolve(request.conditions, model->refrigerant);
        request.quantities = ReportQuantitySet(lc.mode, ReportQuantityChoice{});
        // Snapshot of the results, used to show that the report left the model unchanged and to
        // restore it at the end.
        const ResultVector before = model->Results();
        Treport report;
        // With an empty path the report is read only through pdfBytes.
        ASSERT_TRUE(ReportModel(report, store, request, {})) << report.error();
        EXPECT_EQ(model->Results().Get(q::CoolingCapacity), before.Get(q::CoolingCapacity));
        const std::string page = PageText(report.pdfBytes());
        EXPECT_NE(page.find(model->name), std::string::npos);
        EXPECT_NE(page.find(lc.mustSay), std::string::npos) << page.substr(0, 500);
        // the Summary's rows at the same point, value for value
        model->Evaluate(request.conditions, lc.mode);
        int values = 0;
        for (const ResultRow& row : SummaryRows(model, request.conditions, lc.mode, UnitSystem::SI, false)) {
            // Rows without a quantity code or without a value are not compared.
            if (row.code == 0 || row.value.empty()) continue;
            // Compressors and condensing units print only the requested quantities, so their other
            // Summary rows are skipped; for valves and heat pumps every Summary row must appear.
            if ((lc.mode == ActivityMode::Compressors || lc.mode == ActivityMode::CondensingUnits) &&
                !request.quantities.count(row.code))
                continue;
            EXPECT_NE(page.find(row.label), std::string::npos) << row.label;
            EXPECT_NE(page.find(row.value), std::string::npos) << row.label << " " << row.value;
            ++values;
        }
        // At least one row must be compared, so that an empty Summary cannot pass.
        EXPECT_GT(values, 0);
        model->SetResults(before);
    }
}

// The heading of a variable-speed compressor names its speed off the rating speed, else the
// supply's data.
TEST(ModelReportTest, TheHeadingNamesTheSpeedOffTheRatingSpeed) {
    testing::GuiApplication();
    TComp* comp = testing::ShippedCompressor("KSX-30", "R410A");
    ASSERT_NE(comp, nullptr);
    // The two expected texts differ in spacing, and each one is matched exactly as written.
    for (const auto& [speed, expected] : {std::pair{3000, "50Hz"}, std::pair{3600, "60 Hz"}}) {
        // Changes the shared compressor; its speed is set back to 0 after the loop.
        comp->SetSpeed(speed);
        ModelReportRequest request;
        request.model = comp;
        request.conditions.evapTemp = 5;
        request.conditions.condTemp = 50;
        Resolve(request.conditions, comp->refrigerant);
        // Only cooling capacity is requested, so the check rests on the heading alone.
        request.quantities = {q::CoolingCapacity};
        Treport report;
        ASSERT_TRUE(ReportModel(report, testing::ShippedStore(), request, {})) << report.error();
        bool found = false;
        // Placed texts that begin with the model name and a space are the heading candidates; any
        // one of them that holds the expected speed is enough.
        for (const PlacedText& t : report.placed())
            if (t.text.startsWith("KSX-30 ")) found = found || t.text.toStdString().find(expected) != std::string::npos;
        EXPECT_TRUE(found) << speed;
    }
    // Puts the shared record back to speed 0 for later tests in the same program.
    comp->SetSpeed(0);
}

TEST(ModelReportTest, AFailedWriteIsReported) {
    testing::GuiApplication();
    TComp* comp = testing::ShippedCompressor("KSR-030", "R404A");
    ASSERT_NE(comp, nullptr);
    QTemporaryDir dir;
    // The folder "none" is never created, so the file's parent folder does not exist and the write
    // must fail.
    const std::filesystem::path missing = std::filesystem::path(dir.path().toStdString()) / "none" / "m.pdf";
    ModelReportRequest request;
    request.model = comp;
    request.conditions.evapTemp = -10;
    request.conditions.condTemp = 45;
    Resolve(request.conditions, comp->refrigerant);
    Treport report;
    EXPECT_FALSE(ReportModel(report, testing::ShippedStore(), request, missing));
    // The first line of the error names the file.
    EXPECT_EQ(report.error().substr(0, report.error().find('\n')), "Unable to write to " + missing.string());
    EXPECT_NE(report.error().find('\n'), std::string::npos);  // the reason follows
    // A failed write leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A condensing unit short of its requirement (the automatic selection's "capacity below the
// requirement") prints its figures as the Summary shows them.
TEST(ModelReportTest, AUnitShortOfItsRequirementPrintsItsFigures) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    TCModel* unit = nullptr;
    // There is no break, so the last match in store order is kept.
    for (const auto& u : store.CondensingUnits())
        if (u->name == "KCU-015" && u->refrigerant->name == "R404A") unit = u.get();
    ASSERT_NE(unit, nullptr);
    ModelReportRequest request;
    request.model = unit;
    request.mode = ActivityMode::CondensingUnits;
    request.conditions.evapTemp = -10;
    request.conditions.ambientTemp = 32;
    // The requirement of 60 is more than this unit delivers at the point.
    request.conditions.capacity = 60;
    Resolve(request.conditions, unit->refrigerant);
    request.quantities = ReportQuantitySet(request.mode, ReportQuantityChoice{});
    Treport report;
    ASSERT_TRUE(ReportModel(report, store, request, {})) << report.error();
    // The page is read before Evaluate, so it shows what the report computed on its own.
    const std::string page = PageText(report.pdfBytes());
    const ResultVector before = unit->Results();
    unit->Evaluate(request.conditions, request.mode);
    // The unit must really fall short: with a requirement of 60, its capacity has to be below 0.98
    // × 60 = 58.8.
    EXPECT_LT(unit->Results().Get(q::CoolingCapacity), 0.98 * request.conditions.capacity);
    int values = 0;
    for (const ResultRow& row : SummaryRows(unit, request.conditions, request.mode, UnitSystem::SI, false)) {
        if (row.code == 0 || row.value.empty() || !request.quantities.count(row.code)) continue;
        EXPECT_NE(page.find(row.value), std::string::npos) << row.label << " " << row.value;
        ++values;
    }
    // More than three figures must match, so a report that printed only the heading would not
    // pass.
    EXPECT_GT(values, 3);
    unit->SetResults(before);
}

// On a small page every block that does not fit goes on to the next page, the condensing unit's
// accessories too.
TEST(ModelReportTest, OnASmallPageEveryBlockGoesOnToTheNextPage) {
    testing::GuiApplication();
    TdataStore& store = testing::ShippedStore();
    // One condensing unit and one compressor, each checked with its own layout.
    for (const auto& [name, mode] : {std::pair{"KCE-125", ActivityMode::CondensingUnits},
                                     std::pair{"KVR-080", ActivityMode::Compressors}}) {
        TCModel* model = nullptr;
        if (mode == ActivityMode::CondensingUnits) {
            for (const auto& u : store.CondensingUnits())
                if (model == nullptr && u->name == name && u->refrigerant->name == "R404A") model = u.get();
        } else {
            model = testing::ShippedCompressor(name, "R404A");
        }
        ASSERT_NE(model, nullptr) << name;
        ModelReportRequest request;
        request.model = model;
        request.mode = mode;
        // Project details are requested, so that block also has to be placed on the small page.
        request.projectDetails = true;
        request.conditions.evapTemp = -10;
        request.conditions.condTemp = 45;
        // Both a condensing and an ambient temperature are set, so the same point serves both
        // modes.
        request.conditions.ambientTemp = 32;
        request.conditions.capacity = 10;
        Resolve(request.conditions, model->refrigerant);
        request.quantities = ReportQuantitySet(mode, ReportQuantityChoice{});
        Treport report;
        // The A6 page size forces page breaks; no printer is passed.
        ASSERT_TRUE(ReportModel(report, store, request, {}, nullptr, QPageSize(QPageSize::A6))) << report.error();
        // The report must run onto at least a second page.
        EXPECT_GE(report.pageNumber(), 2) << name;
        // No placed text may reach below the bottom of its page.
        for (const PlacedText& t : report.placed())
            EXPECT_LE(t.box.bottom(), report.grid().pageHeight) << name << " page " << t.page << " " << t.text.toStdString();
        // the accessories are all there
        const std::string pages = AllPagesText(report.pdfBytes());
        // The condensing unit's heading is "ACCESSORIES", the compressor's "ACCESSORIES INCLUDED";
        // all pages are searched because the block may have moved to a later page.
        EXPECT_NE(pages.find(mode == ActivityMode::CondensingUnits ? "ACCESSORIES" : "ACCESSORIES INCLUDED"), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvra
