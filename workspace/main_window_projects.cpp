// Project files from the main window: new, load, save and save as, and the question about
// unsaved changes.

#include <QAction>
#include <QFileDialog>
#include <QRadioButton>

#include "compare_frame.hpp"
#include "conditions_form.hpp"
#include "conditions_panel.hpp"
#include "data_store.hpp"
#include "envelope_frame.hpp"
#include "heat_pump.hpp"
#include "heat_pump_diagram.hpp"
#include "file_names.hpp"
#include "startup_choices.hpp"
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

void TfrmActivity::updateCaption() {
    setWindowTitle(Q(ProjectCaption(projectFile_)));
}

// Builds the record that is written to disk from the project details, the driver's state and the
// language and help settings. The refrigerant and power supply come from the selected model when
// it has them, and otherwise from the driver's current choice. For example, a selected model with
// no refrigerant of its own falls back to driver_->refrigerant(). Only the compressor, condensing
// unit and Orda family pages are copied into the record.
ProjectRecord TfrmActivity::currentProject() const {
    ProjectRecord project;
    project.details = details_;
    project.conditions = driver_->conditions();
    project.mode = driver_->activityMode();
    project.help = settings_.help;
    project.language = settings_.language;
    project.units = driver_->unitSystem();
    const TCModel* model = driver_->selectedModel();
    const Trefrigerant* refrigerant =
        model && model->refrigerant ? model->refrigerant : driver_->refrigerant();
    if (refrigerant) project.refrigerant = refrigerant->name;
    const TSupply* supply = model && model->supply ? model->supply : driver_->supply();
    if (supply) project.powerSupply = supply->id;
    project.compressorFamilies = driver_->families()[FamilyPage::Compressors];
    project.condensingUnitFamilies = driver_->families()[FamilyPage::CondensingUnits];
    project.controlsFamilies = driver_->families()[FamilyPage::Orda];
    if (model) project.modelName = model->name;
    return project;
}

// Returns false, with the file name and the modified flag left as they were, when there is no
// driver or SaveProjectFile reports an error. That way a failed save does not pass for a
// successful one and can be tried again.
bool TfrmActivity::saveProject(const std::filesystem::path& file) {
    if (!driver_) return false;
    const IoStatus status = SaveProjectFile(file, currentProject());
    if (!status) {
        notifyError(Q(status.FullText()));
        return false;
    }
    // The file name is stored before updateCaption, because the caption is made from projectFile_.
    projectFile_ = file;
    driver_->setProjectModified(false);
    updateCaption();
    return true;
}

