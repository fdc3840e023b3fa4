#pragma once

// The data sheet: the one-model product document of compressors, heat-pump compressors and
// condensing units, two pages each. Page 1: the model's performance at the rating standard's
// conditions (EN or ARI) in four tables (capacity, power, current, mass flow) and, for a
// compressor, its operating envelope; page 2: mechanical and electrical data, accessories and
// motor codes. A table or list that does not fit goes on under the title on a new page.

#include <QPageSize>
#include <filesystem>
#include <string>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

class QPrinter;

namespace kelvra {

class TCModel;
class TdataStore;
class Treport;

struct DataSheetRequest {
    TCModel* model = nullptr;
    bool en = true;  // EN rating conditions, else ARI
    ActivityMode mode = ActivityMode::Compressors;  // 0 and 2: compressor layout; 1: condensing unit
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;  // the main window's; the sheet presets its own copy
};

// The application class of the sheet's rating conditions: the model's rating class, plus 7 for
// a carbon-dioxide model.
int DataSheetClass(const TdataStore& store, const TCModel& model);

// Paints the sheet's pages on a started report. The model's speed, load and results (and a
// condensing unit's compressor's) are as before afterwards.
void PaintDataSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request);

// Writes the sheet to a PDF file (safely: a failure leaves no file and an old one as it was) or,
// with `printer`, prints it. False with the report's error ("Unable to write to " + path, or the
// printer text) on a failure.
bool ReportDataSheet(Treport& report, const TdataStore& store, const DataSheetRequest& request,
                     const std::filesystem::path& path, QPrinter* printer = nullptr,
                     const QPageSize& pageSize = QPageSize(QPageSize::A4));

}  // namespace kelvra
