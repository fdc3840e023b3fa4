#pragma once

// The OK and Cancel buttons of a dialog, as every dialog of the workspace has them.

#include <functional>

#include <QMessageBox>

class QDialog;
class QDialogButtonBox;

namespace kelvra {

// An OK/Cancel button box for `dialog` (the buttons named "btnOK" and "btnCancel"): Cancel
// rejects the dialog; OK accepts it, or runs `onOk` instead, which accepts the dialog itself
// when its contents can be taken. The caller puts the box into its layout.
QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk = {});

// The captions of a button box's standard buttons (OK, Cancel, Close, Yes, No) in the installed
// language rather than the toolkit's own.
void LanguageButtonTexts(QDialogButtonBox& buttons);

// A question with the buttons given, their captions in the installed language; the button
// chosen (Cancel, or No without Cancel, when the box is closed).
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons);

}  // namespace kelvra
