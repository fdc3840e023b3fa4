/*
 * Paints the pack, network and circuit-components reports onto a started Treport and exports each
 * one. Each Export function sets the report's version label, then either writes a spreadsheet text
 * sheet through the packs writers or calls Begin (printer or PDF), the matching Paint function,
 * and Finish. Framed pages register a page-end callback that breaks the frame at a page break.
 * That callback captures a local page object by reference, so it is cleared with setPageEnd({})
 * before that object goes out of scope. The pack painter evaluates every compressor at the
 * request's conditions after capturing each model's state in a ModelState kept until it returns.
 */
#include "pack_report.hpp"

#include <fmt/format.h>

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "circuit_picture.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "model.hpp"
#include "model_blocks.hpp"
#include "pack_sheets.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_quantities.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {

namespace q = quantity;
using sheet::Q;

// Converts to display units and appends the unit label. Adding 0.0 turns a negative zero into
// positive zero, so a converted -0.0 prints as "0.0" rather than "-0.0".
std::string Value(QuantityCode code, UnitSystem units, double value, int decimals = 1) {
    return fmt::format("{:.{}f} {}", ToDisplay(code, units, value) + 0.0, decimals, UnitLabel(code, units));
}
// Every temperature goes through the condensing-temperature quantity, so all temperatures share
// that quantity's conversion and label.
std::string Temperature(UnitSystem units, double value) {
    return Value(q::CondensingTemp, units, value);
}
// Superheat, subcooling and line drops go through the temperature-difference quantity rather than
// the temperature one, and take that quantity's conversion and label.
std::string Difference(UnitSystem units, double value) {
    return Value(q::TemperatureDifference, units, value);
}

// A printer target without a printer fails with the check-printer text, and the fail result is
// returned. Every other target opens a PDF; text files are handled by the callers before this is
// reached.
bool Begin(Treport& report, OutputTarget target, QPrinter* printer) {
    if (target == OutputTarget::Printer) {
        if (printer == nullptr) return report.fail(Text("strCheckPrinter", "Please check the printer and try again"));
        return report.beginPrinter(*printer);
    }
    return report.beginPdf();
}

bool Finish(Treport& report, OutputTarget target, const std::filesystem::path& path) {
    // For the printer an empty path is passed, so no file is named. For a PDF the path is given,
    // and "Error writing " is the failure message's prefix.
    return report.finish(target == OutputTarget::Printer ? std::filesystem::path() : path, "Error writing ");
}

// The pages' header line: version and web address at 8 points, the date bold at 12 points.
void VersionLine(Treport& report) {
    report.setFont(8);
    report.text(0, TextAlign::Left, Q(Text("strVersion", "Version") + " " + report.context().versionLabel));
    // textOnLine writes on the line just started by text, here at column 2.7, so version and web
    // address share one line.
    report.textOnLine(2.7, TextAlign::Left, Q(report.context().webAddress));
    report.setFont(12, true);
    report.textOnLine(4.5, TextAlign::Left, Q(report.dateText()));
    // Resets to regular weight so that the text after the date is not bold.
    report.setFont(12);
}

}  // namespace

// --- pack --------------------------------------------------------------------------------------

