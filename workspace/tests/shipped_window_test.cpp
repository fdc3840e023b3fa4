// The main window on the shipped product database, as a new user first sees it, on the offscreen
// platform: it fits a 1280 x 800 screen, and every mode shows figures at its standard points
// whenever the chosen model has them.

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QRadioButton>
#include <QPrinter>
#include <QPdfDocument>
#include <QUrl>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "data_store.hpp"
#include "main_window.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "startup_choices.hpp"
#include "status_text.hpp"
#include "workspace_folders.hpp"
#include "safe_file.hpp"
#include "window_fixture.hpp"
#include "language_table.hpp"
#include "operating_conditions.hpp"
#include "valve.hpp"
#include "result_rows.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Pumps the Qt event queue five times, so that signals, layouts and repaints queued by the last
// action, and any work those handlers queue in turn, have run before widget state is read.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Each test gets a new main window over the build's default data folders but its own temporary
// user folder, so settings and projects written in one test do not reach the next.
class ShippedWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Qt application object must exist before any widget is built.
        testing::TestApplication();
        WorkspaceFolders folders = DefaultWorkspaceFolders();  // the build's programs and data
        // ASSERT stops SetUp here, so no window is built over a temporary folder that could not be
        // made.
        ASSERT_TRUE(user.isValid());
        folders.user = user.path().toStdString();
        window = std::make_unique<TfrmActivity>(folders);  // a first run, questions unanswered
        // Error notices are swallowed and every question is answered No, so an offscreen run never
        // waits on a dialog, and any yes/no prompt takes its refusing branch.
        window->setErrorNotice([](const QString&) {});
        window->setQuestion([](const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::No;
        });
        // The database is checked after the hooks are in place, so a load problem shows up as this
        // failure message.
        ASSERT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
        // This is the screen size the first test checks against; show and Settle let the layout
        // run, so later sizes and visibility are real.
        window->resize(1280, 800);
        window->show();
        Settle();
    }

    // Ticks every family the mode selects from (the ordinary condensing units, not the network
    // ones), through the driver as a tick on the family page does.
    void TickFamiliesOf(ActivityMode mode) {
        SelectionDriver& driver = *window->driver();
        for (const auto& family : driver.store().Families()) {
            // The category is rounded to the nearest integer before the exact comparisons below,
            // so a stored 2.0 compares equal to 2 without depending on float equality.
            const int category = static_cast<int>(std::lround(family->category));
            bool admitted = false;
            // Kind picks the product group; for controls and built-in heat pumps the category
            // picks the mode within it. For example, controls of category 3 go only to solenoid
            // valves, and those of category 4 or 7 go only to filter driers.
            switch (mode) {
                case ActivityMode::Compressors: admitted = family->kind == TFamily::kCompressor; break;
                case ActivityMode::HeatPumpCompressors:
                    admitted = family->kind == TFamily::kHeatPumpCompressor;
                    break;
                case ActivityMode::CondensingUnits:
                    admitted = family->kind == TFamily::kCondensingUnit &&
                               !TdataStore::IsNetworkFamily(family->code);
                    break;
                case ActivityMode::ExpansionValves:
                    admitted = family->kind == TFamily::kControls && category <= 2;
                    break;
                case ActivityMode::SolenoidValves:
                    admitted = family->kind == TFamily::kControls && category == 3;
                    break;
                case ActivityMode::HeadPressureControls:
                    admitted = family->kind == TFamily::kControls && (category == 5 || category == 6);
                    break;
                case ActivityMode::FilterDriers:
                    admitted = family->kind == TFamily::kControls && (category == 4 || category == 7);
                    break;
                case ActivityMode::BrineWaterHeatPumps:
                    admitted = family->kind == TFamily::kHeatPump && category == 1;
                    break;
                case ActivityMode::AirWaterHeatPumps:
                    admitted = family->kind == TFamily::kHeatPump && category == 11;
                    break;
            }
            // A family the mode does not admit is left as it was, not unticked.
            if (admitted) driver.tickFamily(*family, true);
        }
        Settle();
    }

    // Whether the Summary shows a figure: a value that reads as a number.
    bool SummaryHasFigures() const {
        // If no grid has this name, the loop condition ends at once and the result is false.
        const auto* grid = window->findChild<QTableWidget*>("detsGrid");
        for (int row = 0; grid != nullptr && row < grid->rowCount(); ++row) {
            const QTableWidgetItem* value = grid->item(row, 1);
            if (value == nullptr || value->text().contains('/')) continue;  // the point
            bool number = false;
            value->text().toDouble(&number);
            if (number) return true;
        }
        return false;
    }

    // Declared before the window, so it is destroyed after it and the user folder outlives the
    // window.
    QTemporaryDir user;
    std::unique_ptr<TfrmActivity> window;
};

