#pragma once

// The network window ("Network Condensing Units"): networks of a master unit and one to three
// slave units of the network groups of the main window's refrigerant and supply, proposed for a
// total required capacity (by capacity steps, by number of units, or with a modulated master;
// optionally with a base load the master's first step must suit). The list is rebuilt at every
// input; the first network that meets the requirement is selected. "OK" hands the chosen master,
// slave and slave count back with the inputs written into the conditions.

#include <QDialog>
#include <functional>
#include <vector>

#include "network.hpp"
#include "pack_report.hpp"
#include "operating_conditions.hpp"
#include "tool_outputs.hpp"
#include "units.hpp"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kelvra {

class TdataStore;
class Trefrigerant;
class TSupply;
class Tunit;

// A picture of a network of 2, 3 or 4 units: the master beside its slaves on a common line.
class TnetworkPicture : public QWidget {
  public:
    explicit TnetworkPicture(QWidget* parent);
    void setUnits(int units);
    int units() const { return units_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int units_ = 0;
};

class TfrmNetPack : public QDialog {
    Q_OBJECT

  public:
    using RunningCostOpener = std::function<void(Tunit* master, Tunit* slave, int slaves, const OperatingConditions& c)>;

    TfrmNetPack(QWidget* parent, const TdataStore& store, ToolOutputs outputs);

    void setRunningCostOpener(RunningCostOpener opener) { runningCostOpener_ = std::move(opener); }

    // A new opening: the groups of the refrigerant and supply, their units rated at the
    // conditions (the store's units: the main window recomputes afterwards), the inputs from the
    // conditions and the range choice of the last "OK".
    void open(const Trefrigerant* refrigerant, const TSupply* supply, const OperatingConditions& conditions,
              UnitSystem units);

    // --- what the controls do ---
    void setRequest(const packs::NetworkRequest& request);  // the inputs, as the user would set them
    void selectRow(int row);
    void ok();  // "OK": the choice and the inputs are taken
    bool exportSpreadsheet();
    bool exportPdf();
    bool print();
    void openRunningCost();

    // --- what "OK" hands back ---
    Tunit* chosenMaster() const { return chosenMaster_; }
    Tunit* chosenSlave() const { return chosenSlave_; }
    int chosenSlaveCount() const { return chosenCount_; }
    // The conditions with the six network inputs written back.
    const OperatingConditions& conditions() const { return conditions_; }

    const packs::NetworkList& networks() const { return list_; }
    int selectedRow() const { return selected_; }
    packs::NetworkRequest request() const;
    int rangeItem() const { return rangeItem_; }

  private:
    void build();
    void rebuild();
    void showSelection();
    bool output(OutputTarget target);

    const TdataStore& store_;
    ToolOutputs outputs_;
    RunningCostOpener runningCostOpener_;
    OperatingConditions conditions_;
    UnitSystem units_ = UnitSystem::SI;
    std::vector<const TnetObj*> groups_;
    packs::NetworkList list_;
    int selected_ = -1;
    int rangeItem_ = 0;  // kept between openings, taken at "OK"
    bool filling_ = false;
    Tunit* chosenMaster_ = nullptr;
    Tunit* chosenSlave_ = nullptr;
    int chosenCount_ = 0;

    QDoubleSpinBox* edtTotalReq_ = nullptr;
    QCheckBox* chkBaseLoad_ = nullptr;
    QDoubleSpinBox* edtBaseLoad_ = nullptr;
    QRadioButton* radSteps_ = nullptr;
    QRadioButton* radModels_ = nullptr;
    QRadioButton* radModulated_ = nullptr;
    QSpinBox* boxSteps_ = nullptr;
    QSpinBox* boxModels_ = nullptr;
    QComboBox* rangeBox_ = nullptr;
    QLineEdit* edtTitle_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    QLabel* lblConditions_ = nullptr;
    QLabel* lblRefrigerant_ = nullptr;
    QLabel* lblSuperheat_ = nullptr;
    QLabel* lblUseful_ = nullptr;
    QLabel* lblMaster_ = nullptr;
    QLabel* lblSlaves_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QLabel* lblNoNetwork_ = nullptr;
    QLabel* lblLoadError_ = nullptr;
    TnetworkPicture* picture_ = nullptr;
    QPushButton* btnRunCost_ = nullptr;
    QPushButton* btnExcel_ = nullptr;
    QPushButton* btnPDF_ = nullptr;
    QPushButton* btnPrinter_ = nullptr;
};

}  // namespace kelvra
