/*
 * Provides a circuit-components window: TcircuitView draws the circuit kept at its proportions and
 * reports which component position was clicked and with which button, TfrmOrdaChoice lists the
 * candidates for one position with per-family filters, and TdlgOrda is a notice with a
 * do-not-show-again box. TfrmComponents ties them together around one CircuitComponents: open
 * loads it, and refresh copies its caption, required capacity and chosen names into the labels and
 * the view. A right click edits the choice at that position; a left click stores a (kind,
 * capacity) request in ordaRequest_ and accepts the window. The print, PDF and spreadsheet buttons
 * all go through output, and every modal window goes through run, which uses dialogRunner_ when it
 * is set.
 */
#include "components_window.hpp"

#include <fmt/format.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "circuit_picture.hpp"
#include "data_store.hpp"
#include "list_sheet.hpp"
#include "report_layout.hpp"
#include "dialog_buttons.hpp"
#include "pack_report.hpp"
#include "product_records.hpp"
#include "qt_text.hpp"
#include "quantity_heading.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {
namespace q = quantity;

// Positions with no choice keep a default-constructed string, so the view receives one entry for
// each position.
std::array<std::string, kComponentPositions> ChosenNames(const CircuitComponents& circuit) {
    std::array<std::string, kComponentPositions> names;
    for (int p = 0; p < kComponentPositions; ++p)
        if (const auto& choice = circuit.choices[static_cast<std::size_t>(p)]) names[static_cast<std::size_t>(p)] = choice->valve->name;
    return names;
}

QString RequiredText(double capacity, UnitSystem units) {
    return T("strReqCap", "Required capacity") + " " +
           Q(fmt::format("{:.{}f} {}", RoundForDisplay(q::CoolingCapacity, ToDisplay(q::CoolingCapacity, units, capacity)) + 0.0,
                         Decimals(q::CoolingCapacity), UnitLabel(q::CoolingCapacity, units)));
}
}  // namespace

// --- the circuit -----------------------------------------------------------------------------

TcircuitView::TcircuitView(QWidget* parent) : QWidget(parent) {
    setObjectName("imgCircuit");
    setMinimumSize(700, 420);
    setMouseTracking(true);
    // A right click opens the list of a position's kind, and a left click leads to the notice and
    // the request; mousePressEvent chooses between the two.
    setToolTip(T("hntCircuit", "Right click a component for the list of its kind; left click to select it on the Orda page"));
}

void TcircuitView::setChosen(const std::array<std::string, kComponentPositions>& chosen) {
    chosen_ = chosen;
    // update only schedules a repaint, so several calls in a row draw once.
    update();
}

QRectF TcircuitView::area() const {
    // the drawing's proportions kept, centred
    const double w = width(), h = height();
    // If kCircuitAspect were 2, a 1000×400 widget (ratio 2.5) would give an area 800 wide at x =
    // 100; a 600×400 widget would give one 300 high at y = 50.
    if (w / h > kCircuitAspect) {
        const double aw = h * kCircuitAspect;
        return {(w - aw) / 2, 0, aw, h};
    }
    const double ah = w / kCircuitAspect;
    return {0, (h - ah) / 2, w, ah};
}

QRectF TcircuitView::positionBox(int position) const {
    // Boxes are computed from the current area, so hit testing follows resizing just as painting
    // does.
    return CircuitPositionBox(position, area());
}

int TcircuitView::positionAt(const QPoint& point) const {
    // The first box that contains the point wins; -1 means the click missed every position.
    for (int p = 0; p < kComponentPositions; ++p)
        if (positionBox(p).contains(point)) return p;
    return -1;
}

void TcircuitView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The white fill covers the bars left or right, or above and below, of the centred drawing
    // area.
    PaintCircuit(painter, area(), chosen_);
}

void TcircuitView::mousePressEvent(QMouseEvent* event) {
    const int p = positionAt(event->position().toPoint());
    // Any button other than the right one counts as a left click; clicks outside the positions
    // emit nothing.
    if (p >= 0) emit positionClicked(p, event->button() == Qt::RightButton);
}

// --- the notice ------------------------------------------------------------------------------

