#pragma once

// The seasonal details window ("Seasonal Efficiency"): the season of the Running Cost window's
// model bin by bin in a grid (and a second grid for option B when two options are compared),
// the candidate models with their seasonal efficiency, the spreadsheet export and a copy of the
// window to the clipboard. The calculation is the seasonal layer's; the window only shows it.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "running_cost.hpp"
#include "season_grid.hpp"
#include "settings_file.hpp"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvra {

class OutputFolder;

// What the details window is opened for: option A (and B), the candidates of a single model,
// the prices and how they are shown.
struct SeasonDetails {
    seasonal::SeasonRequest a;
    std::optional<seasonal::SeasonRequest> b;
    std::vector<TCModel*> candidates;  // a single model's list (empty: none shown)
    std::string placeName, dayPriceText, nightPriceText, designLoadCaption = "Design load";
    std::string versionLabel;
    CurrencyFormat currency;  // how the costs are shown
};

class TfrmSeason : public QDialog {
    Q_OBJECT

  public:
    using SavePathAsker = std::function<QString(const QString& folder)>;
    using ProblemNotice = std::function<void(const QString& text)>;

    explicit TfrmSeason(QWidget* parent = nullptr);

    void setSavePathAsker(SavePathAsker asker) { savePathAsker_ = std::move(asker); }
    void setOutputFolder(OutputFolder* folder) { folder_ = folder; }
    // "Problem at <bin> Q= <capacity>" and write errors go here (the main window's dialog runner).
    void setProblemNotice(ProblemNotice notice) { problemNotice_ = std::move(notice); }

    // Computes and shows; the candidates' list is computed too.
    void open(const SeasonDetails& details);
    // The model current now (a candidate clicked), for the Running Cost window.
    TCModel* currentModel() const { return details_.a.model; }
    // Picks a candidate and recomputes (a click on the model list).
    void chooseCandidate(int row);
    // Writes the export; false (and the notice) on a failure.
    bool exportToFile();
    void copyToClipboard();

    const seasonal::SeasonOutcome& outcomeA() const { return a_; }
    const seasonal::SeasonOutcome& outcomeB() const { return b_; }
    QString statusText() const;
    QTableWidget* grid() const { return grid_; }
    QTableWidget* altGrid() const { return altGrid_; }
    QTableWidget* modelList() const { return compGrid_; }

  private:
    void recompute();
    void fill(QTableWidget* table, const seasonal::SeasonOutcome& outcome, const std::string& suffix);
    seasonal::ExportOption exportOption(const seasonal::SeasonRequest& request, const seasonal::SeasonOutcome& outcome,
                                        const std::string& suffix) const;

    SeasonDetails details_;
    seasonal::SeasonOutcome a_, b_;
    SavePathAsker savePathAsker_;
    ProblemNotice problemNotice_;
    OutputFolder* folder_ = nullptr;
    QLabel* lblHeader_ = nullptr;
    QLabel* lblResultA_ = nullptr;
    QLabel* lblResultB_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* altGrid_ = nullptr;
    QTableWidget* compGrid_ = nullptr;
    QPushButton* btnExcel_ = nullptr;
    QPushButton* btnClip_ = nullptr;
};

}  // namespace kelvra
