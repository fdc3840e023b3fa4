#pragma once

// A model's performance tables as a spreadsheet text file ("Output to Excel" of the Report tab):
// the title block, the model and its operating conditions, then one block per chosen quantity,
// evaporating temperatures across and condensing (or ambient) temperatures down. Plain text,
// cells separated by tabs, lines ending with CR LF.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activity_mode.hpp"
#include "io_status.hpp"
#include "operating_conditions.hpp"
#include "performance_table.hpp"
#include "units.hpp"

namespace kelvra {

class TCModel;

struct TablesSheetHeader {
    std::string title = "Kelvra 7";
    std::string versionLabel;
    std::string date;  // "d mmmm yyyy"
};

// The file's parts: the header (title block, model and conditions), one block per chosen
// quantity, and the footnote that follows them when a cell was marked.
struct TablesSheetBlock {
    std::string caption;  // the quantity's
    std::string text;
    bool flagged = false;  // some cell is marked "°"
};
struct TablesSheetParts {
    std::string header;
    std::vector<TablesSheetBlock> blocks;
    std::string footnote;
};
TablesSheetParts TablesSheetBlocks(const TCModel& model, const TTableObject& table, const std::set<int>& quantities,
                                   ActivityMode mode, UnitSystem units, const OperatingConditions& conditions,
                                   const TablesSheetHeader& header);

// The whole file for a model and its filled table.
std::string TablesSheet(const TCModel& model, const TTableObject& table, const std::set<int>& quantities,
                        ActivityMode mode, UnitSystem units, const OperatingConditions& conditions,
                        const TablesSheetHeader& header);

// Writes it safely: on a failure nothing is left behind, an old file stays as it was, and the
// status says "Unable to write to " or "Error writing " and the path.
IoStatus WriteTablesSheet(const std::filesystem::path& path, const std::string& sheet);

}  // namespace kelvra
