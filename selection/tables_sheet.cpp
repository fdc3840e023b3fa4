/*
 * Builds a model's performance tables as tab-separated text with CR LF line ends.
 * TablesSheetBlocks writes the title, model and operating-condition lines into the header through
 * a `line` helper. It then points that helper at one new block per reported quantity, and each
 * block records whether any of its cells was marked. TablesSheet joins the header and the blocks,
 * and appends the footnote only when some block is flagged. WriteTablesSheet passes the finished
 * text to WriteFileSafely.
 */
#include "tables_sheet.hpp"

#include <fmt/format.h>

#include <cmath>

#include "compressor.hpp"
#include "language_texts.hpp"
#include "liquid_subcooling.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_quantities.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

// Every line, blank ones included, ends with CR LF: the line helper appends it, and so does the
// footnote.
constexpr const char* kLineEnd = "\r\n";

std::string Shown(QuantityCode code, UnitSystem units, double value) {
    return SheetValueText(code, units, value);
}

std::string Trimmed(const std::string& text) {
    return TrimmedText(text);
}

}  // namespace

TablesSheetParts TablesSheetBlocks(const TCModel& model, const TTableObject& table, const std::set<int>& quantities,
                                   ActivityMode mode, UnitSystem units, const OperatingConditions& c,
                                   const TablesSheetHeader& header) {
    TablesSheetParts parts;
    // The lambda captures `target` by reference, so pointing it at a block's text later sends
    // every following line() call there instead of into the header.
    std::string* target = &parts.header;
    const auto line = [&target](const std::string& text = {}) { *target += text + kLineEnd; };
    // The title block is appended straight to the header, before any line() call, so it comes
    // first.
    std::string& out = parts.header;
    const bool unitMode = mode == ActivityMode::CondensingUnits;
    const auto* unit = dynamic_cast<const Tunit*>(&model);
    // For a condensing unit this is its own compressor, otherwise the model itself when it is a
    // TComp, else null; it is used only for the liquid subcooling line.
    const TComp* compressor = unit != nullptr ? unit->compressor : dynamic_cast<const TComp*>(&model);

    out += SheetTitleBlock(header.title, header.versionLabel, header.date, 1, true);
    line(Text("strRefrig", "Refrigerant") + "\t" + (model.refrigerant != nullptr ? model.refrigerant->DisplayName() : ""));
    line(Text("lblSupply", "Supply") + "\t" + (model.supply != nullptr ? Trimmed(model.supply->name) : ""));
    line();
    line(Text("strCompOpConds", "Operating Conditions"));
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Shown(q::CondensingTemp, units, c.evapTemp));
    // With suction gas return the absolute return temperature is printed using CondensingTemp's
    // formatting; otherwise the superheat is printed as a temperature difference.
    if (c.useSGR)
        line(Text("strSuctRetTemp", "Suction gas return temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.suctionGasReturn));
    else
        line(Text("strSuctSuperheat", "Suction superheat") + "\t" +
             Shown(q::TemperatureDifference, units, c.superheat));
    // Condensing units get no liquid subcooling line.
    if (!unitMode) {
        const LiquidSubcoolingText liquid = LiquidSubcooling(compressor, c.subcooling, units);
        // When the included value is empty, the label stands alone on its line; for example "+ 3.0
        // K" becomes "Liquid subcooling included + \t3.0 K".
        if (liquid.included) {
            // the part beyond the included subcooling after a tab: "+ " and its value
            line(liquid.label + (liquid.value.empty() ? "" : " + \t" + liquid.value.substr(2)));
        } else {
            line(liquid.label + "\t" + Shown(q::TemperatureDifference, units, c.subcooling));
        }
    }
    line();
    if (unitMode) line(Text("strCondUnit", "Condensing Unit") + "\t" + model.name);
    line(Text("strCompressor", "Compressor") + "\t" +
         (unit != nullptr ? unit->compressorName : model.name));
    if (model.FirstOptionFlag()) line(Text("strPrelimData", "Preliminary data"));
    // Variable speed is tested first, so a model reporting both uses the first divisor; a Speed()
    // of 3000 prints "50.0 Hz" here and "100.0 Hz" in the inverter branch.
    if (model.IsVariableSpeed())
        line(QuantityHeading(q::Speed, units, mode, c) + "\t" + fmt::format("{:.1f} Hz", model.Speed() / 60.0));
    else if (model.IsInverterDriven())
        line(QuantityHeading(q::Speed, units, mode, c) + "\t" + fmt::format("{:.1f} Hz", model.Speed() / 30.0));
    if (model.HasLoadControl()) line(QuantityHeading(q::Load, units, mode, c) + "\t" + std::to_string(model.Load()));
    line();

    // A critical temperature of 0 for non-transcritical models switches off the Tgc marker, since
    // the row check requires critical > 0.
    const double critical = model.IsCO2Transcritical() && model.refrigerant != nullptr
                                ? ToDisplay(q::CondensingTemp, units, model.refrigerant->criticalTemperature)
                                : 0.0;
    const int rows = static_cast<int>(table.Rows().size());
    // Blocks follow the mode's fixed order, not the order of the chosen set; quantities outside
    // the set are skipped.
    for (const QuantityCode code : ReportQuantityOrder(mode)) {
        if (!quantities.count(code)) continue;
        // the intermediate and economiser quantities belong to models with vapour injection
        if ((code == q::EconomiserCapacity || code == q::IntermediateSatTemp) && !model.HasVapourInjection()) continue;
        // The reference to back() is used only within this iteration, before the next emplace_back
        // could move the vector's elements.
        parts.blocks.emplace_back();
        TablesSheetBlock& block = parts.blocks.back();
        block.caption = QuantityHeading(code, units, mode, c);
        target = &block.text;
        bool& flagged = block.flagged;
        std::string heads = "\t";
        // The first two cells stay empty for the caption and row-value columns; adding 0.0 turns
        // -0.0 into 0.0, so "-0.0" is never printed.
        for (int i = 0; i < table.ColumnCount(); ++i) heads += fmt::format("\t{:.1f}", table.ColumnValue(i) + 0.0);
        line(heads);
        const std::string unitText = UnitLabel(code, units);
        const std::string caption = QuantityHeading(code, units, mode, c) + (unitText.empty() ? "" : " " + unitText);
        bool tgc = false;
        for (int r = 0; r < rows; ++r) {
            const TrowObj& row = *table.Rows()[static_cast<std::size_t>(r)];
            // The Tgc line is inserted once, before the first row at or above the critical
            // temperature; with critical 31.0 and rows 25, 30, 35, it precedes the 35 row.
            if (critical > 0 && !tgc && row.Value() >= critical - 1e-9) {
                line("\tTgc");
                tgc = true;
            }
            // The caption with its unit goes in the middle row, for example row 2 of 5 rows.
            std::string text = r == rows / 2 ? caption : std::string();
            text += fmt::format("\t{:.1f}", row.Value() + 0.0);
            // Cells are addressed from column 1 to ColumnCount, while ColumnValue counts from 0.
            for (int col = 1; col <= table.ColumnCount(); ++col) {
                const ResultVector& cell = table.Cell(r, col);
                text += "\t";
                // The tab is already added, so a failed cell stays an empty cell and the columns
                // keep their alignment.
                if (cell.Status() < 0) continue;
                const double shown = RoundForDisplay(code, ToDisplay(code, units, cell.Get(code)));
                // A status of 1 or more prefixes the value with a degree sign (status 2 gives
                // "°12.3") and flags the block, which brings in the footnote.
                if (cell.Status() >= 1) {
                    text += "\u00B0";
                    flagged = true;
                }
                text += fmt::format("{:.{}f}", shown + 0.0, Decimals(code));
            }
            line(text);
        }
        line();
    }
    // The footnote is always built; TablesSheet decides whether to print it.
    parts.footnote = std::string("\t\t[\u00B0 - ") + Text("strPleaseConsult", "please consult us") + ".]" + kLineEnd;
    return parts;
}

std::string TablesSheet(const TCModel& model, const TTableObject& table, const std::set<int>& quantities,
                        ActivityMode mode, UnitSystem units, const OperatingConditions& conditions,
                        const TablesSheetHeader& header) {
    const TablesSheetParts parts = TablesSheetBlocks(model, table, quantities, mode, units, conditions, header);
    std::string out = parts.header;
    bool flagged = false;
    for (const TablesSheetBlock& block : parts.blocks) {
        out += block.text;
        // One flagged block anywhere is enough to add the footnote at the end.
        flagged = flagged || block.flagged;
    }
    if (flagged) out += parts.footnote;
    return out;
}

IoStatus WriteTablesSheet(const std::filesystem::path& path, const std::string& sheet) {
    return WriteFileSafely(path, sheet);
}

}  // namespace kelvra
