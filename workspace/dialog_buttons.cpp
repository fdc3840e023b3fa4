/*
 * Supplies the dialog button helpers: a standard OK/Cancel box wired to a dialog, captioning of
 * standard buttons from the language texts, and a modal question box captioned the same way.
 * OkCancelButtons uses LanguageButtonTexts for its captions. AskQuestion repeats the same
 * button-to-text pairing for QMessageBox buttons.
 */
#include "dialog_buttons.hpp"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "qt_text.hpp"

namespace kelvra {

QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk) {
    // The box is parented to the dialog, so the dialog owns and deletes it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    LanguageButtonTexts(*buttons);
    // A supplied onOk replaces the plain accept, so the caller decides whether OK closes the
    // dialog.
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
    // button() returns null for any standard button the box lacks, and those entries are skipped.
    // This lets the table list more buttons than any one box holds.
    for (const auto& [which, text] : texts)
        if (QPushButton* button = buttons.button(which)) button->setText(text);
}

QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, QString> texts[] = {
        {QMessageBox::Ok, T("btnOK", "OK")},     {QMessageBox::Cancel, T("btnCancel", "Cancel")},
        {QMessageBox::Yes, T("btnYes", "Yes")},  {QMessageBox::No, T("btnNo", "No")},
        {QMessageBox::Close, T("btnClose", "Close")}};
    for (const auto& [which, caption] : texts)
        if (QAbstractButton* button = box.button(which)) button->setText(caption);
    // exec returns the value of the standard button that was clicked, and that value is cast back
    // to the enum.
    const int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}

}  // namespace kelvra
