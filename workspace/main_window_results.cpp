// What the main window repaints when the driver asks: the model title, the summary, technical
// data, accessories, motor codes, drawing and notes tabs, and the status bar.

#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

#include <QDesktopServices>
#include <QUrl>
#include "compare_frame.hpp"
#include "conditions_form.hpp"
#include "conditions_panel.hpp"
#include "data_store.hpp"
#include "envelope_frame.hpp"
#include "heat_pump.hpp"
#include "heat_pump_diagram.hpp"
#include "language_table.hpp"
#include "main_window.hpp"

#include "report_frame.hpp"
#include "table_frame.hpp"
#include "qt_text.hpp"
#include "range_edit.hpp"
#include "result_rows.hpp"
#include "running_state.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

namespace kelvra {

namespace q = quantity;

namespace {

// The window colour of grids and panels.
const QColor kWindowColour(0xF0, 0xF0, 0xF0);

// Puts label/value rows into a two-column grid: headings in bold, values on the window colour,
// each column as wide as its widest text plus 20 pixels.
void PaintRows(QTableWidget* grid, const std::vector<ResultRow>& rows) {
    // clearContents removes the items but keeps the rows, so the row count is set to match again.
    // Each new item is owned by the grid.
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    QFont bold = grid->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ResultRow& row = rows[static_cast<std::size_t>(r)];
        auto* label = new QTableWidgetItem(Q(row.label));
        auto* value = new QTableWidgetItem(Q(row.value));
        value->setBackground(kWindowColour);
        value->setForeground(Qt::black);
        if (row.heading) {
            label->setFont(bold);
            value->setFont(bold);
        }
        grid->setItem(r, 0, label);
        grid->setItem(r, 1, value);
    }
    // Both columns are measured with the bold font, so heading rows fit as well. For example, if
    // the widest value is 130 pixels wide, that column becomes 150 pixels.
    const QFontMetrics metrics(bold);
    for (int column = 0; column < 2; ++column) {
        int widest = 0;
        for (const ResultRow& row : rows)
            widest = std::max(widest, metrics.horizontalAdvance(
                                          Q(column == 0 ? row.label : row.value)));
        grid->setColumnWidth(column, widest + 20);
    }
}

}  // namespace

// The model box is refilled under a pause so the refill does not look like a user choice. Each
// item carries the model pointer as a quintptr, and showSelectedModel compares against that
// pointer later.
void TfrmActivity::candidatesRebuilt(const SelectionDriver& driver) {
    InputsPause pause;
    // the family lists show the families the candidates come from, however they were ticked
    tickFamilyLists();
    boxModel_->clear();
    for (TCModel* model : driver.candidates())
        boxModel_->addItem(Q(model->name), QVariant::fromValue(reinterpret_cast<quintptr>(model)));
    // With no candidates, both ways of choosing are disabled and the model box is hidden. With
    // candidates, the box shows only while models are chosen by hand.
    const bool any = !driver.candidates().empty();
    radCapacity_->setEnabled(any);
    radManual_->setEnabled(any);
    boxModel_->setVisible(any && !driver.autoSelect());
    const bool range = driver.rangeBoxVisible();
    lblRange_->setVisible(range);
    boxRange_->setVisible(range);
    // The range box is set to the driver's filter index while the pause is still held, so the
    // range handler does not pass the change back to the driver.
    boxRange_->setCurrentIndex(driver.rangeFilter());
    frameConditions_->candidatesRebuilt();
}

// This repaints everything that depends on the selected model. The combo row is found by comparing
// stored pointers. If the model is not in the box, the index stays -1 and the box shows no current
// item.
void TfrmActivity::showSelectedModel(const SelectionDriver& driver) {
    refreshSeasonalTools();
    {
        InputsPause pause;
        const TCModel* model = driver.selectedModel();
        paintTitle();
        int index = -1;
        for (int i = 0; i < boxModel_->count(); ++i)
            if (reinterpret_cast<const TCModel*>(boxModel_->itemData(i).value<quintptr>()) == model)
                index = i;
        boxModel_->setCurrentIndex(index);
    }
    frameConditions_->showSelectedModel();
    // dynamic_cast yields null for a model that is not a THeatPump, and that null is passed on to
    // the diagrams.
    if (heatPumpDiagrams_)
        heatPumpDiagrams_->setHeatPump(dynamic_cast<const THeatPump*>(driver.selectedModel()));
    paintSummary();
    paintModelDetails();
    // The drawing is loaded only while its tab is showing. pgResultsChange paints it when the tab
    // is opened later.
    if (pgResults_->currentIndex() == drawingTab_) paintDrawing();
    refreshTable();
    showEnvelope();
    if (frameReport_ != nullptr) {
        frameReport_->refresh();
        // The report is told whether the table frame holds a computed table. Without a table
        // frame, it is told there is none.
        const TTableObject* table = frameTable_ != nullptr ? frameTable_->table() : nullptr;
        frameReport_->setTableComputed(table != nullptr && table->Computed());
    }
}