void PaintPackReport(Treport& report, const TdataStore& store, const PackReportRequest& request) {
    // request.pack must be non-null; ExportPack checks this before calling. An empty pack paints
    // nothing, not even a page.
    const packs::Tpack& pack = *request.pack;
    if (pack.empty()) return;
    const UnitSystem units = request.units;
    const OperatingConditions& c = request.conditions;
    const ActivityMode mode = request.mode;

    // every compressor at the pack's point; their results are given back at the end
    std::vector<std::unique_ptr<sheet::ModelState>> kept;
    for (const packs::PackEntry& entry : pack.entries()) {
        // Each model's state is captured before it is evaluated. The ModelState objects live in
        // kept until the function returns.
        kept.push_back(std::make_unique<sheet::ModelState>(*entry.model));
        entry.model->EvaluateGuarded(c, mode);
    }
    // front() is safe here because the empty pack returned above.
    const TCModel& first = *pack.entries().front().model;

    report.newPage(ReportPageKind::Other);
    // Clears any earlier page-end callback, so a break during the header draws no frame.
    report.setPageEnd({});
    VersionLine(report);
    const DealerDetails& d = report.context().dealer;
    report.text(0, TextAlign::Left, Q(d.salesman + "      " + d.company));
    std::string address = d.address1;
    // address1 always comes first. Other parts are appended only when non-empty; for example, with
    // address2 empty the result is "a1, a3, postcode".
    for (const std::string* part : {&d.address2, &d.address3, &d.postcode})
        if (!part->empty()) address += ", " + *part;
    report.text(0, TextAlign::Left, Q(address));
    // The phone line is written even when empty, so that the fax at column 3 has a line of its own
    // to sit on.
    report.text(0, TextAlign::Left, d.phone.empty() ? QString() : Q(Text("lblPhone", "Phone") + ": " + d.phone));
    if (!d.fax.empty()) report.textOnLine(3, TextAlign::Left, Q(Text("lblFax", "Fax") + ": " + d.fax));
    report.setFont(24, true, true);
    report.text(3, TextAlign::Centre, "Kelvra 7");
    report.setFont(12);
    report.skipLines(1);
    report.projectDetails();
    report.skipLines(1);

    report.setFont(12);
    report.setLineHeight(report.textHeight());
    sheet::FramedPage page(report, 3);
    page.setPreliminary(false);
    // When a page break falls inside the frame, the callback closes the frame on the old page. It
    // refers to page, so it must be cleared before page is destroyed, as done after endFrame.
    report.setPageEnd([&page]() { page.breakFrame(); });
    page.condition(Text("strREFRIGERANT", "REFRIGERANT"), first.refrigerant != nullptr ? first.refrigerant->DisplayName() : "");
    report.setFont(12, true);
    page.condition(Text("strOpConds", "Operating Conditions") + ": ", "");
    report.setFont(12);
    page.condition(Text("strEvapTemp", "Evaporating Temp") + ": ", Temperature(units, c.evapTemp));
    page.condition(Text("strCondensTemp", "Condensing temperature") + ": ", Temperature(units, c.condTemp));
    // Useful superheat appears only in advanced mode, and only when usefulAll is off.
    if (c.advanced && !c.usefulAll)
        page.condition(Text("strUsefulSH", "Useful superheat") + ": ", Difference(units, c.usefulSuperheat));
    page.condition(Text("strLiqSubcool", "Liquid subcooling") + ": ", Difference(units, c.subcooling));
    if (c.advanced) {
        page.condition(Text("strSuctionLinePD", "Suction line pressure drop") + ": ", Difference(units, c.suctionLineDrop));
        page.condition(Text("strDischargeLinePD", "Discharge line pressure drop") + ": ",
                       Difference(units, c.dischargeLineDrop));
    }
    // Exactly one of suction gas return temperature or suction superheat is shown, chosen by
    // useSGR.
    if (c.useSGR)
        page.condition(Text("strSuctRetTemp", "Suction gas return temperature") + " ", Temperature(units, c.suctionGasReturn));
    else
        page.condition(Text("strSuctSuperheat", "Suction superheat") + " ", Difference(units, c.superheat));
    report.skipLines(1);

    // Heat-pump compressors ask for heating capacity. Compressors in advanced mode ask for
    // evaporator capacity. Every other case, including plain compressors, uses the generic label.
    const std::string requirement = mode == ActivityMode::HeatPumpCompressors ? Text("strReqHeatCap", "Required heating capacity")
                                    : mode == ActivityMode::Compressors && c.advanced
                                        ? Text("strReqEvapCap", "Required evaporator capacity")
                                        : Text("strReqCap", "Required capacity");
    // required is in kW and is shown converted, with two decimals.
    page.bold(requirement + ": ", Value(q::CoolingCapacity, units, request.required, 2));
    // Only the first entry carries the "Compressors selected" label. Later entries get an empty
    // label, so they line up beneath it, for example "2 x A" then "1 x B".
    bool firstLine = true;
    for (const packs::PackEntry& entry : pack.entries()) {
        const std::string item = fmt::format("{} x {}", entry.count, entry.model->name);
        if (firstLine)
            page.condition(Text("strCompsSelected", "Compressors selected") + ": ", item);
        else
            page.condition("", item);
        firstLine = false;
    }
    report.skipLines(1);

    // the framed results: each compressor, then the pack's total
    page.room(4);
    page.beginFrame();
    report.setFont(12, true, true);
    report.text(3, TextAlign::Centre, Q(Text("strPerfSpecOpPoint", "Performance at the operating point")));
    if (first.supply != nullptr) report.text(3, TextAlign::Centre, Q(Text(first.supply->dataLabel, first.supply->dataLabel)));
    report.setFont(12);
    const std::vector<QuantityCode> order = ReportQuantityOrder(mode);
    double capacity = 0, power = 0;
    for (const packs::PackEntry& entry : pack.entries()) {
        const TCModel& model = *entry.model;
        // Totals weight each model by its count: 2 × 10 kW plus 1 × 5 kW gives 25 kW capacity.
        capacity += entry.count * model.Result(q::CoolingCapacity);
        power += entry.count * model.Result(q::PowerInput);
        report.skipLines(0.5);
        page.room(1);
        report.setFont(12, true);
        report.text(0.1, TextAlign::Left, Q(model.name));
        report.setFont(12);
        // Quantities are listed in the order ReportQuantityOrder gives for the mode.
        for (const QuantityCode code : order) {
            std::string label, value;
            model.FormatQuantity(code, units, label, 255, value, 255, c, mode);
            // A quantity the model gives no value for is skipped, with no empty line.
            if (value.empty()) continue;
            page.room(1);
            report.text(0.1, TextAlign::Left, Q(label));
            report.textOnLine(3, TextAlign::Left, Q(value));
        }
    }
    report.skipLines(0.5);
    page.room(3);
    report.setFont(12, true, true);
    report.text(3, TextAlign::Centre, Q(Text("strPackTotal", "Pack total")));
    report.setFont(12);
    report.text(0.1, TextAlign::Left, Q(Text("strRefrigCap", "Refrigeration capacity") + ":"));
    report.textOnLine(3, TextAlign::Left, Q(Value(q::CoolingCapacity, units, capacity, 2)));
    report.text(0.1, TextAlign::Left, Q(Text("litPower", "Power input") + ":"));
    report.textOnLine(3, TextAlign::Left,
                      Q(fmt::format("{:.2f} {}", ToDisplay(q::PowerInput, units, power) + 0.0, UnitLabel(q::PowerInput, units))));
    // COP is worked out from the display-unit values, not from the kW sums. Zero shown power gives
    // 0.00 instead of a division by zero. The heading is taken for the Compressors mode whatever
    // the request's mode.
    const double shownCapacity = ToDisplay(q::CoolingCapacity, units, capacity);
    const double shownPower = ToDisplay(q::PowerInput, units, power);
    report.text(0.1, TextAlign::Left, Q(QuantityHeading(q::COP, units, ActivityMode::Compressors, c) + ":"));
    report.textOnLine(3, TextAlign::Left, Q(fmt::format("{:.2f}", shownPower != 0 ? shownCapacity / shownPower : 0.0)));
    // a pack short of the requirement says so
    if (pack.total() < request.required) {
        report.setFont(12, true);
        report.text(0.1, TextAlign::Left, Q(Text("strPackShort", "The pack's capacity is below the required capacity")));
        report.setFont(12);
    }
    report.skipLines(0.5);
    page.endFrame();
    // Cleared here because the callback refers to page, which ends with this function.
    report.setPageEnd({});

    // a page of each compressor's data
    for (const packs::PackEntry& entry : pack.entries()) {
        report.newPage(ReportPageKind::Other);
        VersionLine(report);
        report.skipLines(1);
        report.projectDetails();
        report.skipLines(2);
        report.setFont(12, true, true);
        report.text(3, TextAlign::Centre, Q(entry.model->name));
        report.setFont(12);
        sheet::FramedPage dataPage(report, 3);
        // Same frame-breaking callback as above, bound to this loop's dataPage and cleared before
        // the next iteration destroys it.
        report.setPageEnd([&dataPage]() { dataPage.breakFrame(); });
        report.setFont(10);
        // Integer arithmetic: a text height of 13 gives a line height of 19.
        report.setLineHeight(report.textHeight() * 3 / 2);
        sheet::ModelDataBlocks(report, dataPage, store, *entry.model, false, 10);
        report.setPageEnd({});
    }
}

