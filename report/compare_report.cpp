/*
 * Produces a selection list's compare list in three forms: painted pages through Treport for a
 * printer or PDF, a text or workbook file built by CompareSheet, and the selection list itself as
 * a text or workbook file. PaintCompareList keeps only the models that have a result and picks the
 * requested quantities. It sizes every column once from its caption, unit and values, centres the
 * table and shrinks the name columns to fit. It then prints the captions, a unit line and one row
 * per model, with Header opening each page.
 */
#include "compare_report.hpp"

#include <fmt/format.h>

#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>

#include "compare_sheet.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_layout.hpp"
#include "report_quantities.hpp"
#include "safe_file.hpp"
#include "selection_list.hpp"
#include "unit.hpp"
#include "workbook.hpp"

namespace kelvra {

namespace {

namespace q = quantity;
using sheet::Q;

// Adding 0.0 turns a negative zero into 0.0, so it never prints as -0.0; the value always has one
// decimal, followed by its unit label.
std::string Shown(QuantityCode code, UnitSystem units, double value) {
    return fmt::format("{:.1f} {}", ToDisplay(code, units, value) + 0.0, UnitLabel(code, units));
}

// The header block for the list's conditions and the first model of a page.
void Header(Treport& report, const SelectionList& list, const ListItem& item) {
    const OperatingConditions& c = list.conditions();
    const UnitSystem units = list.unitSystem();
    const ActivityMode mode = list.mode();
    const ReportGrid& g = report.grid();
    report.hLine(g.leftMargin, g.FrameRight(), report.line());
    report.moveDown(report.units(6));
    report.setFont(11);
    report.text(0, TextAlign::Left, Q("Kelvra 7 " + report.context().versionLabel));
    report.textOnLine(6, TextAlign::Right, Q(report.dateText()));
    // The item's own refrigerant wins, else the list's main one. An item without a model, or a
    // model without a supply, leaves the supply blank.
    const Trefrigerant* refrigerant = item.refrigerant != nullptr ? item.refrigerant : list.mainRefrigerant();
    report.text(0, TextAlign::Left, Q(Text("strEvapTemp", "Evaporating Temp") + ": " + Shown(q::CondensingTemp, units, c.evapTemp)));
    // text starts a line with the left fact, and textOnLine(3.5, ...) puts the second fact further
    // along that same line.
    report.textOnLine(3.5, TextAlign::Left,
                      Q(Text("strRefrig", "Refrigerant") + ": " + (refrigerant != nullptr ? refrigerant->DisplayName() : "")));
    // The transcritical test is only made in compressor mode. Condensing units show the ambient
    // temperature, and a transcritical compressor point shows the discharge pressure instead of
    // the condensing temperature.
    const bool transcritical = mode == ActivityMode::Compressors && IsTranscriticalPoint(refrigerant, c);
    std::string condensing;
    if (mode == ActivityMode::CondensingUnits)
        condensing = Text("strAmbtTemp", "Ambient temperature") + ": " + Shown(q::CondensingTemp, units, c.ambientTemp);
    else if (transcritical)
        condensing = Text("strDiscPress", "Discharge pressure") + ": " + Shown(q::DischargePressure, units, c.condPressure);
    else
        condensing = Text("strCondensTemp", "Condensing temperature") + ": " + Shown(q::CondensingTemp, units, c.condTemp);
    report.text(0, TextAlign::Left, Q(condensing));
    report.textOnLine(3.5, TextAlign::Left,
                      Q(Text("lblSupply", "Supply") + " " +
                        (item.model != nullptr && item.model->supply != nullptr ? item.model->supply->name : "")));
    report.text(0, TextAlign::Left,
                Q(c.useSGR ? Text("strSuctRetTemp", "Suction gas return temperature") + ": " +
                                 Shown(q::CondensingTemp, units, c.suctionGasReturn)
                           : Text("strSuctSuperheat", "Suction superheat") + ": " +
                                 Shown(q::TemperatureDifference, units, c.superheat)));
    // The second fact on this line appears only in compressor mode: the gas cooler outlet when
    // transcritical, else the subcooling.
    if (mode == ActivityMode::Compressors)
        report.textOnLine(3.5, TextAlign::Left,
                          Q(transcritical ? Text("lblCoolGas", "Gas cooler outlet") + ": " +
                                                Shown(q::CondensingTemp, units, c.gasCoolerOutletTemp)
                                          : Text("strLiqSubcool", "Liquid subcooling") + ": " +
                                                Shown(q::TemperatureDifference, units, c.subcooling)));
    if (mode == ActivityMode::Compressors && c.advanced) {
        report.text(0, TextAlign::Left,
                    Q(Text("strSuctionLinePD", "Suction line pressure drop") + ": " +
                      Shown(q::TemperatureDifference, units, c.suctionLineDrop)));
        report.textOnLine(3.5, TextAlign::Left,
                          Q(Text("strDischargeLinePD", "Discharge line pressure drop") + ": " +
                            Shown(q::TemperatureDifference, units, c.dischargeLineDrop)));
    }
    report.skipLines(1);
    report.hLine(g.leftMargin, g.FrameRight(), report.line());
    report.moveDown(report.units(6));
    report.setFont(12);
    // Each page's header leaves the rows in a 12-point font with a line height of 1.2 times its
    // text height.
    report.setLineHeight(static_cast<int>(std::lround(1.2 * report.textHeight())));
}

// A text cut to `width` with an ellipsis.
QString Elided(Treport& report, const QString& text, int width) {
    // Measures with the painter's font on its own device, so the cut matches the output's
    // resolution.
    return QFontMetrics(report.painter().font(), report.painter().device()).elidedText(text, Qt::ElideRight, width);
}

// A caption in its column: on two lines when it is wider (the second cut to the column if need
// be).
std::vector<QString> CaptionLines(Treport& report, const std::string& caption, int width) {
    if (report.textWidth(Q(caption)) <= width) return {Q(caption)};
    std::vector<std::string> words =
        WrapWords(caption, width, [&report](std::string_view text) { return report.textWidth(Q(std::string(text))); });
    // One piece or none cannot be split, so the caption is cut on one line. Otherwise the first
    // piece is line one and every later piece is joined into line two, each cut to the width, so a
    // caption never takes more than two lines.
    if (words.size() <= 1) return {Elided(report, Q(caption), width)};
    std::string rest = words[1];
    for (std::size_t i = 2; i < words.size(); ++i) rest += " " + words[i];
    return {Elided(report, Q(words[0]), width), Elided(report, Q(rest), width)};
}

}  // namespace

void PaintCompareList(Treport& report, const TdataStore& store, const CompareRequest& request) {
    (void)store;
    const SelectionList& list = *request.list;
    const ActivityMode mode = list.mode();
    const UnitSystem units = list.unitSystem();
    const OperatingConditions& c = list.conditions();
    const bool unitMode = mode == ActivityMode::CondensingUnits;
    std::vector<const ListItem*> rated;
    // Only items with a model and a status of 0 or more are rated, taken in the list's display
    // order.
    for (const int index : list.order()) {
        const ListItem& item = list.items()[static_cast<std::size_t>(index)];
        if (item.model != nullptr && item.status() >= 0) rated.push_back(&item);
    }
    std::vector<QuantityCode> all;
    // Keeps the mode's report order, and only requested codes from 1 to 16.
    for (const QuantityCode code : ReportQuantityOrder(mode))
        if (request.quantities.count(code) && code >= 1 && code <= 16) all.push_back(code);
    // condensing units with more than four quantities: two passes, the second the last n div 2
    std::vector<std::vector<QuantityCode>> passes{all};
    // With 7 quantities, second is 3, so the first pass gets the first 4 and the second pass the
    // last 3. Each pass starts its own pages.
    if (unitMode && all.size() > 4) {
        const std::size_t second = all.size() / 2;
        passes = {std::vector<QuantityCode>(all.begin(), all.end() - static_cast<std::ptrdiff_t>(second)),
                  std::vector<QuantityCode>(all.end() - static_cast<std::ptrdiff_t>(second), all.end())};
    }
    const bool extraColumn = request.speedColumn || request.loadColumn;
    for (const std::vector<QuantityCode>& codes : passes) {
        report.newPage(ReportPageKind::CompareList);
        report.setFont(12);
        const ReportGrid& g = report.grid();
        const int pad = report.units(40);
        // the header names the first rated model's refrigerant and supply, else the list's first
        const ListItem* firstItem = !rated.empty()       ? rated.front()
                                    : list.order().empty() ? nullptr
                                                           : &list.items()[static_cast<std::size_t>(list.order().front())];
        // A default item stands in when the list is empty, so Header prints with no item
        // refrigerant and no supply.
        ListItem none;
        Header(report, list, firstItem != nullptr ? *firstItem : none);
        // column widths, once over all models
        const auto width = [&report](const std::string& text) { return report.textWidth(Q(text)); };
        // Name columns start at their caption width plus pad and grow to the widest rated name. In
        // condensing-unit mode the first column holds the unit and the second its compressor.
        int firstWidth = 0, modelWidth = width(Text("strCompressor", "Compressor")) + pad;
        if (unitMode) firstWidth = width(Text("strCondUnit", "Condensing Unit")) + pad;
        for (const ListItem* item : rated) {
            const auto* unit = dynamic_cast<const Tunit*>(item->model);
            if (unitMode) firstWidth = std::max(firstWidth, width(item->model->name) + pad);
            modelWidth = std::max(modelWidth, width(unitMode && unit ? unit->compressorName : item->model->name) + pad);
        }
        const int count = static_cast<int>(codes.size()) + (extraColumn ? 1 : 0);
        const int names = firstWidth + modelWidth;
        // This is each column's share of the page after the names, at least 1; every quantity
        // column and the extra column are capped at it.
        const int limit = count > 0 ? std::max(1, (g.pageWidth - names) / count) : 0;
        const std::string extraCaption = request.speedColumn ? QuantityHeading(q::Speed, units, mode, c)
                                                             : QuantityHeading(q::Load, units, mode, c);
        const int extraWidth = extraColumn ? std::min(limit, width(extraCaption) + pad) : 0;
        std::vector<int> widths;
        for (const QuantityCode code : codes) {
            // as wide as its caption, its unit (on the line below) and its values
            int w = std::max(width(QuantityHeading(code, units, mode, c)), width(UnitLabel(code, units)));
            for (const ListItem* item : rated)
                w = std::max(w, width(fmt::format("{:5.{}f}", RoundForDisplay(code, ToDisplay(code, units, item->result(code))) + 0.0,
                                                  Decimals(code))));
            widths.push_back(std::min(limit, w + pad));
        }
        int total = names + extraWidth;
        for (const int w : widths) total += w;
        // centred, but never left of the margin; names cut to what is left
        int left = std::max(g.leftMargin, (g.pageWidth - total) / 2);
        const int room = g.pageWidth - left - (total - names);
        const int nameScale = names > room && names > 0 ? room * 1000 / names : 1000;
        firstWidth = firstWidth * nameScale / 1000;
        modelWidth = modelWidth * nameScale / 1000;
        // captions (a wide one on two lines) and units
        std::vector<std::pair<int, std::vector<QString>>> captions;  // left edge, lines
        int x = left;
        if (unitMode) captions.push_back({x, CaptionLines(report, Text("strCondUnit", "Condensing Unit"), firstWidth)});
        x += firstWidth;
        captions.push_back({x, CaptionLines(report, Text("strCompressor", "Compressor"), modelWidth)});
        x += modelWidth;
        if (extraColumn) {
            captions.push_back({x, {Q(extraCaption)}});
            x += extraWidth;
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // Quantity captions get their column less half a pad, which keeps a gap to the next
            // column.
            captions.push_back({x, CaptionLines(report, QuantityHeading(codes[i], units, mode, c), widths[i] - pad / 2)});
            x += widths[i];
        }
        std::size_t captionLines = 1;
        for (const auto& [at, lines] : captions) captionLines = std::max(captionLines, lines.size());
        // The tallest caption sets how many lines the caption block takes; shorter captions leave
        // their later lines blank.
        for (std::size_t k = 0; k < captionLines; ++k) {
            for (const auto& [at, lines] : captions)
                if (k < lines.size()) report.textAt(at, report.line(), lines[k]);
            if (k + 1 < captionLines) report.skipLines(1);
        }
        report.skipLines(1);
        // Units are right-aligned pad short of each column's right edge, as the numbers are; only
        // the speed column gets a unit, Hz.
        x = left + firstWidth + modelWidth;
        if (extraColumn) {
            if (request.speedColumn) report.textAt(x + extraWidth - pad - report.textWidth("Hz"), report.line(), "Hz");
            x += extraWidth;
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const QString unitText = Q(UnitLabel(codes[i], units));
            report.textAt(x + widths[i] - pad - report.textWidth(unitText), report.line(), unitText);
            x += widths[i];
        }
        report.skipLines(1.5);
        // rows
        for (const ListItem* item : rated) {
            // A row that would reach the footer starts a new page that repeats the header block
            // for this row's item; the captions and the unit line are not repeated.
            if (report.line() + report.textHeight() + 3 > g.footerTop) {
                report.newPage(ReportPageKind::CompareList);
                report.setFont(12);
                Header(report, list, *item);
            }
            const TCModel& model = *item->model;
            const auto* unit = dynamic_cast<const Tunit*>(&model);
            x = left;
            if (unitMode) report.textAt(x, report.line(), Elided(report, Q(model.name), firstWidth - pad / 2));
            x += firstWidth;
            report.textAt(x, report.line(),
                          Elided(report, Q(unitMode && unit ? unit->compressorName : model.name), modelWidth - pad / 2));
            x += modelWidth;
            const auto number = [&](const std::string& text, int columnRight) {
                report.textAt(columnRight - pad - report.textWidth(Q(text)), report.line(), Q(text));
            };
            // The speed result is divided by 60 for variable-speed models and by 30 for
            // inverter-driven ones. A model that has neither, or no load control when load is
            // shown, leaves the cell blank, but x still moves past the column.
            if (extraColumn) {
                if (request.speedColumn && model.IsVariableSpeed())
                    number(fmt::format("{:5.1f}", item->result(q::Speed) / 60.0), x + extraWidth);
                else if (request.speedColumn && model.IsInverterDriven())
                    number(fmt::format("{:5.1f}", item->result(q::Speed) / 30.0), x + extraWidth);
                else if (request.loadColumn && model.HasLoadControl())
                    number(fmt::format("{:.0f}", item->result(q::Load)), x + extraWidth);
                x += extraWidth;
            }
            for (std::size_t i = 0; i < codes.size(); ++i) {
                const QuantityCode code = codes[i];
                number(fmt::format("{:5.{}f}", RoundForDisplay(code, ToDisplay(code, units, item->result(code))) + 0.0,
                                   Decimals(code)),
                       x + widths[i]);
                x += widths[i];
            }
            report.skipLines(1);
        }
    }
}

bool ReportCompareList(Treport& report, const TdataStore& store, const CompareRequest& request,
                       const std::filesystem::path& path, QPrinter* printer, const QPageSize& pageSize) {
    // With no printer, a PDF of pageSize is started, and finish writes it to path; the printer
    // case passes an empty path. Returns false when neither can start.
    const bool started = printer != nullptr ? report.beginPrinter(*printer) : report.beginPdf(pageSize);
    if (!started) return false;
    // Set before painting because Header reads the version label from the context.
    report.context().versionLabel = store.VersionLabel();
    PaintCompareList(report, store, request);
    return report.finish(printer != nullptr ? std::filesystem::path() : path, "Error writing ");
}

bool ReportCompareFile(const TdataStore& store, const CompareRequest& request, const std::filesystem::path& path,
                       std::string& error, const std::string& date) {
    CompareSheetOptions options;
    options.versionLabel = store.VersionLabel();
    // An empty date takes today's. The load column is dropped when the speed column is on, so the
    // file never holds both.
    options.date = date.empty() ? TodayText() : date;
    options.speedColumn = request.speedColumn;
    options.loadColumn = !request.speedColumn && request.loadColumn;
    const std::string text = CompareSheet(*request.list, store, request.quantities, options);
    // A workbook path gets one sheet named for the compare list; any other path gets the text
    // itself. On failure, error receives the full status text.
    const IoStatus status = IsWorkbookPath(path)
                                ? WriteWorkbook(path, {{Text("strCompareList", "Compare List"), text}})
                                : WriteFileSafely(path, text);
    if (!status) {
        error = status.FullText();
        return false;
    }
    return true;
}

IoStatus WriteSelectionListFile(const std::filesystem::path& path, const SelectionList& list,
                                const ListSheetHeader& header) {
    // The same split as the compare file: a workbook path gets one sheet, and any other path gets
    // the plain sheet file.
    if (!IsWorkbookPath(path)) return WriteSelectionListSheet(path, list, header);
    return WriteWorkbook(path, {{Text("tabSelList", "Selection List"), SelectionListSheet(list, header)}});
}

}  // namespace kelvra
