/*
 * Runs a dialog that assembles a compressor pack from candidate models, either by hand or from a
 * suggestion. open() accepts only the two compressor modes; it resets the pack and the inputs,
 * picks the candidates and fills the header and candidate grid. Models enter the pack through the
 * add button or a double-click, counts change in the pack grid's first column, and "Show
 * Suggestion" lets packs::Suggest fill the pack from the four inputs. Each change ends in
 * refreshPack(), which redraws the pack grid and totals with refreshing_ raised and then calls
 * refreshButtons(). Export, running cost and "Components" all work from pack_ and leave it
 * unchanged.
 */
#include "pack_window.hpp"

#include <fmt/format.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "compressor.hpp"
#include "data_store.hpp"
#include "pack_report.hpp"
#include "qt_text.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_layout.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

// The pack heading, the model names and the total are coloured by whether the pack came from a
// suggestion or from the user's own choice.
const QColor kSuggested(128, 0, 128);  // purple
const QColor kChosen(0, 128, 0);       // green

// The count column's in-place editor: whole numbers 0..99 (0 removes the model).
class CountDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The spin box keeps a typed count whole and within 0..99 before the itemChanged handler
    // parses it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* rover = new QSpinBox(parent);
        rover->setObjectName("rover");
        rover->setRange(0, 99);
        return rover;
    }
};

// A tooltip is set only when a hint is given.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!hint.isEmpty()) button->setToolTip(hint);
    return button;
}

}  // namespace

TfrmPack::TfrmPack(QWidget* parent, const TdataStore& store, ToolOutputs outputs)
    : QDialog(parent), store_(store), outputs_(std::move(outputs)) {
    // Nothing is filled here; the dialog has content only after open() succeeds.
    setObjectName("frmPack");
    setWindowTitle(T("mnuViewPack", "Compressor Pack Selection"));
    build();
}

