/*
 * Rates a heat pump's SCOPon from the controls and shows the result. build() creates the inputs,
 * result labels, grid and two graphs, and connects every input change to recompute(). recompute()
 * reads the controls into inputs_, rates the rows through scop::RateRows into outcome_, and then
 * refreshes the grid, the chart and the graph. calculate() runs the bins on that outcome, writes
 * the log text to logFile_ and shows SCOPon. The showing_ flag is shared by these methods: it is
 * set whenever the code itself sets a control, so the change handlers and recompute() do not start
 * a second pass. ScopChart and ScopGraph keep pointers rather than copies, so each paint draws
 * whatever the climate's hours and outcome_ hold at that moment.
 */
#include "scop_window.hpp"

#include <fmt/format.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "heat_pump.hpp"
#include "qt_text.hpp"
#include "safe_file.hpp"

namespace kelvra {

namespace scop = seasonal::scop;

// --- the season's hours ---

ScopChart::ScopChart(QWidget* parent) : QWidget(parent) {
    setObjectName("theChart");
    setMinimumSize(280, 170);
}

// Only the pointer is stored, and the next paint reads through it, so the array must outlive the
// chart or be replaced by another call; null leaves only the frame.
void ScopChart::show(const std::array<int, scop::kSeasonBins>* hours) {
    hours_ = hours;
    update();
}

void ScopChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hours_ == nullptr) return;
    const int left = 12, bottom = height() - 22, top = 8;
    // Each bin is at least 5 px wide, even when that runs past the right edge of a narrow widget.
    const double barWidth = std::max(5.0, (width() - 2.0 * left) / scop::kSeasonBins);
    // For example, a 170 px high widget gives bottom 148 and top 8, so 140 px / 600 ≈ 0.233 px per
    // hour, and a 300-hour bin is 70 px tall.
    const double perHour = (bottom - top) / 600.0;  // 600 hours fill the height
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 220));
    for (int k = 0; k < scop::kSeasonBins; ++k) {
        // Bars are capped at the full plot height, so a 900-hour bin is drawn the same as a
        // 600-hour one.
        const double h = std::min((*hours_)[static_cast<std::size_t>(k)] * perHour, double(bottom - top));
        p.drawRect(QRectF(left + k * barWidth, bottom - h, barWidth - 1, h));
    }
    p.setPen(Qt::black);
    p.drawLine(left, bottom, left + static_cast<int>(scop::kSeasonBins * barWidth), bottom);
    for (int t : {-20, -10, 0, 10}) {
        // Subtracting kLowestBin from t gives the index of the bin holding t, and the extra 0.5
        // puts the tick under that bar's centre.
        const double x = left + (t - scop::kLowestBin + 0.5) * barWidth;
        p.drawLine(QPointF(x, bottom), QPointF(x, bottom + 4));
        p.drawText(QRectF(x - 20, bottom + 4, 40, 16), Qt::AlignCenter, QString::number(t));
    }
    p.drawText(QRectF(left, top, width() - 2 * left, 16), Qt::AlignRight, T("strHours", "Hours"));
}

// --- capacity against load ---

ScopGraph::ScopGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("theGraph");
    setMinimumSize(360, 170);
}

void ScopGraph::show(const scop::Outcome* outcome, double designTemp) {
    outcome_ = outcome;
    designTemp_ = designTemp;
    update();
}

void ScopGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Without rows, or with an error, only the frame is painted.
    if (outcome_ == nullptr || !outcome_->error.empty() || outcome_->rows.empty()) return;
    const scop::Outcome& o = *outcome_;
    // The axis starts at TOL or at -7 °C, whichever is lower, so the A row at -7 °C always fits,
    // and it ends at 16 °C, where the load is zero.
    const double tLow = std::min(o.tol, -7.0), tHigh = 16;
    // The load line is straight, with designLoad at the climate's design temperature and zero at
    // 16 °C. For example, 10 kW at -10 °C gives 10·(-23)/(-26) ≈ 8.85 kW at -7 °C.
    const auto load = [&](double t) { return o.designLoad * (t - 16) / (designTemp_ - 16); };
    const std::vector<std::pair<double, double>> cap = scop::CapLine(o);
    double yMax = load(tLow);
    for (const auto& [t, v] : cap) yMax = std::max(yMax, v);
    // The highest of the load and capacity values gets 10 % headroom.
    yMax *= 1.1;
    // A NaN compares false here as well, so a non-positive or undefined scale draws nothing
    // further.
    if (!(yMax > 0)) return;
    const QRectF plot(44, 10, width() - 56, height() - 34);
    const auto at = [&](double t, double v) {
        return QPointF(plot.left() + (t - tLow) / (tHigh - tLow) * plot.width(), plot.bottom() - v / yMax * plot.height());
    };
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // Ticks start at the first multiple of 5 at or above tLow. For tLow -7, ceil(-1.4)·5 = -5,
    // which gives -5, 0, 5, 10 and 15.
    for (int t = static_cast<int>(std::ceil(tLow / 5.0)) * 5; t <= 15; t += 5) {
        const QPointF x = at(t, 0);
        p.drawLine(x, x + QPointF(0, 4));
        p.drawText(QRectF(x.x() - 20, x.y() + 4, 40, 16), Qt::AlignCenter, QString::number(t));
    }
    // The y axis gets five labels, from 0 up to yMax in quarters.
    for (int k = 0; k <= 4; ++k) {
        const double v = yMax * k / 4;
        const QPointF y = at(tLow, v);
        p.drawText(QRectF(2, y.y() - 8, 38, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', 1));
    }
    // the rated temperatures (and Tbiv) as vertical lines
    p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DashLine));
    // Rows lying left of the axis are skipped.
    for (const scop::Row& r : o.rows)
        if (r.outdoor >= tLow) p.drawLine(at(r.outdoor, 0), at(r.outdoor, yMax));
    // the building's load
    p.setPen(QPen(QColor(128, 0, 0), 2));
    // A straight line needs only its two ends, the load at tLow and zero at 16 °C.
    p.drawLine(at(tLow, load(tLow)), at(16, 0));
    // the heat pump's CAP
    p.setPen(QPen(QColor(0, 0, 128), 2));
    QPainterPath path;
    // The CAP points are joined in the order CapLine returns them, and each one also gets a dot.
    for (std::size_t k = 0; k < cap.size(); ++k) {
        if (k == 0) path.moveTo(at(cap[k].first, cap[k].second));
        else path.lineTo(at(cap[k].first, cap[k].second));
    }
    p.drawPath(path);
    p.setBrush(QColor(0, 0, 128));
    for (const auto& [t, v] : cap) p.drawEllipse(at(t, v), 3, 3);
    p.setPen(Qt::black);
    p.drawText(QRectF(plot.left() + 6, plot.top(), plot.width() - 8, 16), Qt::AlignRight,
               "CAP (kW)  /  " + T("strLoad", "Load"));
}

// --- the window ---

TfrmHPscop::TfrmHPscop(QWidget* parent, THeatPump& pump, const OperatingConditions& conditions,
                       const QString& userFolder)
    : QDialog(parent), pump_(pump), conditions_(conditions) {
    setObjectName("frmHPscop");
    setWindowTitle(T("mnuHPSCOP", "Heat Pump SCOP calculator"));
    // The subject must exist before recompute() below, because recompute() dereferences it.
    subject_ = scop::HeatPumpSubject(pump_, conditions_);
    variableSpeed_ = pump_.IsVariableSpeed();
    logFile_ = userFolder + "/log.xls";
    // Variable-speed pumps always start in load mode, and a positive capacity from the operating
    // conditions becomes the design load.
    if (variableSpeed_) {
        inputs_.bivalentMode = false;
        if (conditions_.capacity > 0) inputs_.load = conditions_.capacity;
    }
    // build() must run first, since recompute() reads the controls it creates and fills the grid
    // and graphs for the first time.
    build();
    recompute();
    resize(1100, 720);
}

TfrmHPscop::~TfrmHPscop() = default;

