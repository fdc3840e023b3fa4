// The windows around the main window: project details, preferences, help, about, disclaimer
// and the maker's web pages, with their menu entries.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include "customer_window.hpp"
#include "data_store.hpp"
#include "envelope_frame.hpp"
#include "file_names.hpp"
#include "help_windows.hpp"
#include "language_table.hpp"
#include "language_texts.hpp"
#include "main_window.hpp"
#include "retranslate.hpp"
#include <QMessageBox>
#include "season_window.hpp"
#include "heat_pump.hpp"
#include "custom_family_window.hpp"
#include "iplv_window.hpp"
#include "polynomial_export.hpp"
#include "table_frame.hpp"
#include "running_window.hpp"
#include "pump_seasonal_window.hpp"
#include "scop_window.hpp"

#include "report_frame.hpp"
#include "preferences_window.hpp"
#include "table_layout_file.hpp"
#include "table_layouts.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

}  // namespace

// Every dialog in this file is run through here, so a dialogRunner_, when one is set, replaces
// exec() for all of them. Windows that open dialogs of their own, such as the preferences window,
// are given a lambda that calls back into this method.
int TfrmActivity::runDialog(QDialog& dialog) {
    if (dialogRunner_) return dialogRunner_(dialog);
    return dialog.exec();
}

