// The main window's packs, networks and circuit components: the "Choose Pack" button (which opens
// the network window for network units), the "Components" button and their menu items, the
// network panel under the model's title, and the Orda page opened for a component kind.

#include <fmt/format.h>

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "compare_frame.hpp"
#include "components.hpp"
#include "components_window.hpp"
#include "compressor.hpp"
#include "data_store.hpp"
#include "main_window.hpp"
#include "network_window.hpp"
#include "pack_window.hpp"
#include "qt_text.hpp"
#include "range_edit.hpp"
#include "refrigerant.hpp"
#include "running_window.hpp"
#include "status_text.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {
namespace q = quantity;

// Builds and drives the main window's pack, network and components tools. buildPackTools adds the
// buttons and the network group box; refreshPackTools then sets their captions, enabled and
// visible states from availability checks on the driver's mode, candidates and selection. The pack
// and network windows are created on first use with toolOutputs; a components window is made for
// each opening. After each of them closes, the driver recomputes. The network choice (master,
// slave, count) is stored with the refrigerant and supply it was made for, and dropped when either
// changes. openComponentSelection moves to the Orda page and ticks the control families matching a
// component kind.
bool NetworkMode(const SelectionDriver& driver) {
    return driver.activityMode() == ActivityMode::CondensingUnits && driver.hasNetworkFamilies();
}
}  // namespace

void TfrmActivity::buildPackTools() {
    // the buttons under the model's title, and the network panel
    auto* rightLayout = qobject_cast<QVBoxLayout*>(lblModelName_->parentWidget()->layout());
    auto* row = new QHBoxLayout;
    btnPack_ = new QPushButton(T("btnPack", "Choose Pack"), lblModelName_->parentWidget());
    btnPack_->setObjectName("btnPack");
    btnComponents_ = new QPushButton(T("btnComponents", "Components"), lblModelName_->parentWidget());
    btnComponents_->setObjectName("btnComponents");
    btnComponents_->setToolTip(T("hntComponents", "Components"));
    row->addStretch(1);
    row->addWidget(btnPack_);
    row->addWidget(btnComponents_);
    netBox_ = new QGroupBox(T("netBox", "Network"), lblModelName_->parentWidget());
    netBox_->setObjectName("netBox");
    auto* grid = new QGridLayout(netBox_);
    const auto label = [this](const char* name) {
        auto* l = new QLabel(netBox_);
        l->setObjectName(name);
        return l;
    };
    lblMasterName_ = label("lblMasterName");
    lblSlaveName_ = label("lblSlaveName");
    for (QLabel* l : {lblMasterName_, lblSlaveName_}) {
        // The labels' links are activated by mouse. refreshNetworkPanel sets their text as an <a>
        // link, and the handlers below forward the click with true for the master and false for
        // the slaves.
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        l->setToolTip(T("hntNetUnit", "Click to show this unit"));
    }
    connect(lblMasterName_, &QLabel::linkActivated, this, [this] { netUnitClick(true); });
    connect(lblSlaveName_, &QLabel::linkActivated, this, [this] { netUnitClick(false); });
    lblNetCapnum_ = label("lblCapnum");
    lblNetPownum_ = label("lblPownum");
    lblNetCOPnum_ = label("lblCOPnum");
    lblNetError_ = label("lblNetError");
    lblNetError_->setStyleSheet("color: #c00000;");
    grid->addWidget(new QLabel(T("strMaster", "Master"), netBox_), 0, 0);
    grid->addWidget(lblMasterName_, 0, 1);
    grid->addWidget(new QLabel(T("strSlave", "Slave units"), netBox_), 1, 0);
    grid->addWidget(lblSlaveName_, 1, 1);
    const auto caption = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, netBox_);
        l->setObjectName(name);
        return l;
    };
    grid->addWidget(caption("lblNetCapacity", T("litCapacity", "Cooling capacity")), 0, 2);
    grid->addWidget(lblNetCapnum_, 0, 3);
    grid->addWidget(caption("lblNetPower", T("litPower", "Power input")), 1, 2);
    grid->addWidget(lblNetPownum_, 1, 3);
    grid->addWidget(caption("lblNetCOP", T("litCOP", "COP")), 2, 2);
    grid->addWidget(lblNetCOPnum_, 2, 3);
    // The error line spans all four columns. It is shown in place of the three figures when a unit
    // fails.
    grid->addWidget(lblNetError_, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    // The box stays hidden until refreshNetworkPanel finds a complete network choice.
    netBox_->hide();
    if (rightLayout != nullptr) {
        // The button row goes right after the layout's first item, and the network box after the
        // row.
        rightLayout->insertLayout(1, row);
        rightLayout->insertWidget(2, netBox_);
    }
    connect(btnPack_, &QPushButton::clicked, this, &TfrmActivity::btnPackClick);
    connect(btnComponents_, &QPushButton::clicked, this, &TfrmActivity::mnuComponentsClick);

    // the Tools menu's items
    if (QAction* pack = findChild<QAction*>("mnuPack")) connect(pack, &QAction::triggered, this, &TfrmActivity::mnuPackClick);
    // Menu items are looked up by object name. A missing item is simply left unconnected.
    if (QAction* network = findChild<QAction*>("mnuNetwork"))
        connect(network, &QAction::triggered, this, &TfrmActivity::mnuNetworkClick);
    if (QAction* components = findChild<QAction*>("mnuComponents"))
        connect(components, &QAction::triggered, this, &TfrmActivity::mnuComponentsClick);
}

