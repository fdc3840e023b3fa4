/*
 * Shows the bin-by-bin seasonal results of option A, and of option B when one is set, with a list
 * of candidate models beside them. open() copies the SeasonDetails into details_, computes each
 * candidate's season for the list and then calls recompute(). recompute() runs ComputeSeason for A
 * and B and fills the header, the result labels, the two grids and the status. Choosing a list row
 * changes the models in details_ and recomputes. The click handler and the export read the
 * outcomes held in a_ and b_, so they reflect the last recompute(). The export builds an
 * ExportOption per option and writes the text through WriteSeasonExport, and Clip copies an image
 * of the window.
 */
#include "season_window.hpp"

#include <fmt/format.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "data_store.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "output_folder.hpp"
#include "preferences.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "status_text.hpp"
#include "table_view.hpp"
#include "unit.hpp"

namespace kelvra {

namespace {

// The first four grid rows are silver, and the other rows take the day or night colour of their
// period.
const QColor kDayColour(251, 251, 211), kNightColour(211, 251, 251), kSilver(192, 192, 192);

// The grids are read-only, headerless, and use 20 px rows.
QTableWidget* MakeGrid(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(20);
    return table;
}

// The error text of a season's status: "capacity too low", or the rating's error.
std::string StatusWords(ModelStatus status) {
    // Capacity too low has its own text. Other statuses use the rating's words with leading spaces
    // removed.
    if (status == seasonal::SeasonResult::kCapacityTooLow)
        return Text("strCapTooLow", "Capacity too low in at least one bin");
    std::string words = statusWords(status, ActivityMode::Compressors, false);
    while (!words.empty() && words.front() == ' ') words.erase(words.begin());
    return words;
}

}  // namespace

TfrmSeason::TfrmSeason(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSeason");
    setWindowTitle(T("frmSeason", "Seasonal Efficiency"));
    auto* layout = new QVBoxLayout(this);
    lblHeader_ = new QLabel(this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setWordWrap(true);
    layout->addWidget(lblHeader_);
    auto* results = new QHBoxLayout;
    lblResultA_ = new QLabel(this);
    lblResultA_->setObjectName("lblResultA");
    lblResultB_ = new QLabel(this);
    lblResultB_->setObjectName("lblResultB");
    results->addWidget(lblResultA_);
    results->addWidget(lblResultB_);
    results->addStretch(1);
    layout->addLayout(results);
    auto* body = new QHBoxLayout;
    auto* grids = new QVBoxLayout;
    grid_ = MakeGrid(this, "theGrid");
    altGrid_ = MakeGrid(this, "altGrid");
    grids->addWidget(grid_, 1);
    grids->addWidget(altGrid_, 1);
    body->addLayout(grids, 1);
    compGrid_ = MakeGrid(this, "compGrid");
    compGrid_->horizontalHeader()->setVisible(true);
    compGrid_->setColumnCount(2);
    compGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    compGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    compGrid_->setMaximumWidth(300);
    body->addWidget(compGrid_);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    btnExcel_ = new QPushButton(T("btnExcel", "Output to spreadsheet"), this);
    btnExcel_->setObjectName("btnExcel");
    btnClip_ = new QPushButton(T("btnClip", "Clip"), this);
    btnClip_->setObjectName("btnClip");
    auto* close = new QPushButton(T("btnClose", "Close"), this);
    buttons->addWidget(lblStatus_, 1);
    buttons->addWidget(btnExcel_);
    buttons->addWidget(btnClip_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnExcel_, &QPushButton::clicked, this, [this] { exportToFile(); });
    connect(btnClip_, &QPushButton::clicked, this, &TfrmSeason::copyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A click on any cell of a list row chooses that candidate.
    connect(compGrid_, &QTableWidget::cellClicked, this, [this](int row, int) { chooseCandidate(row); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // a capacity cell tells its bin's status
        if (row != 2 || column < 1 || column > static_cast<int>(a_.season.bins.size())) return;
        const seasonal::BinDetail& d = a_.season.bins[static_cast<std::size_t>(column - 1)];
        // A failed rating shows its own words, otherwise a shortage in either period shows the
        // capacity text, and otherwise the status is cleared.
        lblStatus_->setText(Q(d.rating.status < 0 ? StatusWords(d.rating.status)
                                                  : d.day.shortOfCapacity || d.night.shortOfCapacity
                                                        ? Text("strCapTooLow", "Capacity too low in at least one bin")
                                                        : std::string()));
    });
    resize(1100, 720);
}

void TfrmSeason::open(const SeasonDetails& details) {
    details_ = details;
    // every candidate's season, the current one selected
    compGrid_->setVisible(!details_.candidates.empty());
    compGrid_->setRowCount(static_cast<int>(details_.candidates.size()));
    // The list's header reads "system" only for advanced conditions on a model that is not a
    // Tunit.
    const bool advanced = details_.a.conditions.advanced && dynamic_cast<Tunit*>(details_.a.model) == nullptr;
    compGrid_->setHorizontalHeaderLabels(
        {T("strModel", "Model"), advanced ? T("strSysSeason", "System seasonal efficiency") : T("strSeason", "Seasonal efficiency")});
    for (std::size_t i = 0; i < details_.candidates.size(); ++i) {
        TCModel* model = details_.candidates[i];
        // Each candidate reuses option A's request with only the model changed.
        seasonal::SeasonRequest request = details_.a;
        request.model = model;
        const seasonal::SeasonOutcome outcome = seasonal::ComputeSeason(request);
        compGrid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(model->name)));
        // The list shows the efficiency to two decimals, or the status words when the season has
        // no totals.
        const std::string value = outcome.season.HasTotals() ? fmt::format("{:.2f}", outcome.season.efficiency)
                                                              : StatusWords(outcome.season.status);
        compGrid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Q(value)));
        if (model == details_.a.model) compGrid_->selectRow(static_cast<int>(i));
    }
    compGrid_->resizeColumnsToContents();
    recompute();  // the candidates' seasons wrote their results into the shared models
}

