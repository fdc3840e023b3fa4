/*
 * Shows a model's seasonal running cost over a climate location's temperature bins. TfrmRunning
 * keeps its inputs in one RunningInputs value: an open call resets it and sets the model and kind,
 * startOpening fills the defaults, mirror writes the inputs into the controls with handlers muted,
 * recompute evaluates the design point and the season of option A (and of option B while
 * comparing), and showResults writes the totals, comparison lines and four graphs. SeasonGraph
 * draws one bar per bin, as wide as its share of hours. TfrmVariableLoads edits the per-bin loads
 * the location stores.
 */
#include "running_window.hpp"

#include <fmt/format.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "data_store.hpp"
#include "dialog_buttons.hpp"
#include "model.hpp"
#include "preferences.hpp"
#include "qt_text.hpp"
#include "refrigerant.hpp"
#include "season_graph.hpp"
#include "season_window.hpp"
#include "status_text.hpp"
#include "unit.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

QDoubleSpinBox* Spin(QWidget* parent, const char* name, double low, double high, int decimals, double value) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setValue(value);
    // With keyboard tracking off, valueChanged fires once when an entry is finished rather than on
    // each keystroke, so each typed value causes one recompute.
    spin->setKeyboardTracking(false);
    return spin;
}

std::string ErrorText(const seasonal::SeasonResult& s) {
    // A capacity shortfall in a bin gets its own wording; every other status goes through
    // statusWords.
    if (s.status == seasonal::SeasonResult::kCapacityTooLow)
        return Text("strError", "Error") + " : " + Text("strCapTooLow", "Capacity too low in at least one bin");
    std::string words = statusWords(s.status, ActivityMode::Compressors, false);
    while (!words.empty() && words.front() == ' ') words.erase(words.begin());
    return Text("strError", "Error") + " : " + words;
}

double PriceOf(const std::string& text) {
    try {
        std::size_t used = 0;
        // stod reads the leading number and ignores what follows, so "0.25 per kWh" gives 0.25;
        // the parsed length is not checked.
        const double v = std::stod(text, &used);
        // Negative, infinite and NaN prices count as 0, as do texts that throw invalid_argument or
        // out_of_range.
        return std::isfinite(v) && v >= 0 ? v : 0.0;
    } catch (const std::exception&) {
        return 0.0;  // a price that is not a number counts as nothing
    }
}

}  // namespace

// --- the graphs ---

SeasonGraph::SeasonGraph(QWidget* parent, const char* name, bool night, bool loads)
    : QWidget(parent), night_(night), loads_(loads) {
    setObjectName(name);
    setMinimumSize(260, 160);
}

// Only stores the data and schedules a repaint; paintEvent reads the place through the stored
// pointer, so it must stay valid until the next show.
void SeasonGraph::show(const Tplace* place, int bins, std::vector<double> optionA, std::vector<double> optionB,
                       std::vector<double> loads) {
    place_ = place;
    bins_ = bins;
    a_ = std::move(optionA);
    b_ = std::move(optionB);
    loadValues_ = std::move(loads);
    update();
}

void SeasonGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), night_ ? QColor(211, 251, 251) : QColor(251, 251, 211));
    const int textHeight = fontMetrics().height();
    // Margins of 20 px left and 30 px top, with one text line and 5 px kept below: a 260 by 160
    // widget with 16 px text gets a plot 230 wide and 109 high.
    const QRect plot(20, 30, width() - 30, height() - textHeight - 5 - 30);
    // Without a place, or when the plot is too small to draw in, only the background is painted.
    if (place_ == nullptr || plot.height() <= 20 || plot.width() <= 23) return;
    double total = 0, lo = 1e9, hi = -1e9;
    // Bins run from 1 to bins_, as the place numbers them; the hours total sets bar widths and the
    // temperature range sets the temperature axis.
    for (int bin = 1; bin <= bins_; ++bin) {
        total += night_ ? place_->NightHours(bin) : place_->DayHours(bin);
        lo = std::min(lo, static_cast<double>(place_->BinTemperature(bin)));
        hi = std::max(hi, static_cast<double>(place_->BinTemperature(bin)));
    }
    // No hours at all would divide every width by zero, so nothing is plotted.
    if (total <= 0) return;
    double maxLoad = 0;
    for (const double l : loadValues_) maxLoad = std::max(maxLoad, l);
    const seasonal::GraphAxis axis = loads_ ? seasonal::LoadAxis(maxLoad) : seasonal::TemperatureAxis(lo, hi);
    // Maps a value to a pixel row; values off the axis are clamped to its ends. With an axis of 0
    // to 40, 10 lands a quarter of the plot height above the bottom.
    const auto y = [&](double v) {
        const double f = (v - axis.lowest) / (axis.highest - axis.lowest);
        return plot.bottom() - static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * plot.height()));
    };
    // bars
    double x = plot.left();
    std::vector<std::pair<int, int>> spans;
    for (int bin = 1; bin <= bins_; ++bin) {
        const double hours = night_ ? place_->NightHours(bin) : place_->DayHours(bin);
        // A bin with 876 of 8760 hours gets a tenth of the plot width, 23 px of 230.
        const double w = plot.width() * hours / total;
        // A bin without a load value plots as zero load.
        const double value = loads_ ? (static_cast<std::size_t>(bin - 1) < loadValues_.size()
                                           ? loadValues_[static_cast<std::size_t>(bin - 1)]
                                           : 0.0)
                                    : place_->BinTemperature(bin);
        const QColor colour = loads_ ? QColor(240, 220, 60) : QColor::fromRgb(seasonal::BinColour(value));
        // Load bars rise from zero; temperature bars rise from the axis bottom.
        const int top = y(value), base = y(loads_ ? 0.0 : axis.lowest);
        // A bar under half a pixel is not drawn, but its span is still recorded so span i stays
        // bin i + 1.
        if (w >= 0.5) p.fillRect(QRectF(x, std::min(top, base), w, std::abs(base - top)), colour);
        spans.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(x + w))});
        x += w;
    }
    // the condensing temperatures as step lines
    const auto steps = [&](const std::vector<double>& values, const QColor& colour) {
        p.setPen(QPen(colour, 2));
        for (std::size_t i = 0; i < values.size() && i < spans.size(); ++i) {
            // NaN values leave a gap in the line, and bins with no width are skipped.
            if (std::isnan(values[i]) || spans[i].second <= spans[i].first) continue;
            p.drawLine(spans[i].first, y(values[i]), spans[i].second, y(values[i]));
        }
    };
    // Only the temperature graphs show the condensing lines: option A in purple, option B in navy.
    if (!loads_) {
        steps(a_, QColor(128, 0, 128));
        steps(b_, QColor(0, 0, 128));
    }
    // axis and ticks
    p.setPen(Qt::black);
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    // The 1e-9 tolerance keeps the top tick despite rounding in the repeated additions.
    for (double v = axis.lowest; v <= axis.highest + 1e-9; v += axis.step) {
        p.drawLine(plot.left() - 3, y(v), plot.left(), y(v));
        // Tick labels are truncated to whole numbers.
        p.drawText(QRect(0, y(v) - textHeight / 2, 18, textHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<int>(v)));
    }
    p.drawText(QRect(0, 8, 60, textHeight), Qt::AlignLeft, loads_ ? "kW" : QString::fromUtf8("\u00B0C"));
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), textHeight), Qt::AlignHCenter,
               T("lblBinHours", "Bin hours") + " (" + (night_ ? T("litNight", "Night") : T("litDay", "Day")) + ")");
}