// Each action's object name is the key its text is looked up under. applyLanguageToMenus uses that
// name to translate the text again, and refreshSeasonalTools uses it to find the action, so
// renaming an object breaks both.
void TfrmActivity::buildWindowMenus() {
    // File: the project details, before the end of the project commands
    if (auto* file = menuBar()->findChild<QMenu*>("mnuFile")) {
        auto* customer = new QAction(Q(Text("mnuCustomer", "Project &Details...")), file);
        customer->setObjectName("mnuCustomer");
        connect(customer, &QAction::triggered, this, &TfrmActivity::mnuCustomerClick);
        // The new item goes in front of the first separator in File. If there is none,
        // insertAction with a null pointer appends it at the end of the menu.
        QAction* before = nullptr;
        for (QAction* action : file->actions())
            if (action->isSeparator()) {
                before = action;
                break;
            }
        file->insertAction(before, customer);
    }

    QMenu* options = menuBar()->addMenu(Q(Text("mnuOptions", "&Options")));
    options->setObjectName("mnuOptions");
    // The pages and names arrays run in parallel and the loop bound of 4 must match both. Entry i
    // gets caption pages[i].second and object name names[i].
    const std::pair<PreferencesPage, QString> pages[] = {
        {PreferencesPage::Tables, Q(Text("mnuPrefTables", "Performance &Tables..."))},
        {PreferencesPage::User, Q(Text("mnuPrefUser", "&User Details..."))},
        {PreferencesPage::Language, Q(Text("mnuPrefLanguage", "&Language and Help..."))},
        {PreferencesPage::Units, Q(Text("mnuPrefCurrency", "&Currency and Units..."))}};
    const char* names[] = {"mnuPrefTables", "mnuPrefUser", "mnuPrefLanguage", "mnuPrefCurrency"};
    for (int i = 0; i < 4; ++i) {
        QAction* action = options->addAction(pages[i].second);
        action->setObjectName(names[i]);
        // The page is copied into a local so that each lambda captures its own value rather than
        // the loop index.
        const PreferencesPage page = pages[i].first;
        connect(action, &QAction::triggered, this, [this, page] { mnuPreferencesClick(page); });
    }

    // Tools of later versions are listed, but cannot be chosen yet.
    QMenu* tools = menuBar()->findChild<QMenu*>("mnuTools");
    // An existing Tools menu is reused so that these items join it; otherwise a new menu is added
    // at this point in the bar.
    if (tools == nullptr) {
        tools = menuBar()->addMenu(Q(Text("mnuTools", "&Tools")));
        tools->setObjectName("mnuTools");
    }
    const std::pair<const char*, std::string> later[] = {
        {"mnuSeasonal", Text("mnuSeasonal", "Seasonal Efficiency...")},
        {"mnuRunCost", Text("mnuRunCost", "Annual Running Cost...")},
        {"mnuIPLV", Text("mnuIPLV", "IPLV/ESEER Calculation...")},
        {"mnuSCOP", Text("mnuSCOP", "SCOP calculation...")},
        {"mnuPack", Text("mnuPack", "Pack Selection...")},
        {"mnuNetwork", Text("mnuNetwork", "Network Condensing Units...")},
        {"mnuComponents", Text("mnuComponents", "Circuit Components...")},
        {"mnuCustomFamilies", Text("mnuCustomFamilies", "Custom Families...")}};
    // Every item starts disabled. refreshSeasonalTools later enables the seasonal, running cost,
    // IPLV, SCOP and custom family items by availability. Pack, network and components get no
    // handler in this method.
    for (const auto& [name, caption] : later) {
        QAction* action = tools->addAction(Q(caption));
        action->setObjectName(name);
        action->setEnabled(false);
    }
    // the seasonal efficiency and the running cost are one window
    QAction* seasonalAction = tools->findChild<QAction*>("mnuSeasonal");
    QAction* runCostAction = tools->findChild<QAction*>("mnuRunCost");
    if (seasonalAction != nullptr) connect(seasonalAction, &QAction::triggered, this, &TfrmActivity::mnuSeasonalClick);
    if (runCostAction != nullptr) connect(runCostAction, &QAction::triggered, this, &TfrmActivity::mnuRunningCostClick);
    if (QAction* iplvAction = tools->findChild<QAction*>("mnuIPLV"))
        connect(iplvAction, &QAction::triggered, this, &TfrmActivity::mnuIPLVClick);
    if (QAction* scopAction = tools->findChild<QAction*>("mnuSCOP"))
        connect(scopAction, &QAction::triggered, this, &TfrmActivity::mnuSCOPClick);
    if (QAction* families = tools->findChild<QAction*>("mnuCustomFamilies"))
        connect(families, &QAction::triggered, this, &TfrmActivity::mnuCustFamClick);
    // Polynomials: the selected compressor's rating polynomials at EN or ARI conditions
    QMenu* polynomials = tools->addMenu(Q(Text("mnuPolynomials", "Polynomials")));
    polynomials->setObjectName("mnuPolynomials");
    QAction* en = polynomials->addAction(Q(Text("mnuPolyEN", "EN1200")));
    en->setObjectName("mnuPolyEN");
    QAction* ari = polynomials->addAction(Q(Text("mnuPolyARI", "ARI")));
    ari->setObjectName("mnuPolyARI");
    // Both items call the same export and differ only in the rating standard passed.
    connect(en, &QAction::triggered, this, [this] { exportPolynomials(RatingStandard::EN); });
    connect(ari, &QAction::triggered, this, [this] { exportPolynomials(RatingStandard::ARI); });

    QMenu* online = menuBar()->addMenu(Q(Text("mnuOnLine", "O&n-Line")));
    online->setObjectName("mnuOnLine");
    QAction* site = online->addAction(Q(Text("mnuWebSite", "&Web Site")), this, &TfrmActivity::mnuWebSiteClick);
    site->setObjectName("mnuWebSite");
    QAction* download = online->addAction(Q(Text("mnuDownload", "&Download")), this, &TfrmActivity::mnuDownloadClick);
    download->setObjectName("mnuDownload");

    QMenu* help = menuBar()->addMenu(Q(Text("mnuHelp", "&Help")));
    help->setObjectName("mnuHelp");
    QAction* contents = help->addAction(Q(Text("mnuHelpContents", "Help &Contents")), this,
                                        &TfrmActivity::mnuHelpContentsClick);
    contents->setObjectName("mnuHelpContents");
    QAction* topic = help->addAction(Q(Text("mnuHelpTopic", "Help on this &Window")), this,
                                     &TfrmActivity::mnuHelpClick);
    topic->setObjectName("mnuHelpTopic");
    // QKeySequence::HelpContents is the platform's standard help key, which is F1 on Windows.
    topic->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    QAction* disclaimer = help->addAction(Q(Text("mnuDisclaimer", "Disclaimer")), this,
                                          &TfrmActivity::mnuDisclaimerClick);
    disclaimer->setObjectName("mnuDisclaimer");
    QAction* about = help->addAction(Q(Text("mnuAbout", "&About")), this, &TfrmActivity::mnuAboutClick);
    about->setObjectName("mnuAbout");
}

