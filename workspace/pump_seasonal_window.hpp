#pragma once

// The heat pump's seasonal efficiency over a climate location: the input window ("Seasonal
// Efficiency Input": the building's heat load, the water temperatures, hot water, the location
// and a graph of its bins with the heating outlet) and the results window ("Seasonal Efficiency":
// bin by bin what the heat pump delivers and draws, what is heated directly, and the seasonal
// figure, with a graph of the heat in each bin). The calculation is the seasonal layer's. Both
// windows are made once and kept; the inputs stay as the user left them while the program runs.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "hp_seasonal.hpp"
#include "locations.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kelvra {

class OutputFolder;
class THeatPump;

// The location's bins as bars as wide as their hours and as high as their temperature, the
// heating limit and the heating outlet (level, or stepped when compensated).
class PumpInputGraph : public QWidget {
  public:
    explicit PumpInputGraph(QWidget* parent);
    void show(const Tplace* place, const seasonal::hp::Inputs& inputs);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const Tplace* place_ = nullptr;
    seasonal::hp::Inputs inputs_;
};

// The heat of each bin (kWh): direct heating on top (red), hot water by the heat pump (lime),
// space heating by the heat pump (yellow); bars as wide as the bin's hours.
class PumpResultsGraph : public QWidget {
  public:
    explicit PumpResultsGraph(QWidget* parent);
    void show(const seasonal::hp::Outcome* outcome, const seasonal::hp::Inputs& inputs);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const seasonal::hp::Outcome* outcome_ = nullptr;
    seasonal::hp::Inputs inputs_;
};

class TfrmPumpEffy : public QDialog {
    Q_OBJECT

  public:
    using SavePathAsker = std::function<QString(const QString& folder)>;
    TfrmPumpEffy(QWidget* parent, OutputFolder* folder, std::string versionLabel);

    void setSavePathAsker(SavePathAsker asker) { savePathAsker_ = std::move(asker); }
    void setProblemNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }

    // Any of the three arriving anew recomputes everything.
    void compute(THeatPump* pump, const Tplace* place, const seasonal::hp::Inputs& inputs);
    bool exportToFile();

    const seasonal::hp::Outcome& outcome() const { return outcome_; }
    QString answerText() const;

  private:
    void fill();

    OutputFolder* folder_;
    std::string versionLabel_;
    SavePathAsker savePathAsker_;
    std::function<void(const QString&)> notice_;
    THeatPump* pump_ = nullptr;
    const Tplace* place_ = nullptr;
    seasonal::hp::Inputs inputs_;
    seasonal::hp::Outcome outcome_;

    QLabel* lblModel_ = nullptr;
    QLabel* lblPlace_ = nullptr;
    QLabel* lblAnswer_ = nullptr;
    QTableWidget* grid_ = nullptr;
    PumpResultsGraph* graph_ = nullptr;
};

class TfrmPumpCost : public QDialog {
    Q_OBJECT

  public:
    TfrmPumpCost(QWidget* parent, seasonal::Locations& locations, TfrmPumpEffy* results);

    // The heat pump of this opening: the brine controls show for a brine/water heat pump.
    void open(THeatPump* pump);
    void setResults(TfrmPumpEffy* results) { results_ = results; }

    // --- what the controls do, for the window's users and its tests ---
    void calculate();  // the results window, computed and shown
    void resetDefaults();
    void choosePlace(int index);
    void setValue(const char* edit, double value);  // as typed, then left

    const seasonal::hp::Inputs& inputs() const { return inputs_; }
    const Tplace* place() const;
    TfrmPumpEffy* results() const { return results_; }

  private:
    void build();
    void readInputs();
    void showInputs();
    void refreshResults();  // the results window, when it is visible

    seasonal::Locations& locations_;
    TfrmPumpEffy* results_;
    THeatPump* pump_ = nullptr;
    seasonal::hp::Inputs inputs_;
    bool showing_ = false;

    QComboBox* placeBox_ = nullptr;
    QRadioButton* radConst_ = nullptr;
    QRadioButton* radCompen_ = nullptr;
    std::vector<std::pair<QLineEdit*, double seasonal::hp::Inputs::*>> edits_;
    QWidget* brine_ = nullptr;
    PumpInputGraph* graph_ = nullptr;
};

}  // namespace kelvra
