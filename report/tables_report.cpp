/*
 * Paints a model's performance tables onto a report, and writes the same tables to a spreadsheet
 * text file or a workbook. PaintTables fills a TTableObject from the model at the request's
 * conditions and draws a header between two bars. It then draws one block for each requested
 * quantity, in ReportQuantityOrder's order, and uses ensureRoom with a short header to carry
 * blocks onto further pages. Cells with status 1 or more get a star, and one footnote follows the
 * last block. ReportTables starts a PDF or printer report, sets the version label that the title
 * lines print, paints and finishes; ReportTablesFile fills its own table and passes it to the
 * sheet writers without any report.
 */
#include "tables_report.hpp"

#include <fmt/format.h>

#include <QPrinter>
#include <cmath>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "liquid_subcooling.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_engine.hpp"
#include "report_quantities.hpp"
#include "tables_sheet.hpp"
#include "unit.hpp"
#include "workbook.hpp"

namespace kelvra {

namespace {

namespace q = quantity;
using sheet::Q;

// Any unit system other than Imperial and Kcal is labelled "SI".
const char* UnitSystemName(UnitSystem units) {
    switch (units) {
        case UnitSystem::Imperial: return "Imperial";
        case UnitSystem::Kcal: return "kcal";
        default: return "SI";
    }
}

// The running speed as the header states it: Hz of a speed or inverter model off its rating
// speed, else the supply's frequency; a load step below full load after it.
std::string SpeedText(const TCModel& model) {
    std::string text;
    // For example, a variable-speed model at Speed() 4500 gives "75 Hz", and an inverter-driven
    // model at 1800 gives "60 Hz". A model at its rating speed, or with neither kind of drive,
    // shows the supply's frequency text, or nothing when it has no supply.
    if (model.IsVariableSpeed() && model.Speed() != 3000)
        text = fmt::format("{:.0f} Hz", model.Speed() / 60.0);
    else if (model.IsInverterDriven() && model.Speed() != 1500)
        text = fmt::format("{:.0f} Hz", model.Speed() / 30.0);
    else
        text = model.supply != nullptr ? model.supply->FrequencyText() : std::string();
    // A load of 80 appends ", 80 " followed by the "litLoad" text. At 100 no load is shown.
    if (model.HasLoadControl() && model.Load() != 100)
        text += fmt::format(", {} {}", model.Load(), Text("litLoad", "Load"));
    return text;
}

// The bar across the frame, 2 device units high.
void Bar(Treport& report) {
    // Runs from the grid's left margin to the frame's right edge at the current line.
    report.hLine(report.grid().leftMargin, report.grid().FrameRight(), report.line(), 2);
}

// The title line: application title, version label and date.
void TitleLine(Treport& report) {
    // The version label comes from the report context. ReportTables sets it before painting, so a
    // caller that paints directly must set it itself.
    report.text(0, TextAlign::Left, Q("Kelvra 7, " + report.context().versionLabel));
    report.textOnLine(6, TextAlign::Right, Q(report.dateText()));
}

}  // namespace

void PaintTables(Treport& report, const TdataStore& store, const TablesRequest& request) {
    TCModel& model = *request.model;
    (void)store;
    const UnitSystem units = request.units;
    const OperatingConditions& c = request.conditions;
    const bool unitMode = request.mode == ActivityMode::CondensingUnits;
    // For a condensing unit the compressor is the unit's own. Otherwise the model itself is cast
    // to TComp, which leaves a null pointer when the model is neither kind.
    const auto* unit = dynamic_cast<const Tunit*>(&model);
    const TComp* compressor = unit != nullptr ? unit->compressor : dynamic_cast<const TComp*>(&model);
    // When set, every page is watermarked, continuation pages included.
    const bool preliminary = model.FirstOptionFlag();
    // Constructed before FillTable runs and destroyed only when PaintTables returns, so it spans
    // both the table fill and all the painting.
    sheet::ModelState kept(model);
    TTableObject table(request.layout, request.automaticAxes);
    model.FillTable(table, c, request.mode, units);

    report.newPage(ReportPageKind::Table);
    if (preliminary) report.watermark();
    const ReportGrid& g = report.grid();
    // the header
    Bar(report);
    report.moveDown(report.units(4));
    TitleLine(report);
    report.skipLines(1);
    report.text(0, TextAlign::Left, Q(Text("strModel", "Model") + ": " + model.name));
    report.textOnLine(3, TextAlign::Centre,
                      Q(Text("strRefrig", "Refrigerant") + ": " +
                        (model.refrigerant != nullptr ? model.refrigerant->DisplayName() : std::string())));
    report.textOnLine(6, TextAlign::Right, UnitSystemName(units));
    // With suction gas return on, the line prints an absolute temperature. Otherwise it prints the
    // superheat, formatted and labelled as a temperature difference.
    const std::string suction =
        c.useSGR ? Text("strSuctRetTemp", "Suction gas return temperature") + " " +
                       sheet::Number(q::CondensingTemp, units, c.suctionGasReturn) + " " + UnitLabel(q::CondensingTemp, units)
                 : Text("strSuctSuperheat", "Suction superheat") + " " +
                       sheet::Number(q::TemperatureDifference, units, c.superheat) + " " +
                       UnitLabel(q::TemperatureDifference, units);
    report.text(0, TextAlign::Left, Q(suction));
    // The liquid subcooling text is left out for condensing units. Its value is appended only when
    // it is non-empty.
    if (!unitMode) {
        const LiquidSubcoolingText liquid = LiquidSubcooling(compressor, c.subcooling, units);
        report.textOnLine(3, TextAlign::Centre, Q(liquid.label + (liquid.value.empty() ? "" : " " + liquid.value)));
    }
    report.textOnLine(6, TextAlign::Right, Q(SpeedText(model)));
    report.skipLines(1);
    Bar(report);
    report.moveDown(report.units(4));
    report.text(3, TextAlign::Centre, Q(Text("strEvapTemp", "Evaporating Temp") + " " + UnitLabel(q::CondensingTemp, units)));

    // A page that continues the tables starts with a short header.
    const auto shortHeader = [&]() {
        if (preliminary) report.watermark();
        Bar(report);
        report.moveDown(report.units(4));
        TitleLine(report);
        report.text(0, TextAlign::Left, Q(Text("strModel", "Model") + ": " + model.name));
        report.textOnLine(3, TextAlign::Centre,
                          Q(Text("strRefrig", "Refrigerant") + ": " +
                            (model.refrigerant != nullptr ? model.refrigerant->DisplayName() : std::string())));
        report.textOnLine(6, TextAlign::Right, Q(Text("strPage2", "Page 2")));
        Bar(report);
        report.moveDown(report.units(4));
    };

    const int columns = table.ColumnCount();
    // Right edges of the value columns, spread over 5.5 grid units and ending at 6.0. For example,
    // with 5 columns, j = 1 gives 1.6 and j = 5 gives 6.0. With no columns the heading and cell
    // loops never call it.
    const auto columnX = [columns](int j) { return 6.0 - (columns - j) * 5.5 / columns; };
    // Only a transcritical CO2 model with a refrigerant gets a critical temperature, converted to
    // display units. A value of 0 turns the "Tgc" line off, since both checks test critical > 0.
    const double critical = model.IsCO2Transcritical() && model.refrigerant != nullptr
                                ? ToDisplay(q::CondensingTemp, units, model.refrigerant->criticalTemperature)
                                : 0.0;
    const int rows = static_cast<int>(table.Rows().size());
    bool starred = false;
    // Blocks follow ReportQuantityOrder. A requested code that the order does not list is never
    // printed.
    for (const QuantityCode code : ReportQuantityOrder(request.mode)) {
        if (!request.quantities.count(code)) continue;
        // The economiser capacity and intermediate saturation temperature blocks are skipped for
        // models without vapour injection.
        if ((code == q::EconomiserCapacity || code == q::IntermediateSatTemp) && !model.HasVapourInjection()) continue;
        // The whole block on one page when it fits: its rows, the "Tgc" line, the headings, the
        // caption, the bar and the empty line, at the page's real line height.
        const double blockLines = rows + (critical > 0 ? 1 : 0) + 4;
        report.ensureRoom(blockLines, shortHeader);
        // the column headings on an empty line
        report.skipLines(1);
        for (int j = 1; j <= columns; ++j)
            report.textOnLine(columnX(j), TextAlign::Right, Q(fmt::format("{:.1f}", table.ColumnValue(j - 1) + 0.0)));
        const std::string unitText = UnitLabel(code, units);
        // Rows are ambient temperatures for condensing units and condensing temperatures
        // otherwise.
        report.text(0, TextAlign::Left,
                    Q(unitMode ? Text("strAMB", "Ambient") : Text("strCondCAPS", "CONDENSING")));
        report.textOnLine(3, TextAlign::Centre,
                          Q(QuantityHeading(code, units, request.mode, c) + (unitText.empty() ? "" : " " + unitText)));
        bool tgc = false;
        for (int r = 0; r < rows; ++r) {
            const TrowObj& row = *table.Rows()[static_cast<std::size_t>(r)];
            // "Tgc" is printed once, above the first row whose value reaches the critical
            // temperature, with 1e-9 of tolerance. Asking for two lines keeps it on the same page
            // as that row.
            if (critical > 0 && !tgc && row.Value() >= critical - 1e-9) {
                report.ensureRoom(2, shortHeader);
                report.text(0, TextAlign::Left, "Tgc");
                tgc = true;
            }
            report.ensureRoom(1, shortHeader);
            report.text(0, TextAlign::Left, Q(fmt::format("{:.1f}", row.Value() + 0.0)));
            for (int j = 1; j <= columns; ++j) {
                const ResultVector& cell = table.Cell(r, j);
                // A negative status leaves the cell empty, status 0 prints the plain value, and
                // status 1 or more prints a starred value and turns on the footnote.
                if (cell.Status() < 0) continue;
                std::string value = sheet::Number(code, units, cell.Get(code));
                if (cell.Status() >= 1) {
                    value = "*" + value;
                    starred = true;
                }
                report.textOnLine(columnX(j), TextAlign::Right, Q(value));
            }
        }
        Bar(report);
        report.skipLines(1);
    }
    // One footnote serves all starred cells of all blocks.
    if (starred) {
        report.ensureRoom(1, shortHeader);
        report.text(2, TextAlign::Centre,
                    Q("[* " + Text("strOilCap", "Oil cooling or additional cooling required") + ". " +
                      Text("strPleaseConsult", "please consult us") + ".]"));
    }
    (void)g;
}

bool ReportTables(Treport& report, const TdataStore& store, const TablesRequest& request,
                  const std::filesystem::path& path, QPrinter* printer, const QPageSize& pageSize) {
    // A printer report follows the printer's own page setup; only a PDF uses pageSize. A failed
    // start returns false before anything is painted.
    const bool started = printer != nullptr ? report.beginPrinter(*printer) : report.beginPdf(pageSize);
    if (!started) return false;
    report.context().versionLabel = store.VersionLabel();
    PaintTables(report, store, request);
    // A printed report passes an empty path, so only a PDF report is written to path.
    return report.finish(printer != nullptr ? std::filesystem::path() : path, "Error writing ");
}

bool ReportTablesFile(const TdataStore& store, const TablesRequest& request, const std::filesystem::path& path,
                      std::string& error, const std::string& date) {
    TCModel& model = *request.model;
    sheet::ModelState kept(model);
    TTableObject table(request.layout, request.automaticAxes);
    model.FillTable(table, request.conditions, request.mode, request.units);
    TablesSheetHeader header;
    header.versionLabel = store.VersionLabel();
    // An empty date falls back to TodayText().
    header.date = date.empty() ? TodayText() : date;
    IoStatus status;
    if (IsWorkbookPath(path)) {
        // a sheet per quantity, each with the header, and the footnote under a marked table
        const TablesSheetParts parts =
            TablesSheetBlocks(model, table, request.quantities, request.mode, request.units, request.conditions, header);
        std::vector<WorkbookSheet> sheets;
        for (const TablesSheetBlock& block : parts.blocks)
            sheets.push_back({block.caption, parts.header + block.text + (block.flagged ? parts.footnote : "")});
        status = WriteWorkbook(path, sheets);
    } else {
        status = WriteTablesSheet(
            path, TablesSheet(model, table, request.quantities, request.mode, request.units, request.conditions, header));
    }
    // On success error is left as it was; on failure it gets the status's full text.
    if (!status) {
        error = status.FullText();
        return false;
    }
    return true;
}

}  // namespace kelvra
