#pragma once

// The chiller part-load rating window: an air-cooled water chiller built from the candidate
// compressors -- one on its own, or one or two circuits of several -- rated by ESEER, IPLV, the
// Chinese IPLV or the user's own weights of four rating points. The calculation, its grid, the
// case records and the export are the seasonal layer's; this window wires its controls to them.
// Created for each opening and released on close.

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>
#include <vector>

#include "iplv.hpp"
#include "iplv_sheet.hpp"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kelvra {

class OutputFolder;
class TCModel;

class TfrmIPLV : public QDialog {
    Q_OBJECT

  public:
    using DialogRunner = std::function<int(QDialog& dialog)>;
    using UrlOpener = std::function<bool(const QUrl& url)>;
    using SavePathAsker = std::function<QString(const QString& folder)>;

    TfrmIPLV(QWidget* parent, OutputFolder* folder, std::string versionLabel);

    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    void setSavePathAsker(SavePathAsker asker) { savePathAsker_ = std::move(asker); }

    // The main window's candidates, its current model and operating point.
    void open(TCModel* current, const std::vector<TCModel*>& candidates, const OperatingConditions& conditions);

    // --- what the buttons do, for the window's users and its tests ---
    void calculate();
    void applyPreset(int index);
    void expressTandem();
    void expressTrio();
    void setConfiguration(seasonal::iplv::Configuration configuration);
    void setLogCases(bool on);
    bool openLog();
    bool exportToFile();

    const seasonal::iplv::Inputs& inputs() const { return inputs_; }
    const seasonal::iplv::Outcome& outcome() const { return outcome_; }
    const OperatingConditions& chillerConditions() const { return conditions_; }
    const std::vector<seasonal::iplv::CaseRecord>& cases() const { return cases_; }
    QString answerText() const;
    QString logPath() const;

  private:
    void build();
    QWidget* buildPoints();
    QWidget* buildChiller();
    QWidget* buildModels();
    void connectInputs();
    void readInputs();
    void showInputs();
    void inputChanged();
    void refreshEvaporating();
    void refreshEnabling();
    void clearResults();
    void showResults();
    void fillGrid(QTableWidget* grid, const seasonal::iplv::Grid& data);
    void fillSummary();
    void writeLog();
    void notice(const QString& text);
    seasonal::iplv::ExportContext exportContext() const;

    OutputFolder* folder_;
    std::string versionLabel_;
    DialogRunner dialogRunner_;
    UrlOpener urlOpener_;
    SavePathAsker savePathAsker_;

    OperatingConditions main_, conditions_;
    Trefrigerant* refrigerant_ = nullptr;
    std::vector<TComp*> models_;  // the candidates the selectors offer, after "None"
    seasonal::iplv::Inputs inputs_;
    seasonal::iplv::Outcome outcome_;
    bool calculated_ = false;
    std::vector<seasonal::iplv::CaseRecord> cases_;
    bool showing_ = false;  // controls being set from the inputs: no change to react to

    std::array<QDoubleSpinBox*, 4> edAmbient_{}, edWeight_{}, edEvap_{};
    QDoubleSpinBox* edCondTemp_ = nullptr;
    QDoubleSpinBox* edFanpower_ = nullptr;
    QDoubleSpinBox* edMinCond_ = nullptr;
    QLabel* lblMinCondPressure_ = nullptr;
    QComboBox* boxFlowtype_ = nullptr;
    QDoubleSpinBox* edMinTD_ = nullptr;
    QDoubleSpinBox* edDegrade_ = nullptr;
    QRadioButton* radManual_ = nullptr;
    QRadioButton* radAutomatic_ = nullptr;
    QComboBox* boxChiller_ = nullptr;
    QDoubleSpinBox* edWleave_ = nullptr;
    QDoubleSpinBox* edWreturn_ = nullptr;
    QDoubleSpinBox* edWaterPDrop_ = nullptr;
    QDoubleSpinBox* edSuperheat_ = nullptr;
    QDoubleSpinBox* edSubcooling_ = nullptr;
    std::array<QRadioButton*, 3> radConfiguration_{};
    std::array<QComboBox*, 3> boxCircuitA_{}, boxCircuitB_{};
    std::array<QLabel*, 3> lblModel_{};
    QLabel* lblCircuitA_ = nullptr;
    QLabel* lblCircuitB_ = nullptr;
    QLabel* lblAnswer_ = nullptr;
    QLabel* lblFan_ = nullptr;
    QLabel* lblWater_ = nullptr;
    QLabel* lblWarnings_ = nullptr;
    QCheckBox* chkExpert_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    QTableWidget* expertGrid_ = nullptr;
    QTableWidget* summaryGrid_ = nullptr;
};

}  // namespace kelvra
