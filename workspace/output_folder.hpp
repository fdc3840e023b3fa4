#pragma once

// The folder the save dialogs of reports and spreadsheet files open in: the user's documents
// folder at first, then the folder the last file was written to. The Report tab and the
// Selection List tab share one.

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra {

class OutputFolder {
  public:
    OutputFolder() : folder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}
    explicit OutputFolder(QString start) : folder_(std::move(start)) {}

    const QString& folder() const { return folder_; }
    // A file was written: its folder is where the next dialog opens.
    void wrote(const QString& file) { folder_ = QFileInfo(file).absolutePath(); }

  private:
    QString folder_;
};

// The file a spreadsheet export goes to: the asker's answer when there is one (tests), else a
// save dialog ("*.XLS", default suffix "XLS") in the folder. Empty when the user cancels.
QString AskSpreadsheetPath(QWidget* parent, const QString& folder,
                           const std::function<QString(const QString& folder)>& asker);

}  // namespace kelvra
