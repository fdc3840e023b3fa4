/*
 * Carries a tool window's result to a printer or a file: run asks the test hooks first, else the
 * print or save dialog, then calls the writer on a report built from reportContext. A failed
 * writer is reported with the report's error through errorNotice. A written file is recorded in
 * the output folder and announced through doneNotice.
 */
#include "tool_outputs.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "output_folder.hpp"
#include "qt_text.hpp"

namespace kelvra {

QFont ToolHeadingFont(QFont base) {
    base.setBold(true);
    // A 10 pt base becomes 12 pt.
    base.setPointSizeF(base.pointSizeF() * 1.2);
    return base;
}

QString ToolOutputs::askPath(QWidget* parent, const QString& name, bool spreadsheet) const {
    // With no output folder, the dialog starts from an empty folder.
    const QString start = folder != nullptr ? folder->folder() : QString();
    if (pathAsker) return pathAsker(start, name, spreadsheet);
    // Name "Pack" suggests "<start>/Pack.XLS"; an empty spreadsheet name suggests "*.XLS".
    QFileDialog dialog(parent, spreadsheet ? T("btnExcel", "Output to spreadsheet") : T("radPDF", "to PDF"),
                       start + "/" + (spreadsheet ? (name.isEmpty() ? QString("*") : name) + ".XLS" : name + ".pdf"),
                       spreadsheet ? "Excel Files (*.xls);;All Files (*.*)" : "Acrobat Files (*.pdf);;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(spreadsheet ? "XLS" : "pdf");
    // A cancel or no chosen file gives an empty path, which run treats as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

bool ToolOutputs::askPrinter(QWidget* parent, QPrinter& printer) const {
    if (printDialogRunner) return printDialogRunner(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ToolOutputs::written(const QString& path) const {
    if (folder != nullptr) folder->wrote(path);
    if (doneNotice) doneNotice(path);
}

void ToolOutputs::failed(const std::string& error) const {
    if (errorNotice) errorNotice(Q(error));
}

bool ToolOutputs::run(QWidget* parent, bool toPrinter, const QString& name, bool spreadsheet,
                      const Writer& write) const {
    Treport report(reportContext());
    if (toPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(name);
        if (!askPrinter(parent, printer)) return false;
        // The printer branch gives the writer an empty path, and the file branch gives it a null
        // printer.
        if (!write(report, {}, &printer)) {
            failed(report.error());
            return false;
        }
        return true;
    }
    const QString path = askPath(parent, name, spreadsheet);
    if (path.isEmpty()) return false;
    if (!write(report, std::filesystem::path(path.toStdString()), nullptr)) {
        failed(report.error());
        return false;
    }
    // Only the file branch calls written, so a successful print raises no done notice.
    written(path);
    return true;
}

}  // namespace kelvra
