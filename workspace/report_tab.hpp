#pragma once

// The rules of the Report tab without its widgets: which report kinds, targets and options are
// offered for the selected model and mode, what is shown and enabled, the rating-condition labels
// of the data sheet, the custom report's page list, and when OK may be pressed. The tab's frame
// (report_frame.hpp) only mirrors this state in its controls and calls the report operation.

#include <array>
#include <string>
#include <vector>

#include "activity_mode.hpp"
#include "custom_pages.hpp"
#include "units.hpp"

namespace kelvra {

enum class ReportKind { DataSheet = 0, Tables, IndividualModel, CompareList, Custom };
enum class ReportOutput { Pdf, Excel, Print };

// The seven quantity boxes: capacity, current, power, mass flow, COP, heat rejection, discharge
// temperature (the last counts only for condensing units).
inline constexpr int kReportQuantityBoxes = 7;

class ReportTabState {
  public:
    ReportTabState();

    // --- what the tab is told ---
    // The selected model (or none), the mode and unit system, the model's data-sheet class and
    // whether its rating byte marks it for heating: the target goes back to "Print", the labels
    // and the standard follow.
    void refresh(bool hasModel, ActivityMode mode, UnitSystem units, int sheetClass, bool heatingFlag);
    void chooseKind(ReportKind kind);
    void chooseOutput(ReportOutput output);
    void chooseEn(bool en);
    void setQuantity(int box, bool ticked);
    void setQuantities(const std::array<bool, kReportQuantityBoxes>& ticks) { quantities_ = ticks; }
    void setCore(bool core) { core_ = core; }
    void setViewNow(bool viewNow) { viewNow_ = viewNow; }
    void setProjectDetails(bool shown) { projectDetails_ = shown; }
    // Whether the model's performance table has been computed: "Tables" needs it; entries of
    // that kind leave the custom list when it is not.
    void setTableComputed(bool computed);
    // The custom report's list.
    bool addPage(int code);
    void deletePage(int index);  // an index outside the list changes nothing
    void clearPages() {
        pages_.clear();
        customProjectDetails_ = false;
    }
    void setCustomQuantity(int box, bool ticked);
    void setCustomProjectDetails(bool shown) { customProjectDetails_ = shown && customProjectDetailsEnabled(); }

    // --- what the tab shows ---
    ReportKind kind() const;  // "Individual Model" in modes 3 to 8
    ReportKind chosenKind() const { return kind_; }
    ReportOutput output() const { return output_; }
    bool en() const { return en_; }
    bool viewNow() const { return viewNow_; }
    bool projectDetails() const { return projectDetails_; }
    bool core() const { return core_; }
    const std::array<bool, kReportQuantityBoxes>& quantities() const { return quantities_; }
    const std::array<bool, kReportQuantityBoxes>& customQuantities() const { return customQuantities_; }
    const std::vector<int>& pages() const { return pages_; }
    bool customProjectDetails() const { return customProjectDetails_; }

    bool errorShown() const { return !hasModel_; }  // "no model selected" instead of the rest
    bool kindBoxShown() const { return hasModel_ && IsCompressorLike(); }
    bool ordaLabelShown() const { return hasModel_ && !IsCompressorLike(); }
    bool datasheetGroupShown() const { return hasModel_ && kind() == ReportKind::DataSheet; }
    bool tablesGroupShown() const;
    bool projectDetailsBoxShown() const { return tablesGroupShown() && kind() == ReportKind::IndividualModel; }
    bool customGroupShown() const { return hasModel_ && kind() == ReportKind::Custom; }
    bool outputGroupShown() const { return hasModel_ && kind() != ReportKind::Custom; }
    // The quantity boxes, or in their place the core/all choice.
    bool quantityBoxesShown() const;
    bool coreChoiceShown() const { return tablesGroupShown() && !quantityBoxesShown() && coreApplies(); }
    bool dischargeBoxShown() const { return quantityBoxesShown() && mode_ == ActivityMode::CondensingUnits; }
    bool enEnabled() const { return units_ != UnitSystem::Imperial; }
    bool excelEnabled() const;
    bool printEnabled() const { return kind() != ReportKind::Custom; }
    bool viewNowEnabled() const { return output_ == ReportOutput::Pdf; }
    bool okShown() const { return hasModel_; }
    bool okEnabled() const;
    // The add buttons of the custom list: fewer than 20 entries, "Tables" only with a computed
    // table.
    bool addEnabled(int code) const;
    bool deleteEnabled(int selected) const { return selected >= 0 && selected < static_cast<int>(pages_.size()); }
    bool clearEnabled() const { return !pages_.empty(); }
    bool customProjectDetailsEnabled() const;

    // The labels of the "Datasheet" group: the EN and ARI rating conditions of the class.
    const std::string& isoA() const { return isoA_; }
    const std::string& isoB() const { return isoB_; }
    const std::string& ariA() const { return ariA_; }
    const std::string& ariB() const { return ariB_; }
    // The caption of the heat-rejection boxes: capacity in modes 2, 7 and 8, heating capacity
    // for a compressor marked for heating, else heat rejection.
    const std::string& heatRejectionCaption() const { return heatRejectionCaption_; }

  private:
    bool IsCompressorLike() const;
    bool coreApplies() const {
        return output_ == ReportOutput::Excel && (kind() == ReportKind::Tables || kind() == ReportKind::CompareList);
    }
    void followKind();
    void fillLabels(int sheetClass);

    bool hasModel_ = false;
    ActivityMode mode_ = ActivityMode::Compressors;
    UnitSystem units_ = UnitSystem::SI;
    ReportKind kind_ = ReportKind::DataSheet;
    ReportOutput output_ = ReportOutput::Print;
    bool en_ = true;
    bool viewNow_ = true;
    bool projectDetails_ = false;
    bool core_ = true;
    bool tableComputed_ = false;
    std::array<bool, kReportQuantityBoxes> quantities_{};
    std::array<bool, kReportQuantityBoxes> customQuantities_{};
    std::vector<int> pages_;
    bool customProjectDetails_ = false;
    std::string isoA_, isoB_, ariA_, ariB_, heatRejectionCaption_;
};

// The caption of a custom page code ("Cover sheet", "Data Sheet", ...).
std::string CustomPageCaption(int code);

}  // namespace kelvra