// --- the Variable Loads dialog ---

TfrmVariableLoads::TfrmVariableLoads(QWidget* parent, Tplace& place, int bins, double designLoad, double nightPercent)
    : QDialog(parent), place_(place), bins_(bins), designLoad_(designLoad), nightPercent_(nightPercent) {
    setObjectName("frmVariableLoads");
    setWindowTitle(T("frmVariableLoads", "Variable Loads"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(Q(Text("lblPlace", "Location") + ": " + place.name), this);
    layout->addWidget(header);
    grid_ = new QTableWidget(bins, 5, this);
    grid_->setObjectName("loadGrid");
    grid_->setHorizontalHeaderLabels({T("strAmbtemp", "Ambient temp"), T("litDayHours", "Day Hours"),
                                      T("litNightHours", "Night Hours"), T("litDayLoad", "Day load kW"),
                                      T("litNightLoad", "Night Load %")});
    grid_->verticalHeader()->setVisible(false);
    for (int bin = 1; bin <= bins; ++bin) {
        const int r = bin - 1;
        const auto fixed = [&](int c, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            // The temperature and hour columns are read-only; only the two load columns can be
            // edited.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        };
        fixed(0, QString::number(place.BinTemperature(bin), 'f', 0));
        fixed(1, QString::number(place.DayHours(bin)));
        fixed(2, QString::number(place.NightHours(bin)));
        // A negative stored value means no custom load, and the cell then shows the design load or
        // the design night percentage.
        const float day = place.CustomDayLoad(bin), night = place.CustomNightPercent(bin);
        grid_->setItem(r, 3, new QTableWidgetItem(QString::number(day >= 0 ? day : designLoad, 'f', 1)));
        grid_->setItem(r, 4, new QTableWidgetItem(QString::number(night >= 0 ? night : nightPercent, 'f', 1)));
    }
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* paste = new QPushButton(T("btnPaste", "Paste"), this);
    paste->setObjectName("btnPaste");
    auto* resetButton = new QPushButton(T("btnReset", "Reset"), this);
    resetButton->setObjectName("btnReset");
    auto* accept = new QPushButton(T("btnAccept", "Accept"), this);
    accept->setObjectName("btnAccept");
    auto* cancel = new QPushButton(T("btnCancel", "Cancel"), this);
    for (QPushButton* b : {paste, resetButton, accept, cancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(paste, &QPushButton::clicked, this, [this] { this->paste(QApplication::clipboard()->text()); });
    connect(resetButton, &QPushButton::clicked, this, &TfrmVariableLoads::reset);
    // The loads are stored before the dialog closes, so the caller finds them in the place after
    // an accepted result.
    connect(accept, &QPushButton::clicked, this, [this] {
        acceptLoads();
        QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

void TfrmVariableLoads::paste(const QString& text) {
    // Row r takes line r; tab-separated cells fill day load then night percent, lines beyond the
    // bin count are ignored, and "12.5\t50" gives 12.5 and 50.0.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size() && r < bins_; ++r) {
        const QStringList cells = lines[r].trimmed().split('\t');
        bool ok = false;
        const double day = cells.value(0).toDouble(&ok);
        // A cell that is not a number or is outside 0 to 1000 kW (0 to 100 % for night) leaves the
        // grid cell as it was.
        if (ok && day >= 0 && day <= 1000) grid_->item(r, 3)->setText(QString::number(day, 'f', 1));
        const double night = cells.value(1).toDouble(&ok);
        if (ok && night >= 0 && night <= 100) grid_->item(r, 4)->setText(QString::number(night, 'f', 1));
    }
}

// Resets the cells only; the place keeps its stored loads until Accept.
void TfrmVariableLoads::reset() {
    for (int r = 0; r < bins_; ++r) {
        grid_->item(r, 3)->setText(QString::number(designLoad_, 'f', 1));
        grid_->item(r, 4)->setText(QString::number(nightPercent_, 'f', 1));
    }
}

// Every row is stored, including cells that were filled from the design values, so accepting makes
// each in-range value a custom load of its bin.
void TfrmVariableLoads::acceptLoads() {
    for (int r = 0; r < bins_; ++r) {
        const int bin = r + 1;
        bool ok = false;
        const double day = grid_->item(r, 3)->text().toDouble(&ok);
        // what the user entered; a cell that is no load in range stays "not set"
        const bool dayValid = ok && day >= 0 && day <= 1000;
        // A value out of range or not a number stores kNotSet, so that bin falls back to the
        // design load.
        place_.SetCustomDayLoad(bin, dayValid ? static_cast<float>(day) : Tplace::kNotSet);
        const double night = grid_->item(r, 4)->text().toDouble(&ok);
        const bool nightValid = ok && night >= 0 && night <= 100;
        place_.SetCustomNightPercent(bin, nightValid ? static_cast<float>(night) : Tplace::kNotSet);
    }
}

// --- the Running Cost window ---

TfrmRunning::TfrmRunning(QWidget* parent, const TdataStore& store, seasonal::Locations& locations)
    : QDialog(parent), store_(store), locations_(locations) {
    setObjectName("frmRunning");
    setWindowTitle(T("frmRunning", "Running Cost"));
    build();
    // The details window is created after build and shared by every openDetails call;
    // setOutputFolder relies on it existing.
    details_ = new TfrmSeason(this);
}

TfrmRunning::~TfrmRunning() = default;

void TfrmRunning::setOutputFolder(OutputFolder* folder) {
    folder_ = folder;
    details_->setOutputFolder(folder);
}

// The electricity text is parsed only when a window opens, and the place name is looked up then as
// well.
void TfrmRunning::setCustomer(const std::string& electricity, const CurrencyFormat& currency, const std::string& place) {
    electricity_ = electricity;
    currency_ = currency;
    remembered_ = place;
}

// Left column: inputs, results and buttons; right column: the two bin graphs and the custom-loads
// and compare groups, whose visibility mirror sets. text() finds labels by the object names given
// here.
void TfrmRunning::build() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 0);
    lblHeader_ = new QLabel(this);
    lblHeader_->setObjectName("lblHeader");
    left->addWidget(lblHeader_);
    auto* form = new QFormLayout;
    lblModel_ = new QLabel(this);
    boxSelect_ = new QComboBox(this);
    boxSelect_->setObjectName("boxSelect");
    form->addRow(T("strModel", "Model"), boxSelect_);
    form->addRow(QString(), lblModel_);
    lblDesign_ = new QLabel(this);
    lblDesign_->setObjectName("lblDesign");
    form->addRow(QString(), lblDesign_);
    edLoad_ = Spin(this, "edLoad", 0, 1000, 2, 20);
    form->addRow(T("lblLoad", "Design load kW"), edLoad_);
    edNight_ = Spin(this, "edNight", 0, 100, 1, 66.7);
    form->addRow(T("lblNight", "Night load %"), edNight_);
    placeBox_ = new QComboBox(this);
    placeBox_->setObjectName("placeBox");
    form->addRow(T("lblPlace", "Location"), placeBox_);
    lblPlaces_ = new QLabel(this);
    lblPlaces_->setObjectName("lblPlaces");
    // Shows problems of the location file in red and stays hidden when there are none.
    lblPlaces_->setStyleSheet("color: red;");
    lblPlaces_->setWordWrap(true);
    form->addRow(QString(), lblPlaces_);
    edAbove_ = Spin(this, "edAbove", 0, 50, 1, 5);
    lblAbove_ = new QLabel(T("lblAbove", "Condensing above ambient K"), this);
    form->addRow(lblAbove_, edAbove_);
    edMinCond_ = Spin(this, "edMinCond", -50, 80, 1, 20);
    form->addRow(T("lblMinCond", "Minimum condensing °C"), edMinCond_);
    edDayCost_ = Spin(this, "edDayCost", 0, 1000, 3, 0);
    form->addRow(T("lblElectricity", "Electricity cost per kWh"), edDayCost_);
    edNightCost_ = Spin(this, "edNightCost", 0, 1000, 3, 0);
    form->addRow(T("lblNightCost", "Night rate"), edNightCost_);
    left->addLayout(form);

    auto* results = new QVBoxLayout;
    lblTotkWh_ = new QLabel(this);
    lblTotkWh_->setObjectName("lblTotkWh");
    lblTotalHR_ = new QLabel(this);
    lblTotalHR_->setObjectName("lblTotalHR");
    lblRunCost_ = new QLabel(this);
    lblRunCost_->setObjectName("lblRunCost");
    lblSeaseffy_ = new QLabel(this);
    lblSeaseffy_->setObjectName("lblSeaseffy");
    lblError_ = new QLabel(this);
    lblError_->setObjectName("lblError");
    lblError_->setStyleSheet("color: red;");
    lblError_->setWordWrap(true);
    for (QLabel* l : {lblTotkWh_, lblTotalHR_, lblRunCost_, lblSeaseffy_, lblError_}) results->addWidget(l);
    QFont big = lblSeaseffy_->font();
    big.setBold(true);
    lblSeaseffy_->setFont(big);
    lblRunCost_->setFont(big);
    left->addLayout(results);

    auto* buttons = new QGridLayout;
    btnDetails_ = new QPushButton(T("btnDetails", "Details"), this);
    btnDetails_->setObjectName("btnDetails");
    btnCustomLoads_ = new QPushButton(T("btnCustomLoads", "Custom Loads"), this);
    btnCustomLoads_->setObjectName("btnCustomLoads");
    // The two checkable buttons drive setCustomLoads and setComparing through their toggled
    // signals.
    btnCustomLoads_->setCheckable(true);
    btnCompare_ = new QPushButton(T("btnCompare", "Compare"), this);
    btnCompare_->setObjectName("btnCompare");
    btnCompare_->setCheckable(true);
    auto* close = new QPushButton(T("btnClose", "Close"), this);
    buttons->addWidget(btnDetails_, 0, 0);
    buttons->addWidget(btnCustomLoads_, 0, 1);
    buttons->addWidget(btnCompare_, 1, 0);
    buttons->addWidget(close, 1, 1);
    left->addLayout(buttons);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);
    auto* graphs = new QHBoxLayout;
    dayGraph_ = new SeasonGraph(this, "theDayGraph", false, false);
    nightGraph_ = new SeasonGraph(this, "theNightGraph", true, false);
    graphs->addWidget(dayGraph_);
    graphs->addWidget(nightGraph_);
    right->addLayout(graphs, 1);

    grpLoads_ = new QGroupBox(T("btnCustomLoads", "Custom Loads"), this);
    grpLoads_->setObjectName("grpLoads");
    auto* loads = new QGridLayout(grpLoads_);
    dayLoadsGraph_ = new SeasonGraph(grpLoads_, "dayLoadsGraph", false, true);
    nightLoadsGraph_ = new SeasonGraph(grpLoads_, "nightLoadsGraph", true, true);
    auto* btnVariLoad = new QPushButton(T("btnVariLoad", "Edit Loads"), grpLoads_);
    btnVariLoad->setObjectName("btnVariLoad");
    auto* btnReset = new QPushButton(T("btnResetLoads", "Reset Loads"), grpLoads_);
    btnReset->setObjectName("btnReset");
    loads->addWidget(dayLoadsGraph_, 0, 0);
    loads->addWidget(nightLoadsGraph_, 0, 1);
    loads->addWidget(btnVariLoad, 1, 0);
    loads->addWidget(btnReset, 1, 1);
    right->addWidget(grpLoads_);

    grpCompare_ = new QGroupBox(T("btnCompare", "Compare"), this);
    grpCompare_->setObjectName("grpCompare");
    auto* compare = new QGridLayout(grpCompare_);
    compare->addWidget(new QLabel("Option A", grpCompare_), 0, 1);
    compare->addWidget(new QLabel("Option B", grpCompare_), 0, 2);
    chkMinCond_ = new QCheckBox(T("chkMinCond", "Float HP"), grpCompare_);
    chkMinCond_->setObjectName("chkMinCond");
    edMin_ = Spin(grpCompare_, "edMin", -50, 80, 1, 20);
    edFloatCond_ = Spin(grpCompare_, "edFloatCond", -50, 80, 1, 20);
    chkEvap_ = new QCheckBox(T("chkEvap", "Evaporating °C"), grpCompare_);
    chkEvap_->setObjectName("chkEvap");
    edEvap_ = Spin(grpCompare_, "edEvap", -100, 50, 1, 0);
    edFloatEvap_ = Spin(grpCompare_, "edFloatEvap", -100, 50, 1, 0);
    chkSubcool_ = new QCheckBox(T("chkSubcool", "Subcooling K"), grpCompare_);
    chkSubcool_->setObjectName("chkSubcool");
    edSubcool_ = Spin(grpCompare_, "edSubcool", 0, 50, 1, 0);
    edFloatSubcool_ = Spin(grpCompare_, "edFloatSubcool", 0, 50, 1, 0);
    chkRefrig_ = new QCheckBox(T("chkRefrig", "Refrigerant"), grpCompare_);
    chkRefrig_->setObjectName("chkRefrig");
    boxRefrig_ = new QComboBox(grpCompare_);
    boxRefrig_->setObjectName("boxRefrig");
    compare->addWidget(chkMinCond_, 1, 0);
    compare->addWidget(edMin_, 1, 1);
    compare->addWidget(edFloatCond_, 1, 2);
    compare->addWidget(chkEvap_, 2, 0);
    compare->addWidget(edEvap_, 2, 1);
    compare->addWidget(edFloatEvap_, 2, 2);
    compare->addWidget(chkSubcool_, 3, 0);
    compare->addWidget(edSubcool_, 3, 1);
    compare->addWidget(edFloatSubcool_, 3, 2);
    compare->addWidget(chkRefrig_, 4, 0);
    compare->addWidget(boxRefrig_, 4, 2);
    chkRunCost_ = new QCheckBox(T("chkRunCost", "Annual input"), grpCompare_);
    chkRunCost_->setObjectName("chkRunCost");
    chkHeatRej_ = new QCheckBox(T("chkHeatRej", "Heat rejection"), grpCompare_);
    chkHeatRej_->setObjectName("chkHeatRej");
    compare->addWidget(chkRunCost_, 5, 0);
    compare->addWidget(chkHeatRej_, 5, 1);
    lblCompareA_ = new QLabel(grpCompare_);
    lblCompareA_->setObjectName("lblCompareError");
    lblAltTotalkWh_ = new QLabel(grpCompare_);
    lblAltTotalkWh_->setObjectName("lblAltTotalkWh");
    lblAltError_ = new QLabel(grpCompare_);
    lblAltError_->setObjectName("lblAltError");
    lblAltError_->setStyleSheet("color: red;");
    compare->addWidget(lblCompareA_, 6, 0, 1, 3);
    compare->addWidget(lblAltTotalkWh_, 7, 0, 1, 3);
    compare->addWidget(lblAltError_, 8, 0, 1, 3);
    right->addWidget(grpCompare_);

    // the controls write the inputs and recompute
    const auto edited = [this](QDoubleSpinBox* spin, double seasonal::RunningInputs::*member) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, member](double v) {
            if (mirroring_) return;
            inputs_.*member = v;
            recompute();
        });
    };
    edited(edLoad_, &seasonal::RunningInputs::designLoad);
    edited(edNight_, &seasonal::RunningInputs::nightPercent);
    edited(edAbove_, &seasonal::RunningInputs::aboveAmbient);
    edited(edMinCond_, &seasonal::RunningInputs::minimumCondensing);
    edited(edDayCost_, &seasonal::RunningInputs::dayPrice);
    edited(edNightCost_, &seasonal::RunningInputs::nightPrice);
    edited(edMin_, &seasonal::RunningInputs::minimumA);
    edited(edFloatCond_, &seasonal::RunningInputs::minimumB);
    edited(edEvap_, &seasonal::RunningInputs::evaporatingA);
    edited(edFloatEvap_, &seasonal::RunningInputs::evaporatingB);
    edited(edSubcool_, &seasonal::RunningInputs::subcoolingA);
    edited(edFloatSubcool_, &seasonal::RunningInputs::subcoolingB);
    // Ticking sets the flag; unticking also puts options A and B back to the common value, then
    // mirror updates which spin boxes are enabled before the recompute.
    const auto ticked = [this](QCheckBox* box, bool seasonal::RunningInputs::*member, std::function<void()> reset) {
        connect(box, &QCheckBox::toggled, this, [this, member, reset](bool on) {
            if (mirroring_) return;
            inputs_.*member = on;
            if (!on && reset) reset();  // unticked: back to the design value
            mirror();
            recompute();
        });
    };
    ticked(chkMinCond_, &seasonal::RunningInputs::ownMinimum, [this] {
        inputs_.minimumA = inputs_.minimumB = inputs_.minimumCondensing;
    });
    ticked(chkEvap_, &seasonal::RunningInputs::ownEvaporating, [this] {
        inputs_.evaporatingA = inputs_.evaporatingB = inputs_.design.evapTemp;
    });
    ticked(chkSubcool_, &seasonal::RunningInputs::ownSubcooling, [this] {
        inputs_.subcoolingA = inputs_.subcoolingB = inputs_.design.subcooling;
    });
    // The refrigerant tick has no values to reset; the combo box keeps option B's model.
    ticked(chkRefrig_, &seasonal::RunningInputs::otherRefrigerantChosen, {});
    // These ticks change only what showResults writes, so no recompute is needed.
    connect(chkRunCost_, &QCheckBox::toggled, this, [this] { showResults(); });
    connect(chkHeatRej_, &QCheckBox::toggled, this, [this] { showResults(); });
    connect(boxRefrig_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The combo's rows follow otherRefrigerantModels_ in the order mirror adds them, so the
        // index picks the model directly.
        if (mirroring_ || index < 0 || index >= static_cast<int>(otherRefrigerantModels_.size())) return;
        inputs_.otherModel = otherRefrigerantModels_[static_cast<std::size_t>(index)];
        inputs_.otherRefrigerant = inputs_.otherModel->refrigerant;
        recompute();
    });
    // clear and addItem in mirror emit currentIndexChanged, which the mirroring_ check ignores.
    connect(boxSelect_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mirroring_) chooseModel(index);
    });
    connect(placeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mirroring_) choosePlace(index);
    });
    connect(btnDetails_, &QPushButton::clicked, this, &TfrmRunning::openDetails);
    connect(btnCustomLoads_, &QPushButton::toggled, this, &TfrmRunning::setCustomLoads);
    connect(btnCompare_, &QPushButton::toggled, this, &TfrmRunning::setComparing);
    connect(btnVariLoad, &QPushButton::clicked, this, &TfrmRunning::editLoads);
    connect(btnReset, &QPushButton::clicked, this, &TfrmRunning::resetLoads);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1180, 720);
}

