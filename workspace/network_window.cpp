/*
 * Runs a dialog that proposes networks of one master unit plus slave units for a required cooling
 * capacity, and draws the chosen network. open() collects the candidate groups for a refrigerant
 * and supply, rates their units at the conditions and fills the condition labels. It then hands an
 * initial request to setRequest(), which writes every control and calls rebuild() once. rebuild()
 * reads the controls back through request(), asks packs::BuildNetworks for the list, refills the
 * grid and selects the proposed row through selectRow() and showSelection(). The flag filling_ is
 * raised during every programmatic change, so the controls' signals cannot start a nested rebuild
 * or selection. Only ok() writes the inputs into conditions_; output() and openRunningCost() work
 * on a copy.
 */
#include "network_window.hpp"

#include <fmt/format.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data_store.hpp"
#include "dialog_buttons.hpp"
#include "pack_report.hpp"
#include "pack_sheets.hpp"
#include "product_records.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "unit.hpp"

namespace kelvra {

namespace {
namespace q = quantity;
}  // namespace

// --- the picture -----------------------------------------------------------------------------

TnetworkPicture::TnetworkPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("imgNetwork");
    setMinimumSize(220, 90);
}

void TnetworkPicture::setUnits(int units) {
    // The tooltip covers networks of 2 to 4 units only; any other count clears it. update()
    // schedules a repaint with the new count.
    units_ = units;
    setToolTip(units == 2   ? T("hnt2units", "A master and one slave unit")
               : units == 3 ? T("hnt3units", "A master and two slave units")
               : units == 4 ? T("hnt4units", "A master and three slave units")
                            : QString());
    update();
}

void TnetworkPicture::paintEvent(QPaintEvent*) {
    // Fewer than two units draws nothing, which includes the initial count of 0 before any network
    // has been selected.
    if (units_ < 2) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    // The box side is limited by both axes: one of units_+1 equal shares of the width, so that the
    // gaps fit, and 55% of the height. For example, at 220×90 with 3 units, box = min(220/4 = 55,
    // 49.5) = 49.5.
    const double box = std::min(w / (units_ + 1.0), h * 0.55);
    // This leaves units_+1 equal gaps around the boxes. Continuing the example, gap = (220 −
    // 3×49.5)/4 = 17.875, so the boxes start at x = 17.875, 85.25 and 152.625, and the last one
    // ends a gap short of 220.
    const double gap = (w - units_ * box) / (units_ + 1);
    // The boxes are centred vertically and shifted 2 px down to leave room for the letter above
    // each box. In the example, top = (90 − 49.5)/2 + 2 = 22.25.
    const double top = (h - box) / 2 + 2;
    // the common suction and liquid lines
    p.setPen(QPen(QColor(30, 90, 170), 3));
    // The common line runs 10 px below the boxes (y = 81.75 in the example) and stops half a gap
    // short of each edge.
    p.drawLine(QPointF(gap / 2, top + box + 10), QPointF(w - gap / 2, top + box + 10));
    for (int i = 0; i < units_; ++i) {
        const QRectF r(gap + i * (box + gap), top, box, box);
        p.setPen(QPen(QColor(30, 90, 170), 3));
        // A vertical branch joins the bottom centre of each box to the common line.
        p.drawLine(QPointF(r.center().x(), r.bottom()), QPointF(r.center().x(), top + box + 10));
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        // Index 0 is the master and gets the warm fill; every slave gets the cool fill.
        p.setBrush(i == 0 ? QColor(255, 236, 200) : QColor(230, 236, 245));
        p.drawRoundedRect(r, 5, 5);
        // a fan on each unit
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.center(), box * 0.3, box * 0.3);
        // The letter sits in a 14 px strip that ends 2 px above the box, with "M" for the master
        // and "S" for each slave.
        p.drawText(QRectF(r.left(), r.top() - 16, r.width(), 14), Qt::AlignHCenter | Qt::AlignBottom, i == 0 ? "M" : "S");
    }
}

