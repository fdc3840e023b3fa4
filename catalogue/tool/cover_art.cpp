/*
 * Paints the catalogue's cover pictures and saves each one as a JPEG. PaintCoverPictures walks the
 * kCovers table and hands each entry to Paint. Paint fills a white A4-sized image, draws the blue
 * header band with the fixed brand word and the entry's title and subtitle, and picks a product
 * drawing from the entry's Product value. It then places the Accent mark and writes a grey footer
 * line. The product drawings share Metal for a left-to-right steel gradient and Outline for the
 * dark pen. Unit and General reuse Scroll under a translated and scaled painter, and wrap the call
 * in save and restore so the painter's pen, brush and transform come back afterwards.
 */
#include "cover_art.hpp"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <stdexcept>

namespace kelvra::catalogue {

namespace {

// A4 portrait at 150 dots to the inch.
constexpr int kWidth = 1240, kHeight = 1754;
// Used as the top colour of the header band's vertical gradient.
const QColor kBrand(0x1F, 0x4E, 0x79);
const QColor kSteel(0x8A, 0x99, 0xA6);

// Paint calls one drawing per value. IndoorUnit, OutdoorUnit and OutdoorUnitTwoFans all go to
// Unit, which branches on the value again.
enum class Product { Scroll, SemiHermetic, IndoorUnit, OutdoorUnit, OutdoorUnitTwoFans, General };
// None draws nothing. Air and Heat draw three waves in blue or orange, and Heat adds a roof over
// them. Cold draws a six-armed snowflake.
enum class Accent { None, Air, Cold, Heat };

// One picture: the file name joined to the target folder, two text lines, the drawing and the
// mark. The strings point at literals in kCovers.
struct Cover {
    const char* file;
    const char* title;
    const char* subtitle;
    Product product;
    Accent accent;
};

// Pictures are written in this order. A failed save throws at that entry, so the earlier files are
// already on disk and the later ones are never painted.
const Cover kCovers[] = {
    {"coverACScroll.jpg", "Scroll compressors", "for air conditioning", Product::Scroll, Accent::Air},
    {"coverRefScroll.jpg", "Scroll compressors", "for refrigeration", Product::Scroll, Accent::Cold},
    {"coverHeatPump.jpg", "Compressors", "for heat pumps", Product::Scroll, Accent::Heat},
    {"coverZQV.jpg", "Semi-hermetic and", "reciprocating compressors", Product::SemiHermetic, Accent::Cold},
    {"coverCUIndoorScroll.jpg", "Condensing units", "for indoor installation", Product::IndoorUnit, Accent::None},
    {"coverCUTarvik.jpg", "Condensing units", "for outdoor installation", Product::OutdoorUnit, Accent::None},
    {"coverCUZQV.jpg", "Condensing units", "with semi-hermetic compressors", Product::OutdoorUnitTwoFans, Accent::None},
    {"coversheet.jpg", "Product documentation", "selection and rating", Product::General, Accent::None},
};

// The gradient spans r from left to right, so the bright band sits at 35% of its width. It lives
// in logical coordinates and therefore shrinks with a scaled painter, as in the indoor unit.
QBrush Metal(const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0.0, QColor(0x5E, 0x6B, 0x77));
    g.setColorAt(0.35, QColor(0xD8, 0xDE, 0xE4));
    g.setColorAt(1.0, QColor(0x4A, 0x55, 0x60));
    return g;
}

// Round caps and joins soften the ends of seam lines and the corners of rectangles. The default
// width is 4 px, and a scaled painter scales it too.
QPen Outline(double width = 4) {
    return QPen(QColor(0x22, 0x2B, 0x33), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A hermetic scroll compressor standing at `c` (the centre of its shell), the fixed scroll's
// spiral shown in a cut-out.
void Scroll(QPainter& p, QPointF c) {
    // The shell is 340 by 600, centred on c. An x radius of 170 is half the width, so each end
    // rounds over the whole width as a dome 120 px tall.
    const QRectF shell(c.x() - 170, c.y() - 300, 340, 600);
    p.setPen(Outline());
    p.setBrush(Metal(shell));
    p.drawRoundedRect(shell, 170, 120);
    // seam and feet
    p.drawLine(QPointF(shell.left(), c.y() - 140), QPointF(shell.right(), c.y() - 140));
    p.setBrush(QColor(0x30, 0x38, 0x40));
    // The feet span c.x-200 to c.x-120 and c.x+120 to c.x+200, so each juts 30 px past the shell's
    // side. They start 40 px above the bottom so they overlap the dome.
    for (const double dx : {-200.0, 120.0}) p.drawRect(QRectF(c.x() + dx, shell.bottom() - 40, 80, 26));
    // discharge on top, suction at the side
    p.setBrush(QColor(0xB8, 0x73, 0x33));
    // The discharge stub rises 70 px above the shell and reaches 10 px into it, so no gap shows
    // against the dome. The suction stub likewise starts 10 px inside the right edge.
    p.drawRect(QRectF(c.x() - 22, shell.top() - 70, 44, 80));
    p.drawRect(QRectF(shell.right() - 10, c.y() + 20, 110, 44));
    // the spiral
    const QRectF window(c.x() - 120, c.y() - 110, 240, 240);
    p.setBrush(QColor(0x2B, 0x33, 0x3B));
    p.drawEllipse(window);
    QPainterPath spiral;
    const QPointF o = window.center();
    // There are 721 points at 1.5 degrees each, so i = 720 reaches 1080 degrees, three full turns.
    // The radius grows linearly from 8 to 108, which keeps the 9 px stroke inside the window's 120
    // px radius.
    for (int i = 0; i <= 720; ++i) {
        const double a = i * M_PI / 180.0 * 1.5;
        const double r = 8 + 100 * i / 720.0;
        const QPointF pt(o.x() + r * std::cos(a), o.y() + r * std::sin(a));
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    // Without clearing the dark brush, drawPath would fill the open spiral as if it were closed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xE8, 0xEC, 0xF0), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spiral);
}

// A semi-hermetic compressor: motor housing with ribs at the left, the crankcase with two
// cylinder heads on top at the right.
void SemiHermetic(QPainter& p, QPointF c) {
    // The motor spans c.x-420 to c.x and the crankcase spans c.x-20 to c.x+380. They overlap by 20
    // px, and the crankcase is drawn second so it covers the joint. The pair is centred 20 px left
    // of c, which Paint offsets with +20.
    const QRectF motor(c.x() - 420, c.y() - 130, 420, 260);
    const QRectF crank(c.x() - 20, c.y() - 170, 400, 340);
    p.setPen(Outline());
    p.setBrush(Metal(motor));
    p.drawRoundedRect(motor, 60, 60);
    // Seven ribs at eighths of the 420 px width (52.5 px apart), each stopping 20 px short of the
    // top and bottom edges.
    for (int i = 1; i < 8; ++i) {
        const double x = motor.left() + i * motor.width() / 8;
        p.drawLine(QPointF(x, motor.top() + 20), QPointF(x, motor.bottom() - 20));
    }
    p.setBrush(Metal(crank));
    p.drawRoundedRect(crank, 30, 30);
    // heads with cooling fins
    for (int h = 0; h < 2; ++h) {
        // The heads start 30 and 220 px from the crankcase's left edge, are 150 px wide and sit
        // directly on its top. This leaves a 40 px gap between them, and four fins lie 24 px apart
        // inside each 120 px head.
        const QRectF head(crank.left() + 30 + h * 190, crank.top() - 120, 150, 120);
        p.setBrush(QColor(0x6C, 0x7A, 0x87));
        p.drawRect(head);
        for (int f = 1; f < 5; ++f) p.drawLine(QPointF(head.left(), head.top() + f * 24), QPointF(head.right(), head.top() + f * 24));
    }
    // oil sight glass, terminal box, feet
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    // The sight glass is centred horizontally on the crankcase, 70 px above its bottom, with
    // radius 34.
    p.drawEllipse(QPointF(crank.center().x(), crank.bottom() - 70), 34, 34);
    p.setBrush(QColor(0x30, 0x38, 0x40));
    p.drawRect(QRectF(motor.left() + 130, motor.top() - 70, 160, 70));
    // Both feet hang from the crankcase's bottom edge so they share one baseline: one under the
    // motor's left end and one under the crankcase's right end.
    for (const double x : {motor.left() + 30, crank.right() - 110}) p.drawRect(QRectF(x, crank.bottom(), 80, 28));
    p.setBrush(QColor(0xB8, 0x73, 0x33));
    // A copper pipe 80 px long leaves the motor's left end, vertically centred on c.
    p.drawRect(QRectF(motor.left() - 80, c.y() - 25, 80, 50));
}

// A fan behind its guard.
void Fan(QPainter& p, QPointF c, double r) {
    // The dark disc of radius r is the fan's opening. Blades and guard rings are drawn over it.
    p.setPen(Outline(3));
    p.setBrush(QColor(0x2B, 0x33, 0x3B));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0x9A, 0xA8, 0xB4));
    for (int b = 0; b < 5; ++b) {
        // Save and restore around each blade keep the translate and rotate from accumulating, so
        // blade b is turned exactly b × 72 degrees.
        p.save();
        p.translate(c);
        p.rotate(b * 72.0);
        QPainterPath blade;
        blade.moveTo(0, 0);
        // The two cubic curves run out to 0.85 r and back to the hub, making a closed leaf that
        // scales with r. For r = 240 a blade reaches 204 px.
        blade.cubicTo(r * 0.35, -r * 0.15, r * 0.85, -r * 0.25, r * 0.85, r * 0.1);
        blade.cubicTo(r * 0.6, r * 0.3, r * 0.25, r * 0.2, 0, 0);
        p.drawPath(blade);
        p.restore();
    }
    // No brush, so the rings don't cover the blades. The five radii are steps of r/5; for r = 180
    // they are 36, 72, 108, 144 and 180.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xD0, 0xD8), 3));
    for (int ring = 1; ring <= 5; ++ring) p.drawEllipse(c, r * ring / 5.0, r * ring / 5.0);
}

// A cabinet with its condenser coil's fins, and one or two fans or an opened front showing the
// compressor.
void Unit(QPainter& p, QPointF c, Product product) {
    // The cabinet is 860 by 600, centred on c. Its two feet hang 30 px below its bottom edge.
    const QRectF cabinet(c.x() - 430, c.y() - 300, 860, 600);
    p.setPen(Outline());
    p.setBrush(QColor(0xE4, 0xE8, 0xEC));
    p.drawRoundedRect(cabinet, 16, 16);
    p.setBrush(QColor(0x30, 0x38, 0x40));
    for (const double x : {cabinet.left() + 40, cabinet.right() - 140}) p.drawRect(QRectF(x, cabinet.bottom(), 100, 30));
    // The indoor branch returns early, so the outdoor fins and fans are never drawn over the open
    // cabinet.
    if (product == Product::IndoorUnit) {
        // an open cabinet: coil at the back, the compressor and the receiver in front
        const QRectF coil(cabinet.left() + 40, cabinet.top() + 40, cabinet.width() - 80, 170);
        p.setBrush(QColor(0xB8, 0x73, 0x33));
        p.drawRect(coil);
        p.setPen(QPen(QColor(0x7A, 0x4A, 0x20), 2));
        // Vertical fin lines every 14 px, starting 12 px inside the coil's left edge.
        for (double x = coil.left() + 12; x < coil.right(); x += 14) p.drawLine(QPointF(x, coil.top()), QPointF(x, coil.bottom()));
        p.save();
        // At scale 0.45 the 340 by 600 shell becomes 153 by 270. Centred at c.y+130, it spans
        // c.y-5 to c.y+265 and stays inside the cabinet's bottom at c.y+300. Restore brings back
        // the fin pen, so Outline is set again for the receiver.
        p.translate(c.x() - 140, c.y() + 130);
        p.scale(0.45, 0.45);
        Scroll(p, QPointF(0, 0));
        p.restore();
        p.setPen(Outline());
        const QRectF receiver(c.x() + 60, c.y() + 110, 300, 110);
        p.setBrush(Metal(receiver));
        p.drawRoundedRect(receiver, 55, 55);
        return;
    }
    // outdoor: fins along the cabinet, fans in front
    p.setPen(QPen(QColor(0xA8, 0xB2, 0xBC), 2));
    // Horizontal fins every 12 px, from 20 px below the top until within 10 px of the bottom.
    for (double y = cabinet.top() + 20; y < cabinet.bottom() - 10; y += 12)
        p.drawLine(QPointF(cabinet.left() + 20, y), QPointF(cabinet.right() - 20, y));
    // Two fans of radius 180 at ±200 span c.x-380 to c.x+380, inside the cabinet's ±430. The
    // single fan of radius 240 sits 80 px left of c, leaving room for the 190 px panel that starts
    // 230 px from the right edge.
    if (product == Product::OutdoorUnitTwoFans) {
        Fan(p, QPointF(c.x() - 200, c.y()), 180);
        Fan(p, QPointF(c.x() + 200, c.y()), 180);
    } else {
        Fan(p, QPointF(c.x() - 80, c.y()), 240);
        p.setPen(Outline(3));
        p.setBrush(QColor(0x6C, 0x7A, 0x87));
        p.drawRect(QRectF(cabinet.right() - 230, cabinet.top() + 40, 190, cabinet.height() - 80));
    }
}

// The application marks: air waves, a snowflake or heat waves.
void AccentMark(QPainter& p, QPointF c, Accent accent) {
    // All marks are drawn around the origin after translating to c. The outer save and restore
    // give the caller back its pen, brush and transform.
    if (accent == Accent::None) return;
    p.save();
    p.translate(c);
    if (accent == Accent::Cold) {
        p.setPen(QPen(QColor(0x4F, 0x9D, 0xD9), 12, Qt::SolidLine, Qt::RoundCap));
        // Six arms 60 degrees apart, each 110 px long, with two 30 by 30 barbs branching off 70 px
        // from the centre.
        for (int arm = 0; arm < 6; ++arm) {
            p.save();
            p.rotate(arm * 60.0);
            p.drawLine(QPointF(0, 0), QPointF(0, -110));
            p.drawLine(QPointF(0, -70), QPointF(-30, -100));
            p.drawLine(QPointF(0, -70), QPointF(30, -100));
            p.restore();
        }
    } else {
        const QColor colour = accent == Accent::Heat ? QColor(0xE0, 0x6C, 0x2E) : QColor(0x4F, 0x9D, 0xD9);
        p.setPen(QPen(colour, 12, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Three waves at y = -80, 0 and 80. Each wave is four cubic segments 60 px wide covering x
        // = -120 to 120, and its controls 30 px above then below give one S per segment.
        for (int w = 0; w < 3; ++w) {
            QPainterPath wave;
            const double y = -80 + w * 80;
            wave.moveTo(-120, y);
            for (int k = 0; k < 4; ++k)
                wave.cubicTo(-120 + k * 60 + 20, y - 30, -120 + k * 60 + 40, y + 30, -120 + (k + 1) * 60, y);
            p.drawPath(wave);
        }
        if (accent == Accent::Heat) {
            // a house over the waves
            QPainterPath house;
            // The roof is an open path from (-150, -140) up to (0, -260) and back down. It is
            // drawn with the wave pen, and the brush was already cleared so it stays unfilled.
            house.moveTo(-150, -140);
            house.lineTo(0, -260);
            house.lineTo(150, -140);
            p.drawPath(house);
        }
    }
    p.restore();
}

// Six translucent discs are drawn largest first, radius 420 down to 70, so each smaller one lies
// over the larger. Each disc has its own radial gradient scaled to its radius, and there is no pen
// so no outlines show. A 0.7-scale scroll compressor is drawn on top.
void General(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    for (int ring = 6; ring >= 1; --ring) {
        QRadialGradient g(c, ring * 70.0);
        g.setColorAt(0, QColor(0x4F, 0x9D, 0xD9, 40));
        g.setColorAt(1, QColor(0x1F, 0x4E, 0x79, 90));
        p.setBrush(g);
        p.drawEllipse(c, ring * 70.0, ring * 70.0);
    }
    p.save();
    p.translate(c);
    p.scale(0.7, 0.7);
    Scroll(p, QPointF(0, 0));
    p.restore();
}

QImage Paint(const Cover& cover) {
    // RGB32 carries no alpha, so the image is filled white before painting; otherwise its starting
    // content would show.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // the band at the top
    QLinearGradient band(0, 0, 0, 560);
    band.setColorAt(0, kBrand);
    band.setColorAt(1, QColor(0x2E, 0x6D, 0xA4));
    p.fillRect(QRect(0, 0, kWidth, 560), band);
    p.fillRect(QRect(0, 560, kWidth, 14), QColor(0x4F, 0x9D, 0xD9));
    // The one font object is changed step by step. After each change setFont is called again,
    // because the painter keeps the font it was given.
    QFont font("Liberation Sans");
    font.setPixelSize(64);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(font);
    p.setPen(Qt::white);
    // All three text boxes share the 100 px side margins, giving 1040 px width, and are
    // left-aligned and vertically centred in their boxes.
    p.drawText(QRect(100, 110, kWidth - 200, 90), Qt::AlignLeft | Qt::AlignVCenter, "KELVRA");
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setPixelSize(80);
    p.setFont(font);
    p.drawText(QRect(100, 280, kWidth - 200, 100), Qt::AlignLeft | Qt::AlignVCenter, cover.title);
    font.setBold(false);
    font.setPixelSize(56);
    p.setFont(font);
    p.drawText(QRect(100, 390, kWidth - 200, 80), Qt::AlignLeft | Qt::AlignVCenter, cover.subtitle);

    // The drawing centre is (620, 1130), in the lower part of the page below the band.
    const QPointF centre(kWidth / 2.0, 1130);
    switch (cover.product) {
        // The scroll is shifted 120 px left to leave room for its accent mark on the right.
        case Product::Scroll: Scroll(p, centre + QPointF(-120, 0)); break;
        case Product::SemiHermetic: SemiHermetic(p, centre + QPointF(20, 60)); break;
        case Product::IndoorUnit:
        case Product::OutdoorUnit:
        case Product::OutdoorUnitTwoFans: Unit(p, centre, cover.product); break;
        case Product::General: General(p, centre); break;
    }
    // Scroll covers place the mark at centre + (300, -120) = (920, 1010), beside the shifted
    // shell. All other products place it at (1000, 730), above the drawing's right side. There, a
    // snowflake's topmost arm reaches y = 620, below the band's stripe.
    AccentMark(p, centre + QPointF(cover.product == Product::Scroll ? 300 : 380, cover.product == Product::Scroll ? -120 : -400),
               cover.accent);

    // the foot: what the picture is
    p.fillRect(QRect(0, kHeight - 150, kWidth, 150), QColor(0xF0, 0xF3, 0xF6));
    font.setPixelSize(26);
    p.setFont(font);
    p.setPen(QColor(0x55, 0x60, 0x6B));
    p.drawText(QRect(100, kHeight - 150, kWidth - 200, 150), Qt::AlignLeft | Qt::AlignVCenter,
               "Sample catalogue artwork. The products of the sample catalogue are fictitious.");
    // Painting is ended before the image is returned and saved.
    p.end();
    return image;
}

}  // namespace

// Files are named by folder / cover.file. The folder has to be writable for each save to succeed,
// and the first failed save throws.
void PaintCoverPictures(const std::filesystem::path& folder) {
    for (const Cover& cover : kCovers) {
        const std::filesystem::path file = folder / cover.file;
        // JPEG at quality 85 on Qt's 0 to 100 scale. QImage::save reports failure only through its
        // return value, which is turned into the exception here.
        if (!Paint(cover).save(QString::fromStdString(file.string()), "JPG", 85))
            throw std::runtime_error("cannot write the cover picture " + file.string());
    }
}

}  // namespace kelvra::catalogue
