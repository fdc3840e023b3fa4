#pragma once

// The SCOP window: SCOPon of the current heat pump by the bin method of EN 14825 over one of its
// reference heating seasons, the rated rows A to D, TOL and Tbiv in a grid that follows every
// input, the season's hours and the capacity against the building's load in two graphs, and the
// bin table written to a log file on Calculate. The calculation is the seasonal layer's.
// Created for each opening and released on close.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "scop.hpp"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kelvra {

class THeatPump;

// The season's hours: a bar per 1 K bin, 600 hours fill the height.
class ScopChart : public QWidget {
  public:
    explicit ScopChart(QWidget* parent);
    void show(const std::array<int, seasonal::scop::kSeasonBins>* hours);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const std::array<int, seasonal::scop::kSeasonBins>* hours_ = nullptr;
};

// The heat pump's CAP through its rated points from TOL upwards against the building's load line.
class ScopGraph : public QWidget {
  public:
    explicit ScopGraph(QWidget* parent);
    void show(const seasonal::scop::Outcome* outcome, double designTemp);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const seasonal::scop::Outcome* outcome_ = nullptr;
    double designTemp_ = -10;
};

class TfrmHPscop : public QDialog {
    Q_OBJECT

  public:
    using SavePathAsker = std::function<QString(const QString& current)>;

    // `userFolder`: where the log goes by default ("log.xls").
    TfrmHPscop(QWidget* parent, THeatPump& pump, const OperatingConditions& conditions, const QString& userFolder);
    ~TfrmHPscop() override;

    void setSavePathAsker(SavePathAsker asker) { savePathAsker_ = std::move(asker); }
    void setProblemNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }

    // --- what the controls do, for the window's users and its tests ---
    void recompute();  // the rated rows
    bool calculate();  // the bins, SCOPon and the log
    bool setLogFile();
    QString logFile() const { return logFile_; }

    const seasonal::scop::Inputs& inputs() const { return inputs_; }
    const seasonal::scop::Outcome& outcome() const { return outcome_; }
    QString text(const char* labelName) const;

  private:
    void build();
    void readInputs();
    void showRows();

    THeatPump& pump_;
    OperatingConditions conditions_;
    std::unique_ptr<seasonal::scop::Subject> subject_;
    bool variableSpeed_ = false;
    seasonal::scop::Inputs inputs_;
    seasonal::scop::Outcome outcome_;
    QString logFile_;
    SavePathAsker savePathAsker_;
    std::function<void(const QString&)> notice_;
    bool showing_ = false;

    QComboBox* boxClimate_ = nullptr;
    QComboBox* boxCond_ = nullptr;
    QRadioButton* radFixed_ = nullptr;
    QRadioButton* radVariable_ = nullptr;
    QRadioButton* radLoad_ = nullptr;
    QRadioButton* radBivalent_ = nullptr;
    QDoubleSpinBox* edLoad_ = nullptr;
    QDoubleSpinBox* edBivalent_ = nullptr;
    QDoubleSpinBox* edCycling_ = nullptr;
    QLabel* lblLoad_ = nullptr;
    QLabel* lblBivalent_ = nullptr;
    QLabel* lblScopon_ = nullptr;
    QLabel* lblDirect_ = nullptr;
    QLabel* lblError_ = nullptr;
    QPushButton* btnSetLogFile_ = nullptr;
    QTableWidget* grid_ = nullptr;
    ScopChart* chart_ = nullptr;
    ScopGraph* graph_ = nullptr;
};

}  // namespace kelvra