// A null pack always fails. An empty pack fails only for printer and PDF; the text file is written
// even when the pack is empty.
bool ExportPack(Treport& report, const TdataStore& store, const PackReportRequest& request, OutputTarget target,
                const std::filesystem::path& path, QPrinter* printer) {
    if (request.pack == nullptr || (request.pack->empty() && target != OutputTarget::TextFile))
        return report.fail(Text("strPackEmpty", "The pack holds no compressors"));
    // VersionLine prints this label on every pack page.
    report.context().versionLabel = store.VersionLabel();
    if (target == OutputTarget::TextFile) {
        packs::SheetTitle title;
        title.versionLabel = store.VersionLabel();
        title.date = report.dateText();
        const IoStatus status = packs::WritePackSheet(path, *request.pack, request.conditions, request.units, title);
        // IoStatus converts to true on success. Otherwise its message becomes the report's error,
        // and fail's result is returned.
        return status ? true : report.fail(status.message);
    }
    if (!Begin(report, target, printer)) return false;
    PaintPackReport(report, store, request);
    return Finish(report, target, path);
}

// --- network -----------------------------------------------------------------------------------

void PaintNetworkReport(Treport& report, const NetworkReportRequest& request) {
    const packs::TnetPack& n = request.network;
    const UnitSystem units = request.units;
    const OperatingConditions& c = request.conditions;
    report.newPage(ReportPageKind::Other);
    report.setPageEnd({});
    // Unlike the pack page, this page uses the report's own dealer header.
    report.dealerHeader();
    report.setFont(24, true, true);
    report.text(3, TextAlign::Centre, "Kelvra 7");
    report.setFont(12);
    report.skipLines(1);
    report.projectDetails();
    report.skipLines(1);
    report.text(3, TextAlign::Centre, Q(Text("frmNetwork", "Network Condensing Units")));
    report.text(3, TextAlign::Centre, Q(request.output.description));
    report.skipLines(1);
    // The frame's top sits half a line above the first framed text. Its other edges are drawn
    // after the text, once the bottom is known.
    const int frameTop = report.line() - report.grid().lineHeight / 2;
    // Writes the label at column x and the value at column 3 on the same line.
    const auto line = [&report](double x, const std::string& label, const std::string& value) {
        report.text(x, TextAlign::Left, Q(label));
        report.textOnLine(3, TextAlign::Left, Q(value));
    };
    // The refrigerant comes from the master unit only; without a master the field is left empty.
    const Trefrigerant* refrigerant = n.masterUnit != nullptr ? n.masterUnit->refrigerant : nullptr;
    line(0.1, Text("strREFRIGERANT", "REFRIGERANT"), refrigerant != nullptr ? refrigerant->DisplayName() : "");
    report.setFont(12, true);
    report.text(0.1, TextAlign::Left, Q(Text("strOpConds", "Operating Conditions") + ":"));
    report.setFont(12);
    line(0.1, Text("strEvapTemp", "Evaporating Temp"), Temperature(units, c.evapTemp));
    line(0.1, Text("strAmbtTemp", "Ambient temperature"), Temperature(units, c.ambientTemp));
    if (c.useSGR)
        line(0.1, Text("strSuctRetTemp", "Suction gas return temperature"), Temperature(units, c.suctionGasReturn));
    else
        line(0.1, Text("strSuctSuperheat", "Suction superheat"), Difference(units, c.superheat));
    // Unlike the pack page, useful superheat here depends only on usefulAll, not on the advanced
    // setting.
    if (!c.usefulAll) line(0.1, Text("strUsefulSH", "Useful superheat"), Difference(units, c.usefulSuperheat));
    line(0.1, Text("strReqCap", "Required capacity"), Value(q::CoolingCapacity, units, c.totalNetworkCapacity, 2));
    // Base load is listed only when it is enabled and positive.
    if (request.output.useBase && request.output.baseLoad > 0)
        line(0.1, Text("chkBaseLoad", "Base load"), Value(q::CoolingCapacity, units, request.output.baseLoad, 2));
    // When no unit object is attached, the stored master or slave name is used instead.
    line(0.1, Text("strMaster", "Master") + ":", "1 x " + (n.masterUnit != nullptr ? n.masterUnit->name : n.masterName));
    line(0.1, Text("strSlave", "Slave units") + ":",
         fmt::format("{} x {}", n.slaveCount, n.slaveUnit != nullptr ? n.slaveUnit->name : n.slaveName));
    report.skipLines(0.5);
    report.setFont(12, true, true);
    report.text(3, TextAlign::Centre, Q(Text("strPerfSpecOpPoint", "Performance at the operating point")));
    report.setFont(12);
    line(0.1, Text("strMaster", "Master") + " " + Text("litCapacity", "Cooling capacity"),
         Value(q::CoolingCapacity, units, n.masterCapacity, 2));
    line(0.1, Text("strBaseCap", "Base capacity"), Value(q::CoolingCapacity, units, n.baseStep, 2));
    line(0.1, Text("strSlave", "Slave units") + " " + Text("litCapacity", "Cooling capacity"),
         Value(q::CoolingCapacity, units, n.slaveCapacity, 2));
    line(0.1, Text("strQty", "Qty"), std::to_string(n.slaveCount));
    report.setFont(12, true);
    line(0.1, Text("strTotal", "Total"), Value(q::CoolingCapacity, units, n.total, 2));
    report.setFont(12);
    line(0.1, Text("strSteps", "Steps"), packs::StepsText(n.steps));
    line(0.1, Text("strAppRange", "Application range"), packs::ApplicationText(n.application));
    report.skipLines(0.5);
    const ReportGrid& g = report.grid();
    const int bottom = report.line();
    // Four lines of width 2 close the frame from frameTop down to the current line. Both positions
    // are taken on the page where drawing ends.
    report.hLine(g.leftMargin, g.FrameRight(), frameTop, 2);
    report.hLine(g.leftMargin, g.FrameRight(), bottom, 2);
    report.vLine(g.leftMargin, frameTop, bottom, 2);
    report.vLine(g.FrameRight(), frameTop, bottom, 2);
}