TdlgOrda::TdlgOrda(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgOrda");
    setWindowTitle(T("dlgOrda", "Orda Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(T("lblOrdaNotice", "The Orda page of the main window opens with the components of this kind "
                                               "for the capacity of the circuit. This window closes."),
                            this);
    text->setObjectName("lblOrdaNotice");
    text->setWordWrap(true);
    layout->addWidget(text);
    chkNoShow_ = new QCheckBox(T("chkNoShow", "Do not show this message again"), this);
    chkNoShow_->setObjectName("chkNoShow");
    layout->addWidget(chkNoShow_);
    // Accept continues to the request, and cancel aborts it (see TfrmComponents::leftClick).
    layout->addWidget(OkCancelButtons(*this));
}

bool TdlgOrda::dontShowAgain() const {
    // Read after the dialog has closed; the caller keeps the answer for later clicks.
    return chkNoShow_->isChecked();
}

// --- component selection ---------------------------------------------------------------------

TfrmOrdaChoice::TfrmOrdaChoice(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOrdaChoice");
    setWindowTitle(T("strComponentSel", "Component Selection"));
    auto* layout = new QVBoxLayout(this);
    lblRequired_ = new QLabel(this);
    lblRequired_->setObjectName("lblRequired");
    layout->addWidget(lblRequired_);
    auto* body = new QHBoxLayout;
    lstFamilies_ = new QListWidget(this);
    lstFamilies_->setObjectName("lstFamilies");
    lstFamilies_->setMaximumWidth(220);
    body->addWidget(lstFamilies_);
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row is selected at a time, so currentRow in chosen names the picked candidate.
    theGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    theGrid_->verticalHeader()->hide();
    theGrid_->verticalHeader()->setDefaultSectionSize(22);
    theGrid_->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(theGrid_, 1);
    layout->addLayout(body, 1);
    layout->addWidget(OkCancelButtons(*this));
    resize(720, 420);
    // Double-clicking any cell accepts with that row current.
    connect(theGrid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    // Ticking or unticking a family hides or shows its rows at once; setUp blocks this signal
    // while it fills the list.
    connect(lstFamilies_, &QListWidget::itemChanged, this, [this] { refreshRows(); });
}

void TfrmOrdaChoice::setUp(const std::vector<ComponentChoice>& list, const Tvalve* current, double capacity,
                           UnitSystem units) {
    // The list is copied, so the dialog's row indices stay valid whatever the caller does with its
    // vector.
    list_ = list;
    lblRequired_->setText(RequiredText(capacity, units));
    // the families present, all ticked
    lstFamilies_->blockSignals(true);
    lstFamilies_->clear();
    familyOfRow_.clear();
    for (const ComponentChoice& c : list_) {
        const TFamily* family = c.valve->family;
        // Families are listed once each, in order of first appearance, and familyOfRow_[i] is the
        // family of list row i; a null family is shown as "-".
        if (std::find(familyOfRow_.begin(), familyOfRow_.end(), family) != familyOfRow_.end()) continue;
        familyOfRow_.push_back(family);
        auto* item = new QListWidgetItem(family != nullptr ? Q(family->name) : QString("-"), lstFamilies_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    lstFamilies_->blockSignals(false);
    lstFamilies_->setMinimumWidth(lstFamilies_->sizeHintForColumn(0) + 12);

    // The columns are chosen from the first candidate's type: expansion valves add an Orifice
    // column (4 columns in all, otherwise 3), and solenoid valves show pressure difference in
    // place of capacity.
    const bool expansion = !list_.empty() && list_.front().valve->TypeMode() == ActivityMode::ExpansionValves;
    const bool solenoid = !list_.empty() && list_.front().valve->TypeMode() == ActivityMode::SolenoidValves;
    const QString unit = Q(UnitLabel(solenoid ? q::PressureDifference : q::CoolingCapacity, units));
    const QString valueCaption = solenoid ? Q(QuantityHeading(q::PressureDifference, units, ActivityMode::SolenoidValves, {}))
                                          : T("litCapacity", "Cooling capacity");
    QStringList headings{T("strModel", "Model")};
    if (expansion) headings << T("strOrifice", "Orifice");
    headings << valueCaption + ", " + unit << T("strLoadRatio", "Load ratio") + ", %";
    theGrid_->clear();
    theGrid_->setColumnCount(static_cast<int>(headings.size()));
    theGrid_->setHorizontalHeaderLabels(headings);
    // Row 0 is the "None" entry, so candidate i is at grid row i + 1.
    theGrid_->setRowCount(static_cast<int>(list_.size()) + 1);
    theGrid_->setItem(0, 0, new QTableWidgetItem(T("strNone", "None")));
    int selected = 0;
    for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
        const ComponentChoice& c = list_[static_cast<std::size_t>(i)];
        int col = 0;
        theGrid_->setItem(i + 1, col++, new QTableWidgetItem(Q(c.valve->name)));
        if (expansion) theGrid_->setItem(i + 1, col++, new QTableWidgetItem(Q(c.valve->secondName)));
        // A failed candidate (negative status) shows "-" for both its value and its load ratio.
        const bool failed = c.status() < 0;
        const QString value = failed ? QString("-")
                                     : Q(DisplayValueText(solenoid ? q::PressureDifference : q::CoolingCapacity, units,
                                                          solenoid ? c.pressureDifference() : c.capacity()));
        auto* v = new QTableWidgetItem(value);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theGrid_->setItem(i + 1, col++, v);
        auto* ratio = new QTableWidgetItem(failed ? QString("-") : Q(DisplayValueText(q::LoadRatio, units, c.loadRatio(capacity))));
        ratio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theGrid_->setItem(i + 1, col, ratio);
        // The row of the valve currently chosen is preselected; with no match the "None" row stays
        // selected.
        if (c.valve == current) selected = i + 1;
    }
    theGrid_->resizeColumnsToContents();
    selectRow(selected);
}

void TfrmOrdaChoice::refreshRows() {
    for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
        const TFamily* family = list_[static_cast<std::size_t>(i)].valve->family;
        const auto at = std::find(familyOfRow_.begin(), familyOfRow_.end(), family);
        const int index = static_cast<int>(at - familyOfRow_.begin());
        // Row 0 (None) is never touched, so it stays visible whichever families are unticked.
        const bool shown = at == familyOfRow_.end() || lstFamilies_->item(index)->checkState() == Qt::Checked;
        theGrid_->setRowHidden(i + 1, !shown);
    }
}

void TfrmOrdaChoice::setFamilyShown(int index, bool shown) {
    if (index < 0 || index >= lstFamilies_->count()) return;
    // Out-of-range indices are ignored; changing the check state emits itemChanged, which runs
    // refreshRows.
    lstFamilies_->item(index)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

void TfrmOrdaChoice::selectRow(int row) {
    if (row >= 0 && row < theGrid_->rowCount()) theGrid_->selectRow(row);
}

std::optional<int> TfrmOrdaChoice::chosen() const {
    const int row = theGrid_->currentRow();
    // The None row, no current row (-1) or a hidden row give nullopt; otherwise grid row 3, for
    // example, gives list index 2.
    if (row <= 0 || row > static_cast<int>(list_.size()) || theGrid_->isRowHidden(row)) return std::nullopt;
    return row - 1;
}

// --- the window ------------------------------------------------------------------------------

TfrmComponents::TfrmComponents(QWidget* parent, const TdataStore& store, ToolOutputs outputs)
    : QDialog(parent), store_(store), outputs_(std::move(outputs)) {
    setObjectName("frmComponents");
    setWindowTitle(T("frmComponents", "Circuit Components"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName("lblTitle");
    lblTitle_->setFont(ToolHeadingFont(lblTitle_->font()));
    lblRequired_ = new QLabel(this);
    lblRequired_->setObjectName("lblRequired");
    header->addWidget(lblTitle_);
    header->addStretch(1);
    header->addWidget(lblRequired_);
    layout->addLayout(header);
    view_ = new TcircuitView(this);
    layout->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* btnPrint = button("btnPrint", T("radPRN", "to Printer"));
    QPushButton* btnPDF = button("btnPDF", T("radPDF", "to PDF"));
    QPushButton* btnExcel = button("btnExcel", T("btnExcel", "Output to spreadsheet"));
    QPushButton* btnClear = button("btnClear", T("btnClearSel", "Clear selection"));
    buttons->addStretch(1);
    QPushButton* btnClose = button("btnClose", T("btnClose", "Close"));
    layout->addLayout(buttons);
    resize(920, 600);
    // The bool from positionClicked chooses the handler: true (right button) edits the position,
    // false asks for the request.
    connect(view_, &TcircuitView::positionClicked, this, [this](int p, bool right) { right ? rightClick(p) : leftClick(p); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmComponents::print);
    connect(btnPDF, &QPushButton::clicked, this, &TfrmComponents::exportPdf);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmComponents::exportSpreadsheet);
    connect(btnClear, &QPushButton::clicked, this, &TfrmComponents::clearSelection);
    // Close rejects the window, so no request is returned.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmComponents::run(QDialog& dialog) {
    return dialogRunner_ ? dialogRunner_(dialog) : dialog.exec();
}

void TfrmComponents::open(CircuitComponents circuit) {
    circuit_ = std::move(circuit);
    // A request left from an earlier session is cleared, so ordaRequest_ only reflects a left
    // click in this one.
    ordaRequest_.reset();
    refresh();
}

void TfrmComponents::refresh() {
    lblTitle_->setText(Q(CircuitCaption(circuit_)));
    lblRequired_->setText(RequiredText(circuit_.capacity, circuit_.units));
    view_->setChosen(ChosenNames(circuit_));
}

void TfrmComponents::rightClick(int position) {
    if (position < 0 || position >= kComponentPositions) return;
    // The candidates are computed again on each click from the circuit's current state.
    const std::vector<ComponentChoice> list = circuit_.componentsOf(position);
    if (list.empty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(), T("strNoModels", "No models available"), QMessageBox::Ok, this);
        run(box);
        return;
    }
    TfrmOrdaChoice choice(this);
    const auto& current = circuit_.choices[static_cast<std::size_t>(position)];
    choice.setUp(list, current ? current->valve : nullptr, circuit_.capacity, circuit_.units);
    // Cancel leaves the position as it was; accepting with None or with no usable row clears it.
    if (run(choice) != QDialog::Accepted) return;
    const std::optional<int> row = choice.chosen();
    circuit_.choices[static_cast<std::size_t>(position)] =
        row ? std::optional<ComponentChoice>(list[static_cast<std::size_t>(*row)]) : std::nullopt;
    refresh();
}

void TfrmComponents::leftClick(int position) {
    if (position < 0 || position >= kComponentPositions) return;
    // noticeOff_ is not reset by open, so once the box has been ticked the notice stays off for
    // this window object.
    if (!noticeOff_) {
        TdlgOrda notice(this);
        if (run(notice) != QDialog::Accepted) return;
        noticeOff_ = notice.dontShowAgain();
    }
    // The request pairs the kind of the clicked position with the circuit's capacity; accept then
    // closes the window so the caller can read it.
    ordaRequest_ = std::make_pair(kPositionKinds[static_cast<std::size_t>(position)], circuit_.capacity);
    accept();
}

void TfrmComponents::clearSelection() {
    // The title, required capacity and view are redrawn from the cleared circuit.
    circuit_.clear();
    refresh();
}

QImage TfrmComponents::circuitImage(int width) const {
    // Draws the same chosen names as the view, at the requested pixel width, for use in reports.
    return CircuitImage(width, ChosenNames(circuit_));
}

bool TfrmComponents::output(OutputTarget target) {
    // The spreadsheet target writes the components sheet at the chosen path; a failed write hands
    // its full text to report.fail and returns that result.
    if (target == OutputTarget::TextFile)
        return outputs_.run(this, false, QString(), true, [this](Treport& report, const std::filesystem::path& path, QPrinter*) {
            const IoStatus status = WriteComponentsSheet(path, circuit_, "Kelvra 7", store_.VersionLabel(), TodayText());
            return status ? true : report.fail(status.FullText());
        });
    // The request, with a 2000-pixel image of the circuit, is built once before outputs_.run; the
    // printer flag is true only for the Printer target.
    const ComponentsReportRequest request{&circuit_, circuitImage(2000), CircuitCaption(circuit_)};
    return outputs_.run(this, target == OutputTarget::Printer, Q(SuggestedReportFileName(circuit_.title)), false,
                        [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
                            return ExportComponents(report, store_, request, target, path, printer);
                        });
}

// Each output button maps to one target of output and returns its result.
bool TfrmComponents::exportSpreadsheet() { return output(OutputTarget::TextFile); }
bool TfrmComponents::exportPdf() { return output(OutputTarget::Pdf); }
bool TfrmComponents::print() { return output(OutputTarget::Printer); }

}  // namespace kelvra