// --- the window ------------------------------------------------------------------------------

TfrmNetPack::TfrmNetPack(QWidget* parent, const TdataStore& store, ToolOutputs outputs)
    : QDialog(parent), store_(store), outputs_(std::move(outputs)) {
    setObjectName("frmNetwork");
    setWindowTitle(T("frmNetwork", "Network Condensing Units"));
    // The controls must exist before setRequest() writes them.
    build();
    // the defaults of a window not yet opened
    packs::NetworkRequest start;
    start.total = 50;
    start.steps = 2;
    start.units = 2;
    // Before open() has run, groups_ is empty and units_ is still SI, so these defaults are shown
    // without any candidate groups.
    setRequest(start);
}

void TfrmNetPack::build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* inputs = new QGroupBox(T("grpNetInputs", "Requirement"), this);
    inputs->setObjectName("grpNetInputs");
    auto* form = new QGridLayout(inputs);
    edtTotalReq_ = new QDoubleSpinBox(inputs);
    edtTotalReq_->setObjectName("edtTotalReq");
    edtTotalReq_->setDecimals(2);
    chkBaseLoad_ = new QCheckBox(T("chkBaseLoad", "Base load"), inputs);
    chkBaseLoad_->setObjectName("chkBaseLoad");
    edtBaseLoad_ = new QDoubleSpinBox(inputs);
    edtBaseLoad_->setObjectName("edtBaseLoad");
    edtBaseLoad_->setDecimals(2);
    radSteps_ = new QRadioButton(T("radSteps", "Number of steps"), inputs);
    radSteps_->setObjectName("radSteps");
    radModels_ = new QRadioButton(T("radModels", "Number of units"), inputs);
    radModels_->setObjectName("radModels");
    radModulated_ = new QRadioButton(T("radModulated", "Modulated"), inputs);
    radModulated_->setObjectName("radModulated");
    // Grouping the three radio buttons makes them mutually exclusive, so exactly one sizing mode
    // is checked at a time.
    auto* sizing = new QButtonGroup(this);
    sizing->addButton(radSteps_);
    sizing->addButton(radModels_);
    sizing->addButton(radModulated_);
    boxSteps_ = new QSpinBox(inputs);
    boxSteps_->setObjectName("boxSteps");
    // A network by steps takes 2 to 8 capacity steps.
    boxSteps_->setRange(2, 8);
    boxModels_ = new QSpinBox(inputs);
    boxModels_->setObjectName("boxModels");
    // A network by units takes 2 to 4 units, the same counts the picture's tooltip describes.
    boxModels_->setRange(2, 4);
    rangeBox_ = new QComboBox(inputs);
    rangeBox_->setObjectName("rangeBox");
    // The item index is carried as NetworkRequest::rangeItem and kept in rangeItem_, so the order
    // of these four entries must stay fixed.
    rangeBox_->addItems({T("strRangeAll", "All models"), T("strRangeLT", "LT models only"), T("strRangeMT", "MT models only"),
                         T("strLTMTModels", "Both LT + MT models")});
    edtTitle_ = new QLineEdit(inputs);
    edtTitle_->setObjectName("edtTitle");
    auto* lblTotalReq = new QLabel(T("lblTotalReq", "Total required capacity"), inputs);
    lblTotalReq->setObjectName("lblTotalReq");
    form->addWidget(lblTotalReq, 0, 0);
    form->addWidget(edtTotalReq_, 0, 1);
    form->addWidget(chkBaseLoad_, 1, 0);
    form->addWidget(edtBaseLoad_, 1, 1);
    form->addWidget(radSteps_, 2, 0);
    form->addWidget(boxSteps_, 2, 1);
    form->addWidget(radModels_, 3, 0);
    form->addWidget(boxModels_, 3, 1);
    form->addWidget(radModulated_, 4, 0);
    auto* lblRange = new QLabel(T("lblRange", "Application range"), inputs);
    lblRange->setObjectName("lblRange");
    form->addWidget(lblRange, 5, 0);
    form->addWidget(rangeBox_, 5, 1);
    auto* lblTitle = new QLabel(T("lblNetTitle", "Title"), inputs);
    lblTitle->setObjectName("lblNetTitle");
    form->addWidget(lblTitle, 6, 0);
    form->addWidget(edtTitle_, 6, 1);
    top->addWidget(inputs);

    auto* header = new QGroupBox(T("strOpConds", "Operating Conditions"), this);
    header->setObjectName("grpNetHeader");
    auto* grid = new QFormLayout(header);
    // This helper creates an empty value label owned by the header group, with an object name but
    // no text; open() and showSelection() fill the text later.
    const auto label = [header](const char* name) {
        auto* l = new QLabel(header);
        l->setObjectName(name);
        return l;
    };
    lblConditions_ = label("lblConditions");
    lblRefrigerant_ = label("lblRefrigerant");
    lblSuperheat_ = label("lblSuperheat");
    lblUseful_ = label("lblUseful");
    grid->addRow(T("lblEvapAmbient", "Evaporating / ambient temperature"), lblConditions_);
    grid->addRow(T("strRefrig", "Refrigerant"), lblRefrigerant_);
    grid->addRow(T("strSuctSuperheat", "Suction superheat"), lblSuperheat_);
    grid->addRow(T("strUsefulSH", "Useful superheat"), lblUseful_);
    lblMaster_ = label("lblMaster");
    lblSlaves_ = label("lblSlaves");
    lblTotal_ = label("lblTotal");
    QFont bold = lblTotal_->font();
    bold.setBold(true);
    lblMaster_->setFont(bold);
    lblSlaves_->setFont(bold);
    lblTotal_->setFont(bold);
    grid->addRow(T("strMaster", "Master"), lblMaster_);
    grid->addRow(T("strSlave", "Slave units"), lblSlaves_);
    grid->addRow(T("strTotal", "Total"), lblTotal_);
    picture_ = new TnetworkPicture(header);
    // A row that holds only a widget spans both columns of the form.
    grid->addRow(picture_);
    lblNoNetwork_ = new QLabel(T("lblNoNetwork", "No network meets these inputs"), header);
    lblNoNetwork_->setObjectName("lblNoNetwork");
    lblNoNetwork_->setStyleSheet("color: #c00000; font-weight: bold;");
    grid->addRow(lblNoNetwork_);
    lblLoadError_ = new QLabel(T("lblLoadError", "No master's first step suits the base load: the nearest networks are shown"), header);
    lblLoadError_->setObjectName("lblLoadError");
    lblLoadError_->setWordWrap(true);
    lblLoadError_->setStyleSheet("color: #0000c0;");
    grid->addRow(lblLoadError_);
    top->addWidget(header, 1);
    layout->addLayout(top);

    // The nine columns match the nine header labels and cells that rebuild() writes.
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->setColumnCount(9);
    // The grid is read-only and selects whole rows, one at a time; a change of the current row
    // drives the selection.
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    theGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    theGrid_->verticalHeader()->hide();
    theGrid_->verticalHeader()->setDefaultSectionSize(24);
    theGrid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(theGrid_, 1);

    auto* buttons = new QHBoxLayout;
    btnExcel_ = new QPushButton(T("btnExcel", "Output to spreadsheet"), this);
    btnExcel_->setObjectName("btnExcel");
    btnPrinter_ = new QPushButton(T("radPRN", "to Printer"), this);
    btnPrinter_->setObjectName("btnPrinter");
    btnPDF_ = new QPushButton(T("radPDF", "to PDF"), this);
    btnPDF_->setObjectName("btnPDF");
    btnRunCost_ = new QPushButton(T("btnRunCost", "Annual Running Cost"), this);
    btnRunCost_->setObjectName("btnRunCost");
    for (QPushButton* b : {btnExcel_, btnPrinter_, btnPDF_, btnRunCost_}) buttons->addWidget(b);
    buttons->addStretch(1);
    // The OK button runs ok(), which records the choice before the dialog is accepted.
    buttons->addWidget(OkCancelButtons(*this, [this] { ok(); }));
    layout->addLayout(buttons);
    resize(980, 620);

    // Every input change rebuilds the list unless the controls are being written by code, in which
    // case the writer rebuilds once at the end.
    const auto changed = [this] {
        if (filling_) return;
        rebuild();
    };
    connect(edtTotalReq_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(edtBaseLoad_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(chkBaseLoad_, &QCheckBox::toggled, this, changed);
    connect(boxSteps_, &QSpinBox::valueChanged, this, changed);
    connect(boxModels_, &QSpinBox::valueChanged, this, changed);
    connect(rangeBox_, &QComboBox::currentIndexChanged, this, changed);
    for (QRadioButton* r : {radSteps_, radModels_, radModulated_}) connect(r, &QRadioButton::toggled, this, changed);
    // Clearing and refilling the grid moves its current cell; filling_ keeps those moves from
    // being taken as a user choice.
    connect(theGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (filling_) return;
        selectRow(row);
    });
    connect(btnExcel_, &QPushButton::clicked, this, &TfrmNetPack::exportSpreadsheet);
    connect(btnPrinter_, &QPushButton::clicked, this, &TfrmNetPack::print);
    connect(btnPDF_, &QPushButton::clicked, this, &TfrmNetPack::exportPdf);
    connect(btnRunCost_, &QPushButton::clicked, this, &TfrmNetPack::openRunningCost);
}

