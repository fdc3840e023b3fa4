/*
 * Builds and runs the report tab: a report-kind combo, a data-sheet rating-standard group, a
 * tables group of quantity boxes, a custom-report page list, an output group, an OK button and a
 * PDF preview. User edits are passed to state_, and mirror() then copies that state back onto
 * every widget, with mirroring_ raised so the widgets' own signals do not feed back into the
 * state. attach() supplies the selection driver, output folder and report context, and refresh()
 * re-reads the selected model from the driver. okClick() dispatches on the report kind to a write
 * method, which builds a request from the driver and hands spreadsheet and page writers to
 * output(); output() asks for a path or a printer, writes, and shows the result.
 */
#include "report_frame.hpp"
#include "report_artwork.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data_sheet.hpp"
#include "compressor.hpp"
#include "data_store.hpp"
#include "model.hpp"
#include "output_folder.hpp"
#include "qt_text.hpp"
#include "report_layout.hpp"
#include "report_quantities.hpp"
#include "compare_report.hpp"
#include "custom_report.hpp"
#include "model_report.hpp"
#include "tables_report.hpp"
#include "selection_driver.hpp"

namespace kelvra {

namespace {

// Translation key and English fallback for each report kind, in combo-box order. The combo index
// is cast straight to ReportKind and back, so this order must match that enum.
const char* kKindKeys[][2] = {{"strDataSheet", "Data Sheet"},
                              {"strTables", "Tables"},
                              {"strIndividualModel", "Individual Model"},
                              {"strCompareList", "Compare List"},
                              {"strCustomReport", "Custom Report"}};

// Translation key and English fallback for each quantity box. The key is also the tables box's
// object name, and the index is the quantity number passed to the state. Index 5's caption is
// replaced in refresh(), and index 6 is shown only when the discharge box is allowed.
const char* kQuantityKeys[kReportQuantityBoxes][2] = {
    {"chkRepCap", "Capacity"}, {"chkRepCur", "Current"},        {"chkRepPow", "Power"},
    {"chkRepMfl", "Mass Flow"}, {"chkRepCop", "COP"},           {"chkRepHr", "Heat Rejection"},
    {"chkRepTmp", "Discharge temp"}};

// Object names of the custom report's quantity boxes, in the same order as kQuantityKeys; their
// captions reuse those keys.
const char* kCustomBoxNames[kReportQuantityBoxes] = {"chkCCap", "chkCCur", "chkCPow", "chkCMfl",
                                                     "chkCCop", "chkCHr",  "chkCTmp"};

}  // namespace

// build() must come first so that applyLanguage() and mirror() have widgets to fill. Until
// attach() is called, driver_ is null and the state has no model.
TframeReport::TframeReport(QWidget* parent) : QWidget(parent) {
    setObjectName("frameReport");
    build();
    applyLanguage();
    mirror();
}

TframeReport::~TframeReport() = default;

// Every later request reads the model, mode, units and conditions through driver_, so refresh()
// runs at once to bring the state in line with the new driver.
void TframeReport::attach(SelectionDriver* driver, OutputFolder* folder, ContextProvider context) {
    driver_ = driver;
    folder_ = folder;
    context_ = std::move(context);
    refresh();
}

void TframeReport::build() {
    // Controls go in a left column with stretch 0; the PDF preview is added last with stretch 1,
    // so it takes the spare width.
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 0);

    lblError06_ = new QLabel(this);
    lblError06_->setObjectName("lblError06");
    lblError06_->setStyleSheet("color: red;");
    left->addWidget(lblError06_);

