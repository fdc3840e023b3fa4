#pragma once

// Our own artwork of the reports, drawn as vectors so that it is sharp at any resolution: the
// brand logo and the preliminary-data watermark; and the choice of a custom report's cover
// picture among the data folder's images.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <string>

class QPainter;

namespace kelvra {

// Which mark a document carries: the brand's, the semi-hermetic line's, or the outdoor units'.
enum class LogoKind { Brand, SemiHermetic, OutdoorUnits };

// The Kelvra word mark in a rounded box filling `box`; the lines other than the brand's add their
// name under it on a band of their own colour.
void PaintBrandLogo(QPainter& painter, QRect box, LogoKind kind = LogoKind::Brand);

// The mark of certified rating data: a round seal with a tick and "CERTIFIED" on its ring,
// filling the largest circle in `box`.
void PaintCertificationMark(QPainter& painter, const QRectF& box);
// The mark as a picture of `size` pixels, transparent around the seal.
QImage CertificationMarkImage(int size);

// `text` in light grey, corner to corner across `square`.
void PaintPreliminaryWatermark(QPainter& painter, const QRect& square, const QString& text);

// The data folder's cover picture of a model's class letter ('C' compressor, 'U' condensing
// unit) and family category; "coversheet.jpg" for every other model.
std::string CoverImageName(char classLetter, double category);
inline constexpr const char* kDefaultCoverImage = "coversheet.jpg";

// The picture a cover sheet prints: the model's own from `folder`, else the default one. A file
// that is missing, cannot be decoded or has no size counts as missing; a null image when neither
// can be used.
QImage LoadCoverImage(const std::filesystem::path& folder, char classLetter, double category);

// Where a picture of `image` size goes on `page`: the largest rectangle of the picture's
// proportions that fits, centred. Empty for a picture without a size.
QRect CoverImageRect(QSize image, const QRect& page);

}  // namespace kelvra
