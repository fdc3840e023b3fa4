/*
 * Runs the Define Custom Table dialog, which edits a TableDefinition's name and its two axes:
 * columns across and rows down, titled by the activity mode. Each axis has start, increment, end
 * and count fields and a one-line grid of its values. In regular mode the values are generated
 * from start, increment and end, and the grid is read-only. Otherwise the count sets the grid's
 * size and the cells are typed. The range and count handlers react only to user edits, and
 * filling_ stops the dialog's own refills from re-triggering them. result() builds a definition
 * from the fields, and EditTableLayout wraps the whole exchange.
 */
#include "custom_table_dialog.hpp"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "custom_table.hpp"
#include "language_texts.hpp"
#include "units.hpp"
#include "qt_text.hpp"
#include "dialog_buttons.hpp"

namespace kelvra {

namespace {

// "%f": six decimals, as the fields show start, increment and end.
QString Fixed(double value) { return QString::asprintf("%f", value + 0.0); }

// "%g"-like text of an axis value in a grid cell.
QString CellText(double value) { return QString::number(value + 0.0, 'g', 7); }

// Yields nullopt when ParseAxisValue rejects the field's text; callers then leave that axis as it
// is.
std::optional<double> Parse(const QLineEdit* edit) {
    return ParseAxisValue(edit->text().toStdString());
}

QLineEdit* MakeField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // wide enough for a value with its six decimals ("-40.000000", "-150.000000") and the frame
    const int text = edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000000"));
    // The minimum is the sample width plus 16 px for the frame; the maximum allows 24 px more, so
    // the fields do not stretch across the group.
    edit->setMinimumWidth(text + 16);
    edit->setMaximumWidth(text + 40);
    return edit;
}

}  // namespace

TfrmCustabDLG::TfrmCustabDLG(const TableDefinition& layout, bool regular, ActivityMode mode,
                             QWidget* parent)
    : QDialog(parent), layout_(layout), regular_(regular), mode_(mode) {
    setObjectName("frmCustabDLG");
    setWindowTitle(Q(Text("frmCustabDLG", "Define Custom Table")));
    // The counts are clamped first, because the fill code passes them to RangeOfAxis and they
    // index arrays of kMaxTableAxis values.
    layout_.columnCount = std::clamp(layout_.columnCount, 0, kMaxTableAxis);
    layout_.rowCount = std::clamp(layout_.rowCount, 0, kMaxTableAxis);

    auto* outer = new QVBoxLayout(this);
    auto* nameLine = new QHBoxLayout;
    nameLine->addWidget(new QLabel(Q(Text("lblTableName", "Table name")), this));
    edName_ = new QLineEdit(Q(layout_.name), this);
    edName_->setObjectName("edName");
    edName_->setMaxLength(static_cast<int>(TableDefinition::kNameLength));
    nameLine->addWidget(edName_, 1);
    outer->addLayout(nameLine);

    // Both axis titles use the condensing-temperature unit label in the definition's unit system.
    const std::string unit = UnitLabel(quantity::CondensingTemp, layout_.unitSystem);
    QString across = Q(Text("lblEvap", "Evaporating"));
    // Brine and Air replace the evaporating title only in their own modes.
    if (mode == ActivityMode::BrineWaterHeatPumps) across = "Brine";
    if (mode == ActivityMode::AirWaterHeatPumps) across = "Air";
    QString down = Q(Text("lblCond", "Condensing"));
    if (mode == ActivityMode::CondensingUnits) down = Q(Text("strAMB", "Ambient"));
    // This comes after the CondensingUnits check, so any heat-pump mode titles the down axis
    // Water.
    if (IsHeatPumpMode(mode)) down = "Water";

    auto* axes = new QHBoxLayout;
    buildAxis(columns_, across + " " + Q(unit), true, this);
    buildAxis(rows_, down + " " + Q(unit), false, this);
    // buildAxis makes the group box the grid's parent, so parentWidget() is the whole axis group;
    // the columns stretch, while the rows keep their natural width.
    axes->addWidget(columns_.grid->parentWidget(), 1);
    axes->addWidget(rows_.grid->parentWidget(), 0);
    outer->addLayout(axes, 1);

    auto* buttons = OkCancelButtons(*this, [this] { btnOKClick(); });
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    outer->addWidget(buttons);

    connect(edName_, &QLineEdit::textChanged, this, &TfrmCustabDLG::edNameChange);

    fillAxis(columns_);
    fillAxis(rows_);
    // The name was set before the textChanged connection, so the handler is called once to give OK
    // its initial state.
    edNameChange();
    resize(640, 420);
}

