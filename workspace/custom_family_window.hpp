#pragma once

// The Custom Families window and its Add Custom Family dialog: the user's own families, their
// members chosen among the main window's candidates. The logic is custom::CustomFamilyEditor;
// these windows only wire their controls to it. Made for each use.

#include <QDialog>
#include <functional>

#include "custom_families.hpp"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kelvra {

class TfrmAddFam : public QDialog {
    Q_OBJECT
  public:
    // `heatPumps`: a family among heat pumps is listed by the mode's source, the choice of
    // category does not apply.
    explicit TfrmAddFam(QWidget* parent, bool heatPumps = false);
    std::string name() const;
    custom::NewFamilyKind kind() const;
    QLineEdit* nameEdit() const { return edName_; }

  private:
    QLineEdit* edName_ = nullptr;
    QRadioButton* radScrollAir_ = nullptr;
    QRadioButton* radScrollRef_ = nullptr;
    QRadioButton* radZQV_ = nullptr;
};

class TfrmCustFam : public QDialog {
    Q_OBJECT
  public:
    using DialogRunner = std::function<int(QDialog& dialog)>;
    TfrmCustFam(QWidget* parent, TdataStore& store, ActivityMode mode);

    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }
    void open(std::vector<TCModel*> candidates);

    // --- what the buttons do, for the window's users and its tests ---
    void addFamily();
    void addMembers();
    void removeMembers();
    void deleteFamily();
    void chooseFamily(int index);

    const custom::CustomFamilyEditor& editor() const { return editor_; }

  private:
    void refresh();
    int run(QDialog& dialog);

    custom::CustomFamilyEditor editor_;
    ActivityMode mode_;
    DialogRunner dialogRunner_;
    bool filling_ = false;
    QComboBox* boxCustFam_ = nullptr;
    QListWidget* boxAvail_ = nullptr;
    QListWidget* boxChosen_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnRemove_ = nullptr;
    QPushButton* btnDeleteFam_ = nullptr;
};

}  // namespace kelvra