// The shared tail of the three open calls, which reset inputs_ and set the kind, model and design
// load first; everything else starts from defaults here, and mirror then recompute must follow.
void TfrmRunning::startOpening(const OperatingConditions& conditions) {
    inputs_.design = conditions;
    inputs_.refrigerant = inputs_.model != nullptr ? inputs_.model->refrigerant : nullptr;
    inputs_.nightPercent = 66.7;
    inputs_.aboveAmbient = 5;
    inputs_.minimumCondensing =
        inputs_.model != nullptr ? seasonal::RaisedMinimumCondensing(*inputs_.model, 20.0) : 20.0;
    // Day and night prices both start from the customer's electricity text; an unreadable text
    // gives 0, which keeps Details disabled.
    inputs_.dayPrice = inputs_.nightPrice = PriceOf(electricity_);
    inputs_.customLoads = false;
    inputs_.comparing = false;
    inputs_.ownMinimum = inputs_.ownEvaporating = inputs_.ownSubcooling = inputs_.otherRefrigerantChosen = false;
    inputs_.minimumA = inputs_.minimumB = inputs_.minimumCondensing;
    inputs_.evaporatingA = inputs_.evaporatingB = conditions.evapTemp;
    inputs_.subcoolingA = inputs_.subcoolingB = conditions.subcooling;
    // inputs_ was just reset, so option B starts with the first other refrigerant found, if any.
    findOtherRefrigerants();
    // the remembered place, else the first
    inputs_.place = locations_.Find(remembered_);
    // The place pointer refers into locations_.load.places, which mirror and choosePlace compare
    // against by address.
    if (inputs_.place == nullptr && !locations_.load.places.empty()) inputs_.place = &locations_.load.places.front();
    btnCompare_->setChecked(false);
    btnCustomLoads_->setChecked(false);
    chkRunCost_->setChecked(true);
    chkHeatRej_->setChecked(false);
    mirror();
    recompute();
}