TEST_F(ShippedWindowTest, TheFirstRunWindowFitsA1280By800Screen) {
    // Both the current size and the layout's minimum size hint are checked, because a minimum over
    // 1280 x 800 would hold the window above the screen whatever its current size.
    EXPECT_LE(window->width(), 1280);
    EXPECT_LE(window->height(), 800);
    EXPECT_LE(window->minimumSizeHint().width(), 1280);
    EXPECT_LE(window->minimumSizeHint().height(), 800);

    // every compressor family is listed without scrolling
    auto* families = window->findChild<QTreeWidget*>("lstCompressors");
    ASSERT_NE(families, nullptr);
    window->setActivityMode(ActivityMode::Compressors);
    Settle();
    // A maximum of 0 means the whole list fits in its viewport, so there is nothing to scroll.
    EXPECT_EQ(families->verticalScrollBar()->maximum(), 0);

    // the left panel keeps one width in every mode
    auto* splitter = window->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    std::set<int> widths;
    // The int cast relies on the nine modes being numbered 0 to 8 in a row. The set keeps only
    // distinct widths, so a size of 1 means every mode gave the same width.
    for (int m = 0; m <= 8; ++m) {
        window->setActivityMode(static_cast<ActivityMode>(m));
        Settle();
        widths.insert(splitter->widget(0)->width());
        // Width is checked in every mode, because one mode's panel contents could widen the
        // window.
        EXPECT_LE(window->width(), 1280) << "mode " << m;
    }
    EXPECT_EQ(widths.size(), 1u);
}

TEST_F(ShippedWindowTest, EveryModeShowsFiguresAtItsStandardPointsWhenItsModelHasThem) {
    SelectionDriver& driver = *window->driver();
    // checked counts the points that gave a model with figures. It is reset for each mode, so each
    // mode must find at least one on its own.
    for (int m = 0; m <= 8; ++m) {
        int checked = 0;
        const auto mode = static_cast<ActivityMode>(m);
        SCOPED_TRACE(m);
        window->setActivityMode(mode);
        TickFamiliesOf(mode);
        // Heat-pump modes have their own four point buttons; the other modes share LT, MT, HT and
        // nominal.
        const bool heatPumps = IsHeatPumpMode(mode);
        const std::vector<const char*> buttons =
            heatPumps ? std::vector<const char*>{"btnHP1", "btnHP2", "btnHP3", "btnHP4"}
                      : std::vector<const char*>{"btnLT", "btnMT", "btnHT", "btnNominal"};
        // the refrigerants the shipped families are rated for
        for (const char* refrigerant : {"R404A", "R407C", "R410A", "R134a"}) {
            Trefrigerant* r = driver.store().FindRefrigerantByName(refrigerant);
            ASSERT_NE(r, nullptr);
            window->selectRefrigerant(r);
            // A refrigerant with no candidates in this mode is skipped rather than failed, since
            // not every family is rated for every refrigerant.
            if (driver.candidates().empty()) continue;
            SCOPED_TRACE(refrigerant);
            for (const char* name : buttons) {
                auto* button = window->findChild<QPushButton*>(name);
                ASSERT_NE(button, nullptr);
                // isHidden reads the button's own flag, so a button the mode hides is skipped even
                // while its parent shows.
                if (button->isHidden() || !button->isEnabled()) continue;
                SCOPED_TRACE(name);
                button->click();
                Settle();
                const TCModel* model = driver.selectedModel();
                // A click that leaves no model selected is passed over without a check.
                if (model == nullptr) continue;
                const ModelStatus status = model->Status();
                // Only models with one of these status values must show figures; a model with any
                // other status is neither checked nor counted.
                if (status == 0 || status == 4 || status == 5 || status == 7 || status == 8) {
                    EXPECT_TRUE(SummaryHasFigures()) << model->name << " status " << status;
                    ++checked;
                }
            }
        }
        // Without this, a mode whose every point was skipped would pass without checking anything.
        EXPECT_GE(checked, 1) << "no standard point of the mode gave a model with figures";
    }
}