void TfrmSeason::chooseCandidate(int row) {
    if (row < 0 || row >= static_cast<int>(details_.candidates.size())) return;
    // The row comes from a click, so out-of-range rows are ignored above.
    TCModel* chosen = details_.candidates[static_cast<std::size_t>(row)];
    // option B on the same refrigerant follows the chosen model
    if (details_.b && details_.b->refrigerant == details_.a.refrigerant) details_.b->model = chosen;
    details_.a.model = chosen;
    recompute();
}

void TfrmSeason::recompute() {
    a_ = seasonal::ComputeSeason(details_.a);
    // Without option B, b_ is reset to an empty outcome.
    b_ = details_.b ? seasonal::ComputeSeason(*details_.b) : seasonal::SeasonOutcome{};
    const bool comparing = details_.b.has_value();
    // Option A must have a model, because it is dereferenced here.
    const TCModel& model = *details_.a.model;
    std::string header = Text("lblPlace", "Location") + ": " + details_.placeName;
    // The condensing margin above ambient is shown only when the outcome is not a unit's.
    if (!a_.unit) header += fmt::format("    {} {:.1f} K", Text("lblAboveAmbient", "Condensing above ambient"), details_.a.aboveAmbient);
    header += "    " + Text("lblElectricity", "Electricity cost per kWh") + " " + details_.dayPriceText + "    " +
              Text("lblNightCost", "Night rate") + " " + details_.nightPriceText;
    header += "    " + Text("strRefrig", "Refrigerant") + ": " +
              (details_.a.refrigerant != nullptr ? details_.a.refrigerant->DisplayName() : std::string());
    lblHeader_->setText(Q(header));
    // An option without totals leaves its result label blank. Otherwise the efficiency is shown to
    // three decimals, followed by the cost in the customer's currency.
    const auto result = [this](const seasonal::SeasonOutcome& o, const std::string& refrigerant) {
        if (!o.season.HasTotals()) return std::string();
        return fmt::format("{}{}  {:.3f}    {} {}", refrigerant.empty() ? "" : refrigerant + "    ",
                           Text("strSeason", "Seasonal efficiency"), o.season.efficiency,
                           Text("strRunCost", "Running cost"), FormatMoney(o.cost, details_.currency));
    };
    lblResultA_->setText(Q(result(a_, comparing ? "Option A" : "")));
    lblResultB_->setVisible(comparing);
    if (comparing)
        lblResultB_->setText(Q(result(b_, "Option B" + (details_.b->refrigerant != nullptr
                                                            ? " (" + details_.b->refrigerant->DisplayName() + ")"
                                                            : std::string()))));
    fill(grid_, a_, comparing ? "Option A" : "");
    altGrid_->setVisible(comparing);
    if (comparing) fill(altGrid_, b_, "Option B");

    std::string status;
    // The status shows an error only for option A, and it clears when A has totals.
    if (!a_.season.HasTotals()) status = Text("strError", "Error") + " " + model.name + " " + StatusWords(a_.season.status);
    lblStatus_->setText(Q(status));
    // a bin whose capacity is all but nothing is worth a word, for each period it has hours in
    for (const seasonal::SeasonOutcome* o : {&a_, &b_})
        for (const seasonal::BinDetail& d : o->season.bins)
            for (const seasonal::BinPeriod* period : {&d.day, &d.night})
                if (d.rating.status >= 0 && d.rating.capacity < 0.1 && period->hours > 0 && problemNotice_)
                    problemNotice_(QString("Problem at %1 Q= %2").arg(d.bin).arg(d.rating.capacity));
}

