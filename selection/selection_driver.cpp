/*
 * Drives the model selection. It holds the inputs (mode, units, operating conditions, refrigerant,
 * family ticks, supply, range filter, automatic or manual choice), builds candidate models from
 * the store through selectCandidates, sets their speeds and loads, rates them and picks the model
 * shown. Input handlers change one piece of state, then call rebuildCandidates when the candidate
 * set can change, or recompute when only the point changes. Both defer to holdImpossiblePoint:
 * while currentProblem is non-empty, it empties the list, parks the shown model in heldModel_ and
 * brings it back once the point can be rated. Every call to the optional SelectionViews pointer is
 * guarded by a null check, so the driver also runs without a window.
 */
#include "selection_driver.hpp"

#include <algorithm>
#include <cmath>

#include "auto_select.hpp"
#include "point_check.hpp"
#include "data_store.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"
#include "valve.hpp"

namespace kelvra {

namespace {

// Compared with the family category rounded to an integer; the range box appears in compressor
// mode only when a family of this category is ticked.
constexpr int kSemiHermeticAirConditioning = 11;  // category of the range box's families
constexpr int kBrineWaterCategory = 1;
constexpr int kAirWaterCategory = 11;

// Categories are floating point and lround makes both 10.6 and 11.4 count as 11, so comparisons
// against integer codes tolerate fractional values.
int roundedCategory(const TFamily& family) {
    return static_cast<int>(std::lround(family.category));
}

// Maps a family kind to the page holding its ticks; any kind not listed, including heat-pump
// compressors, belongs to the compressor page.
FamilyPage pageOfKind(char kind) {
    switch (kind) {
        case TFamily::kCondensingUnit:
            return FamilyPage::CondensingUnits;
        case TFamily::kControls:
            return FamilyPage::Orda;
        case TFamily::kHeatPump:
            return FamilyPage::HeatPumps;
        default:
            return FamilyPage::Compressors;
    }
}

}  // namespace

// The list calls back into the driver for candidates of other refrigerants and for the controls'
// load ratio; list_ is a member, so the captured this outlives every call through it.
SelectionDriver::SelectionDriver(const TdataStore& store, SelectionViews* views)
    : store_(store), views_(views), list_(&store) {
    list_.listCandidates = [this](std::span<Trefrigerant* const> refrigerants) {
        return listCandidates(refrigerants);
    };
    // The controls' load-ratio column: the requirement over the valve's capacity at the point.
    list_.loadRatio = [](const TCModel& model, double requiredCapacity) {
        // Only valve models have a load ratio; any other model shows 0.
        const auto* valve = dynamic_cast<const Tvalve*>(&model);
        return valve != nullptr ? valve->LoadRatio(requiredCapacity) : 0.0;
    };
}

// Replaces all selection state. An out-of-range range index falls back to all ranges, and the
// frequency is 50 Hz unless the supply says 60. Candidates, the choice and the per-page memory are
// cleared. The candidates are not rebuilt here, since rebuildSupplyBox gets false.
void SelectionDriver::setUp(const Setup& setup) {
    activityMode_ = setup.mode;
    unitSystem_ = setup.unitSystem;
    conditions_ = setup.conditions;
    refrigerant_ = setup.refrigerant;
    families_ = setup.families;
    autoSelect_ = setup.autoSelect;
    rangeFilter_ = isRangeIndex(setup.rangeFilter) ? setup.rangeFilter : kRangeAll;
    list_.setUnits(unitSystem_);
    list_.setRequiredCapacity(conditions_.capacity);
    list_.compareRefrigerants({}, refrigerant_);
    candidates_.clear();
    selectedModel_ = nullptr;
    lastModelByPage_.fill(nullptr);
    // Saved so that changeFamilyPage can restore the compressor ticks when the user comes back to
    // that page.
    savedCompressorFamilies_ = families_[FamilyPage::Compressors];
    frequency_ = setup.supply != nullptr && setup.supply->frequency == 60 ? 60 : 50;
    // Keeps the setup's supply if it belongs to the chosen frequency; otherwise the first supply
    // of that frequency is taken.
    rebuildSupplyBox(setup.supply != nullptr ? setup.supply->id : 0, false);
    updateNetworkFlag();
    updateRangeFilter();
}

// Runs after each mode change. It re-resolves the conditions for the refrigerant, lets CO2 inputs
// refresh, resets the range filter if its box is hidden in the new mode, drops the refrigerant
// comparison and rebuilds.
void SelectionDriver::layoutForMode() {
    resolveStatus_ = Resolve(conditions_, refrigerant_);
    if (refrigerant_ != nullptr && refrigerant_->isCO2 && views_ != nullptr)
        views_->refreshConditionInputs(*this);
    updateRangeFilter();
    list_.clearComparison();
    rebuildCandidates();
}

// --- chains ---

void SelectionDriver::rebuildSupplyBox(std::int32_t keepNumber, bool rebuild) {
    // Lists only the supplies of the current frequency and keeps the one numbered keepNumber, else
    // the first listed. supply_ becomes null when no supply has that frequency.
    supplyChoices_.clear();
    const TSupply* kept = nullptr;
    for (const auto& supply : store_.Supplies()) {
        // Compares 60 Hz against everything else: with frequency_ 50, a 60 Hz supply is skipped
        // and a supply of any other frequency is listed.
        if ((supply->frequency == 60) != (frequency_ == 60)) continue;
        supplyChoices_.push_back(supply.get());
        if (kept == nullptr && supply->id == keepNumber) kept = supply.get();
    }
    if (kept == nullptr && !supplyChoices_.empty()) kept = supplyChoices_.front();
    supply_ = kept;
    if (rebuild) rebuildCandidates();
}

// Collects the current inputs for selectCandidates. Codes are 0 without a refrigerant or supply,
// and network families count only in condensing-unit mode.
CandidateFilter SelectionDriver::candidateFilter() const {
    CandidateFilter filter;
    filter.refrigerantCode = refrigerant_ != nullptr ? refrigerant_->id : 0;
    filter.network = hasNetworkFamilies_ && activityMode_ == ActivityMode::CondensingUnits;
    filter.supplyCode = supply_ != nullptr ? supply_->id : 0;
    filter.families = families_.forMode(activityMode_);
    filter.rangeIndex = rangeFilter_;
    filter.mode = activityMode_;
    return filter;
}

// Drops every reference to a heat-pump model (class letter 'P') from the shown model and the
// per-page memory. In a heat-pump mode it also empties the candidates and the list and notifies
// the views.
void SelectionDriver::releaseHeatPumps() {
    const auto isHeatPump = [](const TCModel* model) {
        return model != nullptr && model->classLetter == 'P';
    };
    if (isHeatPump(selectedModel_)) selectedModel_ = nullptr;
    for (TCModel*& model : lastModelByPage_)
        if (isHeatPump(model)) model = nullptr;
    if (!IsHeatPumpMode(activityMode_)) return;
    candidates_.clear();
    selectedModel_ = nullptr;
    list_.fillList(candidates_, nullptr, rangeFilter_, activityMode_, unitSystem_, conditions_);
    if (views_ != nullptr) {
        views_->candidatesRebuilt(*this);
        views_->listChanged(list_);
        views_->showSelectedModel(*this);
    }
}

void SelectionDriver::rebuildCandidates() {
    // 1. Remember the model shown; clear the choice and the capability flags.
    TCModel* remembered = selectedModel_;
    // Cleared first so a model that is not among the new candidates is never left shown; the
    // capability flags are recomputed from the new candidates below.
    selectedModel_ = nullptr;
    hasVariableSpeed_ = hasInverterSpeed_ = hasLoadControl_ = anyVapourInjection_ = false;
    updateNetworkFlag();

    // 2. The candidates of the current filters.
    candidates_.clear();
    // Without a refrigerant the candidate set stays empty, and the empty branch below applies.
    if (refrigerant_ != nullptr) candidates_ = selectCandidates(store_, candidateFilter());

    // 3. Keep the remembered model (the same one, else the first of its name) and note what the
    // candidates can do.
    const ActivityMode m = activityMode_;
    // Heat-pump compressors and heat-pump modes share the variable-speed and load-control inputs
    // with plain compressors; inverter speed and vapour injection are noted only in compressor
    // mode.
    const bool heatingModes = m == ActivityMode::HeatPumpCompressors || IsHeatPumpMode(m);
    // The identical pointer always wins. Otherwise the first candidate with the remembered name is
    // taken, and a later identical pointer still replaces it.
    for (TCModel* model : candidates_) {
        if (remembered != nullptr &&
            (model == remembered || (selectedModel_ == nullptr && model->name == remembered->name)))
            selectedModel_ = model;
        // Variable speed counts in compressor mode too: a model whose speed is never set would
        // be rated at standstill.
        if ((m == ActivityMode::Compressors || heatingModes) && model->IsVariableSpeed())
            hasVariableSpeed_ = true;
        if ((m == ActivityMode::Compressors || heatingModes) && model->HasLoadControl())
            hasLoadControl_ = true;
        if (m == ActivityMode::Compressors && model->IsInverterDriven()) hasInverterSpeed_ = true;
        if (m == ActivityMode::Compressors && model->HasVapourInjection())
            anyVapourInjection_ = true;
    }

    // 6. Speeds and loads: solved for the requirement, or the user's settings.
    if (autoSelect_) {
        // Solving can throw for one model; the exception is caught per model, so the remaining
        // candidates are still solved.
        for (TCModel* model : candidates_) {
            try {
                if (model->IsVariableSpeed())
                    model->SolveSpeed(conditions_, activityMode_, kSpeedSolveStep);
                if (model->HasLoadControl()) model->SolveLoad(conditions_, activityMode_);
            } catch (...) {
                // The evaluation below gives the model its status.
            }
        }
        // Inverter-driven models run at the inverter setting; the speeds just solved stay.
        for (TCModel* model : candidates_)
            if (model->IsInverterDriven() && !model->IsVariableSpeed())
                model->SetSpeed(conditions_.inverterRpm);
    } else {
        // In manual choice the user's speeds apply to all candidates, and the user's load goes to
        // every candidate whenever any candidate has load control.
        applySpeedSettings();
        if (hasLoadControl_) setCandidateLoads(conditions_.loadPercent);
    }

    // 7./8. Evaluate and choose.
    if (candidates_.empty()) {
        // With no candidates, showSelectedModel marks no model and resets the status to Valid.
        selectedModel_ = nullptr;
        if (views_ != nullptr && hasNetworkFamilies_) views_->refreshNetworkPanel(*this);
        showSelectedModel();
    } else if (!currentProblem().empty()) {
        // Nothing to rate at this point: the models wait for a possible one.
        heldModel_ = autoSelect_ ? nullptr : selectedModel_;
        selectedModel_ = nullptr;
        pointHeld_ = false;
    } else {
        // The point is possible, so any earlier hold and its text are dropped before rating.
        pointHeld_ = false;
        pointProblem_.clear();
        evaluateCandidates();
        if (autoSelect_) {
            autoSelectModel();
        } else {
            // In manual choice with no remembered model, the first candidate is shown.
            if (selectedModel_ == nullptr) selectedModel_ = candidates_.front();
            showSelectedModel();
        }
    }

    // 9. The selection list.
    if (currentProblem().empty() || candidates_.empty())
        list_.fillList(candidates_, selectedModel_, rangeFilter_, activityMode_, unitSystem_,
                       conditions_);
    // The list was filled above only for a possible point or no candidates; for an impossible
    // point, holdImpossiblePoint below fills it with nothing.
    if (views_ != nullptr) {
        views_->listChanged(list_);
        // 4., 5., 10. Inputs that follow the candidates.
        views_->candidatesRebuilt(*this);
    }
    // For an impossible point this sets the hold. For a possible one, pointHeld_ was reset above,
    // so it returns false at once and cannot call rebuildCandidates again.
    if (!candidates_.empty()) holdImpossiblePoint();
}

// An input rejected through rejectInput takes precedence over the text ImpossiblePointText gives
// for the conditions; an empty result means the point can be rated.
std::string SelectionDriver::currentProblem() const {
    return !inputProblem_.empty() ? inputProblem_ : ImpossiblePointText(conditions_, activityMode_);
}

// The rejection stays until readConditions or changeRequiredCapacity clears inputProblem_.
void SelectionDriver::rejectInput(const std::string& text) {
    inputProblem_ = text;
    if (!candidates_.empty()) holdImpossiblePoint();
}

// Returns true when it changed what is shown: by lifting a hold and rebuilding, or by setting or
// renewing one. It returns false only for a possible point with no hold, and callers then go on to
// rate.
bool SelectionDriver::holdImpossiblePoint() {
    const std::string problem = currentProblem();
    if (problem.empty()) {
        if (!pointHeld_) return false;
        // Possible again: the model shown before comes back (by hand), or the choice is made
        // anew (automatic).
        pointHeld_ = false;
        pointProblem_.clear();
        // Restores the parked model; rebuildCandidates keeps it only if it is still a candidate,
        // by pointer or by name.
        selectedModel_ = heldModel_;
        heldModel_ = nullptr;
        rebuildCandidates();
        return true;
    }
    if (!pointHeld_) {
        // Only the first hold parks a model; a repeated hold keeps the model parked first.
        if (selectedModel_ != nullptr) heldModel_ = selectedModel_;
        pointHeld_ = true;
    }
    pointProblem_ = problem;
    selectedModel_ = nullptr;
    // While the point is impossible the list holds nothing and no model is marked.
    list_.fillList({}, nullptr, rangeFilter_, activityMode_, unitSystem_, conditions_);
    list_.markModel(nullptr);
    if (views_ != nullptr) {
        views_->listChanged(list_);
        views_->showSelectedModel(*this);
    }
    statusText_ = "   " + problem;
    if (views_ != nullptr) views_->showStatus({StatusPanelText::Action::Show, statusText_});
    return true;
}

void SelectionDriver::evaluateCandidates() {
    kelvra::evaluateCandidates(candidates_, conditions_, activityMode_);
}

void SelectionDriver::autoSelectModel() {
    // While a hold stands, the automatic choice only renews it.
    if (pointHeld_) {
        holdImpossiblePoint();
        return;
    }
    selectedModel_ = kelvra::autoSelectModel(candidates_, activityMode_, conditions_);
    showSelectedModel();
}

// Marks the model in the list and reports its status. The status is Valid when no model is shown
// or the table tab is active. Every call marks the project modified.
void SelectionDriver::showSelectedModel() {
    list_.markModel(selectedModel_);
    if (views_ != nullptr) {
        views_->showSelectedModel(*this);
        views_->listChanged(list_);
    }
    const bool shown = selectedModel_ != nullptr && !tableTabActive_;
    showModelStatus(shown ? selectedModel_->Status() : model_status::Valid);
    projectModified_ = true;
}

// Re-rates the existing candidates at the current conditions without rebuilding them; when
// holdImpossiblePoint sets or lifts a hold, that replaces this work.
void SelectionDriver::recompute() {
    if (holdImpossiblePoint()) return;
    evaluateCandidates();
    list_.recomputeList(conditions_);
    if (views_ != nullptr) views_->listChanged(list_);
    // The network panel is refreshed only in condensing-unit mode with network families ticked.
    if (views_ != nullptr && activityMode_ == ActivityMode::CondensingUnits && hasNetworkFamilies_)
        views_->refreshNetworkPanel(*this);
    if (autoSelect_) {
        autoSelectModel();
    } else if (selectedModel_ != nullptr) {
        if (views_ != nullptr) views_->refreshSelectedModel(*this);
        showModelStatus(tableTabActive_ ? model_status::Valid : selectedModel_->Status());
    }
}

// Clears any input rejection and re-resolves the conditions. In automatic choice it solves speeds
// and loads before recompute, so each model is rated at the speed and load solved for the new
// point.
void SelectionDriver::readConditions() {
    inputProblem_.clear();
    resolveStatus_ = Resolve(conditions_, refrigerant_);
    if (refrigerant_ != nullptr && refrigerant_->isCO2 && views_ != nullptr)
        views_->refreshConditionInputs(*this);
    if (autoSelect_) {
        if (hasVariableSpeed_) solveSpeeds();
        if (hasLoadControl_) solveLoads();
    }
    recompute();
    projectModified_ = true;
}

StatusPanelText SelectionDriver::showModelStatus(ModelStatus code) {
    // kelvra::showModelStatus decides the action; statusText_ follows it by being cleared,
    // replaced or left as it was, and the panel is passed on either way.
    StatusPanelText panel = kelvra::showModelStatus(code, activityMode_, autoSelect_);
    switch (panel.action) {
        case StatusPanelText::Action::Clear:
            statusText_.clear();
            break;
        case StatusPanelText::Action::Show:
            statusText_ = panel.text;
            break;
        case StatusPanelText::Action::Keep:
            break;
    }
    if (views_ != nullptr) views_->showStatus(panel);
    return panel;
}

// Uses the same filters as the current selection (supply, families, range, mode, network) but with
// the refrigerants the list compares.
std::vector<TCModel*> SelectionDriver::listCandidates(
    std::span<Trefrigerant* const> refrigerants) const {
    std::vector<const Trefrigerant*> list(refrigerants.begin(), refrigerants.end());
    const bool network = hasNetworkFamilies_ && activityMode_ == ActivityMode::CondensingUnits;
    return kelvra::listCandidates(store_, list, network, supply_, families_.forMode(activityMode_),
                                  rangeFilter_, activityMode_);
}

// --- reactions to inputs ---

void SelectionDriver::changeRefrigerant(Trefrigerant* refrigerant) {
    // A null or unchanged refrigerant changes nothing.
    if (refrigerant == nullptr || refrigerant == refrigerant_) return;
    refrigerant_ = refrigerant;
    // The old candidates are of the old refrigerant: resolve for the new one and evaluate only
    // its own candidates, below.
    resolveStatus_ = Resolve(conditions_, refrigerant_);
    if (views_ != nullptr) views_->refreshConditionInputs(*this);
    projectModified_ = true;
    // The comparison is reset to the new refrigerant before the candidates are rebuilt.
    list_.compareRefrigerants({}, refrigerant_);
    rebuildCandidates();
}

void SelectionDriver::changeFrequency(int hertz) {
    // Any value but 60 counts as 50 Hz. Passing 0 as keepNumber selects the first supply of the
    // new frequency unless one is numbered 0.
    frequency_ = hertz == 60 ? 60 : 50;
    rebuildSupplyBox(0);
}

void SelectionDriver::changeSupply(const TSupply* supply) {
    if (supply == nullptr || supply == supply_) return;
    supply_ = supply;
    if (views_ != nullptr) views_->supplyChanged(*this);
    rebuildCandidates();
}

void SelectionDriver::changeRange(int index) {
    // An invalid index falls back to all ranges.
    rangeFilter_ = isRangeIndex(index) ? index : kRangeAll;
    rebuildCandidates();
}

// Always visible for condensing units and never outside compressor mode. In compressor mode it is
// visible when a ticked store compressor or heat-pump compressor family, or a selected custom
// plain-compressor family, has category 11.
bool SelectionDriver::rangeBoxVisible() const {
    if (activityMode_ == ActivityMode::CondensingUnits) return true;
    if (activityMode_ != ActivityMode::Compressors) return false;
    const FamilySelection& set = families_[FamilyPage::Compressors];
    for (const auto& family : store_.Families()) {
        if ((family->kind == TFamily::kCompressor ||
             family->kind == TFamily::kHeatPumpCompressor) &&
            roundedCategory(*family) == kSemiHermeticAirConditioning && set.Contains(family->code))
            return true;
    }
    for (const auto& family : store_.CustomFamilies()) {
        if (family->selected && family->kind == TFamily::kCompressor &&
            roundedCategory(*family) == kSemiHermeticAirConditioning)
            return true;
    }
    return false;
}

void SelectionDriver::updateRangeFilter() {
    // With the box hidden, the filter returns to all ranges, so no range the user cannot see
    // narrows the candidates.
    if (!rangeBoxVisible()) rangeFilter_ = kRangeAll;
}

void SelectionDriver::updateNetworkFlag() {
    // Set when any code ticked on the condensing-unit page is a network family.
    hasNetworkFamilies_ = false;
    for (const int code : families_[FamilyPage::CondensingUnits].Codes())
        if (TdataStore::IsNetworkFamily(code)) hasNetworkFamilies_ = true;
}

// Ticking a family that belongs to another mode on its page switches to that mode with only that
// family ticked, then lays out again; otherwise the family is added or removed and the candidates
// rebuilt. Custom families keep their tick in their own selected flag, store families in the
// page's set. Unticking never switches mode.
void SelectionDriver::tickFamily(TFamily& family, bool ticked) {
    auto* custom = dynamic_cast<TcustFam*>(&family);
    const FamilyPage page = pageOfKind(family.kind);
    FamilySelection& set = families_[page];
    // Ticks the family alone: the page's set holds only it and no custom family stays ticked.
    const auto only = [&]() {
        set.Clear();
        for (const auto& other : store_.CustomFamilies())
            if (pageOfKind(other->kind) == page) other->selected = false;
        if (custom != nullptr)
            custom->selected = true;
        else
            set.Add(family.code);
    };
    const auto addOrRemove = [&]() {
        if (custom != nullptr)
            custom->selected = ticked;
        else if (ticked)
            set.Add(family.code);
        else
            set.Remove(family.code);
    };
    const auto switchTo = [&](ActivityMode mode) {
        only();
        activityMode_ = mode;
        layoutForMode();
    };

    switch (page) {
        case FamilyPage::Compressors: {
            const bool heatPump = family.kind == TFamily::kHeatPumpCompressor;
            if (ticked && heatPump && activityMode_ != ActivityMode::HeatPumpCompressors)
                return switchTo(ActivityMode::HeatPumpCompressors);
            if (ticked && !heatPump && activityMode_ != ActivityMode::Compressors)
                return switchTo(ActivityMode::Compressors);
            addOrRemove();
            updateRangeFilter();
            return rebuildCandidates();
        }
        case FamilyPage::CondensingUnits:
            addOrRemove();
            updateNetworkFlag();
            return rebuildCandidates();
        case FamilyPage::Orda: {
            // The section is the rounded category minus one. Category 3 gives section 2, solenoid
            // valves; categories 5 and 6 give head-pressure controls; 4 and 7 give filter driers;
            // 2 or below gives expansion valves; higher categories switch nothing.
            const int section = roundedCategory(family) - 1;
            const ActivityMode m = activityMode_;
            if (ticked) {
                if (section == 2 && m != ActivityMode::SolenoidValves)
                    return switchTo(ActivityMode::SolenoidValves);
                if ((section == 4 || section == 5) && m != ActivityMode::HeadPressureControls)
                    return switchTo(ActivityMode::HeadPressureControls);
                if ((section == 3 || section == 6) && m != ActivityMode::FilterDriers)
                    return switchTo(ActivityMode::FilterDriers);
                if (section <= 1 && m != ActivityMode::ExpansionValves)
                    return switchTo(ActivityMode::ExpansionValves);
            }
            addOrRemove();
            return rebuildCandidates();
        }
        case FamilyPage::HeatPumps: {
            // Category 11 means air-water; any other category means brine-water.
            const ActivityMode own = roundedCategory(family) == kAirWaterCategory
                                         ? ActivityMode::AirWaterHeatPumps
                                         : ActivityMode::BrineWaterHeatPumps;
            if (ticked && activityMode_ != own) return switchTo(own);
            addOrRemove();
            return rebuildCandidates();
        }
    }
}

// Leaving a page stores its shown model, and for compressors its ticks. The new mode is derived
// from what is ticked on the target page, and that page's last model is restored before
// layoutForMode rebuilds, which keeps it if it is still a candidate.
void SelectionDriver::changeFamilyPage(FamilyPage page) {
    const FamilyPage leaving = familyPageFor(activityMode_);
    if (page == leaving) return;
    lastModelByPage_[static_cast<std::size_t>(leaving)] = selectedModel_;
    if (leaving == FamilyPage::Compressors)
        savedCompressorFamilies_ = families_[FamilyPage::Compressors];

    // Whether a family of the page's kind and category is ticked.
    const auto ticked = [this](FamilyPage p, char kind, int category) {
        const FamilySelection& set = families_[p];
        for (const auto& family : store_.Families())
            if (family->kind == kind && roundedCategory(*family) == category &&
                set.Contains(family->code))
                return true;
        for (const auto& family : store_.CustomFamilies())
            if (family->selected && family->kind == kind && roundedCategory(*family) == category)
                return true;
        return false;
    };

    // When several control categories are ticked, the order below decides: 3 solenoid valves
    // first, then 5 head-pressure, 7 or 4 filter driers, 6 head-pressure, else expansion valves.
    ActivityMode mode = ActivityMode::Compressors;
    switch (page) {
        case FamilyPage::Compressors: {
            // Restores the ticks saved when the compressor page was last left; any ticked store
            // heat-pump compressor family selects heat-pump compressor mode.
            families_[FamilyPage::Compressors] = savedCompressorFamilies_;
            bool heatPump = false;
            for (const auto& family : store_.Families())
                if (family->kind == TFamily::kHeatPumpCompressor &&
                    families_[FamilyPage::Compressors].Contains(family->code))
                    heatPump = true;
            mode = heatPump ? ActivityMode::HeatPumpCompressors : ActivityMode::Compressors;
            break;
        }
        case FamilyPage::CondensingUnits:
            mode = ActivityMode::CondensingUnits;
            break;
        case FamilyPage::Orda: {
            const auto orda = [&](int category) {
                return ticked(FamilyPage::Orda, TFamily::kControls, category);
            };
            mode = ActivityMode::ExpansionValves;
            if (orda(3))
                mode = ActivityMode::SolenoidValves;
            else if (orda(5))
                mode = ActivityMode::HeadPressureControls;
            else if (orda(7) || orda(4))
                mode = ActivityMode::FilterDriers;
            else if (orda(6))
                mode = ActivityMode::HeadPressureControls;
            break;
        }
        case FamilyPage::HeatPumps:
            mode = ticked(FamilyPage::HeatPumps, TFamily::kHeatPump, kAirWaterCategory)
                       ? ActivityMode::AirWaterHeatPumps
                       : ActivityMode::BrineWaterHeatPumps;
            break;
    }
    activityMode_ = mode;
    selectedModel_ = lastModelByPage_[static_cast<std::size_t>(page)];
    layoutForMode();
}

void SelectionDriver::changeMode(ActivityMode mode) {
    // A value that is not a valid mode is ignored.
    if (!IsActivityMode(ToInt(mode))) return;
    activityMode_ = mode;
    layoutForMode();
}

// Switches to automatic choice. With speeds or loads to solve, it solves them and lets recompute
// rate and choose; otherwise it chooses among the current ratings.
void SelectionDriver::chooseByCapacity() {
    autoSelect_ = true;
    if (hasVariableSpeed_ || hasLoadControl_) {
        if (hasVariableSpeed_) solveSpeeds();
        if (hasLoadControl_) solveLoads();
        recompute();  // ends in the automatic choice
    } else {
        autoSelectModel();
    }
}

// Switches to manual choice, puts the user's speed and load back on the candidates, re-rates when
// either applies, and reports the shown model's status.
void SelectionDriver::chooseByHand() {
    autoSelect_ = false;
    if (hasVariableSpeed_) applySpeedSettings();
    if (hasLoadControl_) setCandidateLoads(conditions_.loadPercent);
    if (hasVariableSpeed_ || hasLoadControl_) recompute();
    showModelStatus(selectedModel_ != nullptr ? selectedModel_->Status() : model_status::Valid);
}

// Accepts only a current candidate or null. During a hold the choice is parked and shown once the
// point can be rated.
void SelectionDriver::selectModel(TCModel* model) {
    if (model != nullptr &&
        std::find(candidates_.begin(), candidates_.end(), model) == candidates_.end())
        return;
    if (pointHeld_) {
        heldModel_ = model;  // shown once the point can be rated
        return;
    }
    selectedModel_ = model;
    showSelectedModel();
}

void SelectionDriver::pickModel(TCModel* model) {
    if (model == nullptr ||
        std::find(candidates_.begin(), candidates_.end(), model) == candidates_.end())
        return;
    if (autoSelect_) {
        if (model->HasLoadControl() && model->Load() > 0) conditions_.loadPercent = model->Load();
        if (model->Speed() > 0) {
            if (model->IsVariableSpeed())
                conditions_.rpm = model->Speed();
            else if (model->IsInverterDriven())
                conditions_.inverterRpm = model->Speed();
        }
        chooseByHand();
    }
    selectModel(model);
}

void SelectionDriver::changeRequiredCapacity(double value) {
    if (!std::isfinite(value)) return;
    // In solenoid-valve mode this input is the pressure difference; the list's required capacity
    // is still refreshed from conditions_.capacity.
    if (activityMode_ == ActivityMode::SolenoidValves)
        conditions_.ordaDiffPressure = static_cast<float>(value);
    else
        conditions_.capacity = value;
    projectModified_ = true;
    list_.setRequiredCapacity(conditions_.capacity);
    // A pending rejection is lifted and the point re-rated at once, in manual choice too.
    if (!inputProblem_.empty()) {
        inputProblem_.clear();
        recompute();
    }
    if (!autoSelect_) return;
    if (hasVariableSpeed_) solveSpeeds();
    if (hasLoadControl_) solveLoads();
    // Re-evaluated even without speeds or loads to solve: a capacity warning (status 7) left on
    // a model by the last choice must not outlive the requirement it was given for.
    recompute();
}

void SelectionDriver::changeSpeed(double value, bool hertz) {
    if (!std::isfinite(value) || value <= 0) return;
    // The value goes to the inverter setting only when inverter-driven candidates exist and no
    // variable-speed ones do. For example, 40 Hz gives 40 × 30 = 1200 rpm for inverters and 40 ×
    // 60 = 2400 rpm otherwise.
    const bool inverter = !hasVariableSpeed_ && hasInverterSpeed_;
    const double rpm = hertz ? value * (inverter ? 30.0 : 60.0) : value;
    // The negated test also rejects an infinite product, so only values that fit int32 reach the
    // cast.
    if (!(rpm < 1e6)) return;
    const auto speed = static_cast<std::int32_t>(std::lround(rpm));
    if (inverter)
        conditions_.inverterRpm = speed;
    else
        conditions_.rpm = speed;
    applySpeedSettings();
    recompute();
}

void SelectionDriver::changeLoad(std::int32_t percent) {
    // Stored as the manual load and set on every candidate, then re-rated without rebuilding the
    // candidates.
    conditions_.loadPercent = percent;
    setCandidateLoads(percent);
    recompute();
}

// Replaces all conditions at once, then follows the readConditions path to resolve, solve and
// re-rate.
void SelectionDriver::applyConditions(const OperatingConditions& conditions) {
    conditions_ = conditions;
    list_.setRequiredCapacity(conditions_.capacity);
    readConditions();
}

// Changes only the display units; no candidate is re-rated.
void SelectionDriver::changeUnits(UnitSystem unitSystem) {
    unitSystem_ = unitSystem;
    list_.setUnits(unitSystem);
    showSelectedModel();
}

// A transcritical point is reported only in compressor mode.
bool SelectionDriver::isTranscritical() const {
    return activityMode_ == ActivityMode::Compressors && IsTranscriticalPoint(refrigerant_, conditions_);
}

// --- speeds and loads ---

void SelectionDriver::solveSpeeds() {
    // Only variable-speed candidates are solved, each independently, so one failure leaves the
    // others solved.
    for (TCModel* model : candidates_) {
        if (!model->IsVariableSpeed()) continue;
        try {
            model->SolveSpeed(conditions_, activityMode_, kSpeedSolveStep);
        } catch (...) {
            // The next evaluation gives the model its status.
        }
    }
}

void SelectionDriver::solveLoads() {
    for (TCModel* model : candidates_) {
        if (!model->HasLoadControl()) continue;
        try {
            model->SolveLoad(conditions_, activityMode_);
        } catch (...) {
            // The next evaluation gives the model its status.
        }
    }
}

void SelectionDriver::applySpeedSettings() {
    // One speed cannot fit both kinds: a variable-speed model at an inverter's 1500 rpm (or an
    // inverter at a scroll's 3000 rpm) would be rated outside its envelope.
    for (TCModel* model : candidates_) {
        // A model that is both variable-speed and inverter-driven takes the variable-speed
        // setting.
        if (model->IsVariableSpeed())
            model->SetSpeed(conditions_.rpm);
        else if (model->IsInverterDriven())
            model->SetSpeed(conditions_.inverterRpm);
    }
}

void SelectionDriver::setCandidateLoads(std::int32_t percent) {
    for (TCModel* model : candidates_) model->SetLoad(percent);
}

}  // namespace kelvra
