/*
 * Builds a modal project-details dialog of seven single-line edits in a form layout, with OK and
 * Cancel buttons below. setFields fills the edits from a CustomerFields record and puts focus on
 * the project name. fields reads the edits back into a new record, so a caller sets the fields,
 * runs the dialog and then reads them. The postcode is forced to upper case both while it is typed
 * and again when it is read.
 */
#include "customer_window.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "language_texts.hpp"
#include "qt_text.hpp"
#include "dialog_buttons.hpp"

namespace kelvra {

namespace {

}  // namespace

TfrmCustomer::TfrmCustomer(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCustomer");
    setWindowTitle(Q(Text("frmCustomer", "Project Details")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each edit is parented to the dialog, capped at ProjectDetails::kTextLength characters and
    // added as a captioned row. The pointer is returned so it can be kept in a member for
    // setFields and fields.
    auto edit = [this, form](const char* name, const QString& caption) {
        auto* line = new QLineEdit(this);
        line->setObjectName(name);
        line->setMaxLength(static_cast<int>(ProjectDetails::kTextLength));
        line->setMinimumWidth(260);
        form->addRow(caption, line);
        return line;
    };
    edProject_ = edit("edProject", Q(Text("lblProjectName", "Project Name")));
    edContact_ = edit("edContact", Q(Text("lblContactName", "Contact Name")));
    edCompany_ = edit("edCompany", Q(Text("lblCompanyName", "Company Name")));
    edAddress1_ = edit("edAddress1", Q(Text("lblAddress1", "Address 1")));
    edAddress2_ = edit("edAddress2", Q(Text("lblAddress2", "Address 2")));
    edAddress3_ = edit("edAddress3", Q(Text("lblAddress3", "Address 3")));
    edPostcode_ = edit("edPostcode", Q(Text("lblPostcode", "Postcode")));
    // the postcode is typed in upper case
    connect(edPostcode_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for user edits, so the setText below does not call this handler
        // again. The equality check skips the rewrite when the text is already upper case.
        const QString upper = Q(UpperCaseText(text.toStdString()));
        if (upper == text) return;
        // setText moves the cursor to the end, so the position is saved first and restored
        // afterwards. This lets the user keep typing in the middle of the postcode.
        const int cursor = edPostcode_->cursorPosition();
        edPostcode_->setText(upper);
        edPostcode_->setCursorPosition(cursor);
    });
    layout->addLayout(form);

    // No onOk handler is passed, so OK simply accepts the dialog and Cancel rejects it.
    auto* buttons = OkCancelButtons(*this);
    layout->addWidget(buttons);
}

void TfrmCustomer::setFields(const CustomerFields& f) {
    edProject_->setText(Q(f.project));
    edContact_->setText(Q(f.contact));
    edCompany_->setText(Q(f.company));
    edAddress1_->setText(Q(f.address1));
    edAddress2_->setText(Q(f.address2));
    edAddress3_->setText(Q(f.address3));
    edPostcode_->setText(Q(f.postcode));
    edProject_->setFocus();
}

CustomerFields TfrmCustomer::fields() const {
    CustomerFields f;
    f.project = edProject_->text().toStdString();
    f.contact = edContact_->text().toStdString();
    f.company = edCompany_->text().toStdString();
    f.address1 = edAddress1_->text().toStdString();
    f.address2 = edAddress2_->text().toStdString();
    f.address3 = edAddress3_->text().toStdString();
    // The postcode is upper-cased again here because text placed by setFields is never seen by the
    // textEdited handler.
    f.postcode = UpperCaseText(edPostcode_->text().toStdString());
    return f;
}

}  // namespace kelvra
