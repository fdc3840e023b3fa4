// The performance-table tab of the main window and the custom-table dialog on the offscreen
// platform: the table of the selected compressor, a click that shows a cell's status, a
// double-click that moves the operating point, a user table from "table.dat", and the dialog's
// count and end rules.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "custom_table_dialog.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "main_window.hpp"
#include "selection_fixture.hpp"
#include "settings_file.hpp"
#include "status_text.hpp"
#include "table_frame.hpp"
#include "table_layouts.hpp"
#include "table_view.hpp"
#include "refrigerant.hpp"
#include "window_fixture.hpp"

namespace kelvra {
namespace {

namespace q = quantity;

// Scrolls the cell into view first so that visualItemRect returns a rectangle inside the viewport;
// a cell scrolled out of sight would give coordinates the simulated mouse event could not hit.
QPoint CentreOf(QTableWidget* grid, int row, int column) {
    grid->scrollToItem(grid->item(row, column));
    return grid->visualItemRect(grid->item(row, column)).center();
}

// A double-click as the window system delivers it: press and release, then the double-click.
void DoubleClick(QTableWidget* grid, QPoint at) {
    // The plain click comes first, so the grid gets a click and then a double-click, as with a
    // real mouse; click handlers therefore run before the double-click handler.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Fixture for the whole window. Each test writes the settings file, opens the window at a fixed
// size and switches the results tabs to index 1, where these tests find the grid named "theGrid".
class TableTabTest : public testing::WindowTest {
  protected:
    // The standard settings (KS-10 chosen) with the default table `defaultTable`.
    void WriteSettings(int defaultTable = 0) const {
        // The standard settings already choose KS-10. Only the default table for compressors in SI
        // units is replaced; the test with one saved user layout passes 1 and then gets that
        // layout's grid.
        Settings settings = testing::StandardWindowSettings();
        settings.defaultTables.For(TableProduct::Compressors, UnitSystem::SI) = defaultTable;
        WindowTest::WriteSettings(settings);
    }

    std::unique_ptr<TfrmActivity> Start() {
        auto window = OpenWindow();
        // A fixed size gives the grid room to lay out its cells. The event pass after the tab
        // switch lets visibility and geometry settle before the tests query them.
        window->resize(1200, 800);
        window->findChild<QTabWidget*>("pgResults")->setCurrentIndex(1);
        QApplication::processEvents();
        return window;
    }

    static QTableWidget* Grid(const TfrmActivity& window) {
        return window.findChild<QTableWidget*>("theGrid");
    }

    // The grid cell whose header values are `evap` and `cond` (as shown).
    static std::pair<int, int> CellAt(QTableWidget* grid, const QString& evap, const QString& cond) {
        // Row 0 holds the evaporating temperatures across and column 0 the condensing temperatures
        // down, so both loops skip the corner cell. Either index stays -1 when no header text
        // matches exactly (for example "-10" against "-10.0"). If a text repeats, the last match
        // wins.
        int row = -1;
        int column = -1;
        for (int c = 1; c < grid->columnCount(); ++c)
            if (grid->item(0, c) && grid->item(0, c)->text() == evap) column = c;
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == cond) row = r;
        return {row, column};
    }

};

TEST_F(TableTabTest, TheSelectedCompressorsTableShowsItsCapacityAtTheOperatingPoint) {
    WriteSettings();
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    const TCModel* model = window->driver()->selectedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->name, "KS-10");
    // The capacity is taken before the grid is examined, so it can be compared afterwards to show
    // that filling the table did not overwrite the model's own results.
    const double capacity = model->Result(q::CoolingCapacity);