    boxReport_ = new QComboBox(this);
    boxReport_->setObjectName("boxReport");
    // Five placeholder items, one per entry of kKindKeys; applyLanguage() gives them their text.
    for (int i = 0; i < 5; ++i) boxReport_->addItem(QString());
    lblReportOrda_ = new QLabel(this);
    lblReportOrda_->setObjectName("lblReportOrda");
    left->addWidget(boxReport_);
    left->addWidget(lblReportOrda_);
    // The index is -1 when the combo is emptied. The guard stops mirror()'s own setCurrentIndex
    // from re-entering chooseKind().
    connect(boxReport_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mirroring_ && index >= 0) chooseKind(static_cast<ReportKind>(index));
    });

    // the data sheet's rating standard
    grpDatasheet_ = new QGroupBox(this);
    grpDatasheet_->setObjectName("grpDatasheet");
    auto* ds = new QGridLayout(grpDatasheet_);
    radRepISO_ = new QRadioButton("EN", grpDatasheet_);
    radRepISO_->setObjectName("radRepISO");
    radRepARI_ = new QRadioButton("ARI", grpDatasheet_);
    radRepARI_->setObjectName("radRepARI");
    // The texts of these four labels come from the state's isoA/isoB/ariA/ariB in mirror().
    const char* labelNames[] = {"lblISOa", "lblISOb", "lblARIa", "lblARIb"};
    for (int i = 0; i < 4; ++i) {
        isoLabels_[static_cast<std::size_t>(i)] = new QLabel(grpDatasheet_);
        isoLabels_[static_cast<std::size_t>(i)]->setObjectName(labelNames[i]);
    }
    ds->addWidget(radRepISO_, 0, 0);
    ds->addWidget(isoLabels_[0], 0, 1);
    ds->addWidget(isoLabels_[1], 0, 2);
    ds->addWidget(radRepARI_, 1, 0);
    ds->addWidget(isoLabels_[2], 1, 1);
    ds->addWidget(isoLabels_[3], 1, 2);
    imgCertified_ = new QLabel(grpDatasheet_);
    imgCertified_->setObjectName("imgCertified");
    imgCertified_->setPixmap(QPixmap::fromImage(CertificationMarkImage(48)));
    imgCertified_->setToolTip(T("hntCertified", "The model's certified rating conditions at these temperatures"));
    // Hidden until mirror() finds a certified sheet with EN chosen.
    imgCertified_->setVisible(false);
    ds->addWidget(imgCertified_, 0, 3, 2, 1);
    // Only the EN button is connected. The two radio buttons share a parent and are
    // auto-exclusive, so choosing ARI toggles EN off and calls chooseEn(false).
    connect(radRepISO_, &QRadioButton::toggled, this, [this](bool on) {
        if (!mirroring_) {
            state_.chooseEn(on);
            mirror();
        }
    });
    left->addWidget(grpDatasheet_);

    // tables, individual model and compare list
    grpTables_ = new QGroupBox(this);
    grpTables_->setObjectName("grpTables");
    auto* tables = new QGridLayout(grpTables_);
    for (int i = 0; i < kReportQuantityBoxes; ++i) {
        auto* box = new QCheckBox(grpTables_);
        box->setObjectName(kQuantityKeys[i][0]);
        box->setChecked(true);
        // Two boxes per grid row. Seven boxes fill rows 0 to 3, leaving row 4 for the
        // project-details box.
        tables->addWidget(box, i / 2, i % 2);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (mirroring_) return;
            state_.setQuantity(i, on);
            mirror();
        });
        quantityBoxes_[static_cast<std::size_t>(i)] = box;
    }
    chkProjectDetails_ = new QCheckBox(grpTables_);
    chkProjectDetails_->setObjectName("chkProjDets");
    tables->addWidget(chkProjectDetails_, 4, 0, 1, 2);
    radCore_ = new QRadioButton(grpTables_);
    radCore_->setObjectName("radCore");
    radCore_->setChecked(true);
    radAll_ = new QRadioButton(grpTables_);
    radAll_->setObjectName("radAll");
    lblCore_ = new QLabel(grpTables_);
    lblCore_->setObjectName("lblCore");
    tables->addWidget(radCore_, 5, 0);
    tables->addWidget(lblCore_, 5, 1);
    tables->addWidget(radAll_, 6, 0);
    // These handlers have no mirroring_ guard, and mirror() never sets these three widgets, so
    // they never feed back. Choosing "All" toggles radCore_ off, which calls setCore(false).
    connect(chkProjectDetails_, &QCheckBox::toggled, this, [this](bool on) { state_.setProjectDetails(on); });
    connect(radCore_, &QRadioButton::toggled, this, [this](bool on) { state_.setCore(on); });
    left->addWidget(grpTables_);

    // the custom report
    grpCustom_ = new QGroupBox(this);
    grpCustom_->setObjectName("grpCustom");
    auto* custom = new QGridLayout(grpCustom_);
    lstPages_ = new QListWidget(grpCustom_);
    lstPages_->setObjectName("lstCustomPages");
    custom->addWidget(lstPages_, 0, 0, 6, 1);
    // Each add button's grid row and array slot are code - 1, so addButtons_ is indexed by page
    // code less one everywhere.
    for (int code = kCustomCoverSheet; code <= kCustomSelectionList; ++code) {
        auto* button = new QPushButton(grpCustom_);
        button->setObjectName(QString("btnCustomAdd%1").arg(code));
        custom->addWidget(button, code - 1, 1);
        connect(button, &QPushButton::clicked, this, [this, code]() {
            state_.addPage(code);
            mirror();
        });
        addButtons_[static_cast<std::size_t>(code - 1)] = button;
    }
    btnDelete_ = new QPushButton(grpCustom_);
    btnClear_ = new QPushButton(grpCustom_);
    custom->addWidget(btnDelete_, 5, 1);
    custom->addWidget(btnClear_, 6, 1);
    // currentRow() is -1 when nothing is selected; mirror() enables the button only when the
    // state's deleteEnabled() accepts that row.
    connect(btnDelete_, &QPushButton::clicked, this, [this]() {
        state_.deletePage(lstPages_->currentRow());
        mirror();
    });
    connect(btnClear_, &QPushButton::clicked, this, [this]() {
        state_.clearPages();
        mirror();
    });
    // A selection change only needs mirror() to re-evaluate the delete button. The guard matters
    // because mirror() clears and refills this list, which emits currentRowChanged.
    connect(lstPages_, &QListWidget::currentRowChanged, this, [this](int) {
        if (!mirroring_) mirror();
    });
    for (int i = 0; i < kReportQuantityBoxes; ++i) {
        auto* box = new QCheckBox(grpCustom_);
        box->setObjectName(kCustomBoxNames[i]);
        box->setChecked(true);
        // Custom quantity boxes start at grid row 7, below the page list and its buttons, two per
        // row.
        custom->addWidget(box, 7 + i / 2, i % 2);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (mirroring_) return;
            state_.setCustomQuantity(i, on);
            mirror();
        });
        customBoxes_[static_cast<std::size_t>(i)] = box;
    }
    chkCustomViewNow_ = new QCheckBox(grpCustom_);
    chkCustomViewNow_->setObjectName("chkViewNow");
    chkCustomProjDets_ = new QCheckBox(grpCustom_);
    chkCustomProjDets_->setObjectName("chkCustomProjDets");
    custom->addWidget(chkCustomViewNow_, 11, 0);
    custom->addWidget(chkCustomProjDets_, 11, 1);
    chkCustomViewNow_->setChecked(true);
    // This box and chkViewNow_ both drive the same setViewNow(). mirror() sets neither's checked
    // state, so the two can show different ticks.
    connect(chkCustomViewNow_, &QCheckBox::toggled, this, [this](bool on) { state_.setViewNow(on); });
    // Guarded because mirror() sets this box's checked state from the state.
    connect(chkCustomProjDets_, &QCheckBox::toggled, this, [this](bool on) {
        if (!mirroring_) state_.setCustomProjectDetails(on);
    });
    left->addWidget(grpCustom_);

    // output
    grpOutput_ = new QGroupBox(this);
    grpOutput_->setObjectName("grpOutput");
    auto* output = new QVBoxLayout(grpOutput_);
    radPdf_ = new QRadioButton(grpOutput_);
    radPdf_->setObjectName("radOutPDF");
    radExcel_ = new QRadioButton(grpOutput_);
    radExcel_->setObjectName("radOutExcel");
    radPrint_ = new QRadioButton(grpOutput_);
    radPrint_->setObjectName("radOutPrint");
    chkViewNow_ = new QCheckBox(grpOutput_);
    chkViewNow_->setObjectName("chkViewFileNow");
    chkViewNow_->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(radPdf_), static_cast<QWidget*>(radExcel_),
                       static_cast<QWidget*>(radPrint_), static_cast<QWidget*>(chkViewNow_)})
        output->addWidget(w);
    // clicked, not toggled: mirror()'s setChecked() calls emit no clicked signal, so only real
    // user clicks reach chooseOutput().
    connect(radPdf_, &QRadioButton::clicked, this, [this]() { chooseOutput(ReportOutput::Pdf); });
    connect(radExcel_, &QRadioButton::clicked, this, [this]() { chooseOutput(ReportOutput::Excel); });
    connect(radPrint_, &QRadioButton::clicked, this, [this]() { chooseOutput(ReportOutput::Print); });
    connect(chkViewNow_, &QCheckBox::toggled, this, [this](bool on) { state_.setViewNow(on); });
    left->addWidget(grpOutput_);

    btnOK_ = new QPushButton(this);
    btnOK_->setObjectName("btnReportOK");
    connect(btnOK_, &QPushButton::clicked, this, &TframeReport::okClick);
    left->addWidget(btnOK_);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblReportStatus");
    lblStatus_->setWordWrap(true);
    left->addWidget(lblStatus_);
    left->addStretch(1);

    // the written PDF
    preview_ = new QPdfDocument(this);
    previewView_ = new QPdfView(this);
    previewView_->setObjectName("reportView");
    previewView_->setDocument(preview_);
    previewView_->setPageMode(QPdfView::PageMode::MultiPage);
    previewView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    outer->addWidget(previewView_, 1);
}