// Without a driver or a selected model, the title reads "No model selected". A model with a
// negative Status() shows its bare name.
void TfrmActivity::paintTitle() {
    const TCModel* model = driver_ ? driver_->selectedModel() : nullptr;
    if (model == nullptr) {
        lblModelName_->setText(T("strNotSelected", "No model selected"));
        return;
    }
    // a model at part load or off its rating speed says so beside its name
    const std::string running =
        model->Status() >= 0 ? RunningStateText(RunningStateOf(*model)) : std::string();
    // When there is running-state text, the title is the name, two spaces, and that text in
    // brackets.
    lblModelName_->setText(running.empty() ? Q(model->name)
                                           : Q(model->name) + "  (" + Q(running) + ")");
}

// This is a lighter repaint than showSelectedModel. It leaves the model box, model details,
// drawing and report alone, and moves only the envelope point.
void TfrmActivity::refreshSelectedModel(const SelectionDriver&) {
    refreshSeasonalTools();
    paintTitle();
    paintSummary();
    refreshTable();
    refreshEnvelopePoint();
}

// Clear and Show set the status label, and Keep leaves whatever text it already has.
void TfrmActivity::showStatus(const StatusPanelText& text) {
    switch (text.action) {
        case StatusPanelText::Action::Clear:
            // Nothing to rate: the panel says why in words rather than staying blank.
            if (driver_ && driver_->candidates().empty() && driver_->refrigerant() != nullptr)
                lblStatus_->setText(Q(Text("strNoCandidates",
                                           "No models of the ticked families for this "
                                           "refrigerant and supply")));
            else
                lblStatus_->clear();
            break;
        case StatusPanelText::Action::Show: {
            // A heat pump whose compressor is not in the database has no performance at all;
            // its error code would otherwise read as a temperature out of range.
            const auto* pump = driver_ ? dynamic_cast<const THeatPump*>(driver_->selectedModel())
                                       : nullptr;
            if (pump != nullptr && pump->compressor == nullptr)
                lblStatus_->setText(Q(Text("strNoHeatPumpData",
                                           "No performance data for this heat pump")));
            else
                lblStatus_->setText(Q(text.text));
            break;
        }
        case StatusPanelText::Action::Keep: break;
    }
}

void TfrmActivity::refreshConditionInputs(const SelectionDriver&) {
    if (driver_) showConditions();
}

void TfrmActivity::listChanged(const SelectionList&) {
    if (frameCompare_ != nullptr) frameCompare_->showList();
    refreshNavigation();
}

void TfrmActivity::paintSummary() {
    // Expects driver_ to be set. With no model selected, the grid is hidden and the label is
    // shown, but PaintRows still runs.
    const TCModel* model = driver_->selectedModel();
    lblNoModel_->setVisible(model == nullptr);
    detsGrid_->setVisible(model != nullptr);
    PaintRows(detsGrid_, SummaryRows(model, driver_->conditions(), driver_->activityMode(),
                                     driver_->unitSystem(), driver_->isTranscritical()));
}

void TfrmActivity::paintModelDetails() {
    const TCModel* model = driver_->selectedModel();
    const ActivityMode mode = driver_->activityMode();
    std::vector<ResultRow> tech;
    std::vector<ResultRow> accessories;
    std::vector<MotorCodeLine> motors;
    // With no model selected, all three lists stay empty. That hides the tech and accessory grids,
    // shows their labels with the no-model text, and leaves the motor grid with no rows.
    if (model != nullptr) {
        tech = TechnicalDataRows(*store_, *model, mode);
        accessories = AccessoryRows(*store_, *model, mode);
        motors = MotorCodeRows(*store_, *model);
    }
    PaintRows(techGrid_, tech);
    techGrid_->setVisible(!tech.empty());
    lblNoTechData_->setText(model ? T("lblNoTechData", "No technical data available")
                                  : T("strNotSelected", "No model selected"));
    lblNoTechData_->setVisible(tech.empty());
    PaintRows(accessGrid_, accessories);
    accessGrid_->setVisible(!accessories.empty());
    lblNoAccs_->setText(model ? T("lblNoAccs", "No accessories available")
                              : T("strNotSelected", "No model selected"));
    lblNoAccs_->setVisible(accessories.empty());

    QStringList headings;
    for (const std::string& heading : MotorCodeHeadings()) headings << Q(heading);
    // QTableWidget::clear also removes the header items, so the headings are set again right after
    // it.
    motorGrid_->clear();
    motorGrid_->setHorizontalHeaderLabels(headings);
    motorGrid_->setRowCount(static_cast<int>(motors.size()));
    for (int r = 0; r < static_cast<int>(motors.size()); ++r) {
        const MotorCodeLine& m = motors[static_cast<std::size_t>(r)];
        const std::string cells[] = {m.code, m.supply, m.voltage, m.connection, m.directOnLine, m.ampFactor};
        // The six cells match the six columns that buildWidgets gives the motor grid.
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(Q(cells[c]));
            item->setBackground(kWindowColour);
            motorGrid_->setItem(r, c, item);
        }
    }
    motorGrid_->resizeColumnsToContents();
}