void TfrmPack::build() {
    auto* layout = new QVBoxLayout(this);

    // header: the pack's total and the conditions
    auto* header = new QGridLayout;
    auto* lblTotalPack = new QLabel(T("lblTotalPack", "Total pack capacity:"), this);
    lblTotalPack->setObjectName("lblTotalPack");
    // The total's caption and value share the enlarged heading font.
    const QFont big = ToolHeadingFont(lblTotalPack->font());
    lblTotalPack->setFont(big);
    lblCapnum_ = new QLabel(this);
    lblCapnum_->setObjectName("lblCapnum");
    lblCapnum_->setFont(big);
    header->addWidget(lblTotalPack, 0, 0);
    header->addWidget(lblCapnum_, 0, 1);
    // Each caption is named after its value plus "Caption"; showHeader() relies on this to find
    // "lblSuperheatCaption" and rename it.
    const auto pair = [this, header](int row, const char* name, const QString& caption, QLabel*& value) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString(name) + "Caption");
        value = new QLabel(this);
        value->setObjectName(name);
        header->addWidget(label, row, 0);
        header->addWidget(value, row, 1);
    };
    pair(1, "lblConditnum", T("lblConditions", "Evaporating / condensing temperature:"), lblConditnum_);
    pair(2, "lblRefrigerant", T("strRefrig", "Refrigerant") + ":", lblRefrigerant_);
    pair(3, "lblSubcooling", T("strLiqSubcool", "Liquid subcooling") + ":", lblSubcooling_);
    pair(4, "lblSuperheat", T("strSuctSuperheat", "Suction superheat") + ":", lblSuperheat_);
    // The stretch goes to the empty third column, which keeps the label pairs packed to the left.
    header->setColumnStretch(2, 1);
    layout->addLayout(header);

    auto* body = new QHBoxLayout;
    // the inputs of a suggestion
    auto* inputs = new QGroupBox(T("grpSuggestion", "Suggestion"), this);
    inputs->setObjectName("grpSuggestion");
    auto* form = new QFormLayout(inputs);
    edCap_ = new QDoubleSpinBox(inputs);
    edCap_->setObjectName("edCap");
    edCap_->setRange(0, 100000);
    edCap_->setDecimals(2);
    edNumber_ = new QSpinBox(inputs);
    edNumber_->setObjectName("edNumber");
    edNumber_->setRange(0, 99);
    edModels_ = new QSpinBox(inputs);
    edModels_->setObjectName("edModels");
    edModels_->setRange(0, 99);
    edMinCap_ = new QDoubleSpinBox(inputs);
    edMinCap_->setObjectName("edMinCap");
    edMinCap_->setRange(0, 100000);
    edMinCap_->setDecimals(2);
    form->addRow(T("lblReqCap", "Required capacity"), edCap_);
    form->addRow(T("lblNumComps", "Number of compressors"), edNumber_);
    form->addRow(T("lblNumModels", "Number of models"), edModels_);
    form->addRow(T("lblMinCap", "Minimum capacity"), edMinCap_);
    btnSuggest_ = Button(inputs, "btnSuggest", T("btnSuggest", "Show Suggestion"));
    form->addRow(btnSuggest_);
    body->addWidget(inputs);

    // the candidates
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    // Column 0 holds the model name and column 1 the mode's pack quantity for one unit.
    theGrid_->setColumnCount(2);
    theGrid_->setColumnWidth(0, 125);
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    theGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    theGrid_->verticalHeader()->hide();
    theGrid_->verticalHeader()->setDefaultSectionSize(22);
    theGrid_->horizontalHeader()->setStretchLastSection(true);
    theGrid_->setMinimumWidth(300);
    body->addWidget(theGrid_, 1);
    auto* btnAdd = Button(this, "btnAdd", ">>", T("hntAddModel", "Add model to pack"));
    btnAdd->setFixedWidth(44);
    body->addWidget(btnAdd);

    // the pack
    auto* packBox = new QVBoxLayout;
    lblPackHeading_ = new QLabel(this);
    lblPackHeading_->setObjectName("lblPackHeading");
    QFont bold = lblPackHeading_->font();
    bold.setBold(true);
    lblPackHeading_->setFont(bold);
    packBox->addWidget(lblPackHeading_);
    packGrid_ = new QTableWidget(this);
    packGrid_->setObjectName("packGrid");
    packGrid_->setColumnCount(4);
    packGrid_->verticalHeader()->hide();
    packGrid_->verticalHeader()->setDefaultSectionSize(24);
    // Only the count column gets the spin-box editor. The other columns are made read-only by the
    // item flags in refreshPack(), despite AllEditTriggers.
    packGrid_->setItemDelegateForColumn(0, new CountDelegate(packGrid_));
    packGrid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    packGrid_->horizontalHeader()->setStretchLastSection(true);
    packGrid_->setMinimumWidth(380);
    packBox->addWidget(packGrid_, 1);
    lblPackTotal_ = new QLabel(this);
    lblPackTotal_->setObjectName("lblPackTotal");
    lblPackTotal_->setFont(bold);
    packBox->addWidget(lblPackTotal_);
    lblWarning_ = new QLabel(T("lblMixWarning", "WARNING - mixed compressor types. Press F1 for help"), this);
    lblWarning_->setObjectName("lblWarning");
    lblWarning_->setStyleSheet("color: #c00000; font-weight: bold;");
    packBox->addWidget(lblWarning_);
    body->addLayout(packBox, 2);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnComponents_ = Button(this, "btnComponents", T("btnComponents", "Components"), T("hntComponents", "Components"));
    btnExcel_ = Button(this, "btnExcel", T("btnExcel", "Output to spreadsheet"), T("hntExcel", "Excel"));
    btnPDF_ = Button(this, "btnPDF", T("radPDF", "to PDF"), T("radPDF", "to PDF"));
    btnPrnt_ = Button(this, "btnPrnt", T("radPRN", "to Printer"), T("radPRN", "to Printer"));
    btnPackCost_ = Button(this, "btnPackCost", T("strRunCost", "Running cost"), T("strRunCost", "Running cost"));
    auto* btnClose = Button(this, "btnClose", T("btnClose", "Close"));
    for (QPushButton* b : {btnComponents_, btnExcel_, btnPDF_, btnPrnt_, btnPackCost_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(1020, 560);

    // The minimum capacity applies only to a suggestion with 2 or 3 models. Every input change
    // also re-checks whether "Show Suggestion" is allowed.
    const auto inputsChanged = [this] {
        edMinCap_->setEnabled(edModels_->value() == 2 || edModels_->value() == 3);
        refreshButtons();
    };
    connect(edCap_, &QDoubleSpinBox::valueChanged, this, inputsChanged);
    connect(edNumber_, &QSpinBox::valueChanged, this, inputsChanged);
    connect(edModels_, &QSpinBox::valueChanged, this, inputsChanged);
    connect(edMinCap_, &QDoubleSpinBox::valueChanged, this, inputsChanged);
    connect(btnSuggest_, &QPushButton::clicked, this, &TfrmPack::suggest);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPack::addSelected);
    connect(theGrid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { addSelected(); });
    // refreshPack()'s own setItem calls fire itemChanged, so refreshing_ filters them out; only
    // the count column is handled.
    connect(packGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (refreshing_ || item->column() != 0) return;
        bool ok = false;
        const int count = item->text().trimmed().toInt(&ok);
        // refreshPack() rewrites the grid from pack_, so a count that is not a number or is
        // negative is put back to its stored value.
        if (!ok || count < 0) {
            refreshPack();  // not a number: the count stays as it was
            return;
        }
        setCount(item->row(), count);
    });
    connect(btnComponents_, &QPushButton::clicked, this, &TfrmPack::openComponents);
    connect(btnExcel_, &QPushButton::clicked, this, &TfrmPack::exportSpreadsheet);
    connect(btnPDF_, &QPushButton::clicked, this, &TfrmPack::exportPdf);
    connect(btnPrnt_, &QPushButton::clicked, this, &TfrmPack::print);
    connect(btnPackCost_, &QPushButton::clicked, this, &TfrmPack::openRunningCost);
    // Close accepts the dialog just as "Components" does; only componentsRequested_ tells the two
    // apart.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmPack::open(UnitSystem units, ActivityMode mode, const std::vector<TCModel*>& models,
                    const OperatingConditions& conditions) {
    // Any other mode leaves the dialog's state untouched and reports false.
    if (mode != ActivityMode::Compressors && mode != ActivityMode::HeatPumpCompressors) return false;
    units_ = units;
    mode_ = mode;
    conditions_ = conditions;
    // Every opening starts from an empty pack for the mode, with componentsRequested_ cleared.
    pack_ = packs::Tpack(mode);
    componentsRequested_ = false;
    candidates_ = packs::PackCandidates(models, mode);
    // The candidates must be set before showHeader(), which takes the refrigerant from the first
    // of them.
    setInputs(0, 0, 0, 0);
    showHeader();
    fillCandidates();
    refreshPack();
    return true;
}