// After an automatic part-load choice, ">" shows the next row with the capacity and load of its
// row, not the model at the last "% Load" setting.
TEST_F(ShippedWindowTest, NextShowsTheRowsCapacityAndLoad) {
    SelectionDriver& driver = *window->driver();
    window->setActivityMode(ActivityMode::Compressors);
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kCompressor && family->name.rfind("KSL", 0) == 0)
            driver.tickFamily(*family, true);
    OperatingConditions c = driver.conditions();
    c.evapTemp = -10;
    c.condTemp = 45;
    c.capacity = 40;
    window->applyConditions(c);
    // The 40 kW requirement goes into the applied conditions and also through the driver's own
    // setter, before automatic choice is read.
    driver.changeRequiredCapacity(40);
    Settle();
    // Automatic choice must start on, because the click below is expected to turn it off.
    ASSERT_TRUE(driver.autoSelect());
    ASSERT_NE(driver.selectedModel(), nullptr);

    const SelectionList& list = driver.list();
    ASSERT_TRUE(list.hasNext());
    // The next row is taken from the display order, not from item order. For example, with order
    // {4, 1, 7} and current item 1, the next row is items[7].
    const auto& order = list.order();
    const auto at = std::find(order.begin(), order.end(), list.currentItem());
    ASSERT_NE(at, order.end());
    // The current row must not be the last one, or there is no row for ">" to go to.
    ASSERT_NE(at + 1, order.end());
    // It is held by value, so the expectations do not depend on the list after the click changes
    // it.
    const ListItem next = list.items()[static_cast<std::size_t>(*(at + 1))];
    ASSERT_GE(next.status(), 0);

    auto* button = window->findChild<QPushButton*>("btnNext");
    ASSERT_NE(button, nullptr);
    button->click();
    Settle();
    EXPECT_FALSE(driver.autoSelect());
    ASSERT_EQ(driver.selectedModel(), next.model);
    // Capacity must match the row's to within 0.005, and the load must equal the row's load
    // truncated to an int, so a row load of 74.9 must show as 74.
    EXPECT_NEAR(driver.selectedModel()->Result(q::CoolingCapacity),
                next.result(q::CoolingCapacity), 0.005);
    EXPECT_EQ(driver.selectedModel()->Load(), static_cast<int>(next.result(q::Load)));
}

// Colours and marks are explained: the table's status colours in a line under it, the
// envelope's hatched extended region in its legend.
TEST_F(ShippedWindowTest, TheTableAndTheEnvelopeExplainTheirColoursAndMarks) {
    SelectionDriver& driver = *window->driver();
    window->setActivityMode(ActivityMode::Compressors);
    for (const auto& family : driver.store().Families())
        if (family->kind == TFamily::kCompressor && family->name.rfind("KSR", 0) == 0)
            driver.tickFamily(*family, true);
    // If R404A is not found, the current refrigerant stays, and the name assertions below fail
    // only if KSR-030 is then missing.
    if (Trefrigerant* r404a = driver.store().FindRefrigerantByName("R404A"))
        window->selectRefrigerant(r404a);
    OperatingConditions c = driver.conditions();
    c.evapTemp = -10;
    c.condTemp = 45;
    window->applyConditions(c);
    driver.chooseByHand();
    // The candidate named KSR-030 is picked by name; if there is none, the name assertion below
    // fails.
    for (TCModel* model : driver.candidates())
        if (model->name == "KSR-030") window->selectModel(model);
    ASSERT_NE(driver.selectedModel(), nullptr);
    ASSERT_EQ(driver.selectedModel()->name, "KSR-030");

    auto* tabs = window->findChild<QTabWidget*>("pgResults");
    ASSERT_NE(tabs, nullptr);
    // Selects the tab whose caption matches once its '&' mnemonic marks are removed, for example
    // "&Table" matches "Table". If no tab matches, the current tab stays.
    const auto show = [&](const QString& caption) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&') == caption) tabs->setCurrentIndex(i);
        Settle();
    };
    show("Table");
    auto* legend = window->findChild<QLabel*>("lblStatusLegend");
    ASSERT_NE(legend, nullptr);
    // isVisible is true only when every ancestor is shown too, so this also checks that the Table
    // page is current.
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(legend->text().contains("Within limits")) << legend->text().toStdString();
    EXPECT_TRUE(legend->text().contains("too low")) << legend->text().toStdString();

    show("Envelope");
    auto* region = window->findChild<QLabel*>("lblExtendedRegion");
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->isVisible());
    EXPECT_TRUE(region->text().contains("Extended operation"));
}

