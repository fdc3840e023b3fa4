#include "range_edit.hpp"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "language_texts.hpp"

namespace kelvra {

namespace {

// What the edit accepts as typed: far beyond any allowed range, so that a mistyped value is
// kept and shown rather than refused or clipped.
constexpr double kTypedLimit = 1e12;

const char* const kRed = "QDoubleSpinBox { background: #ff8080; }";

}  // namespace

TRangeEdit::TRangeEdit(QWidget* parent) : QDoubleSpinBox(parent) {
    setRange(-kTypedLimit, kTypedLimit);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { updateColour(); });
}

void TRangeEdit::setAllowed(double minimum, double maximum) {
    allowedMinimum_ = minimum;
    allowedMaximum_ = maximum;
    updateGeometry();
    updateColour();
}

bool TRangeEdit::inRange(double value) const {
    // half a unit of the last decimal shown counts as inside: the shown limit itself is allowed
    const double half = 0.5 * std::pow(10.0, -decimals());
    return value >= allowedMinimum_ - half && value <= allowedMaximum_ + half;
}

QString TRangeEdit::rangeText(const QString& unit) const {
    QString text = QString::fromStdString(Text("strOutOfRange", "Allowed range")) + ": " +
                   locale().toString(allowedMinimum_, 'f', decimals()) + " ... " +
                   locale().toString(allowedMaximum_, 'f', decimals());
    if (!unit.isEmpty()) text += " " + unit;
    return text;
}

void TRangeEdit::markRed(bool red) {
    ownerRed_ = red;
    updateColour();
}

void TRangeEdit::updateColour() {
    const bool red = ownerRed_ || !inRange();
    const QString wanted = red ? QString(kRed) : QString();
    if (styleSheet() != wanted) setStyleSheet(wanted);
}

// As wide as the allowed limits need, not as the far wider limits of what may be typed.
QSize TRangeEdit::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = 0;
    for (const double limit : {allowedMinimum_, allowedMaximum_})
        width = std::max(width, metrics.horizontalAdvance(
                                    prefix() + textFromValue(limit) + suffix() + ' '));
    QSize hint = QDoubleSpinBox::sizeHint();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(width, hint.height());
    hint.setWidth(style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this).width());
    return hint;
}

QSize TRangeEdit::minimumSizeHint() const { return sizeHint(); }

}  // namespace kelvra
