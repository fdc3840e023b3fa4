/*
 * Builds and runs the operating-conditions panel: six condition rows for modes 0 to 6, two
 * heat-pump rows for modes 7 and 8, the standard-point buttons, a losses group and the speed and
 * load edits. Display flows from the SelectionDriver: showConditions builds a ConditionsForm from
 * the driver's mode, units and refrigerant, asks it for each row's view and pushes that into the
 * widgets under an InputsPause. User input flows back: each handler first tests InputsLive() and
 * the driver, lets the form enter or choose into a copy of the driver's conditions, hands it to
 * the driver, redraws and emits conditionsApplied. Standard buttons load a StandardPoints point
 * and stay pressed through pressOnly, which also records pressed_ so a change of rating standard
 * can reload it. Nothing is shown until setDriver gives a driver.
 */
#include "conditions_panel.hpp"
#include "data_store.hpp"
#include "report_artwork.hpp"
#include "compressor.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "main_window.hpp"
#include "range_edit.hpp"
#include "selection_driver.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// The hints of the standard buttons with their built-in texts.
struct Hint {
    // The text key looked up by Text; the same string is what StandardPoints::HintKey and
    // HeatPumpHintKey return.
    std::string_view key;
    // The built-in text handed to Text together with the key.
    std::string_view english;
};
// Scanned front to back by HintText; order has no meaning, keys are expected to be unique since
// the first match wins.
constexpr Hint kHints[] = {
    {"hntEN12900LTCond", "EN 12900 low temperature: -35 / 40 °C, suction gas 20 °C"},
    {"hntEN12900MTCond", "EN 12900 medium temperature: -10 / 45 °C, suction gas 20 °C"},
    {"hntEN12900HTCond", "EN 12900 high temperature: 5 / 50 °C, superheat 10 K"},
    {"hntLTARI", "ARI low temperature: -25 / 105 °F, return gas 65 °F"},
    {"hntMTARI", "ARI medium temperature: 20 / 120 °F, return gas 65 °F"},
    {"hntHTARI", "ARI high temperature: 45 / 130 °F, superheat 20 °F, subcooling 15 °F"},
    {"hntLTR744", "R744 low temperature: -35 / -5 °C, superheat 10 K"},
    {"hntMTR744", "R744 medium temperature: -10 °C, 90 bar, gas cooler outlet 35 °C"},
    {"hntHTR744", "R744 high temperature: -5 °C, 90 bar, gas cooler outlet 35 °C"},
    {"hntEN13215LTCond", "EN 13215 low temperature: -35 °C, ambient 32 °C"},
    {"hntEN13215MTCond", "EN 13215 medium temperature: -10 °C, ambient 32 °C"},
    {"hntEN13215HTCond", "EN 13215 high temperature: 5 °C, ambient 32 °C"},
    {"hntHP_L", "Heat pump: -15 / 60 °C, superheat 5 K, subcooling 4 K"},
    {"hntHP_M", "Heat pump: -7 / 35 °C, superheat 5 K, subcooling 4 K"},
    {"hntHP_H", "Heat pump: -7 / 50 °C, superheat 5 K, subcooling 4 K"},
    {"hntGrd1", "Brine 0 °C, water 35 °C"},
    {"hntGrd2", "Brine 0 °C, water 45 °C"},
    {"hntGrd3", "Brine 5 °C, water 35 °C"},
    {"hntGrd4", "Brine 5 °C, water 45 °C"},
    {"hntAir1", "Air 7 °C, water 45 °C"},
    {"hntAir2", "Air 7 °C, water 35 °C"},
    {"hntAir3", "Air -7 °C, water 35 °C"},
    {"hntAir4", "Air 2 °C, water 35 °C"},
};

// A key not in the table, including any key the StandardPoints functions return for a mode without
// hints, yields an empty QString, which leaves the button with no tooltip.
QString HintText(std::string_view key) {
    for (const Hint& hint : kHints)
        if (hint.key == key) return Q(Text(hint.key, hint.english));
    return {};
}

// Keyboard tracking makes valueChanged fire on every keystroke, so rowEdited sees partial values
// such as 4 while 45 is typed; that is why out-of-range values are only reported and never
// computed.
TRangeEdit* MakeEdit(const char* name, QWidget* parent) {
    auto* edit = new TRangeEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(2);
    edit->setSingleStep(1);
    edit->setKeyboardTracking(true);  // every keystroke counts
    edit->setMinimumWidth(110);
    return edit;
}

