/*
 * Drives the heat pump's seasonal-efficiency windows: the input window edits a
 * `seasonal::hp::Inputs` and the results window turns pump, place and inputs into an `hp::Outcome`
 * with a table and a stacked-bar graph. The input window binds each line edit to one `Inputs`
 * member through a member pointer. `readInputs` and `showInputs` walk those pairs to copy text
 * into the inputs and back. The `showing_` flag mutes the change handlers while `showInputs`
 * writes the controls. Edits and place changes recompute the results window only while it is
 * visible, and Calculate computes and shows it unconditionally. The results window keeps its own
 * copy of the inputs and outcome, and its graph holds a pointer to that outcome.
 */
#include "pump_seasonal_window.hpp"

#include <fmt/format.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "compressor.hpp"
#include "heat_pump.hpp"
#include "liquid_subcooling.hpp"
#include "list_sheet.hpp"
#include "output_folder.hpp"
#include "product_records.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "season_graph.hpp"

namespace kelvra {

namespace hp = seasonal::hp;

// --- the input graph ---

PumpInputGraph::PumpInputGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("theGraph");
    setMinimumSize(300, 220);
}

// Keeps the place pointer and a copy of the inputs, then schedules a repaint. The bars are worked
// out anew in each `paintEvent`, so the place must stay valid until the next `show`.
void PumpInputGraph::show(const Tplace* place, const hp::Inputs& inputs) {
    place_ = place;
    inputs_ = inputs;
    update();
}

void PumpInputGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // With no place only the white background is drawn, and likewise when the graph data has no
    // bars.
    if (place_ == nullptr) return;
    const hp::InputGraph g = hp::InputGraphData(*place_, inputs_);
    if (g.bars.empty()) return;
    const double range = g.top - g.bottom;
    const QRectF plot(20, 10, width() - 30, height() - 20);
    // Maps a temperature to a pixel row, with `g.bottom` at the plot's bottom edge. With bottom
    // -10, top 30 and a plot 200 px high, 10 °C lands 100 px above the bottom edge.
    const auto y = [&](double t) { return plot.bottom() - (t - g.bottom) / range * plot.height(); };
    // The 1e-9 allowance keeps the top grid line when repeated additions of `step` land a hair
    // above `top`.
    for (double t = g.bottom; t <= g.top + 1e-9; t += g.step) {
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(plot.left(), y(t)), QPointF(plot.right(), y(t)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y(t) - 7, 18, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
    }
    double x = plot.left();
    std::vector<double> lefts;
    for (const hp::InputGraph::Bar& b : g.bars) {
        // Each bar's width is its share of the plot width. Heating bins take the colour of their
        // rounded temperature, and the others are grey.
        const double w = plot.width() * b.share;
        const QColor colour = b.heating ? QColor::fromRgb(seasonal::BinColour(std::round(b.temperature)))
                                        : QColor(0xC0, 0xC0, 0xC0);
        // A bar under one pixel wide is drawn as a vertical line so that it still shows. Wider
        // bars use min/fabs so that a bin below 0 °C hangs downward from the zero line.
        if (w < 1) {
            p.setPen(colour);
            p.drawLine(QPointF(x, y(0)), QPointF(x, y(b.temperature)));
        } else {
            p.fillRect(QRectF(x, std::min(y(0), y(b.temperature)), w, std::fabs(y(b.temperature) - y(0))), colour);
        }
        // Each bar's left edge is remembered, so that the outlet steps below start and end on the
        // bar boundaries.
        lefts.push_back(x);
        x += w;
    }
    // the limit of space heating (purple) and the heating outlet (maroon), stepped bin by bin
    p.setPen(QPen(QColor(128, 0, 128), 2));
    p.drawLine(QPointF(plot.left(), y(inputs_.maxAmbient)), QPointF(plot.right(), y(inputs_.maxAmbient)));
    p.setPen(QPen(QColor(128, 0, 0), 2));
    for (std::size_t k = 0; k < g.bars.size(); ++k) {
        // Each bin's outlet level runs from its own left edge to the next bar's left edge, or to
        // the plot's right for the last bin. A vertical joint to the next bin's level makes the
        // staircase.
        const double right = k + 1 < g.bars.size() ? lefts[k + 1] : plot.right();
        p.drawLine(QPointF(lefts[k], y(g.bars[k].outlet)), QPointF(right, y(g.bars[k].outlet)));
        if (k + 1 < g.bars.size()) p.drawLine(QPointF(right, y(g.bars[k].outlet)), QPointF(right, y(g.bars[k + 1].outlet)));
    }
}