void TfrmNetPack::open(const Trefrigerant* refrigerant, const TSupply* supply, const OperatingConditions& conditions,
                       UnitSystem units) {
    conditions_ = conditions;
    units_ = units;
    // The choice from an earlier opening is dropped, so the accessors report nothing until ok()
    // sets them again.
    chosenMaster_ = chosenSlave_ = nullptr;
    chosenCount_ = 0;
    // Without both a refrigerant and a supply there are no groups, and so no networks.
    groups_ = refrigerant != nullptr && supply != nullptr ? packs::CandidateGroups(store_, refrigerant->id, supply->id)
                                                          : std::vector<const TnetObj*>{};
    // The units of the groups are rated at these conditions before any network is built from them.
    packs::EvaluateGroupUnits(groups_, conditions_);

    const std::string t = UnitLabel(q::CondensingTemp, units);
    const std::string d = UnitLabel(q::TemperatureDifference, units);
    // Adding 0.0 turns a negative zero into positive zero, so "-0.0" is never shown.
    lblConditions_->setText(Q(fmt::format("{:.1f} / {:.1f} {}", ToDisplay(q::CondensingTemp, units, conditions.evapTemp) + 0.0,
                                          ToDisplay(q::CondensingTemp, units, conditions.ambientTemp) + 0.0, t)));
    lblRefrigerant_->setText(refrigerant != nullptr ? Q(refrigerant->DisplayName()) : QString());
    // The caption of the superheat row is found through the parent's form layout and renamed when
    // the suction gas return temperature is used instead. The step is skipped if that layout is
    // not a QFormLayout.
    if (auto* form = qobject_cast<QFormLayout*>(lblSuperheat_->parentWidget()->layout()))
        if (auto* caption = qobject_cast<QLabel*>(form->labelForField(lblSuperheat_)))
            caption->setText(conditions.useSGR ? T("strSuctRetTemp", "Suction gas return temperature")
                                               : T("strSuctSuperheat", "Suction superheat"));
    // The suction gas return is an absolute temperature and is labelled with t; the superheat is a
    // difference and is labelled with d.
    lblSuperheat_->setText(
        conditions.useSGR ? Q(fmt::format("{:.1f} {}", ToDisplay(q::CondensingTemp, units, conditions.suctionGasReturn) + 0.0, t))
                          : Q(fmt::format("{:.1f} {}", ToDisplay(q::TemperatureDifference, units, conditions.superheat) + 0.0, d)));
    lblUseful_->setText(Q(fmt::format("{:.1f} {}", ToDisplay(q::TemperatureDifference, units, conditions.usefulSuperheat) + 0.0, d)));
    // When usefulAll is set, the useful superheat row is hidden, both the value and its caption.
    lblUseful_->setHidden(conditions.usefulAll);
    if (auto* form = qobject_cast<QFormLayout*>(lblUseful_->parentWidget()->layout()))
        if (QWidget* caption = form->labelForField(lblUseful_)) caption->setHidden(conditions.usefulAll);
    const QString unit = " " + Q(UnitLabel(q::CoolingCapacity, units));
    edtTotalReq_->setSuffix(unit);
    edtBaseLoad_->setSuffix(unit);
    // The limit of 1000 is in store units and is converted, so the same capacity caps both fields
    // in either unit system.
    edtTotalReq_->setRange(0, ToDisplay(q::CoolingCapacity, units, 1000));
    edtBaseLoad_->setRange(0, ToDisplay(q::CoolingCapacity, units, 1000));
    btnRunCost_->setEnabled(units == UnitSystem::SI);
    // The inputs come from the conditions, while the range choice comes from the last OK.
    // setRequest() then performs the first rebuild.
    setRequest(packs::RequestFrom(conditions, rangeItem_));
}

