#include "model_report.hpp"

#include <fmt/format.h>

#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "heat_pump.hpp"
#include "language_texts.hpp"
#include "liquid_subcooling.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "result_rows.hpp"
#include "unit.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {

namespace q = quantity;
using sheet::Q;

enum class Layout { Compressor, Unit, Controls, HeatPump };

Layout LayoutOf(ActivityMode mode) {
    switch (mode) {
        case ActivityMode::Compressors:
        case ActivityMode::HeatPumpCompressors: return Layout::Compressor;
        case ActivityMode::CondensingUnits: return Layout::Unit;
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps: return Layout::HeatPump;
        default: return Layout::Controls;
    }
}

// A value with one decimal and its unit.
std::string Value(QuantityCode code, UnitSystem units, double value) {
    return fmt::format("{:.1f} {}", ToDisplay(code, units, value) + 0.0, UnitLabel(code, units));
}

std::string Temperature(UnitSystem units, double value) {
    return Value(q::CondensingTemp, units, value);
}

std::string Difference(UnitSystem units, double value) {
    return Value(q::TemperatureDifference, units, value);
}

class Page {
  public:
    Page(Treport& report, double valueX) : r_(report), valueX_(valueX) {}

    // A condition line: label at the left, value at the value column.
    void condition(const std::string& label, const std::string& value) {
        room(1);
        r_.text(0, TextAlign::Left, Q(label));
        r_.textOnLine(valueX_, TextAlign::Left, Q(value));
    }
    void bold(const std::string& label, const std::string& value) {
        r_.setFont(12, true);
        condition(label, value);
        r_.setFont(12);
    }

    // Room for `lines` more lines: else a new page, with the watermark of preliminary data, an
    // open frame closed on the page left and going on at the top of the new one.
    void room(double lines) {
        r_.ensureRoom(lines, [this]() {
            if (preliminary_) r_.watermark();
            if (open_) frameTop_ = r_.line() - r_.grid().lineHeight / 2;
        });
    }
    void setPreliminary(bool preliminary) { preliminary_ = preliminary; }

    // A framed block: the frame's top half a line above the current line.
    void beginFrame() {
        frameTop_ = r_.line() - r_.grid().lineHeight / 2;
        open_ = true;
    }
    void endFrame() {
        if (!open_) return;
        open_ = false;
        drawFrame(r_.line());
    }
    // The part of an open frame on a page that ends (the report's page end).
    void breakFrame() {
        if (open_) drawFrame(r_.line());
    }

  private:
    void drawFrame(int bottom) {
        const ReportGrid& g = r_.grid();
        if (bottom <= frameTop_) return;
        r_.hLine(g.leftMargin, g.FrameRight(), frameTop_, 2);
        r_.hLine(g.leftMargin, g.FrameRight(), bottom, 2);
        r_.vLine(g.leftMargin, frameTop_, bottom, 2);
        r_.vLine(g.FrameRight(), frameTop_, bottom, 2);
    }

    Treport& r_;
    double valueX_;
    int frameTop_ = 0;
    bool open_ = false;
    bool preliminary_ = false;
};

// The running state of the heading line: speed or the supply's data label, and a load step.
std::string RunningLabel(const TCModel& model) {
    std::string text;
    if (model.IsVariableSpeed() && model.Speed() != 3000)
        text = QuantityHeading(q::Speed, UnitSystem::SI, ActivityMode::Compressors, {}) +
               fmt::format(" {:.0f} Hz", model.Speed() / 60.0);
    else if (model.IsInverterDriven() && model.Speed() != 1500)
        text = QuantityHeading(q::Speed, UnitSystem::SI, ActivityMode::Compressors, {}) +
               fmt::format(" {:.0f} Hz", model.Speed() / 30.0);
    else if (model.supply != nullptr)
        text = Text(model.supply->dataLabel, model.supply->dataLabel);
    if (model.HasLoadControl() && model.Load() != 100)
        text += fmt::format(", {} {}", model.Load(), Text("litLoad", "Load"));
    return text;
}

