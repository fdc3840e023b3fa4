/*
 * Paints a model's data sheet. PaintDataSheet sends condensing units to PaintUnitSheet and every
 * other mode to CompressorSheet. CompressorSheet lays out two pages: an envelope chart and a
 * performance table on the first, then mechanical, electrical, accessory and motor-code lists on
 * the second. The sheet helpers are shared building blocks: StartPage draws the title band and
 * returns the logo box that FinishPage later fills, and the printing helpers break pages through
 * ensureRoom with a continuation that repeats the title. ModelState saves the model's speed, load
 * and results so the sheet can rate at its own settings and put them back afterwards.
 * ReportDataSheet starts the report on a printer or a PDF, paints the sheet and finishes the
 * report.
 */
#include "data_sheet.hpp"

#include <QFontMetrics>
#include <QPolygonF>
#include <QPrinter>
#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "envelope_plot.hpp"
#include "language_texts.hpp"
#include "liquid_subcooling.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "result_rows.hpp"
#include "unit.hpp"

namespace kelvra {

namespace q = quantity;

namespace sheet {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Converts to the display unit, rounds for display and formats with the quantity's number of
// decimals.
std::string Number(QuantityCode code, UnitSystem units, double value) {
    // A non-finite value, such as a cell that was never rated, prints as a dash.
    if (!std::isfinite(value)) return "-";
    // Adding 0.0 turns a negative zero into plain zero, so a value that rounds to -0.0 prints as 0
    // rather than -0.
    return fmt::format("{:.{}f}", RoundForDisplay(code, ToDisplay(code, units, value)) + 0.0, Decimals(code));
}

// Records the model's speed, load and results. For a unit that has a compressor, the compressor's
// values are recorded too, so both can be changed while the sheet is painted.
ModelState::ModelState(TCModel& model) {
    kept_.push_back({&model, model.Speed(), model.Load(), model.Results()});
    if (auto* unit = dynamic_cast<Tunit*>(&model); unit != nullptr && unit->compressor != nullptr)
        kept_.push_back({unit->compressor, unit->compressor->Speed(), unit->compressor->Load(),
                         unit->compressor->Results()});
}

ModelState::~ModelState() {
    // Restores in the reverse order of recording: the compressor first, then the model itself.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        it->model->SetSpeed(it->speed);
        it->model->SetLoad(it->load);
        it->model->SetResults(it->results);
    }
}

// Draws the title band and returns the logo box, which sits at columns 4.5 to 6 on the first line
// and is 1.5 lines high. FinishPage paints the logo into it later, once the page is done.
QRect StartPage(Treport& report, const TCModel& model, bool preliminary) {
    // The watermark is drawn before anything else on a preliminary sheet.
    if (preliminary) report.watermark();
    const ReportGrid& g = report.grid();
    const QRect logo(g.X(4.5), g.firstLine, g.X(6) - g.X(4.5), static_cast<int>(std::lround(1.5 * g.lineHeight)));
    report.setFont(8);
    report.skipLines(2);
    report.frameLine();
    report.moveDown(g.lineHeight / 4);
    // the title line
    report.setFont(16, true);
    // One baseline for three texts: the frequency is left-aligned at column 0, the model name is
    // centred on column 3, and the refrigerant is right-aligned to column 6.
    const int top = report.line();
    const QString frequency = Q(model.supply != nullptr ? model.supply->FrequencyText() : std::string());
    const QString name = Q(model.name);
    const QString refrigerant = Q(model.refrigerant != nullptr ? model.refrigerant->DisplayName() : std::string());
    report.textAt(g.TextLeft(0, report.textWidth(frequency), TextAlign::Left), top, frequency);
    report.textAt(g.TextLeft(3, report.textWidth(name), TextAlign::Centre), top, name);
    report.textAt(g.TextLeft(6, report.textWidth(refrigerant), TextAlign::Right), top, refrigerant);
    // Moves down 1.25 heights of the 16-point text before the rule that closes the band.
    report.setLine(top + static_cast<int>(std::lround(report.textHeight() * 1.25)));
    report.frameLine();
    report.setFont(8);
    report.moveDown(g.lineHeight / 3);
    return logo;
}

// Prints one block per quantity from the same table: a caption, the column headings over a rule,
// then one line per printed row with that quantity's cell values. Returns the y of the last
// horizontal rule. A page break closes this page's part of the frame with a rule and its
// verticals, calls the continuation through ensureRoom, and repeats the block's headings.
int PrintTableBlocks(Treport& report, const TTableObject& table, const std::vector<QuantityCode>& quantities,
                     UnitSystem units, ActivityMode mode, const OperatingConditions& conditions,
                     double criticalTemperature, bool blankBefore, const std::function<void()>& continuation) {
    const int columns = table.ColumnCount();
    // The columns share 5.5 grid units ending at 5.9. For example, with 4 columns, column 1 sits
    // at 5.9 - 3 * 1.375 = 1.775 and column 4 sits at 5.9.
    const auto columnX = [columns](int i) { return 5.9 - (columns - i) * 5.5 / columns; };  // i from 1
    std::vector<double> rowValues;
    for (const auto& row : table.Rows()) rowValues.push_back(row->Value());
    // Only the rows that PrintedTableRows picks are printed, but the indices still point into the
    // full table.
    const std::vector<std::size_t> printed = PrintedTableRows(rowValues);
    // Transcritical CO2 only: its rows at and above the critical temperature are gas-cooler
    // outlet temperatures.
    const bool gasCoolerRows = criticalTemperature > 0;
    // The critical temperature is converted to the display unit because it is compared with the
    // rows' values.
    const double critical = ToDisplay(q::CondensingTemp, units, criticalTemperature);
    // The frame's vertical lines, page by page: from the top of the table's part on the page to
    // its last rule.
    int segmentTop = report.line();
    int lastRule = report.line();
    // Draws the left edge, the divider after the row-value column at 0.6, and the right edge, from
    // segmentTop down to lastRule. It draws nothing while no rule lies below the segment's top.
    const auto verticals = [&report, &segmentTop, &lastRule]() {
        const ReportGrid& g = report.grid();
        if (lastRule <= segmentTop) return;
        report.vLine(g.leftMargin, segmentTop, lastRule);
        report.vLine(g.X(0.6), segmentTop, lastRule);
        report.vLine(g.FrameRight(), segmentTop, lastRule);
    };
    // Lines as high as 7-point text.
    report.setFont(7);
    // Line height now follows the 7-point text, which makes the table's lines tighter than the
    // rest of the sheet.
    report.setLineHeight(report.textHeight());
    for (const QuantityCode code : quantities) {
        const std::string unit = UnitLabel(code, units);
        const QString caption = Q(QuantityHeading(code, units, mode, conditions) + (unit.empty() ? "" : ", " + unit));
        // the block's caption and the evaporating temperatures over a rule
        const auto headings = [&]() {
            report.setFont(8, true);
            report.skipLines(0.8);
            report.text(3, TextAlign::Centre, caption);
            report.setFont(8);
            report.skipLines(1.0 / 3);
            for (int i = 1; i <= columns; ++i) {
                const QString heading = Q(TableColumnHeading(table.ColumnValue(i - 1)));
                report.textAt(report.grid().TextLeft(columnX(i), report.textWidth(heading), TextAlign::Right),
                              report.line(), heading);
            }
            report.skipLines(1);
            // The rule sits just under the headings just printed: one line height back, then down
            // a text height and one sixth of a text height.
            report.hLine(report.grid().leftMargin, report.grid().FrameRight(),
                         report.line() - report.grid().lineHeight + report.textHeight() + report.textHeight() / 6);
            report.skipLines(1.0 / 3);
        };
        // a new page goes on under the title with this block's headings
        const auto breakPage = [&](double lines) {
            // Does nothing while the requested number of lines still fits on the page.
            if (report.fits(lines)) return;
            // the part on this page is closed by a rule
            lastRule = report.line() + report.grid().lineHeight / 6;
            report.hLine(report.grid().leftMargin, report.grid().FrameRight(), lastRule);
            verticals();
            report.ensureRoom(lines, continuation);
            report.frameLine();
            // The new segment starts under the repeated title and its rule, and the block's
            // headings are printed again there.
            segmentTop = report.line();
            headings();
        };
        if (blankBefore) report.skipLines(1);
        // Six lines are asked for so the caption and headings never stand alone at the foot of a
        // page.
        breakPage(6);
        headings();
        bool tgcPrinted = false;
        for (const std::size_t r : printed) {
            const TrowObj& row = *table.Rows()[r];
            // The Tgc marker is printed once, before the first printed row at or above the
            // critical temperature. The 1e-9 tolerance lets a row exactly at that temperature
            // count.
            if (gasCoolerRows && !tgcPrinted && row.Value() >= critical - 1e-9) {
                breakPage(4);
                report.setFont(12, true);
                report.text(0.5, TextAlign::Right, "Tgc");
                report.setFont(8);
                report.skipLines(1);
                tgcPrinted = true;
            }
            breakPage(1.5);
            report.text(0.5, TextAlign::Right, Q(fmt::format("{:.0f}", row.Value() + 0.0)));
            for (int i = 1; i <= columns; ++i) {
                const ResultVector& cell = table.Cell(static_cast<int>(r), i);
                // Only cells with status 0 or 1 are printed; any other cell stays blank.
                if (cell.Status() != 0 && cell.Status() != 1) continue;
                report.textOnLine(columnX(i), TextAlign::Right, Q(Number(code, units, cell.Get(code))));
            }
        }
        // Each block ends with its own rule, and lastRule remembers that rule for the frame's
        // verticals.
        lastRule = report.line() + report.grid().lineHeight / 6;
        report.hLine(report.grid().leftMargin, report.grid().FrameRight(), lastRule);
        report.moveDown(report.grid().lineHeight / 3);
    }
    // The verticals of the last segment are drawn once, after all blocks, down to the final rule.
    verticals();
    return lastRule;
}

// Collects the model's technical entries for the given letter. Entries with empty text are
// skipped, and an entry without a heading gets an empty caption.
std::vector<std::pair<std::string, std::string>> Items(const TdataStore& store, const TCModel& model, char letter) {
    std::vector<const TTecObj*> list;
    store.TechList(model, letter, list);
    std::vector<std::pair<std::string, std::string>> items;
    for (const TTecObj* item : list) {
        if (item->text.empty()) continue;
        items.emplace_back(item->heading != nullptr ? item->heading->caption : std::string(), item->text);
    }
    return items;
}

// Prints each caption at captionX and its text at textX on the same line. With wrapText, the text
// is split to the width from wrapX to the frame's right edge, and the extra lines go at wrapX.
void PrintItems(Treport& report, const std::vector<std::pair<std::string, std::string>>& items, double captionX,
                double textX, const std::function<void()>& continuation, bool wrapText, double wrapX) {
    // A wrapX of zero or less means the wrapped lines start at textX.
    if (wrapX <= 0) wrapX = textX;
    for (const auto& [caption, text] : items) {
        std::vector<std::string> lines{text};
        if (wrapText) {
            const int width = report.grid().FrameRight() - report.grid().X(wrapX);
            lines = WrapWords(text, width, [&report](std::string_view t) { return report.textWidth(Q(std::string(t))); });
            // An empty text still takes one line, so lines.front() below always exists.
            if (lines.empty()) lines.emplace_back();
        }
        // Room for all of an item's lines plus half a line is asked for at once, so one item is
        // never split across two pages.
        report.ensureRoom(static_cast<double>(lines.size()) + 0.5, continuation);
        report.text(captionX, TextAlign::Left, Q(caption));
        report.textOnLine(textX, TextAlign::Left, Q(lines.front()));
        for (std::size_t i = 1; i < lines.size(); ++i) report.text(wrapX, TextAlign::Left, Q(lines[i]));
    }
}

void PrintAccessories(Treport& report, const TdataStore& store, const TCModel& model, double captionX,
                      double textX, const std::function<void()>& continuation, bool wrapOptional, double wrapX) {
    const std::string accessories = Text("strAccessoriesCAPS", "ACCESSORIES");
    // Upper-cases byte by byte through toupper on unsigned char values.
    const auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // Entries with letter 'I' go under the included heading and entries with letter 'O' under the
    // optional heading. Each heading is printed only when its list has entries.
    const auto included = Items(store, model, 'I');
    const auto optional = Items(store, model, 'O');
    if (!included.empty()) {
        report.ensureRoom(2, continuation);
        report.setFont(8, true, true);
        report.text(0, TextAlign::Left, Q(accessories + " " + upper(Text("strIncluded", "Included"))));
        report.setFont(8);
        PrintItems(report, included, captionX, textX, continuation, wrapOptional, wrapX);
    }
    if (!optional.empty()) {
        report.skipLines(1);
        report.ensureRoom(2, continuation);
        report.setFont(8, true, true);
        report.text(0, TextAlign::Left, Q(accessories + " " + upper(Text("strOptional", "Optional"))));
        report.setFont(8);
        PrintItems(report, optional, captionX, textX, continuation, wrapOptional, wrapX);
        // Three blank lines follow only after the optional list.
        report.skipLines(3);
    }
}

void PrintMotorCodes(Treport& report, const TdataStore& store, const TCModel& model,
                     const std::function<void()>& continuation) {
    const std::vector<MotorCodeLine> rows = MotorCodeRows(store, model);
    // Five lines are reserved so the heading and the two-line column captions stay together on one
    // page.
    report.ensureRoom(5, continuation);
    report.setFont(8, true, true);
    report.text(0, TextAlign::Left, Q(Text("strmotoroptions", "MOTOR OPTIONS")));
    report.moveDown(report.grid().lineHeight / 2);
    report.frameLine(2);
    report.setFont(8);
    report.text(0.2, TextAlign::Left, Q(Text("lblSupply", "Supply")));
    report.textOnLine(1.9, TextAlign::Left, Q(Text("strNomVolt", "Nominal")));
    report.textOnLine(2.5, TextAlign::Left, Q(Text("strMotorcode", "Motor Code")));
    report.textOnLine(3.2, TextAlign::Left, Q(Text("strContype", "Connection")));
    report.textOnLine(4.1, TextAlign::Left, Q(Text("strDOL", "DOL")));
    report.textOnLine(5, TextAlign::Left, Q(Text("strApproxAmpFactor", "Approx. Amp Factor")));
    // Voltage goes on the next line under Nominal, in the same column, to make a two-line caption.
    report.text(1.9, TextAlign::Left, Q(Text("strVoltage", "Voltage")));
    for (const MotorCodeLine& row : rows) {
        report.ensureRoom(1.5, continuation);
        report.text(0.2, TextAlign::Left, Q(row.supply));
        report.textOnLine(1.9, TextAlign::Left, Q(row.voltage));
        report.textOnLine(2.5, TextAlign::Left, Q(row.code));
        report.textOnLine(3.2, TextAlign::Left, Q(row.connection));
        report.textOnLine(4.1, TextAlign::Left, Q(row.directOnLine));
        report.textOnLine(5, TextAlign::Left, Q(row.ampFactor));
    }
}

void TableCornerLabel(Treport& report, int top, const std::string& label, const std::string& unit) {
    // In the column of the row values, under the table's first rule: the axis and its unit.
    const int keep = report.line();
    // as large as fits the column of the row values (from 8 points down to 5)
    const int room = report.grid().X(0.56) - report.grid().leftMargin - report.units(10);
    // Steps the bold font down by half a point from 8 until both the label and the unit fit. If
    // neither fits even at 5 points, the 5-point font stays in use.
    for (double points = 8; points >= 5; points -= 0.5) {
        report.setFont(points, true);
        if (report.textWidth(Q(label)) <= room && report.textWidth(Q(unit)) <= room) break;
    }
    report.setLine(top + report.grid().lineHeight / 5);
    report.textAt(report.grid().TextLeft(0.56, report.textWidth(Q(label)), TextAlign::Right), report.line(), Q(label));
    // The unit is placed 1.2 text heights under the label, and both are right-aligned to column
    // 0.56.
    report.textAt(report.grid().TextLeft(0.56, report.textWidth(Q(unit)), TextAlign::Right),
                  report.line() + report.textHeight() * 6 / 5, Q(unit));
    report.setFont(8);
    report.setLine(keep);
}

void FinishPage(Treport& report, const QRect& logo, LogoKind kind) {
    report.setFont(8);
    report.footer();
    report.logo(logo, kind);
}

// Model letter 'D' takes the semi-hermetic logo. A unit sheet whose 'U' family has a category from
// 10 up to, but not including, 20 takes the outdoor-units logo. Everything else takes the brand
// logo.
LogoKind SheetLogo(const TdataStore& store, const TCModel& model, bool unit) {
    if (model.modelLetter == 'D') return LogoKind::SemiHermetic;
    if (unit) {
        const auto* u = dynamic_cast<const Tunit*>(&model);
        const TFamily* family = u != nullptr ? store.FindFamily(u->familyNumber, 'U') : nullptr;
        if (family != nullptr && family->category >= 10 && family->category < 20) return LogoKind::OutdoorUnits;
    }
    return LogoKind::Brand;
}

}  // namespace sheet