ToolOutputs TfrmActivity::toolOutputs() {
    ToolOutputs outputs;
    outputs.folder = &outputFolder_;
    // The report context is built on each call, so later changes to settings, dealer or project
    // details reach the reports.
    outputs.context = [this]() {
        ReportContext context;
        context.pdfFont = settings_.dealer.pdfFont;
        context.printFont = settings_.dealer.printFont;
        context.dealer = settings_.dealer;
        context.project = details_;
        context.versionLabel = store_->VersionLabel();
        return context;
    };
    // The hooks are copied when toolOutputs is called. The pack and network windows, created once,
    // therefore keep the hooks set before their creation.
    outputs.pathAsker = toolPathAsker_;
    outputs.printDialogRunner = toolPrintRunner_;
    outputs.errorNotice = [this](const QString& text) { notifyError(text); };
    return outputs;
}

void TfrmActivity::setToolOutputHooks(std::function<QString(const QString&, const QString&, bool)> pathAsker,
                                      std::function<bool(QPrinter&)> printDialogRunner) {
    toolPathAsker_ = std::move(pathAsker);
    toolPrintRunner_ = std::move(printDialogRunner);
}

bool TfrmActivity::packAvailable() const {
    if (!driver_) return false;
    const ActivityMode mode = driver_->activityMode();
    // not while the selection list shows a list of its own, nor at a transcritical point
    return (mode == ActivityMode::Compressors || mode == ActivityMode::HeatPumpCompressors) &&
           !driver_->candidates().empty() && !listLocked_ && !driver_->isTranscritical();
}

void TfrmActivity::refreshNavigation() {
    if (btnPrevModel_ == nullptr) return;
    const SelectionList* list = driver_ ? &driver_->list() : nullptr;
    // Navigation is off while the list is locked or shows a comparison.
    const bool usable = list != nullptr && !listLocked_ && !list->isComparison();
    btnPrevModel_->setEnabled(usable && list->hasPrevious());
    btnNextModel_->setEnabled(usable && list->hasNext());
    btnPrevModel_->setToolTip(Caption("hntPrevModel", "Previous model") + Q(navigationHint_));
    btnNextModel_->setToolTip(Caption("hntNextModel", "Next model") + Q(navigationHint_));
}

void TfrmActivity::moveInList(bool next) {
    if (!driver_ || listLocked_ || frameCompare_ == nullptr) return;
    // one way through the list: the selection list's own buttons
    next ? frameCompare_->btnNextClick() : frameCompare_->btnPreviousClick();
    refreshNavigation();
}

bool TfrmActivity::networkAvailable() const {
    return driver_ && NetworkMode(*driver_) && driver_->refrigerant() != nullptr && driver_->supply() != nullptr;
}

bool TfrmActivity::componentsAvailable() const {
    if (!driver_ || driver_->selectedModel() == nullptr) return false;
    const int m = ToInt(driver_->activityMode());
    // Numeric modes 0 to 2, 7 and 8 have components, and only when a model is selected.
    return m <= 2 || m == 7 || m == 8;
}

