// The main window: its creation (property libraries, product database, settings, the first-run
// questions), its first showing and its closing. The window's other concerns live beside it:
// main_window_widgets.cpp (menus and widgets), main_window_families.cpp (the family pages),
// main_window_inputs.cpp (the inputs), main_window_results.cpp (what it repaints),
// main_window_projects.cpp (project files), main_window_table.cpp, main_window_plots.cpp,
// main_window_windows.cpp (the windows it opens) and main_window_update.cpp (its answers to them).

#include "dialog_buttons.hpp"
#include "main_window.hpp"
#include "project_file.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPdfView>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "data_store.hpp"
#include "language_table.hpp"
#include "language_texts.hpp"
#include "property_library.hpp"
#include "range_edit.hpp"
#include "result_rows.hpp"
#include "running_state.hpp"
#include "conditions_form.hpp"
#include "conditions_panel.hpp"
#include "compare_frame.hpp"
#include "report_frame.hpp"
#include "table_frame.hpp"
#include "envelope_frame.hpp"
#include "heat_pump.hpp"
#include "heat_pump_diagram.hpp"
#include "heat_pump_windows.hpp"
#include "safe_file.hpp"
#include "unit.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace q = quantity;

namespace {

// The flag tells input handlers whether to act on a change. It stays false while the window is
// built and is set only near the end of FormShow.
bool inputsLive = false;

}  // namespace

bool InputsLive() { return inputsLive; }
// A pause saves the current value and restores it when it ends, so nested pauses unwind correctly:
// inside an outer pause, an inner one restores false, and only the outer one restores true.
InputsPause::InputsPause() : previous_(inputsLive) { inputsLive = false; }
InputsPause::~InputsPause() { inputsLive = previous_; }

// ---------------------------------------------------------------------------------------------
// Creation

TfrmActivity::TfrmActivity(WorkspaceFolders folders, QWidget* parent)
    : TfrmActivity(std::move(folders), StartupQuestion(), parent) {}

// question_ and errorNotice_ are set before FormCreate, which reports failures through
// notifyError. inputsLive is cleared so that building the widgets triggers no input reaction.
TfrmActivity::TfrmActivity(WorkspaceFolders folders, StartupQuestion startup, QWidget* parent)
    : QMainWindow(parent), folders_(std::move(folders)), startupQuestion_(std::move(startup)) {
    setObjectName("frmActivity");
    question_ = [this](const QString& text, QMessageBox::StandardButtons buttons) {
        return AskQuestion(this, windowTitle(), text, buttons);
    };
    errorNotice_ = [this](const QString& text) {
        QMessageBox::critical(this, windowTitle(), text);
    };
    inputsLive = false;
    FormCreate();
}

TfrmActivity::~TfrmActivity() {
    // the views go before the store that their models belong to
    if (driver_) driver_->setViews(nullptr);
    // driver_ is built from *store_, so it is released first.
    driver_.reset();
    store_.reset();
}

// When this is false, FormCreate stops once the widgets are built, and FormShow and FormCloseQuery
// do nothing.
bool TfrmActivity::databaseUsable() const {
    return store_ != nullptr && !store_->Missing() && store_->Valid();
}

std::filesystem::path TfrmActivity::settingsPath() const {
    return folders_.user / std::string(kSettingsFileName);
}

void TfrmActivity::notifyError(const QString& text) {
    if (errorNotice_) errorNotice_(text);
}

