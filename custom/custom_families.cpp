#include "custom_families.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data_store.hpp"
#include "product_records.hpp"

namespace kelvra::custom {

CustomFamilyEditor::CustomFamilyEditor(TdataStore& store, ActivityMode mode) : store_(store), mode_(mode) {}

namespace {

bool HeatPumpMode(ActivityMode mode) {
    return mode == ActivityMode::BrineWaterHeatPumps || mode == ActivityMode::AirWaterHeatPumps;
}

// Whether a family holds models of the mode: compressors in the compressor mode; heat pumps of
// the mode's source (brine/water or air/water) in a heat-pump mode. A family of one kind never
// takes models of another: their ids would name other models when read back.
bool HoldsModelsOf(const TcustFam& family, ActivityMode mode) {
    if (!HeatPumpMode(mode)) return family.kind == TFamily::kCompressor;
    const int category = std::isfinite(family.category) ? static_cast<int>(std::lround(family.category)) : -1;
    return family.kind == TFamily::kHeatPump && category == (mode == ActivityMode::BrineWaterHeatPumps ? 1 : 11);
}

}  // namespace

void CustomFamilyEditor::Open(std::vector<TCModel*> candidates) {
    candidates_ = std::move(candidates);
    current_ = nullptr;
    offered_.clear();
    for (const auto& family : store_.CustomFamilies())
        if (!store_.IsCustomFamilyDeleted(*family) && HoldsModelsOf(*family, mode_)) offered_.push_back(family.get());
    Choose(offered_.empty() ? -1 : 0);
}

std::vector<const TCModel*> CustomFamilyEditor::Chosen() const {
    std::vector<const TCModel*> shown;
    if (current_ == nullptr) return shown;
    for (const TCModel* member : current_->Members())
        if (std::find(candidates_.begin(), candidates_.end(), member) != candidates_.end()) shown.push_back(member);
    return shown;
}

void CustomFamilyEditor::Choose(int index) {
    current_ = index >= 0 && index < static_cast<int>(offered_.size()) ? offered_[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

TcustFam* CustomFamilyEditor::AddFamily(const std::string& name, NewFamilyKind kind) {
    // a name of blanks alone would not be read back
    if (name.find_first_not_of(" \t") == std::string::npos) return nullptr;
    auto family = std::make_unique<TcustFam>(name);
    // A family made among heat pumps holds heat pumps and is listed with them; one made among
    // compressors holds compressors in the section of its category.
    if (HeatPumpMode(mode_)) {
        family->kind = TFamily::kHeatPump;
        family->category = mode_ == ActivityMode::BrineWaterHeatPumps ? 1.0f : 11.0f;
    } else {
        family->kind = TFamily::kCompressor;
        family->category = kind == NewFamilyKind::ScrollAirConditioning ? 1.0f
                           : kind == NewFamilyKind::ScrollRefrigeration ? 2.0f
                                                                        : 12.0f;
    }
    family->listSection = -1;
    family->listItem = -1;
    family->selected = false;
    TcustFam& added = store_.AddCustomFamily(std::move(family));
    offered_.push_back(&added);
    current_ = &added;
    changed_ = true;
    return &added;
}

void CustomFamilyEditor::AddMembers(const std::vector<int>& indices) {
    if (current_ == nullptr) return;
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(candidates_.size())) continue;
        const TCModel* model = candidates_[static_cast<std::size_t>(index)];
        if (current_->Contains(model)) continue;  // once only
        current_->AddMember(model);
        changed_ = true;
    }
}

void CustomFamilyEditor::RemoveMembers(const std::vector<int>& indices) {
    if (current_ == nullptr) return;
    const std::vector<const TCModel*> shown = Chosen();
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(shown.size())) continue;
        current_->RemoveMember(shown[static_cast<std::size_t>(index)]);
        changed_ = true;
    }
}

std::string CustomFamilyEditor::DeleteQuestion(const std::string& deleteWord, const std::string& restartNote) const {
    if (current_ == nullptr) return {};
    return current_->name + "\n\r" + deleteWord + "?\n\r" + restartNote;
}

bool CustomFamilyEditor::DeleteCurrent() {
    if (current_ == nullptr || store_.IsCustomFamilyDeleted(*current_)) return false;
    store_.MarkCustomFamilyDeleted(*current_);
    changed_ = true;
    Open(candidates_);
    return true;
}

ListPlace CustomFamilyPlace(const TcustFam& family) {
    ListPlace place;
    place.heatPumps = family.kind == TFamily::kHeatPump;
    place.category = std::isfinite(family.category) ? static_cast<int>(std::lround(family.category)) : -1;
    // only families of compressors and of heat pumps are listed; others (a stored kind that no
    // list holds) are not
    if (family.kind != TFamily::kCompressor && family.kind != TFamily::kHeatPump) place.category = -1;
    return place;
}

}  // namespace kelvra::custom