void TframeReport::applyLanguage() {
    // Raised while captions change so that no widget handler alters the state. The custom boxes
    // reuse the tables' keys, and box 5's caption is overwritten afterwards by refresh().
    mirroring_ = true;
    for (int i = 0; i < 5; ++i) boxReport_->setItemText(i, T(kKindKeys[i][0], kKindKeys[i][1]));
    lblReportOrda_->setText(T("strIndividualModel", "Individual Model"));
    lblError06_->setText(T("lblError06", "No model is selected: choose one to report on."));
    grpDatasheet_->setTitle(T("grpDatasheet", "Datasheet"));
    grpTables_->setTitle(T("strTables", "Tables"));
    for (int i = 0; i < kReportQuantityBoxes; ++i) {
        quantityBoxes_[static_cast<std::size_t>(i)]->setText(T(kQuantityKeys[i][0], kQuantityKeys[i][1]));
        customBoxes_[static_cast<std::size_t>(i)]->setText(T(kQuantityKeys[i][0], kQuantityKeys[i][1]));
    }
    chkProjectDetails_->setText(T("chkProjDets", "Show project details"));
    radCore_->setText(T("radCore", "Core quantities"));
    radAll_->setText(T("radAll", "All quantities"));
    lblCore_->setText(T("lblCore", "capacity, power, current, COP"));
    grpCustom_->setTitle(T("strCustomReport", "Custom Report"));
    for (int code = kCustomCoverSheet; code <= kCustomSelectionList; ++code)
        addButtons_[static_cast<std::size_t>(code - 1)]->setText(Q(CustomPageCaption(code)));
    btnDelete_->setText(T("btnDelete", "Delete"));
    btnClear_->setText(T("btnClear", "Clear"));
    chkCustomViewNow_->setText(T("chkViewFileNow", "View File Now"));
    chkCustomProjDets_->setText(T("chkProjDets", "Show project details"));
    grpOutput_->setTitle(T("grpOutput", "Output"));
    radPdf_->setText(T("radOutPDF", "Output to PDF file"));
    radExcel_->setText(T("radOutExcel", "Output to Excel"));
    radPrint_->setText(T("radOutPrint", "Print"));
    chkViewNow_->setText(T("chkViewFileNow", "View File Now"));
    btnOK_->setText(T("btnOK", "OK"));
    mirroring_ = false;
}

