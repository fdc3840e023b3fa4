// The "Selection List" tab of the main window on a small product database, on the offscreen
// platform: the rows, sorting by a header click, choosing a model by a row click, comparing three
// refrigerants, the columns kept between runs and the spreadsheet file; and the column editor's
// rules without a window.

#include "compare_frame.hpp"

#include <gtest/gtest.h>

#include <QPushButton>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "data_store.hpp"
#include "list_dialogs.hpp"
#include "main_window.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// These tests drive the main window's "Selection List" tab with real mouse events on its grid and
// header, and check the rows, sort marks, model choice, the previous and next buttons, refrigerant
// comparison, columns kept between runs and the spreadsheet export. A last test checks
// ColumnChoiceEditor on its own. The fixture supplies a database with a third refrigerant and
// writes settings that open the window on tab 0, and Start gathers every error notice in errors.
// Frame must be called before any click, because clicks reach the grid only while its tab is the
// current page.
constexpr std::int16_t kR407C = 7;

// The selection fixture with a third refrigerant, R407C, that has one compressor of family 1.
ProductDatabase ThreeRefrigerants() {
    // The header entry, compressor and performance set added below give the database a third
    // refrigerant, so a comparison over three refrigerants has rows for kR407C.
    ProductDatabase db = testing::SelectionFixtureDatabase();
    db.header.push_back({kR407C, "R407C", 'R', 'G', 1.13f});
    CompressorRow row = testing::FixtureCompressor(40, "KS-11", 1, kR407C, testing::kSupply50);
    row.motorCodes[0] = 1;
    db.compressors.push_back(row);
    // The set takes the same id, 40, as the compressor added above.
    testing::AddFixtureSet(db, testing::FixtureSet(40, 1.05));
    return db;
}

// Every test here runs on ThreeRefrigerants through the Database override.
class CompareFrameTest : public testing::WindowTest {
  protected:
    ProductDatabase Database() const override { return ThreeRefrigerants(); }

    // The settings are written before any test calls Start, so each window opens on the list tab.
    void SetUp() override {
        WindowTest::SetUp();
        Settings settings = testing::StandardWindowSettings();
        settings.activeTab = 0;
        WriteSettings(settings);
    }

    // The window is sized and shown so that header sections and item rectangles have real geometry
    // for the simulated clicks. Error notices are appended to errors rather than shown, so tests
    // can assert on them.
    std::unique_ptr<TfrmActivity> Start() {
        auto window = std::make_unique<TfrmActivity>(folders);
        window->setErrorNotice([this](const QString& text) { errors << text; });
        window->resize(1200, 700);
        window->show();
        return window;
    }

    // Finds the frame by its object name and makes it the current page of the result tabs before
    // returning it.
    static TframeCompare* Frame(TfrmActivity& window) {
        auto* frame = window.findChild<TframeCompare*>("frameCompare");
        // the tab must be shown for clicks to reach its grid
        auto* tabs = window.findChild<QTabWidget*>("pgResults");
        tabs->setCurrentWidget(frame);
        return frame;
    }

    // Reads column 0 top to bottom, so the list reflects the displayed order after a sort.
    static QStringList Names(const TframeCompare& frame) {
        QStringList names;
        for (int r = 0; r < frame.grid()->rowCount(); ++r) names << frame.grid()->item(r, 0)->text();
        return names;
    }

    // Returns the first row whose name matches and whose column 1 begins with the refrigerant, or
    // -1 if none does. An empty refrigerant matches any row, e.g. RowOf(frame, "KS-05", {}) on the
    // plain list.
    static int RowOf(const TframeCompare& frame, const QString& name, const QString& refrigerant) {
        for (int r = 0; r < frame.grid()->rowCount(); ++r)
            if (frame.grid()->item(r, 0)->text() == name &&
                (refrigerant.isEmpty() || frame.grid()->item(r, 1)->text().startsWith(refrigerant)))
                return r;
        return -1;
    }