void TfrmNetPack::setRequest(const packs::NetworkRequest& r) {
    // With filling_ raised, the nine setters below fire no rebuild on half-written inputs; a
    // single rebuild follows at the end.
    filling_ = true;
    edtTotalReq_->setValue(ToDisplay(q::CoolingCapacity, units_, r.total));
    chkBaseLoad_->setChecked(r.useBase);
    edtBaseLoad_->setValue(ToDisplay(q::CoolingCapacity, units_, r.baseLoad));
    // Only one of these three comparisons is true, which matches the exclusive button group.
    radSteps_->setChecked(r.sizing == packs::NetworkSizing::Steps);
    radModels_->setChecked(r.sizing == packs::NetworkSizing::Units);
    radModulated_->setChecked(r.sizing == packs::NetworkSizing::Modulated);
    boxSteps_->setValue(r.steps);
    boxModels_->setValue(r.units);
    rangeBox_->setCurrentIndex(r.rangeItem);
    filling_ = false;
    rebuild();
}

packs::NetworkRequest TfrmNetPack::request() const {
    packs::NetworkRequest r;
    // The spin boxes hold display units; the request is always in store units.
    r.total = FromDisplay(q::CoolingCapacity, units_, edtTotalReq_->value());
    r.useBase = chkBaseLoad_->isChecked();
    r.baseLoad = FromDisplay(q::CoolingCapacity, units_, edtBaseLoad_->value());
    // Steps and Modulated are checked explicitly; anything else, including no checked button,
    // counts as Units.
    r.sizing = radSteps_->isChecked()       ? packs::NetworkSizing::Steps
               : radModulated_->isChecked() ? packs::NetworkSizing::Modulated
                                            : packs::NetworkSizing::Units;
    r.steps = boxSteps_->value();
    r.units = boxModels_->value();
    r.rangeItem = rangeBox_->currentIndex();
    return r;
}