void TfrmCustabDLG::buildAxis(AxisControls& axis, const QString& title, bool columns,
                              QWidget* parent) {
    axis.columns = columns;
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(columns ? "grpColumns" : "grpRows");
    auto* grid = new QGridLayout(box);
    // Object names join "ed", the axis prefix and the field, for example "edColStart" or
    // "edRowCount".
    const char* prefix = columns ? "Col" : "Row";
    const auto name = [prefix](const char* what) {
        return QByteArray("ed") + prefix + what;
    };
    axis.start = MakeField(name("Start").constData(), box);
    axis.increment = MakeField(name("Inc").constData(), box);
    axis.end = MakeField(name("End").constData(), box);
    axis.count = MakeField(name("Count").constData(), box);
    grid->addWidget(new QLabel(Q(Text("lblStart", "Start")), box), 0, 0);
    grid->addWidget(axis.start, 0, 1);
    grid->addWidget(new QLabel(Q(Text("lblIncrement", "Increment")), box), 1, 0);
    grid->addWidget(axis.increment, 1, 1);
    grid->addWidget(new QLabel(Q(Text("lblEnd", "End")), box), 2, 0);
    grid->addWidget(axis.end, 2, 1);
    grid->addWidget(new QLabel(Q(Text("lblCount", "Count")), box), 3, 0);
    grid->addWidget(axis.count, 3, 1);

    axis.grid = new QTableWidget(box);
    axis.grid->setObjectName(columns ? "colGrid" : "rowGrid");
    axis.grid->horizontalHeader()->setVisible(false);
    // Only the row grid shows its vertical header, which numbers its rows.
    axis.grid->verticalHeader()->setVisible(!columns);
    if (columns) {
        axis.grid->setRowCount(1);
        // The column grid has a single row and is held to about three text lines high.
        axis.grid->setMaximumHeight(axis.grid->fontMetrics().height() * 3 + 12);
    } else {
        axis.grid->setColumnCount(1);
    }
    // The column grid sits under the four fields across both layout columns; the row grid sits
    // beside them in column 2, spanning five rows.
    grid->addWidget(axis.grid, columns ? 4 : 0, columns ? 0 : 2, columns ? 1 : 5, columns ? 2 : 1);

    // textEdited fires for user typing but not for setText, so the dialog's own updates do not
    // recurse. editingFinished corrects the end once the user leaves a field or presses Enter.
    for (QLineEdit* edit : {axis.start, axis.increment, axis.end}) {
        connect(edit, &QLineEdit::textEdited, this, &TfrmCustabDLG::edRangeChange);
        connect(edit, &QLineEdit::editingFinished, this, &TfrmCustabDLG::edRangeExit);
    }
    connect(axis.count, &QLineEdit::textEdited, this, &TfrmCustabDLG::edCountChange);
}

std::array<float, kMaxTableAxis>& TfrmCustabDLG::valuesOf(TableDefinition& layout,
                                                          bool columns) const {
    return columns ? layout.columnValues : layout.rowValues;
}

const std::array<float, kMaxTableAxis>& TfrmCustabDLG::valuesOf(const TableDefinition& layout,
                                                                bool columns) const {
    return columns ? layout.columnValues : layout.rowValues;
}

void TfrmCustabDLG::fillAxis(AxisControls& axis) {
    filling_ = true;
    const int count = axis.columns ? layout_.columnCount : layout_.rowCount;
    // RangeOfAxis recovers start, increment and end from the stored values, and they are shown in
    // both modes.
    const AxisRange range = RangeOfAxis(valuesOf(layout_, axis.columns), count);
    axis.start->setText(Fixed(range.start));
    axis.increment->setText(Fixed(range.increment));
    axis.end->setText(Fixed(range.end));
    // The count field never shows less than 1, even for an axis whose count is 0.
    axis.count->setText(QString::number(std::max(count, 1)));
    // Regular mode edits the range and shows generated cells read-only; custom mode edits the
    // count and the cells themselves.
    for (QLineEdit* edit : {axis.start, axis.increment, axis.end}) edit->setEnabled(regular_);
    axis.count->setEnabled(!regular_);
    axis.grid->setEditTriggers(regular_ ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::AllEditTriggers);
    filling_ = false;
    if (regular_)
        fillRegular(axis, false);
    else
        resizeCustom(axis);
}

// If any of the three fields does not parse, the method returns without touching the count or the
// grid, so the last good grid stays.
void TfrmCustabDLG::fillRegular(AxisControls& axis, bool correctEnd) {
    const auto start = Parse(axis.start);
    const auto increment = Parse(axis.increment);
    const auto end = Parse(axis.end);
    if (!start || !increment || !end) return;
    const RegularAxis generated = MakeRegularAxis(*start, *increment, *end);
    filling_ = true;
    axis.count->setText(QString::number(generated.count));
    // correctEnd is false while typing, so the end field is not rewritten during the edit. On
    // leaving a field, or on OK, the end field is replaced by generated.end.
    if (correctEnd) axis.end->setText(Fixed(generated.end));
    if (axis.columns)
        axis.grid->setColumnCount(generated.count);
    else
        axis.grid->setRowCount(generated.count);
    for (int i = 0; i < generated.count; ++i) {
        auto* item = new QTableWidgetItem(CellText(generated.values[static_cast<std::size_t>(i)]));
        // The window-coloured background marks the generated cells as not editable.
        item->setBackground(palette().color(QPalette::Window));
        axis.grid->setItem(axis.columns ? 0 : i, axis.columns ? i : 0, item);
    }
    filling_ = false;
}