// With no driver, the fallbacks are no model, Compressors mode, SI units and sheet class 0.
// applyLanguage() runs before the heat-rejection captions are set, so those captions survive.
void TframeReport::refresh() {
    const TCModel* model = driver_ != nullptr ? driver_->selectedModel() : nullptr;
    const ActivityMode mode = driver_ != nullptr ? driver_->activityMode() : ActivityMode::Compressors;
    const int sheetClass = model != nullptr ? DataSheetClass(driver_->store(), *model) : 0;
    applyLanguage();
    // a compressor whose rating byte marks it for heating reports heating capacity
    const auto* compressor = dynamic_cast<const TComp*>(model);
    const bool heating = compressor != nullptr && compressor->showsHeatingCapacity;
    state_.refresh(model != nullptr, mode, driver_ != nullptr ? driver_->unitSystem() : UnitSystem::SI, sheetClass,
                   heating);
    quantityBoxes_[5]->setText(Q(state_.heatRejectionCaption()));
    customBoxes_[5]->setText(Q(state_.heatRejectionCaption()));
    // as the data sheet carries it: certified data, EN, the plain rating classes
    certifiedSheet_ = compressor != nullptr && compressor->IsCertified() && mode == ActivityMode::Compressors &&
                      sheetClass < 3;
    mirror();
}

