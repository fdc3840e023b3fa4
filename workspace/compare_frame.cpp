/*
 * Shows a SelectionList owned by the attached driver in a read-only table, and turns clicks on
 * buttons, headers and rows into calls on that list or on the main window's callbacks. Until
 * attach has run, list() returns nullptr and the handlers that check it return early. After each
 * change to the list the handlers call showList, which refreshes the buttons and then paints at
 * once, or marks the grid stale when the tab is hidden so that showEvent paints it later. Grid
 * columns are the list's fixed columns followed by its user columns: grid column g is list column
 * g - fixedCount(), so fixed columns have negative list indices. Modal windows go through
 * runDialog, and the save path through savePathAsker_ when it is set, so tests can drive both.
 */
#include "compare_frame.hpp"

#include "compare_report.hpp"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data_store.hpp"
#include "language_texts.hpp"
#include "list_dialogs.hpp"
#include "list_sheet.hpp"
#include "refrigerant.hpp"
#include "selection_driver.hpp"
#include "table_view.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// Splits a packed 0xRRGGBB value into its three channels and ignores the top byte; for example
// 0x336699 gives red 0x33, green 0x66 and blue 0x99.
QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool ControlsMode(ActivityMode mode) {
    // Depends on the enumerators from ExpansionValves through FilterDriers being contiguous: any
    // mode whose integer falls in that closed range counts as a controls mode.
    return ToInt(mode) >= ToInt(ActivityMode::ExpansionValves) &&
           ToInt(mode) <= ToInt(ActivityMode::FilterDriers);
}

// The small grey triangle beside the title of the sorted column.
const QIcon& SortedIcon() {
    // The lambda runs on the first call only, and later calls return the same icon; the three
    // corners draw a triangle pointing down inside a 9×9 transparent pixmap.
    static const QIcon icon = [] {
        QPixmap pixmap(9, 9);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x80, 0x80, 0x80));
        const QPointF corners[] = {{0.5, 2}, {8.5, 2}, {4.5, 7.5}};
        painter.drawPolygon(corners, 3);
        return QIcon(pixmap);
    }();
    return icon;
}

// Background of an item's row: the status colour of a failed point or a warning, lime for
// preliminary data, else white.
QColor RowColour(const ListItem& item) {
    const ModelStatus status = item.status();
    // A status colour takes priority over the preliminary lime, so a preliminary item with status
    // 2 is painted in its status colour; status 0, 1 and any other positive value fall through to
    // the preliminary test.
    if (status < 0 || status == 2 || status == 3) return Rgb(TableStatusColour(status));
    if (SelectionList::isPreliminary(item)) return QColor(0x00, 0xFF, 0x00);
    return Qt::white;
}

}  // namespace