// Each application a new user can choose at the first start opens on a model that meets its
// 20 kW without a warning: the shipped ranges reach beyond the first-run requirement.
TEST(ShippedFirstRunTest, EveryApplicationOpensOnAModelMeetingItsRequirementWithoutAWarning) {
    // There is no fixture, because each application needs its own user folder and first-run
    // window.
    testing::TestApplication();
    // Heating is judged by heating capacity and the other applications by cooling capacity.
    const struct {
        StartupApplication application;
        const char* name;
        QuantityCode capacity;
    } kApplications[] = {
        {StartupApplication::Refrigeration, "refrigeration", q::CoolingCapacity},
        {StartupApplication::AirConditioning, "air conditioning", q::CoolingCapacity},
        {StartupApplication::Heating, "heating", q::HeatingCapacity},
        {StartupApplication::CondensingUnits, "condensing units", q::CoolingCapacity},
    };
    for (const auto& a : kApplications) {
        // A new temporary folder for each application, so each window starts as a first run.
        QTemporaryDir user;
        ASSERT_TRUE(user.isValid());
        WorkspaceFolders folders = DefaultWorkspaceFolders();
        folders.user = user.path().toStdString();
        StartupChoices choices = UnansweredStartupChoices();
        choices = WithApplication(choices, a.application);
        // The callback answers the start-up question with the prepared choices, whatever offer it
        // is given.
        auto window = std::make_unique<TfrmActivity>(folders, [&](const StartupOffer&) { return choices; });
        window->setErrorNotice([](const QString&) {});
        window->show();
        Settle();
        ASSERT_TRUE(window->databaseUsable()) << a.name;
        const SelectionDriver& driver = *window->driver();
        const TCModel* model = driver.selectedModel();
        ASSERT_NE(model, nullptr) << a.name;
        EXPECT_EQ(model->Status(), 0) << a.name << ": " << model->name << " " << driver.statusText();
        // The factor allows the model to fall 2 % short: at 20 kW it must give at least 19.6.
        EXPECT_GE(model->Result(a.capacity), driver.conditions().capacity * 0.98) << a.name << ": " << model->name;
        EXPECT_NEAR(driver.conditions().capacity, 20.0, 1e-9) << a.name;
        // and the range goes on: the largest candidate gives twice the requirement
        double largest = 0;
        for (const TCModel* candidate : driver.candidates())
            if (candidate->Status() >= 0) largest = std::max(largest, candidate->Result(a.capacity));
        EXPECT_GE(largest, 2 * driver.conditions().capacity) << a.name;
    }
}

// The Mode menu offers all nine modes and ticks the current one; the application-range box shows
// for condensing units and narrows their candidates.
TEST_F(ShippedWindowTest, TheModeMenuAndTheRangeBox) {
    auto* menu = window->findChild<QMenu*>("mnuMode");
    ASSERT_NE(menu, nullptr);
    int modes = 0;
    // Only checkable actions are counted, so separators and plain actions in the menu are not
    // taken as modes.
    for (QAction* action : menu->actions()) modes += action->isCheckable() ? 1 : 0;
    EXPECT_EQ(modes, kActivityModeCount);
    auto* valves = window->findChild<QAction*>("mnuMode3");
    ASSERT_NE(valves, nullptr);
    valves->trigger();
    Settle();
    EXPECT_EQ(window->driver()->activityMode(), ActivityMode::ExpansionValves);
    EXPECT_TRUE(valves->isChecked());
    auto* range = window->findChild<QComboBox*>("boxRange");
    ASSERT_NE(range, nullptr);
    // isVisibleTo judges visibility relative to the window, regardless of whether the window
    // itself is on screen.
    EXPECT_FALSE(range->isVisibleTo(window.get()));

    // After mnuMode1 and ticking the condensing-unit families, the range box must show and offer
    // four entries.
    window->findChild<QAction*>("mnuMode1")->trigger();
    TickFamiliesOf(ActivityMode::CondensingUnits);
    EXPECT_FALSE(window->findChild<QComboBox*>("boxSupply")->isHidden());  // units have a supply
    EXPECT_TRUE(range->isVisibleTo(window.get()));
    EXPECT_EQ(range->count(), 4);
    const std::size_t all = window->driver()->candidates().size();
    // the box drives the candidates' range (every shipped unit is rated for both ranges, so
    // each choice keeps them all; the driver's tests show the narrowing)
    for (int index = 1; index < 4; ++index) {
        range->setCurrentIndex(index);
        Settle();
        // The driver's filter equals the box index as it stands, so index 2 gives filter 2.
        EXPECT_EQ(window->driver()->rangeFilter(), index);
        EXPECT_EQ(window->driver()->candidates().size(), all);
    }
    // Index 0 is restored last, and the candidate count must still be the full one.
    range->setCurrentIndex(0);
    Settle();
    EXPECT_EQ(window->driver()->candidates().size(), all);
}

