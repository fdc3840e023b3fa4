/*
 * Exports a model's rating polynomials. PolynomialConditions starts from the caller's operating
 * point, applies the rating standard's preset for the model's rating class, and resolves it
 * against the model's refrigerant. ExportPolynomials fills a performance table at that point and
 * hands it to RatingPolynomials, which fits the four quantities and writes the coefficient file.
 * It then builds the message for the user from the write's result and each fit's deviation.
 */
#include "polynomial_export.hpp"

#include <fmt/format.h>

#include <cmath>

#include "compressor.hpp"
#include "data_store.hpp"
#include "language_texts.hpp"
#include "product_records.hpp"
#include "rating_data.hpp"
#include "refrigerant.hpp"

namespace kelvra::custom {

bool ExportsPolynomials(ActivityMode mode, const TCModel* model) {
    // only where the save dialog is offered: the export needs a file of its own
    return model != nullptr && (mode == ActivityMode::Compressors || mode == ActivityMode::HeatPumpCompressors);
}

OperatingConditions PolynomialConditions(const TdataStore& store, const TCModel& model, OperatingConditions c,
                                         RatingStandard standard) {
    const bool co2 = model.refrigerant != nullptr && model.refrigerant->isCO2;
    // Preset changes c in place. CO2 models use rating class + 7, so Preset picks a separate
    // preset for them.
    Preset(store.RatingClass(model) + (co2 ? 7 : 0), standard, c);
    OperatingConditions resolved = c;
    // Resolve works on a copy. If it fails, or the model has no refrigerant, the preset point is
    // returned unresolved, and a failed Resolve leaves none of its changes behind.
    if (model.refrigerant != nullptr && Resolve(resolved, model.refrigerant) == ResolveOk) return resolved;
    return c;
}

PolynomialExport ExportPolynomials(const TdataStore& store, TCModel& model, const OperatingConditions& main,
                                   RatingStandard standard, ActivityMode mode, UnitSystem units,
                                   const TableDefinition& layout, bool automaticAxes, const std::filesystem::path& file) {
    PolynomialExport out;
    const OperatingConditions c = PolynomialConditions(store, model, main, standard);
    TTableObject table(layout, automaticAxes);
    table.SetUnitSystem(units);
    model.FillTable(table, c, mode, units);

    FitOptions o;
    o.imperial = units == UnitSystem::Imperial;
    o.returnGas = c.useSGR;
    // With suction gas return, the suction value is the return-gas temperature; otherwise it is
    // the superheat. Text converts the two differently for imperial files.
    o.suctionValue = c.useSGR ? c.suctionGasReturn : c.superheat;
    o.subcooling = c.subcooling;
    o.model = model.name;
    o.refrigerant = model.refrigerant != nullptr ? model.refrigerant->DisplayName() : std::string();
    if (model.supply != nullptr) {
        o.voltage = model.supply->voltage;
        o.supply = model.supply->name;
        // The phase count is rounded to the nearest whole number, so a stored 2.6 becomes 3.
        o.phaseCount = static_cast<int>(std::lround(model.supply->phases));
    } else {
        o.phaseCount = 0;
    }
    // A phase count below 1 makes Fit skip the current fit, so its coefficients stay as reset.
    if (model.HidesCurrent()) o.phaseCount = 0;  // no current shown: ten zero current coefficients

    // Fit fails when fewer than two cells are rated, or when any fit made fails or has a
    // non-finite coefficient. result then stays -1.
    if (!out.polynomials.Fit(table, o)) {
        out.message = Text("strErrorFitting", "Error in fitting");
        return out;
    }
    std::string problem;
    // Write returns 0 when the file is written, -1 when nothing is fitted, and 1 when the file
    // write fails; only on 1 is problem filled in.
    const int result = out.polynomials.Write(file, store.VersionLabel(), &problem);
    out.result = result;
    if (result == -1) {
        out.message = Text("strErrorCalc", "Error in calculation");
        return out;
    }
    if (result == 1) {
        out.message = Text("strErrorWritingFile", "Error in writing file") + "\n" + problem;
        return out;
    }
    out.written = true;
    out.message = Text("strCoeffOutput", "Coefficients output to") + " " + file.string();
    const char* names[] = {"Cooling capacity", "Power input", "Current", "Mass flow"};
    // The report runs in kFittedQuantities order. Fits not made, such as current with no phases,
    // are left out. A term count below ten shows that the least-squares solve used fewer terms.
    for (std::size_t k = 0; k < 4; ++k) {
        const QuantityFit& f = out.polynomials.Fits()[k];
        if (!f.made) continue;
        out.message += fmt::format("\n{}: within {:.3f} % (RMS {:.3f} %) of {} table points", names[k], f.maxPercent,
                                   f.rmsPercent, f.points);
        if (f.terms < 10) out.message += fmt::format(", {} terms fitted", f.terms);
    }
    return out;
}

}  // namespace kelvra::custom
