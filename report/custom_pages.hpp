#pragma once

// The custom report's page codes and the length of its list, shared by the report and the
// Report tab's rules.

#include <cstddef>

namespace kelvra {

inline constexpr int kCustomCoverSheet = 1, kCustomDataSheet = 2, kCustomTables = 3, kCustomIndividualModel = 4,
                     kCustomSelectionList = 5;
inline constexpr std::size_t kCustomPagesMax = 20;

}  // namespace kelvra