// A condensing unit on a vapour-injection compressor shows the economiser block in its Summary,
// with the compressor's duty at the unit's point.
TEST_F(ShippedWindowTest, AUnitOnAnInjectionCompressorShowsItsEconomiser) {
    window->setActivityMode(ActivityMode::CondensingUnits);
    TickFamiliesOf(ActivityMode::CondensingUnits);
    SelectionDriver& driver = *window->driver();
    if (Trefrigerant* r = driver.store().FindRefrigerantByName("R404A")) driver.changeRefrigerant(r);
    Settle();
    Tunit* kce = nullptr;
    for (TCModel* m : driver.candidates())
        if (m->name.rfind("KCE-", 0) == 0 && kce == nullptr) kce = dynamic_cast<Tunit*>(m);
    ASSERT_NE(kce, nullptr);
    driver.selectModel(kce);
    Settle();
    const auto* grid = window->findChild<QTableWidget*>("detsGrid");
    ASSERT_NE(grid, nullptr);
    bool heading = false;
    QString duty;
    // heading turns true once the section title row is seen. duty keeps the value of the last row
    // whose label starts with "Economiser capacity".
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* label = grid->item(row, 0);
        if (label == nullptr) continue;
        if (label->text() == "Vapour Injection Data") heading = true;
        if (label->text().startsWith("Economiser capacity") && grid->item(row, 1) != nullptr)
            duty = grid->item(row, 1)->text();
    }
    EXPECT_TRUE(heading);
    ASSERT_NE(kce->compressor, nullptr);
    // the unit at the window's point again (the table's cells evaluate it elsewhere since)
    kce->Evaluate(driver.conditions(), ActivityMode::CondensingUnits);
    EXPECT_GT(kce->compressor->Result(q::EconomiserCapacity), 0);
    // The shown value is compared with the compressor's economiser capacity rounded to two
    // decimals, so 3.456 must read 3.46.
    EXPECT_EQ(duty.toDouble(), std::round(kce->compressor->Result(q::EconomiserCapacity) * 100) / 100);
}

// The Tech Data tab of a controls component shows its own technical items.
TEST_F(ShippedWindowTest, AValveShowsItsTechnicalData) {
    window->setActivityMode(ActivityMode::ExpansionValves);
    TickFamiliesOf(ActivityMode::ExpansionValves);
    SelectionDriver& driver = *window->driver();
    if (Trefrigerant* r = driver.store().FindRefrigerantByName("R404A")) driver.changeRefrigerant(r);
    Settle();
    ASSERT_NE(driver.selectedModel(), nullptr);
    const auto* grid = window->findChild<QTableWidget*>("techGrid");
    ASSERT_NE(grid, nullptr);
    std::vector<const TordaTech*> items;
    // Fills items with the technical items the store holds for the selected model; an empty list
    // reports the model's name and key.
    driver.store().OrdaTechList(*driver.selectedModel(), items);
    EXPECT_FALSE(items.empty()) << driver.selectedModel()->name << " key " << driver.selectedModel()->key;
    EXPECT_FALSE(grid->isHidden());  // its tab page shows it when chosen
    // no electrical supply for the controls
    EXPECT_TRUE(window->findChild<QComboBox*>("boxSupply")->isHidden());
    // The 50 Hz choice is hidden for controls, like the supply box.
    EXPECT_TRUE(window->findChild<QWidget*>("rad50")->isHidden());
    QStringList labels;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0) != nullptr) labels << grid->item(row, 0)->text();
    EXPECT_TRUE(labels.contains("Connections")) << labels.join(", ").toStdString();
    // The first label must be "Valve" and the second "Valve body". A valve of family code 2 shows
    // "MOP / closed" in that second row.
    EXPECT_EQ(labels.value(0), "Valve");
    // the valve's own items stand under the captions of its family (an electronic valve: its body)
    ASSERT_NE(driver.selectedModel()->family, nullptr);
    EXPECT_EQ(driver.selectedModel()->family->code, 2);
    EXPECT_EQ(labels.value(1).toStdString(), "Valve body");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "MOP / closed");
}

