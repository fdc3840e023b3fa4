// The condensing unit's data sheet: page 1 its performance over ambient temperatures (no
// envelope chart), page 2 its compressor, mechanical and electrical data, accessories and
// motor codes.

#include <cmath>

#include "compressor.hpp"
#include "data_sheet_parts.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "unit.hpp"

namespace kelvra {

namespace q = quantity;
using namespace sheet;

// Lays out both pages of a condensing unit's sheet on a report that has already been started, so
// `request.model` must not be null. A model that is not a Tunit still prints: family code 0 is
// looked up and the compressor name comes out empty.
void PaintUnitSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request) {
    TCModel& model = *request.model;
    auto* unit = dynamic_cast<Tunit*>(&model);
    // The sheet works on a copy, so the main window's conditions are left alone. Preset overwrites
    // the copy with the rating standard's values for the sheet's class, and only then is Resolve
    // run against the model's refrigerant.
    OperatingConditions c = request.conditions;
    Preset(DataSheetClass(store, model), request.en ? RatingStandard::EN : RatingStandard::ARI, c);
    Resolve(c, model.refrigerant);
    // The flag is passed to every StartPage call, for the watermark, and also adds the
    // "Preliminary data" note under the table.
    const bool preliminary = model.FirstOptionFlag();
    const UnitSystem units = request.units;

    // --- page 1 ---
    report.newPage(ReportPageKind::DataSheet);
    const QRect logo1 = StartPage(report, model, preliminary);
    // Runs when a table or list breaks onto a new page. It repeats the title line and then puts
    // the body font back to 8 points.
    const auto continuation = [&report, &model, preliminary]() {
        StartPage(report, model, preliminary);
        report.setFont(8);
    };
    const LogoKind logoKind = SheetLogo(store, model, true);
    // The page-end hook puts page 1's footer and logo on every page the table breaks off. The logo
    // rectangle and the logo kind are captured by value, so they outlive this scope.
    report.setPageEnd([&report, logo1, logoKind]() { FinishPage(report, logo1, logoKind); });
    const ReportGrid& g = report.grid();
    // Snapshot taken before FillTable changes the model's speed, load and results. Its destructor
    // puts them back when the function returns.
    ModelState kept(model);
    report.skipLines(3);
    const int conditionsLine = report.line();
    // With suction gas return in use, the line names that temperature; otherwise it names the
    // superheat. Either way the value is formatted with its quantity's decimals and unit label in
    // the report's unit system.
    const std::string suction =
        c.useSGR ? Text("strSuctRetTemp", "Suction gas return temperature") + " " +
                       Number(q::CondensingTemp, units, c.suctionGasReturn) + " " + UnitLabel(q::CondensingTemp, units)
                 : Text("strSuctSuperheat", "Suction superheat") + " " +
                       Number(q::TemperatureDifference, units, c.superheat) + " " +
                       UnitLabel(q::TemperatureDifference, units);
    report.text(0, TextAlign::Left, Q(suction));
    report.setFont(12, true);
    const QString evaporating = Q(Text("strEvapTemp", "Evaporating Temp") + " " + UnitLabel(q::CondensingTemp, units));
    // The heading is raised by a third of a line plus its own height, so it sits above the current
    // line rather than on it.
    report.textAt(g.X(2), report.line() - g.lineHeight / 3 - report.textHeight(), evaporating);
    report.setFont(8);

    TableDefinition definition;
    definition.productType = 1;
    definition.unitSystem = units;
    TTableObject table(definition, true);
    // Computes the table's rows from the preset copy of the conditions. This changes the model's
    // state, which `kept` restores.
    model.FillTable(table, c, ActivityMode::CondensingUnits, units);
    (void)conditionsLine;
    const int tableTop = report.line();
    // The corner label goes on before the frame rule, so it shares the table's top line with the
    // first block's caption.
    TableCornerLabel(report, tableTop, Text("strAMB", "Ambient"), UnitLabel(q::CondensingTemp, units));
    report.frameLine();
    // `blankBefore` set to true gives each of the four blocks a leading empty line, as the
    // condensing-unit layout has it.
    PrintTableBlocks(report, table, {q::CoolingCapacity, q::PowerInput, q::Current, q::MassFlow}, units,
                     ActivityMode::CondensingUnits, c, 0.0, true, continuation);
    report.skipLines(1);
    if (preliminary) report.text(2, TextAlign::Left, Q(Text("strPrelimData", "Preliminary data")));
    // Closes page 1 itself before page 2 is started. Page 2 then installs its own page-end hook in
    // place of this one.
    FinishPage(report, logo1, logoKind);

    // --- page 2 ---
    report.newPage(ReportPageKind::DataSheet);
    const QRect logo2 = StartPage(report, model, preliminary);
    report.setFont(8);
    // Page 2's lists run at the 8-point text height. `continuation2` repeats both the font and the
    // line height on every continuation page.
    report.setLineHeight(report.textHeight());
    const auto continuation2 = [&report, &model, preliminary]() {
        StartPage(report, model, preliminary);
        report.setFont(8);
        report.setLineHeight(report.textHeight());
    };
    report.setPageEnd([&report, logo2, logoKind]() { FinishPage(report, logo2, logoKind); });
    report.skipLines(2);
    const int familyCode = unit != nullptr ? unit->familyNumber : 0;
    // The family caption is printed only when the store finds a family for the code under the
    // letter 'U'.
    if (const TFamily* family = store.FindFamily(familyCode, 'U')) {
        report.setFont(10, true);
        report.text(0, TextAlign::Left, Q(store.FamilyCaption(*family, 'U')));
    }
    report.setFont(8);
    report.skipLines(1);
    report.text(0.1, TextAlign::Left, Q(Text("strCompressor", "Compressor")));
    // Prints on the caption's line, at column 3, so the compressor name stands beside its caption.
    report.textOnLine(3, TextAlign::Left, Q(unit != nullptr ? unit->compressorName : std::string()));
    report.skipLines(1);
    report.setFont(8, true, true);
    report.text(0, TextAlign::Left, Q(Text("strCondUnitMechData", "Condensing Unit Mechanical Data")));
    report.setFont(8);
    PrintItems(report, Items(store, model, 'M'), 0.1, 3, continuation2);
    report.skipLines(1);
    const auto electrical = Items(store, model, 'E');
    if (!electrical.empty()) {
        std::string supply = model.supply != nullptr ? model.supply->name : std::string();
        while (!supply.empty() && supply.back() == ' ') supply.pop_back();
        // Asks for two lines of room, so the heading is not left alone at a page's foot with its
        // items on the next page.
        report.ensureRoom(2, continuation2);
        report.setFont(8, true, true);
        report.text(0, TextAlign::Left,
                    Q(Text("strCondUnitElecData", "Condensing Unit Electrical Data") + " (" + supply + ")"));
        report.setFont(8);
        PrintItems(report, electrical, 0.1, 3, continuation2);
        report.skipLines(1);
    }
    // Included and optional accessories are captioned at 0.1 with text at 3. Optional texts wrap,
    // and their further lines start at 3.1.
    PrintAccessories(report, store, model, 0.1, 3, continuation2, true, 3.1);
    report.skipLines(1);
    report.ensureRoom(2, continuation2);
    report.frameLine(2);
    report.skipLines(1);
    PrintMotorCodes(report, store, model, continuation2);
    FinishPage(report, logo2, logoKind);
    // Clears the hook so that later pages of the same report do not get this sheet's footer and
    // logo.
    report.setPageEnd({});
}

}  // namespace kelvra
