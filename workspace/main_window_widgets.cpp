// The main window's menus and widgets: the File, Units and Mode menus, the conditions panel,
// the family pages, the model title, the result tabs and the status bar, and their wiring.

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPdfView>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "compare_frame.hpp"
#include "report_frame.hpp"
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

namespace {

// Makes a read-only grid with no headers, no selection and no keyboard focus. The caller owns the
// columns' content.
QTableWidget* MakeGrid(const char* name, int columns, QWidget* parent) {
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setWordWrap(false);
    return grid;
}

}  // namespace

void TfrmActivity::buildMenus() {
    QMenu* file = menuBar()->addMenu(T("mnuFile", "&File"));
    file->setObjectName("mnuFile");
    QAction* newProject = file->addAction(T("mnuNewProject", "&New Project"), this,
                                          &TfrmActivity::mnuFileNewClick);
    newProject->setShortcut(QKeySequence::New);
    QAction* open = file->addAction(T("mnuLoadProject", "&Load Project..."), this,
                                    &TfrmActivity::mnuFileOpenClick);
    open->setShortcut(QKeySequence::Open);
    // The Save action is kept in a member because its text goes into the save question that
    // askAboutProject and mnuFileSaveClick ask.
    mnuSaveProject_ = file->addAction(T("mnuSaveProject", "&Save Project"), this,
                                      &TfrmActivity::mnuFileSaveClick);
    mnuSaveProject_->setShortcut(QKeySequence::Save);
    file->addAction(T("mnuSaveProjectAs", "Save Project &As..."), this,
                    &TfrmActivity::mnuFileSaveAsClick);
    file->addSeparator();
    file->addAction(T("mnuOpenHPFile", "Open Heat Pump File"), this,
                    [this] { if (heatPumps_) heatPumps_->openFile(); });
    file->addAction(T("mnuSaveHPFile", "Save Heat Pump File"), this,
                    [this] { if (heatPumps_) heatPumps_->save(); });
    file->addAction(T("mnuSaveHPFileAs", "Save Heat Pump File As"), this,
                    [this] { if (heatPumps_) heatPumps_->saveAs(); });
    file->addAction(T("mnuEditMyHP", "Add/Edit/Delete my heat pump"), this, [this] {
        if (heatPumps_ && driver_) heatPumps_->administer(driver_->selectedModel());
    });
    file->addSeparator();
    file->addAction(T("mnuExit", "E&xit"), this, &QWidget::close);

    QMenu* units = menuBar()->addMenu(T("mnuUnits", "&Units"));
    units->setObjectName("mnuUnits");
    // A QActionGroup is exclusive by default, so only one unit system stays ticked.
    unitActions_ = new QActionGroup(this);
    const std::pair<UnitSystem, QString> systems[] = {
        {UnitSystem::SI, T("mnuSI", "&SI")},
        {UnitSystem::Imperial, T("mnuImperial", "&Imperial")},
        {UnitSystem::Kcal, T("mnuKcal", "&kcal")}};
    for (const auto& [system, caption] : systems) {
        QAction* action = units->addAction(caption);
        action->setCheckable(true);
        action->setData(ToInt(system));
        unitActions_->addAction(action);
        // The system is copied into the lambda by an init-capture, so each action keeps its own
        // value.
        connect(action, &QAction::triggered, this, [this, system = system] { setUnitSystem(system); });
    }

    QMenu* mode = menuBar()->addMenu(T("mnuMode", "&Mode"));
    mode->setObjectName("mnuMode");
    modeActions_ = new QActionGroup(this);
    // every mode; the current one ticked (layoutForMode)
    const std::pair<ActivityMode, QString> modes[] = {
        {ActivityMode::Compressors, T("mnuCompressors", "&Compressors")},
        {ActivityMode::CondensingUnits, T("mnuCondUnits", "Condensing &Units")},
        {ActivityMode::HeatPumpCompressors, T("mnuHPCompressors", "&Heat Pump Compressors")},
        {ActivityMode::ExpansionValves, T("mnuExpValves", "&Expansion Valves")},
        {ActivityMode::SolenoidValves, T("mnuSolValves", "&Solenoid Valves")},
        {ActivityMode::HeadPressureControls, T("mnuHeadPressure", "Head &Pressure Controls")},
        {ActivityMode::FilterDriers, T("mnuFilterDriers", "&Filter Driers and Regulators")},
        {ActivityMode::BrineWaterHeatPumps, T("mnuBrineWater", "&Brine/Water Heat Pumps")},
        {ActivityMode::AirWaterHeatPumps, T("mnuAirWater", "&Air/Water Heat Pumps")}};
    for (const auto& [value, caption] : modes) {
        QAction* action = mode->addAction(caption);
        // Each mode action is named "mnuMode" followed by the mode's ToInt number, and the same
        // number is stored as its data.
        action->setObjectName(QString("mnuMode%1").arg(ToInt(value)));
        action->setCheckable(true);
        action->setData(ToInt(value));
        modeActions_->addAction(action);
        connect(action, &QAction::triggered, this, [this, value = value] { setActivityMode(value); });
    }
}