TEST(ValveBodyRow, FollowsTheFamilyCode) {
    TFamily family;
    Tvalve valve;
    valve.family = &family;
    // Maps each family code to the caption expected for it, with nullptr meaning no row. Codes 3
    // and 4 share "MOP option", and code 5 gives no row.
    const std::pair<int, const char*> cases[] = {
        {1, "Power assembly"}, {2, "Valve body"}, {3, "MOP option"}, {4, "MOP option"}, {7, "Superheat controller"}, {5, nullptr}};
    for (const auto& [code, caption] : cases) {
        family.code = static_cast<std::int16_t>(code);
        const auto row = ValveBodyRow(valve);
        EXPECT_EQ(row.has_value(), caption != nullptr) << code;
        if (row && caption) EXPECT_EQ(row->label, caption) << code;
    }
    TCModel compressor;
    compressor.family = &family;
    family.code = 1;
    // A plain model with family code 1 gets no row, while a valve with code 1 gets "Power
    // assembly", so the row depends on the model being a valve and not only on the code.
    EXPECT_FALSE(ValveBodyRow(compressor).has_value());
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(ShippedWindowTest, TheNotesFollowTheModeAndTheirLinks) {
    auto* notes = window->findChild<QTextBrowser*>("notesBrowser");
    ASSERT_NE(notes, nullptr);
    window->setActivityMode(ActivityMode::Compressors);
    // In compressor mode the notes open on the "index" file.
    EXPECT_EQ(window->notesStem(), "index");
    const QString index = notes->toPlainText();
    EXPECT_FALSE(index.isEmpty());
    // a link names the notes file to show
    window->notesLinkClick(QUrl("ratings"));
    EXPECT_EQ(window->notesStem(), "ratings");
    EXPECT_FALSE(notes->toPlainText().isEmpty());
    EXPECT_NE(notes->toPlainText(), index);
    // A link with only a fragment names the file by its fragment.
    window->notesLinkClick(QUrl("#envelopes"));
    EXPECT_EQ(window->notesStem(), "envelopes");
    // With both a file and a fragment, the stem comes from the file part.
    window->notesLinkClick(QUrl("ratings#top"));  // a file and a place in it
    EXPECT_EQ(window->notesStem(), "ratings");
    // a link that would lead out of the notes folder is not followed
    window->notesLinkClick(QUrl("../../settings"));
    EXPECT_EQ(window->notesStem(), "ratings");
    // a web address goes to the user's browser
    QUrl opened;
    // The opener records the address and reports success instead of launching a browser.
    window->setUrlOpener([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    window->notesLinkClick(QUrl("https://www.kelvra.example/notes"));
    EXPECT_EQ(opened.host().toStdString(), "www.kelvra.example");
    // Handing an address to the opener leaves the shown notes unchanged.
    EXPECT_EQ(window->notesStem(), "ratings");
    // each mode its own notes
    window->setActivityMode(ActivityMode::CondensingUnits);
    // Changing mode switches the notes to that mode's own index file.
    EXPECT_EQ(window->notesStem(), "cuindex");
    window->setActivityMode(ActivityMode::ExpansionValves);
    EXPECT_EQ(window->notesStem(), "vindex");
    window->setActivityMode(ActivityMode::AirWaterHeatPumps);
    EXPECT_EQ(window->notesStem(), "hpindex");
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(ShippedWindowTest, TheDrawingIsPrintedCopiedAndTheDrawingsPageOpened) {
    TickFamiliesOf(ActivityMode::Compressors);
    SelectionDriver& driver = *window->driver();
    window->selectRefrigerant(driver.store().FindRefrigerantByName("R404A"));
    // PickListedModel must find KSR-030 in the listed models; null fails the test here.
    ASSERT_NE(testing::PickListedModel(*window, "KSR-030"), nullptr);
    auto* tabs = window->findChild<QTabWidget*>("pgResults");
    // Unlike the caption match earlier, this needs the exact caption "Drawing", with no '&' marks
    // removed.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Drawing") tabs->setCurrentIndex(i);
    Settle();
    auto* print = window->findChild<QPushButton*>("btnDrawPrint");
    auto* save = window->findChild<QPushButton*>("btnDrawSave");
    ASSERT_TRUE(print && save);
    // If the print button is hidden, the failure message shows the drawing label's text.
    ASSERT_FALSE(print->isHidden()) << window->findChild<QLabel*>("lblDrawing")->text().toStdString();
    EXPECT_FALSE(save->isHidden());

    QTemporaryDir out;
    std::vector<std::string> notices;
    // Every dialog is accepted at once, and each message box's text is recorded, so no modal
    // dialog blocks the offscreen run.
    window->setDialogRunner([&notices](QDialog& dialog) {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) notices.push_back(box->text().toStdString());
        return static_cast<int>(QDialog::Accepted);
    });
    const QString copy = out.filePath("drawing.pdf");
    const QString printed = out.filePath("printed.pdf");
    // The save hook returns the chosen path whatever it is asked. The print hook makes the printer
    // write a PDF into the temporary folder and reports success.
    window->setToolOutputHooks([&copy](const QString&, const QString&, bool) { return copy; },
                               [&printed](QPrinter& printer) {
                                   printer.setOutputFormat(QPrinter::PdfFormat);
                                   printer.setOutputFileName(printed);
                                   return true;
                               });
    ASSERT_TRUE(window->drawingSaveClick());
    // Exactly one notice must appear, naming the file written.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Drawing output to " + copy.toStdString());
    QPdfDocument copied;
    EXPECT_EQ(copied.load(copy), QPdfDocument::Error::None);
    window->drawingPrintClick();
    QPdfDocument paper;
    ASSERT_EQ(paper.load(printed), QPdfDocument::Error::None);
    // The printed PDF must have the same page count as the saved copy.
    EXPECT_EQ(paper.pageCount(), copied.pageCount());

    // a folder that is missing: told, nothing written
    const QString nowhere = out.filePath("no such folder/drawing.pdf");
    // The print hook is set empty here, since only saving is tried.
    window->setToolOutputHooks([&nowhere](const QString&, const QString&, bool) { return nowhere; }, {});
    EXPECT_FALSE(window->drawingSaveClick());

    QUrl opened;
    window->setUrlOpener([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    window->drawingDownloadClick();
    // The drawings page address must end in "en-eu/drawings/".
    EXPECT_TRUE(opened.toString().endsWith("en-eu/drawings/")) << opened.toString().toStdString();
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(ShippedWindowTest, TheSampleProjectIsCopiedToTheUserFolderAndOpens) {
    // The sample project must already be in the new user folder when the window has started.
    const std::filesystem::path sample = user.path().toStdString() + "/Sample cold store.kvj";
    ASSERT_TRUE(std::filesystem::exists(sample));
    ASSERT_TRUE(window->loadProject(sample));
    SelectionDriver& driver = *window->driver();
    EXPECT_EQ(driver.refrigerant()->name, "R404A");
    EXPECT_EQ(driver.activityMode(), ActivityMode::Compressors);
    ASSERT_NE(driver.selectedModel(), nullptr);
    EXPECT_EQ(driver.selectedModel()->name, "KSR-065");
    EXPECT_DOUBLE_EQ(driver.conditions().evapTemp, -10);
    EXPECT_DOUBLE_EQ(driver.conditions().condTemp, 45);

    // the user's own changes to it are kept at the next start
    OperatingConditions c = driver.conditions();
    c.evapTemp = -25;
    // The evaporating temperature is changed through the driver and then saved over the sample.
    driver.applyConditions(c);
    ASSERT_TRUE(window->saveProject(sample));
    window->setQuestion([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
    window->close();
    WorkspaceFolders folders = DefaultWorkspaceFolders();
    folders.user = user.path().toStdString();
    // A second window over the same user folder must not replace the saved sample.
    TfrmActivity again(folders);
    const FileContents kept = ReadWholeFile(sample);
    // The file stores temperatures times 100, so -25 is written as "evap=-2500".
    EXPECT_NE(kept.bytes.find("evap=-2500"), std::string::npos);
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(ShippedWindowTest, ACertifiedModelHasTheCertifiedButtonAndAPreliminaryOneItsMark) {
    TickFamiliesOf(ActivityMode::Compressors);
    SelectionDriver& driver = *window->driver();
    window->selectRefrigerant(driver.store().FindRefrigerantByName("R404A"));
    auto* certified = window->findChild<QPushButton*>("btnCertified");
    auto* preliminary = window->findChild<QLabel*>("lblPrelim");
    ASSERT_TRUE(certified && preliminary);
    auto* tabs = window->findChild<QTabWidget*>("pgResults");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Table") tabs->setCurrentIndex(i);

    // KSR-040 must count as certified: its button and the Report tab's mark show, and the
    // preliminary label is hidden.
    ASSERT_NE(testing::PickListedModel(*window, "KSR-040"), nullptr);
    Settle();
    EXPECT_FALSE(certified->isHidden());
    EXPECT_TRUE(preliminary->isHidden());
    EXPECT_FALSE(window->findChild<QLabel*>("imgCertified")->isHidden());  // the Report tab's mark

    // pressed: EN's suction and subcooling definitions for the model's rating class at the same
    // temperatures, the mark on the button
    OperatingConditions c = driver.conditions();
    c.evapTemp = -12;
    c.condTemp = 41;
    c.subcooling = 6;
    driver.applyConditions(c);
    Settle();
    certified->click();
    Settle();
    OperatingConditions expected = c;
    // The expected conditions come from applying the EN preset to a copy of the point. Rating
    // class 1 takes preset 1 and any other class takes preset 2.
    Preset(driver.store().RatingClass(*driver.selectedModel()) == 1 ? 1 : 2, RatingStandard::EN, expected);
    EXPECT_DOUBLE_EQ(driver.conditions().evapTemp, -12);
    EXPECT_DOUBLE_EQ(driver.conditions().condTemp, 41);
    EXPECT_EQ(driver.conditions().useSGR, expected.useSGR);
    EXPECT_DOUBLE_EQ(driver.conditions().subcooling, expected.subcooling);
    EXPECT_TRUE(certified->isChecked());
    EXPECT_FALSE(certified->icon().isNull());
    // the Report tab's mark follows the data sheet's: none on an ARI sheet
    window->findChild<QRadioButton*>("radRepARI")->setChecked(true);
    EXPECT_TRUE(window->findChild<QLabel*>("imgCertified")->isHidden());
    window->findChild<QRadioButton*>("radRepISO")->setChecked(true);
    EXPECT_FALSE(window->findChild<QLabel*>("imgCertified")->isHidden());

    // KSR-020 reverses all three marks.
    ASSERT_NE(testing::PickListedModel(*window, "KSR-020"), nullptr);
    Settle();
    EXPECT_TRUE(certified->isHidden());
    EXPECT_FALSE(preliminary->isHidden());
    EXPECT_TRUE(window->findChild<QLabel*>("imgCertified")->isHidden());
}

}  // namespace
}  // namespace kelvra

namespace kelvra {
namespace {

TEST_F(ShippedWindowTest, AProjectsLanguageAndHelpAreTakenOnLoading) {
    const std::filesystem::path sample = user.path().toStdString() + "/Sample cold store.kvj";
    FileContents contents = ReadWholeFile(sample);
    ASSERT_TRUE(contents.exists);
    const std::filesystem::path german = user.path().toStdString() + "/German project.kvj";
    std::string text = contents.bytes;
    // 10 is the length of "[settings]", so the header is replaced by itself followed by the two
    // new lines.
    text.replace(text.find("[settings]"), 10, "[settings]\nlanguage=german.lng\nhelp=german.chm");
    ASSERT_TRUE(WriteFileSafely(german, text));
    ASSERT_TRUE(window->loadProject(german));
    EXPECT_EQ(window->settings().language, "german.lng");
    EXPECT_EQ(window->settings().help, "german.chm");
    // Text reads from the loaded language table, so "&Hilfe" shows the German file is now in use.
    EXPECT_EQ(Text("mnuHelp", "&Help"), "&Hilfe");
    auto* tabs = window->findChild<QTabWidget*>("pgResults");
    EXPECT_EQ(tabs->tabText(0).toStdString(), Text("tabSummary", "Summary"));
    // the results are shown in it too: the Summary's rows, the blends' names
    auto* summary = window->findChild<QTableWidget*>("detsGrid");
    ASSERT_NE(summary, nullptr);
    ASSERT_GT(summary->rowCount(), 0);
    // The Summary's first label and the refrigerant box's text are translated too.
    EXPECT_EQ(summary->item(0, 0)->text().toStdString(), "Betriebspunkt");
    EXPECT_NE(window->findChild<QComboBox*>("boxRefrig")->currentText().indexOf("Taupunkt"), -1);
    // a language that is not installed is not taken
    text.replace(text.find("language=german.lng"), 19, "language=klingon.lng");
    ASSERT_TRUE(WriteFileSafely(german, text));
    ASSERT_TRUE(window->loadProject(german));
    EXPECT_EQ(window->settings().language, "german.lng");
    // The language table is process-wide, so English is loaded back for the tests that follow in
    // the same process.
    ASSERT_TRUE(LoadLanguage(std::filesystem::path(InstallationFolder()) / "english.lng"));
}

}  // namespace
}  // namespace kelvra