void TfrmRunning::openSingle(TCModel* model, const OperatingConditions& conditions, std::vector<TCModel*> candidates) {
    inputs_ = {};
    inputs_.kind = seasonal::RunningKind::Single;
    inputs_.model = model;
    inputs_.designLoad = conditions.capacity;
    candidates_ = std::move(candidates);
    // The model goes to the front of the list when missing, so the model box can always show it.
    if (std::find(candidates_.begin(), candidates_.end(), model) == candidates_.end()) candidates_.insert(candidates_.begin(), model);
    startOpening(conditions);
}

void TfrmRunning::openPack(TComp* compressor, int count, const OperatingConditions& conditions, double packLoad) {
    inputs_ = {};
    inputs_.kind = seasonal::RunningKind::Pack;
    inputs_.model = compressor;
    // recompute multiplies the compressor's design capacity by this count.
    inputs_.count = count;
    inputs_.designLoad = packLoad;
    candidates_.clear();
    startOpening(conditions);
}

void TfrmRunning::openNetwork(Tunit* master, Tunit* slave, int slaves, const OperatingConditions& conditions) {
    inputs_ = {};
    inputs_.kind = seasonal::RunningKind::Network;
    inputs_.model = master;
    inputs_.slave = slave;
    inputs_.slaves = slaves;
    // The slaves' capacity is added to the master's in recompute.
    inputs_.designLoad = conditions.totalNetworkCapacity;
    candidates_.clear();
    startOpening(conditions);
}