void TfrmActivity::applyLanguageToMenus() {
    // depth first through the menu bar: a named menu or item whose name the table knows
    std::function<void(QMenu*)> apply = [&apply](QMenu* menu) {
        if (!menu->objectName().isEmpty()) {
            const std::string name = menu->objectName().toStdString();
            // The present title is passed as Text's second argument, the same way the default
            // strings are passed in buildWindowMenus.
            menu->setTitle(Q(Text(name, menu->title().toStdString())));
        }
        for (QAction* action : menu->actions()) {
            // For a submenu such as Polynomials, the submenu's own object name sets its title. The
            // action that carries the submenu is not renamed.
            if (QMenu* sub = action->menu()) {
                apply(sub);
            } else if (!action->isSeparator() && !action->objectName().isEmpty()) {
                const std::string name = action->objectName().toStdString();
                action->setText(Q(Text(name, action->text().toStdString())));
            }
        }
    };
    // Only menus hanging from the menu bar are walked. Actions placed directly on the bar are left
    // as they are.
    for (QAction* action : menuBar()->actions())
        if (QMenu* menu = action->menu()) apply(menu);
}

// --- project details ---------------------------------------------------------------------------

void TfrmActivity::mnuCustomerClick() {
    // The window is filled from a copy of the project details. A cancelled window returns before
    // anything is changed or saved.
    TfrmCustomer window(this);
    window.setFields(CustomerFieldsOf(details_));
    if (runDialog(window) != QDialog::Accepted) return;
    // The old details are kept so that the project is marked modified only when accepting actually
    // changed a field.
    const ProjectDetails before = details_;
    ApplyCustomerFields(window.fields(), details_);
    if (driver_ && details_ != before) driver_->setProjectModified(true);
    // a new project is saved at once, so that it has a file
    if (driver_ && projectFile_.empty()) mnuFileSaveAsClick();
}

// --- preferences -----------------------------------------------------------------------------

void TfrmActivity::mnuPreferencesClick(PreferencesPage page) {
    // Without a driver there is no unit system or activity mode to show, so the window is not
    // opened.
    if (!driver_) return;
    Settings current = settings_;
    // The window starts from the saved settings, but the units, prices and currency come from the
    // current project. An empty project currency leaves the settings' symbol in place.
    current.units = driver_->unitSystem();
    // the prices and currency in use: a loaded project's own
    current.electricity = details_.electricity;
    current.directCost = details_.directCost;
    if (!details_.currency.empty()) current.currency.symbol = details_.currency;
    const TableLayoutLoad tables =
        LoadTableLayouts(TableLayoutFileToRead(folders_.user, folders_.installation));
    // A failed load is reported only when the layout file exists, so a missing file is not an
    // error.
    if (tables.exists && !tables.status) notifyError(Q(tables.status.FullText()));
    PreferencesModel model(current, tables.tables, FilesWithExtension(folders_.installation, ".lng"),
                           HelpSets(folders_.installation), LocaleCurrency(QLocale::system()));
    // An activity mode with no table product shows the compressor tables.
    model.setTableKind(TableProductOf(driver_->activityMode()).value_or(TableProduct::Compressors),
                       driver_->unitSystem());

    // The page enum is passed as an int to select the window's starting page. The window's own
    // dialogs also go through runDialog.
    TfrmPreferences window(std::move(model), static_cast<int>(page),
                           [this](QDialog& dialog) { return runDialog(dialog); }, this);
    if (runDialog(window) != QDialog::Accepted) return;
    const PreferencesModel& chosen = window.model();
    if (chosen.tablesChanged()) {
        // also no tables at all: an empty file keeps deleted tables from coming back
        const IoStatus status =
            SaveTableLayouts(folders_.user / std::string(kTableLayoutFileName), chosen.tables());
        if (!status) notifyError(Q(status.FullText()));
    }
    // before holds the values the window started from, including the project's prices and the
    // driver's units. applyPreferences therefore compares against what was shown, not against
    // settings_.
    const Settings before = current;
    settings_ = chosen.apply(current, folders_.installation);
    applyPreferences(before);
    // the performance table follows new tables and defaults
    if (chosen.tablesChanged() || !(settings_.defaultTables == before.defaultTables)) {
        reloadTableLayouts();
        refreshTable();
    }
}

