/*
 * Implements the Report tab's rules as plain state. refresh takes in the model, mode and units,
 * puts the target back to Print, lets followKind correct it, and rebuilds the data-sheet labels
 * and the heat-rejection caption. Only compressor-like modes keep the chosen kind; any other mode
 * reports as Individual Model. The choose and set methods refuse or undo options that the kind or
 * the table state does not allow, and okEnabled combines all of them.
 */
#include "report_tab.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "language_texts.hpp"
#include "operating_conditions.hpp"
#include "quantity_heading.hpp"

namespace kelvra {

namespace {

namespace q = quantity;

// "20.0 °C Suction gas return", "10.0 K Superheat" in the unit system.
std::string Suction(double value, bool returnGas, UnitSystem units) {
    // Class 1 states a suction gas return temperature, shown as a condensing-temperature quantity;
    // every other class states a superheat, shown as a temperature difference.
    const QuantityCode code = returnGas ? q::CondensingTemp : q::TemperatureDifference;
    // Adding 0.0 turns a negative zero into plain zero, so a rounded value never prints as -0.0.
    return fmt::format("{:.1f} {} {}", ToDisplay(code, units, value) + 0.0, UnitLabel(code, units),
                       returnGas ? Text("lblSuctGasRet", "Suction gas return") : Text("lblSuperheat", "Superheat"));
}

// "0 K Subcooling" (a tenth where the value is not whole: 8.3 K).
std::string Subcooling(double value, UnitSystem units) {
    const double shown = ToDisplay(q::TemperatureDifference, units, value) + 0.0;
    // Whole to within 1e-9: a shown 4.0 prints with no decimals as 4, and a shown 8.3 prints with
    // one decimal as 8.3.
    const bool whole = std::fabs(shown - std::round(shown)) < 1e-9;
    return fmt::format("{:.{}f} {} {}", shown, whole ? 0 : 1, UnitLabel(q::TemperatureDifference, units),
                       Text("lblSubcool", "Subcooling"));
}

}  // namespace

std::string CustomPageCaption(int code) {
    switch (code) {
        case kCustomCoverSheet: return Text("btnCoverSheet", "Cover sheet");
        case kCustomDataSheet: return Text("strDataSheet", "Data Sheet");
        case kCustomTables: return Text("strTables", "Tables");
        case kCustomIndividualModel: return Text("strIndividualModel", "Individual Model");
        case kCustomSelectionList: return Text("tabSelList", "Selection List");
        default: return {};
    }
}

ReportTabState::ReportTabState() {
    quantities_.fill(true);
    customQuantities_.fill(true);
}

bool ReportTabState::IsCompressorLike() const {
    return mode_ == ActivityMode::Compressors || mode_ == ActivityMode::CondensingUnits ||
           mode_ == ActivityMode::HeatPumpCompressors;
}

ReportKind ReportTabState::kind() const {
    // kind_ keeps the user's choice while another mode overrides it, so the choice returns when a
    // compressor-like mode comes back.
    return IsCompressorLike() ? kind_ : ReportKind::IndividualModel;
}

void ReportTabState::refresh(bool hasModel, ActivityMode mode, UnitSystem units, int sheetClass, bool heatingFlag) {
    hasModel_ = hasModel;
    mode_ = mode;
    units_ = units;
    // Each refresh returns the target to Print; followKind then moves it to PDF for a custom
    // report.
    output_ = ReportOutput::Print;
    // Imperial units untick EN, and switching back does not tick it again.
    if (!enEnabled()) en_ = false;
    followKind();
    fillLabels(sheetClass);
    QuantityCode caption = q::HeatRejection;
    // The heat-pump checks come first, so a heat-pump compressor shows cooling capacity even when
    // its heating flag is set.
    if (mode == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(mode))
        caption = q::CoolingCapacity;
    else if (mode == ActivityMode::Compressors && heatingFlag)
        caption = q::HeatingCapacity;
    heatRejectionCaption_ = QuantityHeading(caption, units, mode, OperatingConditions{});
}

void ReportTabState::fillLabels(int sheetClass) {
    // The rating conditions each class's data sheet states, EN and ARI.
    struct Row {
        bool returnGas;
        double en, enSub, ari, ariSub;
    };
    Row row{};
    bool known = true;
    // Each row gives the return-gas flag, then the EN suction and subcooling values, then the ARI
    // ones; classes 7 to 9 share one row.
    switch (sheetClass) {
        case 1: row = {true, 20.0, 0, 18.3, 0}; break;
        case 2: row = {false, 10.0, 0, 11.1, 8.3}; break;
        case 3: row = {false, 20.0, 0, 22.2, 0}; break;
        case 4: row = {false, 5.0, 4, 5.0, 4}; break;
        case 5: row = {false, 5.0, 0, 5.6, 0}; break;
        case 7:
        case 8:
        case 9: row = {false, 10.0, 0, 22.2, 0}; break;
        default: known = false; break;
    }
    if (!known) {
        // a class without standard conditions: no suction condition to state
        isoA_.clear();
        ariA_.clear();
        isoB_ = Subcooling(0, units_);
        ariB_ = Subcooling(0, units_);
        return;
    }
    // ARI class 1 is 65 degF of suction gas: 18.3 degC to a tenth.
    isoA_ = Suction(row.en, row.returnGas, units_);
    isoB_ = Subcooling(row.enSub, units_);
    // In Imperial units the return-gas ARI value starts from the exact conversion of 65 degF
    // rather than from the rounded 18.3.
    ariA_ = Suction(row.returnGas && units_ == UnitSystem::Imperial ? (65.0 - 32.0) / 1.8 : row.ari, row.returnGas, units_);
    ariB_ = Subcooling(row.ariSub, units_);
}

void ReportTabState::followKind() {
    // Excel survives only for Tables and Compare List; any other kind falls back to PDF, and a
    // custom report always writes a PDF.
    if (output_ == ReportOutput::Excel && !excelEnabled()) output_ = ReportOutput::Pdf;
    if (kind() == ReportKind::Custom) output_ = ReportOutput::Pdf;
}

void ReportTabState::chooseKind(ReportKind kind) {
    kind_ = kind;
    followKind();
}

void ReportTabState::chooseOutput(ReportOutput output) {
    if (output == ReportOutput::Excel && !excelEnabled()) return;
    if (output == ReportOutput::Print && !printEnabled()) return;
    output_ = output;
}

void ReportTabState::chooseEn(bool en) {
    en_ = en && enEnabled();
}

void ReportTabState::setQuantity(int box, bool ticked) {
    if (box >= 0 && box < kReportQuantityBoxes) quantities_[static_cast<std::size_t>(box)] = ticked;
}

void ReportTabState::setCustomQuantity(int box, bool ticked) {
    if (box >= 0 && box < kReportQuantityBoxes) customQuantities_[static_cast<std::size_t>(box)] = ticked;
}

void ReportTabState::setTableComputed(bool computed) {
    tableComputed_ = computed;
    // Every Tables entry leaves the list when the table is not computed, and the project-details
    // tick is then checked again against the pages left.
    if (!computed) pages_.erase(std::remove(pages_.begin(), pages_.end(), kCustomTables), pages_.end());
    if (!customProjectDetailsEnabled()) customProjectDetails_ = false;
}

bool ReportTabState::addPage(int code) {
    if (!addEnabled(code)) return false;
    pages_.push_back(code);
    return true;
}

void ReportTabState::deletePage(int index) {
    if (!deleteEnabled(index)) return;
    // Project details belong to an Individual Model page, so the tick is cleared once the last
    // such page is deleted.
    pages_.erase(pages_.begin() + index);
    if (!customProjectDetailsEnabled()) customProjectDetails_ = false;
}

bool ReportTabState::tablesGroupShown() const {
    if (!hasModel_) return false;
    const ReportKind k = kind();
    return k == ReportKind::Tables || k == ReportKind::IndividualModel || k == ReportKind::CompareList;
}

bool ReportTabState::quantityBoxesShown() const {
    // The boxes give way to the core/all choice exactly when the target is Excel for Tables or
    // Compare List; outside compressor-like modes neither is shown.
    return tablesGroupShown() && IsCompressorLike() && !coreApplies();
}

bool ReportTabState::excelEnabled() const {
    const ReportKind k = kind();
    return k == ReportKind::Tables || k == ReportKind::CompareList;
}

bool ReportTabState::addEnabled(int code) const {
    if (code < kCustomCoverSheet || code > kCustomSelectionList) return false;
    // Duplicate codes are allowed; only the count of entries is limited.
    if (pages_.size() >= kCustomPagesMax) return false;
    return code != kCustomTables || tableComputed_;
}

bool ReportTabState::customProjectDetailsEnabled() const {
    return std::find(pages_.begin(), pages_.end(), kCustomIndividualModel) != pages_.end();
}

bool ReportTabState::okEnabled() const {
    if (!hasModel_) return false;
    // In the compressor mode with only the discharge box ticked, count is six, the seventh box is
    // never read, and OK stays disabled.
    const auto anyTicked = [this](const std::array<bool, kReportQuantityBoxes>& boxes) {
        // "Discharge temp" counts for condensing units only.
        const int count = mode_ == ActivityMode::CondensingUnits ? kReportQuantityBoxes : kReportQuantityBoxes - 1;
        return std::any_of(boxes.begin(), boxes.begin() + count, [](bool b) { return b; });
    };
    switch (kind()) {
        case ReportKind::DataSheet: return true;
        case ReportKind::Tables: return tableComputed_ && (coreChoiceShown() || anyTicked(quantities_));
        case ReportKind::IndividualModel:
        case ReportKind::CompareList: return coreChoiceShown() || anyTicked(quantities_);
        case ReportKind::Custom: {
            if (pages_.empty()) return false;
            // Only table-like pages use the custom quantity boxes, so a list of cover and data
            // sheets enables OK with every box unticked.
            const bool needsQuantities = std::any_of(pages_.begin(), pages_.end(), [](int code) {
                return code == kCustomTables || code == kCustomIndividualModel || code == kCustomSelectionList;
            });
            return !needsQuantities || anyTicked(customQuantities_);
        }
    }
    return false;
}

}  // namespace kelvra