void TfrmPack::setInputs(double capacity, int compressors, int models, double minimum) {
    edCap_->setValue(capacity);
    edNumber_->setValue(compressors);
    edModels_->setValue(models);
    edMinCap_->setValue(minimum);
    // This is set directly because setValue() emits no signal when the value does not change, so
    // inputsChanged may not run.
    edMinCap_->setEnabled(models == 2 || models == 3);
    refreshButtons();
}

void TfrmPack::showHeader() {
    const std::string t = UnitLabel(q::CondensingTemp, units_);
    const std::string d = UnitLabel(q::TemperatureDifference, units_);
    lblConditnum_->setText(Q(fmt::format("{:.1f} / {:.1f}  {}", ToDisplay(q::CondensingTemp, units_, conditions_.evapTemp) + 0.0,
                                         ToDisplay(q::CondensingTemp, units_, conditions_.condTemp) + 0.0, t)));
    // The refrigerant is read from the first candidate; with no candidates, or a candidate without
    // one, "-" is shown.
    const TCModel* first = candidates_.empty() ? nullptr : candidates_.front();
    lblRefrigerant_->setText(first != nullptr && first->refrigerant != nullptr ? Q(first->refrigerant->DisplayName()) : QString("-"));
    lblSubcooling_->setText(Q(fmt::format("{:.1f}  {}", ToDisplay(q::TemperatureDifference, units_, conditions_.subcooling) + 0.0, d)));
    // The caption is looked up by the object name that the pair helper gave it in build().
    if (auto* caption = findChild<QLabel*>("lblSuperheatCaption"))
        caption->setText(conditions_.useSGR ? T("strSuctRetTemp", "Suction gas return temperature") + ":"
                                            : T("strSuctSuperheat", "Suction superheat") + ":");
    lblSuperheat_->setText(
        conditions_.useSGR
            ? Q(fmt::format("{:.1f}  {}", ToDisplay(q::CondensingTemp, units_, conditions_.suctionGasReturn) + 0.0, t))
            : Q(fmt::format("{:.1f}  {}", ToDisplay(q::TemperatureDifference, units_, conditions_.superheat) + 0.0, d)));
    const QString unit = Q(UnitLabel(q::CoolingCapacity, units_));
    edCap_->setSuffix(" " + unit);
    edMinCap_->setSuffix(" " + unit);
}