    QTableWidget* grid = Grid(*window);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisibleTo(window.get()));
    EXPECT_FALSE(window->findChild<QLabel*>("lblTableMessage")->isVisibleTo(window.get()));
    // the built-in table follows the envelope: -40 .. 15 degC across, 10 .. 65 degC down
    EXPECT_EQ(grid->item(0, 1)->text(), "-40.0");
    EXPECT_EQ(grid->item(0, grid->columnCount() - 1)->text(), "15.0");
    EXPECT_EQ(grid->item(1, 0)->text(), "10.0");
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 0)->text(), "65.0");

    // the operating point is the current cell and shows the summary's capacity
    const auto [row, column] = CellAt(grid, "-10.0", "40.0");
    ASSERT_GT(row, 0);
    ASSERT_GT(column, 0);
    EXPECT_EQ(grid->currentRow(), row);
    EXPECT_EQ(grid->currentColumn(), column);
    EXPECT_EQ(grid->item(row, column)->text(),
              QString::fromStdString(TableCellText(TableCellNumber(q::CoolingCapacity,
                                                                   UnitSystem::SI, capacity))));
    // computing the table left the model's own results alone
    EXPECT_DOUBLE_EQ(model->Result(q::CoolingCapacity), capacity);

    // another quantity redraws the grid in it
    auto* box = window->findChild<QComboBox*>("boxQuantity");
    ASSERT_NE(box, nullptr);
    // findData returns -1 when the quantity is not in the list, so the guard stops setCurrentIndex
    // from clearing the combo box instead.
    const int power = box->findData(q::PowerInput);
    ASSERT_GE(power, 0);
    box->setCurrentIndex(power);
    EXPECT_EQ(grid->item(row, column)->text(),
              QString::fromStdString(TableCellText(TableCellNumber(
                  q::PowerInput, UnitSystem::SI, model->Result(q::PowerInput)))));

    // Imperial units: the headers in degF, the quantity kept
    window->setUnitSystem(UnitSystem::Imperial);
    // The headers are converted, not rebuilt: -40 degC is also -40 degF, and the 10 degC first row
    // reads 50 degF (10 * 9/5 + 32). The chosen quantity survives the switch of unit system.
    EXPECT_EQ(grid->item(0, 1)->text(), "-40.0");
    EXPECT_EQ(grid->item(1, 0)->text(), "50.0");
    EXPECT_EQ(window->tableFrame()->chosenQuantity(), q::PowerInput);
    // `errors` collects messages reported while the window runs; an empty list means the quantity
    // and unit changes raised none.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(TableTabTest, ADoubleClickMovesTheOperatingPoint) {
    WriteSettings();
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    QTableWidget* grid = Grid(*window);
    ASSERT_NE(grid, nullptr);
    auto [row, column] = CellAt(grid, "-20.0", "50.0");
    ASSERT_GT(row, 0);
    ASSERT_GT(column, 0);

    // The double-click must reach the driver's conditions and both spin boxes, not only the grid.
    DoubleClick(grid, CentreOf(grid, row, column));
    EXPECT_DOUBLE_EQ(window->driver()->conditions().evapTemp, -20.0);
    EXPECT_DOUBLE_EQ(window->driver()->conditions().condTemp, 50.0);
    EXPECT_DOUBLE_EQ(window->findChild<QDoubleSpinBox*>("edEvap")->value(), -20.0);
    EXPECT_DOUBLE_EQ(window->findChild<QDoubleSpinBox*>("edCond")->value(), 50.0);
    const TCModel* model = window->driver()->selectedModel();
    ASSERT_NE(model, nullptr);
    // the table followed: its current cell is the new point
    std::tie(row, column) = CellAt(grid, "-20.0", "50.0");
    EXPECT_EQ(grid->currentRow(), row);
    EXPECT_EQ(grid->currentColumn(), column);
    EXPECT_EQ(grid->item(row, column)->text(),
              QString::fromStdString(TableCellText(TableCellNumber(
                  q::CoolingCapacity, UnitSystem::SI, model->Result(q::CoolingCapacity)))));
}