// Checkable so pressOnly can keep the button of the loaded point shown as down.
QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    return button;
}

// Sets a spin box unless it already shows the value to its decimals: the edit being typed in
// keeps its text and cursor.
void ShowValue(QDoubleSpinBox* edit, double value, double minimum, double maximum) {
    edit->setRange(minimum, maximum);
    // Half a unit of the last shown digit: with 2 decimals this is 0.005, so a new value 10.004
    // against a shown 10.00 differs by 0.004 and is not written back.
    const double half = 0.5 * std::pow(10.0, -edit->decimals());
    if (std::fabs(edit->value() - value) >= half) edit->setValue(value);
}

// The same for an edit that keeps out-of-range values (marked red).
void ShowValue(TRangeEdit* edit, double value, double minimum, double maximum) {
    // setAllowed instead of setRange: the edit does not clamp, so a typed value outside the limits
    // stays and rowEdited can test it with inRange.
    edit->setAllowed(minimum, maximum);
    const double half = 0.5 * std::pow(10.0, -edit->decimals());
    if (std::fabs(edit->value() - value) >= half) edit->setValue(value);
}

}  // namespace

// Only builds and wires the widgets; the heat-pump panel, losses group and speed and load controls
// start hidden and nothing is filled until setDriver calls showConditions.
TframeConditions::TframeConditions(QWidget* parent) : QWidget(parent) {
    setObjectName("frameConditions");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // --- the conditions panel of modes 0 to 6 ---
    pnlConditions_ = new QWidget(this);
    pnlConditions_->setObjectName("pnlConditions");
    auto* grid = new QGridLayout(pnlConditions_);
    grid->setContentsMargins(0, 0, 0, 0);
    // This order fixes which ConditionRow each rows_ entry holds; the buildRow calls below give
    // the entries widget names that must match it.
    const ConditionRow order[] = {ConditionRow::Evaporating, ConditionRow::UsefulSuperheat,
                                  ConditionRow::Suction,     ConditionRow::Condensing,
                                  ConditionRow::Liquid,      ConditionRow::Orda};
    // Assumes rows_ has exactly as many entries as order, six.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].row = order[i];
    buildRow(grid, 0, rows_[0], "boxEvap", "lblEvap", "edEvap");
    buildRow(grid, 1, rows_[1], "boxSuperheat", "lblSuperheat", "edUseful");
    buildRow(grid, 2, rows_[2], "boxSuction", "lblSuction", "edSuction");
    buildRow(grid, 3, rows_[3], "boxCond", "lblCond", "edCond");
    buildRow(grid, 4, rows_[4], "boxLiquid", "lblCoolGas", "edLiquid");
    // The Orda row has no combo box, only a label and an edit.
    buildRow(grid, 5, rows_[5], nullptr, "lblOrda", "edOrda");
    rows_[5].edit->setMinimumWidth(110);
    outer->addWidget(pnlConditions_);

    // --- the standard rating points ---
    pnlStandard_ = new QWidget(this);
    pnlStandard_->setObjectName("pnlStandard");
    auto* standard = new QHBoxLayout(pnlStandard_);
    standard->setContentsMargins(0, 0, 0, 0);
    btnLT_ = MakeButton(Q(Text("btnLT", "LT")), "btnLT", pnlStandard_);
    btnMT_ = MakeButton(Q(Text("btnMT", "MT")), "btnMT", pnlStandard_);
    btnHT_ = MakeButton(Q(Text("btnHT", "HT")), "btnHT", pnlStandard_);
    btnNominal_ = MakeButton(Q(Text("btnNominal", "Nominal")), "btnNominal", pnlStandard_);
    btnNominal_->setToolTip(Q(Text("hntNominal", "Nominal conditions of expansion valves")));
    btnCertified_ = MakeButton(Q(Text("btnCertified", "Certified")), "btnCertified", pnlStandard_);
    btnCertified_->setToolTip(Q(Text("hntCertified", "The model's certified rating conditions at these temperatures")));
    // Shown by showSelectedModel only for a certified compressor in Compressors mode.
    btnCertified_->setVisible(false);
    radEN_ = new QRadioButton(Q(Text("btnISO1", "EN")), pnlStandard_);
    radEN_->setObjectName("radEN");
    radARI_ = new QRadioButton(Q(Text("mnuARI", "ARI")), pnlStandard_);
    radARI_->setObjectName("radARI");
    auto* standards = new QButtonGroup(pnlStandard_);
    standards->addButton(radEN_);
    standards->addButton(radARI_);
    // Only the starting state; showConditions and setRating Standard set the radios from
    // standard_.
    radEN_->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(btnLT_), static_cast<QWidget*>(btnMT_),
                       static_cast<QWidget*>(btnHT_), static_cast<QWidget*>(btnNominal_),
                       static_cast<QWidget*>(btnCertified_),
                       static_cast<QWidget*>(radEN_), static_cast<QWidget*>(radARI_)})
        standard->addWidget(w);
    standard->addStretch(1);
    outer->addWidget(pnlStandard_);

    // --- the heat-pump panel of modes 7 and 8 ---
    pnlHeatPump_ = new QWidget(this);
    pnlHeatPump_->setObjectName("pnlHeatPump");
    auto* pump = new QGridLayout(pnlHeatPump_);
    pump->setContentsMargins(0, 0, 0, 0);
    heatPumpRows_[0].row = ConditionRow::WaterOutlet;
    heatPumpRows_[1].row = ConditionRow::SourceInlet;
    buildRow(pump, 0, heatPumpRows_[0], nullptr, "lblWaterOut", "edWaterOut");
    buildRow(pump, 1, heatPumpRows_[1], nullptr, "lblSourceIn", "edSourceIn");
    lblHPSuperheat_ = new QLabel(pnlHeatPump_);
    lblHPSuperheat_->setObjectName("lblHPSuperheat");
    lblHPSubcool_ = new QLabel(pnlHeatPump_);
    lblHPSubcool_->setObjectName("lblHPSubcool");
    pump->addWidget(lblHPSuperheat_, 2, 0, 1, 2);
    pump->addWidget(lblHPSubcool_, 3, 0, 1, 2);
    auto* pumpButtons = new QHBoxLayout;
    // Four heat-pump point buttons named btnHP1 to btnHP4; the digit captions are replaced by
    // updateHints.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "btnHP" + std::to_string(i + 1);
        btnHeatPump_[static_cast<std::size_t>(i)] =
            MakeButton(QString::number(i + 1), name.c_str(), pnlHeatPump_);
        pumpButtons->addWidget(btnHeatPump_[static_cast<std::size_t>(i)]);
    }
    pumpButtons->addStretch(1);
    btnEditHP_ = MakeButton(T("btnEditHP", "Edit Heat Pump"), "btnEditHP", pnlHeatPump_);
    btnEditHP_->setToolTip(T("hntEditHP", "The selected heat pump in the heat-pump editor"));
    connect(btnEditHP_, &QPushButton::clicked, this, &TframeConditions::editHeatPump);
    pumpButtons->addWidget(btnEditHP_);
    pump->addLayout(pumpButtons, 4, 0, 1, 2);
    pnlHeatPumpDiagrams_ = new QWidget(pnlHeatPump_);
    pnlHeatPumpDiagrams_->setObjectName("pnlHeatPumpDiagrams");
    auto* diagrams = new QHBoxLayout(pnlHeatPumpDiagrams_);
    diagrams->setContentsMargins(0, 0, 0, 0);
    pump->addWidget(pnlHeatPumpDiagrams_, 5, 0, 1, 2);
    outer->addWidget(pnlHeatPump_);

    // --- the losses panel ---
    grpLosses_ = new QGroupBox(Q(Text("grpLosses", "Losses")), this);
    grpLosses_->setObjectName("grpLosses");
    auto* losses = new QGridLayout(grpLosses_);
    // Three loss lines; the value label of each gets the same name with lbl replaced by val, for
    // example valSuctionLinePD.
    const char* const lossNames[] = {"lblSuctionLinePD", "lblDischargeLinePD",
                                     "lblEVILiqTempRise"};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        lblLosses_[k] = new QLabel(grpLosses_);
        lblLosses_[k]->setObjectName(lossNames[i]);
        valLosses_[k] = new QLabel(grpLosses_);
        valLosses_[k]->setObjectName(QString(lossNames[i]).replace("lbl", "val"));
        losses->addWidget(lblLosses_[k], i, 0);
        losses->addWidget(valLosses_[k], i, 1);
    }
    btnCloseLosses_ = new QPushButton(Q(Text("btnCloseLosses", "Close")), grpLosses_);
    btnCloseLosses_->setObjectName("btnCloseLosses");
    losses->addWidget(btnCloseLosses_, 3, 1);
    outer->addWidget(grpLosses_);

    // --- speed and load ---
    auto* speedRow = new QHBoxLayout;
    lblSpeed_ = new QLabel(Q(Text("strSpeed", "Speed")), this);
    lblSpeed_->setObjectName("lblSpeed");
    edSpeed_ = MakeEdit("edSpeed", this);
    boxSpeedUnit_ = new QComboBox(this);
    boxSpeedUnit_->setObjectName("boxSpeedUnit");
    boxSpeedUnit_->addItem("rpm");
    boxSpeedUnit_->addItem("Hz");
    // showSpeedAndLoad and edSpeedChange both read index 1 as Hz, so the item order matters.
    boxSpeedUnit_->setCurrentIndex(1);  // speeds are read in Hz first
    lblLoad_ = new QLabel(Q(Text("lblLoadPercent", "% Load")), this);
    lblLoad_->setObjectName("lblLoad");
    edLoad_ = new QSpinBox(this);
    edLoad_->setObjectName("edLoad");
    // Only the starting range; showSpeedAndLoad replaces it with the range of the load view.
    edLoad_->setRange(33, 100);
    edLoad_->setKeyboardTracking(false);  // 3 of "33" is no load step
    for (QWidget* w : {static_cast<QWidget*>(lblSpeed_), static_cast<QWidget*>(edSpeed_),
                       static_cast<QWidget*>(boxSpeedUnit_), static_cast<QWidget*>(lblLoad_),
                       static_cast<QWidget*>(edLoad_)})
        speedRow->addWidget(w);
    speedRow->addStretch(1);
    outer->addLayout(speedRow);

    // --- wiring ---
    for (Row* row : {&rows_[0], &rows_[1], &rows_[2], &rows_[3], &rows_[4], &rows_[5],
                     &heatPumpRows_[0], &heatPumpRows_[1]}) {
        const ConditionRow which = row->row;
        // With keyboard tracking on this fires per keystroke as well as on steps.
        connect(row->edit, &QDoubleSpinBox::valueChanged, this,
                [this, which](double value) { rowEdited(which, value); });
        if (row->box != nullptr)
            connect(row->box, &QComboBox::currentIndexChanged, this,
                    [this, which](int index) { rowChosen(which, index); });
    }
    connect(btnLT_, &QPushButton::clicked, this, [this] { standardClick(StandardButton::LT); });
    connect(btnMT_, &QPushButton::clicked, this, [this] { standardClick(StandardButton::MT); });
    connect(btnHT_, &QPushButton::clicked, this, [this] { standardClick(StandardButton::HT); });
    connect(btnNominal_, &QPushButton::clicked, this, &TframeConditions::btnNominalClick);
    connect(btnCertified_, &QPushButton::clicked, this, &TframeConditions::btnCertifiedClick);
    // Button index i stands for heat-pump point i + 1.
    for (int i = 0; i < 4; ++i)
        connect(btnHeatPump_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { heatPumpClick(i + 1); });
    connect(radEN_, &QRadioButton::clicked, this, &TframeConditions::radStandardClick);
    connect(radARI_, &QRadioButton::clicked, this, &TframeConditions::radStandardClick);
    connect(btnCloseLosses_, &QPushButton::clicked, this, &TframeConditions::btnCloseLossesClick);
    connect(edSpeed_, &QDoubleSpinBox::valueChanged, this, &TframeConditions::edSpeedChange);
    connect(boxSpeedUnit_, &QComboBox::currentIndexChanged, this,
            &TframeConditions::boxSpeedUnitChange);
    connect(edLoad_, &QSpinBox::valueChanged, this, &TframeConditions::edLoadChange);

    // Visibility of these parts is decided later by showConditions, showSpeedAndLoad and
    // showSelectedModel.
    pnlHeatPump_->setVisible(false);
    grpLosses_->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(lblSpeed_), static_cast<QWidget*>(edSpeed_),
                       static_cast<QWidget*>(boxSpeedUnit_), static_cast<QWidget*>(lblLoad_),
                       static_cast<QWidget*>(edLoad_)})
        w->setVisible(false);
}

