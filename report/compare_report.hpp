#pragma once

// The compare list: the selection list's rated models in its displayed order as printed pages
// under a header of the operating conditions, one column per chosen quantity (condensing units
// with many quantities in two passes), and as a spreadsheet text file
// (selection/compare_sheet.hpp).

#include <QPageSize>
#include <filesystem>
#include <set>

#include "io_status.hpp"
#include "list_sheet.hpp"

class QPrinter;

namespace kelvra {

class SelectionList;
class TdataStore;
class Treport;

struct CompareRequest {
    const SelectionList* list = nullptr;  // its items carry every model's values at its own point
    std::set<int> quantities;             // ReportQuantitySet
    bool speedColumn = false;             // some candidate runs at a speed of its own
    bool loadColumn = false;              // else: some candidate has load steps
};

void PaintCompareList(Treport& report, const TdataStore& store, const CompareRequest& request);

bool ReportCompareList(Treport& report, const TdataStore& store, const CompareRequest& request,
                       const std::filesystem::path& path, QPrinter* printer = nullptr,
                       const QPageSize& pageSize = QPageSize(QPageSize::A4));

// The text file or, for a path ending in .xlsx, a workbook of one sheet; false with `error` set
// on a failure.
bool ReportCompareFile(const TdataStore& store, const CompareRequest& request, const std::filesystem::path& path,
                       std::string& error, const std::string& date = {});

// The selection list's spreadsheet file ("Output to spreadsheet"): the text file or, for a path
// ending in .xlsx, a workbook of one sheet.
IoStatus WriteSelectionListFile(const std::filesystem::path& path, const SelectionList& list,
                                const ListSheetHeader& header);

}  // namespace kelvra
