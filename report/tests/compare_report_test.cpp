// The compare list on the shipped product database: the text file's header, captions and rows
// (the list's own values), the pages in the list's order, condensing units' two passes, and a
// list with no quantity columns.

#include "compare_report.hpp"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <fstream>

#include "compare_sheet.hpp"
#include "data_store.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_fixture.hpp"
#include "report_quantities.hpp"
#include "selection_list.hpp"
#include "unit.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Splits on CRLF and drops any text after the last CRLF. For example, "a\r\nb" gives {"a"}, and a
// string with no CRLF gives nothing.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class CompareReportTest : public ::testing::Test {
  protected:
    // Each test needs the GUI application for report painting and a loaded product database.
    void SetUp() override {
        testing::GuiApplication();
        ASSERT_TRUE(testing::ShippedStore().Valid());
    }

    // The KSR scrolls on R404A at -10/45 degC (or the KCU units at 32 degC ambient), rated and
    // listed.
    void Fill(ActivityMode mode) {
        // The same fields are set on every call, so a second Fill in a test replaces the first
        // one's point, candidates and list.
        TdataStore& store = testing::ShippedStore();
        conditions.evapTemp = -10;
        conditions.condTemp = 45;
        conditions.ambientTemp = 32;
        conditions.useSGR = true;
        conditions.suctionGasReturn = 20;
        conditions.capacity = 10;
        Trefrigerant* r404a = store.FindRefrigerantByName("R404A");
        Resolve(conditions, r404a);
        candidates.clear();
        // The rfind(prefix, 0) == 0 checks are starts-with tests. Compressors are further limited
        // to supply id 1, giving one record per model.
        if (mode == ActivityMode::CondensingUnits) {
            for (const auto& u : store.CondensingUnits())
                if (u->refrigerant == r404a && u->name.rfind("KCU-", 0) == 0) candidates.push_back(u.get());
        } else {
            for (const auto& c : store.Compressors())
                if (c->refrigerant == r404a && c->name.rfind("KSR-", 0) == 0 && c->supply->id == 1)
                    candidates.push_back(c.get());
        }
        for (TCModel* m : candidates) {
            // Full load is set before evaluating, so no load the model held earlier changes its
            // results.
            m->SetLoad(100);
            m->Evaluate(conditions, mode);
        }
        // The list is built from results already evaluated at these conditions, which the tests
        // then compare against the list's own values.
        list.fillList(candidates, nullptr, 0, mode, UnitSystem::SI, conditions);
    }

    OperatingConditions conditions;
    std::vector<TCModel*> candidates;
    SelectionList list;
};

TEST_F(CompareReportTest, TheTextFileHoldsTheListsOwnValuesInItsOrder) {
    Fill(ActivityMode::Compressors);
    ASSERT_GE(candidates.size(), 5u);
    CompareSheetOptions options;
    options.versionLabel = "X";
    options.date = "13 December 2026";
    const std::set<int> quantities = {q::CoolingCapacity, q::PowerInput, q::COP, kTechnicalDataColumns};
    const std::vector<std::string> lines = Lines(CompareSheet(list, testing::ShippedStore(), quantities, options));
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[1], "Kelvra 7\tVersion X\t\t\t13 December 2026");
    EXPECT_EQ(lines[3], "Refrigerant\tR404A Dew Point");
    EXPECT_EQ(lines[7], "Evaporating Temp\t-10.0\u00B0C");
    EXPECT_EQ(lines[8], "Condensing temperature\t45.0\u00B0C");
    EXPECT_EQ(lines[12], "Required capacity\t" + DefaultRealText(10));
    // captions: the quantities in their order, then the technical headings
    const std::string& captions = lines[14];
    // The captions start with a tab because the first column holds model names and has no caption.
    EXPECT_EQ(captions.rfind("\tCooling capacity\tPower input\tCOP\t", 0), 0u) << captions;
    EXPECT_NE(captions.find("Displacement"), std::string::npos);
    // the rows follow the list's displayed order with its own values
    std::size_t row = 15;
    // Items with negative status are skipped because the sheet writes no row for them. Each
    // remaining item takes the next line.
    for (const int index : list.order()) {
        const ListItem& item = list.items()[static_cast<std::size_t>(index)];
        if (item.status() < 0) continue;
        ASSERT_LT(row, lines.size());
        const std::string expected = item.model->name + "\t" +
                                     DefaultRealText(RoundForDisplay(q::CoolingCapacity, item.result(q::CoolingCapacity))) +
                                     "\t" + DefaultRealText(RoundForDisplay(q::PowerInput, item.result(q::PowerInput))) + "\t";
        // Only the name, capacity and power cells are compared, each rounded for display and
        // written as the sheet writes numbers. The COP and technical cells that follow are not
        // compared.
        EXPECT_EQ(lines[row].substr(0, expected.size()), expected);
        ++row;
    }
}