// Column 0 holds an optional two-item combo box and a label side by side, column 1 the edit;
// showRow shows either the box or the label, not both.
void TframeConditions::buildRow(QGridLayout* grid, int line, Row& row, const char* boxName,
                                const char* labelName, const char* editName) {
    QWidget* parent = grid->parentWidget();
    auto* cell = new QHBoxLayout;
    if (boxName != nullptr) {
        row.box = new QComboBox(parent);
        row.box->setObjectName(boxName);
        // Two empty items whose texts showRow fills from view.items, so the box always has exactly
        // two choices.
        row.box->addItem(QString());
        row.box->addItem(QString());
        row.box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cell->addWidget(row.box);
    }
    row.label = new QLabel(parent);
    row.label->setObjectName(labelName);
    cell->addWidget(row.label);
    cell->addStretch(1);
    grid->addLayout(cell, line, 0);
    row.edit = MakeEdit(editName, parent);
    grid->addWidget(row.edit, line, 1);
}

// A null driver is stored but leaves the widgets as they were.
void TframeConditions::setDriver(SelectionDriver* driver) {
    driver_ = driver;
    if (driver_ != nullptr) showConditions();
}

// Rebuilt on every call, so it always reflects the driver's current mode, units, refrigerant and
// transcritical state; with no driver it uses a default context.
ConditionsForm TframeConditions::form() const {
    ConditionsForm::Context context;
    if (driver_ != nullptr) {
        context.mode = driver_->activityMode();
        context.units = driver_->unitSystem();
        context.refrigerant = driver_->refrigerant();
        context.transcritical = driver_->isTranscritical();
    }
    return ConditionsForm(context);
}

