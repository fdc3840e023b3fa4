/*
 * Builds the comparison sheet as tab-separated text with CR LF line ends: a title block, the
 * refrigerant and supply of the first listed model, the operating conditions, the required
 * capacity, a caption line and then one row per rated model. The mode and a transcritical
 * compressor point decide which condition lines appear. The columns follow
 * ReportQuantityOrder(mode), filtered by the chosen quantities, and are followed by the store's
 * technical-data headings when that marker is chosen. Every row adds a tab after each cell, even
 * an empty one, so the cells stay under their captions.
 */
#include "compare_sheet.hpp"

#include <fmt/format.h>

#include "data_store.hpp"
#include "language_texts.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "report_quantities.hpp"
#include "unit.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

// Every line gets this ending, blank ones and the last one included.
constexpr const char* kLineEnd = "\r\n";

std::string Shown(QuantityCode code, UnitSystem units, double value) {
    return SheetValueText(code, units, value);
}

std::string Trimmed(const std::string& text) {
    return TrimmedText(text);
}

}  // namespace

// `quantities` holds quantity codes and may also hold the kTechnicalDataColumns marker; the column
// order comes from ReportQuantityOrder, not from the set.
std::string CompareSheet(const SelectionList& list, const TdataStore& store, const std::set<int>& quantities,
                         const CompareSheetOptions& options) {
    std::string out;
    // Called with no argument, it writes an empty line.
    const auto line = [&out](const std::string& text = {}) { out += text + kLineEnd; };
    const ActivityMode mode = list.mode();
    const UnitSystem units = list.unitSystem();
    const OperatingConditions& c = list.conditions();
    const bool unitMode = mode == ActivityMode::CondensingUnits;
    // This is only tested in compressor mode; it swaps condensing temperature and subcooling for
    // discharge pressure and gas cooler outlet.
    const bool transcritical = mode == ActivityMode::Compressors && IsTranscriticalPoint(list.mainRefrigerant(), c);

    out += SheetTitleBlock(options.title, options.versionLabel, options.date, 1, true);
    // With an empty order the refrigerant, supply and following blank lines are left out; an item
    // without its own refrigerant shows the list's main one.
    if (!list.order().empty()) {
        const ListItem& first = list.items()[static_cast<std::size_t>(list.order().front())];
        const Trefrigerant* refrigerant = first.refrigerant != nullptr ? first.refrigerant : list.mainRefrigerant();
        line(Text("strRefrig", "Refrigerant") + "\t" + (refrigerant != nullptr ? refrigerant->DisplayName() : ""));
        line(Text("lblSupply", "Supply") + "\t" +
             (first.model != nullptr && first.model->supply != nullptr ? Trimmed(first.model->supply->name) : ""));
        line();
    }
    line(Text("strCompOpConds", "Operating Conditions"));
    // Evaporating, ambient and return temperatures are all converted with the CondensingTemp code,
    // while superheat and subcooling use TemperatureDifference.
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Shown(q::CondensingTemp, units, c.evapTemp));
    if (unitMode)
        line(Text("strAmbtTemp", "Ambient temperature") + "\t" + Shown(q::CondensingTemp, units, c.ambientTemp));
    else if (transcritical)
        line(Text("strDiscPress", "Discharge pressure") + "\t" + Shown(q::DischargePressure, units, c.condPressure));
    else
        line(Text("strCondensTemp", "Condensing temperature") + "\t" + Shown(q::CondensingTemp, units, c.condTemp));
    if (c.useSGR)
        line(Text("strSuctRetTemp", "Suction gas return temperature") + "\t" +
             Shown(q::CondensingTemp, units, c.suctionGasReturn));
    else
        line(Text("strSuctSuperheat", "Suction superheat") + "\t" + Shown(q::TemperatureDifference, units, c.superheat));
    // Condensing units show no subcooling or gas cooler line.
    if (!unitMode) {
        if (transcritical)
            line(Text("lblCoolGas", "Gas cooler outlet") + "\t" + Shown(q::CondensingTemp, units, c.gasCoolerOutletTemp));
        else
            line(Text("strLiqSubcool", "Liquid subcooling") + "\t" + Shown(q::TemperatureDifference, units, c.subcooling));
    }
    line();
    // The capacity is written with DefaultRealText and is not converted by `units`.
    line((mode == ActivityMode::HeatPumpCompressors ? Text("strReqHeatCap", "Required heating capacity")
                                                    : Text("strReqCap", "Required capacity")) +
         "\t" + DefaultRealText(c.capacity));
    line();

    // captions
    std::vector<QuantityCode> codes;
    for (const QuantityCode code : ReportQuantityOrder(mode))
        if (quantities.count(code)) codes.push_back(code);
    std::vector<const TTecHeadObj*> headings;
    // A heading qualifies if its group is 'M' or 'E' and its usedBy is 'B' or matches the mode
    // ('U' for units, 'C' otherwise).
    if (quantities.count(kTechnicalDataColumns))
        for (const auto& h : store.Headings())
            if ((h->group == 'M' || h->group == 'E') && (h->usedBy == (unitMode ? 'U' : 'C') || h->usedBy == 'B'))
                headings.push_back(h.get());
    // The leading tab leaves the cell above the model names empty; unit mode adds a compressor
    // caption for the second column.
    std::string captions = "\t";
    if (unitMode) captions += Text("strCompressor", "Compressor") + "\t";
    // If both columns are requested, only the speed column is shown.
    if (options.speedColumn)
        captions += QuantityHeading(q::Speed, units, mode, c) + "\t";
    else if (options.loadColumn)
        captions += QuantityHeading(q::Load, units, mode, c) + "\t";
    for (const QuantityCode code : codes) captions += QuantityHeading(code, units, mode, c) + "\t";
    for (const TTecHeadObj* h : headings) captions += h->caption + "\t";
    line(captions);

    // one line per rated model in the displayed order, with the list's own values
    for (const int index : list.order()) {
        const ListItem& item = list.items()[static_cast<std::size_t>(index)];
        // Unrated items and negative statuses give no row, so there can be fewer rows than entries
        // in the order.
        if (item.model == nullptr || item.status() < 0) continue;
        const TCModel& model = *item.model;
        std::string row;
        if (const auto* unit = unitMode ? dynamic_cast<const Tunit*>(&model) : nullptr)
            row += model.name + "\t" + unit->compressorName + "\t";
        else
            row += model.name + "\t";
        if (options.speedColumn) {
            // The speed is divided by 60 for variable speed and by 30 for inverter drive, so 4200
            // gives 70.0 or 140.0; other models leave the cell empty.
            if (model.IsVariableSpeed())
                row += fmt::format("{:.1f}", item.result(q::Speed) / 60.0);
            else if (model.IsInverterDriven())
                row += fmt::format("{:.1f}", item.result(q::Speed) / 30.0);
            row += "\t";
        } else if (options.loadColumn) {
            if (model.HasLoadControl()) row += fmt::format("{:.0f}", item.result(q::Load));
            row += "\t";
        }
        for (const QuantityCode code : codes) {
            // These two quantities stay blank for models without vapour injection.
            const bool injectionOnly = code == q::IntermediateSatTemp || code == q::EconomiserCapacity;
            if (!(injectionOnly && !model.HasVapourInjection()))
                row += DefaultRealText(RoundForDisplay(code, ToDisplay(code, units, item.result(code))));
            row += "\t";
        }
        for (const TTecHeadObj* h : headings) row += store.TechText(model, h->group, h->id) + "\t";
        line(row);
    }
    return out;
}

}  // namespace kelvra