void TfrmActivity::refreshPackTools() {
    if (btnPack_ == nullptr) return;
    const bool network = driver_ && NetworkMode(*driver_);
    btnPack_->setText(network ? T("btnNetwork", "Configure Network Condensing Units") : T("btnPack", "Choose Pack"));
    btnPack_->setEnabled(network ? networkAvailable() : packAvailable());
    // In modes 0 to 2 the pack button stays visible even when disabled. In network mode it becomes
    // the network button.
    btnPack_->setVisible(network || (driver_ && ToInt(driver_->activityMode()) <= 2));
    btnComponents_->setEnabled(componentsAvailable());
    btnComponents_->setVisible(componentsAvailable() || (driver_ && ToInt(driver_->activityMode()) <= 2));
    if (QAction* pack = findChild<QAction*>("mnuPack")) pack->setEnabled(packAvailable());
    if (QAction* net = findChild<QAction*>("mnuNetwork")) net->setEnabled(networkAvailable());
    if (QAction* components = findChild<QAction*>("mnuComponents")) components->setEnabled(componentsAvailable());
    // The network panel and navigation are refreshed on every tool refresh.
    if (driver_) refreshNetworkPanel(*driver_);
    refreshNavigation();
}

void TfrmActivity::btnPackClick() {
    if (driver_ && NetworkMode(*driver_))
        mnuNetworkClick();
    else
        mnuPackClick();
}

void TfrmActivity::mnuPackClick() {
    if (!packAvailable()) return;
    SelectionDriver& driver = *driver_;
    if (packWindow_ == nullptr) {
        packWindow_ = new TfrmPack(this, driver.store(), toolOutputs());
        packWindow_->setRunningCostOpener([this](TComp* compressor, int count, const OperatingConditions& c, double load) {
            // The running-cost window is opened with the pack's compressor, count, conditions and
            // load.
            runRunningWindow([&](TfrmRunning& window) { window.openPack(compressor, count, c, load); });
        });
    }
    packWindow_->open(driver.unitSystem(), driver.activityMode(), driver.candidates(), driver.conditions());
    runDialog(*packWindow_);
    // Components follow only when the pack window asked for them and the pack holds entries.
    if (packWindow_->componentsRequested() && !packWindow_->pack().empty()) {
        // the valves are sized for the pack's evaporator duty: its cooling capacity, also in
        // the heat-pump compressor mode where the pack itself is compared by heating capacity
        const packs::Tpack pack = packWindow_->pack();
        double cooling = 0;
        // Cooling duty is the sum of count times each model's cooling capacity. Two units of 10 kW
        // and one of 5 kW give 25 kW. The circuit itself is set up for the first entry's model.
        for (const packs::PackEntry& entry : pack.entries()) cooling += entry.count * entry.model->Result(q::CoolingCapacity);
        openComponents(*pack.entries().front().model, driver.conditions(), driver.activityMode(), cooling);
    }
    // the pack's reports and the running cost rated the candidates again
    driver.recompute();
}

void TfrmActivity::mnuNetworkClick() {
    if (!networkAvailable()) return;
    SelectionDriver& driver = *driver_;
    if (networkWindow_ == nullptr) {
        networkWindow_ = new TfrmNetPack(this, driver.store(), toolOutputs());
        networkWindow_->setRunningCostOpener([this](Tunit* master, Tunit* slave, int slaves, const OperatingConditions& c) {
            runRunningWindow([&](TfrmRunning& window) { window.openNetwork(master, slave, slaves, c); });
        });
    }
    networkWindow_->open(driver.refrigerant(), driver.supply(), driver.conditions(), driver.unitSystem());
    // The network inputs are taken over only when the dialog is accepted.
    if (runDialog(*networkWindow_) == QDialog::Accepted) {
        // the network inputs belong to the project: written into the main record
        OperatingConditions c = driver.conditions();
        const OperatingConditions& chosen = networkWindow_->conditions();
        // The comparison is made before the copy. Only these six network fields come from the
        // window; the rest of c keeps the driver's values.
        const bool changed = c.totalNetworkCapacity != chosen.totalNetworkCapacity || c.baseLoad != chosen.baseLoad ||
                             c.capacitySteps != chosen.capacitySteps || c.networkUnitCount != chosen.networkUnitCount ||
                             c.networkKind != chosen.networkKind || c.useBase != chosen.useBase;
        c.totalNetworkCapacity = chosen.totalNetworkCapacity;
        c.baseLoad = chosen.baseLoad;
        c.capacitySteps = chosen.capacitySteps;
        c.networkUnitCount = chosen.networkUnitCount;
        c.networkKind = chosen.networkKind;
        c.useBase = chosen.useBase;
        // Accepting unchanged inputs leaves the conditions and the project's modified flag alone.
        if (changed) {
            driver.applyConditions(c);
            driver.setProjectModified(true);
        }
        // The chosen units are stored even when the inputs did not change. They are stamped with
        // the refrigerant and supply they belong to.
        netMaster_ = networkWindow_->chosenMaster();
        netSlave_ = networkWindow_->chosenSlave();
        netSlaves_ = networkWindow_->chosenSlaveCount();
        netRefrigerant_ = driver.refrigerant();
        netSupply_ = driver.supply();
    }
    // the window rated the groups' units at its own copy of the point
    driver.recompute();
    refreshNetworkPanel(driver);
}