void TframeConditions::showRow(const Row& row) {
    // Needs a driver; the view is computed from the driver's present conditions.
    const ConditionRowView view = form().row(row.row, driver_->conditions());
    if (row.box != nullptr) {
        row.box->setItemText(0, Q(view.items[0]));
        row.box->setItemText(1, Q(view.items[1]));
        row.box->setCurrentIndex(view.item);
        row.box->setVisible(view.visible && view.boxVisible);
    }
    row.label->setText(Q(view.label));
    // The label shows when the row has no box or the view hides the box, so box and label take
    // turns in column 0.
    row.label->setVisible(view.visible && (!view.boxVisible || row.box == nullptr));
    const QString unit = Q(UnitLabel(QuantityOf(view.kind), driver_->unitSystem()));
    // The unit label is also the text rangeText later uses in the rejection message.
    row.edit->setToolTip(unit);
    ShowValue(row.edit, view.value, view.minimum, view.maximum);
    row.edit->setVisible(view.visible && view.editVisible);
    row.edit->markRed(view.red);
}

void TframeConditions::showConditions() {
    if (driver_ == nullptr) return;
    // Held while the widgets are set from the driver; every input handler tests InputsLive()
    // first, so the signals raised by these setters are not taken as user input.
    InputsPause pause;
    const ConditionsForm f = form();
    const ActivityMode mode = driver_->activityMode();
    pnlConditions_->setVisible(f.conditionsPanelVisible());
    pnlHeatPump_->setVisible(f.heatPumpPanelVisible());
    for (const Row& row : rows_) showRow(row);
    for (const Row& row : heatPumpRows_) showRow(row);

    pnlStandard_->setVisible(StandardPoints::HasStandardButtons(mode));
    btnNominal_->setVisible(f.nominalButtonVisible());
    radEN_->setVisible(StandardPoints::ShowsRatingStandard(mode));
    radARI_->setVisible(StandardPoints::ShowsRatingStandard(mode));
    // The radios follow standard_, not the previous click state.
    radEN_->setChecked(standard_ == RatingStandard::EN);
    radARI_->setChecked(standard_ == RatingStandard::ARI);
    updateHints();
    showLosses();
    showSpeedAndLoad();
}

