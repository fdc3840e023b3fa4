#pragma once

// What the pack, network and components windows share to put their result out: the save dialog
// of a PDF or spreadsheet file in the user's output folder, the print dialog, the report's shared
// details (dealer, project, fonts), and the notice of a failure. Tests replace the dialogs.

#include <QFont>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "report_engine.hpp"

class QPrinter;
class QWidget;

namespace kelvra {

class OutputFolder;

// The headings of the tool windows: bold, a fifth larger than `base`.
QFont ToolHeadingFont(QFont base);

struct ToolOutputs {
    OutputFolder* folder = nullptr;
    std::function<ReportContext()> context;
    // Tests: the file chosen for `name` (a PDF, or a spreadsheet text file); empty cancels.
    std::function<QString(const QString& folder, const QString& name, bool spreadsheet)> pathAsker;
    // Tests: the print dialog's answer.
    std::function<bool(QPrinter& printer)> printDialogRunner;
    std::function<void(const QString& text)> errorNotice;
    std::function<void(const QString& text)> doneNotice;

    // The file to write: `name` with ".pdf" or ".XLS" in the output folder, through a save dialog
    // (Acrobat or Excel filter) unless a test answers. Empty when cancelled.
    QString askPath(QWidget* parent, const QString& name, bool spreadsheet) const;
    // The print dialog; false when cancelled.
    bool askPrinter(QWidget* parent, QPrinter& printer) const;
    ReportContext reportContext() const { return context ? context() : ReportContext{}; }
    // The file was written: the folder remembers it and the user is told.
    void written(const QString& path) const;
    void failed(const std::string& error) const;

    // One output of a window: the print dialog for the printer, else the save dialog of `name`
    // (a PDF, or with `spreadsheet` a text file), then `write` on a report set up with the
    // shared details; a failure is told with the report's error. False when cancelled or failed.
    using Writer = std::function<bool(Treport& report, const std::filesystem::path& path, QPrinter* printer)>;
    bool run(QWidget* parent, bool printer, const QString& name, bool spreadsheet, const Writer& write) const;
};

}  // namespace kelvra