void TfrmActivity::FormCreate() {
    setWindowTitle("Kelvra 7.7");

    // The general library's result is checked further down, once the database problems are known.
    const LoadedPropertyLibraries loaded = LoadPropertyLibraries(folders_.installation.string());
    // the sample projects of the installation the user folder does not hold yet
    for (const IoStatus& failure : CopyMissingProjectFiles(folders_.installation, folders_.user))
        notifyError(Q(failure.FullText()));
    customFamilies_ = std::make_unique<SettingsFileCustomFamilies>(settingsPath());
    std::error_code ec;
    // A missing data folder leaves store_ null, which skips the first-run questions, the language
    // and everything from the driver on.
    if (!std::filesystem::is_directory(folders_.data, ec)) {
        databaseProblem_ = QString("No product database was found in %1.")
                               .arg(Q(folders_.data.string()));
    } else {
        store_ = std::make_unique<TdataStore>(DatabaseSources{folders_.data, customFamilies_.get()});
        if (!databaseUsable()) {
            databaseProblem_ = QString("The product database in %1 is not usable.")
                                   .arg(Q(folders_.data.string()));
            const auto& problems = store_->Problems();
            // Only the first five database problems are added to the message.
            for (std::size_t i = 0; i < problems.size() && i < 5; ++i)
                databaseProblem_ += "\n" + Q(problems[i]);
        }
    }
    if (!loaded.general) {
        // The newline separates the library's text from a database message only when one is
        // already there.
        if (!databaseProblem_.isEmpty()) databaseProblem_ += "\n";
        databaseProblem_ += QString("The refrigerant property library %1 could not be loaded from %2.")
                                .arg(Q(PropertyLibraryFileName(PropertyLibraryKind::General)),
                                     Q(folders_.installation.string()));
    }

    // the settings (a first run asks its questions) and the language before any window is built,
    // so that every caption is the language's from the start
    const SettingsLoad load = LoadSettingsFile(settingsPath(), kDefaultHelpFile);
    // A failed read is reported, but load.settings is still used.
    if (!load.status) notifyError(Q(load.status.FullText()));
    firstRun_ = !load.exists;
    settings_ = load.settings;
    // First-run settings need the store's families, so they are skipped without a store.
    if (firstRun_ && store_ != nullptr) applyFirstRunChoices();
    if (store_ != nullptr) {
        const std::filesystem::path language =
            folders_.installation /
            (settings_.language.empty() ? std::string(kDefaultLanguageFile) : settings_.language);
        const std::filesystem::path productTexts = folders_.data / std::string(kProductTextsFile);
        // When the chosen language fails, the default file is tried; whether that load succeeds is
        // not checked.
        if (!LoadLanguage(language, productTexts))
            LoadLanguage(folders_.installation / std::string(kDefaultLanguageFile), productTexts);
        store_->ApplyLanguage();
    }

    buildMenus();
    buildWidgets();
    buildWindowMenus();
    buildPlotMenus();
    buildPackTools();
    // Without a usable database the window keeps its menus and widgets but gets no driver, and
    // everything below needs driver_.
    if (!databaseUsable()) return;

    driver_ = std::make_unique<SelectionDriver>(*store_, this);
    frameCompare_->attach(driver_.get(),
                          {[this](TCModel* model) { selectModel(model); },
                           [this](Trefrigerant* refrigerant) { selectRefrigerant(refrigerant); },
                           [this](bool locked) { setListLock(locked); },
                           [this](const std::string& hint) { setNavigationHint(hint); },
                           [this](ModelStatus code) { showModelStatus(code); },
                           [this](const QString& text) { notifyError(text); }});
    frameReport_->setErrorNotice([this](const QString& text) { notifyError(text); });
    // Each call copies the settings' default tables into the layouts, then builds the table for
    // the current mode and unit system.
    frameReport_->setTableLayoutProvider([this]() {
        frameTable_->layouts().Defaults() = settings_.defaultTables;
        const auto table = frameTable_->layouts().MakeTable(driver_->activityMode(), driver_->unitSystem());
        return std::make_pair(table->Definition(), table->AutomaticAxes());
    });
    // The context is assembled on each call, so a report uses the project details and dealer
    // settings as they are at that moment.
    frameReport_->attach(driver_.get(), &outputFolder_, [this]() {
        ReportContext context;
        context.pdfFont = settings_.dealer.pdfFont;
        context.printFont = settings_.dealer.printFont;
        context.dealer = settings_.dealer;
        context.project = details_;
        context.versionLabel = store_->VersionLabel();
        return context;
    });

    // the user's place, currency and prices are the project's until a project brings its own
    details_.place = settings_.place == "X" ? std::string() : settings_.place;
    details_.currency = settings_.currency.symbol;
    details_.electricity = settings_.electricity;
    details_.directCost = settings_.directCost;
    details_.Limit();

    // the user's heat pumps, before anything can select one
    heatPumps_ = std::make_unique<HeatPumpCommands>(
        *store_, folders_.user, this,
        HeatPumpCommands::Hooks{
            [this](const QString& text, QMessageBox::StandardButtons buttons) {
                return question_(text, buttons);
            },
            [this](const QString& text) { notifyError(text); },
            {},
            [this] {
                driver_->releaseHeatPumps();
                // the seasonal windows let go of the heat pump before it goes
                forgetHeatPumps();
            },
            [this] { driver_->rebuildCandidates(); },
            [this](const TCModel* model) {
                TfrmHPAdmin admin(*store_, this);
                admin.setQuestion([this](const QString& text, QMessageBox::StandardButtons buttons) {
                    return question_(text, buttons);
                });
                admin.openFor(model);
                admin.exec();
                return admin.changed();
            }});
    heatPumps_->loadAtStartUp(settings_.heatPumpFile);
    // Editing opens only in a heat-pump mode.
    connect(frameConditions_, &TframeConditions::editHeatPump, this, [this] {
        if (driver_ && IsHeatPumpMode(driver_->activityMode())) heatPumps_->administer(driver_->selectedModel());
    });

    // The driver is set up after the heat pumps are loaded, from the stored mode, units,
    // conditions, refrigerant, supply and families.
    driver_->setUp(setupFromSettings());
    frameConditions_->setDriver(driver_.get());
    reloadTableLayouts();
    const WindowPlacement& place = settings_.window;
    // The window is at least 400 by 300; a stored 200 by 100 opens at 400 by 300.
    setGeometry(place.left, place.top, std::max(place.width, 400), std::max(place.height, 300));
    if (place.maximised) setWindowState(windowState() | Qt::WindowMaximized);

    lblVersion_->setText(T("strVersion", "Version") + Q(store_->VersionLabel()));
    fillRefrigerantBox();
    buildFamilyLists();
}

