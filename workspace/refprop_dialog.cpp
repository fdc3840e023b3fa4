/*
 * Shows a modal dialog of a refrigerant's properties in a high-side and a low-side block, headed
 * by a drawn refrigerant cylinder. Each row is a caption, value and unit label set that `addRow`
 * stores in `rows_` under a string key; the same key is the value label's object name and is used
 * by `setRow`, `valueLabel` and `captionLabel`. `showProperties` computes a `RefPropSheet` and
 * keeps it in `sheet_`. It retitles two captions for the transcritical case and fills each row.
 * Rows that apply only below the critical point are hidden when the sheet is transcritical, and
 * glide rows are hidden under `kShownGlide`.
 */
#include "refprop_dialog.hpp"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QPixmap>
#include <QVBoxLayout>

#include "dialog_buttons.hpp"
#include "refrigerant.hpp"

#include "language_texts.hpp"
#include "qt_text.hpp"

namespace kelvra {

namespace {

// The degree sign comes from a UTF-8 escape, so the source file's encoding does not matter.
const QString kDegrees = QString::fromUtf8("\u00B0C");

}  // namespace

QPixmap RefrigerantPicture(const QString& name, int height) {
    // a refrigerant cylinder: body, shoulder and valve guard, the refrigerant's name on its label
    const int width = height * 3 / 4;
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width, h = height;
    p.setPen(QPen(QColor(60, 70, 80), 1.2));
    p.setBrush(QColor(170, 190, 205));
    // Every shape is placed in fractions of the picture's width and height, so the drawing scales
    // with `height`.
    p.drawRoundedRect(QRectF(w * 0.15, h * 0.22, w * 0.7, h * 0.74), w * 0.18, w * 0.18);  // body
    p.setBrush(QColor(120, 130, 140));
    p.drawRect(QRectF(w * 0.38, h * 0.06, w * 0.24, h * 0.14));  // valve
    p.drawEllipse(QRectF(w * 0.28, h * 0.02, w * 0.44, h * 0.1));  // guard ring
    p.setBrush(Qt::white);
    const QRectF label(w * 0.2, h * 0.45, w * 0.6, h * 0.26);
    p.drawRect(label);
    QFont font = p.font();
    font.setBold(true);
    // the name on one line: smaller type for a longer name ("R1234ze(E)" wraps only when even
    // the smallest size is too wide)
    int size = std::max(6, static_cast<int>(h * 0.13));
    // The first size is 13% of the height but never below 6 px. At 56 px that is 7.28, truncated
    // to 7, and the loop then drops one pixel at a time while the name is wider than the label
    // less 2 px.
    font.setPixelSize(size);
    while (size > 6 && QFontMetricsF(font).horizontalAdvance(name) > label.width() - 2)
        font.setPixelSize(--size);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    p.drawText(label, Qt::AlignCenter | Qt::TextWrapAnywhere, name);
    return picture;
}

TfrmRefPropDlg::TfrmRefPropDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRefPropDlg");
    setWindowTitle(T("frmRefPropDlg", "Refrigerant Properties"));
    // Modal: the dialog blocks its parent until it is closed.
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName("lblRefTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblTitle_->setFont(bold);
    lblPicture_ = new QLabel(this);
    lblPicture_->setObjectName("lblRefPicture");
    auto* title = new QHBoxLayout;
    title->addWidget(lblPicture_);
    title->addWidget(lblTitle_, 1);
    layout->addLayout(title);

    auto* high = new QGroupBox(T("lblHighSide", "High side"), this);
    auto* highGrid = new QGridLayout(high);
    int line = 0;
    // `line++` numbers the rows of each block in order; `line` is reset before the low block.
    addRow(highGrid, line++, "lblCondAt", T("lblCondAt", "Condensing at"), kDegrees);
    addRow(highGrid, line++, "lblHighPress", T("strCondPress", "Condensing Pressure"), "bar a");
    addRow(highGrid, line++, "lblHighDew", T("lblDewPoint", "Dew point"), kDegrees);
    addRow(highGrid, line++, "lblHighBubble", T("lblBubblePoint", "Bubble point"), kDegrees);
    addRow(highGrid, line++, "lblHighGlide", T("lblGlide", "Temperature glide"), "K");
    addRow(highGrid, line++, "lblSatVapEnth", T("lblSatVapEnth", "Saturated vapour enthalpy"),
           "kJ/kg");
    addRow(highGrid, line++, "lblSatVapVol",
           T("lblSatVapVol", "Specific volume of saturated vapour"), "cu.dm/kg");
    addRow(highGrid, line++, "lblLiqTemp", T("lblLiqTemp", "Liquid Temperature"), kDegrees);
    addRow(highGrid, line++, "lblLiqEnth", T("lblLiqEnth", "Liquid Enthalpy"), "kJ/kg");
    layout->addWidget(high);

    auto* low = new QGroupBox(T("lblLowSide", "Low side"), this);
    auto* lowGrid = new QGridLayout(low);
    line = 0;
    addRow(lowGrid, line++, "lblEvapAt", T("lblEvapAt", "Evaporating at"), kDegrees);
    addRow(lowGrid, line++, "lblLowPress", T("lblEvapPress", "Evaporating pressure"), "bar a");
    addRow(lowGrid, line++, "lblLowDew", T("lblDewPoint", "Dew point"), kDegrees);
    addRow(lowGrid, line++, "lblLowBubble", T("lblBubblePoint", "Bubble point"), kDegrees);
    addRow(lowGrid, line++, "lblLowGlide", T("lblGlide", "Temperature glide"), "K");
    addRow(lowGrid, line++, "lblVapourAt", T("lblVapourAt", "With vapour at"), kDegrees);
    addRow(lowGrid, line++, "lblSpecVol", T("lblSpecVol", "Specific volume"), "cu.dm/kg");
    addRow(lowGrid, line++, "lblEnthalpy", T("lblEnthalpy", "Enthalpy"), "kJ/kg");
    layout->addWidget(low);
    // both blocks' values in one column: the captions' column as wide as the widest caption
    int captions = 0;
    // The width is measured from the captions set here, across both blocks, so that the value
    // columns of the two group boxes line up.
    for (const auto& [key, row] : rows_) captions = std::max(captions, row.caption->sizeHint().width());
    highGrid->setColumnMinimumWidth(0, captions);
    lowGrid->setColumnMinimumWidth(0, captions);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    LanguageButtonTexts(*buttons);
    // The Close button emits `rejected`, which closes the dialog through `reject`.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmRefPropDlg::addRow(QGridLayout* grid, int line, const std::string& key,
                            const QString& caption, const QString& unit) {
    Row row;
    row.caption = new QLabel(caption, this);
    // Each value reads "Not known" until `setRow` fills it. The key becomes its object name, so
    // the label can be found by that key.
    row.value = new QLabel(T("strNotKnown", "Not known"), this);
    row.value->setObjectName(QString::fromStdString(key));
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A monospace font with a typewriter fallback keeps the digits of right-aligned values in
    // line.
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    row.value->setFont(mono);
    row.unit = new QLabel(unit, this);
    grid->addWidget(row.caption, line, 0);
    grid->addWidget(row.value, line, 1);
    grid->addWidget(row.unit, line, 2);
    // A repeated key replaces the stored row, while the earlier labels stay in the grid.
    rows_[key] = row;
}

void TfrmRefPropDlg::setRow(const std::string& key, double value, bool visible) {
    Row& row = rows_.at(key);
    // The value text is formatted by `FormatPropertyValue`. Caption, value and unit are shown or
    // hidden together, so a hidden row leaves no stray label.
    row.value->setText(QString::fromStdString(FormatPropertyValue(value)));
    for (QLabel* label : {row.caption, row.value, row.unit}) label->setVisible(visible);
}

QLabel* TfrmRefPropDlg::valueLabel(const std::string& row) const {
    const auto it = rows_.find(row);
    // Returns nullptr for an unknown key instead of failing.
    return it == rows_.end() ? nullptr : it->second.value;
}

QLabel* TfrmRefPropDlg::captionLabel(const std::string& row) const {
    const auto it = rows_.find(row);
    return it == rows_.end() ? nullptr : it->second.caption;
}

void TfrmRefPropDlg::showProperties(Trefrigerant& refrigerant, const RefPropInputs& inputs) {
    sheet_ = ComputeRefrigerantProperties(refrigerant, inputs);
    const RefPropSheet& s = sheet_;
    // `sub` holds for a subcritical cycle. Condensing, dew, bubble, glide and saturated-vapour
    // rows apply only then.
    const bool sub = !s.transcritical;
    lblTitle_->setText(QString::fromStdString(s.title));
    // The cylinder picture is drawn at 56 px high with the refrigerant's name on its label.
    lblPicture_->setPixmap(RefrigerantPicture(QString::fromStdString(refrigerant.name), 56));
    // Transcritical cycles rename the high-pressure and liquid rows to discharge pressure and
    // gas-cooler outlet. These two rows stay visible in either case.
    rows_.at("lblHighPress").caption->setText(sub ? T("strCondPress", "Condensing Pressure")
                                                   : T("strDiscPress", "Discharge pressure"));
    rows_.at("lblLiqTemp").caption->setText(sub ? T("lblLiqTemp", "Liquid Temperature")
                                                 : T("lblCoolGas", "Gas cooler outlet"));
    setRow("lblCondAt", s.condensingAt, sub);
    setRow("lblHighPress", s.highPressure);
    setRow("lblHighDew", s.highDewPoint, sub);
    setRow("lblHighBubble", s.highBubblePoint, sub);
    // Glide rows also need a glide of at least `kShownGlide`, which hides them for
    // single-component refrigerants with no glide.
    setRow("lblHighGlide", s.highGlide, sub && s.highGlide >= kShownGlide);
    setRow("lblSatVapEnth", s.saturatedVapourEnthalpy, sub);
    setRow("lblSatVapVol", s.saturatedVapourVolume, sub);
    setRow("lblLiqTemp", s.liquidTemp);
    setRow("lblLiqEnth", s.liquidEnthalpy);
    setRow("lblEvapAt", s.evaporatingAt);
    setRow("lblLowPress", s.lowPressure);
    setRow("lblLowDew", s.lowDewPoint);
    setRow("lblLowBubble", s.lowBubblePoint);
    setRow("lblLowGlide", s.lowGlide, s.lowGlide >= kShownGlide);
    setRow("lblVapourAt", s.vapourAt);
    setRow("lblSpecVol", s.vapourVolume);
    setRow("lblEnthalpy", s.vapourEnthalpy);
}

}  // namespace kelvra
