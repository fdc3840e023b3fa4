#pragma once

// The individual-model report: one model at the current operating point on a page of its own,
// with the dealer's header, the project, the operating conditions and the requirement, the
// model's results framed (the Summary's own texts), and for compressors and condensing units
// their technical data and accessories. Four layouts: compressors and heat-pump compressors,
// condensing units, Orda controls and water heat pumps.

#include <QPageSize>
#include <filesystem>
#include <set>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

class QPrinter;

namespace kelvra {

class TCModel;
class TdataStore;
class Treport;

struct ModelReportRequest {
    TCModel* model = nullptr;
    ActivityMode mode = ActivityMode::Compressors;
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;  // resolved
    std::set<int> quantities;        // ReportQuantitySet
    bool projectDetails = false;
};

// Evaluates the model at the conditions and paints its page on a started report; the model's
// results, speed and load are as before afterwards.
void PaintModelReport(Treport& report, const TdataStore& store, const ModelReportRequest& request);

// PDF file (safely) or, with `printer`, printed; false with the report's error on a failure.
bool ReportModel(Treport& report, const TdataStore& store, const ModelReportRequest& request,
                 const std::filesystem::path& path, QPrinter* printer = nullptr,
                 const QPageSize& pageSize = QPageSize(QPageSize::A4));

}  // namespace kelvra
