#pragma once

// The custom report: the pages the user strung together in the Report tab's list (up to 20
// entries: cover sheet, data sheet, tables, individual model, selection list), one PDF document
// in the list's order.

#include <QPageSize>
#include <filesystem>
#include <vector>

#include "compare_report.hpp"
#include "custom_pages.hpp"
#include "data_sheet.hpp"
#include "model_report.hpp"
#include "tables_report.hpp"

namespace kelvra {

struct CustomReportRequest {
    std::vector<int> pages;     // page codes in order; 0 (an empty entry) prints nothing
    DataSheetRequest dataSheet;  // each part for the same selected model at the main point
    TablesRequest tables;
    ModelReportRequest model;
    CompareRequest list;
    std::filesystem::path coverFolder;  // where the cover pictures are (the data folder)
};

// Paints the pages on a started report. Each part works on its own copy of the conditions, so a
// data sheet's rating point never reaches the pages after it.
void PaintCustomReport(Treport& report, const TdataStore& store, const CustomReportRequest& request);

// Writes the PDF file safely. A list without a page writes nothing (a PDF document needs a page)
// and says so; false with the report's error on any failure.
bool ReportCustom(Treport& report, const TdataStore& store, const CustomReportRequest& request,
                  const std::filesystem::path& path, const QPageSize& pageSize = QPageSize(QPageSize::A4));

}  // namespace kelvra