void TframeReport::setTableComputed(bool computed) {
    state_.setTableComputed(computed);
    mirror();
}

void TframeReport::chooseKind(ReportKind kind) {
    state_.chooseKind(kind);
    lblStatus_->clear();
    mirror();
}

void TframeReport::chooseOutput(ReportOutput output) {
    state_.chooseOutput(output);
    mirror();
}

// A one-way copy of state_ onto the widgets. mirroring_ blocks the guarded handlers from reacting
// to the setChecked and setCurrentIndex calls made here.
void TframeReport::mirror() {
    mirroring_ = true;
    const ReportTabState& s = state_;
    lblError06_->setVisible(s.errorShown());
    boxReport_->setVisible(s.kindBoxShown());
    boxReport_->setCurrentIndex(static_cast<int>(s.chosenKind()));
    lblReportOrda_->setVisible(s.ordaLabelShown());
    grpDatasheet_->setVisible(s.datasheetGroupShown());
    radRepISO_->setEnabled(s.enEnabled());
    radRepISO_->setChecked(s.en());
    radRepARI_->setChecked(!s.en());
    isoLabels_[0]->setText(Q(s.isoA()));
    isoLabels_[1]->setText(Q(s.isoB()));
    isoLabels_[2]->setText(Q(s.ariA()));
    isoLabels_[3]->setText(Q(s.ariB()));
    grpTables_->setVisible(s.tablesGroupShown());
    for (int i = 0; i < kReportQuantityBoxes; ++i) {
        // Box 6, the discharge-temperature box, needs its own flag on top of the group-wide flag.
        const bool shown = s.quantityBoxesShown() && (i != 6 || s.dischargeBoxShown());
        quantityBoxes_[static_cast<std::size_t>(i)]->setVisible(shown);
    }
    chkProjectDetails_->setVisible(s.projectDetailsBoxShown());
    radCore_->setVisible(s.coreChoiceShown());
    radAll_->setVisible(s.coreChoiceShown());
    lblCore_->setVisible(s.coreChoiceShown());
    grpCustom_->setVisible(s.customGroupShown());
    // The list is rebuilt from the state's pages, and the old row is kept when it still exists.
    // For example, with three pages and row 2 selected, deleting leaves two pages; 2 < 2 fails, so
    // the selection becomes -1.
    const int selected = lstPages_->currentRow();
    lstPages_->clear();
    for (const int code : s.pages()) lstPages_->addItem(Q(CustomPageCaption(code)));
    lstPages_->setCurrentRow(selected < lstPages_->count() ? selected : -1);
    for (int code = kCustomCoverSheet; code <= kCustomSelectionList; ++code)
        addButtons_[static_cast<std::size_t>(code - 1)]->setEnabled(s.addEnabled(code));
    // Evaluated after the selection is restored, so it sees the row as it now stands.
    btnDelete_->setEnabled(s.deleteEnabled(lstPages_->currentRow()));
    btnClear_->setEnabled(s.clearEnabled());
    chkCustomProjDets_->setEnabled(s.customProjectDetailsEnabled());
    chkCustomProjDets_->setChecked(s.customProjectDetails());
    grpOutput_->setVisible(s.outputGroupShown());
    radPdf_->setChecked(s.output() == ReportOutput::Pdf);
    radExcel_->setChecked(s.output() == ReportOutput::Excel);
    radPrint_->setChecked(s.output() == ReportOutput::Print);
    radExcel_->setEnabled(s.excelEnabled());
    radPrint_->setEnabled(s.printEnabled());
    chkViewNow_->setEnabled(s.viewNowEnabled());
    btnOK_->setVisible(s.okShown());
    btnOK_->setEnabled(s.okEnabled());
    mirroring_ = false;
    // Set after mirroring_ is lowered; changing a label's visibility triggers none of the
    // handlers.
    imgCertified_->setVisible(certifiedSheet_ && state_.en());
}

QString TframeReport::statusText() const {
    return lblStatus_->text();
}

void TframeReport::okClick() {
    // Does nothing without a driver, without a selected model, or when the state disables OK. The
    // write methods' results are ignored here; failures reach the user through errorNotice_.
    if (driver_ == nullptr || driver_->selectedModel() == nullptr || !state_.okEnabled()) return;
    lblStatus_->clear();
    switch (state_.kind()) {
        case ReportKind::DataSheet: writeDataSheet(); break;
        case ReportKind::Tables: writeTables(); break;
        case ReportKind::IndividualModel: writeModel(); break;
        case ReportKind::CompareList: writeCompareList(); break;
        case ReportKind::Custom: writeCustom(); break;
    }
}

