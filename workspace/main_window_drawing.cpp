// The Drawing tab's buttons: the model's drawing printed through a print dialog, copied to a
// file of the user's choice, and the maker's page of every drawing opened in the browser.

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "help_windows.hpp"
#include "language_texts.hpp"
#include "main_window.hpp"
#include "persistence_texts.hpp"
#include "qt_text.hpp"
#include "safe_file.hpp"

namespace kelvra {

// Gives the Drawing tab its three buttons, which start hidden, and handles their clicks. Printing
// paints each page of drawingDocument_ as an image fitted to the printer's page. Saving copies the
// bytes of drawingFile_ unchanged to a path from the test hook or a save dialog. Downloading opens
// the maker's drawings page. Print and save do nothing while drawingFile_ is empty, and every
// failure reaches the user through notifyError.
QLayout* TfrmActivity::buildDrawingButtons(QWidget* page) {
    auto* row = new QHBoxLayout;
    btnDrawPrint_ = new QPushButton(T("btnDrawPrint", "Print"), page);
    btnDrawPrint_->setObjectName("btnDrawPrint");
    btnDrawSave_ = new QPushButton(T("btnDrawSave", "Save as..."), page);
    btnDrawSave_->setObjectName("btnDrawSave");
    btnDownload_ = new QPushButton(T("btnDownload", "Download all Drawings"), page);
    btnDownload_->setObjectName("btnDownload");
    row->addWidget(btnDrawPrint_);
    row->addWidget(btnDrawSave_);
    row->addStretch(1);
    row->addWidget(btnDownload_);
    for (QPushButton* b : {btnDrawPrint_, btnDrawSave_, btnDownload_}) b->setVisible(false);
    connect(btnDrawPrint_, &QPushButton::clicked, this, &TfrmActivity::drawingPrintClick);
    connect(btnDrawSave_, &QPushButton::clicked, this, &TfrmActivity::drawingSaveClick);
    connect(btnDownload_, &QPushButton::clicked, this, &TfrmActivity::drawingDownloadClick);
    return row;
}

void TfrmActivity::drawingPrintClick() {
    // With no loaded drawing or a document without pages, no printer dialog is shown at all.
    if (drawingFile_.empty() || drawingDocument_->pageCount() <= 0) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(drawingFile_.filename().string()));
    // A false answer means the printer dialog was cancelled, so nothing is printed.
    if (!toolOutputs().askPrinter(this, printer)) return;
    // the pages are painted as pictures: 300 dpi is sharp and keeps them small
    printer.setResolution(std::min(printer.resolution(), 300));
    QPainter painter;
    if (!painter.begin(&printer)) {
        notifyError(T("strCheckPrinter", "Please check the printer and try again"));
        return;
    }
    // each page of the drawing as large as the printer's page holds it
    for (int page = 0; page < drawingDocument_->pageCount(); ++page) {
        // A new sheet is started only between pages, so the first page lands on the first sheet.
        if (page > 0) printer.newPage();
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSizeF points = drawingDocument_->pagePointSize(page);
        if (points.isEmpty()) continue;
        // The smaller ratio keeps the page's proportions. A 595 x 842 point page in a 2400 x 3300
        // pixel area gives 4.03 and 3.92, so 3.92 is used and the image is 2332 x 3300, drawn from
        // the top-left corner.
        const double scale = std::min(area.width() / points.width(), area.height() / points.height());
        const QSize size(static_cast<int>(points.width() * scale), static_cast<int>(points.height() * scale));
        painter.drawImage(QRect(QPoint(0, 0), size), drawingDocument_->render(page, size));
    }
    // A failed end gets the same message as a failed begin.
    if (!painter.end()) notifyError(T("strCheckPrinter", "Please check the printer and try again"));
}

bool TfrmActivity::drawingSaveClick() {
    if (drawingFile_.empty()) return false;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = Q(drawingFile_.filename().string());
    QString target;
    // The hook gets the Documents folder and the drawing's name without its extension; an empty
    // answer counts as cancelled.
    if (toolPathAsker_) {
        target = toolPathAsker_(documents, QFileInfo(name).completeBaseName(), false);
    } else {
        // Starts in Documents with the drawing's own file name, and adds .pdf when the typed name
        // has no suffix.
        QFileDialog dialog(this, T("btnDrawSave", "Save as..."), documents + "/" + name,
                           "Acrobat Files (*.pdf);;All Files (*.*)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("pdf");
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) target = dialog.selectedFiles().front();
    }
    // A cancelled save returns false with no message, unlike the read and write failures below.
    if (target.isEmpty()) return false;
    const FileContents drawing = ReadWholeFile(drawingFile_);
    if (!drawing.exists || !drawing.status) {
        notifyError(Q(drawing.status.FullText()));
        return false;
    }
    const IoStatus written = WriteFileSafely(std::filesystem::path(target.toStdString()), drawing.bytes);
    if (!written) {
        notifyError(Q(written.FullText()));
        return false;
    }
    // Shown through runDialog so that tests can answer the confirmation.
    QMessageBox box(QMessageBox::Information, windowTitle(), T("strDrawOutput", "Drawing output to") + " " + target,
                    QMessageBox::Ok, this);
    runDialog(box);
    return true;
}

void TfrmActivity::drawingDownloadClick() {
    // the maker's page of every drawing, in the language's locale
    const QUrl url(QString(kWebSiteAddress) + T("strWeblocale", "en-eu") + "/drawings/");
    // An injected opener is used before the desktop one; OpenWebPage hands any failure text to
    // notifyError.
    const UrlOpener opener = urlOpener_ ? urlOpener_ : UrlOpener(&QDesktopServices::openUrl);
    OpenWebPage(url, opener, [this](const QString& text) { notifyError(text); });
}

}  // namespace kelvra