void TfrmPack::fillCandidates() {
    // The same mode-dependent quantity supplies the heading text, the unit and every value in
    // column 1.
    const QuantityCode code = packs::PackQuantity(mode_);
    theGrid_->clearContents();
    theGrid_->setRowCount(static_cast<int>(candidates_.size()));
    theGrid_->setHorizontalHeaderLabels(
        {T("strModel", "Model"), Q(QuantityHeading(code, units_, mode_, conditions_) + " " + UnitLabel(code, units_))});
    for (int row = 0; row < static_cast<int>(candidates_.size()); ++row) {
        const TCModel& model = *candidates_[static_cast<std::size_t>(row)];
        theGrid_->setItem(row, 0, new QTableWidgetItem(Q(model.name)));
        auto* value = new QTableWidgetItem(Q(DisplayValueText(code, units_, packs::PackCapacity(model, mode_))));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theGrid_->setItem(row, 1, value);
    }
    theGrid_->resizeColumnToContents(1);
    // The first row is preselected, so the add button works without a click in the grid.
    if (!candidates_.empty()) theGrid_->selectRow(0);
}

void TfrmPack::addSelected() {
    const int row = theGrid_->currentRow();
    // Without a current row, or with a row past the candidates, nothing is added.
    if (row < 0 || row >= static_cast<int>(candidates_.size())) return;
    pack_.add(candidates_[static_cast<std::size_t>(row)]);
    refreshPack();
}

void TfrmPack::setCount(int row, int count) {
    // Rows map to pack_.entries() in the order refreshPack() writes them; a row or count out of
    // range is ignored.
    if (row < 0 || row >= static_cast<int>(pack_.entries().size()) || count < 0) return;
    pack_.setCount(pack_.entries()[static_cast<std::size_t>(row)].model, count);
    refreshPack();
}

packs::SuggestionRequest TfrmPack::request() const {
    packs::SuggestionRequest r;
    // The fields hold display units; the request is in store units.
    r.required = FromDisplay(q::CoolingCapacity, units_, edCap_->value());
    r.minimum = FromDisplay(q::CoolingCapacity, units_, edMinCap_->value());
    r.compressors = edNumber_->value();
    r.models = edModels_->value();
    return r;
}

bool TfrmPack::suggestionEnabled() const {
    return packs::SuggestionAllowed(request());
}

void TfrmPack::suggest() {
    // The rule that enables the button is checked again, so a direct call cannot suggest from
    // inputs it does not allow.
    if (!suggestionEnabled()) return;
    packs::Suggest(pack_, candidates_, request());
    refreshPack();
}

QString TfrmPack::totalText() const {
    return lblCapnum_->text();
}

bool TfrmPack::mixedWarningShown() const {
    // isHidden() reflects the label's own state, so the answer holds even while the dialog itself
    // is not shown.
    return !lblWarning_->isHidden();
}

