/*
 * Works out a seasonal chiller efficiency figure from four part-load rating points, the chiller's
 * settings and up to three compressor models per circuit. The widgets mirror the iplv inputs held
 * in inputs_. showInputs writes inputs_ into the widgets, with showing_ set so their signals do
 * not feed back, and readInputs pulls the values back out. connectInputs wires every field to
 * inputChanged, which reads the inputs, updates automatic evaporating temperatures, drops stale
 * results and refreshes which fields are enabled. open must run before use, and calculate runs
 * iplv::Calculate, logs it, records a case and shows results, which exportToFile can write out.
 */
#include "iplv_window.hpp"

#include <fmt/format.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "compressor.hpp"
#include "list_sheet.hpp"
#include "output_folder.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "units.hpp"

namespace kelvra {

namespace iplv = seasonal::iplv;

namespace {

// Keyboard tracking is on, so valueChanged fires on each keystroke and inputChanged runs while the
// user is still typing.
QDoubleSpinBox* Spin(QWidget* parent, const QString& name, double low, double high, int decimals,
                     double step = 0.5) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setKeyboardTracking(true);
    box->setMinimumWidth(80);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The grid is read-only and both headers are hidden, because fillGrid writes the column captions
// into row 0 and the row captions into column 0.
QTableWidget* Grid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // fillGrid relies on this 20-pixel row height when it sets the table's minimum height.
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setVisible(false);
    return grid;
}

}  // namespace

// Delete-on-close is off, so closing only hides the dialog and open can load it again. build must
// run before connectInputs, which connects widgets that build creates.
TfrmIPLV::TfrmIPLV(QWidget* parent, OutputFolder* folder, std::string versionLabel)
    : QDialog(parent), folder_(folder), versionLabel_(std::move(versionLabel)) {
    setObjectName("frmIPLV");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(T("frmIPLV", "Chiller ESEER Calculator"));
    build();
    connectInputs();
    resize(1240, 820);
}