void TframeConditions::updateHints() {
    if (driver_ == nullptr) return;
    const ActivityMode mode = driver_->activityMode();
    const Trefrigerant* refrigerant = driver_->refrigerant();
    btnLT_->setToolTip(HintText(StandardPoints::HintKey(StandardButton::LT, mode, standard_, refrigerant)));
    btnMT_->setToolTip(HintText(StandardPoints::HintKey(StandardButton::MT, mode, standard_, refrigerant)));
    btnHT_->setToolTip(HintText(StandardPoints::HintKey(StandardButton::HT, mode, standard_, refrigerant)));
    // Each heat-pump caption is built from the point itself: with a source inlet of 0 and a water
    // outlet of 35 in brine-water mode the text reads B0/W35; other modes use A.
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = btnHeatPump_[static_cast<std::size_t>(i)];
        button->setToolTip(HintText(StandardPoints::HeatPumpHintKey(i + 1, mode)));
        // the caption names the point: B0/W35, A7/W45 ...
        const OperatingConditions point = StandardPoints::HeatPump(i + 1, mode, {});
        const QString source = mode == ActivityMode::BrineWaterHeatPumps ? "B" : "A";
        button->setText(QString("%1%2/W%3")
                            .arg(source)
                            .arg(static_cast<double>(point.sourceInletTemp))
                            .arg(static_cast<double>(point.waterOutletTemp)));
    }
}