void TfrmPack::refreshPack() {
    // With refreshing_ raised, the itemChanged handler ignores the setItem calls below.
    refreshing_ = true;
    const QuantityCode code = packs::PackQuantity(mode_);
    const QString unit = Q(UnitLabel(code, units_));
    const auto shown = [this](double kilowatts) {
        return Q(fmt::format("{:.2f}", ToDisplay(q::CoolingCapacity, units_, kilowatts) + 0.0));
    };
    const QColor colour = pack_.suggested() ? kSuggested : kChosen;
    lblPackHeading_->setText((pack_.suggested() ? T("strSuggested", "Suggested") : T("strChosen", "Chosen")) + " " +
                             T("strPackage", "Package"));
    lblPackHeading_->setStyleSheet(QString("color: %1;").arg(colour.name()));
    packGrid_->setHorizontalHeaderLabels({"#", T("strModel", "Model"), unit + " " + T("litCapacity", "Cooling capacity"),
                                          T("strTotal", "Total")});
    // Setting the row count to the number of entries drops rows for models that have been removed;
    // setItem replaces the items in the rows that remain.
    packGrid_->setRowCount(static_cast<int>(pack_.entries().size()));
    for (int row = 0; row < static_cast<int>(pack_.entries().size()); ++row) {
        const packs::PackEntry& entry = pack_.entries()[static_cast<std::size_t>(row)];
        const double one = packs::PackCapacity(*entry.model, mode_);
        auto* count = new QTableWidgetItem(QString::number(entry.count));
        count->setTextAlignment(Qt::AlignCenter);
        count->setToolTip(T("hntPackCount", "Click to change the count; 0 removes the model"));
        packGrid_->setItem(row, 0, count);
        const auto fixed = [](const QString& text, bool right) {
            auto* item = new QTableWidgetItem(text);
            // Leaving out ItemIsEditable keeps the name and capacity columns read-only, so only
            // the count column can be edited.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        auto* name = fixed(Q(entry.model->name), false);
        name->setForeground(colour);
        packGrid_->setItem(row, 1, name);
        packGrid_->setItem(row, 2, fixed(shown(one), true));
        // Each row's total is the count times the capacity of one unit, for example 3 × 12.5 =
        // 37.5.
        packGrid_->setItem(row, 3, fixed(shown(entry.count * one), true));
    }
    packGrid_->resizeColumnsToContents();
    const double total = pack_.total();
    lblCapnum_->setText(Q(fmt::format("{:.2f}  {}", ToDisplay(q::CoolingCapacity, units_, total) + 0.0, UnitLabel(code, units_))));
    lblPackTotal_->setText((pack_.suggested() ? T("strTotal", "Total") : T("strChosenTotal", "Chosen total")) + ": " +
                           shown(total) + " " + unit);
    lblPackTotal_->setStyleSheet(QString("color: %1;").arg(colour.name()));
    // The mixed-types warning is never shown in condensing-unit mode.
    lblWarning_->setHidden(mode_ == ActivityMode::CondensingUnits || !packs::MixedCompressorTypes(pack_));
    // refreshing_ is lowered before the buttons are updated, because refreshButtons() makes no
    // grid edits.
    refreshing_ = false;
    refreshButtons();
}

void TfrmPack::refreshButtons() {
    btnSuggest_->setEnabled(suggestionEnabled());
    // The outputs and "Components" need a pack with a positive total.
    const bool any = pack_.total() > 0;
    for (QPushButton* b : {btnComponents_, btnExcel_, btnPDF_, btnPrnt_}) b->setEnabled(any);
    // A running cost needs exactly one entry that is a TComp, in SI. The size check runs first, so
    // front() is never called on an empty pack.
    btnPackCost_->setEnabled(pack_.entries().size() == 1 && units_ == UnitSystem::SI &&
                             dynamic_cast<TComp*>(pack_.entries().front().model) != nullptr);
}

bool TfrmPack::output(OutputTarget target) {
    // Written as !(total > 0), the check also rejects a total that is not a number.
    if (!(pack_.total() > 0)) return false;
    // The request points at pack_ itself and carries the required capacity in store units.
    const PackReportRequest request{&pack_, mode_, units_, conditions_,
                                    FromDisplay(q::CoolingCapacity, units_, edCap_->value())};
    const bool text = target == OutputTarget::TextFile;
    // PDF and print jobs are titled "pack", while the text spreadsheet gets an empty title.
    return outputs_.run(this, target == OutputTarget::Printer, text ? QString() : QString("pack"), text,
                        [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
                            return ExportPack(report, store_, request, target, path, printer);
                        });
}

bool TfrmPack::exportSpreadsheet() { return output(OutputTarget::TextFile); }
bool TfrmPack::exportPdf() { return output(OutputTarget::Pdf); }
bool TfrmPack::print() { return output(OutputTarget::Printer); }

void TfrmPack::openComponents() {
    // This is the same guard that disables the button, so an empty pack never requests components.
    if (!(pack_.total() > 0)) return;
    componentsRequested_ = true;
    accept();
}

void TfrmPack::openRunningCost() {
    // These are the same conditions under which refreshButtons() enables the button, plus an
    // installed opener.
    if (pack_.entries().size() != 1 || units_ != UnitSystem::SI || !runningCostOpener_) return;
    auto* compressor = dynamic_cast<TComp*>(pack_.entries().front().model);
    if (compressor == nullptr) return;
    // The opener receives the single compressor, its count, the conditions and the required
    // capacity in store units.
    runningCostOpener_(compressor, pack_.entries().front().count, conditions_,
                       FromDisplay(q::CoolingCapacity, units_, edCap_->value()));
}

}  // namespace kelvra