// Returns the chosen path, or an empty string on cancel. When savePathAsker_ is set, it replaces
// the dialog and receives the output folder and suggested name.
QString TframeReport::askPath(bool spreadsheet) {
    const QString folder = folder_ != nullptr ? folder_->folder() : QString();
    const QString name = Q(SuggestedReportFileName(driver_->selectedModel()->name));
    if (savePathAsker_) return savePathAsker_(folder, name);
    // A spreadsheet starts from "*.XLS" in the output folder; a PDF starts from the suggested
    // model file name with ".pdf".
    QFileDialog dialog(this, T(spreadsheet ? "radOutExcel" : "radOutPDF", spreadsheet ? "Output to Excel" : "Output to PDF file"),
                       folder + "/" + (spreadsheet ? QString("*.XLS") : name + ".pdf"),
                       spreadsheet ? "Excel Files (*.xls);;Excel Workbook (*.xlsx);;All Files (*.*)"
                                   : "Acrobat Files (*.pdf);;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(spreadsheet ? "XLS" : "pdf");
    if (spreadsheet)
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter.contains("xlsx") ? "xlsx" : "XLS");
        });
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) return dialog.selectedFiles().front();
    return {};
}

// Every written file is recorded and reported to the folder, and its path shown. Only PDFs are
// loaded into the preview and, when "view now" is on, opened, through fileOpener_ if set or else
// the desktop handler.
void TframeReport::showWritten(const QString& path, bool pdf) {
    lastFile_ = path;
    if (folder_ != nullptr) folder_->wrote(path);
    lblStatus_->setText(path);
    if (!pdf) return;
    preview_->load(path);
    if (state_.viewNow()) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (fileOpener_)
            fileOpener_(url);
        else
            QDesktopServices::openUrl(url);
    }
}