// The main window follows changed preferences: prices and currency of the project, language,
// unit system.
void TfrmActivity::applyPreferences(const Settings& before) {
    // The project's currency and prices are overwritten from the settings even when the user did
    // not change them. Limit() then runs on the result.
    details_.currency = settings_.currency.symbol;
    details_.electricity = settings_.electricity;
    details_.directCost = settings_.directCost;
    details_.Limit();

    // The file names are compared without regard to case, so a change from "english.lng" to
    // "English.lng" does not reload the texts.
    if (!EqualIgnoringCase(before.language, settings_.language)) changeLanguage(before.language);
    // The driver's unit system changes only when it differs from the chosen one.
    if (settings_.units != driver_->unitSystem()) setUnitSystem(settings_.units);
}

void TfrmActivity::changeLanguage(const std::string& previous) {
    // the texts being left, to find them again on the open windows
    const LanguageSnapshot leaving = ReadLanguageSnapshot(
        (folders_.installation / (previous.empty() ? std::string(kDefaultLanguageFile) : previous)).string());
    const IoStatus loaded = LoadLanguage(folders_.installation / settings_.language,
                                         folders_.data / std::string(kProductTextsFile));
    // If loading fails, only the error is shown and nothing on screen is translated.
    if (!loaded) {
        notifyError(Q(loaded.FullText()));
    } else {
        // every window of this one's, wherever it hangs
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A top-level widget counts as ours if it is this window or if this window appears
            // anywhere on its parent chain. For example, a help window parented to this window is
            // translated; another application window is not.
            bool ours = window == this;
            for (QWidget* up = window->parentWidget(); up != nullptr && !ours; up = up->parentWidget()) ours = up == this;
            if (ours) RetranslateWidgets(*window, leaving);
        }
        store_->ApplyLanguage();
        if (frameEnv_) frameEnv_->applyLanguage();
        applyLanguageToMenus();
        buildFamilyLists();
        showConditions();
        showUnitsPanel();
        lblVersion_->setText(Q(Text("strVersion", "Version")) + Q(store_->VersionLabel()));
        if (frameReport_ != nullptr) frameReport_->refresh();
        // the blends' names, the notes and every result shown, in the new language
        {
            // The pause is scoped so that it ends before the notes are loaded and the results are
            // recomputed.
            InputsPause pause;
            fillRefrigerantBox();
        }
        loadNotes();
        if (driver_) driver_->recompute();
    }
}

// --- help, about, disclaimer, web ------------------------------------------------------------

int TfrmActivity::helpContext() const {
    // Without a driver, context 1 is used. Modes 7 and 8 give 21, and modes 3 to 6 give 19,
    // whatever results tab is shown. Otherwise the results tab decides: tabs 1, 2 and 3 give 12, 7
    // and 13, and any other tab gives 1. For example, mode 4 with tab 2 gives 19, not 7.
    if (!driver_) return 1;
    const int mode = ToInt(driver_->activityMode());
    if (mode == 7 || mode == 8) return 21;
    if (mode >= 3 && mode <= 6) return 19;
    switch (pgResults_->currentIndex()) {
        case 1: return 12;
        case 2: return 7;
        case 3: return 13;
        default: return 1;
    }
}

