#pragma once

// The user's own families: named groups of models that the family lists show beside the product
// families and that select exactly their members when ticked. This is the logic of the Custom
// Families window without the window: the families on offer, the current one, the candidates
// that can be added and the members shown, adding and removing members, new families and
// families marked deleted (they work until the program ends and are not stored again).

#include <string>
#include <vector>

#include "activity_mode.hpp"

namespace kelvra {
class TCModel;
class TcustFam;
class TdataStore;
}  // namespace kelvra

namespace kelvra::custom {

// The category a new family gets from the add window's choice: scroll air conditioning (1),
// scroll refrigeration (2) or semi-hermetic (12).
enum class NewFamilyKind { ScrollAirConditioning, ScrollRefrigeration, SemiHermetic };

class CustomFamilyEditor {
  public:
    // Families made here hold models of `mode`: compressors in the compressor mode, heat pumps in
    // the two heat-pump modes.
    CustomFamilyEditor(TdataStore& store, ActivityMode mode);

    // Fills the lists from the main window's candidates and chooses the first family on offer.
    void Open(std::vector<TCModel*> candidates);

    // The families on offer (not marked deleted), in the store's order.
    const std::vector<TcustFam*>& Families() const { return offered_; }
    TcustFam* Current() const { return current_; }
    // The models that can be added: the candidates, in their order.
    const std::vector<TCModel*>& Available() const { return candidates_; }
    // The members of the current family that are candidates, in member order (the others stay
    // members, unseen).
    std::vector<const TCModel*> Chosen() const;
    // Adding, removing and deleting need a current family.
    bool FamilyButtonsEnabled() const { return current_ != nullptr; }

    // The family at `index` of Families() becomes current (-1 or outside: none).
    void Choose(int index);
    // A new family of that name (not trimmed; an empty one makes none), current from now on.
    TcustFam* AddFamily(const std::string& name, NewFamilyKind kind);
    // The available models at those indices join the current family (each once).
    void AddMembers(const std::vector<int>& availableIndices);
    // The shown members at those indices of Chosen() leave the current family.
    void RemoveMembers(const std::vector<int>& chosenIndices);
    // The confirmation the deletion asks: name, line feed and carriage return, the delete word and
    // "?", line feed and carriage return, the restart note.
    std::string DeleteQuestion(const std::string& deleteWord, const std::string& restartNote) const;
    // Marks the current family deleted and opens the lists again; false without one.
    bool DeleteCurrent();

    // Whether anything was made, filled, emptied or deleted.
    bool Changed() const { return changed_; }

  private:
    TdataStore& store_;
    ActivityMode mode_;
    std::vector<TCModel*> candidates_;
    std::vector<TcustFam*> offered_;
    TcustFam* current_ = nullptr;
    bool changed_ = false;
};

// Where the family lists show a custom family: the kind of list (compressors or heat pumps) is
// its kind's; the section the one of its rounded category. -1: not listed (another category, or
// condensing units).
struct ListPlace {
    bool heatPumps = false;
    int category = 0;
};
ListPlace CustomFamilyPlace(const TcustFam& family);

}  // namespace kelvra::custom
