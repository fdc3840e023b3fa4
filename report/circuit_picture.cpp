/*
 * Draws the refrigeration circuit in a fixed 1000 by 600 drawing space, which Map stretches onto
 * any target rectangle, while Scale takes line widths, fonts and box sizes from the width alone.
 * PaintCircuit draws the coloured pipework first, then the compressor, condenser and evaporator
 * over it, then a box for each component position with the chosen name underneath.
 * CircuitPositionBox gives the same rectangles the painting uses. CircuitImage wraps PaintCircuit
 * in a white image whose height follows kCircuitAspect.
 */
#include "circuit_picture.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "components.hpp"
#include "language_texts.hpp"

namespace kelvra {

namespace {

// The drawing's own coordinates: 1000 x 600.
constexpr double kWidth = 1000, kHeight = 600;

// Centres of the positions' boxes; the eighth position is not drawn.
constexpr QPointF kCentres[kCircuitPositions] = {
    {400, 110},  // oil separator, discharge line
    {850, 270},  // filter drier, liquid line going down
    {700, 500},  // solenoid valve
    {520, 500},  // expansion valve
    {110, 420},  // evaporator pressure regulator, suction line going up
    {110, 300},  // suction line filter drier
    {110, 180},  // accumulator
    {-1, -1},
};
// Box size in drawing units, scaled by the width only, so every position's box keeps this shape
// whatever the area's proportions.
constexpr QSizeF kBox{110, 46};

// Stretches each axis separately: for a 500 by 300 area at the origin, (400, 110) maps to (200,
// 55).
QPointF Map(const QRectF& area, QPointF p) {
    return {area.left() + p.x() * area.width() / kWidth, area.top() + p.y() * area.height() / kHeight};
}
double Scale(const QRectF& area) {
    return area.width() / kWidth;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Position 0 in a 1000 by 600 area gives a box at 345, 87 that is 110 wide and 46 high. An index
// out of range, or a centre with negative x, gives an empty rectangle, which PaintCircuit skips.
QRectF CircuitPositionBox(int position, const QRectF& area) {
    if (position < 0 || position >= kCircuitPositions || kCentres[position].x() < 0) return {};
    const QPointF c = Map(area, kCentres[position]);
    const double s = Scale(area);
    return {c.x() - kBox.width() * s / 2, c.y() - kBox.height() * s / 2, kBox.width() * s, kBox.height() * s};
}

void PaintCircuit(QPainter& painter, const QRectF& area, const std::array<std::string, kCircuitPositions>& chosen) {
    // Saving here means the restore at the end gives the caller back its own pen, brush and font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = Scale(area);
    const auto at = [&](double x, double y) { return Map(area, {x, y}); };
    const QColor line(40, 40, 40), discharge(190, 40, 40), liquid(30, 90, 170), suction(40, 140, 70);

    // the pipework: discharge red, liquid blue, suction green
    const auto pipe = [&](const QColor& colour, std::initializer_list<QPointF> points) {
        QPainterPath path;
        bool first = true;
        for (const QPointF& p : points) {
            if (first) path.moveTo(at(p.x(), p.y()));
            else path.lineTo(at(p.x(), p.y()));
            first = false;
        }
        painter.setPen(QPen(colour, std::max(1.0, 4 * s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    // Pipes go first so the units painted later cover their ends: discharge runs from compressor
    // to condenser, liquid runs down the right side to the evaporator, and suction runs up the
    // left side back to the compressor.
    pipe(discharge, {{300, 110}, {600, 110}});
    pipe(liquid, {{780, 110}, {850, 110}, {850, 500}, {380, 500}});
    pipe(suction, {{220, 500}, {110, 500}, {110, 110}, {200, 110}});

    QFont font = painter.font();
    // At a width of 500, s is 0.5 and the size is lround(8.5) = 9 pixels; it never drops below 6.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(17 * s))));
    painter.setFont(font);

    // compressor, condenser and evaporator
    const auto unit = [&](const QRectF& box, const QString& caption, const QColor& fill) {
        painter.setPen(QPen(line, std::max(1.0, 2 * s)));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8 * s, 8 * s);
        painter.setPen(line);
        painter.drawText(box, Qt::AlignCenter, caption);
    };
    const QRectF compressor(at(200, 60), at(300, 160));
    painter.setPen(QPen(line, std::max(1.0, 2 * s)));
    painter.setBrush(QColor(235, 235, 240));
    painter.drawEllipse(compressor);
    painter.setPen(line);
    // Moving the top down by the height plus 2s, and the bottom down by the height, gives a
    // same-height rectangle just under the compressor for its caption.
    painter.drawText(compressor.adjusted(0, compressor.height() + 2 * s, 0, compressor.height()), Qt::AlignHCenter | Qt::AlignTop,
                     Q(Text("strCompressor", "Compressor")));
    unit(QRectF(at(600, 80), at(780, 140)), Q(Text("strCondenser", "Condenser")), QColor(250, 228, 224));
    unit(QRectF(at(220, 470), at(380, 530)), Q(Text("strEvaporator", "Evaporator")), QColor(222, 236, 250));

    // the component positions: a box with its caption, the chosen component under it
    for (int p = 0; p < kCircuitPositions; ++p) {
        const QRectF box = CircuitPositionBox(p, area);
        if (box.isEmpty()) continue;
        // A chosen component gets a pale yellow box and its name in dark text; an empty position
        // gets a grey box and a grey dash.
        const bool has = !chosen[static_cast<std::size_t>(p)].empty();
        painter.setPen(QPen(line, std::max(1.0, 1.5 * s)));
        painter.setBrush(has ? QColor(255, 246, 214) : QColor(248, 248, 248));
        painter.drawRoundedRect(box, 6 * s, 6 * s);
        QFont small = font;
        small.setPixelSize(std::max(5, static_cast<int>(std::lround(13 * s))));
        painter.setFont(small);
        painter.setPen(line);
        painter.drawText(box.adjusted(3 * s, 2 * s, -3 * s, -2 * s), Qt::AlignCenter | Qt::TextWordWrap,
                         Q(ComponentPositionCaption(p)));
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        // The name area reaches 40s past each side of the box, so a name longer than the box is
        // not cut at its edges.
        const QRectF label(box.left() - 40 * s, box.bottom() + 2 * s, box.width() + 80 * s, 24 * s);
        const QString text = has ? Q(chosen[static_cast<std::size_t>(p)]) : QStringLiteral("-");
        // the name stands on a white ground, clear of the pipe it sits on
        const QRectF used = painter.boundingRect(label, Qt::AlignHCenter | Qt::AlignTop, text);
        painter.fillRect(used.adjusted(-3 * s, 0, 3 * s, 0), Qt::white);
        painter.setPen(has ? QColor(20, 20, 20) : QColor(150, 150, 150));
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, text);
        painter.setFont(font);
    }
    painter.restore();
}

QImage CircuitImage(int width, const std::array<std::string, kCircuitPositions>& chosen) {
    // The height follows the aspect, so a width of 500 gives 300. The image is filled white first
    // because a new QImage's pixels are not initialised.
    const int height = static_cast<int>(std::lround(width / kCircuitAspect));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintCircuit(painter, QRectF(0, 0, width, height), chosen);
    return image;
}

}  // namespace kelvra