// The grid can't be edited, selected or focused, so the current item is marked only by blue text
// in the first column; clicks on a header sort, and a right click on a header opens the
// column-choice menu.
TframeCompare::TframeCompare(QWidget* parent) : QWidget(parent) {
    setObjectName("frameCompare");
    auto* layout = new QVBoxLayout(this);
    // two rows of buttons, so that the tab fits beside the inputs on a 1280-pixel screen
    auto* buttons = new QHBoxLayout;
    auto* outputs = new QHBoxLayout;
    // Each button is created with the frame as its parent, so Qt deletes it with the frame; the
    // lambda returns it so it can be stored in a member.
    const auto button = [this](QHBoxLayout* row, const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    btnPrevious_ = button(buttons, "btnPrevious", "<");
    btnNext_ = button(buttons, "btnNext", ">");
    btnSelectRefs_ =
        button(buttons, "btnSelectRefs", Caption("btnSelectRefs", "Select multiple refrigerants"));
    btnRemoveRefs_ =
        button(buttons, "btnRemoveRefs", Caption("btnRemoveRefs", "Remove multiple Refrigerants"));
    btnColumnEditor_ =
        button(outputs, "btnColumnEditor", Caption("mnuColumnEditor", "Column Editor"));
    btnCopy_ = button(outputs, "btnCopy", Caption("btnCopy", "Copy to Clipboard"));
    btnExcel_ = button(outputs, "btnExcel", Caption("btnExcel", "Output to spreadsheet"));
    buttons->addStretch();
    outputs->addStretch();
    layout->addLayout(buttons);
    layout->addLayout(outputs);

    lblNoModels_ = new QLabel(this);
    lblNoModels_->setObjectName("lblNoModels");
    lblNoModels_->setStyleSheet("color: red;");
    lblNoModels_->setVisible(false);
    layout->addWidget(lblNoModels_);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("compareGrid");
    grid_->verticalHeader()->setVisible(false);
    // Rows are the font height plus 6 pixels, so a row fits one line of text with a small margin.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setSectionsClickable(true);
    // CustomContextMenu makes the header emit customContextMenuRequested; the menu is built by the
    // connection below.
    grid_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grid_, 1);

    // One menu serves every header; headerMenu clears it and fills it again each time it is
    // opened.
    menu_ = new QMenu(this);
    menu_->setObjectName("mnuColumnChoice");

    connect(btnPrevious_, &QPushButton::clicked, this, &TframeCompare::btnPreviousClick);
    connect(btnNext_, &QPushButton::clicked, this, &TframeCompare::btnNextClick);
    connect(btnSelectRefs_, &QPushButton::clicked, this, &TframeCompare::btnSelectRefsClick);
    connect(btnRemoveRefs_, &QPushButton::clicked, this, &TframeCompare::btnRemoveRefsClick);
    connect(btnColumnEditor_, &QPushButton::clicked, this, &TframeCompare::btnColumnEditorClick);
    connect(btnCopy_, &QPushButton::clicked, this, &TframeCompare::btnCopyClick);
    connect(btnExcel_, &QPushButton::clicked, this, &TframeCompare::btnExcelClick);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TframeCompare::headerClick);
    connect(grid_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QHeaderView* header = grid_->horizontalHeader();
                // logicalIndexAt returns -1 when the click is past the last section, and
                // headerMenu then returns nullptr, so no menu appears; exec blocks until the user
                // picks an entry or closes the menu.
                if (QMenu* menu = headerMenu(header->logicalIndexAt(at)))
                    menu->exec(header->mapToGlobal(at));
            });
    // The clicked column is ignored: any cell of a row acts as a click on that row.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { rowClick(row); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { rowDoubleClick(row); });
    // No driver is attached yet, so this gives the default state: the previous, next, remove,
    // copy, spreadsheet and column-editor buttons are disabled, and the refrigerant buttons are
    // visible for the default Compressors mode.
    updateButtons();
}

void TframeCompare::attach(SelectionDriver* driver, Callbacks callbacks) {
    // Nothing is repainted here; the buttons and the grid keep their state until showList runs.
    driver_ = driver;
    callbacks_ = std::move(callbacks);
}

const SelectionList* TframeCompare::list() const { return driver_ ? &driver_->list() : nullptr; }
SelectionList* TframeCompare::list() { return driver_ ? &driver_->list() : nullptr; }

int TframeCompare::runDialog(QDialog& dialog) {
    // The test hook takes priority over a real modal exec; either way the result is compared with
    // QDialog::Accepted.
    return dialogRunner_ ? dialogRunner_(dialog) : dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TframeCompare::showList() {
    const SelectionList* l = list();
    // The buttons are updated before the null test, so they are disabled correctly even when there
    // is no list.
    updateButtons();
    if (l == nullptr) return;
    // The navigation hint is refreshed on each call so it follows the current sort column.
    if (callbacks_.setNavigationHint) callbacks_.setNavigationHint(l->sortCaption());
    // every keystroke changes the list: a hidden tab is painted only when it is shown
    gridStale_ = !isVisible();
    if (!gridStale_) paintGrid();
}

// The base handler runs first; the flag is cleared before painting, so a second show with no
// change in between does not paint again.
void TframeCompare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (gridStale_) {
        gridStale_ = false;
        paintGrid();
    }
}

