#pragma once

// The export of a model's rating polynomials at a rating standard's conditions: the operating
// point with the standard's superheat and subcooling for the model's rating class, the
// performance table filled at it in a given layout, the fits and the coefficient file, and the
// words for the user. The main window and kelvra-cli both export through this.

#include <filesystem>
#include <string>

#include "activity_mode.hpp"
#include "operating_conditions.hpp"
#include "performance_table.hpp"
#include "rating_polynomials.hpp"

namespace kelvra {
class TCModel;
class TdataStore;
}  // namespace kelvra

namespace kelvra::custom {

// Whether the export acts: compressors and heat-pump compressors with a model selected.
bool ExportsPolynomials(ActivityMode mode, const TCModel* model);

// The operating point of the export: the main window's, with the standard's preset for the
// model's rating class (7 more for carbon dioxide), resolved.
OperatingConditions PolynomialConditions(const TdataStore& store, const TCModel& model, OperatingConditions conditions,
                                         RatingStandard standard);

struct PolynomialExport {
    bool written = false;
    int result = -1;      // the write's: 0 written, -1 not fitted, 1 the file could not be written
    std::string message;  // what the user is told
    RatingPolynomials polynomials;
};

// Fills a table of `layout` (its axes laid out by the model when `automaticAxes`), fits and
// writes `file`.
PolynomialExport ExportPolynomials(const TdataStore& store, TCModel& model, const OperatingConditions& conditions,
                                   RatingStandard standard, ActivityMode mode, UnitSystem units,
                                   const TableDefinition& layout, bool automaticAxes, const std::filesystem::path& file);

}  // namespace kelvra::custom
