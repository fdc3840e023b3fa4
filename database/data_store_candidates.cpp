// The candidate queries of the data store: which models of the ticked families, refrigerant,
// supply and application range a mode selects from, and searches for models and their variants.

#include "data_store.hpp"

#include <algorithm>
#include <cmath>

#include "model_text.hpp"
#include "data_store_internal.hpp"

namespace kelvra {

using namespace store_detail;

// An argument of 0 means no filter; otherwise any shared bit passes. For example, argument 0b0100
// against model mask 0b0110 passes, while a model mask of 0 passes only when the argument is 0.
bool TdataStore::MaskTest(std::uint32_t argument, std::uint32_t modelMask) {
    return argument == 0 || (argument & modelMask) != 0;
}

// The numeric mode from ToInt must fit the family's kind before the family code is looked up in
// the selection. A model without a family, or whose family has a kind not listed here, never
// passes.
bool TdataStore::FamilyTest(const TCModel& model, const FamilySelection& families,
                            ActivityMode mode, bool valvesOnlySolenoidAndExpansion) const {
    const TFamily* family = model.family;
    if (family == nullptr) return false;
    const int m = ToInt(mode);
    bool kindFits = false;
    switch (family->kind) {
        case TFamily::kCompressor:
            kindFits = m == 0;
            break;
        case TFamily::kHeatPumpCompressor:
            kindFits = m == 2;
            break;
        case TFamily::kCondensingUnit:
            kindFits = m == 1;
            break;
        case TFamily::kControls:
            // With the flag set, a controls family fits only mode numbers 3 and 4, so mode 5 gives
            // false; without it, 3 through 6 all fit.
            kindFits = valvesOnlySolenoidAndExpansion ? (m == 3 || m == 4) : (m >= 3 && m <= 6);
            break;
        case TFamily::kHeatPump:
            kindFits = m == 7 || m == 8;
            break;
        default:
            break;
    }
    // A ticked family code still fails when its kind does not fit the mode, because the kind check
    // is evaluated first.
    return kindFits && families.Contains(family->code);
}

// Only custom families that are of the kind and ticked are asked. The loop does not consult
// deletedCustomFamilies_, so a family marked deleted still counts while it is ticked.
bool TdataStore::CustomFamilyTest(const TCModel& model, char kind) const {
    for (const auto& family : customFamilies_) {
        if (family->kind == kind && family->selected && family->Contains(&model)) {
            return true;
        }
    }
    return false;
}

void TdataStore::SelectCandidates(std::vector<TCModel*>& list, std::int32_t refrigerantCode,
                                  bool network, std::int32_t supplyCode,
                                  const FamilySelection& families, std::uint32_t applicationMask,
                                  ActivityMode mode) const {
    // Earlier contents are dropped, and the models are appended in the store's load order.
    list.clear();
    auto sameSupply = [supplyCode](const TCModel& model) {
        return SupplyCodeOf(model) == supplyCode;
    };
    switch (mode) {
        case ActivityMode::Compressors:
            for (const auto& comp : compressors_) {
                const CompressorRecordData* data = CompressorData(*comp);
                // A compressor without record data is treated as having mask 0, so it survives
                // only an applicationMask of 0.
                if (!MaskTest(applicationMask, data != nullptr ? data->applicationMask : 0))
                    continue;
                if (comp->refrigerantNumber != refrigerantCode || !sameSupply(*comp)) continue;
                // Membership of a ticked custom compressor family admits a compressor whose own
                // family is not ticked. The mask, refrigerant and supply checks above still apply
                // to it.
                if (FamilyTest(*comp, families, mode, false) || CustomFamilyTest(*comp, TFamily::kCompressor)) {
                    list.push_back(comp.get());
                }
            }
            break;
        case ActivityMode::CondensingUnits:
            // The network flag chooses the network unit list. Units without a compressor are
            // skipped, because the application mask and the supply are taken from the unit's
            // compressor, while the refrigerant is taken from the unit itself.
            for (const auto& unit : network ? networkUnits_ : units_) {
                if (unit->compressor == nullptr) continue;
                if (!MaskTest(applicationMask, ApplicationMask(*unit->compressor))) continue;
                if (unit->refrigerantNumber != refrigerantCode || !sameSupply(*unit->compressor))
                    continue;
                if (FamilyTest(*unit, families, mode, false)) list.push_back(unit.get());
            }
            break;
        case ActivityMode::HeatPumpCompressors:
            // Heat-pump compressors are not filtered by application mask, and custom families
            // cannot admit them.
            for (const auto& comp : compressors_) {
                if (comp->refrigerantNumber != refrigerantCode || !sameSupply(*comp)) continue;
                if (FamilyTest(*comp, families, mode, false)) list.push_back(comp.get());
            }
            break;
        case ActivityMode::ExpansionValves:
        case ActivityMode::SolenoidValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers:
            // Valves are filtered by refrigerant code and family only; the supply code and
            // application mask play no part.
            for (const auto& valve : valves_) {
                if (valve->refrigerantNumber != refrigerantCode) continue;
                if (FamilyTest(*valve, families, mode, false)) list.push_back(valve.get());
            }
            break;
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            // Heat pumps are the user's models added after loading; a ticked custom heat-pump
            // family can admit one whose own family is not ticked.
            for (const auto& pump : heatPumps_) {
                if (pump->refrigerantNumber != refrigerantCode || !sameSupply(*pump)) continue;
                if (FamilyTest(*pump, families, mode, false) || CustomFamilyTest(*pump, TFamily::kHeatPump))
                    list.push_back(pump.get());
            }
            break;
    }
}

// Works like SelectCandidates, but the refrigerant is matched by pointer against a list and the
// supply by its object. No model is admitted through custom families, and FamilyTest is given
// true, so controls families fit only mode numbers 3 and 4.
void TdataStore::SelectCandidatesForRefrigerants(std::vector<TCModel*>& list,
                                                 std::span<const Trefrigerant* const> refrigerants,
                                                 bool network, const TSupply* supply,
                                                 const FamilySelection& families,
                                                 std::uint32_t applicationMask,
                                                 ActivityMode mode) const {
    list.clear();
    // A model with no refrigerant object never matches, even when the list is empty.
    auto listed = [refrigerants](const TCModel& model) {
        return model.refrigerant != nullptr && std::find(refrigerants.begin(), refrigerants.end(),
                                                         model.refrigerant) != refrigerants.end();
    };
    auto sameSupply = [supply](const TCModel& model) {
        // A null supply rejects every model that is checked for supply, so only valves can be
        // listed then.
        return supply != nullptr && SupplyCodeOf(model) == supply->id;
    };
    switch (mode) {
        case ActivityMode::Compressors:
            for (const auto& comp : compressors_) {
                const CompressorRecordData* data = CompressorData(*comp);
                if (!MaskTest(applicationMask, data != nullptr ? data->applicationMask : 0))
                    continue;
                if (!listed(*comp) || !sameSupply(*comp)) continue;
                if (FamilyTest(*comp, families, mode, true) || CustomFamilyTest(*comp, TFamily::kCompressor)) {
                    list.push_back(comp.get());
                }
            }
            break;
        case ActivityMode::CondensingUnits:
            for (const auto& unit : network ? networkUnits_ : units_) {
                if (unit->compressor == nullptr) continue;
                if (!MaskTest(applicationMask, ApplicationMask(*unit->compressor))) continue;
                if (!listed(*unit) || !sameSupply(*unit->compressor)) continue;
                if (FamilyTest(*unit, families, mode, true)) list.push_back(unit.get());
            }
            break;
        case ActivityMode::HeatPumpCompressors:
            for (const auto& comp : compressors_) {
                if (!listed(*comp) || !sameSupply(*comp)) continue;
                if (FamilyTest(*comp, families, mode, true)) list.push_back(comp.get());
            }
            break;
        case ActivityMode::ExpansionValves:
        case ActivityMode::SolenoidValves:
        case ActivityMode::HeadPressureControls:
        case ActivityMode::FilterDriers:
            for (const auto& valve : valves_) {
                if (!listed(*valve)) continue;
                if (FamilyTest(*valve, families, mode, true)) list.push_back(valve.get());
            }
            break;
        case ActivityMode::BrineWaterHeatPumps:
        case ActivityMode::AirWaterHeatPumps:
            for (const auto& pump : heatPumps_) {
                if (!listed(*pump) || !sameSupply(*pump)) continue;
                if (FamilyTest(*pump, families, mode, true)) list.push_back(pump.get());
            }
            break;
    }
}

// Every valve with the refrigerant code, in load order, with no family or supply filter.
void TdataStore::FindOrdaValvesForRefrigerant(std::vector<Tvalve*>& list,
                                              std::int32_t refrigerantCode) const {
    list.clear();
    for (const auto& valve : valves_) {
        if (valve->refrigerantNumber == refrigerantCode) list.push_back(valve.get());
    }
}

// Each null criterion is skipped. The others compare object pointers, so a refrigerant, family or
// supply from another store never matches.
void TdataStore::SearchModels(std::vector<TCModel*>& list, const Trefrigerant* refrigerant,
                              std::string_view text, const TFamily* family,
                              const TSupply* supply) const {
    list.clear();
    for (const auto& comp : compressors_) {
        if (comp->family == nullptr) continue;
        if (refrigerant != nullptr && comp->refrigerant != refrigerant) continue;
        if (supply != nullptr && comp->supply != supply) continue;
        if (family != nullptr && comp->family != family) continue;
        // find is case-sensitive: for example, "abc" does not match a name containing "ABC".
        if (!text.empty() && comp->name.find(text) == std::string::npos) continue;
        list.push_back(comp.get());
    }
}

// A model with class letter 'U' is searched for only among condensing units, not network units;
// every other model is searched for among compressors. Supply and family are compared as pointers,
// so a model with a null supply matches only others with a null supply.
void TdataStore::FindModelVariants(std::vector<TCModel*>& list, const TCModel& model) const {
    list.clear();
    auto matches = [&model](const TCModel& other) {
        return other.supply == model.supply && other.family == model.family &&
               EqualsIgnoringCase(other.name, model.name);
    };
    if (model.classLetter == 'U') {
        for (const auto& unit : units_) {
            if (matches(*unit)) list.push_back(unit.get());
        }
    } else {
        for (const auto& comp : compressors_) {
            if (matches(*comp)) list.push_back(comp.get());
        }
    }
}

// --- technical data ---

}  // namespace kelvra