// There is no emptiness check here. Any network is written to text, or painted.
bool ExportNetwork(Treport& report, const TdataStore& store, const NetworkReportRequest& request,
                   OutputTarget target, const std::filesystem::path& path, QPrinter* printer) {
    report.context().versionLabel = store.VersionLabel();
    if (target == OutputTarget::TextFile) {
        packs::SheetTitle title;
        title.versionLabel = store.VersionLabel();
        title.date = report.dateText();
        const IoStatus status =
            packs::WriteNetworkSheet(path, request.network, request.conditions, request.units, request.output, title);
        return status ? true : report.fail(status.message);
    }
    if (!Begin(report, target, printer)) return false;
    PaintNetworkReport(report, request);
    return Finish(report, target, path);
}

// --- components --------------------------------------------------------------------------------

std::vector<ComponentsTableRow> ComponentsTableRows(const CircuitComponents& circuit) {
    std::vector<ComponentsTableRow> rows;
    const UnitSystem units = circuit.units;
    for (int p = 0; p < kComponentPositions; ++p) {
        const auto& choice = circuit.choices[static_cast<std::size_t>(p)];
        if (!choice) continue;
        const bool solenoid = kPositionKinds[static_cast<std::size_t>(p)] == 'S';
        ComponentsTableRow row;
        row.name = choice->valve->name;
        row.secondName = choice->valve->secondName;
        if (!solenoid) {
            row.capacity = DisplayValueText(q::CoolingCapacity, units, choice->capacity());
            row.loadRatio = DisplayValueText(q::LoadRatio, units, choice->loadRatio(circuit.capacity));
        }
        row.pressureDifference = DisplayValueText(q::PressureDifference, units, choice->pressureDifference());
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ComponentsTableNeedsNewPage(int spaceLeft, int lineHeight, int components) {
    // A non-positive line height never asks for a new page. Otherwise whole lines left are counted
    // by integer division: 300 space at height 40 gives 7 lines, so 3 components (needing 7) fit
    // and 4 components (needing 8) do not.
    if (lineHeight <= 0) return false;
    return spaceLeft / lineHeight < 4 + components;
}

void PaintComponentsReport(Treport& report, const ComponentsReportRequest& request) {
    const CircuitComponents& circuit = *request.circuit;
    const UnitSystem units = circuit.units;
    report.newPage(ReportPageKind::Other);
    report.setPageEnd({});
    report.setFont(10);
    report.setLineHeight(report.textHeight());
    // The header line has name and version on the left and the date right-aligned at column 6.
    report.text(0, TextAlign::Left, Q("Kelvra 7, " + report.context().versionLabel));
    report.textOnLine(6, TextAlign::Right, Q(report.dateText()));
    report.skipLines(3);

    // the circuit, its proportions kept, into the page width and the height left
    QImage picture = request.picture;
    // With no picture supplied, one is drawn at 2000 from the chosen valve names. Positions
    // without a choice keep empty names.
    if (picture.isNull()) {
        std::array<std::string, kCircuitPositions> chosen;
        for (int p = 0; p < kComponentPositions; ++p)
            if (const auto& choice = circuit.choices[static_cast<std::size_t>(p)]) chosen[static_cast<std::size_t>(p)] = choice->valve->name;
        picture = CircuitImage(2000, chosen);
    }
    const ReportGrid& g = report.grid();
    // The area is the width between the two margins, and the height left under the current line
    // less twice the first-line offset.
    const int areaWidth = g.pageWidth - 2 * g.leftMargin;
    const int areaHeight = g.pageHeight - 2 * g.firstLine - report.line();
    QRect target;
    // With no image, or no room left, nothing is drawn, and the current line stays where it was.
    if (!picture.isNull() && areaWidth > 0 && areaHeight > 0) {
        const double areaAspect = static_cast<double>(areaWidth) / areaHeight;
        const double imageAspect = static_cast<double>(picture.width()) / picture.height();
        // limit the height so that the table below has room: at most half the page
        const int maxHeight = std::min(areaHeight, g.pageHeight / 2);
        // Fits by height when the area is wider than the picture at maxHeight; otherwise fits by
        // width. Example: a 1800 × 2400 area on a 3000-high page gives maxHeight 1500. A square
        // image (1.2 > 1) gets 1500 × 1500, centred 150 in. An image of aspect 2 gets 1800 × 900.
        if (static_cast<double>(areaWidth) / maxHeight > imageAspect || areaAspect > imageAspect) {
            const int h = std::min(maxHeight, areaHeight);
            const int w = static_cast<int>(std::lround(h * imageAspect));
            target = QRect(g.leftMargin + (areaWidth - w) / 2, report.line(), w, h);
        } else {
            // In this branch areaWidth / imageAspect is never above maxHeight, so the picture
            // still leaves the table its room.
            const int h = static_cast<int>(std::lround(areaWidth / imageAspect));
            target = QRect(g.leftMargin, report.line(), areaWidth, h);
        }
        report.painter().drawImage(target, picture);
        // Text continues from the picture's bottom edge.
        report.setLine(target.bottom());
    }
    report.moveDown(2 * report.textHeight());
    report.text(0, TextAlign::Left, Q(request.text));
    // Capacity is converted, rounded for display and printed with the quantity's own decimals.
    // Adding 0.0 avoids printing a negative zero.
    const std::string required = fmt::format("{} {:.{}f} {}", Text("strReqCap", "Required capacity"),
                                             RoundForDisplay(q::CoolingCapacity, ToDisplay(q::CoolingCapacity, units, circuit.capacity)) + 0.0,
                                             Decimals(q::CoolingCapacity), UnitLabel(q::CoolingCapacity, units));
    report.textOnLine(6, TextAlign::Right, Q(required));
    report.moveDown(2 * report.textHeight());

    const std::vector<ComponentsTableRow> rows = ComponentsTableRows(circuit);
    // The space left is measured down to the footer's top.
    if (ComponentsTableNeedsNewPage(g.footerTop - report.line(), report.grid().lineHeight, static_cast<int>(rows.size()))) {
        report.newPage(ReportPageKind::Other);
        // After the new page the font and line height are set again for the table.
        report.setFont(10);
        report.setLineHeight(report.textHeight());
    }
    // columns: name, second name, then the three numbers right-aligned
    const std::string captions[5] = {Text("strComponent", "Component"), Text("strOrifice", "Orifice"),
                                     QuantityHeading(q::CoolingCapacity, units, ActivityMode::ExpansionValves, circuit.conditions),
                                     QuantityHeading(q::PressureDifference, units, ActivityMode::ExpansionValves, circuit.conditions),
                                     QuantityHeading(q::LoadRatio, units, ActivityMode::ExpansionValves, circuit.conditions)};
    report.setFont(8, true);
    std::array<int, 5> widths{};
    // Caption widths are measured in 8-point bold. Cell widths are measured in 10 point. Each
    // column takes the widest of its texts.
    for (int i = 0; i < 5; ++i) widths[static_cast<std::size_t>(i)] = report.textWidth(Q(captions[i]));
    report.setFont(10);
    for (const ComponentsTableRow& row : rows) {
        const std::string* cells[5] = {&row.name, &row.secondName, &row.capacity, &row.pressureDifference, &row.loadRatio};
        for (int i = 0; i < 5; ++i)
            widths[static_cast<std::size_t>(i)] = std::max(widths[static_cast<std::size_t>(i)], report.textWidth(Q(*cells[i])));
    }
    // Five columns have four gaps, each three W's wide.
    int gap = report.textWidth("WWW");
    int total = 4 * gap;
    for (const int w : widths) total += w;
    // Example: total 2400 in an area of 1800 gives a factor of 0.75. Widths and gaps are
    // truncated, so the table ends no wider than the area.
    if (total > areaWidth && total > 0) {
        // the columns and the gaps between them shrink evenly to the page width
        const double shrink = static_cast<double>(areaWidth) / total;
        for (int& w : widths) w = static_cast<int>(w * shrink);
        gap = static_cast<int>(gap * shrink);
    }
    // Left edges are cumulative: each column starts one width and one gap after the previous one.
    std::array<int, 5> left{};
    int x = g.leftMargin;
    for (int i = 0; i < 5; ++i) {
        left[static_cast<std::size_t>(i)] = x;
        x += widths[static_cast<std::size_t>(i)] + gap;
    }
    // Right-aligned text ends at its column's right edge. The text is measured in the font in use
    // at the call.
    const auto cell = [&](int column, const std::string& text, bool right) {
        const int w = report.textWidth(Q(text));
        const int at = right ? left[static_cast<std::size_t>(column)] + widths[static_cast<std::size_t>(column)] - w
                             : left[static_cast<std::size_t>(column)];
        report.textAt(at, report.line(), Q(text));
    };
    report.setFont(8, true);
    // The two name columns are left-aligned; the three number columns are right-aligned.
    for (int i = 0; i < 5; ++i) cell(i, captions[i], i >= 2);
    report.moveDown(report.textHeight());
    // A second caption row gives the units under the number columns, with load ratio in percent.
    cell(2, UnitLabel(q::CoolingCapacity, units), true);
    cell(3, UnitLabel(q::PressureDifference, units), true);
    cell(4, "%", true);
    report.moveDown(report.textHeight());
    report.setFont(10);
    // Half a line separates the captions from the rows.
    report.moveDown(report.textHeight() / 2);
    for (const ComponentsTableRow& row : rows) {
        cell(0, row.name, false);
        cell(1, row.secondName, false);
        cell(2, row.capacity, true);
        cell(3, row.pressureDifference, true);
        cell(4, row.loadRatio, true);
        report.moveDown(report.textHeight());
    }
}

// A null circuit fails, and so does any text-file target, since the components report has no text
// sheet.
bool ExportComponents(Treport& report, const TdataStore& store, const ComponentsReportRequest& request,
                      OutputTarget target, const std::filesystem::path& path, QPrinter* printer) {
    if (request.circuit == nullptr || target == OutputTarget::TextFile)
        return report.fail(Text("strNoOutput", "Nothing to write"));
    report.context().versionLabel = store.VersionLabel();
    if (!Begin(report, target, printer)) return false;
    PaintComponentsReport(report, request);
    return Finish(report, target, path);
}

}  // namespace kelvra