// --- the results graph ---

PumpResultsGraph::PumpResultsGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("resultsGraph");
    setMinimumHeight(160);
}

// The pointer given here is the results window's own `outcome_`, so it lives as long as that
// window.
void PumpResultsGraph::show(const hp::Outcome* outcome, const hp::Inputs& inputs) {
    outcome_ = outcome;
    inputs_ = inputs;
    update();
}

void PumpResultsGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    p.setPen(Qt::black);
    p.drawText(QRectF(40, 0, width() - 50, 16), Qt::AlignLeft,
               T("lblHeatLoadBins", "Heat load in each ambient bin, kW x h"));
    // The title is drawn before this guard, so it shows even with no outcome. The size limits keep
    // the plot area, `height() - 25` by `width() - 40`, positive.
    if (outcome_ == nullptr || height() <= 45 || width() <= 63) return;
    const hp::ResultsGraph g = hp::ResultsGraphData(*outcome_, inputs_);
    // Writing the test as `!(g.top > 0)` also turns away a NaN top, which would otherwise make
    // `scale` NaN.
    if (g.bars.empty() || !(g.top > 0)) return;
    // The axis sits 10 px above the bottom, and `top` maps to 15 px below the widget's top, under
    // the title. For example, height 160 and top 500 kWh give axisY 150 and 0.27 px per kWh.
    const double axisY = height() - 10, scale = (height() - 25) / g.top;
    const double textHeight = p.fontMetrics().height();
    // `hp::LoadTickStep` picks the tick spacing from the top value, the text height and the plot
    // height; the loop below uses the same 1e-9 allowance as the input graph.
    const double tick = hp::LoadTickStep(g.top, textHeight, height() - 25);
    p.drawLine(QPointF(30, axisY), QPointF(width() - 10, axisY));
    p.drawLine(QPointF(30, axisY), QPointF(30, axisY - g.top * scale));
    for (double v = 0; v <= g.top + 1e-9; v += tick) {
        p.drawLine(QPointF(26, axisY - v * scale), QPointF(30, axisY - v * scale));
        p.drawText(QRectF(0, axisY - v * scale - textHeight / 2, 24, textHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', 0));
    }
    double x = 30;
    for (const hp::ResultsGraph::Bar& b : g.bars) {
        // Bars are at least 3 px wide, so many short bins can run past the right edge. A bar that
        // is not drawn still takes up its width.
        const double w = std::max(3.0, (width() - 40) * b.share);
        if (b.drawn) {
            double level = axisY;
            // Stacks from the axis upward: heating yellow, hot water lime, direct red. Each
            // value's height moves `level` up, and the outline then frames the whole stack.
            for (auto [value, colour] : {std::pair{b.heating, QColor(255, 255, 0)}, std::pair{b.water, QColor(0, 255, 0)},
                                          std::pair{b.direct, QColor(255, 0, 0)}}) {
                const double h = value * scale;
                p.fillRect(QRectF(x, level - h, w, h), colour);
                level -= h;
            }
            p.setPen(QColor(90, 90, 90));
            p.drawRect(QRectF(x, level, w, axisY - level));
        }
        x += w;
    }
}

// --- the results window ---

TfrmPumpEffy::TfrmPumpEffy(QWidget* parent, OutputFolder* folder, std::string versionLabel)
    : QDialog(parent), folder_(folder), versionLabel_(std::move(versionLabel)) {
    setObjectName("frmPumpEffy");
    setWindowTitle(T("frmPumpEffy", "Seasonal Efficiency"));
    // Non-modal so that it stays open beside the input window, which recomputes it whenever it is
    // visible.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    lblModel_ = new QLabel(this);
    lblModel_->setObjectName("lblModel");
    QFont bold = lblModel_->font();
    bold.setBold(true);
    lblModel_->setFont(bold);
    lblPlace_ = new QLabel(this);
    lblPlace_->setObjectName("lblPlace");
    auto* excel = new QPushButton(T("btnExcel", "Output to spreadsheet"), this);
    excel->setObjectName("btnExcel");
    excel->setToolTip(T("strOutputToExcel", "Output to Excel"));
    lblAnswer_ = new QLabel(this);
    lblAnswer_->setObjectName("lblAnswer");
    QFont answer = bold;
    answer.setPointSizeF(answer.pointSizeF() * 1.3);
    lblAnswer_->setFont(answer);
    header->addWidget(lblModel_);
    header->addSpacing(20);
    header->addWidget(lblPlace_);
    header->addStretch(1);
    header->addWidget(lblAnswer_);
    header->addSpacing(20);
    header->addWidget(excel);
    layout->addLayout(header);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("theGrid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setVisible(false);
    // Room for 27 rows at the default 20 px row height, plus 6 px.
    grid_->setMinimumHeight(27 * 20 + 6);
    layout->addWidget(grid_, 3);
    graph_ = new PumpResultsGraph(this);
    layout->addWidget(graph_, 1);
    // The click ignores `exportToFile`'s result; failures reach the user only through `notice_`.
    connect(excel, &QPushButton::clicked, this, [this] { exportToFile(); });
    resize(1240, 820);
}

void TfrmPumpEffy::compute(THeatPump* pump, const Tplace* place, const hp::Inputs& inputs) {
    pump_ = pump;
    place_ = place;
    inputs_ = inputs;
    // The outcome is cleared first, so a missing pump or place leaves no figures from an earlier
    // computation.
    outcome_ = hp::Outcome{};
    if (pump_ != nullptr && place_ != nullptr) {
        const auto subject = hp::HeatPumpSubject(*pump_);
        outcome_ = hp::Compute(inputs_, *place_, *subject);
    }
    fill();
}

QString TfrmPumpEffy::answerText() const { return lblAnswer_->text(); }

void TfrmPumpEffy::fill() {
    // Without both a pump and a place, the grid is hidden and the labels are cleared.
    const bool known = pump_ != nullptr && place_ != nullptr;
    grid_->setVisible(known);
    lblModel_->setText(known ? Q(pump_->name) : QString());
    lblPlace_->setText(known ? Q(place_->name) : QString());
    // a failure leaves no figure beside a partial grid: its words instead
    lblAnswer_->setText(!known ? QString()
                        : outcome_.HasFigure() ? Q(fmt::format("SCOP = {:.3f}", outcome_.scop))
                                               : Q(outcome_.error));
    // Red whenever the outcome has no figure, which also covers the empty text shown when nothing
    // is known.
    lblAnswer_->setStyleSheet(outcome_.HasFigure() ? "" : "color: #c00000");
    const std::vector<hp::GridRow> rows = hp::ResultRows(outcome_);
    const int n = static_cast<int>(outcome_.bins.size());
    grid_->clear();
    grid_->setRowCount(static_cast<int>(rows.size()));
    // One title column, one column per bin, and a total column.
    grid_->setColumnCount(n + 2);
    grid_->setColumnWidth(0, 190);
    for (int c = 1; c <= n; ++c) grid_->setColumnWidth(c, 72);
    grid_->setColumnWidth(n + 1, 80);
    const QColor window(0xF0, 0xF0, 0xF0), blue(0xDD, 0xDD, 0xFF), red(0xFF, 0xDD, 0xDD), lime(0, 255, 0),
        yellow(255, 255, 0), silver(192, 192, 192);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const hp::GridRow& row = rows[static_cast<std::size_t>(r)];
        // The table's bands are keyed to fixed row indices: rows 3-13 blue, 14-25 red, and the
        // rest grey. These indices must match the row order that `hp::ResultRows` produces.
        QColor base = r >= 3 && r <= 13 ? blue : r >= 14 && r <= 25 ? red : window;
        auto* title = new QTableWidgetItem(Q(row.title));
        title->setBackground(base);
        // Rows titled "Heating" and "DHW" and every row from 25 on are bold; only the bold rows
        // before 25 are shortened to 17 px.
        if (row.title == "Heating" || row.title == "DHW" || r >= 25) {
            QFont f = title->font();
            f.setBold(true);
            title->setFont(f);
            if (r < 25) grid_->setRowHeight(r, 17);
        }
        grid_->setItem(r, 0, title);
        for (int c = 0; c < n; ++c) {
            // A row without cells, or a NaN cell, shows blank in every bin column.
            const double v = row.cells.empty() ? NAN : row.cells[static_cast<std::size_t>(c)];
            auto* item = new QTableWidgetItem(std::isnan(v) ? QString() : QString::number(v, 'f', row.decimals));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QColor cell = base;
            if (r == 2) cell = lime;
            if (r == 9 || r == 20 || r == 25) cell = yellow;
            // Later assignments win: in rows 0-13, apart from rows 2 and 9, a bin with no heating
            // load turns silver, and this overrides the band colour.
            if (r < 14 && r != 2 && r != 9 && outcome_.bins[static_cast<std::size_t>(c)].heating.load == 0) cell = silver;
            item->setBackground(cell);
            if (row.red) item->setForeground(Qt::red);
            grid_->setItem(r, c + 1, item);
        }
        if (!std::isnan(row.total)) {
            // The total's decimals: 3 for SCOP, 0 for Hours, otherwise one fewer than the row's
            // cells but not below zero (cells with 1 decimal give a total with 0).
            const int decimals = row.title == "SCOP" ? 3 : row.title == "Hours" ? 0 : std::max(row.decimals - 1, 0);
            auto* total = new QTableWidgetItem(QString::number(row.total, 'f', decimals));
            total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont f = total->font();
            f.setBold(true);
            total->setFont(f);
            grid_->setItem(r, n + 1, total);
        }
    }
    // Set after the loop, so "Total" replaces any total item that row 0 may have received.
    if (n > 0) grid_->setItem(0, n + 1, new QTableWidgetItem(T("strTotal", "Total")));
    graph_->show(&outcome_, inputs_);
}

bool TfrmPumpEffy::exportToFile() {
    if (pump_ == nullptr || place_ == nullptr) return false;
    const QString folder = folder_ != nullptr ? folder_->folder() : QString();
    // The path comes from `AskSpreadsheetPath`, starting in the output folder if there is one,
    // with the window's path asker passed along. An empty path is treated as cancelled.
    const QString path = AskSpreadsheetPath(this, folder, savePathAsker_);
    if (path.isEmpty()) return false;
    hp::ExportHeader x;
    // The title comes from a default-constructed `ListSheetHeader`; the other header fields are
    // taken from the current pump and place.
    x.title = ListSheetHeader{}.title;
    x.version = versionLabel_;
    x.date = TodayText();
    x.refrigerant = pump_->refrigerant != nullptr ? pump_->refrigerant->DisplayName() : std::string();
    x.place = place_->name;
    x.superheat = fmt::format("{:.1f}K", pump_->superheat);
    x.subcoolingLine = LiquidSubcoolingLine(pump_->compressor, pump_->subcooling);
    x.model = pump_->name;
    x.frequency = pump_->supply != nullptr ? pump_->supply->FrequencyText() : std::string();
    // Writes the text made from the header and the current outcome. On failure the notice, if one
    // is set, gets the status text and nothing is recorded.
    const IoStatus status = WriteFileSafely(std::filesystem::path(path.toStdString()), hp::ExportText(x, outcome_));
    if (!status) {
        if (notice_) notice_(Q(status.FullText()));
        return false;
    }
    // The output folder hears of the path only after a successful write.
    if (folder_ != nullptr) folder_->wrote(path);
    return true;
}

// --- the input window ---

TfrmPumpCost::TfrmPumpCost(QWidget* parent, seasonal::Locations& locations, TfrmPumpEffy* results)
    : QDialog(parent), locations_(locations), results_(results) {
    setObjectName("frmPumpCost");
    setWindowTitle(T("frmPumpCost", "Seasonal Efficiency Input"));
    // `build` must come first: `showInputs` walks `edits_` and the radio buttons that `build`
    // creates.
    build();
    showInputs();
    resize(820, 560);
}

void TfrmPumpCost::build() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* where = new QHBoxLayout;
    where->addWidget(new QLabel(T("lblPlace", "Location"), this));
    placeBox_ = new QComboBox(this);
    placeBox_->setObjectName("placeBox");
    // The box is filled once here. `place()` indexes the same vector by the box's index, so the
    // two stay in step only while the places keep this order.
    for (const Tplace& p : locations_.load.places) placeBox_->addItem(Q(p.name));
    where->addWidget(placeBox_, 1);
    left->addLayout(where);

    // Creates a captioned edit with its unit and records the edit with its `Inputs` member.
    // `readInputs`, `showInputs`, `setValue` and the signal hookup all work through `edits_`.
    const auto edit = [this](QGridLayout* grid, int row, const char* name, const QString& caption,
                             double hp::Inputs::*member, const QString& unit = "°C") {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(90);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(unit, this), row, 2);
        edits_.emplace_back(e, member);
        return e;
    };
    auto* building = new QGroupBox(T("grpBuilding", "Building"), this);
    auto* b = new QGridLayout(building);
    // The demand row's unit "kW at" and the next row's empty caption make the two rows read as one
    // phrase, load at ambient.
    edit(b, 0, "edDemand", T("lblHeatLoad", "Heat Load (heating)"), &hp::Inputs::demand, T("lblKwAt", "kW    at"));
    edit(b, 1, "edAtAmb", QString(), &hp::Inputs::atAmbient, T("lblAmbientUnit", "°C Ambient"));
    edit(b, 2, "edMaxAmb", T("lblMaxAmb", "Max Amb for Heating"), &hp::Inputs::maxAmbient);
    edit(b, 3, "edIndoor", T("lblIndoor", "Indoor Temperature"), &hp::Inputs::indoor);
    left->addWidget(building);

    auto* heating = new QGroupBox(T("grpHeating", "Heating"), this);
    auto* h = new QGridLayout(heating);
    radConst_ = new QRadioButton(T("radConst", "Constant Outlet Temp"), heating);
    radConst_->setObjectName("radConst");
    radCompen_ = new QRadioButton(T("radCompen", "Compensated Control"), heating);
    radCompen_->setObjectName("radCompen");
    auto* control = new QButtonGroup(heating);
    control->addButton(radConst_);
    control->addButton(radCompen_);
    h->addWidget(radConst_, 0, 0);
    h->addWidget(radCompen_, 0, 1, 1, 2);
    edit(h, 1, "edHeatWater", T("lblHeatWater", "Water Outlet Temp"), &hp::Inputs::heatWater);
    edit(h, 2, "edDesignAmb", T("lblDesignAmb", "at Design Ambient"), &hp::Inputs::designAmbient);
    edit(h, 3, "edMinFlow", T("lblMinFlow", "Minimum Outlet Temp"), &hp::Inputs::minFlow);
    edit(h, 4, "edReduction", T("lblReduction", "Outlet temp reduction / K ambient"), &hp::Inputs::reduction, "K/K");
    left->addWidget(heating);

    auto* dhw = new QGroupBox(T("grpDHW", "Domestic Hot Water"), this);
    auto* d = new QGridLayout(dhw);
    edit(d, 0, "edHeatLoad", T("lblDhwLoad", "Heat Load (DHW)"), &hp::Inputs::dhwLoad, "kW");
    edit(d, 1, "edHeatFlow", T("lblDhwOutlet", "HW Outlet (DHW)"), &hp::Inputs::dhwOutlet);
    left->addWidget(dhw);

    // The brine row sits in its own widget so that `open` can hide it as a whole.
    brine_ = new QWidget(this);
    auto* br = new QGridLayout(brine_);
    br->setContentsMargins(0, 0, 0, 0);
    edit(br, 0, "edBrineReturn", T("lblBrineReturn", "Brine Return Temp"), &hp::Inputs::brineReturn);
    left->addWidget(brine_);

    auto* buttons = new QHBoxLayout;
    auto* calculate = new QPushButton(T("btnCalculate", "Calculate"), this);
    calculate->setObjectName("btnDetails");
    calculate->setDefault(true);
    auto* reset = new QPushButton(T("btnResetDefaults", "Reset Defaults"), this);
    reset->setObjectName("btnReset");
    auto* close = new QPushButton(T("btnClose", "Close"), this);
    buttons->addWidget(calculate);
    buttons->addWidget(reset);
    buttons->addWidget(close);
    left->addLayout(buttons);
    left->addStretch(1);
    layout->addLayout(left);
    graph_ = new PumpInputGraph(this);
    layout->addWidget(graph_, 1);

    // Typing in any edit rereads every edit and redraws the input graph. Leaving an edit
    // recomputes the visible results window. `showing_` mutes both while `showInputs` writes.
    for (auto& [e, member] : edits_) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (showing_) return;
            readInputs();
            graph_->show(place(), inputs_);
        });
        // Leaving the DHW outlet edit does not recompute, but its value still reaches `inputs_`
        // through `textEdited`.
        const bool dhwOutlet = member == &hp::Inputs::dhwOutlet;
        connect(e, &QLineEdit::editingFinished, this, [this, dhwOutlet] {
            if (!showing_ && !dhwOutlet) refreshResults();
        });
    }
    // `toggled` fires on both checking and unchecking, so either choice is caught. `showInputs`
    // then enables or disables the compensation edits, and its own `setChecked` returns here early
    // under `showing_`.
    connect(radCompen_, &QRadioButton::toggled, this, [this] {
        if (showing_) return;
        readInputs();
        showInputs();
        refreshResults();
    });
    connect(placeBox_, &QComboBox::currentIndexChanged, this, [this](int index) { choosePlace(index); });
    connect(calculate, &QPushButton::clicked, this, &TfrmPumpCost::calculate);
    connect(reset, &QPushButton::clicked, this, &TfrmPumpCost::resetDefaults);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPumpCost::open(THeatPump* pump) {
    pump_ = pump;
    // The brine row shows only for a water-source heat pump. Opening redraws the input graph but
    // does not recompute results.
    brine_->setVisible(pump_ != nullptr && pump_->sourceKind == THeatPump::kWaterSource);
    graph_->show(place(), inputs_);
}