// The technical items of a model in a framed block: short items two to a line, long ones alone.
void TechnicalBlock(Treport& report, Page& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items) {
    if (items.empty()) return;
    std::vector<std::string> texts;
    for (const auto& [caption, text] : items) texts.push_back(caption + " " + text);
    const int narrow = static_cast<int>(std::lround(report.grid().columnUnit * 1.8));
    std::vector<std::string> shortItems, longItems;
    for (const std::string& t : texts) (report.textWidth(Q(t)) > narrow ? longItems : shortItems).push_back(t);
    page.room(static_cast<double>((shortItems.size() + 1) / 2 + longItems.size()) + 3);
    page.beginFrame();
    report.setFont(12, true, true);
    report.text(3, TextAlign::Centre, Q(heading));
    report.setFont(12);
    for (std::size_t i = 0; i < shortItems.size(); i += 2) {
        report.text(0.1, TextAlign::Left, Q(shortItems[i]));
        if (i + 1 < shortItems.size()) report.textOnLine(3, TextAlign::Left, Q(shortItems[i + 1]));
    }
    for (const std::string& t : longItems) report.text(0.1, TextAlign::Left, Q(t));
    report.skipLines(1);
    page.endFrame();
}

void AccessoryBlock(Treport& report, Page& page, const std::string& heading,
                    const std::vector<std::pair<std::string, std::string>>& items, bool framed, double textX,
                    bool wrap) {
    if (items.empty()) return;
    page.room(static_cast<double>(items.size()) + 4);
    if (framed) page.beginFrame();
    report.setFont(12, true, framed);
    report.text(3, TextAlign::Centre, Q(heading));
    report.setFont(12);
    for (const auto& [caption, text] : items) {
        std::vector<std::string> lines{text};
        if (wrap)
            lines = WrapWords(text, report.grid().columnUnit * 4,
                              [&report](std::string_view t) { return report.textWidth(Q(std::string(t))); });
        if (lines.empty()) continue;
        page.room(static_cast<double>(lines.size()));
        report.text(0.1, TextAlign::Left, Q(caption));
        report.textOnLine(textX, TextAlign::Left, Q(lines.front()));
        for (std::size_t i = 1; i < lines.size(); ++i) report.text(textX + 0.1, TextAlign::Left, Q(lines[i]));
    }
    report.skipLines(1);
    if (framed) page.endFrame();
}

}  // namespace

