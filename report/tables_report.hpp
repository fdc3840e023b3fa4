#pragma once

// The performance tables of a model as printed pages: a header with the model, its refrigerant,
// unit system, suction and liquid conditions and speed, then one table per chosen quantity, each
// on the page it fits (a page continues under a short header); cells beyond the model's rated
// range are starred and explained in a footnote. The same tables go to a spreadsheet text file
// (selection/tables_sheet.hpp).

#include <QPageSize>
#include <filesystem>
#include <set>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"
#include "performance_table.hpp"
#include "units.hpp"

class QPrinter;

namespace kelvra {

class TCModel;
class TdataStore;
class Treport;

struct TablesRequest {
    TCModel* model = nullptr;
    TableDefinition layout;      // the Table tab's layout
    bool automaticAxes = true;   // the model lays out the axes from its envelope
    std::set<int> quantities;    // ReportQuantitySet
    ActivityMode mode = ActivityMode::Compressors;
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;
};

// Paints the pages on a started report. The model's results, speed and load stay as they were.
void PaintTables(Treport& report, const TdataStore& store, const TablesRequest& request);

// PDF file (safely) or, with `printer`, printed; false with the report's error on a failure.
bool ReportTables(Treport& report, const TdataStore& store, const TablesRequest& request,
                  const std::filesystem::path& path, QPrinter* printer = nullptr,
                  const QPageSize& pageSize = QPageSize(QPageSize::A4));

// The spreadsheet text file or, for a path ending in .xlsx, a workbook with a sheet per
// quantity; false with `error` set on a failure.
bool ReportTablesFile(const TdataStore& store, const TablesRequest& request, const std::filesystem::path& path,
                      std::string& error, const std::string& date = {});

}  // namespace kelvra