void TfrmActivity::paintDrawing() {
    const TCModel* model = driver_->selectedModel();
    // The page is first reset to showing the label with the view and its buttons hidden. Every
    // early return below then leaves a consistent page with only the label text differing.
    drawingDocument_->close();
    drawingFile_.clear();
    drawingView_->setVisible(false);
    lblDrawing_->setVisible(true);
    btnDrawPrint_->setVisible(false);
    btnDrawSave_->setVisible(false);
    const int m = ToInt(driver_->activityMode());
    // The download button is hidden when there is no model and for modes that ToInt numbers 3 to
    // 6.
    btnDownload_->setVisible(model != nullptr && !(m >= 3 && m <= 6));
    if (model == nullptr) {
        lblDrawing_->setText(T("strNotSelected", "No model selected"));
        return;
    }
    // Condensing units look up drawings of kind 'U', and every other mode looks up kind 'C'.
    const char kind = driver_->activityMode() == ActivityMode::CondensingUnits ? 'U' : 'C';
    std::filesystem::path file = store_->DrawingPath(store_->DrawingNumber(*model), kind);
    if (file.empty()) {
        lblDrawing_->setText(Q(Text("strNoDrawings", "No drawings available")));
        return;
    }
    file.replace_extension(".pdf");
    std::error_code ec;
    // The error_code overload means a path that cannot be checked counts as missing rather than
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        lblDrawing_->setText(Q(Text("strDrawingMissing", "Drawing not found")));
        return;
    }
    if (drawingDocument_->load(Q(file.string())) != QPdfDocument::Error::None) {
        lblDrawing_->setText(Q(Text("strNoDrawings", "No drawings available")));
        return;
    }
    // drawingFile_ is set only once the PDF has loaded, so it stays empty whenever no drawing is
    // shown.
    drawingFile_ = file;
    lblDrawing_->setVisible(false);
    drawingView_->setVisible(true);
    btnDrawPrint_->setVisible(true);
    btnDrawSave_->setVisible(true);
}

// The notes of the mode in the installed language, else in English; empty when there are none.
void TfrmActivity::loadNotes(const std::string& anchor) {
    std::string stem = anchor;
    if (stem.empty()) {
        const int m = ToInt(driver_->activityMode());
        // With no anchor given, the stem is chosen from the ToInt number of the mode.
        stem = m == 1 ? "cuindex" : (m >= 3 && m <= 6) ? "vindex" : (m == 7 || m == 8) ? "hpindex" : "index";
    }
    // only a plain name: a link cannot lead out of the notes folder
    if (stem.find_first_of("/\\:.") != std::string::npos) return;
    notesBrowser_->clear();
    // The search runs through the installation folder and then the data folder, trying the
    // installed language code before "01" in each. The first file that exists and reads without
    // error wins. For example, the stem "index" looks for techdata/index<code>.dat, and each read
    // is capped at 4 MiB.
    for (const std::filesystem::path& folder : {folders_.installation, folders_.data}) {
        for (const std::string& code : {InstalledLanguageCode(), std::string("01")}) {
            const std::filesystem::path file = folder / "techdata" / (stem + code + ".dat");
            const FileContents contents = ReadWholeFile(file, 4u * 1024u * 1024u);
            if (contents.exists && contents.status) {
                notesBrowser_->setHtml(QString::fromUtf8(contents.bytes.data(),
                                                         static_cast<qsizetype>(contents.bytes.size())));
                notesStem_ = stem;
                return;
            }
        }
    }
    // When no file was found, the browser stays cleared and notesStem_ is emptied.
    notesStem_.clear();
}

void TfrmActivity::notesLinkClick(const QUrl& url) {
    // a page of the web opens in the user's browser; any other link names the notes file
    if (!url.scheme().isEmpty() && url.scheme() != "file") {
        // A test or host can set urlOpener_ to intercept external links. Otherwise
        // QDesktopServices hands the link to the system.
        if (urlOpener_) urlOpener_(url);
        else QDesktopServices::openUrl(url);
        return;
    }
    // "ratings" or "#ratings" names the file; "ratings#top" the file and a place in it
    const QString path = url.path().trimmed();
    const QString name = path.isEmpty() ? url.fragment().trimmed() : path;
    loadNotes(name.toStdString());
    // The view scrolls only when the link named both a file and a place in it. A lone "#name" is
    // read as a file name, not as a place.
    if (!path.isEmpty() && !url.fragment().isEmpty()) notesBrowser_->scrollToAnchor(url.fragment());
}

void TfrmActivity::pgResultsChange(int index) {
    if (!driver_) return;
    // Index 1 is the Table tab, the second tab added in buildWidgets. While it is active, the
    // status is shown for code 0 instead of the model's status.
    driver_->setTableTabActive(index == 1);
    if (index == drawingTab_) paintDrawing();
    if (InputsLive() && driver_->selectedModel() != nullptr)
        showStatus(driver_->showModelStatus(index == 1 ? 0 : driver_->selectedModel()->Status()));
}

}  // namespace kelvra