void TframeConditions::showLosses() {
    const TCModel* model = driver_->selectedModel();
    // Vapour injection only counts for a selected model that reports it; it changes which loss
    // lines the form returns.
    const bool injection = model != nullptr && model->HasVapourInjection();
    const ConditionsForm f = form();
    grpLosses_->setVisible(f.lossesPanelVisible(driver_->conditions()));
    const std::vector<LossLine> lines = f.losses(driver_->conditions(), injection);
    // Bounded by both sizes: lines beyond three are dropped, and labels with no line keep their
    // earlier text.
    for (std::size_t i = 0; i < lines.size() && i < lblLosses_.size(); ++i) {
        lblLosses_[i]->setText(Q(lines[i].label));
        valLosses_[i]->setText(Q(lines[i].value));
        lblLosses_[i]->setEnabled(lines[i].enabled);
        valLosses_[i]->setEnabled(lines[i].enabled);
    }
}

void TframeConditions::showSpeedAndLoad() {
    const SelectionDriver& d = *driver_;
    const bool hertz = boxSpeedUnit_->currentIndex() == 1;
    // Computed whether the unit box shows Hz or rpm, so the same speed appears in either unit.
    const SpeedView speed = ConditionsForm::speed(d.hasVariableSpeed(), d.hasInverterSpeed(),
                                                  d.autoSelect(), hertz, d.conditions());
    lblSpeed_->setVisible(speed.visible);
    edSpeed_->setVisible(speed.visible);
    boxSpeedUnit_->setVisible(speed.visible);
    if (speed.visible) {
        edSpeed_->setDecimals(speed.decimals);
        // One Hz per step, or 60 rpm, which is the same speed change.
        edSpeed_->setSingleStep(hertz ? 1 : 60);
        edSpeed_->setToolTip(hertz ? "Hz" : "rpm");
        // The range is widened to take in the value so setRange cannot clamp it: limits 30 to 60
        // with a value of 70 become 30 to 70.
        ShowValue(edSpeed_, speed.value, std::min(speed.minimum, speed.value),
                  std::max(speed.maximum, speed.value));
    }
    const LoadView load = ConditionsForm::load(d.hasLoadControl(), d.autoSelect(), d.conditions());
    lblLoad_->setVisible(load.visible);
    edLoad_->setVisible(load.visible);
    // Range before value, because QSpinBox clamps setValue to the current range.
    edLoad_->setRange(load.minimum, load.maximum);
    if (edLoad_->value() != load.value) edLoad_->setValue(load.value);
}

// After the candidate list changes only speed and load can differ, so only they are redrawn.
void TframeConditions::candidatesRebuilt() {
    if (driver_ == nullptr) return;
    InputsPause pause;
    showSpeedAndLoad();
}