void TframeCompare::paintGrid() {
    const SelectionList* l = list();
    if (l == nullptr) return;
    // An empty list hides the grid and shows the red label in its place; the copy and spreadsheet
    // buttons were already disabled by updateButtons.
    if (l->empty()) {
        grid_->setRowCount(0);
        grid_->setVisible(false);
        lblNoModels_->setText(Q(Text("strNoModels", "No models available")));
        lblNoModels_->setVisible(true);
        return;
    }
    lblNoModels_->setVisible(false);
    grid_->setVisible(true);
    // Repainting is suspended while every cell is replaced, so the table draws once at the end and
    // not after each setItem.
    grid_->setUpdatesEnabled(false);

    const int fixed = l->fixedCount();
    const int columns = fixed + l->userCount();
    // One row is made for each entry of order(); each entry is an index into items(), so the rows
    // show the items in sorted order.
    const int rows = static_cast<int>(l->order().size());
    grid_->clearContents();
    grid_->setColumnCount(columns);
    grid_->setRowCount(rows);
    for (int g = 0; g < columns; ++g) {
        // Example: with 3 fixed and 4 user columns the grid has 7 columns; g = 0..2 map to list
        // columns -3..-1 and g = 3 maps to user column 0.
        const int column = g - fixed;
        auto* header = new QTableWidgetItem(Q(l->columnTitle(column)) + "\n" +
                                            Q(l->columnUnit(column)));
        // sortColumn is in list-column space, so a sorted fixed column (negative index) also gets
        // the triangle.
        if (column == l->sortColumn()) header->setIcon(SortedIcon());
        grid_->setHorizontalHeaderItem(g, header);
    }
    int currentRow = -1;
    for (int r = 0; r < rows; ++r) {
        const int index = l->order()[static_cast<std::size_t>(r)];
        const ListItem& item = l->items()[static_cast<std::size_t>(index)];
        const QColor background = RowColour(item);
        // currentRow keeps the grid row of the current item so that the table can scroll to it
        // after the fill.
        const bool current = index == l->currentItem();
        if (current) currentRow = r;
        for (int g = 0; g < columns; ++g) {
            auto* cell = new QTableWidgetItem(Q(l->cellText(item, g - fixed)));
            cell->setBackground(background);
            cell->setForeground(g == 0 && current ? QColor(Qt::blue) : QColor(Qt::black));
            // All user columns are right-aligned, and of the fixed columns only Speed, Load and
            // InverterSpeed are; the g >= fixed test comes first, so fixedColumns() is indexed
            // only for g < fixed.
            if (g >= fixed || l->fixedColumns()[static_cast<std::size_t>(g)] == FixedColumn::Speed ||
                l->fixedColumns()[static_cast<std::size_t>(g)] == FixedColumn::Load ||
                l->fixedColumns()[static_cast<std::size_t>(g)] == FixedColumn::InverterSpeed)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, g, cell);
        }
    }
    grid_->resizeColumnsToContents();
    // After autosizing, the first column is widened to at least 120 pixels when its content is
    // narrower.
    grid_->setColumnWidth(0, std::max(120, grid_->columnWidth(0)));
    grid_->setUpdatesEnabled(true);
    // Runs after updates are enabled again, so the scroll uses the final column widths.
    if (currentRow >= 0) grid_->scrollToItem(grid_->item(currentRow, 0));
}