void TfrmSeason::fill(QTableWidget* table, const seasonal::SeasonOutcome& outcome, const std::string& suffix) {
    seasonal::GridOptions options;
    options.unit = outcome.unit;
    options.advanced = details_.a.conditions.advanced;
    options.network = details_.a.slave != nullptr;
    options.optionSuffix = suffix;
    const std::vector<seasonal::GridRow> rows = seasonal::SeasonGrid(outcome.season, options);
    const int n = static_cast<int>(outcome.season.bins.size());
    // clear() drops the previous items, so no cells remain from an option with more rows or bins.
    table->clear();
    table->setRowCount(static_cast<int>(rows.size()));
    // Column 0 holds the titles, columns 1 to n the bins, and column n+1 the total.
    table->setColumnCount(n + 2);
    table->setColumnWidth(0, 200);
    for (int c = 1; c <= n; ++c) table->setColumnWidth(c, 52);
    table->setColumnWidth(n + 1, 70);
    const bool totals = outcome.season.HasTotals();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const seasonal::GridRow& row = rows[static_cast<std::size_t>(r)];
        auto* title = new QTableWidgetItem(Q(seasonal::GridTitle(row)));
        QColor background = r <= 3 ? kSilver : row.night ? kNightColour : kDayColour;
        if (row.kind == seasonal::GridRowKind::Heading) {
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
        }
        title->setBackground(background);
        table->setItem(r, 0, title);
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            const double v = row.cells[static_cast<std::size_t>(c)];
            // A NaN value leaves its cell blank.
            auto* item = new QTableWidgetItem(std::isnan(v) ? QString() : QString::number(v, 'f', row.decimals));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QColor cell = background;
            if (row.kind == seasonal::GridRowKind::Hours) cell = QColor(200, 240, 200);
            if (row.kind == seasonal::GridRowKind::RunPercent) cell = QColor(255, 255, 170);
            if (row.kind == seasonal::GridRowKind::Capacity) {
                // Capacity cells take the colour of their bin's status, or white when the rating
                // succeeded. Cell c is read as bin c.
                const ModelStatus status = outcome.season.bins[static_cast<std::size_t>(c)].rating.status;
                cell = status < 0 ? QColor::fromRgb(TableStatusColour(status)) : QColor(Qt::white);
            }
            // Run percentages flagged as over-run are shown in bold red.
            if (row.kind == seasonal::GridRowKind::RunPercent && c < static_cast<int>(row.overRun.size()) &&
                row.overRun[static_cast<std::size_t>(c)]) {
                item->setForeground(Qt::red);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            item->setBackground(cell);
            table->setItem(r, c + 1, item);
        }
        if (row.kind != seasonal::GridRowKind::Heading && !std::isnan(row.total) &&
            (totals || row.kind == seasonal::GridRowKind::Hours)) {
            auto* total = new QTableWidgetItem(QString::number(row.total, 'f', 0));
            total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, n + 1, total);
        }
    }
}

seasonal::ExportOption TfrmSeason::exportOption(const seasonal::SeasonRequest& request,
                                               const seasonal::SeasonOutcome& outcome, const std::string& suffix) const {
    seasonal::ExportOption o;
    // The option keeps a pointer to the outcome's season, so it is valid only while that outcome,
    // a member here, is unchanged.
    o.season = &outcome.season;
    o.grid.unit = outcome.unit;
    o.grid.advanced = request.conditions.advanced;
    o.grid.network = request.slave != nullptr;
    o.grid.optionSuffix = suffix;
    o.model = request.model;
    o.count = request.count;
    o.slave = request.slave;
    o.slaves = request.slaves;
    o.refrigerant = request.refrigerant != nullptr ? request.refrigerant->DisplayName() : std::string();
    o.place = details_.placeName;
    o.conditions = request.conditions;
    o.designLoadCaption = details_.designLoadCaption;
    // A pack (count above 1) uses its pack load as the design load, and every other case uses the
    // conditions' capacity.
    o.designLoad = request.count > 1 ? request.packLoad : request.conditions.capacity;
    o.dayPriceText = details_.dayPriceText;
    o.nightPriceText = details_.nightPriceText;
    return o;
}

bool TfrmSeason::exportToFile() {
    const QString folder = folder_ != nullptr ? folder_->folder() : QString();
    // An empty path means the user cancelled.
    const QString path = AskSpreadsheetPath(this, folder, savePathAsker_);
    if (path.isEmpty()) return false;
    const bool comparing = details_.b.has_value();
    const seasonal::ExportOption a = exportOption(details_.a, a_, comparing ? "Option A" : "");
    std::optional<seasonal::ExportOption> b;
    if (comparing) b = exportOption(*details_.b, b_, "Option B");
    const std::string text =
        seasonal::SeasonExportText(a, b ? &*b : nullptr, details_.versionLabel, TodayText());
    const IoStatus status = seasonal::WriteSeasonExport(std::filesystem::path(path.toStdString()), text);
    // On a failed write, the message goes to the notice if one is set, and the folder is not told
    // of the file.
    if (!status) {
        if (problemNotice_) problemNotice_(Q(status.FullText()));
        return false;
    }
    // On success, the output folder learns of the new file and the status shows its path.
    if (folder_ != nullptr) folder_->wrote(path);
    lblStatus_->setText(path);
    return true;
}

void TfrmSeason::copyToClipboard() {
    // The whole window is copied as an image, not as table text.
    QApplication::clipboard()->setPixmap(grab());
}

QString TfrmSeason::statusText() const {
    return lblStatus_->text();
}

}  // namespace kelvra
