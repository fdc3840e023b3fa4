#pragma once

// Which quantities the table and list reports print, and in which order: the order of each
// activity mode, and the set the Report tab's choices give.

#include <array>
#include <set>
#include <vector>

#include "activity_mode.hpp"
#include "units.hpp"

namespace kelvra {

// The quantity code of the compare file's technical-data columns.
inline constexpr int kTechnicalDataColumns = 50;

// The order quantities are printed in, by mode (empty for the controls).
std::vector<QuantityCode> ReportQuantityOrder(ActivityMode mode);

// The Report tab's choices: its seven boxes (capacity, current, power, mass flow, COP, heat
// rejection, discharge temperature) or, for spreadsheet files of tables and lists, the core or
// all quantities.
struct ReportQuantityChoice {
    std::array<bool, 7> boxes{true, true, true, true, true, true, true};
    bool coreChoice = false;  // the core/all choice stands in for the boxes
    bool core = true;
    bool heatingFlag = false;  // the compressor's rating byte marks it for heating
};

std::set<int> ReportQuantitySet(ActivityMode mode, const ReportQuantityChoice& choice);

}  // namespace kelvra