// The same model in the other refrigerants, for option B.
void TfrmRunning::findOtherRefrigerants() {
    otherRefrigerantModels_.clear();
    if (inputs_.model != nullptr) {
        // Units are matched among condensing units, anything else among compressors.
        const bool unit = dynamic_cast<Tunit*>(inputs_.model) != nullptr;
        const auto take = [&](TCModel* m) {
            // Same name, different refrigerant; the first model found for each refrigerant is
            // kept.
            if (m->name != inputs_.model->name || m->refrigerant == inputs_.model->refrigerant) return;
            for (const TCModel* seen : otherRefrigerantModels_)
                if (seen->refrigerant == m->refrigerant) return;
            otherRefrigerantModels_.push_back(m);
        };
        if (unit) {
            for (const auto& u : store_.CondensingUnits()) take(u.get());
        } else {
            for (const auto& c : store_.Compressors()) take(c.get());
        }
    }
    // keep option B's refrigerant when the new model has it
    TCModel* other = otherRefrigerantModels_.empty() ? nullptr : otherRefrigerantModels_.front();
    for (TCModel* m : otherRefrigerantModels_)
        if (m->refrigerant == inputs_.otherRefrigerant) other = m;
    inputs_.otherModel = other;
    inputs_.otherRefrigerant = other != nullptr ? other->refrigerant : nullptr;
    // With no other refrigerant, the option B refrigerant tick is cleared, and mirror disables it.
    if (other == nullptr) inputs_.otherRefrigerantChosen = false;
}