void TfrmActivity::refreshNetworkPanel(const SelectionDriver& driver) {
    if (netBox_ == nullptr) return;
    if (!NetworkMode(driver)) {
        netBox_->hide();
        return;
    }
    // a choice of another refrigerant or supply does not belong to this point
    if (netMaster_ != nullptr && (netRefrigerant_ != driver.refrigerant() || netSupply_ != driver.supply()))
        netMaster_ = netSlave_ = nullptr;
    // A choice without both units or with fewer than one slave counts as none.
    if (netMaster_ == nullptr || netSlave_ == nullptr || netSlaves_ < 1) {
        netMaster_ = netSlave_ = nullptr;
        netSlaves_ = 0;
        netBox_->hide();
        return;
    }
    // both units at the current point: they need not be among the candidates
    netMaster_->EvaluateGuarded(driver.conditions(), ActivityMode::CondensingUnits);
    netSlave_->EvaluateGuarded(driver.conditions(), ActivityMode::CondensingUnits);
    // The unit text is HTML-escaped before being wrapped in the link.
    const auto link = [](const QString& text) { return QString("<a href=\"unit\">%1</a>").arg(text.toHtmlEscaped()); };
    lblMasterName_->setText(link(Q(netMaster_->name)));
    lblSlaveName_->setText(link(QString::number(netSlaves_) + " x " + Q(netSlave_->name)));
    const UnitSystem units = driver.unitSystem();
    // A negative status from either unit shows the error line instead of the figures.
    const bool failed = netMaster_->Status() < 0 || netSlave_->Status() < 0;
    for (const char* name : {"lblNetCapacity", "lblNetPower", "lblNetCOP"})
        if (auto* caption = netBox_->findChild<QLabel*>(name)) caption->setVisible(!failed);
    for (QLabel* value : {lblNetCapnum_, lblNetPownum_, lblNetCOPnum_}) value->setVisible(!failed);
    lblNetError_->setVisible(failed);
    if (failed) {
        // When both units fail, the master's status is reported.
        const Tunit& bad = netMaster_->Status() < 0 ? *netMaster_ : *netSlave_;
        lblNetError_->setText(T("strError", "Error") + " : " + Q(statusWords(bad.Status(), ActivityMode::CondensingUnits, false)));
    } else {
        // Totals are the master's figure plus the slave count times the slave's figure. A 20 kW
        // master with 3 slaves of 15 kW gives 65 kW.
        const double capacity = netMaster_->Result(q::CoolingCapacity) + netSlaves_ * netSlave_->Result(q::CoolingCapacity);
        const double power = netMaster_->Result(q::PowerInput) + netSlaves_ * netSlave_->Result(q::PowerInput);
        const double shownCapacity = ToDisplay(q::CoolingCapacity, units, capacity);
        const double shownPower = ToDisplay(q::PowerInput, units, power);
        // Adding 0.0 turns a negative zero into positive zero, so "-0.00" is not printed.
        lblNetCapnum_->setText(Q(fmt::format("{:.2f} {}", shownCapacity + 0.0, UnitLabel(q::CoolingCapacity, units))));
        lblNetPownum_->setText(Q(fmt::format("{:.2f} {}", shownPower + 0.0, UnitLabel(q::PowerInput, units))));
        // COP is the ratio of the shown figures, and 0.00 when the shown power is zero.
        lblNetCOPnum_->setText(Q(fmt::format("{:.2f}", shownPower != 0 ? shownCapacity / shownPower : 0.0)));
    }
    netBox_->show();
}