void TframeConditions::showSelectedModel() {
    if (driver_ == nullptr) return;
    InputsPause pause;
    // Any model that is not a THeatPump gives null and hides both labels.
    const auto* pump = dynamic_cast<const THeatPump*>(driver_->selectedModel());
    const UnitSystem units = driver_->unitSystem();
    const QString unit = Q(UnitLabel(quantity::TemperatureDifference, units));
    // Converts a kelvin difference to the unit system and prints two decimals: a display value of
    // 5 becomes "5.00" followed by a space and the unit label.
    const auto shown = [&](double kelvin) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f",
                      ToDisplay(quantity::TemperatureDifference, units, kelvin));
        return QString(text) + " " + unit;
    };
    lblHPSuperheat_->setVisible(pump != nullptr);
    lblHPSubcool_->setVisible(pump != nullptr);
    if (pump != nullptr) {
        lblHPSuperheat_->setText(Q(Text("strSuperheat", "Superheat")) + ": " +
                                 shown(pump->superheat));
        lblHPSubcool_->setText(Q(Text("lblSubcool", "Subcooling")) + ": " +
                               shown(pump->subcooling));
    }
    const auto* compressor = dynamic_cast<const TComp*>(driver_->selectedModel());
    // Needs all three: Compressors mode, a TComp and a certification.
    btnCertified_->setVisible(driver_->activityMode() == ActivityMode::Compressors && compressor != nullptr &&
                              compressor->IsCertified());
    showLosses();
    showSpeedAndLoad();
}

// --- inputs ---

void TframeConditions::apply(const OperatingConditions& conditions) {
    // Callers have already checked driver_; it is not checked here.
    driver_->applyConditions(conditions);
    // Conditions entered by hand no longer match a standard point, so no button stays down.
    releaseStandardButtons();
    // A new kind of entry or a point that crossed the critical point changes the rows; the
    // edit being typed in keeps its text.
    showConditions();
    emit conditionsApplied();
}

void TframeConditions::rowEdited(ConditionRow row, double value) {
    if (!InputsLive() || driver_ == nullptr) return;
    // A value outside its field's range is kept as typed and computes nothing: the status bar
    // says which values are allowed.
    for (const Row* r : {&rows_[0], &rows_[1], &rows_[2], &rows_[3], &rows_[4], &rows_[5],
                         &heatPumpRows_[0], &heatPumpRows_[1]}) {
        // Only the edited row's visible edit is tested; hidden edits never reject.
        if (r->row != row || r->edit->isHidden() || r->edit->inRange(value)) continue;
        // The tooltip holds the unit label, which rangeText puts into the message for the status
        // bar.
        emit inputRejected(r->edit->rangeText(r->edit->toolTip()));
        return;
    }
    // A copy: when the form refuses the entry (false) the driver keeps its conditions untouched.
    OperatingConditions c = driver_->conditions();
    if (!form().enter(row, value, c)) return;
    apply(c);
}

void TframeConditions::rowChosen(ConditionRow row, int item) {
    // A negative index comes from a combo box with no current item and is ignored.
    if (!InputsLive() || driver_ == nullptr || item < 0) return;
    OperatingConditions c = driver_->conditions();
    if (!form().choose(row, item, c)) return;
    apply(c);
}

// Leaves at most one of the five standard buttons and the four heat-pump buttons down; a null
// button releases all of them.
void TframeConditions::pressOnly(QAbstractButton* button) {
    InputsPause pause;
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnLT_),
                               static_cast<QAbstractButton*>(btnMT_),
                               static_cast<QAbstractButton*>(btnHT_),
                               static_cast<QAbstractButton*>(btnNominal_),
                               static_cast<QAbstractButton*>(btnCertified_)})
        b->setChecked(b == button);
    // the certified button shows the certification mark while it is down
    btnCertified_->setIcon(button == btnCertified_ ? QIcon(QPixmap::fromImage(CertificationMarkImage(32))) : QIcon());
    for (QPushButton* b : btnHeatPump_) b->setChecked(b == button);
    // Remembered so a refused click can restore the state and radStandardClick can reload the
    // point.
    pressed_ = button;
}

void TframeConditions::releaseStandardButtons() { pressOnly(nullptr); }