void TfrmNetPack::rebuild() {
    const packs::NetworkRequest r = request();
    const bool modulated = r.sizing == packs::NetworkSizing::Modulated;
    // A modulated master takes no base load, and each count box is active only in its own sizing
    // mode.
    chkBaseLoad_->setEnabled(!modulated);
    edtBaseLoad_->setEnabled(!modulated && r.useBase);
    boxSteps_->setEnabled(r.sizing == packs::NetworkSizing::Steps);
    boxModels_->setEnabled(r.sizing == packs::NetworkSizing::Units);
    // The list is rebuilt on every call; list_.selected carries the row that BuildNetworks
    // proposes.
    list_ = packs::BuildNetworks(groups_, r);

    // clear() and setRowCount() move the current cell, and filling_ keeps selectRow() from running
    // against a half-built grid.
    filling_ = true;
    const QString unit = Q(UnitLabel(q::CoolingCapacity, units_));
    // clear() also drops the header labels, so they are set again, with the current capacity unit
    // on a second line.
    theGrid_->clear();
    theGrid_->setHorizontalHeaderLabels({T("strMaster", "Master"), T("litCapacity", "Cooling capacity") + "\n" + unit,
                                         T("strBaseCap", "Base capacity") + "\n" + unit, T("strSlave", "Slave units"),
                                         T("litCapacity", "Cooling capacity") + "\n" + unit,
                                         T("strSlave", "Slave units") + "\n" + T("strQty", "Qty"),
                                         T("strTotal", "Total") + "\n" + unit, T("strSteps", "Steps"),
                                         T("strAppRange", "Application range")});
    theGrid_->setRowCount(static_cast<int>(list_.networks.size()));
    const auto capacity = [this](double kw) { return Q(fmt::format("{:.2f}", ToDisplay(q::CoolingCapacity, units_, kw) + 0.0)); };
    for (int row = 0; row < static_cast<int>(list_.networks.size()); ++row) {
        const packs::TnetPack& n = list_.networks[static_cast<std::size_t>(row)];
        const QString cells[9] = {Q(n.masterName), capacity(n.masterCapacity), capacity(n.baseStep), Q(n.slaveName),
                                  capacity(n.slaveCapacity), QString::number(n.slaveCount), capacity(n.total),
                                  Q(packs::StepsText(n.steps)), Q(packs::ApplicationText(n.application))};
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Numbers are right-aligned; columns 0, 3 and 8 hold the master name, the slave name
            // and the range text.
            if (c != 0 && c != 3 && c != 8) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 6) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            // Networks built despite a base load that no master's first step suits show their unit
            // names in the same blue as lblLoadError_.
            if (n.loadError && (c == 0 || c == 3)) item->setForeground(QColor(0, 0, 192));
            theGrid_->setItem(row, c, item);
        }
    }
    theGrid_->resizeColumnsToContents();
    filling_ = false;
    // An out-of-range proposal, for example on an empty list, becomes "no selection" inside
    // selectRow().
    selectRow(list_.selected);
}