// There are four rows, for 100, 75, 50 and 25 % load, and array index 0 is always the 100 % point.
// Object names come from the percent, for example "ed75pc", "ed75w" and "edEvap75". Weights run
// from 0 to 1 in steps of 0.01.
QWidget* TfrmIPLV::buildPoints() {
    auto* group = new QGroupBox(T("grpRatingPoints", "Rating points"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(Label(group, "lblAmbient", T("lblAmbient", "Ambient Temp")), 0, 1);
    grid->addWidget(Label(group, "lblWeightings", T("lblWeightings", "Weightings")), 0, 2);
    grid->addWidget(Label(group, "lblEvap", T("lblEvapPoint", "Evap Temp")), 0, 3);
    const char* points[] = {"100", "75", "50", "25"};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        grid->addWidget(new QLabel(QString("%1%").arg(points[i]), group), i + 1, 0);
        edAmbient_[k] = Spin(group, QString("ed%1pc").arg(points[i]), -40, 60, 2);
        edWeight_[k] = Spin(group, QString("ed%1w").arg(points[i]), 0, 1, 3, 0.01);
        edEvap_[k] = Spin(group, QString("edEvap%1").arg(points[i]), -50, 30, 2);
        grid->addWidget(edAmbient_[k], i + 1, 1);
        grid->addWidget(edWeight_[k], i + 1, 2);
        grid->addWidget(edEvap_[k], i + 1, 3);
    }
    auto* presets = new QHBoxLayout;
    const char* names[] = {"btnESEER", "btnIPLV", "btnChinese"};
    const char* captions[] = {"ESEER", "IPLV", "Chinese"};
    for (int p = 0; p < 3; ++p) {
        auto* button = new QPushButton(captions[p], group);
        button->setObjectName(names[p]);
        // The button's position p (0 to 2) is passed as the preset index, and applyPreset checks
        // it against kPresets.
        connect(button, &QPushButton::clicked, this, [this, p] { applyPreset(p); });
        presets->addWidget(button);
    }
    grid->addLayout(presets, 5, 0, 1, 4);
    auto* evaporating = new QHBoxLayout;
    evaporating->addWidget(new QLabel(T("lblEvapTemps", "Evaporating temperatures"), group));
    // The two radios are exclusive as siblings in this group box. Only Automatic is connected, but
    // switching either one toggles both.
    radManual_ = new QRadioButton(T("radEvapManual", "Manual"), group);
    radManual_->setObjectName("radManual");
    radAutomatic_ = new QRadioButton(T("radEvapAutomatic", "Automatic"), group);
    radAutomatic_->setObjectName("radAutomatic");
    evaporating->addWidget(radManual_);
    evaporating->addWidget(radAutomatic_);
    evaporating->addStretch(1);
    grid->addLayout(evaporating, 6, 0, 1, 4);
    return group;
}

QWidget* TfrmIPLV::buildChiller() {
    auto* group = new QGroupBox(T("grpChiller", "Chiller"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Places the caption, the field and an optional third widget on the next grid row, then moves
    // the row counter on.
    const auto add = [&](const char* name, const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(Label(group, name, caption), row, 0);
        grid->addWidget(field, row, 1);
        if (extra != nullptr) grid->addWidget(extra, row, 2);
        ++row;
    };
    edCondTemp_ = Spin(group, "edCondTemp", 0, 90, 2);
    add("lblCondTemp", T("lblCondTemp", "Condensing Temperature @ 100%"), edCondTemp_);
    edFanpower_ = Spin(group, "edFanpower", 0, 100, 1);
    add("lblFanpower", T("lblFanpower", "Fan power (% Comp kW) @ 100%"), edFanpower_);
    edMinCond_ = Spin(group, "edMinCond", -20, 70, 2);
    // refreshEnabling fills this label with the dew pressure for the minimum condensing
    // temperature.
    lblMinCondPressure_ = Label(group, "lblMinCondPressure", QString());
    add("lblMinCondensing", T("lblMinCondensing", "Min Condensing Temp"), edMinCond_, lblMinCondPressure_);
    boxFlowtype_ = new QComboBox(group);
    boxFlowtype_->setObjectName("boxFlowtype");
    // The items are added in kAirFlowNames order, so a combo index is cast straight to
    // iplv::AirFlow and back. The chiller combo below works the same way with iplv::Chiller.
    for (const char* name : iplv::kAirFlowNames) boxFlowtype_->addItem(name);
    add("lblAirflow", T("lblAirflow", "Var Air flow Type"), boxFlowtype_);
    edMinTD_ = Spin(group, "edMinTD", 0, 50, 2);
    add("lblMinTD", T("lblMinTD", "Minimum Delta T"), edMinTD_);
    edDegrade_ = Spin(group, "edDegrade", 0, 1, 2, 0.05);
    add("lblDegrade", T("lblDegrade", "Cycling Coefficient"), edDegrade_);
    edSuperheat_ = Spin(group, "edSuperheat", 0, 60, 2);
    add("lblSuperheat", T("lblSuperheat", "Superheat"), edSuperheat_);
    edSubcooling_ = Spin(group, "edSubcooling", 0, 40, 2);
    add("lblSubcool", T("lblSubcool", "Subcooling"), edSubcooling_);
    boxChiller_ = new QComboBox(group);
    boxChiller_->setObjectName("boxChiller");
    for (const char* name : iplv::kChillerNames) boxChiller_->addItem(name);
    add("lblChiller", T("lblChiller", "Chiller type"), boxChiller_);
    edWleave_ = Spin(group, "edWleave", 0, 40, 2);
    add("lblWleave", T("lblWleave", "Water leaving temperature"), edWleave_);
    edWreturn_ = Spin(group, "edWreturn", 0, 50, 2);
    add("lblWreturn", T("lblWreturn", "Water return temperature"), edWreturn_);
    edWaterPDrop_ = Spin(group, "edWaterPDrop", 0, 1000, 1);
    add("lblWaterPDrop", T("lblWaterPDrop", "Water pressure drop, kPa"), edWaterPDrop_);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TfrmIPLV::buildModels() {
    auto* group = new QGroupBox(T("grpConfiguration", "Compressors"), this);
    auto* layout = new QGridLayout(group);
    // The button ids 0 to 2 double as iplv::Configuration values. idClicked fires only on user
    // clicks, so the setChecked calls in showInputs and setConfiguration never loop back here.
    auto* configurations = new QButtonGroup(group);
    const char* names[] = {"radSingle", "radOneCircuit", "radTwoCircuits"};
    for (int c = 0; c < 3; ++c) {
        radConfiguration_[static_cast<std::size_t>(c)] = new QRadioButton(iplv::kConfigurationNames[static_cast<std::size_t>(c)], group);
        radConfiguration_[static_cast<std::size_t>(c)]->setObjectName(names[c]);
        configurations->addButton(radConfiguration_[static_cast<std::size_t>(c)], c);
        layout->addWidget(radConfiguration_[static_cast<std::size_t>(c)], 0, c + 1);
    }
    lblCircuitA_ = Label(group, "lblCircuitA", T("lblCircuitA", "Circuit A"));
    lblCircuitB_ = Label(group, "lblCircuitB", T("lblCircuitB", "Circuit B"));
    layout->addWidget(lblCircuitA_, 2, 0);
    layout->addWidget(lblCircuitB_, 3, 0);
    for (int k = 0; k < 3; ++k) {
        const auto u = static_cast<std::size_t>(k);
        lblModel_[u] = Label(group, k == 0 ? "lblModel1" : k == 1 ? "lblModel2" : "lblModel3", QString());
        layout->addWidget(lblModel_[u], 1, k + 1);
        boxCircuitA_[u] = new QComboBox(group);
        // Circuit A boxes are named boxModel1 to boxModel3, and circuit B boxes boxModel5 to
        // boxModel7.
        boxCircuitA_[u]->setObjectName(QString("boxModel%1").arg(k + 1));
        boxCircuitB_[u] = new QComboBox(group);
        boxCircuitB_[u]->setObjectName(QString("boxModel%1").arg(k + 5));
        layout->addWidget(boxCircuitA_[u], 2, k + 1);
        layout->addWidget(boxCircuitB_[u], 3, k + 1);
    }
    auto* express = new QHBoxLayout;
    auto* tandem = new QPushButton(T("btnXtandem", "Express Tandem"), group);
    tandem->setObjectName("btnXtandem");
    auto* trio = new QPushButton(T("btnXtrio", "Express Trio"), group);
    trio->setObjectName("btnXtrio");
    express->addWidget(tandem);
    express->addWidget(trio);
    express->addStretch(1);
    layout->addLayout(express, 4, 1, 1, 3);
    connect(tandem, &QPushButton::clicked, this, &TfrmIPLV::expressTandem);
    connect(trio, &QPushButton::clicked, this, &TfrmIPLV::expressTrio);
    connect(configurations, &QButtonGroup::idClicked, this,
            [this](int id) { setConfiguration(static_cast<iplv::Configuration>(id)); });
    return group;
}

void TfrmIPLV::build() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(buildPoints());
    left->addWidget(buildChiller());
    left->addStretch(1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(buildModels());
    auto* answers = new QHBoxLayout;
    lblAnswer_ = Label(this, "lblAnswer", QString());
    QFont big = lblAnswer_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblAnswer_->setFont(big);
    lblFan_ = Label(this, "lblFan", QString());
    lblWater_ = Label(this, "lblWater", QString());
    answers->addWidget(lblAnswer_);
    answers->addSpacing(24);
    answers->addWidget(lblFan_);
    answers->addSpacing(24);
    answers->addWidget(lblWater_);
    answers->addStretch(1);
    right->addLayout(answers);
    lblWarnings_ = Label(this, "lblWarnings", QString());
    lblWarnings_->setStyleSheet("color: #b00000");
    lblWarnings_->setWordWrap(true);
    right->addWidget(lblWarnings_);
    theGrid_ = Grid(this, "theGrid");
    expertGrid_ = Grid(this, "expertGrid");
    summaryGrid_ = Grid(this, "summaryGrid");
    // Unlike the other two grids, the summary keeps its header visible, because fillSummary puts
    // its column titles there.
    summaryGrid_->horizontalHeader()->setVisible(true);
    // theGrid_ alone, or expertGrid_ together with summaryGrid_, is made visible by setLogCases.
    right->addWidget(theGrid_);
    right->addWidget(expertGrid_);
    right->addWidget(summaryGrid_, 1);
    right->addStretch(0);

    auto* buttons = new QHBoxLayout;
    chkExpert_ = new QCheckBox(T("chkExpert", "Log Case"), this);
    chkExpert_->setObjectName("chkExpert");
    auto* calc = new QPushButton(T("btnCalc", "Calculate"), this);
    calc->setObjectName("btnCalc");
    // As the default button, Calculate is triggered by Enter.
    calc->setDefault(true);
    auto* log = new QPushButton(T("btnLog", "Open Log"), this);
    log->setObjectName("btnLog");
    auto* excel = new QPushButton(T("btnExcel", "Output to spreadsheet"), this);
    excel->setObjectName("btnExcel");
    auto* close = new QPushButton(T("btnClose", "Close"), this);
    close->setObjectName("btnClose");
    buttons->addWidget(chkExpert_);
    buttons->addStretch(1);
    buttons->addWidget(calc);
    buttons->addWidget(log);
    buttons->addWidget(excel);
    buttons->addWidget(close);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(calc, &QPushButton::clicked, this, &TfrmIPLV::calculate);
    connect(log, &QPushButton::clicked, this, [this] { openLog(); });
    connect(excel, &QPushButton::clicked, this, [this] { exportToFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(chkExpert_, &QCheckBox::toggled, this, &TfrmIPLV::setLogCases);
}

// Every spin box and model combo reaches inputChanged. The configuration radios are left out
// because their button group goes through setConfiguration.
void TfrmIPLV::connectInputs() {
    std::vector<QDoubleSpinBox*> spins = {edCondTemp_, edFanpower_, edMinCond_, edMinTD_,  edDegrade_,
                                          edWleave_,   edWreturn_,  edWaterPDrop_, edSuperheat_, edSubcooling_};
    for (std::size_t k = 0; k < 4; ++k) spins.insert(spins.end(), {edAmbient_[k], edWeight_[k], edEvap_[k]});
    for (QDoubleSpinBox* spin : spins)
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { inputChanged(); });
    for (QComboBox* box : {boxChiller_}) connect(box, &QComboBox::currentIndexChanged, this, [this] { inputChanged(); });
    for (std::size_t k = 0; k < 3; ++k)
        for (QComboBox* box : {boxCircuitA_[k], boxCircuitB_[k]})
            connect(box, &QComboBox::currentIndexChanged, this, [this] { inputChanged(); });
    // The air-flow combo has its own handler. Choosing MinimumDeltaT seeds edMinTD_ with the
    // condensing temperature minus the 100 % ambient, for example 45 − 35 = 10. showing_ is set
    // around setValue, so only the single inputChanged call below runs. While showInputs is
    // setting the index, the seeding is skipped.
    connect(boxFlowtype_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // the minimum difference starts at the full-load one when that control is chosen
        if (!showing_ && index == static_cast<int>(iplv::AirFlow::MinimumDeltaT)) {
            showing_ = true;
            edMinTD_->setValue(edCondTemp_->value() - edAmbient_[0]->value());
            showing_ = false;
        }
        inputChanged();
    });
    connect(radAutomatic_, &QRadioButton::toggled, this, [this] { inputChanged(); });
}

// Keeps a copy of the conditions and takes the refrigerant from the current model, or null when
// there is none. Only TComp candidates are kept, and the current compressor is put first if it was
// not among them. Clears the recorded cases and starts with the plain result grid.
void TfrmIPLV::open(TCModel* current, const std::vector<TCModel*>& candidates, const OperatingConditions& conditions) {
    main_ = conditions;
    refrigerant_ = current != nullptr ? current->refrigerant : nullptr;
    conditions_ = iplv::ChillerConditions(main_, refrigerant_);
    models_.clear();
    for (TCModel* model : candidates)
        if (auto* c = dynamic_cast<TComp*>(model)) models_.push_back(c);
    auto* compressor = dynamic_cast<TComp*>(current);
    if (compressor != nullptr && std::find(models_.begin(), models_.end(), compressor) == models_.end())
        models_.insert(models_.begin(), compressor);
    inputs_ = iplv::OpeningInputs(conditions_, refrigerant_, compressor);
    showing_ = true;
    // Each combo gets "None" at index 0 followed by models_ in order, so combo index i means
    // models_[i − 1]. showing_ stops the index changes caused by clear and addItem from running
    // inputChanged.
    for (std::size_t k = 0; k < 3; ++k)
        for (QComboBox* box : {boxCircuitA_[k], boxCircuitB_[k]}) {
            box->clear();
            box->addItem(T("strNone", "None"));
            for (TComp* c : models_) box->addItem(Q(c->name));
        }
    showing_ = false;
    cases_.clear();
    showInputs();
    clearResults();
    setLogCases(false);
}

// showing_ holds off inputChanged for every setValue below, and refreshEnabling runs once at the
// end. Superheat and subcooling are shown from main_, the values passed to open.
void TfrmIPLV::showInputs() {
    showing_ = true;
    for (std::size_t k = 0; k < 4; ++k) {
        edAmbient_[k]->setValue(inputs_.ambients[k]);
        edWeight_[k]->setValue(inputs_.weights[k]);
        edEvap_[k]->setValue(inputs_.evaporating[k]);
    }
    edCondTemp_->setValue(inputs_.condensing);
    edFanpower_->setValue(inputs_.fanPercent);
    edMinCond_->setValue(inputs_.minimumCondensing);
    boxFlowtype_->setCurrentIndex(static_cast<int>(inputs_.airFlow));
    edMinTD_->setValue(inputs_.minimumDifference);
    edDegrade_->setValue(inputs_.cycling);
    (inputs_.automaticEvaporating ? radAutomatic_ : radManual_)->setChecked(true);
    boxChiller_->setCurrentIndex(static_cast<int>(inputs_.chiller));
    edWleave_->setValue(inputs_.waterLeaving);
    edWreturn_->setValue(inputs_.waterReturn);
    edWaterPDrop_->setValue(inputs_.waterPressureDrop);
    edSuperheat_->setValue(main_.superheat);
    edSubcooling_->setValue(main_.subcooling);
    radConfiguration_[static_cast<std::size_t>(inputs_.configuration)]->setChecked(true);
    // A null model, or one not in models_, maps to 0 ("None"). Any other model maps to its
    // position plus one.
    const auto index = [this](TComp* c) {
        const auto found = std::find(models_.begin(), models_.end(), c);
        return c == nullptr || found == models_.end() ? 0 : static_cast<int>(found - models_.begin()) + 1;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        boxCircuitA_[k]->setCurrentIndex(index(inputs_.circuitA[k]));
        boxCircuitB_[k]->setCurrentIndex(index(inputs_.circuitB[k]));
    }
    showing_ = false;
    refreshEnabling();
}

void TfrmIPLV::readInputs() {
    for (std::size_t k = 0; k < 4; ++k) {
        inputs_.ambients[k] = edAmbient_[k]->value();
        inputs_.weights[k] = edWeight_[k]->value();
        inputs_.evaporating[k] = edEvap_[k]->value();
    }
    inputs_.condensing = edCondTemp_->value();
    inputs_.fanPercent = edFanpower_->value();
    inputs_.minimumCondensing = edMinCond_->value();
    // std::max turns the -1 that an empty combo reports into index 0.
    inputs_.airFlow = static_cast<iplv::AirFlow>(std::max(boxFlowtype_->currentIndex(), 0));
    inputs_.minimumDifference = edMinTD_->value();
    inputs_.cycling = edDegrade_->value();
    inputs_.automaticEvaporating = radAutomatic_->isChecked();
    inputs_.chiller = static_cast<iplv::Chiller>(std::max(boxChiller_->currentIndex(), 0));
    inputs_.waterLeaving = edWleave_->value();
    inputs_.waterReturn = edWreturn_->value();
    inputs_.waterPressureDrop = edWaterPDrop_->value();
    // If no configuration radio is checked, the previous configuration is kept.
    for (std::size_t c = 0; c < 3; ++c)
        if (radConfiguration_[c]->isChecked()) inputs_.configuration = static_cast<iplv::Configuration>(c);
    const auto model = [this](QComboBox* box) {
        const int i = box->currentIndex();
        return i >= 1 && i <= static_cast<int>(models_.size()) ? models_[static_cast<std::size_t>(i - 1)] : nullptr;
    };
    // each circuit's list runs up to its first "None"
    const std::size_t selectors = inputs_.configuration == iplv::Configuration::Single ? 1 : 3;
    inputs_.circuitA = {};
    inputs_.circuitB = {};
    for (std::size_t k = 0; k < selectors; ++k) inputs_.circuitA[k] = model(boxCircuitA_[k]);
    if (inputs_.configuration == iplv::Configuration::TwoCircuits)
        for (std::size_t k = 0; k < 3; ++k) inputs_.circuitB[k] = model(boxCircuitB_[k]);
    // the conditions copy follows the superheat and subcooling
    OperatingConditions changed = main_;
    changed.superheat = edSuperheat_->value();
    changed.subcooling = edSubcooling_->value();
    conditions_ = iplv::ChillerConditions(changed, refrigerant_);
}

void TfrmIPLV::inputChanged() {
    // Returns at once while widgets are being filled from code, so showInputs and similar writes
    // do not recurse into reading half-updated widgets.
    if (showing_) return;
    readInputs();
    refreshEvaporating();
    clearResults();
    refreshEnabling();
}

void TfrmIPLV::refreshEvaporating() {
    // In manual mode the user's evaporating temperatures are left untouched. Without a
    // refrigerant, id 0 is passed to UpdateEvaporating.
    if (!inputs_.automaticEvaporating) return;
    iplv::UpdateEvaporating(inputs_, refrigerant_ != nullptr ? refrigerant_->id : 0);
    showing_ = true;
    for (std::size_t k = 0; k < 4; ++k) edEvap_[k]->setValue(inputs_.evaporating[k]);
    showing_ = false;
}

void TfrmIPLV::refreshEnabling() {
    const bool automatic = inputs_.automaticEvaporating;
    const bool rooftop = inputs_.chiller == iplv::Chiller::Rooftop;
    // In manual mode all four evaporating fields can be edited. In automatic mode they are all
    // disabled, except the 100 % field for a Rooftop chiller. The water temperatures are disabled
    // only when the mode is automatic and the chiller is Rooftop.
    for (std::size_t k = 0; k < 4; ++k) edEvap_[k]->setEnabled(!automatic || (k == 0 && rooftop));
    for (QDoubleSpinBox* water : {edWleave_, edWreturn_}) water->setEnabled(!(automatic && rooftop));
    edMinTD_->setEnabled(inputs_.airFlow == iplv::AirFlow::MinimumDeltaT);
    // the dew pressure the minimum condensing temperature stands for
    QString pressure;
    if (refrigerant_ != nullptr) {
        // Errors are cleared first, so lastError reflects this DewPressure call alone. With no
        // refrigerant, or after an error, the label is left blank.
        refrigerant_->ClearErrors();
        const double p = refrigerant_->DewPressure(inputs_.minimumCondensing);
        if (!refrigerant_->lastError)
            pressure = Q(fmt::format("{:.2f} {} ({})", p, UnitLabel(quantity::SuctionPressure, UnitSystem::SI),
                                     Text("strDewPoint", "Dew Point")));
    }
    lblMinCondPressure_->setText(pressure);
    const bool single = inputs_.configuration == iplv::Configuration::Single;
    const bool two = inputs_.configuration == iplv::Configuration::TwoCircuits;
    for (std::size_t k = 0; k < 3; ++k) {
        // Single blanks the captions for models 2 and 3 and disables their circuit A boxes. The
        // circuit B boxes and caption are enabled only for TwoCircuits.
        lblModel_[k]->setText(single && k > 0 ? QString() : T("strModel", "Model") + QString(" %1").arg(k + 1));
        boxCircuitA_[k]->setEnabled(!single || k == 0);
        boxCircuitB_[k]->setEnabled(two);
    }
    lblCircuitB_->setEnabled(two);
}

// The radio is checked under showing_, and then inputChanged runs once to read the new
// configuration and refresh.
void TfrmIPLV::setConfiguration(iplv::Configuration configuration) {
    showing_ = true;
    radConfiguration_[static_cast<std::size_t>(configuration)]->setChecked(true);
    showing_ = false;
    inputChanged();
}

// The current widgets are read first, so the preset is layered on the user's other values. After
// showInputs, inputChanged reads everything back and recomputes automatic evaporating
// temperatures.
void TfrmIPLV::applyPreset(int index) {
    if (index < 0 || index >= static_cast<int>(iplv::kPresets.size())) return;
    readInputs();
    iplv::ApplyPreset(inputs_, iplv::kPresets[static_cast<std::size_t>(index)]);
    showInputs();
    inputChanged();
}

void TfrmIPLV::expressTandem() {
    // two of model 1 in each circuit
    readInputs();
    // Nothing happens unless a model is chosen in the first circuit A box. For example, model X
    // there gives circuit A {X, X, none, none} and an identical circuit B.
    TComp* first = boxCircuitA_[0]->currentIndex() > 0 ? inputs_.circuitA[0] : nullptr;
    if (first == nullptr) return;
    inputs_.configuration = iplv::Configuration::TwoCircuits;
    inputs_.circuitA = {first, first, nullptr, nullptr};
    inputs_.circuitB = inputs_.circuitA;
    showInputs();
    inputChanged();
}

// Works like expressTandem but with three of model 1 in each circuit: X gives {X, X, X, none} for
// both circuits.
void TfrmIPLV::expressTrio() {
    readInputs();
    TComp* first = boxCircuitA_[0]->currentIndex() > 0 ? inputs_.circuitA[0] : nullptr;
    if (first == nullptr) return;
    inputs_.configuration = iplv::Configuration::TwoCircuits;
    inputs_.circuitA = {first, first, first, nullptr};
    inputs_.circuitB = inputs_.circuitA;
    showInputs();
    inputChanged();
}

// Switches between the plain grid and the expert and summary grids, then redraws the results.
void TfrmIPLV::setLogCases(bool on) {
    if (chkExpert_->isChecked() != on) {
        chkExpert_->setChecked(on);  // comes back here through the signal
        return;
    }
    theGrid_->setVisible(!on);
    expertGrid_->setVisible(on);
    summaryGrid_->setVisible(on);
    showResults();
}

// Resets the outcome but keeps the configuration, so the blank grids have the right columns for
// the current layout. Recorded cases and the summary are kept.
void TfrmIPLV::clearResults() {
    calculated_ = false;
    outcome_ = iplv::Outcome{};
    outcome_.configuration = inputs_.configuration;
    lblAnswer_->clear();
    lblFan_->clear();
    lblWater_->clear();
    lblWarnings_->clear();
    const iplv::Grid blank = iplv::ResultGrid(inputs_.configuration);
    fillGrid(theGrid_, blank);
    fillGrid(expertGrid_, blank);
}

// Reads the widgets directly rather than through inputChanged, so this works even while showing_
// would block inputChanged. The log is written for every run, including failed ones.
void TfrmIPLV::calculate() {
    readInputs();
    refreshEvaporating();
    outcome_ = iplv::Calculate(inputs_, conditions_, refrigerant_);
    calculated_ = true;
    writeLog();
    if (outcome_.errorIsMessage) {
        notice(Q(outcome_.error));
    } else {
        // uneven circuits are worth a word; the calculation went on
        for (const std::string& warning : outcome_.warnings)
            if (warning == "Circuit uneven > 75%") notice(Q(warning));
        // Cases are numbered from 1; for example, with two cases already recorded the new case is
        // number 3. A run whose error is shown as a message adds no case.
        cases_.push_back(iplv::MakeCase(static_cast<int>(cases_.size()) + 1, inputs_, outcome_));
    }
    showResults();
}

void TfrmIPLV::showResults() {
    // The summary is rebuilt even before any calculation, so the case list stays current. The rest
    // needs a result.
    fillSummary();
    if (!calculated_) return;
    const iplv::Grid grid = iplv::ResultGrid(inputs_.configuration, &outcome_);
    fillGrid(chkExpert_->isChecked() ? expertGrid_ : theGrid_, grid);
    lblAnswer_->setText(answerText());
    lblAnswer_->setStyleSheet(outcome_.hasResult ? "color: black" : "color: #c00000");
    // When the error was already shown as a message box, the answer label is left empty.
    if (outcome_.errorIsMessage) lblAnswer_->clear();
    const bool figures = !outcome_.columns.empty();
    lblFan_->setText(figures ? Q(fmt::format("Fan power @ 100% = {:.2f}", outcome_.fanFullLoad)) : QString());
    lblWater_->setText(figures ? Q(fmt::format("Water pump kW = {:.2f}", outcome_.pump)) : QString());
    QStringList warnings;
    for (const std::string& w : outcome_.warnings) warnings << Q(w);
    lblWarnings_->setText(warnings.join("    "));
}

// Row 0 holds the header, so the table has one more row than data.rows. A data row shorter than
// the header leaves its trailing cells empty.
void TfrmIPLV::fillGrid(QTableWidget* table, const iplv::Grid& data) {
    table->clear();
    table->setRowCount(static_cast<int>(data.rows.size()) + 1);
    table->setColumnCount(static_cast<int>(data.header.size()));
    const QColor heading(230, 230, 230);
    for (int c = 0; c < static_cast<int>(data.header.size()); ++c) {
        auto* item = new QTableWidgetItem(Q(data.header[static_cast<std::size_t>(c)]));
        item->setBackground(heading);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(0, c, item);
    }
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        const auto& row = data.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            auto* item = new QTableWidgetItem(Q(row[static_cast<std::size_t>(c)]));
            if (c == 0) item->setBackground(heading);
            else item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row[0] == "Declared COP with water pump" && c > 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table->setItem(r + 1, c, item);
        }
    }
    // the captions as wide as they need, the figures sharing the rest; every row in sight
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int c = 1; c < table->columnCount(); ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // The minimum height fits every row at the 20-pixel default; for example, 9 rows give 9 × 20 +
    // 4 = 184 pixels.
    table->setMinimumHeight(table->rowCount() * table->verticalHeader()->defaultSectionSize() + 4);
}

// Rebuilt from cases_ on every call, one row per recorded case.
void TfrmIPLV::fillSummary() {
    const std::vector<std::string> header = iplv::SummaryHeader();
    summaryGrid_->clear();
    summaryGrid_->setColumnCount(static_cast<int>(header.size()));
    QStringList titles;
    for (const std::string& h : header) titles << Q(h);
    summaryGrid_->setHorizontalHeaderLabels(titles);
    summaryGrid_->setRowCount(static_cast<int>(cases_.size()));
    for (int r = 0; r < static_cast<int>(cases_.size()); ++r) {
        const std::vector<std::string> cells = iplv::SummaryRow(cases_[static_cast<std::size_t>(r)]);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            summaryGrid_->setItem(r, c, new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)])));
    }
    summaryGrid_->resizeColumnsToContents();
}

