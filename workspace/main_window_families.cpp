// The family pages of the main window: the section lists of compressor, unit, Orda and heat-pump
// families, their ticks as the driver holds them, and the reactions to a tick or a page change.

#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <span>

#include "compare_frame.hpp"
#include "conditions_form.hpp"
#include "conditions_panel.hpp"
#include "data_store.hpp"
#include "envelope_frame.hpp"
#include "heat_pump.hpp"
#include "heat_pump_diagram.hpp"
#include "language_table.hpp"
#include "main_window.hpp"
#include "qt_text.hpp"
#include "range_edit.hpp"
#include "result_rows.hpp"
#include "running_state.hpp"
#include "safe_file.hpp"
#include "unit.hpp"

#include "custom_families.hpp"

namespace kelvra {

namespace q = quantity;

namespace {

// A section of a family list: the families of one kind group and category.
struct FamilySection {
    // Fills the four family lists with one top-level item per section and one checkable entry per
    // family. Each entry carries its family's pointer, and each family records its section and
    // entry index. Custom families are appended after the product families of their section. Ticks
    // are then copied from the driver's family sets, or from a custom family's own flag, and the
    // section captions are coloured. Every change the code makes itself runs under an InputsPause,
    // so only a user's tick reaches lstFamilyClickCheck. That handler passes the tick to the
    // driver and then re-ticks all lists from the driver.
    int category;
    const char* key;
    const char* english;
};

// The compressor category of refrigeration and heat-pump scrolls.
constexpr int kScrollSecondCategory = 2;

// The array order is the section index. Each section becomes top-level item s in build, and
// listCustomFamilies finds a section again by that same index.
constexpr FamilySection kCompressorSections[] = {
    {1, "strCompCatScrollAC", "Scroll Air Conditioning"},
    {2, "strCompCatScrollHeat", "Scroll Heat Pump"},
    {11, "strCompCatZQVTessel", "Semi-Hermetic"},
    {12, "strHermetic", "Hermetic"},
    {13, "strFractional", "Fractional"},
};

constexpr FamilySection kUnitSections[] = {
    {1, "strUnitCatScrollIn", "Indoor Scroll Units"},
    {11, "strUnitCatScrollOut", "Outdoor Scroll Units"},
    {12, "strUnitCatNetwork", "Networking Units"},
};

constexpr FamilySection kOrdaSections[] = {
    {1, "strThermals", "Thermostatic Expansion Valves"},
    {2, "strElectronics", "Electronic Expansion Valves"},
    {3, "strSolenoids", "Solenoid Valves"},
    {4, "strRegulators", "Pressure Regulators"},
    {5, "strHeadPressControl", "Head Pressure Controls"},
    {6, "strProtectors", "System Protectors"},
    {7, "strSuctFilters", "Suction Filter Driers"},
};

constexpr FamilySection kHeatPumpSections[] = {
    {1, "strBrineWater", "Brine/Water"},
    {11, "strAirWater", "Air/Water"},
};

int RoundedCategory(const TFamily& family) { return static_cast<int>(std::lround(family.category)); }

// Section items carry no pointer, so their empty data reads as 0 and this returns nullptr.
TFamily* FamilyOf(const QTreeWidgetItem* item) {
    return reinterpret_cast<TFamily*>(item->data(0, Qt::UserRole).value<quintptr>());
}


}  // namespace

void TfrmActivity::buildFamilyLists() {
    // Without the pause, setCheckState on the new entries would fire the click handler while the
    // lists are only half built.
    InputsPause pause;
    auto build = [this](QTreeWidget* list, std::span<const FamilySection> sections,
                        std::initializer_list<char> kinds) {
        list->clear();
        for (std::size_t s = 0; s < sections.size(); ++s) {
            auto* section = new QTreeWidgetItem(list);
            section->setText(0, T(sections[s].key, sections[s].english));
            // Section items can be enabled but cannot be ticked, so only family entries have a
            // check box.
            section->setFlags(Qt::ItemIsEnabled);
            int item = 0;
            for (const auto& family : store_->Families()) {
                if (std::find(kinds.begin(), kinds.end(), family->kind) == kinds.end()) continue;
                // The family's category is rounded before it is compared. A family whose category
                // matches no section is left out of this list.
                if (RoundedCategory(*family) != sections[s].category) continue;
                auto* entry = new QTreeWidgetItem(section);
                entry->setText(0, Q(family->name));
                entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                entry->setData(0, Qt::UserRole,
                               QVariant::fromValue(reinterpret_cast<quintptr>(family.get())));
                entry->setCheckState(0, Qt::Unchecked);
                family->listSection = static_cast<int>(s);
                // The entry index counts only the families placed in this section, in the store's
                // order.
                family->listItem = item++;
            }
            // An empty section is hidden but not removed, so that top-level index s still means
            // section s.
            section->setHidden(section->childCount() == 0);
            section->setExpanded(true);
            if (sections[s].category == kScrollSecondCategory &&
                list == lstCompressors_) {
                // The second scroll section holds refrigeration scrolls and heat-pump scrolls:
                // its caption names what it holds.
                bool refrigeration = false;
                bool heatPump = false;
                for (int i = 0; i < section->childCount(); ++i) {
                    const TFamily* family = FamilyOf(section->child(i));
                    (family->kind == TFamily::kHeatPumpCompressor ? heatPump : refrigeration) = true;
                }
                const QString ref = T("strCompCatScrollRef", "Scroll Refrigeration");
                const QString heat = T("strCompCatScrollHeat", "Scroll Heat Pump");
                section->setText(0, refrigeration && heatPump ? ref + " / " + heat
                                    : refrigeration           ? ref
                                                              : heat);
            }
        }
    };
    build(lstCompressors_, kCompressorSections, {TFamily::kCompressor, TFamily::kHeatPumpCompressor});
    build(lstUnits_, kUnitSections, {TFamily::kCondensingUnit});
    build(lstOrda_, kOrdaSections, {TFamily::kControls});
    build(lstHeatPumps_, kHeatPumpSections, {TFamily::kHeatPump});
    // The lists were just cleared, so every custom family is marked unlisted. The call below then
    // adds each one again.
    for (const auto& family : store_->CustomFamilies()) family->listSection = family->listItem = -1;
    listCustomFamilies();
    tickFamilyLists();
}

void TfrmActivity::listCustomFamilies() {
    InputsPause pause;
    // after the product families of their section, unticked; a family listed once stays so
    for (const auto& family : store_->CustomFamilies()) {
        // A family already placed in a list is skipped, so repeated calls never add it twice.
        if (family->listSection >= 0) continue;
        const custom::ListPlace place = custom::CustomFamilyPlace(*family);
        QTreeWidget* list = place.heatPumps ? lstHeatPumps_ : lstCompressors_;
        const std::span<const FamilySection> sections =
            place.heatPumps ? std::span<const FamilySection>(kHeatPumpSections) : std::span<const FamilySection>(kCompressorSections);
        for (std::size_t s = 0; s < sections.size(); ++s) {
            // The family goes into the first section with a matching category. With no match, it
            // stays at -1 and is tried again on the next call.
            if (sections[s].category != place.category || static_cast<int>(s) >= list->topLevelItemCount()) continue;
            QTreeWidgetItem* section = list->topLevelItem(static_cast<int>(s));
            auto* entry = new QTreeWidgetItem(section);
            entry->setText(0, Q(family->name));
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            entry->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(family.get())));
            // The tick comes from the family's own selected flag, and the pause keeps this from
            // reaching the driver.
            entry->setCheckState(0, family->selected ? Qt::Checked : Qt::Unchecked);
            family->listSection = static_cast<int>(s);
            // The new entry is the last child, so its index comes after the product families of
            // the section.
            family->listItem = section->childCount() - 1;
            // The section may have been hidden as empty before this entry was added.
            section->setHidden(false);
            break;
        }
    }
}

