#pragma once

// The "Report" tab: what to output for the selected model (data sheet, tables, individual model,
// compare list, custom report), where (PDF file, spreadsheet, printer) and with which options.
// Its rules are ReportTabState's; this frame mirrors them in its controls, asks for the file or
// the printer and calls the report. A written PDF is shown in the tab, and opened in the
// system's viewer when "View File Now" is ticked.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>

#include <filesystem>
#include <set>

#include "compare_report.hpp"
#include "data_sheet.hpp"
#include "model_report.hpp"
#include "performance_table.hpp"
#include "report_engine.hpp"
#include "tables_report.hpp"
#include "report_tab.hpp"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kelvra {

class OutputFolder;
class SelectionDriver;

class TframeReport : public QWidget {
    Q_OBJECT

  public:
    // Asks for the PDF file's path in `folder`, suggesting `name`; empty when cancelled.
    using SavePathAsker = std::function<QString(const QString& folder, const QString& name)>;
    // Lets the user set up the printer; false when cancelled.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;
    // Opens a written file in the system's viewer.
    using FileOpener = std::function<void(const QUrl& file)>;
    // What every report prints besides its content (dealer, project, fonts).
    using ContextProvider = std::function<ReportContext()>;
    // The Table tab's layout for the mode and unit system, and whether the model lays its axes.
    using TableLayoutProvider = std::function<std::pair<TableDefinition, bool>()>;

    explicit TframeReport(QWidget* parent = nullptr);
    ~TframeReport() override;

    void attach(SelectionDriver* driver, OutputFolder* folder, ContextProvider context);
    void setSavePathAsker(SavePathAsker asker) { savePathAsker_ = std::move(asker); }
    void setPrintDialogRunner(PrintDialogRunner runner) { printDialogRunner_ = std::move(runner); }
    void setFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }
    void setErrorNotice(std::function<void(const QString&)> notice) { errorNotice_ = std::move(notice); }
    void setTableLayoutProvider(TableLayoutProvider provider) { tableLayout_ = std::move(provider); }

    // The selected model, the mode, the unit system or the language changed.
    void refresh();
    // Whether the shown model's performance table has been computed.
    void setTableComputed(bool computed);

    // --- the user's actions ---
    void chooseKind(ReportKind kind);
    void chooseOutput(ReportOutput output);
    void okClick();

    const ReportTabState& state() const { return state_; }
    // The path of the last PDF written here (empty before).
    const QString& lastFile() const { return lastFile_; }
    // The text under the OK button: what was written, or why nothing was.
    QString statusText() const;

  private:
    void build();
    void mirror();
    void applyLanguage();
    // A spreadsheet text file's writer, and a report's pages to a PDF file or a printer.
    using SpreadsheetWriter = std::function<bool(const std::filesystem::path& path, std::string& error)>;
    using PageWriter = std::function<bool(Treport& report, const std::filesystem::path& path, QPrinter* printer)>;
    // Writes to the chosen target: the text file (when the report has one), the printer (a
    // print dialog first) or a PDF file; a failure is noticed with the report's error.
    bool output(const SpreadsheetWriter& spreadsheet, const PageWriter& pages);
    // The report's quantities from the tab's boxes or core/all choice, or the custom boxes.
    std::set<int> quantitySet(bool custom) const;
    DataSheetRequest dataSheetRequest() const;
    TablesRequest tablesRequest(bool custom) const;
    ModelReportRequest modelRequest(bool custom) const;
    CompareRequest compareRequest(bool custom) const;
    bool writeDataSheet();
    bool writeTables();
    bool writeModel();
    bool writeCompareList();
    bool writeCustom();
    // Asks for the file to write (PDF or spreadsheet text); empty when cancelled.
    QString askPath(bool spreadsheet);
    // After a written PDF: shown in the tab, opened when asked.
    void showWritten(const QString& path, bool pdf);

    SelectionDriver* driver_ = nullptr;
    OutputFolder* folder_ = nullptr;
    ContextProvider context_;
    SavePathAsker savePathAsker_;
    PrintDialogRunner printDialogRunner_;
    FileOpener fileOpener_;
    std::function<void(const QString&)> errorNotice_;
    TableLayoutProvider tableLayout_;
    ReportTabState state_;
    QString lastFile_;
    bool mirroring_ = false;

    QComboBox* boxReport_ = nullptr;
    QLabel* lblReportOrda_ = nullptr;
    QLabel* lblError06_ = nullptr;
    QGroupBox* grpDatasheet_ = nullptr;
    QRadioButton* radRepISO_ = nullptr;
    QRadioButton* radRepARI_ = nullptr;
    std::array<QLabel*, 4> isoLabels_{};  // lblISOa, lblISOb, lblARIa, lblARIb
    QLabel* imgCertified_ = nullptr;      // the certification mark of a certified model
    bool certifiedSheet_ = false;         // the model's EN data sheet carries the mark
    QGroupBox* grpTables_ = nullptr;
    std::array<QCheckBox*, kReportQuantityBoxes> quantityBoxes_{};
    QCheckBox* chkProjectDetails_ = nullptr;
    QRadioButton* radCore_ = nullptr;
    QRadioButton* radAll_ = nullptr;
    QLabel* lblCore_ = nullptr;
    QGroupBox* grpCustom_ = nullptr;
    QListWidget* lstPages_ = nullptr;
    std::array<QPushButton*, 5> addButtons_{};
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    std::array<QCheckBox*, kReportQuantityBoxes> customBoxes_{};
    QCheckBox* chkCustomViewNow_ = nullptr;
    QCheckBox* chkCustomProjDets_ = nullptr;
    QGroupBox* grpOutput_ = nullptr;
    QRadioButton* radPdf_ = nullptr;
    QRadioButton* radExcel_ = nullptr;
    QRadioButton* radPrint_ = nullptr;
    QCheckBox* chkViewNow_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPdfDocument* preview_ = nullptr;
    QPdfView* previewView_ = nullptr;
};

}  // namespace kelvra