// Existing cells keep their typed text, and cells past the new count are dropped. Only cells added
// beyond the previous size take the layout's stored values, so regrowing brings back stored
// values, not earlier typing.
void TfrmCustabDLG::resizeCustom(AxisControls& axis) {
    const int count = countOf(axis);
    const int before = axis.columns ? axis.grid->columnCount() : axis.grid->rowCount();
    filling_ = true;
    if (axis.columns)
        axis.grid->setColumnCount(count);
    else
        axis.grid->setRowCount(count);
    // New cells take the values the layout holds there.
    const auto& stored = valuesOf(layout_, axis.columns);
    for (int i = before; i < count; ++i)
        axis.grid->setItem(axis.columns ? 0 : i, axis.columns ? i : 0,
                           new QTableWidgetItem(CellText(stored[static_cast<std::size_t>(i)])));
    filling_ = false;
}

// A count that CustomAxisCount accepts is used; otherwise the grid's current size is used, held to
// 1..kMaxTableAxis.
int TfrmCustabDLG::countOf(const AxisControls& axis) const {
    if (const auto typed = CustomAxisCount(axis.count->text().toStdString())) return *typed;
    const int shown = axis.columns ? axis.grid->columnCount() : axis.grid->rowCount();
    return std::clamp(shown, 1, kMaxTableAxis);
}

// One slot serves the range fields of both axes, so both axes are regenerated on every range edit.
void TfrmCustabDLG::edRangeChange() {
    if (filling_ || !regular_) return;
    fillRegular(columns_, false);
    fillRegular(rows_, false);
}

void TfrmCustabDLG::edRangeExit() {
    if (filling_ || !regular_) return;
    fillRegular(columns_, true);
    fillRegular(rows_, true);
}

void TfrmCustabDLG::edCountChange() {
    if (filling_ || regular_) return;
    for (AxisControls* axis : {&columns_, &rows_}) {
        const auto typed = CustomAxisCount(axis->count->text().toStdString());
        // Text that CustomAxisCount rejects leaves the field and that axis's grid unchanged.
        if (!typed) continue;
        bool whole = false;
        const long long entered = axis->count->text().trimmed().toLongLong(&whole);
        // The text may be accepted by CustomAxisCount yet not be a plain whole number, or may
        // exceed kMaxTableAxis. In that case the field is rewritten to the accepted count, with
        // filling_ set during the rewrite.
        if (!whole || entered > kMaxTableAxis) {
            filling_ = true;
            axis->count->setText(QString::number(*typed));
            filling_ = false;
        }
        resizeCustom(*axis);
    }
}

void TfrmCustabDLG::edNameChange() {
    // A blank or whitespace-only name disables OK.
    btnOK_->setEnabled(!edName_->text().trimmed().isEmpty());
}

// The method starts from a copy of the layout, so entries past each new count, and any axis that
// cannot be read, keep the values the dialog was opened with. The name is taken untrimmed.
TableDefinition TfrmCustabDLG::result() const {
    TableDefinition out = layout_;
    out.name = edName_->text().toStdString();
    for (const AxisControls* axis : {&columns_, &rows_}) {
        auto& values = valuesOf(out, axis->columns);
        int count = 0;
        if (regular_) {
            const auto start = Parse(axis->start);
            const auto increment = Parse(axis->increment);
            const auto end = Parse(axis->end);
            if (!start || !increment || !end) continue;  // the layout keeps its axis
            const RegularAxis generated = MakeRegularAxis(*start, *increment, *end);
            count = generated.count;
            for (int i = 0; i < count; ++i)
                values[static_cast<std::size_t>(i)] =
                    static_cast<float>(generated.values[static_cast<std::size_t>(i)]);
        } else {
            count = countOf(*axis);
            for (int i = 0; i < count; ++i) {
                const QTableWidgetItem* item =
                    axis->grid->item(axis->columns ? 0 : i, axis->columns ? i : 0);
                // Missing cells, and cells that ParseAxisValue rejects, keep the layout's value at
                // that index.
                if (item == nullptr) continue;
                if (const auto value = ParseAxisValue(item->text().toStdString()))
                    values[static_cast<std::size_t>(i)] = static_cast<float>(*value);
            }
        }
        (axis->columns ? out.columnCount : out.rowCount) = count;
    }
    return out;
}

void TfrmCustabDLG::btnOKClick() {
    // The name check is repeated so a blank name never accepts.
    if (edName_->text().trimmed().isEmpty()) return;
    if (regular_) {
        // Regular axes get their end fields corrected before accepting, so the last display
        // matches what result() generates.
        fillRegular(columns_, true);
        fillRegular(rows_, true);
    }
    accept();
}

std::optional<TableDefinition> EditTableLayout(QWidget* parent, const TableDefinition& layout,
                                               bool regular, ActivityMode mode) {
    TfrmCustabDLG dialog(layout, regular, mode, parent);
    // Cancelling yields nullopt; result() is read while the dialog still exists, right after exec
    // returns.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

}  // namespace kelvra