std::string TfrmRunning::rememberedPlace() const {
    if (inputs_.place == nullptr) return {};
    // at most 30 characters, not cutting one in two
    const QString name = Q(inputs_.place->name);
    return name.left(30).toStdString();
}

void TfrmRunning::mirror() {
    // Every setter below can emit a change signal; mirroring_ makes the handlers ignore them until
    // the end.
    mirroring_ = true;
    const bool unit = dynamic_cast<Tunit*>(inputs_.model) != nullptr;
    boxSelect_->clear();
    for (const TCModel* m : candidates_) boxSelect_->addItem(Q(m->name));
    boxSelect_->setVisible(inputs_.kind == seasonal::RunningKind::Single);
    const auto current = std::find(candidates_.begin(), candidates_.end(), inputs_.model);
    // -1 when the model is not among the candidates, as with a pack or a network, whose list is
    // empty.
    boxSelect_->setCurrentIndex(current != candidates_.end() ? static_cast<int>(current - candidates_.begin()) : -1);
    std::string model = inputs_.model != nullptr ? inputs_.model->name : std::string();
    // A pack reads "3 x NAME", and a network "NAME + 2 x SLAVE".
    if (inputs_.kind == seasonal::RunningKind::Pack) model = fmt::format("{} x {}", inputs_.count, model);
    if (inputs_.kind == seasonal::RunningKind::Network && inputs_.slave != nullptr)
        model = fmt::format("{} + {} x {}", model, inputs_.slaves, inputs_.slave->name);
    lblModel_->setText(Q(model));
    placeBox_->clear();
    for (const Tplace& p : locations_.load.places) placeBox_->addItem(Q(p.name));
    // a damaged or missing location file is said, not passed over
    std::string report;
    // Each skipped entry of the location file takes its own line.
    for (const std::string& skipped : locations_.load.skipped) report += (report.empty() ? "" : "\n") + skipped;
    if (locations_.load.places.empty() && report.empty()) report = Text("strNoPlaces", "The database has no climate locations.");
    lblPlaces_->setText(Q(report));
    lblPlaces_->setVisible(!report.empty());
    for (int i = 0; i < static_cast<int>(locations_.load.places.size()); ++i)
        if (&locations_.load.places[static_cast<std::size_t>(i)] == inputs_.place) placeBox_->setCurrentIndex(i);
    edLoad_->setValue(inputs_.designLoad);
    edNight_->setValue(inputs_.nightPercent);
    edAbove_->setValue(inputs_.aboveAmbient);
    lblAbove_->setVisible(!unit);
    edAbove_->setVisible(!unit);
    edMinCond_->setValue(inputs_.minimumCondensing);
    // While comparing, options A and B have their own minimums, so the common one is locked.
    edMinCond_->setEnabled(!inputs_.comparing);
    edDayCost_->setValue(inputs_.dayPrice);
    edNightCost_->setValue(inputs_.nightPrice);
    grpCompare_->setVisible(inputs_.comparing);
    grpLoads_->setVisible(inputs_.customLoads);
    chkMinCond_->setChecked(inputs_.ownMinimum);
    edMin_->setValue(inputs_.minimumA);
    edFloatCond_->setValue(inputs_.minimumB);
    chkEvap_->setChecked(inputs_.ownEvaporating);
    edEvap_->setValue(inputs_.evaporatingA);
    edFloatEvap_->setValue(inputs_.evaporatingB);
    chkSubcool_->setChecked(inputs_.ownSubcooling);
    edSubcool_->setValue(inputs_.subcoolingA);
    edFloatSubcool_->setValue(inputs_.subcoolingB);
    // a condensing unit has no subcooling of its own to vary
    chkSubcool_->setVisible(!unit);
    edSubcool_->setVisible(!unit);
    edFloatSubcool_->setVisible(!unit);
    for (QDoubleSpinBox* e : {edMin_, edFloatCond_}) e->setEnabled(inputs_.ownMinimum);
    for (QDoubleSpinBox* e : {edEvap_, edFloatEvap_}) e->setEnabled(inputs_.ownEvaporating);
    for (QDoubleSpinBox* e : {edSubcool_, edFloatSubcool_}) e->setEnabled(inputs_.ownSubcooling);
    boxRefrig_->clear();
    for (const TCModel* m : otherRefrigerantModels_) boxRefrig_->addItem(Q(m->refrigerant->DisplayName()));
    chkRefrig_->setChecked(inputs_.otherRefrigerantChosen);
    chkRefrig_->setEnabled(!otherRefrigerantModels_.empty());
    boxRefrig_->setEnabled(inputs_.otherRefrigerantChosen);
    chkHeatRej_->setVisible(!unit);
    // the design conditions
    const OperatingConditions& c = inputs_.design;
    // Evaporating over condensing temperature, or over ambient for a unit: -10 and 45 give "-10.0
    // / 45.0 °C".
    std::string header = fmt::format("{:.1f} / {:.1f} \u00B0C", c.evapTemp, unit ? c.ambientTemp : c.condTemp);
    header += c.useSGR ? fmt::format("   {} {:3.1f} \u00B0C", Text("strSuctRetTemp", "Suction gas return temperature"), c.suctionGasReturn)
                       : fmt::format("   {} {:3.1f} K", Text("strSuctSuperheat", "Suction superheat"), c.superheat);
    if (!unit) header += fmt::format("   {} {:.1f} K", Text("strLiqSubcool", "Liquid subcooling"), c.subcooling);
    if (inputs_.refrigerant != nullptr) header += "   " + inputs_.refrigerant->DisplayName();
    lblHeader_->setText(Q(header));
    mirroring_ = false;
}