    // Clicks the middle of the section in viewport coordinates, so the header's own click handling
    // runs as it would for a user.
    static void ClickHeader(const TframeCompare& frame, int column) {
        QHeaderView* header = frame.grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Scrolls the row into view first so its rectangle lies inside the viewport. twice sends a
    // double click, which the comparison test needs to switch refrigerants.
    static void ClickRow(const TframeCompare& frame, int row, bool twice = false) {
        QTableWidget* grid = frame.grid();
        grid->scrollToItem(grid->item(row, 0));
        const QPoint at = grid->visualItemRect(grid->item(row, 0)).center();
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

};

TEST_F(CompareFrameTest, TheTabListsTheCandidatesAndAHeaderClickSorts) {
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable()) << window->databaseProblem().toStdString();
    TframeCompare* frame = Frame(*window);
    ASSERT_NE(frame, nullptr);
    QTableWidget* grid = frame->grid();
    ASSERT_EQ(grid->rowCount(), 5);
    QStringList names = Names(*frame);
    names.sort();
    EXPECT_EQ(names, (QStringList{"KS-05", "KS-07", "KS-09N", "KS-10", "KS-12"}));
    // The name column plus six quantity columns.
    EXPECT_EQ(grid->columnCount(), 1 + 6);
    EXPECT_TRUE(grid->horizontalHeaderItem(0)->text().startsWith("Compressor"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Cooling capacity\nkW");
    // sorted by displacement: only that title carries the triangle
    EXPECT_FALSE(grid->horizontalHeaderItem(6)->icon().isNull());
    EXPECT_TRUE(grid->horizontalHeaderItem(1)->icon().isNull());

    // Sorting by name moves the sort icon from column 6 to column 0, so only one title carries the
    // mark at any time.
    ClickHeader(*frame, 0);
    EXPECT_EQ(Names(*frame), (QStringList{"KS-05", "KS-07", "KS-09N", "KS-10", "KS-12"}));
    EXPECT_FALSE(grid->horizontalHeaderItem(0)->icon().isNull());
    EXPECT_TRUE(grid->horizontalHeaderItem(6)->icon().isNull());

    // by COP: KS-09N, outside its envelope at -10 degC, goes last, in its status colour
    ClickHeader(*frame, 3);
    // Grid column 3 is list column 2: the list counts from the first quantity column, one less
    // than the grid, and -1 stands for the name column.
    EXPECT_EQ(window->driver()->list().sortColumn(), 2);
    EXPECT_EQ(Names(*frame).last(), "KS-09N");
    // After the sort row 4 is the last one, KS-09N, and its COP cell shows "-" instead of a
    // figure.
    EXPECT_EQ(grid->item(4, 3)->text(), "-");
    EXPECT_NE(grid->item(4, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(Qt::white));
    // the current model's name is blue
    const int current = RowOf(*frame, "KS-10", {});
    EXPECT_EQ(grid->item(current, 0)->foreground().color(), QColor(Qt::blue));
}

TEST_F(CompareFrameTest, ClickingARowSelectsThatModel) {
    auto window = Start();
    TframeCompare* frame = Frame(*window);
    // At start KS-10 is the model chosen automatically.
    ASSERT_EQ(window->driver()->selectedModel()->name, "KS-10");
    ASSERT_TRUE(window->driver()->autoSelect());
    const int row = RowOf(*frame, "KS-05", {});
    ASSERT_GE(row, 0);
    ClickRow(*frame, row);
    ASSERT_NE(window->driver()->selectedModel(), nullptr);
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-05");
    EXPECT_FALSE(window->driver()->autoSelect());  // a model chosen by hand
    const int now = RowOf(*frame, "KS-05", {});
    EXPECT_EQ(frame->grid()->item(now, 0)->foreground().color(), QColor(Qt::blue));

    // a model outside its envelope is selected too, with its status in the status bar
    ClickRow(*frame, RowOf(*frame, "KS-09N", {}));
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-09N");
    EXPECT_EQ(window->findChild<QLabel*>("lblStatus")->text().trimmed(), "Evaporating temperature too low");

    // the clipboard gets the list as text
    frame->btnCopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              window->driver()->list().clipboardText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Compressor\tCooling capacity\t"));

    ClickRow(*frame, RowOf(*frame, "KS-05", {}));
    // previous and next follow the displayed order
    window->driver()->list().sortBy(-1);  // by name: KS-05 first
    frame->showList();
    frame->btnNextClick();
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-07");
    frame->btnPreviousClick();
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-05");
}

TEST_F(CompareFrameTest, TheTitleBarsButtonsMoveThroughTheListInItsOrder) {
    auto window = Start();
    TframeCompare* frame = Frame(*window);
    auto* previous = window->findChild<QPushButton*>("btnPrevModel");
    auto* next = window->findChild<QPushButton*>("btnNextModel");
    ASSERT_TRUE(previous && next);
    ClickRow(*frame, RowOf(*frame, "KS-05", {}));
    window->driver()->list().sortBy(-1);  // by name: KS-05 first
    frame->showList();
    // Lets queued updates run before the buttons' enabled states are read.
    testing::Settle();
    EXPECT_FALSE(previous->isEnabled());  // the first row
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-07");
    EXPECT_TRUE(previous->isEnabled());
    // the hint names the order the list is sorted by
    EXPECT_TRUE(next->toolTip().startsWith("Next model")) << next->toolTip().toStdString();
    // The rest of the tooltip after "Next model" must equal the window's navigationHint.
    EXPECT_EQ(next->toolTip().mid(QString("Next model").size()).toStdString(), window->navigationHint());
    previous->click();
    EXPECT_EQ(window->driver()->selectedModel()->name, "KS-05");
    // a list of its own (refrigerants compared) locks them
    window->setListLock(true);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(window->packAvailable());
    window->setListLock(false);
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(CompareFrameTest, AnotherRefrigerantsRowIsSelectedOnlyByADoubleClick) {
    auto window = Start();
    TframeCompare* frame = Frame(*window);
    SelectionDriver& driver = *window->driver();
    Trefrigerant* r404a = driver.store().FindRefrigerantByName("R404A");
    Trefrigerant* r407c = driver.store().FindRefrigerantByName("R407C");
    // The runner replaces the dialog's event loop. It ticks R404A and R407C, tries to untick the
    // main refrigerant, and returns Accepted without any user input.
    frame->setDialogRunner([&](QDialog& dialog) {
        auto* chooser = dynamic_cast<TfrmRefDlg*>(&dialog);
        EXPECT_NE(chooser, nullptr);
        if (chooser == nullptr) return int(QDialog::Rejected);
        chooser->setTicked(driver.refrigerant(), false);  // the main one stays ticked
        chooser->setTicked(r404a, true);
        chooser->setTicked(r407c, true);
        return int(QDialog::Accepted);
    });
    frame->btnSelectRefsClick();
    ASSERT_TRUE(driver.list().isComparison());
    EXPECT_EQ(driver.list().refrigerants().size(), 3u);
    EXPECT_TRUE(window->listLocked());
    // Five rows of the main refrigerant plus one each for R404A and R407C. Column 1 becomes the
    // refrigerant column.
    ASSERT_EQ(frame->grid()->rowCount(), 5 + 1 + 1);
    EXPECT_EQ(frame->grid()->horizontalHeaderItem(1)->text(), "REFRIGERANT\n");

    const int row = RowOf(*frame, "KS-10", "R404A");
    ASSERT_GE(row, 0);
    const TCModel* before = driver.selectedModel();
    // A single click on another refrigerant's row changes nothing: not the model, the automatic
    // choice, the refrigerant or the comparison.
    ClickRow(*frame, row);
    EXPECT_EQ(driver.selectedModel(), before);
    EXPECT_TRUE(driver.autoSelect());  // not even switched to the choice by hand
    EXPECT_EQ(driver.refrigerant()->name, "R134a");
    EXPECT_TRUE(driver.list().isComparison());

    // A double click switches the main refrigerant, selects that row's model, ends the comparison,
    // unlocks the list and updates the refrigerant box.
    ClickRow(*frame, RowOf(*frame, "KS-10", "R404A"), true);
    EXPECT_EQ(driver.refrigerant(), r404a);
    ASSERT_NE(driver.selectedModel(), nullptr);
    EXPECT_EQ(driver.selectedModel()->name, "KS-10");
    EXPECT_EQ(driver.selectedModel()->refrigerant, r404a);
    EXPECT_FALSE(driver.list().isComparison());
    EXPECT_FALSE(window->listLocked());
    EXPECT_EQ(window->findChild<QComboBox*>("boxRefrig")->currentText().left(5), "R404A");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The first window is closed and destroyed inside the block, so the second Start can only see the
// column through what the first run stored.
TEST_F(CompareFrameTest, AColumnChosenFromTheHeaderMenuIsThereInTheNextRun) {
    {
        auto window = Start();
        TframeCompare* frame = Frame(*window);
        // List column 3 is grid column 4, the column whose menu is opened next.
        window->driver()->list().sortBy(3);  // the current column, sorted
        QMenu* menu = frame->headerMenu(4);
        ASSERT_NE(menu, nullptr);
        QAction* massFlow = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Mass flow") massFlow = action;
        ASSERT_NE(massFlow, nullptr);
        massFlow->trigger();
        EXPECT_EQ(window->driver()->list().columns()[3], (ListColumn{'P', q::MassFlow}));
        // the sorted column got a new quantity: sorted by name again
        EXPECT_EQ(window->driver()->list().sortColumn(), -1);
        EXPECT_FALSE(frame->grid()->horizontalHeaderItem(0)->icon().isNull());
        EXPECT_EQ(frame->grid()->horizontalHeaderItem(4)->text(), "Mass flow\ng/s");
        EXPECT_EQ(frame->headerMenu(0), nullptr);  // the name column offers no choice
        // close returning true means closing went ahead, which stores the columns for the next
        // run.
        EXPECT_TRUE(window->close());
    }
    auto again = Start();
    EXPECT_EQ(again->driver()->list().columns()[3], (ListColumn{'P', q::MassFlow}));
    EXPECT_EQ(Frame(*again)->grid()->horizontalHeaderItem(4)->text(), "Mass flow\ng/s");
}

TEST_F(CompareFrameTest, TheSpreadsheetFileIsWrittenOrTheFailureShown) {
    auto window = Start();
    TframeCompare* frame = Frame(*window);
    const auto file = user.path() / "list.XLS";
    // The asker replaces the save dialog and returns the file path directly.
    frame->setSavePathAsker([&](const QString&) { return QString::fromStdString(file.string()); });
    frame->btnExcelClick();
    const FileContents contents = ReadWholeFile(file);
    ASSERT_TRUE(contents.exists);
    // rfind with position 0 is a prefix check: the file starts with CRLF and then the title line.
    EXPECT_EQ(contents.bytes.rfind("\r\nKelvra 7\tVersion", 0), 0u);
    EXPECT_NE(contents.bytes.find("\r\nKS-12\t"), std::string::npos);
    EXPECT_TRUE(errors.isEmpty());

    // The folder "gone" does not exist, so the write fails, and exactly one error notice names the
    // path.
    const auto missing = user.path() / "gone" / "list.XLS";
    frame->setSavePathAsker([&](const QString&) { return QString::fromStdString(missing.string()); });
    frame->btnExcelClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors.front().startsWith("Error writing " + QString::fromStdString(missing.string())));
}

TEST(ColumnChoiceEditorTest, FieldsMoveBetweenTheListsAndOkNeedsOne) {
    const std::vector<ListChoice> choices = {{{'P', q::CoolingCapacity}, "Capacity"},
                                             {{'P', q::PowerInput}, "Power"},
                                             {{'P', q::COP}, "COP"},
                                             {{'P', q::RefrigerationCOP}, "Ref COP", false},
                                             {{'M', 10}, "Weight"}};
    // COP matches a choice. LoadRatio has no choice, so its title comes from the callback, "Load
    // ratio".
    ColumnChoiceEditor editor(choices, {{'P', q::COP}, {'P', q::LoadRatio}},
                              [](const ListColumn&) { return std::string("Load ratio"); });
    const auto texts = [](const std::vector<ListChoice>& list) {
        std::vector<std::string> out;
        for (const ListChoice& c : list) out.push_back(c.text);
        return out;
    };
    using V = std::vector<std::string>;
    // a disabled choice is never offered; a column without a choice keeps its title
    EXPECT_EQ(texts(editor.available()), (V{"Capacity", "Power", "Weight"}));
    EXPECT_EQ(texts(editor.chosen()), (V{"COP", "Load ratio"}));

    // Indices point into available(): 2 is Weight and 0 is Capacity. They are appended in the
    // available order, not in the order given.
    editor.add({2, 0});
    EXPECT_EQ(texts(editor.chosen()), (V{"COP", "Load ratio", "Capacity", "Weight"}));
    EXPECT_EQ(texts(editor.available()), (V{"Power"}));
    // Row 0 cannot move up, row 3, the last, cannot move down, and a selection of two cannot move
    // at all.
    EXPECT_FALSE(editor.canMove({0}, true));
    EXPECT_FALSE(editor.canMove({3}, false));
    EXPECT_FALSE(editor.canMove({1, 2}, true));  // only one at a time
    // move returns the row's new index: 3 moved up becomes 2.
    EXPECT_EQ(editor.move(3, true), 2);
    EXPECT_EQ(texts(editor.chosen()), (V{"COP", "Load ratio", "Weight", "Capacity"}));
    // Indices point into chosen(). COP goes back among the choices after Power, while Load ratio,
    // which has no choice, is dropped entirely.
    editor.remove({0, 1});
    EXPECT_EQ(texts(editor.chosen()), (V{"Weight", "Capacity"}));
    EXPECT_EQ(texts(editor.available()), (V{"Power", "COP"}));  // back in the choices' order
    EXPECT_EQ(editor.columns(), (std::vector<ListColumn>{{'M', 10}, {'P', q::CoolingCapacity}}));

    // canAccept needs at least one chosen column.
    editor.removeAll();
    EXPECT_FALSE(editor.canAccept());
    // addAll takes every enabled choice in the choices' order. Ref COP stays out because it is
    // disabled.
    editor.addAll();
    EXPECT_TRUE(editor.canAccept());
    EXPECT_EQ(texts(editor.chosen()), (V{"Capacity", "Power", "COP", "Weight"}));
}

}  // namespace
}  // namespace kelvra
