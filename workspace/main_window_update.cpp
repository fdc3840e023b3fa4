// The main window's answers to its frames and tool windows (TfrmUpdate).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>

#include "main_window.hpp"
#include "product_records.hpp"
#include "range_edit.hpp"
#include "refrigerant.hpp"

namespace kelvra {

// When models are being picked automatically, the window switches to manual choice under a pause.
// The capacity field is disabled and the model box shown before the driver picks the model.
void TfrmActivity::selectModel(TCModel* model) {
    if (!driver_ || model == nullptr) return;
    if (driver_->autoSelect()) {
        InputsPause pause;
        radManual_->setChecked(true);
        edCap_->setEnabled(false);
        boxModel_->setVisible(true);
    }
    driver_->pickModel(model);
    driver_->setProjectModified(true);
}

void TfrmActivity::applyConditions(const OperatingConditions& value) {
    if (!driver_) return;
    driver_->applyConditions(value);
    driver_->setProjectModified(true);
    showConditions();
}

void TfrmActivity::refreshConditionInputs() {
    if (driver_) showConditions();
}

void TfrmActivity::resolveConditions() {
    if (driver_) driver_->readConditions();
}

void TfrmActivity::showModelStatus(ModelStatus code) {
    if (driver_) showStatus(driver_->showModelStatus(code));
}

void TfrmActivity::setNavigationHint(const std::string& text) {
    navigationHint_ = text;
    refreshNavigation();
}

// The list always starts empty and stays empty without a driver or refrigerant. A model belongs to
// the family when it points to it, or, when it has no family pointer, when its familyNumber equals
// the family's code.
void TfrmActivity::listCandidates(const TFamily& family, std::vector<TCModel*>& list) {
    list.clear();
    if (!driver_ || driver_->refrigerant() == nullptr) return;
    Trefrigerant* refrigerants[] = {driver_->refrigerant()};
    for (TCModel* model : driver_->listCandidates(refrigerants))
        if (model->family == &family || (model->family == nullptr && model->familyNumber == family.code))
            list.push_back(model);
}

// The refrigerant must already be in the box, matched by the pointer stored with each item.
// Otherwise nothing happens.
void TfrmActivity::selectRefrigerant(Trefrigerant* refrigerant) {
    if (!driver_ || refrigerant == nullptr) return;
    for (int i = 0; i < boxRefrig_->count(); ++i) {
        if (reinterpret_cast<Trefrigerant*>(boxRefrig_->itemData(i).value<quintptr>()) != refrigerant)
            continue;
        {
            // The box index is set under a pause. The driver is changed, and the project marked
            // modified, only when the refrigerant differs from the current one.
            InputsPause pause;
            boxRefrig_->setCurrentIndex(i);
        }
        if (refrigerant != driver_->refrigerant()) {
            driver_->changeRefrigerant(refrigerant);
            driver_->setProjectModified(true);
            showConditions();
        }
        return;
    }
}

// The lock state is stored first so that both refreshes read the new value.
void TfrmActivity::setListLock(bool locked) {
    listLocked_ = locked;
    refreshNavigation();
    refreshPackTools();
}


}  // namespace kelvra
