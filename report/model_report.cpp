/*
 * Paints the one-model report. It evaluates the model at the request's conditions, then draws a
 * header, a block of condition lines and a framed block of summary results. Compressors and
 * condensing units add their technical data and accessories after that. The layout derived from
 * the mode decides which condition lines appear and where the values sit. One FramedPage, hooked
 * to the report's page end, carries frames and the watermark across page breaks. ReportModel opens
 * a printer or PDF output, sets the version label, paints and finishes.
 */
#include "model_report.hpp"

#include <fmt/format.h>

#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "model_blocks.hpp"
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

// Heat-pump compressors share the compressor layout. Every mode not listed falls to the controls
// layout.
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
    // Adding 0.0 turns a negative zero into positive zero, so an exact zero never prints as
    // "-0.0".
    return fmt::format("{:.1f} {}", ToDisplay(code, units, value) + 0.0, UnitLabel(code, units));
}

std::string Temperature(UnitSystem units, double value) {
    // Absolute temperatures are converted with the condensing-temperature quantity's unit.
    return Value(q::CondensingTemp, units, value);
}

std::string Difference(UnitSystem units, double value) {
    return Value(q::TemperatureDifference, units, value);
}

// The running state of the heading line: speed or the supply's data label, and a load step.
std::string RunningLabel(const TCModel& model) {
    std::string text;
    // A frequency shows only away from the nominal speed. Variable-speed models divide by 60 (3600
    // gives 60 Hz) and inverter models by 30 (1800 gives 60 Hz). Otherwise the label is the
    // supply's data label, translated with itself as the fallback.
    if (model.IsVariableSpeed() && model.Speed() != 3000)
        text = QuantityHeading(q::Speed, UnitSystem::SI, ActivityMode::Compressors, {}) +
               fmt::format(" {:.0f} Hz", model.Speed() / 60.0);
    else if (model.IsInverterDriven() && model.Speed() != 1500)
        text = QuantityHeading(q::Speed, UnitSystem::SI, ActivityMode::Compressors, {}) +
               fmt::format(" {:.0f} Hz", model.Speed() / 30.0);
    else if (model.supply != nullptr)
        text = Text(model.supply->dataLabel, model.supply->dataLabel);
    // A load other than 100 is appended, for example 75 gives ", 75 Load".
    if (model.HasLoadControl() && model.Load() != 100)
        text += fmt::format(", {} {}", model.Load(), Text("litLoad", "Load"));
    return text;
}

}  // namespace