// The present project is handed to ReadProjectFile along with the file. On a read error the error
// is shown and nothing in the window changes.
bool TfrmActivity::loadProject(const std::filesystem::path& file) {
    if (!driver_) return false;
    const ProjectLoad load = ReadProjectFile(file, currentProject());
    if (!load.status) {
        notifyError(Q(load.status.FullText()));
        return false;
    }
    const ProjectRecord& project = load.project;
    SelectionDriver::Setup setup;
    setup.mode = project.mode;
    setup.unitSystem = project.units;
    setup.conditions = project.conditions;
    // A refrigerant name that the store does not know keeps the driver's current refrigerant
    // rather than leaving none.
    setup.refrigerant = store_->FindRefrigerantByName(project.refrigerant);
    if (setup.refrigerant == nullptr) setup.refrigerant = driver_->refrigerant();
    // A project without a power supply asks for supply id 1. FindSupply may still return null, and
    // the later steps check for that.
    setup.supply = store_->FindSupply(project.powerSupply.value_or(1));
    // The setup starts from the driver's present families, so pages that the project does not
    // store keep their ticks. Only the three stored pages are replaced.
    setup.families = driver_->families();
    setup.families[FamilyPage::Compressors] = project.compressorFamilies;
    setup.families[FamilyPage::CondensingUnits] = project.condensingUnitFamilies;
    setup.families[FamilyPage::Orda] = project.controlsFamilies;
    setup.autoSelect = driver_->autoSelect();
    // the project's language and help, when they are installed (names without regard to case),
    // before anything is shown in them
    if (!project.language.empty() && !EqualIgnoringCase(project.language, settings_.language)) {
        if (const auto found = FindFileIgnoringCase(folders_.installation, project.language)) {
            const std::string previous = settings_.language;
            // The name is stored as it was found on disk, so its case matches the installed file.
            // The old language is passed to changeLanguage.
            settings_.language = found->filename().string();
            changeLanguage(previous);
        }
    }
    if (!project.help.empty()) {
        // Only the stem of the saved help name is compared with the installed sets, but the full
        // saved name is what gets stored.
        const std::string set = std::filesystem::path(project.help).stem().string();
        for (const std::string& installed : HelpSets(folders_.installation))
            if (EqualIgnoringCase(installed, set)) settings_.help = project.help;
    }
    details_ = project.details;
    {
        // Everything that refills the boxes and lists happens under this pause, so those widget
        // changes are not taken as user edits.
        InputsPause pause;
        driver_->setUp(setup);
        // A supply above 54 Hz means 60 Hz, and anything else, including no supply, means 50 Hz.
        // For example, a 60 Hz supply gives 60 and a 50 Hz supply gives 50.
        driver_->changeFrequency(setup.supply && setup.supply->frequency > 54 ? 60 : 50);
        driver_->rebuildSupplyBox(setup.supply ? setup.supply->id : 1, false);
        fillRefrigerantBox();
        tickFamilyLists();
    }
    layoutForMode();
    // the saved model is shown again, whichever way models are being chosen
    if (!project.modelName.empty()) {
        // The first candidate whose name matches is selected. If none matches, no model is picked
        // here.
        for (TCModel* model : driver_->candidates())
            if (model->name == project.modelName) {
                driver_->selectModel(model);
                break;
            }
    }
    setUnitSystem(project.units);
    projectFile_ = file;
    // The modified flag is cleared only after every change above, so a freshly loaded project
    // reads as unsaved-free.
    driver_->setProjectModified(false);
    updateCaption();
    return true;
}

// Returns true when the caller may go on. The question is asked only when a project file exists
// and the driver reports changes, so a project that was never saved is not asked about. Yes
// returns the result of the save, so a failed save stops the caller. No goes on without saving,
// and Cancel stops.
bool TfrmActivity::askAboutProject() {
    if (!driver_ || projectFile_.empty() || !driver_->projectModified()) return true;
    const std::string text = SaveProjectQuestion(ToStd(mnuSaveProject_->text()), details_.project, projectFile_);
    const auto answer = question_(Q(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return saveProject(projectFile_);
    return true;
}

void TfrmActivity::mnuFileNewClick() {
    if (!askAboutProject()) return;
    // the customer goes; place, currency and prices stay
    details_.ClearForNewProject();
    projectFile_.clear();
    setWindowTitle(T("strSelect", "Kelvra 7.7"));
    mnuCustomerClick();
}

void TfrmActivity::mnuFileOpenClick() {
    if (!askAboutProject()) return;
    // A cancelled dialog returns an empty string, and then nothing is loaded.
    const QString file = QFileDialog::getOpenFileName(this, QString(), Q(folders_.user.string()),
                                                      "Project files (*.kvj)");
    if (!file.isEmpty()) loadProject(ToStd(file));
}

void TfrmActivity::mnuFileSaveClick() {
    // A project with no file yet goes straight to Save As. Otherwise the user confirms with Yes or
    // No before the file is overwritten.
    if (projectFile_.empty()) {
        mnuFileSaveAsClick();
        return;
    }
    const std::string text = SaveProjectQuestion(ToStd(mnuSaveProject_->text()), details_.project, projectFile_);
    if (question_(Q(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        saveProject(projectFile_);
}

void TfrmActivity::mnuFileSaveAsClick() {
    QFileDialog dialog(this, QString(), Q(folders_.user.string()), "Project files (*.kvj)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".kvj" added.
    dialog.setDefaultSuffix("kvj");
    // A cancelled dialog, or one with no file chosen, saves nothing.
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    saveProject(ToStd(dialog.selectedFiles().front()));
}

}  // namespace kelvra
