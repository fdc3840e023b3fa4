/*
 * Carries out the heat pump file commands through the keeper that wraps the data store: loading at
 * start-up, opening, saving, saving under a new name and running the administration step. User
 * interaction goes through the Hooks callbacks, and each command skips any step whose hook is
 * empty. Commands that replace or edit the heat pumps call release before the change and reload
 * after it. askToSave guards opening when the keeper reports unsaved changes.
 */
#include "heat_pump_commands.hpp"

#include <QFileDialog>
#include <QTimer>

#include "language_texts.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

}  // namespace

HeatPumpCommands::HeatPumpCommands(TdataStore& store, std::filesystem::path userFolder, QWidget* parent,
                                   Hooks hooks)
    : keeper_(store), userFolder_(std::move(userFolder)), parent_(parent), hooks_(std::move(hooks)) {
    // Without an injected chooser the Qt file dialog is used. The lambda captures this, so the
    // object must stay at the same address while the hook can run.
    if (!hooks_.chooseFile) hooks_.chooseFile = [this](bool save) { return defaultChooseFile(save); };
}

std::filesystem::path HeatPumpCommands::defaultChooseFile(bool save) {
    const QString folder = Q(userFolder_.string());
    const QString filter = T("strHPFilter", "Heat pump files") + " (*.zqv *.ZQV)";
    QFileDialog dialog(parent_, QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("ZQV");
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling gives an empty path, which every caller treats as a reason to do nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

void HeatPumpCommands::loadAtStartUp(const std::string& setting) {
    // Nothing can hold a heat pump yet: no release or reload.
    const UserHeatPumpLoad load = keeper_.LoadAtStartUp(setting);
    // Nothing more is needed on success or when there is no error hook.
    if (load.ok() || !hooks_.error) return;
    // Told once the window is up and its event loop runs, not from inside its construction.
    QTimer::singleShot(0, parent_, [error = hooks_.error, text = Q(load.error)] { error(text); });
}

void HeatPumpCommands::openFile() {
    if (!askToSave()) return;
    const std::filesystem::path file = hooks_.chooseFile ? hooks_.chooseFile(false) : std::filesystem::path();
    if (file.empty()) return;
    // release runs only after a file was chosen, so cancelling leaves the current heat pumps in
    // place. reload runs even after a failed open, so the views match whatever the keeper now
    // holds.
    if (hooks_.release) hooks_.release();
    const UserHeatPumpLoad load = keeper_.Open(file);
    if (!load.ok() && hooks_.error) hooks_.error(Q(load.error));
    if (hooks_.reload) hooks_.reload();
}

bool HeatPumpCommands::save() {
    // With no path set yet, save falls through to saveAs, so the first save asks for a file name.
    if (!keeper_.pathIsSet()) return saveAs();
    const IoStatus status = keeper_.SaveTo(keeper_.path());
    if (!status && hooks_.error) hooks_.error(Q(status.FullText()));
    return static_cast<bool>(status);
}

bool HeatPumpCommands::saveAs() {
    const std::filesystem::path file = hooks_.chooseFile ? hooks_.chooseFile(true) : std::filesystem::path();
    if (file.empty()) return false;
    const IoStatus status = keeper_.SaveTo(file);
    if (!status && hooks_.error) hooks_.error(Q(status.FullText()));
    return static_cast<bool>(status);
}

void HeatPumpCommands::administer(const TCModel* model) {
    if (!hooks_.administer) return;
    if (hooks_.release) hooks_.release();
    // The keeper is marked changed only when the administer hook reports a change, and askToSave
    // later depends on that flag.
    if (hooks_.administer(model)) keeper_.markChanged();
    if (hooks_.reload) hooks_.reload();
}

bool HeatPumpCommands::askToSave() {
    // Returns true when the caller may go on: nothing changed, no question hook, No, or Yes
    // followed by a successful save. Cancel, or a save that fails, returns false.
    if (!keeper_.changed()) return true;
    if (!hooks_.question) return true;
    const auto answer = hooks_.question(T("strSaveHPfile", "Save Heat Pump file before closing?"),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return save();
    return true;
}

}  // namespace kelvra
