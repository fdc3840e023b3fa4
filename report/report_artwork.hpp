#pragma once

// Our own artwork of the reports, drawn as vectors so that it is sharp at any resolution: the
// brand logo and the preliminary-data watermark.

#include <QRect>
#include <QString>

class QPainter;

namespace kelvra {

// Which mark a document carries: the brand's, the semi-hermetic line's, or the outdoor units'.
enum class LogoKind { Brand, SemiHermetic, OutdoorUnits };

// The Kelvra word mark in a rounded box filling `box`; the lines other than the brand's add their
// name under it on a band of their own colour.
void PaintBrandLogo(QPainter& painter, QRect box, LogoKind kind = LogoKind::Brand);

// `text` in light grey, corner to corner across `square`.
void PaintPreliminaryWatermark(QPainter& painter, const QRect& square, const QString& text);

}  // namespace kelvra