// Three routes: a spreadsheet when Excel is chosen, the kind is not Custom and a spreadsheet
// writer exists; printing when Print is chosen and the kind is not Custom; otherwise a PDF file.
// Returns false on cancel or failure, with failures passed to errorNotice_ if set.
bool TframeReport::output(const SpreadsheetWriter& spreadsheet, const PageWriter& pages) {
    // Data-sheet and model reports pass an empty spreadsheet writer, so choosing Excel for them
    // falls through to the PDF route.
    if (state_.kind() != ReportKind::Custom && state_.output() == ReportOutput::Excel && spreadsheet) {
        const QString path = askPath(true);
        if (path.isEmpty()) return false;
        std::string error;
        if (!spreadsheet(std::filesystem::path(path.toStdString()), error)) {
            if (errorNotice_) errorNotice_(Q(error));
            return false;
        }
        showWritten(path, false);
        return true;
    }
    // The report object is built only for the page routes; without a context provider it gets a
    // default ReportContext.
    Treport report(context_ ? context_() : ReportContext{});
    // the custom report is always a PDF file
    if (state_.kind() != ReportKind::Custom && state_.output() == ReportOutput::Print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(Q(driver_->selectedModel()->name));
        const bool accepted =
            printDialogRunner_ ? printDialogRunner_(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
        if (!accepted) return false;
        // The page writer gets an empty path and the printer, and draws onto the printer instead
        // of a file.
        if (!pages(report, {}, &printer)) {
            if (errorNotice_) errorNotice_(Q(report.error()));
            return false;
        }
        lblStatus_->setText(T("strReportPrinted", "The report was sent to the printer."));
        return true;
    }
    const QString path = askPath(false);
    if (path.isEmpty()) return false;
    if (!pages(report, std::filesystem::path(path.toStdString()), nullptr)) {
        if (errorNotice_) errorNotice_(Q(report.error()));
        return false;
    }
    showWritten(path, true);
    return true;
}

// The core/all choice applies only to non-custom reports, and only while the tables group offers
// it. The heating flag is derived exactly as in refresh().
std::set<int> TframeReport::quantitySet(bool custom) const {
    ReportQuantityChoice choice;
    choice.boxes = custom ? state_.customQuantities() : state_.quantities();
    choice.coreChoice = !custom && state_.coreChoiceShown();
    choice.core = state_.core();
    const auto* compressor = dynamic_cast<const TComp*>(driver_->selectedModel());
    choice.heatingFlag = compressor != nullptr && compressor->showsHeatingCapacity;
    return ReportQuantitySet(driver_->activityMode(), choice);
}

DataSheetRequest TframeReport::dataSheetRequest() const {
    DataSheetRequest request;
    request.model = driver_->selectedModel();
    request.en = state_.en();
    request.mode = driver_->activityMode();
    request.units = driver_->unitSystem();
    request.conditions = driver_->conditions();
    return request;
}

TablesRequest TframeReport::tablesRequest(bool custom) const {
    TablesRequest request;
    request.model = driver_->selectedModel();
    request.mode = driver_->activityMode();
    request.units = driver_->unitSystem();
    request.conditions = driver_->conditions();
    // When tableLayout_ is set, it supplies the layout and whether the axes are automatic.
    // Otherwise the default layout takes product type 1 for condensing units, 2 for heat-pump
    // compressors and 0 for the rest, plus the current units.
    if (tableLayout_) {
        const auto [layout, automatic] = tableLayout_();
        request.layout = layout;
        request.automaticAxes = automatic;
    } else {
        request.layout.productType = request.mode == ActivityMode::CondensingUnits       ? 1
                                     : request.mode == ActivityMode::HeatPumpCompressors ? 2
                                                                                         : 0;
        request.layout.unitSystem = request.units;
    }
    request.quantities = quantitySet(custom);
    return request;
}

ModelReportRequest TframeReport::modelRequest(bool custom) const {
    ModelReportRequest request;
    request.model = driver_->selectedModel();
    request.mode = driver_->activityMode();
    request.units = driver_->unitSystem();
    request.conditions = driver_->conditions();
    request.projectDetails = custom ? state_.customProjectDetails() : state_.projectDetails();
    request.quantities = quantitySet(custom);
    return request;
}

CompareRequest TframeReport::compareRequest(bool custom) const {
    CompareRequest request;
    // Points into the driver's list rather than copying it, so the request is valid only while the
    // driver lives.
    request.list = &driver_->list();
    // At most one extra column: a speed column when there is variable or inverter speed, otherwise
    // a load column when load control exists.
    request.speedColumn = driver_->hasVariableSpeed() || driver_->hasInverterSpeed();
    request.loadColumn = !request.speedColumn && driver_->hasLoadControl();
    request.quantities = quantitySet(custom);
    return request;
}

bool TframeReport::writeDataSheet() {
    const DataSheetRequest request = dataSheetRequest();
    const TdataStore& store = driver_->store();
    // The writer captures request and store by reference. That is sound because output() calls it
    // before this method returns.
    return output({}, [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
        return ReportDataSheet(report, store, request, path, printer);
    });
}

// Tables and compare lists have both writers, so they alone can go to Excel.
bool TframeReport::writeTables() {
    const TablesRequest request = tablesRequest(false);
    const TdataStore& store = driver_->store();
    return output(
        [&](const std::filesystem::path& path, std::string& error) {
            return ReportTablesFile(store, request, path, error);
        },
        [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
            return ReportTables(report, store, request, path, printer);
        });
}

bool TframeReport::writeModel() {
    const ModelReportRequest request = modelRequest(false);
    const TdataStore& store = driver_->store();
    return output({}, [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
        return ReportModel(report, store, request, path, printer);
    });
}

bool TframeReport::writeCompareList() {
    const CompareRequest request = compareRequest(false);
    const TdataStore& store = driver_->store();
    return output(
        [&](const std::filesystem::path& path, std::string& error) {
            return ReportCompareFile(store, request, path, error);
        },
        [&](Treport& report, const std::filesystem::path& path, QPrinter* printer) {
            return ReportCompareList(report, store, request, path, printer);
        });
}

// Every sub-request is built with custom set, so quantities come from the custom boxes and project
// details from the custom box. The printer argument is ignored because output() always takes a
// custom report down the PDF route.
bool TframeReport::writeCustom() {
    CustomReportRequest request;
    request.pages = state_.pages();
    request.dataSheet = dataSheetRequest();
    request.tables = tablesRequest(true);
    request.model = modelRequest(true);
    request.list = compareRequest(true);
    const TdataStore& store = driver_->store();
    request.coverFolder = store.DataFolder();
    return output({}, [&](Treport& report, const std::filesystem::path& path, QPrinter*) {
        return ReportCustom(report, store, request, path);
    });
}

}  // namespace kelvra