TEST_F(CompareReportTest, PagesInTheListsOrderAndUnitsInTwoPasses) {
    Fill(ActivityMode::Compressors);
    CompareRequest request;
    request.list = &list;
    request.quantities = {q::CoolingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow};
    Treport report;
    ASSERT_TRUE(ReportCompareList(report, testing::ShippedStore(), request, {})) << report.error();
    // the models' rows in the list's order
    std::vector<std::string> names;
    // Names are gathered from every page, so the check also covers the order across page breaks.
    for (const PlacedText& t : report.placed())
        if (t.text.startsWith("KSR-")) names.push_back(t.text.toStdString());
    std::vector<std::string> expected;
    for (const int index : list.order())
        if (list.items()[static_cast<std::size_t>(index)].status() >= 0)
            expected.push_back(list.items()[static_cast<std::size_t>(index)].model->name);
    EXPECT_EQ(names, expected);
    // No placed text may start left of the grid's margin, on any page.
    for (const PlacedText& t : report.placed()) EXPECT_GE(t.box.left(), report.grid().leftMargin) << t.text.toStdString();

    // six quantities of condensing units: the first three, then the last three on a new page
    Fill(ActivityMode::CondensingUnits);
    // The same request is reused; request.list still points at the list that Fill has just rebuilt
    // for condensing units.
    request.quantities = {q::CoolingCapacity, q::PowerInput, q::COP, q::Current, q::MassFlow, q::HeatRejection};
    Treport units;
    ASSERT_TRUE(ReportCompareList(units, testing::ShippedStore(), request, {})) << units.error();
    // The six quantities split into two passes of three, so two pages are expected.
    EXPECT_EQ(units.pageNumber(), 2);
    std::map<int, std::set<std::string>> captions;
    for (const PlacedText& t : units.placed())
        for (const char* caption : {"Cooling capacity", "Current", "Mass flow", "Heat rejection"})
            if (t.text.startsWith(caption)) captions[t.page].insert(caption);
    // Only four captions are tracked, so page 1 holds just "Cooling capacity" of them and page 2
    // holds the other three.
    EXPECT_EQ(captions[1], (std::set<std::string>{"Cooling capacity"}));
    EXPECT_EQ(captions[2], (std::set<std::string>{"Current", "Mass flow", "Heat rejection"}));
}

// No quantity column: the names alone, nothing divided by zero, nothing left of the margin.
TEST_F(CompareReportTest, AListWithoutQuantityColumns) {
    Fill(ActivityMode::Compressors);
    CompareRequest request;
    request.list = &list;
    // kTechnicalDataColumns alone leaves no quantity column to share the page width, which is the
    // case where a width divided by a column count would fail.
    request.quantities = {kTechnicalDataColumns};
    Treport report;
    ASSERT_TRUE(ReportCompareList(report, testing::ShippedStore(), request, {})) << report.error();
    for (const PlacedText& t : report.placed()) EXPECT_GE(t.box.left(), report.grid().leftMargin);
}

// While refrigerants are compared, each model's row holds its values at the point resolved for
// its own refrigerant, not the main one's.
TEST_F(CompareReportTest, ComparedRefrigerantsEachAtTheirOwnPoint) {
    TdataStore& store = testing::ShippedStore();
    Trefrigerant* r404a = store.FindRefrigerantByName("R404A");
    Trefrigerant* r407c = store.FindRefrigerantByName("R407C");
    ASSERT_NE(r404a, nullptr);
    ASSERT_NE(r407c, nullptr);
    // Each refrigerant passed in contributes its records of three named models at supply id 1, so
    // the list can hold the same model name once per refrigerant.
    list.listCandidates = [&store](std::span<Trefrigerant* const> refrigerants) {
        std::vector<TCModel*> models;
        for (Trefrigerant* r : refrigerants)
            for (const auto& c : store.Compressors())
                if (c->refrigerant == r && c->supply->id == 1 &&
                    (c->name == "KSR-050" || c->name == "KSA-095" || c->name == "KSH-434"))
                    models.push_back(c.get());
        return models;
    };
    Fill(ActivityMode::Compressors);  // the mode first: a change of mode ends a comparison
    ASSERT_TRUE(list.compareRefrigerants({r407c}, r404a));
    // The second Fill rebuilds the list while the comparison is active, so it lists models of both
    // R404A and R407C.
    Fill(ActivityMode::Compressors);
    CompareSheetOptions options;
    options.versionLabel = "X";
    options.date = "13 December 2026";
    const std::string text = CompareSheet(list, store, {q::CoolingCapacity}, options);
    int ownPoint = 0;
    // Each listed model is evaluated again at the main conditions resolved for its own
    // refrigerant. Its rounded capacity must then appear in a row of the text built before this
    // re-evaluation.
    for (const ListItem& item : list.items()) {
        if (item.status() < 0) continue;
        OperatingConditions own = conditions;
        ASSERT_EQ(Resolve(own, item.model->refrigerant), ResolveOk);
        item.model->Evaluate(own, ActivityMode::Compressors);
        // The leading CRLF anchors the match at the start of a line, so a name can match only in a
        // row's first cell.
        const std::string row = "\r\n" + item.model->name + "\t" +
                                DefaultRealText(RoundForDisplay(q::CoolingCapacity, item.model->Results().Get(q::CoolingCapacity))) +
                                "\t";
        EXPECT_NE(text.find(row), std::string::npos) << item.model->name << " " << item.model->refrigerant->name;
        ownPoint += item.model->refrigerant == r407c ? 1 : 0;
    }
    EXPECT_GT(ownPoint, 0);  // some R407C model is listed
    // Ends the comparison this test started.
    list.clearComparison();
}

}  // namespace
}  // namespace kelvra