const Tplace* TfrmPumpCost::place() const {
    const int index = placeBox_->currentIndex();
    // A -1 index from an empty box, or an index beyond the places, gives no place.
    if (index < 0 || index >= static_cast<int>(locations_.load.places.size())) return nullptr;
    return &locations_.load.places[static_cast<std::size_t>(index)];
}

void TfrmPumpCost::readInputs() {
    for (auto& [e, member] : edits_) {
        bool ok = false;
        const double v = e->text().trimmed().toDouble(&ok);
        // a text that is not a number leaves the value as it was
        if (ok && std::isfinite(v)) inputs_.*member = v;
    }
    // The control choice comes from the radio button, not from an edit.
    inputs_.compensated = radCompen_->isChecked();
}

void TfrmPumpCost::showInputs() {
    showing_ = true;
    // Values are written with 2 decimals, and the next `readInputs` rereads every edit. For
    // example, a reduction of 0.125 becomes 0.13 as soon as any edit is typed into.
    for (auto& [e, member] : edits_) e->setText(QString::number(inputs_.*member, 'f', 2));
    (inputs_.compensated ? radCompen_ : radConst_)->setChecked(true);
    for (auto& [e, member] : edits_)
        if (member == &hp::Inputs::minFlow || member == &hp::Inputs::reduction) e->setEnabled(inputs_.compensated);
    showing_ = false;
    graph_->show(place(), inputs_);
}