void TfrmRunning::recompute() {
    // Without a model, earlier results stay shown and only the error line is cleared.
    if (inputs_.model == nullptr) {
        lblError_->clear();
        return;
    }
    // the design point
    TCModel& m = *inputs_.model;
    double design = 0;
    ModelStatus designStatus = 0;
    if (auto* unit = dynamic_cast<Tunit*>(&m)) {
        designStatus = unit->Evaluate(inputs_.design, ActivityMode::CondensingUnits);
        design = unit->Result(q::CoolingCapacity);
        // The slaves are evaluated only while the master is within limits, and a slave's negative
        // status replaces the master's.
        if (inputs_.slave != nullptr && designStatus >= 0) {
            const ModelStatus s = inputs_.slave->Evaluate(inputs_.design, ActivityMode::CondensingUnits);
            design += inputs_.slaves * inputs_.slave->Result(q::CoolingCapacity);
            if (s < 0) designStatus = s;
        }
    } else if (auto* comp = dynamic_cast<TComp*>(&m)) {
        // A compressor is rated at the design capacity ratio, and a pack adds up count identical
        // compressors.
        designStatus = comp->EvaluateAtLoad(inputs_.design, inputs_.design.capacityRatio);
        design = comp->Result(q::CoolingCapacity) * inputs_.count;
    }
    lblDesign_->setText(designStatus < 0 ? T("strOpCondOutLim", "Operating conditions outside limits")
                                         : Q(fmt::format("{} {} {:.2f} kW", Text("litCapacity", "Cooling capacity"),
                                                         Text("strDesign", "Design"), design)));
    // an unticked comparison value follows the common one
    if (!inputs_.ownMinimum) inputs_.minimumA = inputs_.minimumB = inputs_.minimumCondensing;
    const seasonal::OptionRequest a = seasonal::OptionA(inputs_);
    // An option that cannot be formed gets an empty outcome marked EvaluationFailed, so
    // showResults prints an error instead of totals.
    a_ = a.valid ? seasonal::ComputeSeason(a.request) : seasonal::SeasonOutcome{};
    if (!a.valid) a_.season.status = model_status::EvaluationFailed;
    // Option B is cleared on every recompute and filled only while comparing, so an old B never
    // lingers.
    b_ = {};
    if (inputs_.comparing) {
        const seasonal::OptionRequest b = seasonal::OptionB(inputs_);
        b_ = b.valid ? seasonal::ComputeSeason(b.request) : seasonal::SeasonOutcome{};
        if (!b.valid) b_.season.status = model_status::EvaluationFailed;
    }
    showResults();
}