void TframeCompare::updateButtons() {
    const SelectionList* l = list();
    // With no list the mode falls back to Compressors, which is not a controls mode, so the
    // refrigerant buttons stay visible.
    const ActivityMode mode = l ? l->mode() : ActivityMode::Compressors;
    const bool comparing = l && l->isComparison();
    const bool controls = ControlsMode(mode);
    const Trefrigerant* main = driver_ ? driver_->refrigerant() : nullptr;
    btnSelectRefs_->setVisible(!controls);
    // Selecting refrigerants needs a main refrigerant that is not CO2; btnSelectRefsClick repeats
    // this test.
    btnSelectRefs_->setEnabled(main != nullptr && !main->isCO2);
    btnRemoveRefs_->setVisible(!controls);
    btnRemoveRefs_->setEnabled(comparing);
    // Previous and next are disabled during a comparison, and their handlers also return early in
    // that state.
    btnPrevious_->setEnabled(l && !comparing && l->hasPrevious());
    btnNext_->setEnabled(l && !comparing && l->hasNext());
    // The sort caption is appended directly to each tooltip, so the tooltip names the order in
    // which previous and next move.
    const QString hint = l ? Q(l->sortCaption()) : QString();
    btnPrevious_->setToolTip(Caption("hntPrevModel", "Previous model") + hint);
    btnNext_->setToolTip(Caption("hntNextModel", "Next model") + hint);
    btnCopy_->setEnabled(l && !l->empty());
    btnExcel_->setEnabled(l && !l->empty());
    btnColumnEditor_->setEnabled(l != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Header

void TframeCompare::headerClick(int gridColumn) {
    SelectionList* l = list();
    if (l == nullptr || gridColumn < 0) return;
    // Fixed columns are passed as negative list indices, as in paintGrid.
    l->sortBy(gridColumn - l->fixedCount());
    showList();
}

QMenu* TframeCompare::headerMenu(int gridColumn) {
    SelectionList* l = list();
    if (l == nullptr || gridColumn < 0) return nullptr;
    const int column = gridColumn - l->fixedCount();
    // Fixed columns and indices past the last user column have no menu.
    if (column < 0 || column >= l->userCount()) return nullptr;
    const bool controls = ControlsMode(l->mode());
    // the controls modes offer their technical fields on the last column only
    if (controls && column != l->userCount() - 1) return nullptr;

    menu_->clear();
    QMenu* mechanical = nullptr;
    QMenu* electrical = nullptr;
    // Choices of kind 'P' go to the top level and are left out in controls modes; in controls
    // modes the other kinds also go to the top level; otherwise 'M' goes to the mechanical submenu
    // and every other kind to the electrical one.
    for (const ListChoice& choice : l->choices()) {
        QMenu* into = menu_;
        if (choice.column.kind == 'P') {
            if (controls) continue;
        } else if (!controls) {
            QMenu*& sub = choice.column.kind == 'M' ? mechanical : electrical;
            // A submenu is created only when its first choice appears, so an empty group never
            // shows.
            if (sub == nullptr)
                sub = choice.column.kind == 'M'
                          ? new QMenu(Caption("strMechData", "Mechanical Data"), menu_)
                          : new QMenu(Caption("strElecData", "Electrical Data"), menu_);
            into = sub;
        }
        QAction* action = into->addAction(Q(choice.text));
        action->setEnabled(choice.enabled);
        action->setCheckable(true);
        // The entry that matches the quantity already in this column is shown checked.
        action->setChecked(l->columns()[static_cast<std::size_t>(column)] == choice.column);
        // The choice is copied so the lambda keeps its own ListColumn together with the column
        // index.
        const ListColumn chosen = choice.column;
        connect(action, &QAction::triggered, this,
                [this, column, chosen] { chooseColumn(column, chosen); });
    }
    // The submenus are added after all top-level entries, mechanical before electrical.
    for (QMenu* sub : {mechanical, electrical})
        if (sub != nullptr) menu_->addMenu(sub);
    if (!controls) {
        menu_->addSeparator();
        connect(menu_->addAction(Caption("mnuColumnEditor", "Column Editor")), &QAction::triggered,
                this, &TframeCompare::btnColumnEditorClick);
    }
    return menu_;
}

void TframeCompare::chooseColumn(int userColumn, ListColumn column) {
    SelectionList* l = list();
    if (l == nullptr) return;
    // a new quantity for the sorted column sorts by the model name again
    l->setColumn(userColumn, column);
    showList();
}

void TframeCompare::btnColumnEditorClick() {
    SelectionList* l = list();
    if (l == nullptr) return;
    TfrmColumnEditor editor(*l, this);
    // A cancelled window, or one whose editor refuses the columns, leaves the list unchanged.
    if (runDialog(editor) != QDialog::Accepted || !editor.editor().canAccept()) return;
    l->setColumns(editor.columns());
    // The list is sorted again by the stored sort column so that the order is recomputed for the
    // new columns.
    l->sortBy(l->sortColumn());
    showList();
}

// ---------------------------------------------------------------------------------------------
// Rows

void TframeCompare::rowClick(int gridRow) {
    const SelectionList* l = list();
    // The bounds test uses the size of order(), which is also the grid's row count.
    if (l == nullptr || gridRow < 0 || gridRow >= static_cast<int>(l->order().size())) return;
    const ListItem& item = l->items()[static_cast<std::size_t>(l->order()[static_cast<std::size_t>(gridRow)])];
    // Only a model of the main refrigerant is passed to the main window; the status is reported
    // for any row.
    TCModel* model = l->ofMainRefrigerant(item) ? item.model : nullptr;
    const ModelStatus status = l->clickStatus(item);
    if (model != nullptr && callbacks_.selectModel) callbacks_.selectModel(model);
    if (callbacks_.showModelStatus) callbacks_.showModelStatus(status);
}

void TframeCompare::rowDoubleClick(int gridRow) {
    const SelectionList* l = list();
    if (l == nullptr || gridRow < 0 || gridRow >= static_cast<int>(l->order().size())) return;
    const ListItem& item = l->items()[static_cast<std::size_t>(l->order()[static_cast<std::size_t>(gridRow)])];
    if (l->ofMainRefrigerant(item)) {
        rowClick(gridRow);
        return;
    }
    // Another refrigerant: it becomes the main window's, with this model, and the list shows
    // that refrigerant's candidates alone.
    TCModel* model = item.model;
    Trefrigerant* refrigerant = item.refrigerant;
    // The main window is asked to switch refrigerants; if it does not (no callback, or it keeps
    // its own), the driver's refrigerant differs and nothing else happens.
    if (callbacks_.selectRefrigerant) callbacks_.selectRefrigerant(refrigerant);
    if (driver_->refrigerant() != refrigerant) return;
    // Ending the comparison refills the list, so the list holds only the new refrigerant's
    // candidates; list() is fetched again because the driver's refrigerant has changed.
    if (list()->isComparison()) compare({});
    const auto& candidates = driver_->candidates();
    // The model is selected only if it is among the new refrigerant's candidates.
    if (std::find(candidates.begin(), candidates.end(), model) != candidates.end() &&
        callbacks_.selectModel)
        callbacks_.selectModel(model);
    if (callbacks_.setListLock) callbacks_.setListLock(false);
    showList();
}

void TframeCompare::btnPreviousClick() {
    SelectionList* l = list();
    if (l == nullptr || l->isComparison()) return;
    // moveSelection returns nullptr when there is no model to move to; the list is repainted
    // either way.
    TCModel* model = l->moveSelection(false);
    if (model != nullptr && callbacks_.selectModel) callbacks_.selectModel(model);
    showList();
}

void TframeCompare::btnNextClick() {
    SelectionList* l = list();
    if (l == nullptr || l->isComparison()) return;
    TCModel* model = l->moveSelection(true);
    if (model != nullptr && callbacks_.selectModel) callbacks_.selectModel(model);
    showList();
}

// ---------------------------------------------------------------------------------------------
// Comparing refrigerants

void TframeCompare::refill() {
    SelectionList* l = list();
    // Rebuilds the list from the driver's current candidates, selection, filter, mode, units and
    // conditions; no null test is made here, and the only caller is compare, which has already
    // tested the list.
    l->fillList(driver_->candidates(), driver_->selectedModel(), driver_->rangeFilter(),
                driver_->activityMode(), driver_->unitSystem(), driver_->conditions());
    showList();
}

void TframeCompare::compare(std::vector<Trefrigerant*> refrigerants) {
    SelectionList* l = list();
    if (l == nullptr) return;
    // An empty vector ends a comparison (btnRemoveRefsClick and rowDoubleClick pass one); the
    // returned flag says whether a comparison is now active.
    const bool comparing = l->compareRefrigerants(std::move(refrigerants), driver_->refrigerant());
    refill();
    // The list is locked while comparing and unlocked otherwise; this happens after the refill.
    if (callbacks_.setListLock) callbacks_.setListLock(comparing);
}

void TframeCompare::btnSelectRefsClick() {
    const SelectionList* l = list();
    // Same test as the enabled state set in updateButtons.
    if (l == nullptr || driver_->refrigerant() == nullptr || driver_->refrigerant()->isCO2) return;
    std::vector<Trefrigerant*> all;
    // The pointers come from the store's owned refrigerants; the dialog gets the full set with the
    // main refrigerant and the list's current ones ticked.
    for (const auto& refrigerant : driver_->store().Refrigerants()) all.push_back(refrigerant.get());
    TfrmRefDlg dialog(all, driver_->refrigerant(), l->refrigerants(), this);
    if (runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The ticked set replaces the previous comparison set.
    compare(dialog.ticked());
}

void TframeCompare::btnRemoveRefsClick() { compare({}); }

// ---------------------------------------------------------------------------------------------
// Output

void TframeCompare::btnCopyClick() {
    const SelectionList* l = list();
    if (l == nullptr) return;
    QGuiApplication::clipboard()->setText(Q(l->clipboardText()));
}

void TframeCompare::btnExcelClick() {
    const SelectionList* l = list();
    if (l == nullptr) return;
    QString path;
    // With no shared folder the dialog opens in its default folder.
    const QString folder = outputFolder_ != nullptr ? outputFolder_->folder() : QString();
    if (savePathAsker_) {
        path = savePathAsker_(folder);
    } else {
        QFileDialog dialog(this, Caption("btnExcel", "Output to spreadsheet"), folder,
                           "Excel Files (*.xls);;Excel Workbook (*.xlsx)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The default suffix follows the chosen filter: XLS to start, xlsx when the user picks the
        // workbook filter.
        dialog.setDefaultSuffix("XLS");
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter.contains("xlsx") ? "xlsx" : "XLS");
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().front();
    }
    // A cancelled dialog, or an asker that returns empty, ends here with nothing written.
    if (path.isEmpty()) return;
    ListSheetHeader header;
    header.versionLabel = driver_->store().VersionLabel();
    header.date = TodayText();
    header.conditions = driver_->conditions();
    // A nonzero economiserMode marks the vapour outlet as given in the sheet header.
    header.vapourOutletGiven = driver_->conditions().economiserMode != 0;
    const IoStatus status =
        WriteSelectionListFile(std::filesystem::path(path.toStdString()), *l, header);
    // On failure the full error text goes to the main window, and the folder is not recorded.
    if (!status) {
        if (callbacks_.showError) callbacks_.showError(Q(status.FullText()));
        return;
    }
    // the next dialog opens where this file went
    if (outputFolder_ != nullptr) outputFolder_->wrote(path);
}

}  // namespace kelvra
