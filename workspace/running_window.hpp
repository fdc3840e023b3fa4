#pragma once

// The Running Cost window ("Running Cost"): a selected compressor or condensing unit (or a pack,
// or a master unit with its slaves), its design load and a climate location give the annual
// energy, running cost and seasonal efficiency; the comparison panel sets option B (another
// minimum condensing temperature, evaporating temperature, subcooling or refrigerant) beside it;
// the custom loads panel edits each bin's load. The graphs show the bins' hours and the
// condensing temperatures of both options. The calculation is the seasonal layer's.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

#include "locations.hpp"
#include "running_options.hpp"
#include "settings_file.hpp"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvra {

class OutputFolder;
class TdataStore;
class TfrmSeason;

// A bin graph: each bin a bar as wide as its share of the period's hours and as high as its
// temperature (or its load), and the options' condensing temperatures as step lines.
class SeasonGraph : public QWidget {
  public:
    SeasonGraph(QWidget* parent, const char* name, bool night, bool loads);
    void show(const Tplace* place, int bins, std::vector<double> optionA, std::vector<double> optionB,
              std::vector<double> loads = {});

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool night_, loads_;
    const Tplace* place_ = nullptr;
    int bins_ = 0;
    std::vector<double> a_, b_, loadValues_;
};

// The Variable Loads dialog: each bin's day load and night percentage, the design values where
// none is set. Accept writes them into the place (a design value stays "not set").
class TfrmVariableLoads : public QDialog {
    Q_OBJECT
  public:
    TfrmVariableLoads(QWidget* parent, Tplace& place, int bins, double designLoad, double nightPercent);
    QTableWidget* table() const { return grid_; }
    // Takes lines "day load<TAB>night %" from the text (the clipboard's), from the first bin on.
    void paste(const QString& text);
    void reset();
    void acceptLoads();

  private:
    Tplace& place_;
    int bins_;
    double designLoad_, nightPercent_;
    QTableWidget* grid_ = nullptr;
};

class TfrmRunning : public QDialog {
    Q_OBJECT

  public:
    using DialogRunner = std::function<int(QDialog& dialog)>;

    TfrmRunning(QWidget* parent, const TdataStore& store, seasonal::Locations& locations);
    ~TfrmRunning() override;

    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }
    void setOutputFolder(OutputFolder* folder);
    // The prices, currency and remembered place of the user's settings.
    void setCustomer(const std::string& electricity, const CurrencyFormat& currency, const std::string& place);

    // Openings: a single model with its candidates, a pack, a network.
    void openSingle(TCModel* model, const OperatingConditions& conditions, std::vector<TCModel*> candidates);
    void openPack(TComp* compressor, int count, const OperatingConditions& conditions, double packLoad);
    void openNetwork(Tunit* master, Tunit* slave, int slaves, const OperatingConditions& conditions);

    // The model current on closing, and the location to remember.
    TCModel* currentModel() const { return inputs_.model; }
    std::string rememberedPlace() const;

    // --- the controls, for the window's users and its tests ---
    seasonal::RunningInputs& inputs() { return inputs_; }
    void recompute();
    void setComparing(bool on);
    void setCustomLoads(bool on);
    void chooseModel(int index);
    void choosePlace(int index);
    void openDetails();
    void editLoads();
    void resetLoads();

    const seasonal::SeasonOutcome& optionA() const { return a_; }
    const seasonal::SeasonOutcome& optionB() const { return b_; }
    QString text(const char* labelName) const;
    TfrmSeason* details() const { return details_; }

  private:
    void build();
    void startOpening(const OperatingConditions& conditions);
    void findOtherRefrigerants();
    void mirror();
    void showResults();

    const TdataStore& store_;
    seasonal::Locations& locations_;
    seasonal::RunningInputs inputs_;
    std::vector<TCModel*> candidates_;
    std::vector<TCModel*> otherRefrigerantModels_;
    seasonal::SeasonOutcome a_, b_;
    CurrencyFormat currency_;
    std::string electricity_, remembered_;
    DialogRunner dialogRunner_;
    OutputFolder* folder_ = nullptr;
    TfrmSeason* details_ = nullptr;
    bool mirroring_ = false;

    QLabel* lblHeader_ = nullptr;
    QLabel* lblModel_ = nullptr;
    QComboBox* boxSelect_ = nullptr;
    QLabel* lblDesign_ = nullptr;
    QDoubleSpinBox* edLoad_ = nullptr;
    QDoubleSpinBox* edNight_ = nullptr;
    QComboBox* placeBox_ = nullptr;
    QLabel* lblPlaces_ = nullptr;  // what the location file left out, or that it has none
    QLabel* lblAbove_ = nullptr;
    QDoubleSpinBox* edAbove_ = nullptr;
    QDoubleSpinBox* edMinCond_ = nullptr;
    QDoubleSpinBox* edDayCost_ = nullptr;
    QDoubleSpinBox* edNightCost_ = nullptr;
    QLabel* lblTotkWh_ = nullptr;
    QLabel* lblTotalHR_ = nullptr;
    QLabel* lblRunCost_ = nullptr;
    QLabel* lblSeaseffy_ = nullptr;
    QLabel* lblError_ = nullptr;
    QPushButton* btnDetails_ = nullptr;
    QPushButton* btnCustomLoads_ = nullptr;
    QPushButton* btnCompare_ = nullptr;
    QGroupBox* grpLoads_ = nullptr;
    QGroupBox* grpCompare_ = nullptr;
    QCheckBox* chkMinCond_ = nullptr;
    QDoubleSpinBox* edMin_ = nullptr;
    QDoubleSpinBox* edFloatCond_ = nullptr;
    QCheckBox* chkEvap_ = nullptr;
    QDoubleSpinBox* edEvap_ = nullptr;
    QDoubleSpinBox* edFloatEvap_ = nullptr;
    QCheckBox* chkSubcool_ = nullptr;
    QDoubleSpinBox* edSubcool_ = nullptr;
    QDoubleSpinBox* edFloatSubcool_ = nullptr;
    QCheckBox* chkRefrig_ = nullptr;
    QComboBox* boxRefrig_ = nullptr;
    QCheckBox* chkRunCost_ = nullptr;
    QCheckBox* chkHeatRej_ = nullptr;
    QLabel* lblCompareA_ = nullptr;
    QLabel* lblAltTotalkWh_ = nullptr;
    QLabel* lblAltError_ = nullptr;
    SeasonGraph* dayGraph_ = nullptr;
    SeasonGraph* nightGraph_ = nullptr;
    SeasonGraph* dayLoadsGraph_ = nullptr;
    SeasonGraph* nightLoadsGraph_ = nullptr;
};

}  // namespace kelvra
