#pragma once

// The circuit-components window ("Circuit Components"): the refrigeration circuit of a selected
// compressor, condensing unit, heat pump or pack with the Orda control chosen for each position
// at its operating point. A right click on a position lists the components of its kind to choose
// from ("Component Selection"); a left click leaves for the Orda page of the main window with
// that kind and the capacity (after a notice the user may switch off). The chosen components go
// to the printer, a PDF file or a spreadsheet text file.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "components.hpp"
#include "pack_report.hpp"
#include "tool_outputs.hpp"

class QCheckBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace kelvra {

class TdataStore;

// The circuit drawn with the choices; a click on a position is handed on.
class TcircuitView : public QWidget {
    Q_OBJECT

  public:
    explicit TcircuitView(QWidget* parent);
    void setChosen(const std::array<std::string, kComponentPositions>& chosen);
    // The position (0..7) under a point of the widget; -1 for none.
    int positionAt(const QPoint& point) const;
    QRectF positionBox(int position) const;

  signals:
    void positionClicked(int position, bool right);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRectF area() const;
    std::array<std::string, kComponentPositions> chosen_;
};

// The notice before leaving for the Orda page, with a box that switches it off.
class TdlgOrda : public QDialog {
    Q_OBJECT

  public:
    explicit TdlgOrda(QWidget* parent);
    bool dontShowAgain() const;
    QCheckBox* checkBox() const { return chkNoShow_; }

  private:
    QCheckBox* chkNoShow_ = nullptr;
};

// "Component Selection": the components of one kind with their capacity (or pressure
// difference) and load ratio at the point; families can be hidden; "None" chooses nothing.
class TfrmOrdaChoice : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmOrdaChoice(QWidget* parent);
    void setUp(const std::vector<ComponentChoice>& list, const Tvalve* current, double capacity, UnitSystem units);
    // The grid row of the current choice: 0 is "None", then the components in list order.
    void selectRow(int row);
    void setFamilyShown(int index, bool shown);
    // The chosen component's index in the list; nullopt for "None".
    std::optional<int> chosen() const;
    QTableWidget* grid() const { return theGrid_; }
    QListWidget* families() const { return lstFamilies_; }

  private:
    void refreshRows();
    std::vector<ComponentChoice> list_;
    std::vector<const TFamily*> familyOfRow_;
    QLabel* lblRequired_ = nullptr;
    QListWidget* lstFamilies_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
};

class TfrmComponents : public QDialog {
    Q_OBJECT

  public:
    using DialogRunner = std::function<int(QDialog& dialog)>;

    TfrmComponents(QWidget* parent, const TdataStore& store, ToolOutputs outputs);
    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

    // A new opening on a circuit set up (and chosen automatically) for the model or pack.
    void open(CircuitComponents circuit);

    // --- what the controls do ---
    void rightClick(int position);  // the components of the position's kind to choose from
    void leftClick(int position);   // leave for the Orda page (after the notice, unless switched off)
    void clearSelection();
    bool exportSpreadsheet();
    bool exportPdf();
    bool print();

    const CircuitComponents& circuit() const { return circuit_; }
    TcircuitView* view() const { return view_; }
    // After a left click: the kind and the capacity the main window's Orda page is opened with.
    std::optional<std::pair<char, double>> ordaRequest() const { return ordaRequest_; }
    bool noticeSwitchedOff() const { return noticeOff_; }
    void setNoticeSwitchedOff(bool off) { noticeOff_ = off; }
    QImage circuitImage(int width) const;

  private:
    void refresh();
    int run(QDialog& dialog);
    bool output(OutputTarget target);

    const TdataStore& store_;
    ToolOutputs outputs_;
    DialogRunner dialogRunner_;
    CircuitComponents circuit_;
    std::optional<std::pair<char, double>> ordaRequest_;
    bool noticeOff_ = false;  // kept for the whole run
    TcircuitView* view_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblRequired_ = nullptr;
};

}  // namespace kelvra