TEST_F(TableTabTest, AUserTableFromTheTableFileShowsStatusesBeyondTheEnvelope) {
    // One user layout with three evaporating and two condensing values. That gives a grid of 4
    // columns and 3 rows, because row 0 and column 0 hold the headers.
    TableLayoutRecord wide;
    wide.name = "Wide";
    wide.setting1 = 3;
    wide.setting2 = 2;
    wide.axis1 = {-50, -10, 30};
    wide.axis2 = {40, 45};
    // The layout has to be in the user folder's "table.dat" before the window opens, because the
    // window loads the layouts at start.
    ASSERT_TRUE(SaveTableLayouts(user.path() / "table.dat", {wide}));
    WriteSettings(1);
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    QTableWidget* grid = Grid(*window);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->columnCount(), 4);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 1)->text(), "-50.0");
    // -50 degC lies beyond the envelope: no number, the status colour
    const TTableObject* table = window->tableFrame()->table();
    ASSERT_NE(table, nullptr);
    // The table's row index is the grid row minus one, since the grid's row 0 is the header. The
    // column index is passed as the grid column itself. A negative status marks a point the model
    // cannot run, here -50 degC.
    const ModelStatus outside = table->CellStatus(0, 1);
    ASSERT_LT(outside, 0);
    EXPECT_TRUE(grid->item(1, 1)->text().isEmpty());
    // rgb() carries the alpha in its top byte. The mask keeps only red, green and blue so the
    // value can be compared with the palette's 24-bit colour.
    EXPECT_EQ(grid->item(1, 1)->background().color().rgb() & 0xFFFFFFu,
              TableStatusColour(outside));
    // The neighbouring -10 degC cell is inside the envelope and shows a number, so the empty cell
    // is caused by the status and not by a failed calculation.
    EXPECT_FALSE(grid->item(1, 2)->text().isEmpty());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(grid, 1, 1));
    // A single click on a cell outside the envelope fills the status label with the same text the
    // status panel builds for that status, mode and auto-select setting. The non-empty check keeps
    // the comparison from passing on two empty strings.
    const StatusPanelText expected =
        showModelStatus(outside, ActivityMode::Compressors, window->driver()->autoSelect());
    EXPECT_EQ(window->findChild<QLabel*>("lblStatus")->text(), QString::fromStdString(expected.text));
    EXPECT_FALSE(expected.text.empty());
}

TEST_F(TableTabTest, PartialUsefulSuperheatShowsTheRedMessageInsteadOfATable) {
    WriteSettings();
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    ASSERT_NE(window->driver()->selectedModel(), nullptr);
    EXPECT_TRUE(Grid(*window)->isVisibleTo(window.get()));
    OperatingConditions partial = window->driver()->conditions();
    // Clearing usefulAll, which the test treats as partial useful superheat, is enough to hide the
    // grid. Only the label with the fixed message stays visible.
    partial.usefulAll = false;
    window->applyConditions(partial);
    ASSERT_FALSE(window->driver()->conditions().usefulAll);
    EXPECT_FALSE(Grid(*window)->isVisibleTo(window.get()));
    auto* message = window->findChild<QLabel*>("lblTableMessage");
    EXPECT_TRUE(message->isVisibleTo(window.get()));
    EXPECT_EQ(message->text().toStdString(),
              Text("strCantShow", "The table cannot be shown with these operating conditions"));
    // all superheat useful again: the table is back
    partial.usefulAll = true;
    window->applyConditions(partial);
    EXPECT_TRUE(Grid(*window)->isVisibleTo(window.get()));
    EXPECT_FALSE(message->isVisibleTo(window.get()));
}