void TfrmHPscop::build() {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(T("lblScopTitle", "SCOP EN14825") + "   " + Q(pump_.name), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* top = new QHBoxLayout;
    auto* inputs = new QGroupBox(this);
    auto* form = new QGridLayout(inputs);
    int row = 0;
    boxClimate_ = new QComboBox(inputs);
    boxClimate_->setObjectName("boxClimate");
    for (const scop::Climate& c : scop::kClimates) boxClimate_->addItem(c.name);
    // The controls take their start values from inputs_. The signals are connected only at the end
    // of build(), after every widget exists, so setting these values triggers no recompute.
    boxClimate_->setCurrentIndex(inputs_.climate);
    form->addWidget(new QLabel(T("lblClimate", "Climate"), inputs), row, 0);
    form->addWidget(boxClimate_, row++, 1);
    boxCond_ = new QComboBox(inputs);
    boxCond_->setObjectName("boxCond");
    for (const char* name : scop::kApplicationNames) boxCond_->addItem(name);
    boxCond_->setCurrentIndex(static_cast<int>(inputs_.application));
    form->addWidget(new QLabel(T("lblApplication", "Application"), inputs), row, 0);
    form->addWidget(boxCond_, row++, 1);
    radFixed_ = new QRadioButton(T("radFixedOutlet", "Fixed Outlet"), inputs);
    radFixed_->setObjectName("radFixed");
    radVariable_ = new QRadioButton(T("radVariableOutlet", "Variable Outlet"), inputs);
    radVariable_->setObjectName("radVariable");
    radFixed_->setChecked(true);
    auto* outlet = new QButtonGroup(inputs);
    outlet->addButton(radFixed_);
    outlet->addButton(radVariable_);
    form->addWidget(radFixed_, row, 0);
    form->addWidget(radVariable_, row++, 1);
    radLoad_ = new QRadioButton(inputs);
    radLoad_->setObjectName("radLoad");
    edLoad_ = new QDoubleSpinBox(inputs);
    edLoad_->setObjectName("edLoad");
    edLoad_->setRange(0.01, 10000);
    edLoad_->setDecimals(2);
    edLoad_->setValue(inputs_.load);
    lblLoad_ = new QLabel(inputs);
    lblLoad_->setObjectName("lblLoad");
    form->addWidget(radLoad_, row, 0);
    form->addWidget(edLoad_, row, 1);
    form->addWidget(lblLoad_, row++, 2);
    radBivalent_ = new QRadioButton(T("radBivalent", "Bivalent Temp"), inputs);
    radBivalent_->setObjectName("radBivalent");
    edBivalent_ = new QDoubleSpinBox(inputs);
    edBivalent_->setObjectName("edBivalent");
    // a bivalent point at or above 16 degC has no heating load to scale the design load from
    edBivalent_->setRange(-30, 15);
    edBivalent_->setDecimals(1);
    edBivalent_->setValue(inputs_.bivalent);
    lblBivalent_ = new QLabel(inputs);
    lblBivalent_->setObjectName("lblBivalent");
    auto* mode = new QButtonGroup(inputs);
    mode->addButton(radLoad_);
    mode->addButton(radBivalent_);
    (inputs_.bivalentMode ? radBivalent_ : radLoad_)->setChecked(true);
    form->addWidget(radBivalent_, row, 0);
    form->addWidget(edBivalent_, row, 1);
    form->addWidget(lblBivalent_, row++, 2);
    // Variable-speed pumps have no bivalent row, and readInputs also forces their mode to load.
    for (QWidget* w : std::initializer_list<QWidget*>{radBivalent_, edBivalent_, lblBivalent_})
        w->setVisible(!variableSpeed_);
    edCycling_ = new QDoubleSpinBox(inputs);
    edCycling_->setObjectName("edCycling");
    edCycling_->setRange(0.9, 1.0);
    edCycling_->setSingleStep(0.01);
    edCycling_->setDecimals(2);
    edCycling_->setValue(inputs_.cycling);
    form->addWidget(new QLabel(T("lblCycling", "Cycling coefficient Cc"), inputs), row, 0);
    form->addWidget(edCycling_, row++, 1);
    top->addWidget(inputs);

    auto* results = new QVBoxLayout;
    lblScopon_ = new QLabel(this);
    lblScopon_->setObjectName("lblScopon");
    QFont result = lblScopon_->font();
    result.setPointSizeF(result.pointSizeF() * 1.4);
    result.setBold(true);
    lblScopon_->setFont(result);
    lblDirect_ = new QLabel(this);
    lblDirect_->setObjectName("lblDirect");
    lblError_ = new QLabel(this);
    lblError_->setObjectName("lblError");
    lblError_->setStyleSheet("color: #c00000");
    lblError_->setWordWrap(true);
    results->addWidget(lblScopon_);
    results->addWidget(lblDirect_);
    results->addWidget(lblError_);
    results->addStretch(1);
    auto* buttons = new QHBoxLayout;
    auto* calculate = new QPushButton(T("btnCalculate", "Calculate"), this);
    calculate->setObjectName("btnCalculate");
    btnSetLogFile_ = new QPushButton(T("btnSetLogFile", "Set Log File"), this);
    btnSetLogFile_->setObjectName("btnSetLogFile");
    btnSetLogFile_->setToolTip(logFile_);
    auto* close = new QPushButton(T("btnClose", "Close"), this);
    buttons->addWidget(calculate);
    buttons->addWidget(btnSetLogFile_);
    buttons->addWidget(close);
    results->addLayout(buttons);
    top->addLayout(results, 1);
    layout->addLayout(top);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("theGrid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    // Column 0 holds the row title, and the other ten hold Row::Cells in order.
    grid_->setColumnCount(11);
    const QString source = pump_.IsAirSource() ? T("strAir", "Air") : T("strBrine", "Brine");
    grid_->setHorizontalHeaderLabels({"", T("strLoadPC", "Load %"), source + ", °C", T("strWaterOutShort", "Water out") + ", °C",
                                      T("strLoad", "Load"), T("strDeclaredCap", "Declared Capacity"),
                                      T("strDeclaredCOP", "Declared COP"), "Cc", "CR", "COP", "CAP"});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::ResizeToContents);
    // The grid is tall enough for seven 22 px rows plus the header.
    grid_->setMinimumHeight(7 * 22 + 30);
    layout->addWidget(grid_);

    auto* graphs = new QHBoxLayout;
    chart_ = new ScopChart(this);
    graph_ = new ScopGraph(this);
    graphs->addWidget(chart_, 2);
    graphs->addWidget(graph_, 3);
    layout->addLayout(graphs, 1);

    connect(calculate, &QPushButton::clicked, this, [this] { this->calculate(); });
    connect(btnSetLogFile_, &QPushButton::clicked, this, [this] { setLogFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A combo box reports -1 when it has no selection, hence the index check.
    connect(boxClimate_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // the bivalent temperature follows the climate in bivalent mode
        if (!showing_ && radBivalent_->isChecked() && index >= 0) {
            // The flag keeps edBivalent_'s valueChanged handler from recomputing with this
            // half-set state. The single recompute() below covers both changes.
            showing_ = true;
            edBivalent_->setValue(scop::kClimates[static_cast<std::size_t>(index)].bivalentDefault);
            showing_ = false;
        }
        recompute();
    });
    connect(boxCond_, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    // toggled fires both for the button turning off and for the one turning on, so acting only on
    // "on" gives one recompute per change.
    for (QRadioButton* r : {radFixed_, radVariable_, radLoad_, radBivalent_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    for (QDoubleSpinBox* s : {edLoad_, edBivalent_, edCycling_})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!showing_) recompute();
        });
}

void TfrmHPscop::readInputs() {
    // With no selection, both combo boxes fall back to their first entry.
    inputs_.climate = std::max(boxClimate_->currentIndex(), 0);
    inputs_.application = static_cast<scop::Application>(std::max(boxCond_->currentIndex(), 0));
    inputs_.variableOutlet = radVariable_->isChecked();
    // A variable-speed pump stays in load mode even if the hidden bivalent radio is checked.
    inputs_.bivalentMode = !variableSpeed_ && radBivalent_->isChecked();
    inputs_.load = edLoad_->value();
    inputs_.bivalent = edBivalent_->value();
    inputs_.cycling = edCycling_->value();
}

void TfrmHPscop::recompute() {
    // A value set by the window itself while showing_ is true does not start a second pass.
    if (showing_) return;
    readInputs();
    outcome_ = scop::RateRows(inputs_, *subject_);
    const scop::Climate& climate = scop::kClimates[static_cast<std::size_t>(inputs_.climate)];
    radLoad_->setText(T("strLoadAt", "Load at") + QString(" %1 °C").arg(climate.designTemp));
    // the design load found from the bivalent point, and the bivalent point found from the load
    showing_ = true;
    // In bivalent mode the design load is derived from the bivalent temperature and written back
    // into the load box. The flag stops that write from triggering recompute again.
    if (inputs_.bivalentMode && outcome_.designLoad > 0) edLoad_->setValue(outcome_.designLoad);
    showing_ = false;
    lblLoad_->setText(inputs_.bivalentMode && outcome_.designLoad > 0 ? Q(fmt::format("{:.2f}", outcome_.designLoad))
                                                                        : QString());
    // Tbiv is shown only when a Tbiv row exists and the rating had no error.
    lblBivalent_->setText(outcome_.tbivRow && outcome_.error.empty() ? Q(fmt::format("{:.1f}", outcome_.tbiv))
                                                                     : QString());
    // Only the field that drives the calculation can be edited: the load in load mode, the
    // bivalent temperature in bivalent mode.
    edLoad_->setEnabled(!inputs_.bivalentMode);
    edBivalent_->setEnabled(inputs_.bivalentMode);
    lblError_->setText(Q(outcome_.error));
    // Any change to the inputs leaves the last bin result stale, so SCOPon and the direct heating
    // share stay blank until Calculate.
    lblScopon_->clear();
    lblDirect_->clear();
    showRows();
    chart_->show(climate.hours);
    graph_->show(&outcome_, climate.designTemp);
}

void TfrmHPscop::showRows() {
    grid_->setRowCount(static_cast<int>(outcome_.rows.size()));
    for (int r = 0; r < static_cast<int>(outcome_.rows.size()); ++r) {
        const scop::Row& row = outcome_.rows[static_cast<std::size_t>(r)];
        // The first four rows are the rated temperatures, so their titles get a °C suffix.
        const bool rated = r < 4;
        auto* title = new QTableWidgetItem(Q(row.title) + (rated ? " °C" : QString()));
        title->setBackground(QColor(230, 230, 230));
        grid_->setItem(r, 0, title);
        const std::array<std::string, 10> cells = row.Cells(variableSpeed_);
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Cells 4 and 5, shown in grid columns 5 and 6 (Declared Capacity and COP), are drawn
            // in red on rows that are not rated.
            if (!row.Rated() && (c == 4 || c == 5)) item->setForeground(Qt::red);
            grid_->setItem(r, c + 1, item);
        }
    }
}

bool TfrmHPscop::calculate() {
    // Recomputing first makes outcome_ match the controls before the bins run on it.
    recompute();
    scop::RunBins(inputs_, outcome_);
    const scop::LogTexts texts{Text("strSCOPon", "SCOPon"),
                               inputs_.variableOutlet ? Text("strOutletVariable", "Outlet Variable")
                                                      : Text("strOutletFixed", "Outlet Fixed"),
                               Text("strError", "Error")};
    // The log is written whether or not the bins produced a result, and it replaces the file at
    // logFile_.
    const IoStatus written = WriteFileSafely(std::filesystem::path(logFile_.toStdString()),
                                             scop::LogText(inputs_, outcome_, pump_.name, texts));
    // The results are shown even when the log write then fails.
    if (outcome_.calculated) {
        lblScopon_->setText(T("strSCOPon", "SCOPon") + Q(fmt::format(" = {:.2f}", outcome_.scopOn)));
        lblDirect_->setText(T("lblDirect", "% Direct Heating") + Q(fmt::format(" = {:.1f}", outcome_.directPercent)));
    }
    // A failed write puts its text in lblError_, passes it to the notice if one is set, and
    // returns false. Otherwise the result is whether the bins were calculated.
    if (!written) {
        const QString problem = Q(written.FullText());
        lblError_->setText(problem);
        if (notice_) notice_(problem);
        return false;
    }
    return outcome_.calculated;
}

bool TfrmHPscop::setLogFile() {
    QString path;
    // An installed asker replaces the file dialog, and its empty answer counts as a cancel.
    if (savePathAsker_) {
        path = savePathAsker_(logFile_);
    } else {
        QFileDialog dialog(this, T("btnSetLogFile", "Set Log File"), logFile_,
                           "Tab Separated (*.xls);;Text Files (*.txt)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().front();
            // the extension follows the chosen kind of file
            const QString wanted = dialog.selectedNameFilter().contains("txt") ? ".txt" : ".xls";
            // The suffix is replaced rather than appended. For example, "C:/x/run.csv" saved under
            // the text filter becomes "C:/x/run.txt", and "a.b.csv" becomes "a.b.xls" under the
            // other filter.
            if (!path.endsWith(wanted, Qt::CaseInsensitive)) path = QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + wanted;
        }
    }
    // On cancel, logFile_ and its tooltip are left unchanged.
    if (path.isEmpty()) return false;
    logFile_ = path;
    btnSetLogFile_->setToolTip(logFile_);
    return true;
}

QString TfrmHPscop::text(const char* labelName) const {
    // The label is found by object name, and an unknown name gives an empty string.
    const auto* label = findChild<QLabel*>(labelName);
    return label != nullptr ? label->text() : QString();
}

}  // namespace kelvra
