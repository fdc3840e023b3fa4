#pragma once

// The rows of the season's details grid, and the spreadsheet export built from them: each bin's
// ambient and condensing temperature, capacity and power, then the day and the night (hours, load,
// run time, delivered and input energy, heat rejection) with their totals. A condensing unit has
// no heat-rejection rows.

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "io_status.hpp"
#include "seasonal_bins.hpp"

namespace kelvra {
class TCModel;
class Tunit;
}

namespace kelvra::seasonal {

enum class GridRowKind { Ambient, Condensing, Capacity, Power, Heading, Hours, Load, RunPercent, LoadHours, Input, HeatRejection };

inline constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();

struct GridRow {
    GridRowKind kind = GridRowKind::Heading;
    bool night = false;
    std::string title;           // without its unit
    std::string unit;            // may be empty
    std::vector<double> cells;   // one per bin; kBlank: an empty cell
    double total = kBlank;
    int decimals = 0;            // in the grid
    std::vector<bool> overRun;   // run-hours row: cells above 100 % (red, bold)
};

struct GridOptions {
    bool unit = false;       // a condensing unit: no heat-rejection rows
    bool advanced = false;   // "evaporator capacity"
    bool network = false;    // the condensing temperature is the master's
    std::string optionSuffix;  // "Option A" / "Option B" when two options are compared
};

// The title as the grid shows it: "Ambient temp °C".
std::string GridTitle(const GridRow& row);

std::vector<GridRow> SeasonGrid(const SeasonResult& season, const GridOptions& options);

// One option of the export: the season, the model and what it was computed for.
struct ExportOption {
    const SeasonResult* season = nullptr;
    GridOptions grid;
    const TCModel* model = nullptr;  // the compressor, unit or master
    int count = 1;                   // pack
    const Tunit* slave = nullptr;    // network
    int slaves = 0;
    std::string refrigerant;         // display name
    std::string place;
    OperatingConditions conditions;
    std::string designLoadCaption = "Design load";
    double designLoad = 0;           // kW
    std::string dayPriceText, nightPriceText;  // as the window shows them
};

// The export text ("XLS": tabs between cells, line breaks between lines): the title block, then
// option A and, when given, option B.
std::string SeasonExportText(const ExportOption& a, const ExportOption* b, const std::string& versionLabel,
                             const std::string& date);

IoStatus WriteSeasonExport(const std::filesystem::path& path, const std::string& text);

}  // namespace kelvra::seasonal