TEST_F(TableTabTest, ACondensingUnitsTableRunsDownTheAmbientTemperatures) {
    WriteSettings();
    auto window = Start();
    ASSERT_TRUE(window->databaseUsable());
    // Switching to condensing units reselects a model and rebuilds the table. The capacity check
    // keeps an unevaluated unit from passing.
    window->setActivityMode(ActivityMode::CondensingUnits);
    const TCModel* unit = window->driver()->selectedModel();
    ASSERT_NE(unit, nullptr);
    ASSERT_GT(unit->Result(q::CoolingCapacity), 0);
    QTableWidget* grid = Grid(*window);
    ASSERT_TRUE(grid->isVisibleTo(window.get()));
    QStringList rows;
    for (int r = 1; r < grid->rowCount(); ++r) rows << grid->item(r, 0)->text();
    // In this mode the rows are a fixed list of ambient temperatures (27 to 49 degC in six uneven
    // steps) rather than a regular range of condensing temperatures.
    EXPECT_EQ(rows, QStringList({"27.0", "32.0", "38.0", "43.0", "46.0", "49.0"}));
    EXPECT_EQ(grid->item(0, 0)->text(), "TABLEUOPS");
    // the unit's power is its total, the current the compressor's
    auto* box = window->findChild<QComboBox*>("boxQuantity");
    const QString power = box->itemText(box->findData(q::PowerInput));
    // For units the power entry is labelled as a total, built from the translated "Total" followed
    // by a space.
    EXPECT_TRUE(power.startsWith(QString::fromStdString(Text("strTotal", "Total") + " ")))
        << power.toStdString();
    // the ambient temperature of the point picks the row
    const int row = grid->currentRow();
    ASSERT_GT(row, 0);
    // The row of the current cell is chosen by the operating point's ambient temperature, which is
    // 32 degC under the standard settings.
    EXPECT_EQ(grid->item(row, 0)->text(), "32.0");
}

// --- the frame on its own -----------------------------------------------------------------------

class TableFrameTest : public ::testing::Test {
  protected:
    // Builds the fixture database in a scratch folder and picks KS-10 for R134a at 50 Hz, since
    // other rows share its name. It then evaluates the model at -10/40 degC with 10 K superheat.
    // Resolve and Evaluate report failure with a negative value, hence the checks for >= 0.
    void SetUp() override {
        testing::TestApplication();
        ASSERT_TRUE(libraries.loaded.general);
        WriteProductDatabase(data.path(), testing::SelectionFixtureDatabase());
        store = std::make_unique<TdataStore>(DatabaseSources{data.path(), nullptr});
        ASSERT_TRUE(store->Valid() && !store->Missing());
        for (const auto& model : store->Compressors())
            if (model->name == "KS-10" && model->refrigerant->name == "R134a" &&
                model->supply->frequency == 50)
                compressor = model.get();
        ASSERT_NE(compressor, nullptr);
        conditions.evapTemp = -10;
        conditions.condTemp = 40;
        conditions.superheat = 10;
        conditions.subcooling = 0;
        conditions.useSGR = false;
        ASSERT_GE(Resolve(conditions, compressor->refrigerant), 0);
        ASSERT_GE(compressor->Evaluate(conditions, ActivityMode::Compressors), 0);
    }

    void Show(TframeTable& frame) {
        // The frame's own layouts supply the table. ComputeTable must succeed before showTable,
        // which takes ownership of the table through the moved unique_ptr.
        auto table = frame.layouts().MakeTable(ActivityMode::Compressors, UnitSystem::SI);
        ASSERT_TRUE(ComputeTable(*table, compressor, conditions, ActivityMode::Compressors,
                                 UnitSystem::SI));
        frame.showTable(conditions, compressor, ActivityMode::Compressors, UnitSystem::SI,
                        std::move(table), compressor->supply, false);
        frame.resize(1100, 700);
        // The frame is sized and shown, and the event pass follows, so that visualItemRect gives
        // usable coordinates for the simulated clicks.
        frame.show();
        QApplication::processEvents();
    }

    testing::PropertyLibraries libraries;
    testing::ScratchFolder data;
    std::unique_ptr<TdataStore> store;
    TCModel* compressor = nullptr;
    OperatingConditions conditions;
};

