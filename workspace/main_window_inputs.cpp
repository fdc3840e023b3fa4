// The main window's inputs: refrigerant, supply, required capacity, the choice radios and the
// model box, the mode and the unit system, each handed to the selection driver.

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

#include "compare_frame.hpp"
#include "conditions_form.hpp"
#include "conditions_panel.hpp"
#include "data_store.hpp"
#include "envelope_frame.hpp"
#include "heat_pump.hpp"
#include "heat_pump_diagram.hpp"
#include "language_table.hpp"
#include "main_window.hpp"
#include "qt_text.hpp"
#include "range_edit.hpp"
#include "result_rows.hpp"
#include "running_state.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

namespace kelvra {

namespace q = quantity;

// Mirrors the selection driver's state into the window's input widgets and passes user edits back
// to it. The fill methods and showConditions rebuild their widgets from the driver under an
// InputsPause. The change handlers return early unless InputsLive(), ignore a choice equal to the
// driver's current one, and call the matching driver change method. Combo items carry the address
// of their refrigerant, supply or model object as a quintptr, which the handlers cast back. A mode
// change goes through layoutForMode, which ends by refreshing the conditions, the supply box, the
// units panel and the notes.
void TfrmActivity::fillRefrigerantBox() {
    InputsPause pause;
    boxRefrig_->clear();
    for (const auto& refrigerant : store_->Refrigerants()) {
        boxRefrig_->addItem(Q(refrigerant->DisplayName()),
                            QVariant::fromValue(reinterpret_cast<quintptr>(refrigerant.get())));
        // The driver's current refrigerant becomes the selected row. If none matches, the box
        // keeps the first item, which Qt selects on the first addItem into the emptied box.
        if (refrigerant.get() == driver_->refrigerant())
            boxRefrig_->setCurrentIndex(boxRefrig_->count() - 1);
    }
}

void TfrmActivity::fillSupplyBox() {
    InputsPause pause;
    rad60_->setChecked(driver_->frequency() == 60);
    // Any frequency other than 60 shows as 50 Hz, so an unset 0 checks rad50_.
    rad50_->setChecked(driver_->frequency() != 60);
    boxSupply_->clear();
    // The choices depend on the driver's frequency, which is why radFrequencyClick refills this
    // box after changing it.
    for (const TSupply* supply : driver_->supplyChoices()) {
        boxSupply_->addItem(Q(supply->name), QVariant::fromValue(reinterpret_cast<quintptr>(supply)));
        if (supply == driver_->supply()) boxSupply_->setCurrentIndex(boxSupply_->count() - 1);
    }
}

// Lays the panel out for the mode and rebuilds the candidates.
void TfrmActivity::layoutForMode() {
    {
        InputsPause pause;
        const ActivityMode mode = driver_->activityMode();
        for (QAction* action : modeActions_->actions())
            action->setChecked(action->data().toInt() == ToInt(mode));
        // the controls are rated without an electrical supply
        const bool supplies = mode != ActivityMode::ExpansionValves && mode != ActivityMode::SolenoidValves &&
                              mode != ActivityMode::HeadPressureControls && mode != ActivityMode::FilterDriers;
        // Both radios and the supply box are cast to QWidget* so the initializer list has a single
        // element type.
        for (QWidget* w : {static_cast<QWidget*>(rad50_), static_cast<QWidget*>(rad60_), static_cast<QWidget*>(boxSupply_)})
            w->setVisible(supplies);
        pgFamilies_->setCurrentIndex(static_cast<int>(familyPageFor(mode)));
        frameConditions_->releaseStandardButtons();
        // the tabs each mode shows: no envelope for the controls, no technical data or
        // accessories for heat pumps, drawings, motor codes and notes only for compressors and
        // condensing units
        const auto tabOf = [this](QWidget* widget) {
            // Climbs the parent chain until it reaches a page of pgResults_. It yields -1 when the
            // widget sits on no tab.
            while (widget != nullptr && pgResults_->indexOf(widget) < 0)
                widget = widget->parentWidget();
            return widget != nullptr ? pgResults_->indexOf(widget) : -1;
        };
        const int m = ToInt(mode);
        // Tab visibility goes by the numeric mode: 0 to 2 get drawings, motor codes and notes, and
        // 3 to 6 count as controls. Reordering ActivityMode therefore changes which tabs show.
        const bool controls = m >= 3 && m <= 6;
        pgResults_->setTabVisible(drawingTab_, m <= 2);
        pgResults_->setTabVisible(tabOf(frameEnv_), !controls);
        pgResults_->setTabVisible(tabOf(techGrid_), !IsHeatPumpMode(mode));
        pgResults_->setTabVisible(tabOf(accessGrid_), !IsHeatPumpMode(mode));
        pgResults_->setTabVisible(tabOf(motorGrid_), m <= 2);
        pgResults_->setTabVisible(tabOf(notesBrowser_), m <= 2);
    }
    // This runs after the block above closes, so the pause has ended before the driver rebuilds.
    // Each refill below takes its own pause.
    driver_->layoutForMode();
    showConditions();
    fillSupplyBox();
    showUnitsPanel();
    loadNotes();
}

void TfrmActivity::showConditions() {
    InputsPause pause;
    frameConditions_->showConditions();
    const ConditionsForm form({driver_->activityMode(), driver_->unitSystem(),
                               driver_->refrigerant(), driver_->isTranscritical()});
    // The form turns the stored requirement into the caption, range, step and value for the
    // current unit system and refrigerant.
    const CapacityView capacity = form.capacity(driver_->conditions());
    radCapacity_->setText(Q(capacity.caption));
    radCapacity_->setToolTip(Q(capacity.hint));
    edCap_->setDecimals(capacity.decimals);
    edCap_->setSingleStep(capacity.step);
    edCap_->setAllowed(capacity.minimum, capacity.maximum);
    edCap_->setValue(capacity.value);
    // The editor is editable only while the driver selects by capacity.
    edCap_->setEnabled(driver_->autoSelect());
}

void TfrmActivity::edCapChange(double value) {
    if (!InputsLive()) return;
    if (!edCap_->inRange(value)) {
        // kept as typed, in red; nothing is computed from it
        const QuantityCode code = driver_->activityMode() == ActivityMode::SolenoidValves
                                      ? q::PressureDifference
                                      : q::CoolingCapacity;
        // For solenoid valves the required value is a pressure difference, so the range message
        // carries that unit label instead of capacity.
        driver_->rejectInput(ToStd(edCap_->rangeText(Q(UnitLabel(code, driver_->unitSystem())))));
        return;
    }
    const ConditionsForm form({driver_->activityMode(), driver_->unitSystem(),
                               driver_->refrigerant(), driver_->isTranscritical()});
    // The shown value is converted back from the display unit before the driver stores it.
    driver_->changeRequiredCapacity(form.capacityFromDisplay(value));
    driver_->setProjectModified(true);
}

void TfrmActivity::boxRefrigChange(int index) {
    if (!InputsLive() || index < 0) return;
    auto* refrigerant = reinterpret_cast<Trefrigerant*>(boxRefrig_->itemData(index).value<quintptr>());
    if (refrigerant == nullptr || refrigerant == driver_->refrigerant()) return;
    driver_->changeRefrigerant(refrigerant);
    // Conditions are redisplayed because the form that sets the capacity range is built with the
    // refrigerant.
    showConditions();
}

void TfrmActivity::radFrequencyClick() {
    if (!InputsLive()) return;
    const int hertz = rad60_->isChecked() ? 60 : 50;
    if (hertz == driver_->frequency()) return;
    driver_->changeFrequency(hertz);
    // The supply choices depend on the frequency, so the box is refilled.
    fillSupplyBox();
}

void TfrmActivity::boxSupplyChange(int index) {
    if (!InputsLive() || index < 0) return;
    const auto* supply = reinterpret_cast<const TSupply*>(boxSupply_->itemData(index).value<quintptr>());
    if (supply == nullptr || supply == driver_->supply()) return;
    driver_->changeSupply(supply);
}

void TfrmActivity::setActivityMode(ActivityMode mode) {
    if (!driver_ || mode == driver_->activityMode()) return;
    // The family page is switched before the driver learns of the mode.
    pgFamilies_->setCurrentIndex(static_cast<int>(familyPageFor(mode)));
    // The mode is checked again after the page switch. The driver is changed and relaid unless
    // inputs are live and the mode already equals mode.
    if (!InputsLive() || driver_->activityMode() != mode) {
        driver_->changeMode(mode);
        layoutForMode();
    }
}

void TfrmActivity::radCapacityClick() {
    if (!InputsLive()) return;
    driver_->chooseByCapacity();
    edCap_->setEnabled(true);
    boxModel_->setVisible(false);
}

void TfrmActivity::radManualClick() {
    if (!InputsLive()) return;
    driver_->chooseByHand();
    edCap_->setEnabled(false);
    // The model box appears only when there are candidates to pick from.
    boxModel_->setVisible(!driver_->candidates().empty());
}

void TfrmActivity::boxModelChange(int index) {
    if (!InputsLive() || index < 0) return;
    auto* model = reinterpret_cast<TCModel*>(boxModel_->itemData(index).value<quintptr>());
    if (model != nullptr) driver_->selectModel(model);
}

void TfrmActivity::setUnitSystem(UnitSystem units) {
    if (!driver_) return;
    for (QAction* action : unitActions_->actions())
        action->setChecked(action->data().toInt() == ToInt(units));
    // The menu checks are set first. showConditions and showUnitsPanel then redraw in the new
    // units.
    driver_->changeUnits(units);
    showConditions();
    showUnitsPanel();
}

void TfrmActivity::showUnitsPanel() {
    QString name;
    switch (driver_->unitSystem()) {
        case UnitSystem::Imperial: name = T("mnuImperial", "&Imperial"); break;
        case UnitSystem::Kcal: name = T("mnuKcal", "&kcal"); break;
        default: name = T("mnuSI", "&SI"); break;
    }
    // The ampersand accelerator markers of the menu captions are stripped for the plain label.
    name.remove('&');
    QString units = T("mnuUnits", "&Units");
    units.remove('&');
    lblUnits_->setText(units + ": " + name + "    " + T("strDataChange", "Data subject to change"));
}

}  // namespace kelvra
