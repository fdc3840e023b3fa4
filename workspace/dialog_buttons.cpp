#include "dialog_buttons.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "qt_text.hpp"

namespace kelvra {

QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    LanguageButtonTexts(*buttons);
    if (onOk)
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, std::move(onOk));
    else
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void LanguageButtonTexts(QDialogButtonBox& buttons) {
    const std::pair<QDialogButtonBox::StandardButton, QString> texts[] = {
        {QDialogButtonBox::Ok, T("btnOK", "OK")},
        {QDialogButtonBox::Cancel, T("btnCancel", "Cancel")},
        {QDialogButtonBox::Close, T("btnClose", "Close")},
        {QDialogButtonBox::Yes, T("btnYes", "Yes")},
        {QDialogButtonBox::No, T("btnNo", "No")}};
    for (const auto& [which, text] : texts)
        if (QPushButton* button = buttons.button(which)) button->setText(text);
}

}  // namespace kelvra
