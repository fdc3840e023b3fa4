/*
 * Paints the reports' vector artwork through a caller's QPainter and picks the cover picture a
 * report prints. The logo, watermark and certification-mark painters each return early on an empty
 * area, or else save the painter's state first and restore it at the end, so the caller's font,
 * pen, brush and transform come back unchanged. The cover path runs CoverImageName on the class
 * letter and rounded category, reads that file from the folder through ReadUsableImage, falls back
 * to the default name, and CoverImageRect then centres the picture on a page.
 * CertificationMarkImage renders the seal onto a transparent square image.
 */
#include "report_artwork.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace kelvra {

void PaintBrandLogo(QPainter& painter, QRect box, LogoKind kind) {
    // An empty box paints nothing and leaves the painter as it was.
    if (box.width() <= 0 || box.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Corner radius is 18% of the height: a box 100 units high gets corners of radius 18.
    const double radius = box.height() * 0.18;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(box), radius, radius);
    painter.fillPath(outline, QColor(0x1F, 0x4E, 0x79));
    if (kind != LogoKind::Brand) {
        // the line's name on a band along the bottom
        const QRectF band(box.left(), box.top() + box.height() * 0.68, box.width(), box.height() * 0.32);
        painter.save();
        // Clipping to the outline makes the band's bottom corners follow the rounded box.
        painter.setClipPath(outline);
        painter.fillRect(band, kind == LogoKind::SemiHermetic ? QColor(0xB0, 0x3A, 0x2E) : QColor(0x2E, 0x7D, 0x32));
        QFont small = painter.font();
        small.setBold(true);
        // Text is 70% of the band's height; the max keeps a positive pixel size for tiny boxes.
        small.setPixelSize(std::max(1, static_cast<int>(band.height() * 0.7)));
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, kind == LogoKind::SemiHermetic ? "SEMI-HERMETIC" : "OUTDOOR UNITS");
        painter.restore();
        // `box` is a copy, so narrowing it leaves the caller's rectangle alone; the mark and word
        // are laid out in the top 68% only, e.g. 68 units of a 100-high box.
        box = QRect(box.left(), box.top(), box.width(), static_cast<int>(box.height() * 0.68));
    }
    // a snowflake-like mark at the left: three crossing bars
    const QPointF centre(box.left() + box.height() * 0.55, box.center().y());
    const double arm = box.height() * 0.32;
    painter.setPen(QPen(QColor(0xD0, 0xF0, 0xFF), std::max(1.0, box.height() * 0.06), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // Angles 0, 60 and 120 degrees; each bar runs through the centre both ways, so three lines
        // give six arms of length `arm`.
        const double a = i * M_PI / 3.0;
        painter.drawLine(centre + QPointF(std::cos(a) * arm, std::sin(a) * arm),
                         centre - QPointF(std::cos(a) * arm, std::sin(a) * arm));
    }
    // the word mark
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(box.height() * 0.5)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The word starts 1.05 heights in, clear of the mark, and its rectangle ends 0.1 height before
    // the box's right edge.
    const QRectF words(box.left() + box.height() * 1.05, box.top(), box.width() - box.height() * 1.15, box.height());
    painter.drawText(words, Qt::AlignVCenter | Qt::AlignLeft, "KELVRA");
    painter.restore();
}