void TfrmNetPack::selectRow(int row) {
    // Any row outside the list, including -1, means no selection.
    selected_ = row >= 0 && row < static_cast<int>(list_.networks.size()) ? row : -1;
    // The grid is moved only when its current row differs. The resulting currentCellChanged is
    // swallowed by filling_, so this call does not recurse.
    if (selected_ >= 0 && theGrid_->currentRow() != selected_) {
        filling_ = true;
        theGrid_->selectRow(selected_);
        filling_ = false;
    }
    showSelection();
}

void TfrmNetPack::showSelection() {
    const bool any = selected_ >= 0;
    // The selection's value labels and picture appear only when a network is selected; otherwise
    // lblNoNetwork_ takes their place.
    for (QWidget* w : std::initializer_list<QWidget*>{lblMaster_, lblSlaves_, lblTotal_, picture_}) w->setVisible(any);
    // In a form layout, each value label has its own caption, which must be shown and hidden with
    // it.
    if (auto* form = qobject_cast<QFormLayout*>(lblMaster_->parentWidget()->layout()))
        for (QWidget* field : {static_cast<QWidget*>(lblMaster_), static_cast<QWidget*>(lblSlaves_), static_cast<QWidget*>(lblTotal_)})
            if (QWidget* caption = form->labelForField(field)) caption->setVisible(any);
    lblNoNetwork_->setVisible(!any);
    for (QPushButton* b : {btnExcel_, btnPrinter_, btnPDF_}) b->setEnabled(any);
    // The running cost stays disabled outside SI even with a selection, matching the guard in
    // openRunningCost().
    btnRunCost_->setEnabled(any && units_ == UnitSystem::SI);
    // The && short-circuits, so networks is indexed only when a row is selected.
    lblLoadError_->setVisible(any && list_.networks[static_cast<std::size_t>(selected_)].loadError);
    if (!any) return;
    const packs::TnetPack& n = list_.networks[static_cast<std::size_t>(selected_)];
    lblMaster_->setText("1 x " + Q(n.masterUnit->name));
    lblSlaves_->setText(QString::number(n.slaveCount) + " x " + Q(n.slaveUnit->name));
    lblTotal_->setText(Q(fmt::format("{:.2f} {}", ToDisplay(q::CoolingCapacity, units_, n.total) + 0.0,
                                     UnitLabel(q::CoolingCapacity, units_))));
    const QString colour = n.loadError ? "color: #0000c0;" : QString();
    lblMaster_->setStyleSheet(colour);
    lblSlaves_->setStyleSheet(colour);
    // The picture counts the master as well, so for example 2 slaves give 3 units and the tooltip
    // for a master and two slave units.
    picture_->setUnits(1 + n.slaveCount);
}

