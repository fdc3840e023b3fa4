/*
 * Turns a custom report request into one PDF document. ReportCustom checks that the page list
 * holds at least one known page code, starts the PDF, puts the store's version label into the
 * report's context and hands over to PaintCustomReport. PaintCustomReport walks the codes in list
 * order and calls the painter of each part on the same report, so all the parts' pages follow one
 * another in a single document.
 */
#include "custom_report.hpp"

#include <algorithm>

#include "data_store.hpp"
#include "language_texts.hpp"
#include "product_records.hpp"
#include "model.hpp"
#include "report_artwork.hpp"
#include "report_engine.hpp"

namespace kelvra {

void PaintCustomReport(Treport& report, const TdataStore& store, const CustomReportRequest& request) {
    for (const int code : request.pages) {
        // Each entry first clears the page-end hook, so no hook set by the part before it runs on
        // the next part's pages.
        report.setPageEnd({});
        switch (code) {
            case kCustomCoverSheet: {
                report.newPage(ReportPageKind::Other);
                const TCModel* model = request.model.model;
                // Without a chosen model, the cover image is looked up with a blank letter and
                // category 0.
                const char letter = model != nullptr ? model->classLetter : ' ';
                const double category = model != nullptr && model->family != nullptr ? model->family->category : 0;
                report.coverSheet(LoadCoverImage(request.coverFolder, letter, category));
                break;
            }
            case kCustomDataSheet: PaintDataSheet(report, store, request.dataSheet); break;
            case kCustomTables: PaintTables(report, store, request.tables); break;
            case kCustomIndividualModel: PaintModelReport(report, store, request.model); break;
            case kCustomSelectionList: PaintCompareList(report, store, request.list); break;
            default: break;  // an empty entry
        }
    }
    // Cleared again after the last entry, so no part's hook stays on the report.
    report.setPageEnd({});
}

bool ReportCustom(Treport& report, const TdataStore& store, const CustomReportRequest& request,
                  const std::filesystem::path& path, const QPageSize& pageSize) {
    // Codes outside 1 to 5, including 0 for an empty entry, print nothing. A list made only of
    // such codes would leave the PDF without a page, so it is refused before anything is started.
    const bool anyPage = std::any_of(request.pages.begin(), request.pages.end(),
                                     [](int code) { return code >= kCustomCoverSheet && code <= kCustomSelectionList; });
    if (!anyPage) {
        report.abandon();
        return report.fail(Text("strCustomNoPages", "The custom report has no pages: add at least one to its list."));
    }
    if (!report.beginPdf(pageSize)) return false;
    report.context().versionLabel = store.VersionLabel();
    PaintCustomReport(report, store, request);
    return report.finish(path, "Error writing ");
}

}  // namespace kelvra
