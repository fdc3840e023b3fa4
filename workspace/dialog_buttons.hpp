#pragma once

// The OK and Cancel buttons of a dialog, as every dialog of the workspace has them.

#include <functional>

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

}  // namespace kelvra