void PaintModelReport(Treport& report, const TdataStore& store, const ModelReportRequest& request) {
    TCModel& model = *request.model;
    const Layout layout = LayoutOf(request.mode);
    const UnitSystem units = request.units;
    const OperatingConditions& c = request.conditions;
    sheet::ModelState kept(model);
    model.Evaluate(c, request.mode);
    const bool transcritical = IsTranscriticalPoint(model.refrigerant, c);
    // a condensing unit and a heat pump have the preliminary data of their compressor
    const auto* unitModel = dynamic_cast<const Tunit*>(&model);
    const auto* pumpModel = dynamic_cast<const THeatPump*>(&model);
    const TCModel* rated = unitModel != nullptr && unitModel->compressor != nullptr   ? unitModel->compressor
                           : pumpModel != nullptr && pumpModel->compressor != nullptr ? pumpModel->compressor
                                                                                      : &model;
    const bool preliminary = layout != Layout::Controls && rated->FirstOptionFlag();

    report.newPage(ReportPageKind::Other);
    if (preliminary) report.watermark();
    report.setPageEnd({});
    report.dealerHeader();
    report.setFont(24, true, true);
    report.text(3, TextAlign::Centre, "Kelvra 7");
    report.setFont(12);
    report.skipLines(1);
    if (request.projectDetails) report.projectDetails();
    report.skipLines(1);
    report.text(0, TextAlign::Left, Q(Text("strREFRIGERANT", "REFRIGERANT")));
    report.textOnLine(3, TextAlign::Left, Q(model.refrigerant != nullptr ? model.refrigerant->DisplayName() : ""));
    report.setFont(12, true);
    report.text(0, TextAlign::Left, Q(Text("strOpConds", "Operating Conditions") + (layout == Layout::Unit ? ":" : ": ")));
    report.setFont(12);
    report.setLineHeight(report.textHeight());
    Page page(report, layout == Layout::Controls ? 4 : 3);
    page.setPreliminary(preliminary);
    report.setPageEnd([&page]() { page.breakFrame(); });

    // conditions and requirement
    const std::string required = fmt::format("{:.2f} {}", ToDisplay(q::CoolingCapacity, units, c.capacity) + 0.0,
                                             UnitLabel(q::CoolingCapacity, units));
    const auto* unit = dynamic_cast<const Tunit*>(&model);
    const auto* pump = dynamic_cast<const THeatPump*>(&model);
    const TComp* compressor = unit != nullptr ? unit->compressor : dynamic_cast<const TComp*>(&model);
    const auto suction = [&]() {
        if (c.useSGR)
            page.condition(Text("strSuctRetTemp", "Suction gas return temperature") + ": ", Temperature(units, c.suctionGasReturn));
        else
            page.condition(Text("strSuctSuperheat", "Suction superheat") + ": ", Difference(units, c.superheat));
    };
    switch (layout) {
        case Layout::Compressor: {
            page.condition(Text("strEvapTemp", "Evaporating Temp") + ": ", Temperature(units, c.evapTemp));
            if (transcritical)
                page.condition(Text("strDiscPress", "Discharge pressure") + ": ",
                               Value(q::DischargePressure, units, c.condPressure));
            else
                page.condition(Text("strCondensTemp", "Condensing temperature") + ": ", Temperature(units, c.condTemp));
            if (c.advanced) {
                page.condition(Text("strUsefulSH", "Useful superheat") + ": ", Difference(units, c.usefulSuperheat));
                page.condition(Text("strSuctionLinePD", "Suction line pressure drop") + ": ",
                               Difference(units, c.suctionLineDrop));
                page.condition(Text("strDischargeLinePD", "Discharge line pressure drop") + ": ",
                               Difference(units, c.dischargeLineDrop));
                report.skipLines(1);
            }
            // the subcooling at the compressor's discharge pressure (past the discharge line's drop)
            const double subcooling = c.advanced ? c.compSubcooling : c.subcooling;
            const LiquidSubcoolingText liquid = LiquidSubcooling(compressor, subcooling, units);
            if (liquid.included)
                page.condition(liquid.label, liquid.value);
            else if (transcritical)
                page.condition(Text("lblCoolGas", "Gas cooler outlet") + ": ", Temperature(units, c.gasCoolerOutletTemp));
            else
                page.condition(liquid.label + ": ", Difference(units, subcooling));
            suction();
            report.skipLines(1);
            const std::string requirement = request.mode == ActivityMode::HeatPumpCompressors
                                                ? Text("strReqHeatCap", "Required heating capacity")
                                            : c.advanced ? Text("strReqEvapCap", "Required evaporator capacity")
                                                         : Text("strReqCap", "Required capacity");
            page.bold(requirement + ": ", required);
            page.condition(Text("strCompSelected", "Compressor selected") + ": ", model.name);
            break;
        }
        case Layout::Unit:
            page.condition(Text("strEvapTemp", "Evaporating Temp") + ": ", Temperature(units, c.evapTemp));
            page.condition(Text("strAmbtTemp", "Ambient temperature") + ": ", Temperature(units, c.ambientTemp));
            suction();
            if (c.advanced)
                page.condition(Text("strUsefulSH", "Useful superheat") + ": ", Difference(units, c.usefulSuperheat));
            report.skipLines(1);
            page.bold(Text("strReqCap", "Required capacity") + ":  ", required);
            page.condition(Text("strCondUnitSelected", "Condensing unit selected") + ":", model.name);
            break;
        case Layout::Controls:
            page.condition(Text("strEvapTemp", "Evaporating Temp"), Temperature(units, c.evapTemp));
            page.condition(Text("strCondensTemp", "Condensing temperature"), Temperature(units, c.condTemp));
            page.condition(Text("lblTotLiq", "Total Liquid Subcooling at Valve Inlet"), Difference(units, c.subcooling));
            if (request.mode == ActivityMode::SolenoidValves)
                page.condition(Text("strReqCap", "Required capacity"), required);
            else
                page.condition(Text("lblSysPD", "System pressure difference"),
                               fmt::format("{:.2f} {}", ToDisplay(q::PressureDifference, units, c.ordaSystemDrop) + 0.0,
                                           UnitLabel(q::PressureDifference, units)));
            report.skipLines(1);
            page.bold(Text("strReqCap", "Required capacity") + ": ", required);
            page.condition(Text("strValveSelected", "Selected valve") + ": ", model.name);
            if (const auto* valve = dynamic_cast<const Tvalve*>(&model); valve != nullptr && !valve->secondName.empty())
                page.condition(Text("strOrifice", "Orifice") + ": ", valve->secondName);
            report.skipLines(1);
            break;
        case Layout::HeatPump:
            page.condition(request.mode == ActivityMode::BrineWaterHeatPumps ? Text("strBrineInlet", "Brine inlet temperature")
                                                                              : Text("strAirOn", "Air on temperature"),
                           Temperature(units, c.sourceInletTemp));
            page.condition(Text("strWaterOut", "Water outlet temperature"), Temperature(units, c.waterOutletTemp));
            if (pump != nullptr) {
                page.condition(Text("strLiqSubcool", "Liquid subcooling"), Difference(units, pump->subcooling));
                page.condition(Text("strSuctSuperheat", "Suction superheat"), Difference(units, pump->superheat));
            }
            report.skipLines(1);
            page.bold(Text("strReqHeatCap", "Required heating capacity") + ": ", required);
            page.condition(Text("strHPSelected", "Heatpump selected") + ": ", model.name);
            if (pump != nullptr && pump->compressor != nullptr)
                page.condition(Text("strCompressor", "Compressor") + ": ", pump->compressor->name);
            break;
    }
    // the controls' block ends with a blank line of its own; the others keep half a line from
    // the frame
    report.skipLines(layout == Layout::Controls ? 1 : 1.5);

    // the results, framed: the Summary's own rows of the chosen quantities
    page.beginFrame();
    report.setFont(12, true, true);
    report.text(3, TextAlign::Centre,
                Q(c.advanced && layout != Layout::Controls ? Text("strSysPerfSpecOpPoin", "System performance at the operating point")
                                                           : Text("strPerfSpecOpPoint", "Performance at the operating point")));
    std::string running = layout == Layout::Controls ? std::string() : RunningLabel(model);
    if (pump != nullptr && pump->compressor != nullptr && pump->compressor->supply != nullptr)
        running = Text(pump->compressor->supply->dataLabel, pump->compressor->supply->dataLabel);
    report.text(3, TextAlign::Centre, Q(model.name + (running.empty() ? "" : " " + running)));
    report.setFont(12);
    report.skipLines(1);
    const std::vector<ResultRow> rows = SummaryRows(&model, c, request.mode, units, transcritical);
    const bool filtered = layout == Layout::Compressor || layout == Layout::Unit;
    // the rows after the operating point and the names
    bool results = false;
    for (const ResultRow& row : rows) {
        if (!results) {
            results = row.code != 0 || row.label.empty() || row.heading;
            if (!results) continue;
        }
        if (row.code != 0 && filtered && !request.quantities.count(row.code)) continue;
        page.room(1);
        if (row.heading) {
            report.setFont(12, true);
            report.text(0.1, TextAlign::Left, Q(row.label));
            report.setFont(12);
            continue;
        }
        report.text(0.1, TextAlign::Left, Q(row.label.empty() ? row.value : row.label));
        if (!row.label.empty()) report.textOnLine(layout == Layout::Unit ? 3 : 4, TextAlign::Left, Q(row.value));
    }
    if (layout != Layout::Unit && model.Status() == 1)
        report.text(0.1, TextAlign::Left, Q(Text("strOilCap", "Oil cooling or additional cooling required")));
    report.skipLines(1);
    page.endFrame();

    // technical data and accessories
    if (layout == Layout::Compressor || layout == Layout::Unit) {
        std::string supply = model.supply != nullptr ? model.supply->name : std::string();
        while (!supply.empty() && supply.back() == ' ') supply.pop_back();
        const bool unitLayout = layout == Layout::Unit;
        report.skipLines(1);
        TechnicalBlock(report, page,
                       unitLayout ? Text("strCondUnitMechData", "Condensing Unit Mechanical Data")
                                  : Text("strCompMechPhysData", "COMPRESSOR MECHANICAL AND PHYSICAL DATA"),
                       sheet::Items(store, model, 'M'));
        TechnicalBlock(report, page,
                       (unitLayout ? Text("strCondUnitElecData", "Condensing Unit Electrical Data")
                                   : Text("strCompElecData", "COMPRESSOR ELECTRICAL DATA")) +
                           " (" + supply + ")",
                       sheet::Items(store, model, 'E'));
        std::string included = Text("strIncluded", "Included"), optional = Text("strOptional", "Optional");
        for (char& ch : included) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (char& ch : optional) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string accessories = Text("strAccessoriesCAPS", "ACCESSORIES");
        AccessoryBlock(report, page, accessories + " " + included, sheet::Items(store, model, 'I'), !unitLayout,
                       unitLayout ? 2 : 3, false);
        AccessoryBlock(report, page, accessories + " " + optional, sheet::Items(store, model, 'O'), !unitLayout,
                       unitLayout ? 2 : 3, unitLayout);
        if (unitLayout) {
            report.skipLines(2);
            report.frameLine(2);
        }
    }
    report.setPageEnd({});
}

bool ReportModel(Treport& report, const TdataStore& store, const ModelReportRequest& request,
                 const std::filesystem::path& path, QPrinter* printer, const QPageSize& pageSize) {
    const bool started = printer != nullptr ? report.beginPrinter(*printer) : report.beginPdf(pageSize);
    if (!started) return false;
    report.context().versionLabel = store.VersionLabel();
    PaintModelReport(report, store, request);
    return report.finish(printer != nullptr ? std::filesystem::path() : path, "Error writing ");
}

}  // namespace kelvra
