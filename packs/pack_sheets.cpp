/*
 * Composes the pack and network spreadsheet texts in memory and writes them to files. PackSheet
 * and NetworkSheet build their text through a local line helper, and share the title block, the
 * temperature and difference formatting and the suction line. The write functions only hand that
 * text to WriteSheet, which adds the error wording and path on a failure. Capacity values are
 * converted from kW to the unit system by CapacityReal, while headings and unit labels come from
 * the quantity helpers.
 */
#include "pack_sheets.hpp"

#include <fmt/format.h>

#include "language_texts.hpp"
#include "list_sheet.hpp"
#include "model.hpp"
#include "persistence_texts.hpp"
#include "product_records.hpp"
#include "quantity_heading.hpp"
#include "refrigerant.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

namespace kelvra::packs {

namespace {

namespace q = quantity;
// Every line ends with CR LF whatever the platform.
constexpr const char* kLineEnd = "\r\n";

// All temperatures, evaporating and ambient included, are formatted as the condensing-temperature
// quantity.
std::string Temperature(UnitSystem units, double value) {
    return SheetValueText(q::CondensingTemp, units, value);
}
std::string Difference(UnitSystem units, double value) {
    return SheetValueText(q::TemperatureDifference, units, value);
}
// A capacity in the unit system as the spreadsheet files write reals.
std::string CapacityReal(UnitSystem units, double kilowatts) {
    // Converted as a cooling capacity even when the pack sums heating capacity.
    return DefaultRealText(ToDisplay(q::CoolingCapacity, units, kilowatts));
}

// The suction line: the suction gas return temperature when it is the input, else the superheat.
std::string SuctionLine(const OperatingConditions& c, UnitSystem units) {
    // The conditions' useSGR flag decides which of the two suction inputs is written.
    if (c.useSGR)
        return Text("strSuctRetTemp", "Suction gas return temperature") + "\t" + Temperature(units, c.suctionGasReturn);
    return Text("strSuctSuperheat", "Suction superheat") + "\t" + Difference(units, c.superheat);
}

IoStatus WriteSheet(const std::filesystem::path& path, const std::string& text) {
    const IoStatus status = WriteFileSafely(path, text);
    // A successful status passes through unchanged; a failure keeps its detail and gains the error
    // text and the path.
    if (status) return status;
    return IoStatus::Failure(Text(texts::kErrorWriting) + " " + path.string(), status.detail);
}

}  // namespace

QuantityCode PackQuantity(ActivityMode mode) {
    return mode == ActivityMode::HeatPumpCompressors ? q::HeatingCapacity : q::CoolingCapacity;
}

std::string PackSheet(const Tpack& pack, const OperatingConditions& c, UnitSystem units, const SheetTitle& title) {
    std::string out;
    const auto line = [&out](const std::string& text = {}) { out += text + kLineEnd; };
    out += SheetTitleBlock(title.title, title.versionLabel, title.date);
    // Refrigerant and supply come from the first row only, so an empty pack writes neither line.
    if (!pack.empty()) {
        const TCModel& first = *pack.entries().front().model;
        line(Text("strRefrig", "Refrigerant") + "\t" +
             (first.refrigerant != nullptr ? first.refrigerant->DisplayName() : std::string()));
        line(Text("lblSupply", "Supply") + "\t" + (first.supply != nullptr ? first.supply->FrequencyText() : ""));
    }
    line();
    line(Text("strCompOpConds", "Operating Conditions"));
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Temperature(units, c.evapTemp));
    line(Text("strCondensTemp", "Condensing temperature") + "\t" + Temperature(units, c.condTemp));
    line(SuctionLine(c, units));
    line(Text("strLiqSubcool", "Liquid subcooling") + "\t" + Difference(units, c.subcooling));
    line();
    // The heading names the quantity the pack sums for its mode.
    const QuantityCode code = PackQuantity(pack.mode());
    line(Text("strModel", "Model") + "\t#\t" + QuantityHeading(code, units, pack.mode(), c) + "\t" +
         Text("strTotal", "Total"));
    double total = 0;
    for (const PackEntry& entry : pack.entries()) {
        // Rows with a count below 1 are skipped, and the total is summed here from the written
        // rows only, so the total line matches the lines above it.
        if (entry.count < 1) continue;
        const double one = PackCapacity(*entry.model, pack.mode());
        total += entry.count * one;
        line(entry.model->name + "\t" + std::to_string(entry.count) + "\t" + CapacityReal(units, one) + "\t" +
             CapacityReal(units, entry.count * one));
    }
    line();
    line(Text("strTotal", "Total") + "\t" + CapacityReal(units, total));
    return out;
}