void TframeConditions::standardClick(StandardButton button) {
    // Any value other than LT or MT maps to the HT button.
    QAbstractButton* pressed = button == StandardButton::LT   ? btnLT_
                               : button == StandardButton::MT ? btnMT_
                                                              : btnHT_;
    // A click on a checkable button has already toggled it; when input is not live the previous
    // pressed state is put back.
    if (!InputsLive() || driver_ == nullptr) {
        pressOnly(pressed_);
        return;
    }
    // Goes to the driver directly rather than through apply, which would release the buttons; this
    // button is pressed after the redraw.
    driver_->applyConditions(StandardPoints::Standard(
        button, driver_->activityMode(), standard_, driver_->refrigerant(), driver_->conditions()));
    showConditions();
    pressOnly(pressed);
    emit conditionsApplied();
}

void TframeConditions::heatPumpClick(int button) {
    // Buttons 1 to 4 map to indices 0 to 3; other numbers are out of bounds.
    QAbstractButton* pressed = btnHeatPump_[static_cast<std::size_t>(button - 1)];
    if (!InputsLive() || driver_ == nullptr) {
        pressOnly(pressed_);
        return;
    }
    driver_->applyConditions(
        StandardPoints::HeatPump(button, driver_->activityMode(), driver_->conditions()));
    showConditions();
    pressOnly(pressed);
    emit conditionsApplied();
}

void TframeConditions::btnNominalClick() {
    if (!InputsLive() || driver_ == nullptr) {
        pressOnly(pressed_);
        return;
    }
    driver_->applyConditions(StandardPoints::Nominal(driver_->refrigerant(), driver_->conditions()));
    showConditions();
    pressOnly(btnNominal_);
    emit conditionsApplied();
}

void TframeConditions::btnCertifiedClick() {
    // Without a driver there is no model, so one test covers both cases.
    const TCModel* model = driver_ != nullptr ? driver_->selectedModel() : nullptr;
    if (!InputsLive() || model == nullptr) {
        pressOnly(pressed_);
        return;
    }
    // The certified point depends on the rating class the store gives the model.
    driver_->applyConditions(StandardPoints::Certified(driver_->store().RatingClass(*model), driver_->conditions()));
    showConditions();
    pressOnly(btnCertified_);
    emit conditionsApplied();
}

void TframeConditions::btnCloseLossesClick() {
    if (!InputsLive() || driver_ == nullptr) return;
    // Goes through apply, so the standard buttons are released and all rows redrawn with the
    // cleared conditions.
    apply(StandardPoints::ClearAdvanced(driver_->conditions()));
}

// Set from outside: updates the radios and hints but, unlike radStandardClick, loads no point.
void TframeConditions::setRatingStandard(RatingStandard standard) {
    standard_ = standard;
    InputsPause pause;
    radEN_->setChecked(standard == RatingStandard::EN);
    radARI_->setChecked(standard == RatingStandard::ARI);
    updateHints();
}

void TframeConditions::radStandardClick() {
    // Both radios share this handler; a click on the one already checked leaves the standard
    // unchanged and returns.
    const RatingStandard chosen = radARI_->isChecked() ? RatingStandard::ARI : RatingStandard::EN;
    if (chosen == standard_) return;
    // Stored before the live test, so the hints follow the standard even when no point is
    // reloaded.
    standard_ = chosen;
    updateHints();
    if (!InputsLive() || driver_ == nullptr) return;
    // The pressed button, if any, loads its point of the other standard.
    if (pressed_ == btnLT_) standardClick(StandardButton::LT);
    else if (pressed_ == btnMT_) standardClick(StandardButton::MT);
    else if (pressed_ == btnHT_) standardClick(StandardButton::HT);
}

void TframeConditions::edSpeedChange(double value) {
    if (!InputsLive() || driver_ == nullptr) return;
    // The value is in the shown unit; the flag tells the driver whether that is Hz.
    driver_->changeSpeed(value, boxSpeedUnit_->currentIndex() == 1);
    emit conditionsApplied();
}

void TframeConditions::boxSpeedUnitChange(int) {
    if (driver_ == nullptr) return;
    InputsPause pause;
    // Only the display changes; the pause keeps the new value from reaching edSpeedChange as a
    // speed change.
    showSpeedAndLoad();  // the same speed in the other unit
}

void TframeConditions::edLoadChange(int value) {
    if (!InputsLive() || driver_ == nullptr) return;
    // The load percent within the range the load view gave, 33 to 100 at start.
    driver_->changeLoad(value);
    emit conditionsApplied();
}

}  // namespace kelvra