void PaintPreliminaryWatermark(QPainter& painter, const QRect& square, const QString& text) {
    // An empty square or empty text paints nothing.
    if (square.width() <= 0 || square.height() <= 0 || text.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(100);
    const double diagonal = std::hypot(square.width(), square.height());
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    // The text is measured at 100 px, then resized to span 80% of the diagonal: a 1000×1000 square
    // has a diagonal of about 1414, so a text 700 wide at 100 px gets int(100*0.8*1414.2/700) =
    // 161 px.
    font.setPixelSize(std::max(1, static_cast<int>(100 * 0.8 * diagonal / std::max(1.0, width))));
    painter.setFont(font);
    painter.setPen(QColor(0xD8, 0xD8, 0xD8));
    painter.translate(square.center());
    // With y pointing down, the negative angle turns the text to rise from bottom-left to
    // top-right, -45 degrees for a square.
    painter.rotate(-std::atan2(square.height(), square.width()) * 180.0 / M_PI);
    const QFontMetricsF metrics(font, painter.device());
    // Half the advance left and the baseline half an ascent below the origin centre the text on
    // the square's centre.
    painter.drawText(QPointF(-metrics.horizontalAdvance(text) / 2, metrics.ascent() / 2), text);
    painter.restore();
}

std::string CoverImageName(char classLetter, double category) {
    // The category is rounded first, so 1.6 and 2.4 both select category 2; other letters and
    // categories fall through to the default name.
    const long c = std::lround(category);
    if (classLetter == 'C') {
        if (c == 1) return "coverACScroll.jpg";
        if (c == 2) return "coverRefScroll.jpg";
        if (c == 3) return "coverHeatPump.jpg";
        if (c == 11 || c == 12) return "coverZQV.jpg";
    } else if (classLetter == 'U') {
        if (c == 1) return "coverCUIndoorScroll.jpg";
        if (c == 11 || c == 12) return "coverCUTarvik.jpg";
        if (c == 21) return "coverCUZQV.jpg";
    }
    return kDefaultCoverImage;
}

namespace {

QImage ReadUsableImage(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into a null image instead of an
    // exception.
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    QImageReader reader(QString::fromStdString(file.string()));
    QImage image = reader.read();
    // an image that cannot be decoded, or decodes to nothing, is no picture to scale
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    return image;
}

}  // namespace

QImage LoadCoverImage(const std::filesystem::path& folder, char classLetter, double category) {
    QImage image = ReadUsableImage(folder / CoverImageName(classLetter, category));
    // When the default file cannot be used either, the null image is returned.
    if (image.isNull()) image = ReadUsableImage(folder / kDefaultCoverImage);
    return image;
}

QRect CoverImageRect(QSize image, const QRect& page) {
    if (image.width() <= 0 || image.height() <= 0 || page.width() <= 0 || page.height() <= 0) return {};
    // Largest size of the image's proportions inside the page: an 800×600 picture on a 2100×2970
    // page becomes 2100×1575, placed at top 0 + (2970-1575)/2 = 697.
    const QSize fitted = image.scaled(page.size(), Qt::KeepAspectRatio);
    return {page.left() + (page.width() - fitted.width()) / 2, page.top() + (page.height() - fitted.height()) / 2,
            fitted.width(), fitted.height()};
}

void PaintCertificationMark(QPainter& painter, const QRectF& box) {
    // The seal is the largest square centred in `box`, with side d the box's shorter side.
    const double d = std::min(box.width(), box.height());
    if (d <= 0) return;
    const QRectF seal(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(20, 70, 150);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(seal);
    painter.setBrush(Qt::white);
    // A white disc inset 8% then a blue disc inset 12% leave a thin white ring inside the blue
    // edge.
    painter.drawEllipse(seal.adjusted(d * 0.08, d * 0.08, -d * 0.08, -d * 0.08));
    painter.setBrush(blue);
    painter.drawEllipse(seal.adjusted(d * 0.12, d * 0.12, -d * 0.12, -d * 0.12));
    // the tick
    QPen tick(Qt::white, d * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    const double x = seal.left(), y = seal.top();
    // The tick's three points are fractions of d from the seal's top-left corner.
    const QPointF points[] = {{x + d * 0.30, y + d * 0.50}, {x + d * 0.44, y + d * 0.64}, {x + d * 0.70, y + d * 0.36}};
    painter.drawPolyline(points, 3);
    // the word under the tick
    QFont font = painter.font();
    font.setBold(true);
    // The word is 11% of the seal, never under 4 px.
    font.setPixelSize(std::max(4, static_cast<int>(d * 0.11)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, y + d * 0.68, d, d * 0.16), Qt::AlignCenter, "CERTIFIED");
    painter.restore();
}

QImage CertificationMarkImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Filling with transparent first keeps the corners outside the circle see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintCertificationMark(painter, QRectF(0, 0, size, size));
    return image;
}

}  // namespace kelvra