// A first run: the start-up questions, answered in the start-up window.
void TfrmActivity::applyFirstRunChoices() {
    // With no question callback the choices stay unanswered. Either way, the first-run settings
    // replace settings_ completely.
    const StartupOffer offer = StartupOfferFor(folders_.installation);
    const StartupChoices choices =
        startupQuestion_ ? startupQuestion_(offer) : UnansweredStartupChoices();
    settings_ = FirstRunSettings(choices, store_->Families(), folders_.installation);
}

SelectionDriver::Setup TfrmActivity::setupFromSettings() const {
    SelectionDriver::Setup setup;
    setup.mode = settings_.mode;
    setup.unitSystem = settings_.units;
    setup.conditions = settings_.conditions;
    // An unknown stored refrigerant falls back to the first one, or stays null when there are
    // none.
    setup.refrigerant = store_->FindRefrigerantByName(settings_.refrigerant);
    if (setup.refrigerant == nullptr && !store_->Refrigerants().empty())
        setup.refrigerant = store_->Refrigerants().front().get();
    // No stored supply, or one the store cannot find, leaves the supply null.
    setup.supply = settings_.powerSupply ? store_->FindSupply(*settings_.powerSupply) : nullptr;
    setup.families[FamilyPage::Compressors] = settings_.compressorFamilies;
    setup.families[FamilyPage::CondensingUnits] = settings_.condensingUnitFamilies;
    setup.families[FamilyPage::Orda] = settings_.controlsFamilies;
    setup.families[FamilyPage::HeatPumps] = settings_.heatPumpFamilies;
    setup.autoSelect = settings_.autoSelect;
    return setup;
}

// ---------------------------------------------------------------------------------------------
// First showing

void TfrmActivity::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // firstShowPending_ makes FormShow run on the first show only, after the base class has
    // handled the event.
    if (firstShowPending_) FormShow();
}