std::string ApplicationText(std::int32_t bits) {
    // Only the values 1, 2 and 3 have texts; 0 or any other value gives an empty cell.
    switch (bits) {
        case 1:
            return Text("strLT", "LT");
        case 2:
            return Text("strMT", "MT");
        case 3:
            return Text("strLTMT", "LT + MT");
        default:
            return {};
    }
}

std::string StepsText(std::int32_t steps) {
    // A step count of 0 marks a modulated master.
    return steps == 0 ? Text("strModulated", "Modulated") : std::to_string(steps);
}

std::string NetworkSheet(const TnetPack& n, const OperatingConditions& c, UnitSystem units, const NetworkOutput& output,
                         const SheetTitle& title) {
    std::string out;
    const auto line = [&out](const std::string& text = {}) { out += text + kLineEnd; };
    out += SheetTitleBlock(title.title, title.versionLabel, title.date);
    line(Text("frmNetwork", "Network Condensing Units"));
    line(output.description);
    line();
    // Without a master unit, the refrigerant and supply lines are left out.
    if (n.masterUnit != nullptr) {
        line(Text("strRefrig", "Refrigerant") + "\t" +
             (n.masterUnit->refrigerant != nullptr ? n.masterUnit->refrigerant->DisplayName() : std::string()));
        line(Text("lblSupply", "Supply") + "\t" +
             (n.masterUnit->supply != nullptr ? n.masterUnit->supply->FrequencyText() : ""));
    }
    line();
    line(Text("strOpConds", "Operating Conditions"));
    line(Text("strEvapTemp", "Evaporating Temp") + "\t" + Temperature(units, c.evapTemp));
    line(Text("strAmbtemp", "Ambient temp") + "\t" + Temperature(units, c.ambientTemp));
    line(SuctionLine(c, units));
    // The useful superheat is written only when usefulAll is false.
    if (!c.usefulAll) line(Text("strUsefulSH", "Useful superheat") + "\t" + Difference(units, c.usefulSuperheat));
    line();
    // The required capacity comes from the conditions, not from the network's own total.
    line(Text("lblTotalReq", "Total required capacity") + "\t" +
         SheetValueText(q::CoolingCapacity, units, c.totalNetworkCapacity));
    line();
    // The base load is written only when it is both used and positive.
    if (output.useBase && output.baseLoad > 0) {
        line(Text("chkBaseLoad", "Base load") + "\t" + SheetValueText(q::CoolingCapacity, units, output.baseLoad));
        line();
    }
    // Always written, so even without a base load two blank lines separate the required capacity
    // from the headings.
    line();
    const std::string capacity = Text("litCapacity", "Cooling capacity");
    line(Text("strMaster", "Master") + "\t" + capacity + "\t" + Text("strBaseCap", "Base capacity") + "\t" +
         Text("strSlave", "Slave units") + "\t" + capacity + "\t" + Text("strSlave", "Slave units") + "\t" +
         Text("strTotal", "Total") + "\t" + Text("strSteps", "Steps") + "\t" +
         Text("strAppRange", "Application range"));
    const std::string unit = UnitLabel(q::CoolingCapacity, units);
    // The unit row puts a unit under each capacity column and Qty under the slave count. The data
    // row's total is recomputed as slaveCount × slaveCapacity + masterCapacity rather than taken
    // from the network's total.
    line("\t" + unit + "\t" + unit + "\t\t" + unit + "\t" + Text("strQty", "Qty") + "\t" + unit);
    // every cell but the last is followed by a tab, the modulated text too
    line(n.masterName + "\t" + CapacityReal(units, n.masterCapacity) + "\t" + CapacityReal(units, n.baseStep) + "\t" +
         n.slaveName + "\t" + CapacityReal(units, n.slaveCapacity) + "\t" + std::to_string(n.slaveCount) + "\t" +
         CapacityReal(units, n.slaveCount * n.slaveCapacity + n.masterCapacity) + "\t" + StepsText(n.steps) + "\t" +
         ApplicationText(n.application));
    return out;
}

IoStatus WritePackSheet(const std::filesystem::path& path, const Tpack& pack, const OperatingConditions& conditions,
                        UnitSystem units, const SheetTitle& title) {
    // Only composes the text; the writing and error wording live in WriteSheet.
    return WriteSheet(path, PackSheet(pack, conditions, units, title));
}

IoStatus WriteNetworkSheet(const std::filesystem::path& path, const TnetPack& network,
                           const OperatingConditions& conditions, UnitSystem units, const NetworkOutput& output,
                           const SheetTitle& title) {
    return WriteSheet(path, NetworkSheet(network, conditions, units, output, title));
}

}  // namespace kelvra::packs
