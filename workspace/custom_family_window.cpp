/*
 * Builds two dialogs. The small one asks for a new family's name and category. The main one shows
 * the custom families in a combo box, with the available and chosen models in two lists. Each
 * button forwards to editor_, and refresh() then rebuilds the combo, both lists and the button
 * states from the editor, so the widgets never hold state of their own. The filling_ flag keeps
 * the combo's index signal quiet while refresh() rebuilds it. Nested dialogs go through run(),
 * which lets an injected runner answer them instead of a modal loop.
 */
#include "custom_family_window.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialog_buttons.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "qt_text.hpp"

namespace kelvra {

// The category group is disabled for heat pumps, but Scroll Air Conditioning stays checked, so
// kind() then returns ScrollAirConditioning.
TfrmAddFam::TfrmAddFam(QWidget* parent, bool heatPumps) : QDialog(parent) {
    setObjectName("frmAddFam");
    setWindowTitle(T("btnAddFam", "Add new custom family"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(T("lblFamName", "Name"), this));
    edName_ = new QLineEdit(this);
    edName_->setObjectName("edName");
    edName_->setMaxLength(35);
    row->addWidget(edName_, 1);
    layout->addLayout(row);
    auto* group = new QGroupBox(T("grpCategory", "Category"), this);
    auto* radios = new QVBoxLayout(group);
    radScrollAir_ = new QRadioButton(T("strCompCatScrollAC", "Scroll Air Conditioning"), group);
    radScrollAir_->setObjectName("radScrollAir");
    radScrollRef_ = new QRadioButton(T("strCompCatScrollRef", "Scroll Refrigeration"), group);
    radScrollRef_->setObjectName("radScrollRef");
    radZQV_ = new QRadioButton(T("strCompCatZqvAC", "Semi-Hermetic Air Conditioning"), group);
    radZQV_->setObjectName("radZQV");
    radScrollAir_->setChecked(true);
    for (QRadioButton* r : {radScrollAir_, radScrollRef_, radZQV_}) radios->addWidget(r);
    group->setEnabled(!heatPumps);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    LanguageButtonTexts(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string TfrmAddFam::name() const { return ToStd(edName_->text()); }

// The first two radios are checked in order; any other state, including the third radio being
// checked, yields SemiHermetic.
custom::NewFamilyKind TfrmAddFam::kind() const {
    if (radScrollAir_->isChecked()) return custom::NewFamilyKind::ScrollAirConditioning;
    if (radScrollRef_->isChecked()) return custom::NewFamilyKind::ScrollRefrigeration;
    return custom::NewFamilyKind::SemiHermetic;
}

// editor_ holds all family state over the store for this mode; the widgets only mirror it through
// refresh().
TfrmCustFam::TfrmCustFam(QWidget* parent, TdataStore& store, ActivityMode mode)
    : QDialog(parent), editor_(store, mode), mode_(mode) {
    setObjectName("frmCustFam");
    setWindowTitle(T("lblCustFam", "Custom Families"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(T("lblCustFam", "Custom Families"), this));
    boxCustFam_ = new QComboBox(this);
    boxCustFam_->setObjectName("boxCustFam");
    top->addWidget(boxCustFam_, 1);
    auto* addFam = new QPushButton(T("btnAddFam", "Add new custom family"), this);
    addFam->setObjectName("btnAddFam");
    btnDeleteFam_ = new QPushButton(T("btnDeleteFam", "Delete Family"), this);
    btnDeleteFam_->setObjectName("btnDeleteFam");
    top->addWidget(addFam);
    top->addWidget(btnDeleteFam_);
    layout->addLayout(top);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(T("lblAvail", "Available"), this), 0, 0);
    lists->addWidget(new QLabel(T("lblChosen", "Chosen"), this), 0, 2);
    boxAvail_ = new QListWidget(this);
    boxAvail_->setObjectName("boxAvail");
    boxAvail_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    boxChosen_ = new QListWidget(this);
    boxChosen_->setObjectName("boxChosen");
    boxChosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* middle = new QVBoxLayout;
    btnAdd_ = new QPushButton(T("btnAdd", "Add") + "  >>", this);
    btnAdd_->setObjectName("btnAdd");
    btnRemove_ = new QPushButton(T("btnDelete", "Delete"), this);
    btnRemove_->setObjectName("btnRemove");
    middle->addStretch(1);
    middle->addWidget(btnAdd_);
    middle->addWidget(btnRemove_);
    middle->addStretch(1);
    lists->addWidget(boxAvail_, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(boxChosen_, 1, 2);
    layout->addLayout(lists, 1);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    LanguageButtonTexts(*ok);
    ok->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    layout->addWidget(ok);

    connect(addFam, &QPushButton::clicked, this, &TfrmCustFam::addFamily);
    connect(btnDeleteFam_, &QPushButton::clicked, this, &TfrmCustFam::deleteFamily);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmCustFam::addMembers);
    connect(btnRemove_, &QPushButton::clicked, this, &TfrmCustFam::removeMembers);
    // The combo emits currentIndexChanged while refresh() clears and refills it. Without the
    // filling_ check, each of those changes would call Choose with a passing index and re-enter
    // refresh().
    connect(boxCustFam_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) chooseFamily(index);
    });
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(620, 460);
}

// Nested dialogs go through here so an injected runner can answer them instead of a modal exec();
// its return value is compared exactly like exec()'s.
int TfrmCustFam::run(QDialog& dialog) { return dialogRunner_ ? dialogRunner_(dialog) : dialog.exec(); }

void TfrmCustFam::open(std::vector<TCModel*> candidates) {
    editor_.Open(std::move(candidates));
    refresh();
}

// Every widget is rebuilt in the editor's own order, so a row index in boxAvail_ or boxChosen_ is
// the index into Available() or Chosen() that AddMembers and RemoveMembers receive.
void TfrmCustFam::refresh() {
    filling_ = true;
    boxCustFam_->clear();
    for (const TcustFam* family : editor_.Families()) boxCustFam_->addItem(Q(family->name));
    const auto& offered = editor_.Families();
    const auto it = std::find(offered.begin(), offered.end(), editor_.Current());
    // The current family is found by pointer; when it is not among Families(), the combo shows no
    // selection (-1).
    boxCustFam_->setCurrentIndex(it == offered.end() ? -1 : static_cast<int>(it - offered.begin()));
    boxAvail_->clear();
    for (const TCModel* model : editor_.Available()) boxAvail_->addItem(Q(model->name));
    boxChosen_->clear();
    for (const TCModel* model : editor_.Chosen()) boxChosen_->addItem(Q(model->name));
    filling_ = false;
    // The buttons depend only on the editor and are set after the lists are refilled.
    const bool current = editor_.FamilyButtonsEnabled();
    for (QPushButton* b : {btnAdd_, btnRemove_, btnDeleteFam_}) b->setEnabled(current);
}

void TfrmCustFam::chooseFamily(int index) {
    editor_.Choose(index);
    refresh();
}

void TfrmCustFam::addFamily() {
    // Both heat-pump modes pass true, which disables the category choice in the add dialog.
    TfrmAddFam dialog(this, mode_ == ActivityMode::BrineWaterHeatPumps || mode_ == ActivityMode::AirWaterHeatPumps);
    if (run(dialog) != QDialog::Accepted) return;
    // A cancelled dialog, or an AddFamily that returns null, leaves the widgets as they were.
    if (editor_.AddFamily(dialog.name(), dialog.kind()) == nullptr) return;
    refresh();
}

void TfrmCustFam::addMembers() {
    // Selected rows are collected in ascending order; with none selected, an empty vector still
    // goes to the editor before refresh.
    std::vector<int> rows;
    for (int i = 0; i < boxAvail_->count(); ++i)
        if (boxAvail_->item(i)->isSelected()) rows.push_back(i);
    editor_.AddMembers(rows);
    refresh();
}

void TfrmCustFam::removeMembers() {
    std::vector<int> rows;
    for (int i = 0; i < boxChosen_->count(); ++i)
        if (boxChosen_->item(i)->isSelected()) rows.push_back(i);
    editor_.RemoveMembers(rows);
    refresh();
}

void TfrmCustFam::deleteFamily() {
    // This check is repeated here because the method is public and can be called without the
    // disabled button.
    if (!editor_.FamilyButtonsEnabled()) return;
    // The editor builds the whole question from the two translated texts.
    const std::string question =
        editor_.DeleteQuestion(Text("btnDelete", "Delete"),
                               Text("strRestart", "Will be deleted when you restart the program"));
    QMessageBox box(QMessageBox::Question, windowTitle(), Q(question), QMessageBox::Ok | QMessageBox::Cancel, this);
    // QMessageBox returns the pressed standard button, so anything but Ok, including closing the
    // box, keeps the family.
    if (run(box) != QMessageBox::Ok) return;
    editor_.DeleteCurrent();
    refresh();
}

}  // namespace kelvra