void TfrmActivity::FormShow() {
    firstShowPending_ = false;
    // Without a database inputsLive stays false.
    if (!databaseUsable()) return;
    {
        // Setting controls inside a pause keeps their change signals from reaching the driver.
        InputsPause pause;
        // the language was loaded before the window was built
        if (frameEnv_) frameEnv_->applyLanguage();
        applyLanguageToMenus();

        radCapacity_->setChecked(driver_->autoSelect());
        radManual_->setChecked(!driver_->autoSelect());
        for (QAction* action : unitActions_->actions())
            action->setChecked(action->data().toInt() == ToInt(driver_->unitSystem()));
        const int tab = settings_.activeTab;
        if (tab >= 0 && tab < pgResults_->count()) pgResults_->setCurrentIndex(tab);
    }
    // Supply id 1 is assumed when none was stored.
    const std::int32_t keep = settings_.powerSupply.value_or(1);
    const TSupply* kept = store_->FindSupply(keep);
    {
        // the frequency of the kept supply decides which supplies are offered
        InputsPause pause;
        // Above 54 Hz counts as 60 Hz and anything else as 50 Hz; a supply that is not found gives
        // 50 Hz.
        driver_->changeFrequency(kept != nullptr && kept->frequency > 54 ? 60 : 50);
        driver_->rebuildSupplyBox(keep, false);
    }
    // From here on, changes are acted on, so layoutForMode and the steps after it take effect.
    inputsLive = true;
    layoutForMode();
    // the selection list's columns of the last run
    if (settings_.selectionList) {
        driver_->list().loadColumns(*settings_.selectionList);
        frameCompare_->showList();
    }
    // The stored model is selected again only in manual mode: the first candidate with that name.
    if (!driver_->autoSelect() && !settings_.modelName.empty()) {
        for (TCModel* model : driver_->candidates())
            if (model->name == settings_.modelName) {
                driver_->selectModel(model);
                break;
            }
    }
    updateCaption();
    // custom families that could not be read are told once the window is up (they are not
    // written over at close unless the families change in this run)
    if (customFamilies_ && !customFamilies_->Problem().empty()) notifyError(Q(customFamilies_->Problem()));
}

// ---------------------------------------------------------------------------------------------
// Closing

Settings TfrmActivity::settingsToWrite() const {
    Settings s = settings_;
    const bool maximised = isMaximized();
    // When maximised, the normal geometry is saved, so the window can be restored to its size
    // before maximising.
    const QRect frame = maximised ? normalGeometry() : geometry();
    s.window = {frame.left(), frame.top(), frame.width(), frame.height(), maximised};
    s.activeTab = pgResults_->currentIndex();
    s.autoSelect = driver_->autoSelect();
    s.mode = driver_->activityMode();
    s.units = driver_->unitSystem();
    // Refrigerant and supply are overwritten only when the driver has one; otherwise the read
    // values stay.
    if (const Trefrigerant* refrigerant = driver_->refrigerant()) {
        s.refrigerant = refrigerant->name;
        s.glide = refrigerant->basis;
    }
    if (const TSupply* supply = driver_->supply()) s.powerSupply = supply->id;
    s.compressorFamilies = driver_->families()[FamilyPage::Compressors];
    s.condensingUnitFamilies = driver_->families()[FamilyPage::CondensingUnits];
    s.controlsFamilies = driver_->families()[FamilyPage::Orda];
    s.heatPumpFamilies = driver_->families()[FamilyPage::HeatPumps];
    s.modelName = driver_->selectedModel() ? driver_->selectedModel()->name : std::string();
    s.conditions = driver_->conditions();
    s.selectionList = driver_->list().saveColumns();
    if (heatPumps_) s.heatPumpFile = heatPumps_->keeper().path();
    // the custom families as they are now, once this run changed them; otherwise the section
    // stays as it was read (also one that could not be read)
    if (customFamiliesChanged_ && store_) s.customFamilies = store_->CustomFamiliesToSave();
    else if (customFamilies_ && !customFamilies_->Problem().empty()) s.customFamilies.reset();  // kept as it is
    return s;
}

// No database or driver means closing without saving. Cancelling the project or heat-pump question
// keeps the window open. A failed settings write is reported, but the window still closes.
bool TfrmActivity::FormCloseQuery() {
    if (!databaseUsable() || !driver_) return true;
    if (!askAboutProject()) return false;
    if (heatPumps_ && !heatPumps_->askToSave()) return false;
    const IoStatus status = SaveSettingsFile(settingsPath(), settingsToWrite());
    if (!status) notifyError(Q(status.FullText()));
    return true;
}

void TfrmActivity::closeEvent(QCloseEvent* event) {
    // closing_ lets any later close event through without asking again.
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

}  // namespace kelvra