TEST_F(TableFrameTest, ClicksAskForTheCellsStatusAndDoubleClicksForItsPoint) {
    TframeTable frame;
    std::vector<OperatingConditions> applied;
    std::vector<ModelStatus> statuses;
    int inputsRefreshed = 0;
    // The three callbacks are, in order: apply new conditions, refresh the inputs, and report a
    // cell status. Each one only records what it receives, so the test can count the calls.
    frame.setCallbacks({[&](const OperatingConditions& c) { applied.push_back(c); },
                        [&] { ++inputsRefreshed; },
                        [&](ModelStatus s) { statuses.push_back(s); }});
    Show(frame);
    auto* grid = frame.findChild<QTableWidget*>("theGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    // With 5-degree steps from -40 across and from 10 down, -10 degC is column 7 (-40 + 6*5) and
    // 40 degC is row 7 (10 + 6*5); this is the point set in SetUp.
    EXPECT_EQ(frame.operatingCell(), (TableCell{7, 7}));

    const int row = 9;     // 50 degC
    const int column = 5;  // -20 degC
    ASSERT_EQ(grid->item(row, 0)->text(), "50.0");
    ASSERT_EQ(grid->item(0, column)->text(), "-20.0");
    // A single click reports the cell's status exactly once and applies no conditions.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CentreOf(grid, row, column));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], frame.table()->CellStatus(row - 1, column));
    EXPECT_TRUE(applied.empty());

    // The double-click applies the cell's two temperatures once and asks for one refresh of the
    // inputs.
    DoubleClick(grid, CentreOf(grid, row, column));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_DOUBLE_EQ(applied[0].evapTemp, -20.0);
    EXPECT_DOUBLE_EQ(applied[0].condTemp, 50.0);
    EXPECT_EQ(inputsRefreshed, 1);

    // header cells move nothing
    DoubleClick(grid, CentreOf(grid, 0, column));
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(TableFrameTest, TheSupplyChangeRebuildsTheQuantityListAndKeepsTheChoice) {
    TframeTable frame;
    Show(frame);
    auto* box = frame.findChild<QComboBox*>("boxQuantity");
    ASSERT_NE(box, nullptr);
    // resetTable keeps the chosen quantity, both in the frame and in the combo box's current data.
    box->setCurrentIndex(box->findData(quantity::COP));
    EXPECT_EQ(frame.chosenQuantity(), quantity::COP);
    frame.resetTable();
    EXPECT_EQ(frame.chosenQuantity(), quantity::COP);
    EXPECT_EQ(box->currentData().toInt(), quantity::COP);
    // heat-pump compressor mode switches to the heating capacity
    auto table = frame.layouts().MakeTable(ActivityMode::HeatPumpCompressors, UnitSystem::SI);
    ComputeTable(*table, compressor, conditions, ActivityMode::HeatPumpCompressors, UnitSystem::SI);
    frame.showTable(conditions, compressor, ActivityMode::HeatPumpCompressors, UnitSystem::SI,
                    std::move(table), compressor->supply, false);
    EXPECT_EQ(frame.chosenQuantity(), quantity::HeatingCapacity);
}

// A carbon dioxide model that never needs evaluating: the table is made by hand.
class TranscriticalModel : public TCModel {
  public:
    // Reporting transcritical operation is enough for the frame to lay out gas cooler rows. The
    // table below is filled by hand, so the model is never evaluated.
    bool IsCO2Transcritical() const override { return true; }
};

TEST(TableFrameTranscritical, TheGasCoolerRowsFollowTheSeparatorAndTheApproachLine) {
    testing::TestApplication();
    Trefrigerant co2("R744", 7, 'N', 1.0f);
    co2.isCO2 = true;
    // The critical temperature of 31 degC falls between the 25 and 35 degC rows; the frame inserts
    // its "Tgc" row at that point.
    co2.criticalTemperature = 31.0;
    TranscriticalModel model;
    model.refrigerant = &co2;
    model.SetName("KCO-T");
    TableDefinition d;
    d.columnCount = 2;
    d.rowCount = 3;
    d.columnValues = {-10, 0};
    d.rowValues = {25, 35, 40};
    auto table = std::make_unique<TTableObject>(d, false);
    // Each cell gets a capacity of 10 + row + column and a pressure difference of 90 + row. Every
    // cell then has values, so an empty cell can only come from the inserted row.
    for (int i = 0; i < 3; ++i) {
        TrowObj& row = table->AddRow(table->RowValue(i), table->RowValueSI(i));
        for (int j = 0; j < 2; ++j) {
            row.Cell(j).Set(q::CoolingCapacity, 10.0 + i + j);
            row.Cell(j).Set(q::PressureDifference, 90.0 + i);
        }
    }
    // Marking the table as computed lets showTable accept it without a call to ComputeTable.
    table->SetComputed(true);
    OperatingConditions c;
    c.evapTemp = -10;
    c.gasCoolerOutletTemp = 36;
    c.subcooling = 2.5;
    TframeTable frame;
    frame.showTable(c, &model, ActivityMode::Compressors, UnitSystem::SI, std::move(table),
                    nullptr, true);
    auto* grid = frame.findChild<QTableWidget*>("theGrid");
    // Five grid rows: the header, 25, the inserted "Tgc" row, 35 and 40; the inserted row's cells
    // stay empty.
    ASSERT_EQ(grid->rowCount(), 5);  // header, 25, Tgc, 35, 40
    EXPECT_EQ(grid->item(1, 0)->text(), "25.0");
    EXPECT_EQ(grid->item(2, 0)->text(), "Tgc");
    EXPECT_TRUE(grid->item(2, 1)->text().isEmpty());
    EXPECT_EQ(grid->item(3, 0)->text(), "35.0");
    // The operating cell is grid row 3 (35 degC) in column 1 (-10 degC evaporating), even though
    // the gas cooler outlet is set to 36 degC.
    EXPECT_EQ(frame.operatingCell(), (TableCell{3, 1}));
    // The approach shown in the label is the subcooling of 2.5 K, formatted with one decimal and
    // the unit.
    EXPECT_EQ(frame.findChild<QLabel*>("lblTranscrit")->text().toStdString(),
              Text("strTranscrit", "Transcritical operation, gas cooler approach") + " = 2.5 K");
    // the discharge pressure takes the 15th place of the quantity list
    auto* box = frame.findChild<QComboBox*>("boxQuantity");
    EXPECT_GE(box->findData(q::PressureDifference), 0);
}

// --- the custom-table dialog ------------------------------------------------------------------

TableDefinition Layout() {
    // Every dialog test starts from the built-in compressor layout in SI units, renamed so the
    // name field is not empty.
    TableDefinition d = BuiltInTableLayout(TableProduct::Compressors, UnitSystem::SI);
    d.name = "Mine";
    return d;
}

void Type(QLineEdit* edit, const QString& text) {
    // Selecting everything first makes the typed text replace the field's contents instead of
    // adding to them.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The range fields show their whole value, not the tail of it ("00000").
TEST(CustomTableDialog, RangeFieldsShowTheirWholeValue) {
    testing::TestApplication();
    TfrmCustabDLG dialog(Layout(), true, ActivityMode::Compressors);
    dialog.show();
    QApplication::processEvents();
    for (const char* name : {"edColStart", "edColInc", "edColEnd", "edRowStart", "edRowInc", "edRowEnd"}) {
        SCOPED_TRACE(name);
        auto* field = dialog.findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr);
        // Each range field must fit "-40.000000" plus 8 pixels of margin, so a six-decimal value
        // is never cut off.
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance("-40.000000") + 8)
            << field->text().toStdString();
    }
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edColStart")->text(), "-40.000000");
}

TEST(CustomTableDialog, RegularAxesCountAndCorrectTheirEnd) {
    testing::TestApplication();
    TfrmCustabDLG dialog(Layout(), true, ActivityMode::Compressors);
    auto* start = dialog.findChild<QLineEdit*>("edColStart");
    auto* increment = dialog.findChild<QLineEdit*>("edColInc");
    auto* end = dialog.findChild<QLineEdit*>("edColEnd");
    auto* count = dialog.findChild<QLineEdit*>("edColCount");
    ASSERT_TRUE(start && increment && end && count);
    EXPECT_EQ(start->text(), "-40.000000");
    EXPECT_FALSE(count->isEnabled());

    // In regular mode the count is derived and read-only: from -40 in steps of 5 to -5 gives (-5 +
    // 40) / 5 + 1 = 8 columns.
    Type(increment, "5");
    Type(end, "-5");
    EXPECT_EQ(count->text(), "8");
    // An end off the step still counts 8, because (-3 + 40) / 5 = 7.4 rounds down to 7 steps. When
    // editing finishes, the end moves back onto the grid: -40 + 7*5 = -5.
    Type(end, "-3");
    EXPECT_EQ(count->text(), "8");
    QMetaObject::invokeMethod(end, "editingFinished");
    EXPECT_EQ(end->text(), "-5.000000");

    // The result takes the corrected columns and leaves the rows of the built-in layout as they
    // were.
    const TableDefinition result = dialog.result();
    EXPECT_EQ(result.columnCount, 8);
    EXPECT_EQ(result.columnValues[7], -5.0f);
    EXPECT_EQ(result.rowCount, 8);  // the rows untouched: 25 .. 60
    EXPECT_EQ(result.rowValues[7], 60.0f);
    auto* grid = dialog.findChild<QTableWidget*>("colGrid");
    ASSERT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->item(0, 7)->text(), "-5");
}

