#pragma once

// The pack window ("Compressor Pack Selection"): a compressor pack assembled from the main
// window's candidates, by hand (">>" or a double click adds one, the count column edits the
// count, 0 removes) or suggested for a required capacity from one, two or three models. It shows
// the pack's total, warns of compressor types that should not be mixed, and hands the pack on to
// the circuit components, the report engine (spreadsheet file, PDF, printer) and, for a pack of
// one model, the running cost.

#include <QDialog>
#include <functional>
#include <vector>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"
#include "pack.hpp"
#include "pack_report.hpp"
#include "tool_outputs.hpp"
#include "units.hpp"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kelvra {

class TComp;
class TdataStore;

class TfrmPack : public QDialog {
    Q_OBJECT

  public:
    // The running cost of `count` of one compressor with the pack's design load (kW).
    using RunningCostOpener =
        std::function<void(TComp* compressor, int count, const OperatingConditions& conditions, double load)>;

    TfrmPack(QWidget* parent, const TdataStore& store, ToolOutputs outputs);

    void setRunningCostOpener(RunningCostOpener opener) { runningCostOpener_ = std::move(opener); }

    // A new opening: the candidates of the mode (compressors or heat-pump compressors; false, and
    // nothing done, for any other mode), the conditions and the unit system. The pack is emptied
    // and the inputs are reset.
    bool open(UnitSystem units, ActivityMode mode, const std::vector<TCModel*>& models,
              const OperatingConditions& conditions);

    // --- what the controls do, for the window's users and its tests ---
    void addSelected();                   // ">>" or a double click on a candidate
    void setCount(int row, int count);    // the count editor of a pack row; 0 removes
    void suggest();                       // "Show Suggestion"
    void setInputs(double capacity, int compressors, int models, double minimum);  // display units
    bool exportSpreadsheet();
    bool exportPdf();
    bool print();
    // "Components": the window closes asking for the pack's circuit components (its total, its
    // first compressor's refrigerant), which the main window opens next.
    void openComponents();
    bool componentsRequested() const { return componentsRequested_; }
    void openRunningCost();

    const packs::Tpack& pack() const { return pack_; }
    const std::vector<TCModel*>& candidates() const { return candidates_; }
    bool suggestionEnabled() const;
    bool mixedWarningShown() const;
    QString totalText() const;

  private:
    void build();
    void showHeader();
    void fillCandidates();
    void refreshPack();
    void refreshButtons();
    packs::SuggestionRequest request() const;
    bool output(OutputTarget target);

    const TdataStore& store_;
    ToolOutputs outputs_;
    bool componentsRequested_ = false;
    RunningCostOpener runningCostOpener_;
    ActivityMode mode_ = ActivityMode::Compressors;
    UnitSystem units_ = UnitSystem::SI;
    OperatingConditions conditions_;
    std::vector<TCModel*> candidates_;
    packs::Tpack pack_;
    bool refreshing_ = false;

    QLabel* lblCapnum_ = nullptr;
    QLabel* lblConditnum_ = nullptr;
    QLabel* lblRefrigerant_ = nullptr;
    QLabel* lblSubcooling_ = nullptr;
    QLabel* lblSuperheat_ = nullptr;
    QDoubleSpinBox* edCap_ = nullptr;
    QSpinBox* edNumber_ = nullptr;
    QSpinBox* edModels_ = nullptr;
    QDoubleSpinBox* edMinCap_ = nullptr;
    QPushButton* btnSuggest_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    QTableWidget* packGrid_ = nullptr;
    QLabel* lblPackHeading_ = nullptr;
    QLabel* lblPackTotal_ = nullptr;
    QLabel* lblWarning_ = nullptr;
    QPushButton* btnComponents_ = nullptr;
    QPushButton* btnExcel_ = nullptr;
    QPushButton* btnPDF_ = nullptr;
    QPushButton* btnPrnt_ = nullptr;
    QPushButton* btnPackCost_ = nullptr;
};

}  // namespace kelvra