void TfrmPumpCost::setValue(const char* name, double value) {
    for (auto& [e, member] : edits_)
        if (e->objectName() == name) {
            // `setText` emits neither `textEdited` nor `editingFinished`, so both are emitted by
            // hand to act like typing and then leaving. A name matching no edit does nothing.
            e->setText(QString::number(value));
            emit e->textEdited(e->text());
            emit e->editingFinished();
        }
}

void TfrmPumpCost::resetDefaults() {
    // Only the inputs go back to their defaults; the place and the pump stay as they are.
    inputs_ = hp::Inputs{};
    showInputs();
    refreshResults();
}

void TfrmPumpCost::choosePlace(int index) {
    // An index other than the current one is handed to the box, whose signal calls back here with
    // a matching index, so the body below runs once.
    if (placeBox_->currentIndex() != index) {
        placeBox_->setCurrentIndex(index);  // comes back here through the signal
        return;
    }
    graph_->show(place(), inputs_);
    refreshResults();
}

void TfrmPumpCost::refreshResults() {
    // Nothing is computed while the results window is hidden or absent.
    if (results_ != nullptr && results_->isVisible()) results_->compute(pump_, place(), inputs_);
}

void TfrmPumpCost::calculate() {
    // Reading first lets text still being typed count, even before its edit is left.
    readInputs();
    if (results_ == nullptr) return;
    // Unlike `refreshResults`, this computes whether or not the window is visible, then shows it
    // and brings it to the front.
    results_->compute(pump_, place(), inputs_);
    results_->show();
    results_->raise();
}

}  // namespace kelvra