void TfrmActivity::buildWidgets() {
    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    outer->addWidget(splitter);
    setCentralWidget(central);

    // --- left: conditions and families ---
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    auto* conditionsBox = new QGroupBox(T("grpConditions", "Operating Conditions"), left);
    conditionsBox->setObjectName("grpConditions");
    auto* grid = new QGridLayout(conditionsBox);
    int row = 0;

    grid->addWidget(new QLabel(T("lblRefrig", "Refrigerant"), conditionsBox), row, 0);
    boxRefrig_ = new QComboBox(conditionsBox);
    boxRefrig_->setObjectName("boxRefrig");
    boxRefrig_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box stays at least 18 characters wide even when it is empty.
    boxRefrig_->setMinimumContentsLength(18);
    grid->addWidget(boxRefrig_, row++, 1);

    auto* frequencies = new QHBoxLayout;
    rad50_ = new QRadioButton("50 Hz", conditionsBox);
    rad50_->setObjectName("rad50");
    rad60_ = new QRadioButton("60 Hz", conditionsBox);
    rad60_->setObjectName("rad60");
    frequencies->addWidget(rad50_);
    frequencies->addWidget(rad60_);
    // The button group keeps 50 Hz and 60 Hz mutually exclusive.
    auto* frequencyGroup = new QButtonGroup(conditionsBox);
    frequencyGroup->addButton(rad50_);
    frequencyGroup->addButton(rad60_);
    grid->addLayout(frequencies, row, 0);
    boxSupply_ = new QComboBox(conditionsBox);
    boxSupply_->setObjectName("boxSupply");
    boxSupply_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(boxSupply_, row++, 1);

    // the operating point of every mode, the standard points, losses, speed and load
    frameConditions_ = new TframeConditions(conditionsBox);
    grid->addWidget(frameConditions_, row++, 0, 1, 2);
    // The diagram area is optional. The diagrams are added to the area's layout only when it has
    // one; otherwise they are just parented to the area.
    if (QWidget* area = frameConditions_->heatPumpDiagramArea()) {
        heatPumpDiagrams_ = new THeatPumpDiagrams(area);
        if (area->layout() != nullptr) area->layout()->addWidget(heatPumpDiagrams_);
    }
    // These handlers use driver_ without a check, so a driver must exist before the conditions
    // frame emits.
    connect(frameConditions_, &TframeConditions::conditionsApplied, this,
            [this] { driver_->setProjectModified(true); });
    connect(frameConditions_, &TframeConditions::inputRejected, this,
            [this](const QString& text) { driver_->rejectInput(text.toStdString()); });

    radCapacity_ = new QRadioButton(conditionsBox);
    radCapacity_->setObjectName("radCapacity");
    edCap_ = new TRangeEdit(conditionsBox);
    edCap_->setObjectName("edCap");
    edCap_->setDecimals(2);
    edCap_->setKeyboardTracking(true);  // every keystroke counts
    grid->addWidget(radCapacity_, row, 0);
    grid->addWidget(edCap_, row++, 1);

    radManual_ = new QRadioButton(T("radManual", "Choose model"), conditionsBox);
    radManual_->setObjectName("radManual");
    boxModel_ = new QComboBox(conditionsBox);
    boxModel_->setObjectName("boxModel");
    boxModel_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* choiceGroup = new QButtonGroup(conditionsBox);
    choiceGroup->addButton(radCapacity_);
    choiceGroup->addButton(radManual_);
    grid->addWidget(radManual_, row, 0);
    grid->addWidget(boxModel_, row++, 1);

    // the application range of the candidates (condensing units, and semi-hermetic air
    // conditioning compressors)
    lblRange_ = new QLabel(T("lblRange", "Application range"), conditionsBox);
    boxRange_ = new QComboBox(conditionsBox);
    boxRange_->setObjectName("boxRange");
    boxRange_->addItems({T("strRangeAll", "All models"), T("strRangeLT", "LT models only"),
                         T("strRangeMT", "MT models only"), T("strRangeBoth", "Both LT + MT")});
    connect(boxRange_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Changes the code makes under an InputsPause are not passed on to the driver. An index of
        // -1 from an emptied box is ignored.
        if (InputsLive() && index >= 0) driver_->changeRange(index);
    });
    grid->addWidget(lblRange_, row, 0);
    grid->addWidget(boxRange_, row++, 1);
    leftLayout->addWidget(conditionsBox);

    pgFamilies_ = new QTabWidget(left);
    pgFamilies_->setObjectName("pgFamilies");
    lstCompressors_ = new QTreeWidget(pgFamilies_);
    lstCompressors_->setObjectName("lstCompressors");
    lstUnits_ = new QTreeWidget(pgFamilies_);
    lstUnits_->setObjectName("lstUnits");
    lstOrda_ = new QTreeWidget(pgFamilies_);
    lstOrda_->setObjectName("lstOrda");
    lstHeatPumps_ = new QTreeWidget(pgFamilies_);
    lstHeatPumps_->setObjectName("lstHeatPumps");
    for (QTreeWidget* list : familyLists()) list->setHeaderHidden(true);
    // one page per family page of the driver, in its order
    pgFamilies_->addTab(lstCompressors_, T("tabCompressors", "Compressors"));
    pgFamilies_->addTab(lstUnits_, T("tabCondUnits", "Cond Units"));
    pgFamilies_->addTab(lstOrda_, T("tabOrda", "Orda"));
    pgFamilies_->addTab(lstHeatPumps_, T("tabHP", "HP"));
    leftLayout->addWidget(pgFamilies_, 1);

    // --- right: model title and result tabs ---
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    lblModelName_ = new QLabel(right);
    lblModelName_->setObjectName("lblModelName");
    lblModelName_->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblModelName_->font();
    titleFont.setBold(true);
    // The title font is 1.3 times the label's point size. For example, a 9-point font becomes 11.7
    // points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblModelName_->setFont(titleFont);
    // the title bar: the model's name between the previous and next model of the selection list
    auto* titleBar = new QHBoxLayout;
    btnPrevModel_ = new QPushButton("<", right);
    btnPrevModel_->setObjectName("btnPrevModel");
    btnNextModel_ = new QPushButton(">", right);
    btnNextModel_->setObjectName("btnNextModel");
    // Both arrow buttons are fixed at 32 pixels, so the title label takes the width between the
    // stretches.
    for (QPushButton* b : {btnPrevModel_, btnNextModel_}) b->setFixedWidth(32);
    titleBar->addStretch(1);
    titleBar->addWidget(btnPrevModel_);
    titleBar->addWidget(lblModelName_);
    titleBar->addWidget(btnNextModel_);
    titleBar->addStretch(1);
    titleBar->setSpacing(2);
    rightLayout->addLayout(titleBar);

    pgResults_ = new QTabWidget(right);
    pgResults_->setObjectName("pgResults");
    // ten tabs on a 1280-pixel screen beside the inputs: compact tabs, and scroll buttons
    // rather than a window wider than the screen
    pgResults_->setUsesScrollButtons(true);
    pgResults_->tabBar()->setExpanding(false);
    pgResults_->setStyleSheet("QTabBar::tab { padding: 4px 7px; }");
    rightLayout->addWidget(pgResults_, 1);

    // Builds a results page with a hidden red label above a two-column grid. It writes the new
    // grid and label into the members passed by reference, which paintSummary and
    // paintModelDetails show or hide later.
    auto gridPage = [this](QTableWidget*& gridOut, QLabel*& emptyOut, const char* gridName,
                           const char* labelName, const QString& emptyText) {
        auto* page = new QWidget(pgResults_);
        auto* layout = new QVBoxLayout(page);
        gridOut = MakeGrid(gridName, 2, page);
        emptyOut = new QLabel(emptyText, page);
        emptyOut->setObjectName(labelName);
        emptyOut->setStyleSheet("color: red;");
        emptyOut->setVisible(false);
        layout->addWidget(emptyOut);
        layout->addWidget(gridOut, 1);
        return page;
    };
    pgResults_->addTab(gridPage(detsGrid_, lblNoModel_, "detsGrid", "lblNoModel",
                                T("strNotSelected", "No model selected")),
                       T("tabSummary", "Summary"));
    // The table is the second tab, index 1, which pgResultsChange checks by number.
    pgResults_->addTab(buildTableTab(), T("tabTable", "Table"));
    frameEnv_ = new TframeEnv(pgResults_);
    pgResults_->addTab(frameEnv_, T("tabEnvelope", "Envelope"));

    auto* drawingPage = new QWidget(pgResults_);
    auto* drawingLayout = new QVBoxLayout(drawingPage);
    lblDrawing_ = new QLabel(drawingPage);
    lblDrawing_->setObjectName("lblDrawing");
    lblDrawing_->setStyleSheet("color: red;");
    // The document is owned by the window, not the page, and paintDrawing closes and reloads it
    // for each model.
    drawingDocument_ = new QPdfDocument(this);
    drawingView_ = new QPdfView(drawingPage);
    drawingView_->setObjectName("drawingView");
    drawingView_->setDocument(drawingDocument_);
    drawingView_->setZoomMode(QPdfView::ZoomMode::FitInView);
    drawingLayout->addWidget(lblDrawing_);
    drawingLayout->addLayout(buildDrawingButtons(drawingPage));
    drawingLayout->addWidget(drawingView_, 1);
    // addTab returns the index of the new tab. paintDrawing's callers compare the current tab
    // against this stored index.
    drawingTab_ = pgResults_->addTab(drawingPage, T("tabDrawing", "Drawing"));

    frameCompare_ = new TframeCompare(pgResults_);
    // The frame is given the address of outputFolder_, not a copy of its value.
    frameCompare_->setOutputFolder(&outputFolder_);
    pgResults_->addTab(frameCompare_, T("tabSelList", "Selection List"));
    frameReport_ = new TframeReport(pgResults_);
    pgResults_->addTab(frameReport_, T("tabReport", "Report"));
    pgResults_->addTab(gridPage(techGrid_, lblNoTechData_, "techGrid", "lblNoTechData",
                                T("lblNoTechData", "No technical data available")),
                       T("tabTechData", "Tech Data"));
    pgResults_->addTab(gridPage(accessGrid_, lblNoAccs_, "accessGrid", "lblNoAccs",
                                T("lblNoAccs", "No accessories available")),
                       T("tabAccess", "Accessories"));
    motorGrid_ = MakeGrid("motorGrid", 6, pgResults_);
    // Unlike the other grids, the motor grid shows its column headings.
    motorGrid_->horizontalHeader()->setVisible(true);
    pgResults_->addTab(motorGrid_, T("tabMotorCode", "Motor Codes"));
    notesBrowser_ = new QTextBrowser(pgResults_);
    notesBrowser_->setObjectName("notesBrowser");
    // The browser does not follow links itself. Every click goes to notesLinkClick, which decides
    // between loading a notes file and opening an external page.
    notesBrowser_->setOpenLinks(false);
    connect(notesBrowser_, &QTextBrowser::anchorClicked, this, &TfrmActivity::notesLinkClick);
    pgResults_->addTab(notesBrowser_, T("tabTechNotes", "Notes"));

    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the right side grows with the window. For example, a left side with a 300-pixel size
    // hint starts at 340 pixels, and the right side at 800.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({left->sizeHint().width() + 40, 800});

    // --- status bar ---
    lblVersion_ = new QLabel(this);
    lblVersion_->setObjectName("lblVersion");
    lblVersion_->setFixedWidth(200);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    // The status label takes the remaining width of the bar, while the units label stays at the
    // right edge as a permanent widget.
    lblStatus_->setMinimumWidth(400);
    lblStatus_->setStyleSheet("color: red; padding-left: 5px;");
    lblUnits_ = new QLabel(this);
    lblUnits_->setObjectName("lblUnits");
    statusBar()->addWidget(lblVersion_);
    statusBar()->addWidget(lblStatus_, 1);
    statusBar()->addPermanentWidget(lblUnits_);

    // --- wiring ---
    connect(boxRefrig_, &QComboBox::currentIndexChanged, this, &TfrmActivity::boxRefrigChange);
    connect(rad50_, &QRadioButton::clicked, this, &TfrmActivity::radFrequencyClick);
    connect(rad60_, &QRadioButton::clicked, this, &TfrmActivity::radFrequencyClick);
    connect(boxSupply_, &QComboBox::currentIndexChanged, this, &TfrmActivity::boxSupplyChange);
    // The capacity field has keyboard tracking on, so edCapChange runs on every keystroke.
    connect(edCap_, &QDoubleSpinBox::valueChanged, this, &TfrmActivity::edCapChange);
    connect(radCapacity_, &QRadioButton::clicked, this, &TfrmActivity::radCapacityClick);
    connect(radManual_, &QRadioButton::clicked, this, &TfrmActivity::radManualClick);
    connect(boxModel_, &QComboBox::currentIndexChanged, this, &TfrmActivity::boxModelChange);
    for (QTreeWidget* list : familyLists())
        connect(list, &QTreeWidget::itemChanged, this, &TfrmActivity::lstFamilyClickCheck);
    connect(pgFamilies_, &QTabWidget::currentChanged, this, &TfrmActivity::pgFamiliesChange);
    connect(pgResults_, &QTabWidget::currentChanged, this, &TfrmActivity::pgResultsChange);
    // moveInList(false) steps to the previous model in the selection list, and moveInList(true)
    // steps to the next.
    connect(btnPrevModel_, &QPushButton::clicked, this, [this] { moveInList(false); });
    connect(btnNextModel_, &QPushButton::clicked, this, [this] { moveInList(true); });
}

}  // namespace kelvra