void TfrmRunning::showResults() {
    const bool unit = a_.unit;
    const seasonal::SeasonResult& s = a_.season;
    // Totals need both a computed season and a place; otherwise the error line replaces them.
    const bool totals = s.HasTotals() && inputs_.place != nullptr;
    lblError_->setVisible(!totals && inputs_.model != nullptr);
    lblError_->setText(totals ? QString() : Q(ErrorText(s)));
    for (QLabel* l : {lblTotkWh_, lblRunCost_, lblSeaseffy_}) l->setVisible(totals);
    // A unit's heat rejection is not shown.
    lblTotalHR_->setVisible(totals && !unit);
    if (totals) {
        lblTotkWh_->setText(Q(fmt::format("{} {}", Text("lblTotkWh", "Annual Input kWh"), std::lround(s.TotalInput()))));
        lblRunCost_->setText(Q(Text("strRunCost", "Running cost") + " " + FormatMoney(a_.cost, currency_)));
        lblSeaseffy_->setText(Q(fmt::format("{}  {:.3f}", Text("strSeason", "Seasonal efficiency"), s.efficiency)));
        lblTotalHR_->setText(Q(fmt::format("{} {}", Text("lblTotalHR", "Annual heat rejection kWh"), std::lround(s.heatRejection))));
    }
    // Details needs a price and a place to work with.
    btnDetails_->setEnabled(inputs_.dayPrice + inputs_.nightPrice != 0 && inputs_.place != nullptr);
    // option B beside A
    if (inputs_.comparing) {
        const auto line = [this, unit](const seasonal::SeasonOutcome& o, const char* name) {
            if (!o.season.HasTotals()) return std::string(name) + ": " + ErrorText(o.season);
            std::string text = fmt::format("{}: {} {:.3f}", name, Text("strSeason", "Seasonal efficiency"), o.season.efficiency);
            if (chkRunCost_->isChecked())
                text += fmt::format("   {} {}   {}", std::lround(o.season.TotalInput()), Text("strkWh", "kWh"),
                                    FormatMoney(o.cost, currency_));
            if (chkHeatRej_->isChecked() && !unit)
                text += fmt::format("   {} {} {}", Text("litHeatRejection", "Heat rejection"),
                                    std::lround(o.season.heatRejection), Text("strkWh", "kWh"));
            return text;
        };
        lblCompareA_->setText(Q(line(a_, "Option A")));
        // Option B appears in one of two labels: its figures when the season has totals, its error
        // otherwise.
        lblAltTotalkWh_->setText(b_.season.HasTotals() ? Q(line(b_, "Option B")) : QString());
        lblAltError_->setText(b_.season.HasTotals() ? QString() : Q("Option B: " + ErrorText(b_.season)));
    }
    // the graphs
    const int bins = inputs_.place != nullptr ? inputs_.place->BinsInUse() : 0;
    std::vector<double> condA, condB, dayLoads, nightLoads;
    for (const seasonal::BinDetail& d : a_.season.bins)
        condA.push_back(d.rating.status < 0 && unit ? std::nan("") : d.condensingTemp);
    for (const seasonal::BinDetail& d : b_.season.bins)
        condB.push_back(d.rating.status < 0 && unit ? std::nan("") : d.condensingTemp);
    // The load graphs show option A's loads only.
    for (const seasonal::BinDetail& d : a_.season.bins) {
        dayLoads.push_back(d.day.load);
        nightLoads.push_back(d.night.load);
    }
    dayGraph_->show(inputs_.place, bins, condA, condB);
    nightGraph_->show(inputs_.place, bins, condA, condB);
    dayLoadsGraph_->show(inputs_.place, bins, {}, {}, dayLoads);
    nightLoadsGraph_->show(inputs_.place, bins, {}, {}, nightLoads);
}

void TfrmRunning::setComparing(bool on) {
    // Ignored while mirror runs, so state written by mirror is not fed back.
    if (mirroring_) return;
    inputs_.comparing = on;
    mirror();
    recompute();
}

void TfrmRunning::setCustomLoads(bool on) {
    if (mirroring_) return;
    inputs_.customLoads = on;
    mirror();
    recompute();
}

void TfrmRunning::chooseModel(int index) {
    if (index < 0 || index >= static_cast<int>(candidates_.size())) return;
    // option B follows: the same model, or the same model in B's refrigerant
    inputs_.model = candidates_[static_cast<std::size_t>(index)];
    // The design refrigerant follows the model, and option B is chosen again, keeping its
    // refrigerant when the new model has it.
    inputs_.refrigerant = inputs_.model->refrigerant;
    findOtherRefrigerants();
    mirror();
    recompute();
}

void TfrmRunning::choosePlace(int index) {
    if (index < 0 || index >= static_cast<int>(locations_.load.places.size())) return;
    inputs_.place = &locations_.load.places[static_cast<std::size_t>(index)];
    // The combo box already shows the choice, so no mirror is needed.
    recompute();
}

void TfrmRunning::openDetails() {
    if (inputs_.model == nullptr || inputs_.place == nullptr) return;
    SeasonDetails details;
    const seasonal::OptionRequest a = seasonal::OptionA(inputs_);
    if (!a.valid) return;  // the window shows why
    details.a = a.request;
    if (inputs_.comparing) {
        const seasonal::OptionRequest b = seasonal::OptionB(inputs_);
        // An option B that cannot be formed is left out, and the details window shows option A
        // alone.
        if (b.valid) details.b = b.request;
    }
    if (inputs_.kind == seasonal::RunningKind::Single) details.candidates = candidates_;
    details.placeName = inputs_.place->name;
    details.dayPriceText = FormatMoney(inputs_.dayPrice, currency_);
    details.nightPriceText = FormatMoney(inputs_.nightPrice, currency_);
    details.versionLabel = store_.VersionLabel();
    details.currency = currency_;
    details_->open(details);
    // dialogRunner_, when set, runs the window instead of exec.
    if (dialogRunner_)
        dialogRunner_(*details_);
    else
        details_->exec();
    // a candidate picked there becomes this window's model
    if (details_->currentModel() != inputs_.model) {
        inputs_.model = details_->currentModel();
        inputs_.refrigerant = inputs_.model->refrigerant;
        findOtherRefrigerants();
        mirror();
    }
    recompute();
}

void TfrmRunning::editLoads() {
    if (inputs_.place == nullptr) return;
    // The place is looked up again by name in locations_, and the dialog edits that entry.
    Tplace* place = locations_.Find(inputs_.place->name);
    if (place == nullptr) return;
    TfrmVariableLoads dialog(this, *place, place->BinsInUse(), inputs_.designLoad, inputs_.nightPercent);
    const int result = dialogRunner_ ? dialogRunner_(dialog) : dialog.exec();
    // The season is recomputed only after Accept; a cancelled dialog leaves the stored loads
    // untouched.
    if (result == QDialog::Accepted) recompute();
}

void TfrmRunning::resetLoads() {
    if (inputs_.place == nullptr) return;
    // Removes the place's stored custom loads, so every bin falls back to the design values.
    if (Tplace* place = locations_.Find(inputs_.place->name)) place->ResetCustomLoads();
    recompute();
}

QString TfrmRunning::text(const char* labelName) const {
    const auto* label = findChild<QLabel*>(labelName);
    // Empty when no label has that object name.
    return label != nullptr ? label->text() : QString();
}

}  // namespace kelvra