namespace {

// An empty path means no help page was found, and the user is told so. There is at most one help
// window under the parent: an existing one is reused and shows the new page.
void ShowHelpPage(QWidget* parent, const std::filesystem::path& page,
                  const std::function<void(const QString&)>& notify) {
    if (page.empty()) {
        notify(Q(Text("strNoHelp", "No help pages are installed beside the program.")));
        return;
    }
    auto* window = parent->findChild<TfrmHelp*>();
    if (window == nullptr) {
        window = new TfrmHelp(parent);
        // A newly made window is deleted when it is closed, so the next request makes a new one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // If the page cannot be shown, the same message is given and the window is closed. That
    // includes a reused window.
    if (!window->showPage(page)) {
        notify(Q(Text("strNoHelp", "No help pages are installed beside the program.")));
        window->close();
        return;
    }
    window->show();
    window->raise();
}

}  // namespace

void TfrmActivity::mnuHelpContentsClick() {
    // Context 0 asks for the contents page rather than a page for the current window.
    ShowHelpPage(this, HelpPageFor(folders_.installation, settings_.help, 0),
                 [this](const QString& text) { notifyError(text); });
}

void TfrmActivity::mnuHelpClick() {
    ShowHelpPage(this, HelpPageFor(folders_.installation, settings_.help, helpContext()),
                 [this](const QString& text) { notifyError(text); });
}

void TfrmActivity::mnuAboutClick() {
    // Without a store, the label reads only the word for "Version".
    const QString version = Q(Text("strVersion", "Version")) + (store_ ? Q(store_->VersionLabel()) : QString());
    TfrmAbout window(folders_.installation, version, this);
    runDialog(window);
}

void TfrmActivity::mnuDisclaimerClick() {
    // The disclaimer text is chosen by the installed language's code, not by the language file in
    // the settings.
    TfrmDisclaimer window(Q(DisclaimerText(folders_.installation, InstalledLanguageCode())), this);
    runDialog(window);
}

void TfrmActivity::mnuWebSiteClick() {
    // A urlOpener_, when set, replaces QDesktopServices::openUrl. A failure to open the page is
    // reported through notifyError.
    const UrlOpener opener = urlOpener_ ? urlOpener_ : UrlOpener(&QDesktopServices::openUrl);
    OpenWebPage(QUrl(kWebSiteAddress), opener, [this](const QString& text) { notifyError(text); });
}

void TfrmActivity::mnuDownloadClick() {
    const UrlOpener opener = urlOpener_ ? urlOpener_ : UrlOpener(&QDesktopServices::openUrl);
    OpenWebPage(QUrl(kDownloadAddress), opener, [this](const QString& text) { notifyError(text); });
}

bool TfrmActivity::runningCostAvailable() const {
    // Running cost needs a driver, a selected model and SI units, and only compressors and
    // condensing units qualify.
    if (!driver_ || driver_->selectedModel() == nullptr || driver_->unitSystem() != UnitSystem::SI) return false;
    const ActivityMode mode = driver_->activityMode();
    return mode == ActivityMode::Compressors || mode == ActivityMode::CondensingUnits;
}

void TfrmActivity::refreshSeasonalTools() {
    refreshPackTools();
    QAction* seasonalAction = findChild<QAction*>("mnuSeasonal");
    QAction* runCostAction = findChild<QAction*>("mnuRunCost");
    // Seasonal is enabled when either running cost or SCOP is available, which matches the choice
    // mnuSeasonalClick makes.
    if (seasonalAction != nullptr) seasonalAction->setEnabled(runningCostAvailable() || scopAvailable());
    if (runCostAction != nullptr) runCostAction->setEnabled(runningCostAvailable());
    // findChild on the main window searches all its descendants, so these items are found inside
    // the Tools menu.
    if (QAction* iplvAction = findChild<QAction*>("mnuIPLV")) iplvAction->setEnabled(iplvAvailable());
    if (QAction* scopAction = findChild<QAction*>("mnuSCOP")) scopAction->setEnabled(scopAvailable());
    if (QAction* families = findChild<QAction*>("mnuCustomFamilies")) families->setEnabled(customFamiliesAvailable());
    const bool polynomials = driver_ && custom::ExportsPolynomials(driver_->activityMode(), driver_->selectedModel());
    // Both Polynomials items are enabled or disabled together, by the same test that
    // exportPolynomials repeats.
    if (QMenu* menu = findChild<QMenu*>("mnuPolynomials"))
        for (QAction* action : menu->actions()) action->setEnabled(polynomials);
}

bool TfrmActivity::exportPolynomials(RatingStandard standard, const QString& chosenFile) {
    // Returns false without writing when export is not possible or the save dialog is cancelled.
    // Otherwise it returns whether the file was written.
    if (!driver_ || !custom::ExportsPolynomials(driver_->activityMode(), driver_->selectedModel())) return false;
    SelectionDriver& driver = *driver_;
    QString file = chosenFile;
    if (file.isEmpty()) {
        // The dialog opens in the last output folder with an *.XLS pattern. A name typed without
        // an extension gets ".XLS" added, so "prices" becomes "prices.XLS".
        QFileDialog dialog(this, Caption("mnuPolynomials", "Polynomials"), outputFolder_.folder() + "/*.XLS");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("XLS");
        if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        file = dialog.selectedFiles().front();
    }
    // the table in the layout the table tab shows (its axes laid out by the model when it does)
    TableDefinition layout;
    layout.unitSystem = driver.unitSystem();
    // With no table tab or no table in it, the layout carries only the unit system and the axes
    // are automatic.
    bool automatic = true;
    if (frameTable_ != nullptr && frameTable_->table() != nullptr) {
        layout = frameTable_->table()->Definition();
        automatic = frameTable_->table()->AutomaticAxes();
    }
    const custom::PolynomialExport result =
        custom::ExportPolynomials(driver.store(), *driver.selectedModel(), driver.conditions(), standard,
                                  driver.activityMode(), driver.unitSystem(), layout, automatic,
                                  std::filesystem::path(file.toStdString()));
    // The output folder remembers the file only when it was written. The message box appears in
    // both cases, as a warning on failure.
    if (result.written) outputFolder_.wrote(file);
    QMessageBox box(result.written ? QMessageBox::Information : QMessageBox::Warning, windowTitle(), Q(result.message),
                    QMessageBox::Ok, this);
    runDialog(box);
    // the table was filled at the standard's conditions: the views are brought back to the point
    driver.recompute();
    return result.written;
}

bool TfrmActivity::customFamiliesAvailable() const {
    // Custom families are offered only for compressors and the two water heat pump modes.
    if (!driver_) return false;
    const ActivityMode mode = driver_->activityMode();
    return mode == ActivityMode::Compressors || mode == ActivityMode::BrineWaterHeatPumps ||
           mode == ActivityMode::AirWaterHeatPumps;
}

void TfrmActivity::mnuCustFamClick() {
    if (!customFamiliesAvailable() || !store_) return;
    SelectionDriver& driver = *driver_;
    TfrmCustFam window(this, *store_, driver.activityMode());
    window.setDialogRunner([this](QDialog& dialog) { return runDialog(dialog); });
    window.open(driver.candidates());
    runDialog(window);
    // The flag is set when the editor reports a change and is never cleared here. The lists and
    // candidates are refreshed even when nothing changed.
    if (window.editor().Changed()) customFamiliesChanged_ = true;
    listCustomFamilies();
    driver.rebuildCandidates();
    tickFamilyLists();
}

void TfrmActivity::forgetHeatPumps() {
    // pumpResults_ is created together with pumpInput_ in mnuPumpSeasonalClick, so when the
    // results window exists its input window does too.
    if (pumpInput_ != nullptr) pumpInput_->open(nullptr);
    if (pumpResults_ != nullptr) pumpResults_->compute(nullptr, nullptr, pumpInput_->inputs());
}

void TfrmActivity::mnuSeasonalClick() {
    // the heat pumps have a seasonal calculation of their own
    if (scopAvailable()) return mnuPumpSeasonalClick();
    mnuRunningCostClick();
}

void TfrmActivity::mnuPumpSeasonalClick() {
    if (!scopAvailable()) return;
    SelectionDriver& driver = *driver_;
    // The locations are loaded once and shared with the running cost window through the same
    // member.
    if (!locations_) locations_ = std::make_unique<seasonal::Locations>(seasonal::LoadLocations(driver.store().DataFolder()));
    // both windows are made once and kept, the inputs with them
    if (pumpResults_ == nullptr) {
        // The results window is parented to the input window, so it is destroyed along with it.
        // Both windows keep their inputs between openings.
        pumpInput_ = new TfrmPumpCost(this, *locations_, nullptr);
        // a window of the input window's own, so that it stays usable beside it (and open after it)
        pumpResults_ = new TfrmPumpEffy(pumpInput_, &outputFolder_, store_ ? store_->VersionLabel() : std::string());
        pumpResults_->setProblemNotice([this](const QString& text) {
            QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
            runDialog(box);
        });
        pumpInput_->setResults(pumpResults_);
    }
    // scopAvailable has just checked that the selected model is a THeatPump, so the cast does not
    // give null.
    pumpInput_->open(dynamic_cast<THeatPump*>(driver.selectedModel()));
    runDialog(*pumpInput_);
    // the bins rated the heat pump at other points
    driver.recompute();
}

bool TfrmActivity::scopAvailable() const {
    // The SCOP tools need SI units, a heat pump mode and a model that really is a THeatPump.
    if (!driver_ || driver_->unitSystem() != UnitSystem::SI) return false;
    const ActivityMode mode = driver_->activityMode();
    return (mode == ActivityMode::BrineWaterHeatPumps || mode == ActivityMode::AirWaterHeatPumps) &&
           dynamic_cast<THeatPump*>(driver_->selectedModel()) != nullptr;
}

void TfrmActivity::mnuSCOPClick() {
    if (!scopAvailable()) return;
    SelectionDriver& driver = *driver_;
    // The reference cast would throw std::bad_cast for a model that is not a THeatPump, and
    // scopAvailable has just ruled that out.
    auto& pump = dynamic_cast<THeatPump&>(*driver.selectedModel());
    // a window of its own for each opening, released on close; the log goes beside the settings
    TfrmHPscop window(this, pump, driver.conditions(), Q(folders_.user.string()));
    window.setProblemNotice([this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        runDialog(box);
    });
    runDialog(window);
    // the rows rated the heat pump at other points
    driver.recompute();
}

bool TfrmActivity::iplvAvailable() const {
    // The IPLV tools need SI units, a compressor mode and a model that really is a TComp.
    if (!driver_ || driver_->unitSystem() != UnitSystem::SI) return false;
    const ActivityMode mode = driver_->activityMode();
    return (mode == ActivityMode::Compressors || mode == ActivityMode::HeatPumpCompressors) &&
           dynamic_cast<TComp*>(driver_->selectedModel()) != nullptr;
}

void TfrmActivity::mnuIPLVClick() {
    if (!iplvAvailable()) return;
    SelectionDriver& driver = *driver_;
    // a window of its own for each opening, released on close
    TfrmIPLV window(this, &outputFolder_, store_ ? store_->VersionLabel() : std::string());
    window.setDialogRunner([this](QDialog& dialog) { return runDialog(dialog); });
    // An empty urlOpener_ is passed as it is.
    window.setUrlOpener(urlOpener_);
    window.open(driver.selectedModel(), driver.candidates(), driver.conditions());
    runDialog(window);
    // the chiller's calculation overwrote the compressors' results
    driver.recompute();
}

void TfrmActivity::runRunningWindow(const std::function<void(TfrmRunning&)>& open) {
    SelectionDriver& driver = *driver_;
    // The window is made once and kept, with its output folder, dialog runner and problem notice
    // set only at that point.
    if (!locations_) locations_ = std::make_unique<seasonal::Locations>(seasonal::LoadLocations(driver.store().DataFolder()));
    if (runningWindow_ == nullptr) {
        runningWindow_ = new TfrmRunning(this, driver.store(), *locations_);
        runningWindow_->setOutputFolder(&outputFolder_);
        runningWindow_->setDialogRunner([this](QDialog& dialog) { return runDialog(dialog); });
        runningWindow_->details()->setProblemNotice([this](const QString& text) {
            QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
            runDialog(box);
        });
    }
    // The electricity price, currency and place are given again at each opening, so changes made
    // in preferences reach a kept window.
    runningWindow_->setCustomer(settings_.electricity, settings_.currency, settings_.place);
    // The caller's open function loads the models into the window before it is shown.
    open(*runningWindow_);
    runDialog(*runningWindow_);
    // the place is the user's setting and the project's place on reports
    settings_.place = runningWindow_->rememberedPlace();
    details_.place = settings_.place;
}

void TfrmActivity::mnuRunningCostClick() {
    if (!runningCostAvailable()) return;
    SelectionDriver& driver = *driver_;
    runRunningWindow([&driver](TfrmRunning& window) {
        window.openSingle(driver.selectedModel(), driver.conditions(), driver.candidates());
    });
    // the seasons overwrote the models' results: select the window's model again and recompute
    driver.selectModel(runningWindow_->currentModel());
    driver.recompute();
}

}  // namespace kelvra
