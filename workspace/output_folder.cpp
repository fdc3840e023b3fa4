/*
 * Picks the file a spreadsheet export is written to: a supplied asker replaces the dialog, and
 * otherwise a save dialog opens in the given folder.
 */
#include "output_folder.hpp"

#include <QFileDialog>

#include "qt_text.hpp"

namespace kelvra {

QString AskSpreadsheetPath(QWidget* parent, const QString& folder,
                           const std::function<QString(const QString& folder)>& asker) {
    // The asker's answer is returned as given, without a dialog.
    if (asker) return asker(folder);
    QFileDialog dialog(parent, T("btnExcel", "Output to spreadsheet"), folder + "/*.XLS", "Excel Files (*.xls)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("XLS");
    // Cancelling, or accepting with no file, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace kelvra