using namespace sheet;

namespace {

// The rating set whose envelopes a sheet draws: as the envelope tab chooses it (the model runs
// at full load on the sheet, so set A).
void PaintChart(Treport& report, const QRect& box, const EnvelopePicture& picture, int legendLeft, int rightLimit) {
    // Places the plot inside box, leaving two widths of "100" on the left for the y labels and one
    // line above. Below the plot it leaves four lines plus one for each present legend slot. It
    // draws nothing if that leaves no area. The painter's state, including the clip, is saved here
    // and restored at the end.
    QPainter& p = report.painter();
    p.save();
    report.setFont(8, true);
    const int lineHeight =
        static_cast<int>(std::lround(1.5 * QFontMetrics(p.font(), p.device()).boundingRect("My0").height()));
    const int w100 = report.textWidth("100");
    int legendLines = 4;
    for (const EnvelopeSlot& s : picture.legend)
        if (s.present) ++legendLines;
    const QRect plot(box.left() + 2 * w100, box.top() + lineHeight, box.width() - 2 * w100 - w100 / 2,
                     box.height() - lineHeight - legendLines * lineHeight);
    if (plot.width() <= 0 || plot.height() <= 0) {
        p.restore();
        return;
    }
    // The geometry maps envelope coordinates to pixels inside the plot and sets the grid's
    // columns, rows and start values.
    const EnvelopeGeometry g(picture.xMin, picture.xMax, picture.yMin, picture.yMax, plot, report.textWidth("w"));
    const QRect grid = g.gridRect();
    const QFontMetrics metrics(p.font(), p.device());
    // grid and labels
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), report.units(1)));
    for (int c = 0; c <= g.columns(); ++c) {
        const int x = grid.left() + c * g.columnWidth();
        p.drawLine(x, grid.top(), x, grid.bottom() + 1);
    }
    for (int r = 0; r <= g.rows(); ++r) {
        // Rows are counted from the bottom, so row 0 is the grid's lower edge and carries the
        // yStart label.
        const int y = grid.top() + grid.height() - r * g.rowHeight();
        p.drawLine(grid.left(), y, grid.left() + grid.width(), y);
    }
    p.setPen(Qt::black);
    for (int c = 0; c <= g.columns(); ++c) {
        // X labels step by kXStep from xStart and are centred under each column line of the grid.
        const QString label = QString::number(g.xStart() + c * EnvelopeGeometry::kXStep, 'g', 6);
        const int x = grid.left() + c * g.columnWidth();
        p.drawText(QPoint(x - metrics.horizontalAdvance(label) / 2, plot.bottom() + metrics.height() + metrics.ascent()),
                   label);
    }
    for (int r = 0; r <= g.rows(); ++r) {
        const QString label = QString::number(g.yStart() + r * EnvelopeGeometry::kYStep, 'g', 6);
        const int y = grid.top() + grid.height() - r * g.rowHeight();
        p.drawText(QPoint(plot.left() - report.units(4) - metrics.horizontalAdvance(label), y + metrics.ascent() / 2 - 1),
                   label);
    }
    // the axes' units: degrees under the evaporating labels, bar over a pressure axis
    p.drawText(QPoint(box.left(), plot.bottom() + 2 * metrics.height() + metrics.ascent()), "\u00B0C");
    if (picture.pressureAxis) p.drawText(QPoint(box.left(), plot.top() - metrics.descent()), "bar");
    const auto pixel = [&g](const EnvelopeXY& xy) { return g.toPixel(xy.x, xy.y); };

    // legend
    const bool special = picture.maxPowerX.has_value() || picture.extendedRegion.size() >= 3;
    const int legendX = special ? legendLeft : plot.left() - w100;
    // The right half starts midway between legendX and rightLimit.
    const int rightX = legendX + (rightLimit - legendX) / 2;
    int legendTop = plot.bottom() + 2 * lineHeight;
    const auto legendText = [&](int x, int top, const QString& text) {
        p.setPen(Qt::black);
        p.drawText(QPoint(x, top + metrics.ascent()), text);
    };
    legendText(legendX, legendTop, Q(Text("lblMinET", "Minimum evaporating Temp. with:")));
    if (picture.maxPowerX) {
        p.setPen(QPen(Qt::red, report.units(1)));
        const int y = legendTop + metrics.height() / 2;
        p.drawLine(rightX, y, rightX + static_cast<int>(1.5 * w100), y);
        legendText(rightX + 2 * w100, legendTop,
                   Q(Text("strMaxPow", "Maximum power at") + " " + fmt::format("{:.0f}", *picture.maxPowerX) + "\u00B0C"));
    }
    // The region needs at least three points to form a polygon; the same test is used for drawing
    // the region below.
    if (picture.extendedRegion.size() >= 3) {
        const int top = legendTop + lineHeight;
        p.setPen(QPen(Qt::black, report.units(1)));
        p.setBrush(QColor(0xD0, 0xF0, 0xFF));
        p.drawRect(rightX, top, static_cast<int>(1.5 * w100), metrics.height());
        p.setBrush(Qt::NoBrush);
        legendText(rightX + 2 * w100, top, Q(picture.extendedName));
    }

    // envelopes
    // Dashes long enough to tell apart at the sheet's thin pen: in pen widths of 0.2 mm.
    static const Qt::PenStyle kStyles[] = {Qt::DashLine, Qt::DashDotLine, Qt::DotLine,
                                           Qt::DashLine, Qt::DashDotLine, Qt::DotLine};
    const auto envelopePen = [&report](Qt::PenStyle style) {
        QPen pen(Qt::black, report.units(2));
        switch (style) {
            case Qt::DashLine: pen.setDashPattern({8, 5}); break;
            case Qt::DashDotLine: pen.setDashPattern({8, 4, 1.5, 4}); break;
            case Qt::DotLine: pen.setDashPattern({1.5, 4}); break;
            default: pen.setStyle(Qt::SolidLine); break;
        }
        return pen;
    };
    Qt::PenStyle style = Qt::SolidLine;
    int legendLine = 1;
    // Envelopes are clipped to the plot. Clipping is switched off around each legend entry because
    // the legend lies below the plot.
    p.setClipRect(plot);
    std::vector<const EnvelopeSlot*> drawn;
    for (int slot = 1; slot <= kEnvelopeLegendSlots; ++slot) {
        const EnvelopeSlot& s = picture.legend[static_cast<std::size_t>(slot - 1)];
        // Skips absent slots, slots of type kinds 3, 4 and 10, and limits with fewer than two
        // points.
        if (!s.present || s.typeKind == 3 || s.typeKind == 4 || s.typeKind == 10 || s.limit.size() < 2) continue;
        p.setPen(envelopePen(style));
        QPolygonF line;
        for (const EnvelopeXY& xy : s.limit) line << pixel(xy);
        p.drawPolyline(line);
        p.setClipping(false);
        const int top = legendTop + legendLine * lineHeight;
        const int y = top + metrics.height() / 2;
        // The legend sample is drawn with the envelope's pen, which is still set.
        p.drawLine(legendX, y, legendX + static_cast<int>(2.5 * w100), y);  // in the envelope's pen
        legendText(legendX + 3 * w100, top, Q(s.name));
        p.setClipRect(plot);
        ++legendLine;
        drawn.push_back(&s);
        // The first envelope drawn is solid. Each later one takes the style indexed by the slot
        // drawn before it. For example, if slots 1 and 3 are drawn, slot 3 is dashed with
        // kStyles[0].
        style = kStyles[slot - 1];
    }
    // Each drawn envelope's boundary is then drawn solid, from its limit's first point through the
    // boundary points to its limit's last point.
    p.setPen(envelopePen(Qt::SolidLine));
    for (const EnvelopeSlot* s : drawn) {
        QPolygonF line;
        line << pixel(s->limit.front());
        for (const EnvelopeXY& xy : s->boundary) line << pixel(xy);
        line << pixel(s->limit.back());
        p.drawPolyline(line);
    }
    // special limits
    if (picture.maxPowerX) {
        p.setPen(QPen(Qt::red, report.units(1)));
        // The maximum-power line is red and vertical at that x, running over the plot's full
        // height.
        const double x = g.toPixel(*picture.maxPowerX, g.yStart()).x();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    if (picture.extendedRegion.size() >= 3) {
        QPolygonF polygon;
        for (const EnvelopeXY& xy : picture.extendedRegion) polygon << pixel(xy);
        p.setPen(QPen(Qt::black, report.units(1)));
        p.setBrush(QColor(0xD0, 0xF0, 0xFF));
        p.drawPolygon(polygon);
    }
    p.restore();
}

void CompressorSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request) {
    TCModel& model = *request.model;
    auto* compressor = dynamic_cast<TComp*>(&model);
    // Computes the sheet's rating class once; it decides both the preset conditions and whether
    // the certification mark is shown.
    const int sheetClass = DataSheetClass(store, model);
    // The sheet works on its own copy of the conditions, so the request's conditions are left
    // unchanged.
    OperatingConditions c = request.conditions;
    // The copy is preset for the sheet's class and for the EN or ARI standard, then resolved for
    // the model's refrigerant.
    Preset(sheetClass, request.en ? RatingStandard::EN : RatingStandard::ARI, c);
    Resolve(c, model.refrigerant);
    const bool preliminary = model.FirstOptionFlag();
    const UnitSystem units = request.units;

    // --- page 1 ---
    report.newPage(ReportPageKind::DataSheet);
    const QRect logo1 = StartPage(report, model, preliminary);
    // Repeats the title band on a new page. The logo box StartPage returns is not needed here
    // because the page-end hook uses logo1.
    const auto continuation = [&report, &model, preliminary]() {
        StartPage(report, model, preliminary);
        report.setFont(8);
    };
    const LogoKind logoKind = SheetLogo(store, model, false);
    // On each page end, the hook draws this sheet's footer and logo.
    report.setPageEnd([&report, logo1, logoKind]() { FinishPage(report, logo1, logoKind); });
    const ReportGrid& g = report.grid();
    // the envelope chart
    const bool pdf = report.toPdf();
    // PDF output gets a square box from column 1.5 to 4.5. Other output gets columns 1.75 to 4.25
    // and a height of 3.5 row units.
    const int boxLeft = g.X(pdf ? 1.5 : 1.75), boxRight = g.X(pdf ? 4.5 : 4.25);
    const int boxHeight = pdf ? boxRight - boxLeft : static_cast<int>(std::lround(3.5 * g.rowUnit));
    const QRect box(boxLeft, report.line(), boxRight - boxLeft, boxHeight);
    // The model's speed, load and results are saved here and restored when the function returns.
    // Until then, the chart and the table are rated at full load and at speed 3000 for a
    // variable-speed model, or 1500 otherwise.
    ModelState kept(model);
    model.SetLoad(100);
    model.SetSpeed(model.IsVariableSpeed() ? 3000 : 1500);
    if (compressor != nullptr) {
        EnvelopePicture picture;
        // The chart gets its own copy of the conditions, so the table is filled from c exactly as
        // it was preset.
        OperatingConditions chartConditions = c;
        if (BuildEnvelopePicture(*compressor, nullptr, chartConditions, request.mode, picture))
            PaintChart(report, box, picture, g.X(1), g.X(6));
    }
    // certified rating data carry the certification mark left of the box (EN data sheets of the
    // plain rating classes)
    if (compressor != nullptr && compressor->IsCertified() && sheetClass < 3 && request.en) {
        // The mark is shown only for a certified compressor on an EN sheet of a class below 3. It
        // is one column unit high and centred on the chart box's height.
        const int left = g.X(0.2), right = g.X(1.0286);
        const int height = g.columnUnit;
        report.painter().save();
        PaintCertificationMark(report.painter(),
                               QRectF(left, box.center().y() - height / 2.0, right - left, height));
        report.painter().restore();
    }
    report.setFont(8);
    // Text resumes just below the chart box.
    report.setLine(box.bottom() + g.lineHeight / 3);
    report.frameLine(2);
    report.moveDown(g.lineHeight * 11 / 20);
    // rating conditions
    const int conditionsLine = report.line();
    // The suction text shows either the suction gas return temperature or the superheat, chosen by
    // c.useSGR. The return temperature is formatted with the condensing temperature's unit and
    // rounding.
    const std::string suction =
        c.useSGR ? Text("strSuctRetTemp", "Suction gas return temperature") + " " + Number(q::CondensingTemp, units, c.suctionGasReturn) +
                       " " + UnitLabel(q::CondensingTemp, units)
                 : Text("strSuctSuperheat", "Suction superheat") + " " + Number(q::TemperatureDifference, units, c.superheat) +
                       " " + UnitLabel(q::TemperatureDifference, units);
    const LiquidSubcoolingText liquid = LiquidSubcooling(compressor, c.subcooling, units);
    report.text(0, TextAlign::Left, Q(suction));
    report.textOnLine(6, TextAlign::Right, Q(liquid.label + (liquid.value.empty() ? "" : " " + liquid.value)));
    report.setFont(12, true);
    // The 12-point title is centred on column 3 and raised above the current line by a third of a
    // line plus its own height, so it sits over the table without moving the line.
    report.textAt(g.TextLeft(3, report.textWidth(Q(Text("strEvapTemp", "Evaporating Temp") + " " + UnitLabel(q::CondensingTemp, units))),
                             TextAlign::Centre),
                  report.line() - g.lineHeight / 3 - report.textHeight(),
                  Q(Text("strEvapTemp", "Evaporating Temp") + " " + UnitLabel(q::CondensingTemp, units)));
    report.setFont(8);
    // the table
    TableDefinition definition;
    // Product type 2 is used for heat-pump compressors and 0 for everything else.
    definition.productType = request.mode == ActivityMode::HeatPumpCompressors ? 2 : 0;
    definition.unitSystem = units;
    TTableObject table(definition, true);
    model.FillTable(table, c, request.mode, units);
    (void)conditionsLine;
    const int tableTop = report.line();
    // The Condensing label and its unit go in the row-value column, under the table's first rule.
    TableCornerLabel(report, tableTop, Text("lblCond", "Condensing"), UnitLabel(q::CondensingTemp, units));
    report.frameLine();
    // Four blocks are printed: heating capacity in heat-pump mode or cooling capacity otherwise,
    // then power input, current and mass flow.
    const std::vector<QuantityCode> quantities = {
        request.mode == ActivityMode::HeatPumpCompressors ? q::HeatingCapacity : q::CoolingCapacity, q::PowerInput,
        q::Current, q::MassFlow};
    // A nonzero critical temperature turns on the Tgc marker in PrintTableBlocks; every other
    // model passes 0.
    const double critical = model.IsCO2Transcritical() && model.refrigerant != nullptr
                                ? model.refrigerant->criticalTemperature
                                : 0.0;
    PrintTableBlocks(report, table, quantities, units, request.mode, c, critical, false, continuation);
    report.skipLines(1);
    if (preliminary) report.text(2, TextAlign::Right, Q(Text("strPrelimData", "Preliminary data")));
    FinishPage(report, logo1, logoKind);

    // --- page 2 ---
    report.newPage(ReportPageKind::DataSheet);
    const QRect logo2 = StartPage(report, model, preliminary);
    report.setFont(8);
    // Page 2 uses the 8-point line height. The continuation sets it again on each new page because
    // StartPage sets fonts but not the line height.
    report.setLineHeight(report.textHeight());
    const auto continuation2 = [&report, &model, preliminary]() {
        StartPage(report, model, preliminary);
        report.setFont(8);
        report.setLineHeight(report.textHeight());
    };
    // From here on the hook draws page 2's logo box.
    report.setPageEnd([&report, logo2, logoKind]() { FinishPage(report, logo2, logoKind); });
    report.skipLines(2);
    // The family heading is printed only when a 'C' family is found. A model that is not a
    // compressor looks up family 0. The caption takes letter 'C' in compressor mode and 'H'
    // otherwise.
    if (const TFamily* family = store.FindFamily(compressor != nullptr ? compressor->familyNumber : 0, 'C')) {
        report.setFont(10, true);
        report.text(0, TextAlign::Left,
                    Q(store.FamilyCaption(*family, request.mode == ActivityMode::Compressors ? 'C' : 'H')));
    }
    report.setFont(8);
    report.skipLines(1);
    report.setFont(8, true, true);
    report.text(0, TextAlign::Left, Q(Text("strCompMechPhysData", "COMPRESSOR MECHANICAL AND PHYSICAL DATA")));
    report.setFont(8);
    // Mechanical entries ('M') have their captions at column 1 and their text at column 3.5,
    // without wrapping.
    PrintItems(report, Items(store, model, 'M'), 1, 3.5, continuation2);
    report.skipLines(1);
    const auto electrical = Items(store, model, 'E');
    if (!electrical.empty()) {
        // Trailing spaces are trimmed from the supply name before it is written in parentheses
        // after the heading.
        std::string supply = model.supply != nullptr ? model.supply->name : std::string();
        while (!supply.empty() && supply.back() == ' ') supply.pop_back();
        report.ensureRoom(2, continuation2);
        report.setFont(8, true, true);
        report.text(0, TextAlign::Left, Q(Text("strCompElecData", "COMPRESSOR ELECTRICAL DATA") + " (" + supply + ")"));
        report.setFont(8);
        PrintItems(report, electrical, 1, 3.5, continuation2);
        report.skipLines(1);
    }
    PrintAccessories(report, store, model, 1, 3.5, continuation2, true);
    report.skipLines(1);
    report.ensureRoom(2, continuation2);
    report.frameLine(2);
    report.skipLines(1);
    PrintMotorCodes(report, store, model, continuation2);
    FinishPage(report, logo2, logoKind);
    // Cleared last, so no later page runs this sheet's footer and logo.
    report.setPageEnd({});
}

}  // namespace

void PaintUnitSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request);

// The store's rating class, raised by 7 for a CO2 refrigerant; for example, rating class 1 becomes
// 8.
int DataSheetClass(const TdataStore& store, const TCModel& model) {
    const bool co2 = model.refrigerant != nullptr && model.refrigerant->isCO2;
    return store.RatingClass(model) + (co2 ? 7 : 0);
}

void PaintDataSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request) {
    // A request without a model paints nothing.
    if (request.model == nullptr) return;
    if (request.mode == ActivityMode::CondensingUnits)
        PaintUnitSheet(report, store, request);
    else
        CompressorSheet(report, store, request);
}

bool ReportDataSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request,
                     const std::filesystem::path& path, QPrinter* printer, const QPageSize& pageSize) {
    // With a printer, the path is not used: an empty path is passed to finish.
    const bool started = printer != nullptr ? report.beginPrinter(*printer) : report.beginPdf(pageSize);
    if (!started) return false;
    report.context().versionLabel = store.VersionLabel();
    PaintDataSheet(report, store, request);
    return report.finish(printer != nullptr ? std::filesystem::path() : path);
}

}  // namespace kelvra