void TfrmActivity::netUnitClick(bool master) {
    if (!driver_ || !NetworkMode(*driver_)) return;
    Tunit* unit = master ? netMaster_ : netSlave_;
    // A network unit is selected directly and need not be among the candidates.
    if (unit != nullptr) selectModel(unit);
}

void TfrmActivity::mnuComponentsClick() {
    if (!componentsAvailable()) return;
    SelectionDriver& driver = *driver_;
    // With no capacity given, the circuit is set up from the selected model alone.
    openComponents(*driver.selectedModel(), driver.conditions(), driver.activityMode(), std::nullopt);
    driver.recompute();
}

void TfrmActivity::openComponents(TCModel& model, const OperatingConditions& conditions, ActivityMode mode,
                                  std::optional<double> capacity) {
    TfrmComponents window(this, *store_, toolOutputs());
    window.setDialogRunner([this](QDialog& dialog) { return runDialog(dialog); });
    // The switched-off state of the notice is carried from one components window to the next
    // through ordaNoticeOff_.
    window.setNoticeSwitchedOff(ordaNoticeOff_);
    window.open(SetUpCircuit(*store_, model, conditions, mode, driver_->unitSystem(), capacity));
    runDialog(window);
    ordaNoticeOff_ = window.noticeSwitchedOff();
    // A request carries a component kind and a required value. It moves the window to the
    // selection of that kind.
    if (const auto request = window.ordaRequest()) openComponentSelection(request->first, request->second);
}

void TfrmActivity::openComponentSelection(char kind, double required) {
    if (!driver_) return;
    SelectionDriver& driver = *driver_;
    // the Orda page first (the family-page change runs), then only the families of the kind
    pgFamilies_->setCurrentIndex(static_cast<int>(FamilyPage::Orda));
    // Both the page widget and the driver move to Orda.
    driver.changeFamilyPage(FamilyPage::Orda);
    for (const auto& family : store_->Families())
        if (family->kind == TFamily::kControls && driver.families()[FamilyPage::Orda].Contains(family->code))
            driver.tickFamily(*family, false);
    const auto matches = [&](const TFamily& family) {
        // The category is rounded first, so 2.6 counts as 3 and matches 'S'. Categories below 3
        // match 'E' or 'T'.
        const int category = static_cast<int>(std::lround(family.category));
        if (category < 3) return kind == 'E' || kind == 'T';
        if (category == 3) return kind == 'S';
        if (family.subLetter == kind) return true;
        // our catalogue names the kind on the family's controls rather than its letter
        for (const auto& valve : store_->Valves())
            if (valve->family == &family && valve->TypeLetter() == kind) return true;
        return false;
    };
    for (const auto& family : store_->Families())
        if (family->kind == TFamily::kControls && matches(*family)) driver.tickFamily(*family, true);
    layoutForMode();
    // The family lists are re-ticked after the layout so that they show the new ticks.
    tickFamilyLists();
    // the sections of the ticked families open
    for (int s = 0; s < lstOrda_->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = lstOrda_->topLevelItem(s);
        bool ticked = false;
        // A section opens when any of its entries is checked.
        for (int i = 0; i < section->childCount(); ++i) ticked = ticked || section->child(i)->checkState(0) == Qt::Checked;
        section->setExpanded(ticked);
    }
    // the selection list, and the required value
    for (int i = 0; i < pgResults_->count(); ++i)
        if (pgResults_->widget(i) == frameCompare_ || pgResults_->widget(i)->isAncestorOf(frameCompare_)) pgResults_->setCurrentIndex(i);
    // the kind's pressure settings, and with a value the requirement chosen by capacity
    OperatingConditions c = KindConditions(driver.conditions(), kind, driver.conditions().capacity);
    // Only a positive required value replaces the capacity and switches to selecting by capacity.
    if (required > 0) {
        c.capacity = required;
        {
            InputsPause pause;
            // The radio is set under a pause, so its click handler does nothing here; the driver
            // is switched directly after the conditions apply.
            radCapacity_->setChecked(true);
        }
    }
    driver.applyConditions(c);
    if (required > 0) driver.chooseByCapacity();
    // The layout runs again so that the panel shows the applied conditions and choice.
    layoutForMode();
}

}  // namespace kelvra
