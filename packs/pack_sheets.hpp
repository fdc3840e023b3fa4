#pragma once

// The pack and network spreadsheet text files: a title block, the refrigerant and supply, the
// operating conditions, then the pack's compressors or the chosen network as tab-separated
// lines. Lines end with CR LF; the files are given the extension "XLS" so that a spreadsheet
// program opens them. Capacities are shown in the unit system, each as the 23-character real
// of the spreadsheet files.

#include <filesystem>
#include <string>

#include "io_status.hpp"
#include "network.hpp"
#include "operating_conditions.hpp"
#include "pack.hpp"
#include "units.hpp"

namespace kelvra::packs {

// The title line's parts.
struct SheetTitle {
    std::string title = "Kelvra 7";  // application title
    std::string versionLabel;        // the database's version label
    std::string date;                // "d mmmm yyyy"
};

// The result quantity a pack sums: heating capacity for heat-pump compressors, else cooling
// capacity.
QuantityCode PackQuantity(ActivityMode mode);

std::string PackSheet(const Tpack& pack, const OperatingConditions& conditions, UnitSystem units,
                      const SheetTitle& title);

// What a network output states besides the network itself.
struct NetworkOutput {
    std::string description;  // the network's title given by the user
    double baseLoad = 0;      // kW; stated when positive and used
    bool useBase = false;
};

// The text of a network's range bits: LT, MT or LT + MT; empty for none.
std::string ApplicationText(std::int32_t bits);
// The steps column: the number, or the modulated text for 0.
std::string StepsText(std::int32_t steps);

std::string NetworkSheet(const TnetPack& network, const OperatingConditions& conditions, UnitSystem units,
                         const NetworkOutput& output, const SheetTitle& title);

// Each written through a temporary file and a rename; on a failure the file at `path` is as it
// was and the status says "Error writing " and the path.
IoStatus WritePackSheet(const std::filesystem::path& path, const Tpack& pack, const OperatingConditions& conditions,
                        UnitSystem units, const SheetTitle& title);
IoStatus WriteNetworkSheet(const std::filesystem::path& path, const TnetPack& network,
                           const OperatingConditions& conditions, UnitSystem units, const NetworkOutput& output,
                           const SheetTitle& title);

}  // namespace kelvra::packs