void PaintModelReport(Treport& report, const TdataStore& store, const ModelReportRequest& request) {
    TCModel& model = *request.model;
    const Layout layout = LayoutOf(request.mode);
    const UnitSystem units = request.units;
    const OperatingConditions& c = request.conditions;
    sheet::ModelState kept(model);
    // Evaluated before anything is painted, so the summary rows and Status below read results for
    // these conditions.
    model.Evaluate(c, request.mode);
    const bool transcritical = IsTranscriticalPoint(model.refrigerant, c);
    // a condensing unit and a heat pump have the preliminary data of their compressor
    const auto* unitModel = dynamic_cast<const Tunit*>(&model);
    const auto* pumpModel = dynamic_cast<const THeatPump*>(&model);
    // The preliminary flag comes from the compressor inside a unit or heat pump, else from the
    // model itself. The controls layout never shows it.
    const TCModel* rated = unitModel != nullptr && unitModel->compressor != nullptr   ? unitModel->compressor
                           : pumpModel != nullptr && pumpModel->compressor != nullptr ? pumpModel->compressor
                                                                                      : &model;
    const bool preliminary = layout != Layout::Controls && rated->FirstOptionFlag();

    report.newPage(ReportPageKind::Other);
    if (preliminary) report.watermark();
    // No page-end hook runs for the header. The hook set below captures the local page by
    // reference, which is why it is cleared again at the end.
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
    // Controls put values at column 4; the other layouts put them at 3.
    sheet::FramedPage page(report, layout == Layout::Controls ? 4 : 3);
    page.setPreliminary(preliminary);
    report.setPageEnd([&page]() { page.breakFrame(); });

    // conditions and requirement
    const std::string required = fmt::format("{:.2f} {}", ToDisplay(q::CoolingCapacity, units, c.capacity) + 0.0,
                                             UnitLabel(q::CoolingCapacity, units));
    const auto* unit = dynamic_cast<const Tunit*>(&model);
    const auto* pump = dynamic_cast<const THeatPump*>(&model);
    // A unit gives its compressor; any other model gives itself when it is a TComp, else null.
    const TComp* compressor = unit != nullptr ? unit->compressor : dynamic_cast<const TComp*>(&model);
    // The suction line shows the return gas temperature when the conditions use it, else the
    // superheat.
    const auto suction = [&]() {
        if (c.useSGR)
            page.condition(Text("strSuctRetTemp", "Suction gas return temperature") + ": ", Temperature(units, c.suctionGasReturn));
        else
            page.condition(Text("strSuctSuperheat", "Suction superheat") + ": ", Difference(units, c.superheat));
    };
    switch (layout) {
        case Layout::Compressor: {
            page.condition(Text("strEvapTemp", "Evaporating Temp") + ": ", Temperature(units, c.evapTemp));
            // At a transcritical point the discharge pressure replaces the condensing temperature.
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
            // When subcooling is marked as included, its label and value print as given, with no
            // colon added. A transcritical point shows the gas cooler outlet instead of a
            // difference.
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
            // Controls labels get no colon because the value column sits further right at 4.
            page.condition(Text("strEvapTemp", "Evaporating Temp"), Temperature(units, c.evapTemp));
            page.condition(Text("strCondensTemp", "Condensing temperature"), Temperature(units, c.condTemp));
            page.condition(Text("lblTotLiq", "Total Liquid Subcooling at Valve Inlet"), Difference(units, c.subcooling));
            // Solenoid valves show the required capacity here; other controls show the system
            // pressure difference with two decimals.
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
            // Subcooling and superheat come from the heat pump object, not from the conditions.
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
    // A heat pump replaces the running label with its compressor's supply data label.
    if (pump != nullptr && pump->compressor != nullptr && pump->compressor->supply != nullptr)
        running = Text(pump->compressor->supply->dataLabel, pump->compressor->supply->dataLabel);
    report.text(3, TextAlign::Centre, Q(model.name + (running.empty() ? "" : " " + running)));
    report.setFont(12);
    report.skipLines(1);
    const std::vector<ResultRow> rows = SummaryRows(&model, c, request.mode, units, transcritical);
    const bool filtered = layout == Layout::Compressor || layout == Layout::Unit;
    // the rows after the operating point and the names
    bool results = false;
    // Leading rows are skipped while they have code 0, a label and no heading flag. The first row
    // that breaks this starts the printed part, and every later row is considered.
    for (const ResultRow& row : rows) {
        if (!results) {
            results = row.code != 0 || row.label.empty() || row.heading;
            if (!results) continue;
        }
        // Compressor and unit layouts keep only rows whose code the request chose. Rows with code
        // 0 always print.
        if (row.code != 0 && filtered && !request.quantities.count(row.code)) continue;
        page.room(1);
        if (row.heading) {
            report.setFont(12, true);
            report.text(0.1, TextAlign::Left, Q(row.label));
            report.setFont(12);
            continue;
        }
        // A row without a label prints its value alone from the left.
        report.text(0.1, TextAlign::Left, Q(row.label.empty() ? row.value : row.label));
        if (!row.label.empty()) report.textOnLine(layout == Layout::Unit ? 3 : 4, TextAlign::Left, Q(row.value));
    }
    // A model status of 1 adds the oil-cooling note, except in the unit layout.
    if (layout != Layout::Unit && model.Status() == 1)
        report.text(0.1, TextAlign::Left, Q(Text("strOilCap", "Oil cooling or additional cooling required")));
    report.skipLines(1);
    page.endFrame();

    // technical data and accessories
    if (layout == Layout::Compressor || layout == Layout::Unit)
        sheet::ModelDataBlocks(report, page, store, model, layout == Layout::Unit);
    // Cleared because the hook refers to the local page, which ends with this function.
    report.setPageEnd({});
}

bool ReportModel(Treport& report, const TdataStore& store, const ModelReportRequest& request,
                 const std::filesystem::path& path, QPrinter* printer, const QPageSize& pageSize) {
    // With a printer the output goes there and the path is not used, since finish gets an empty
    // path. Otherwise a PDF of pageSize is started.
    const bool started = printer != nullptr ? report.beginPrinter(*printer) : report.beginPdf(pageSize);
    // When the output cannot start, nothing is painted.
    if (!started) return false;
    report.context().versionLabel = store.VersionLabel();
    PaintModelReport(report, store, request);
    // The result is finish's own; "Error writing " is the message prefix passed to it.
    return report.finish(printer != nullptr ? std::filesystem::path() : path, "Error writing ");
}

}  // namespace kelvra