std::array<QTreeWidget*, kFamilyPageCount> TfrmActivity::familyLists() const {
    return {lstCompressors_, lstUnits_, lstOrda_, lstHeatPumps_};
}

void TfrmActivity::tickFamilyLists() {
    InputsPause pause;
    const FamilySets& sets = driver_->families();
    const auto lists = familyLists();
    // Page p of the driver matches lists[p], because familyLists returns the lists in page order.
    for (int p = 0; p < kFamilyPageCount; ++p) {
        QTreeWidget* list = lists[static_cast<std::size_t>(p)];
        const auto page = static_cast<FamilyPage>(p);
        for (int s = 0; s < list->topLevelItemCount(); ++s) {
            QTreeWidgetItem* section = list->topLevelItem(s);
            for (int i = 0; i < section->childCount(); ++i) {
                QTreeWidgetItem* entry = section->child(i);
                const TFamily* family = FamilyOf(entry);
                const auto* own = dynamic_cast<const TcustFam*>(family);
                // A custom family shows its own flag. A product family is ticked when its code is
                // in the driver's set for this page.
                const bool ticked = own != nullptr ? own->selected : sets[page].Contains(family->code);
                entry->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    // Colouring comes last, because it reads the check states set just above.
    colourFamilySections();
}

void TfrmActivity::colourFamilySections() {
    InputsPause pause;
    // Network units are selected on their own: while a network family is ticked the ordinary
    // unit families, ticked or not, are no candidates, and their entries say so.
    const bool network = driver_ && driver_->hasNetworkFamilies();
    for (int s = 0; s < lstUnits_->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = lstUnits_->topLevelItem(s);
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem* entry = section->child(i);
            const TFamily* family = FamilyOf(entry);
            // While a network family is ticked, a non-network unit entry is grey with an
            // explanatory tooltip, whatever its tick.
            const bool left = network && !TdataStore::IsNetworkFamily(family->code);
            entry->setForeground(0, left ? QColor(Qt::gray) : QColor(Qt::black));
            entry->setToolTip(0, left ? T("hntNetworkOnOwn",
                                          "Network units are selected on their own: untick the "
                                          "networking families to choose from this family")
                                      : QString());
        }
    }
    for (QTreeWidget* list : familyLists()) {
        for (int s = 0; s < list->topLevelItemCount(); ++s) {
            QTreeWidgetItem* section = list->topLevelItem(s);
            bool any = false;
            for (int i = 0; i < section->childCount(); ++i)
                any = any || section->child(i)->checkState(0) == Qt::Checked;
            section->setForeground(0, any ? QColor(Qt::blue) : QColor(Qt::black));
        }
    }
}

void TfrmActivity::lstFamilyClickCheck(QTreeWidgetItem* item, int column) {
    // The handler ignores changes the code makes under a pause, other columns, and section items,
    // which have no parent.
    if (!InputsLive() || column != 0 || item->parent() == nullptr) return;
    TFamily* family = FamilyOf(item);
    if (family == nullptr) return;
    const ActivityMode before = driver_->activityMode();
    // The driver decides what the tick means, and it may switch the activity mode.
    driver_->tickFamily(*family, item->checkState(0) == Qt::Checked);
    // a tick of another product kind switches the mode and unticks the others
    if (driver_->activityMode() != before) layoutForMode();
    // The driver may have unticked families on other pages, so every list is re-ticked from its
    // sets.
    tickFamilyLists();
}

void TfrmActivity::pgFamiliesChange(int index) {
    // QTabWidget reports -1 when it has no current tab. Indexes beyond the family pages are
    // ignored as well.
    if (!InputsLive() || index < 0) return;
    if (index >= kFamilyPageCount) return;
    driver_->changeFamilyPage(static_cast<FamilyPage>(index));
    // The layout is redone after every page change, whether or not the mode changed.
    layoutForMode();
}

}  // namespace kelvra