void TfrmNetPack::ok() {
    if (selected_ >= 0) {
        const packs::TnetPack& n = list_.networks[static_cast<std::size_t>(selected_)];
        // With no selection, OK still accepts, handing back null units and a count of 0.
        chosenMaster_ = n.masterUnit;
        chosenSlave_ = n.slaveUnit;
        chosenCount_ = n.slaveCount;
    } else {
        chosenMaster_ = chosenSlave_ = nullptr;
        chosenCount_ = 0;
    }
    const packs::NetworkRequest r = request();
    // The inputs are written into conditions_, which conditions() hands back after OK.
    packs::StoreRequest(r, conditions_);
    // rangeItem_ changes only here, so Cancel leaves the range that the next open() will restore.
    rangeItem_ = r.rangeItem;
    accept();
}

bool TfrmNetPack::output(OutputTarget target) {
    // Without a selection there is nothing to export, and ToolOutputs is never called.
    if (selected_ < 0) return false;
    // Exporting writes the current inputs into a copy, so conditions_ changes only on OK.
    OperatingConditions c = conditions_;
    const packs::NetworkRequest r = request();
    packs::StoreRequest(r, c);
    const NetworkReportRequest report{list_.networks[static_cast<std::size_t>(selected_)], units_, c,
                                      {ToStd(edtTitle_->text()), r.baseLoad, r.useBase}};
    const QString title = edtTitle_->text().trimmed();
    // An empty or blank title is passed as "*". The two flags tell run() whether the target is the
    // printer and whether it is the text spreadsheet file.
    return outputs_.run(this, target == OutputTarget::Printer, title.isEmpty() ? QString("*") : title,
                        target == OutputTarget::TextFile,
                        [&](Treport& document, const std::filesystem::path& path, QPrinter* printer) {
                            return ExportNetwork(document, store_, report, target, path, printer);
                        });
}

bool TfrmNetPack::exportSpreadsheet() { return output(OutputTarget::TextFile); }
bool TfrmNetPack::exportPdf() { return output(OutputTarget::Pdf); }
bool TfrmNetPack::print() { return output(OutputTarget::Printer); }

void TfrmNetPack::openRunningCost() {
    // These are the same conditions that enable the button in showSelection(), plus an installed
    // opener.
    if (selected_ < 0 || units_ != UnitSystem::SI || !runningCostOpener_) return;
    const packs::TnetPack& n = list_.networks[static_cast<std::size_t>(selected_)];
    // the running cost rates the network with the groups' units for two or more slaves
    Tunit* master = n.masterGroup->masters[TnetObj::kMasterSeveralSlaves];
    Tunit* slave = n.slaveGroup->slaves[TnetObj::kSlaveOfSeveral];
    // A group lacking the unit for that slot leaves nothing to rate, so no window opens.
    if (master == nullptr || slave == nullptr) return;
    OperatingConditions c = conditions_;
    // The opener receives the conditions with the current inputs written in, but conditions_
    // itself is not changed.
    packs::StoreRequest(request(), c);
    runningCostOpener_(master, slave, n.slaveCount, c);
}

}  // namespace kelvra
