#pragma once

// Our own artwork of the reports, drawn as vectors so that it is sharp at any resolution: the
// brand logo and the preliminary-data watermark.

#include <QRect>
#include <QString>

class QPainter;

namespace kelvra {

// The Kelvra word mark in a rounded box filling `box`.
void PaintBrandLogo(QPainter& painter, const QRect& box);

// `text` in light grey, corner to corner across `square`.
void PaintPreliminaryWatermark(QPainter& painter, const QRect& square, const QString& text);

}  // namespace kelvra
