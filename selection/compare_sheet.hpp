#pragma once

// The compare list as a spreadsheet text file ("Output to Excel" of the Report tab's Compare
// List): the title block, the refrigerant and supply of the first model, the operating
// conditions and the requirement, then one line per rated model of the selection list in its
// displayed order with the chosen quantities (and with code 50 the technical data). Cells are
// separated by tabs, lines end with CR LF.

#include <set>
#include <string>

#include "selection_list.hpp"

namespace kelvra {

class TdataStore;

struct CompareSheetOptions {
    std::string title = "Kelvra 7";
    std::string versionLabel;
    std::string date;          // "d mmmm yyyy"
    bool speedColumn = false;  // some listed model runs at a speed of its own
    bool loadColumn = false;   // else: some listed model has load steps
};

// Each model's values are the list's own (every model rated at its own refrigerant's point); a
// model whose status is negative has no line.
std::string CompareSheet(const SelectionList& list, const TdataStore& store, const std::set<int>& quantities,
                         const CompareSheetOptions& options);

}  // namespace kelvra