QString TfrmIPLV::answerText() const {
    return calculated_ ? Q(iplv::AnswerText(inputs_, outcome_)) : QString();
}

QString TfrmIPLV::logPath() const {
    // Without an output folder, the log goes to logs.txt in the current directory.
    const QString folder = folder_ != nullptr ? folder_->folder() : QString(".");
    return folder + "/logs.txt";
}

void TfrmIPLV::writeLog() {
    const IoStatus status = WriteFileSafely(std::filesystem::path(logPath().toStdString()), iplv::LogText(outcome_));
    // A failed write is reported, but the calculation result is still shown.
    if (!status) notice(Q(status.FullText()));
}

// Returns false without a message when no log exists yet. Otherwise it uses the injected
// urlOpener_ if set, or QDesktopServices::openUrl.
bool TfrmIPLV::openLog() {
    const QString path = logPath();
    if (!QFileInfo::exists(path)) return false;
    const UrlOpener opener = urlOpener_ ? urlOpener_ : UrlOpener(&QDesktopServices::openUrl);
    if (opener(QUrl::fromLocalFile(path))) return true;
    notice(T("strNoLogFile", "Unable to open log file"));
    return false;
}

iplv::ExportContext TfrmIPLV::exportContext() const {
    iplv::ExportContext x;
    x.title = ListSheetHeader{}.title;
    x.version = versionLabel_;
    x.date = TodayText();
    x.refrigerantCaption = Text("strREFRIGERANT", "REFRIGERANT");
    x.refrigerant = refrigerant_ != nullptr ? refrigerant_->DisplayName() : std::string();
    x.superheatCaption = Text("lblSuperheat", "Superheat");
    x.subcoolingCaption = Text("lblSubcool", "Subcooling");
    x.superheat = conditions_.superheat;
    x.subcooling = conditions_.subcooling;
    x.configurationCaption = iplv::kConfigurationNames[static_cast<std::size_t>(inputs_.configuration)];
    // Slots beyond the three combos are exported as "None". Model names come from the combo texts,
    // so disabled boxes still export whatever they show.
    for (std::size_t k = 0; k < iplv::kCircuitSlots; ++k) {
        x.modelCaptions[k] = Text("strModel", "Model") + " " + std::to_string(k + 1);
        x.modelsA[k] = k < 3 ? ToStd(boxCircuitA_[k]->currentText()) : Text("strNone", "None");
        x.modelsB[k] = k < 3 ? ToStd(boxCircuitB_[k]->currentText()) : Text("strNone", "None");
    }
    x.logCases = chkExpert_->isChecked();
    return x;
}

bool TfrmIPLV::exportToFile() {
    const QString folder = folder_ != nullptr ? folder_->folder() : QString();
    const QString path = AskSpreadsheetPath(this, folder, savePathAsker_);
    // An empty path means the prompt was cancelled, and nothing is written.
    if (path.isEmpty()) return false;
    // Before any calculation, the blank grid for the current configuration is exported.
    const iplv::Grid grid = calculated_ ? iplv::ResultGrid(inputs_.configuration, &outcome_)
                                        : iplv::ResultGrid(inputs_.configuration);
    const std::string text = iplv::ExportText(exportContext(), inputs_, grid, outcome_, cases_);
    const IoStatus status = WriteFileSafely(std::filesystem::path(path.toStdString()), text);
    if (!status) {
        notice(Q(status.FullText()));
        return false;
    }
    // The folder is told about the path only after a successful write.
    if (folder_ != nullptr) folder_->wrote(path);
    return true;
}

void TfrmIPLV::notice(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // The box goes through dialogRunner_ when one is set; otherwise it runs as a modal dialog.
    if (dialogRunner_) dialogRunner_(box);
    else box.exec();
}

}  // namespace kelvra