TEST(CustomTableDialog, CustomCountsStopAt22AndUnreadableCellsKeepTheirValues) {
    testing::TestApplication();
    // In custom mode the counts are typed in, and the start, step and end fields are disabled.
    TfrmCustabDLG dialog(Layout(), false, ActivityMode::Compressors);
    auto* count = dialog.findChild<QLineEdit*>("edColCount");
    auto* rows = dialog.findChild<QLineEdit*>("edRowCount");
    ASSERT_TRUE(count && rows);
    EXPECT_TRUE(count->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("edColStart")->isEnabled());

    // A typed 30 is cut back to 22, and the value grid and the result follow the cut.
    Type(count, "30");
    EXPECT_EQ(count->text(), "22");
    auto* grid = dialog.findChild<QTableWidget*>("colGrid");
    EXPECT_EQ(grid->columnCount(), 22);
    EXPECT_EQ(dialog.result().columnCount, 22);

    Type(rows, "3");
    auto* rowGrid = dialog.findChild<QTableWidget*>("rowGrid");
    ASSERT_EQ(rowGrid->rowCount(), 3);
    // Editing the value cells changes the result directly. A cell that does not read as a number
    // keeps its earlier value (30 here), while the third row keeps 35.
    rowGrid->item(0, 0)->setText("27.5");
    rowGrid->item(1, 0)->setText("warm");  // not a number: keeps 30
    const TableDefinition result = dialog.result();
    EXPECT_EQ(result.rowCount, 3);
    EXPECT_EQ(result.rowValues[0], 27.5f);
    EXPECT_EQ(result.rowValues[1], 30.0f);
    EXPECT_EQ(result.rowValues[2], 35.0f);
}

TEST(CustomTableDialog, OkNeedsAName) {
    testing::TestApplication();
    TfrmCustabDLG dialog(Layout(), true, ActivityMode::CondensingUnits);
    auto* ok = dialog.findChild<QPushButton*>("btnOK");
    auto* name = dialog.findChild<QLineEdit*>("edName");
    ASSERT_TRUE(ok && name);
    EXPECT_TRUE(ok->isEnabled());
    // OK is enabled only while the name field holds text, and typing a name enables it again.
    name->clear();
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(name, "Units 2");
    EXPECT_TRUE(ok->isEnabled());
    // The typed name, including its space, goes into the result, and the window title is the
    // translated dialog title.
    EXPECT_EQ(dialog.result().name, "Units 2");
    EXPECT_EQ(dialog.windowTitle().toStdString(), Text("frmCustabDLG", "Define Custom Table"));
}

}  // namespace
}  // namespace kelvra
