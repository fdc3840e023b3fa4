/*
 * Fits the ten-term polynomial in evaporating (S) and condensing (D) temperature to four table
 * quantities, then renders and writes the coefficient file. Fit gathers every rated table cell,
 * converts its temperatures and values to the file's units (SI or imperial), and stacks ten terms
 * per cell into a design matrix. It then solves least squares once per quantity. Fit stores
 * options_, fits_ and fitted_. Text and Write read these fields and produce nothing until a Fit
 * has succeeded.
 */
#include "rating_polynomials.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "language_texts.hpp"
#include "least_squares.hpp"
#include "list_sheet.hpp"
#include "operating_conditions.hpp"
#include "quantity_heading.hpp"
#include "safe_file.hpp"
#include "units.hpp"

namespace kelvra::custom {

namespace q = quantity;

// Relative error in percent is measured only over points whose value is nonzero, since zero would
// divide by zero. For example, a value of 10 fitted as 10.5 gives 5 %. With no point counted, both
// results stay 0.
void Deviation(std::span<const double> values, std::span<const double> fitted, double& maxPercent, double& rmsPercent) {
    maxPercent = rmsPercent = 0;
    double squares = 0;
    int counted = 0;
    for (std::size_t k = 0; k < values.size() && k < fitted.size(); ++k) {
        if (values[k] == 0) continue;
        const double percent = std::fabs(fitted[k] - values[k]) / std::fabs(values[k]) * 100;
        maxPercent = std::max(maxPercent, percent);
        squares += percent * percent;
        ++counted;
    }
    if (counted > 0) rmsPercent = std::sqrt(squares / counted);
}

namespace {

// A table value in the file's units.
double InFileUnits(QuantityCode code, double value, bool imperial) {
    if (!imperial) return value;
    // The display value is scaled by 1000 to get the Btu/h the file holds. Power goes from kW to
    // W.
    if (code == q::CoolingCapacity) return ToDisplay(code, UnitSystem::Imperial, value) * 1000.0;  // Btu/h
    if (code == q::PowerInput) return value * 1000.0;                                             // W
    if (code == q::MassFlow) return ToDisplay(code, UnitSystem::Imperial, value);                 // lb/h
    // Current, and every value in an SI file, passes through unchanged.
    return value;                                                                                   // A
}

double Temperature(double celsius, bool imperial) {
    // Imperial files use the condensing-temperature conversion for both S and D.
    return imperial ? ToDisplay(q::CondensingTemp, UnitSystem::Imperial, celsius) : celsius;
}

}  // namespace

bool RatingPolynomials::Fit(const TTableObject& table, const FitOptions& options) {
    options_ = options;
    fitted_ = false;
    fits_ = {};
    // every cell the model could rate: S the column's evaporating, D the row's condensing temperature
    std::vector<double> design;
    std::array<std::vector<double>, 4> values;
    const auto& rows = table.Rows();
    // Rows carry the condensing temperature. Columns are numbered from 1 for CellStatus, but
    // ColumnValueSI is indexed from 0, hence column - 1.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const double d = Temperature(rows[static_cast<std::size_t>(r)]->ValueSI(), options.imperial);
        for (int column = 1; column <= table.ColumnCount(); ++column) {
            // Cells with a negative status are ones the model does not rate, and they are left out
            // of every fit.
            if (table.CellStatus(r, column) < 0) continue;
            const double s = Temperature(table.ColumnValueSI(column - 1), options.imperial);
            // Each cell adds its ten terms in a row, so design holds points × 10 values in cell
            // order. These line up with values[k].
            const std::array<double, 10> terms = En12900Terms(s, d);
            design.insert(design.end(), terms.begin(), terms.end());
            for (std::size_t k = 0; k < 4; ++k)
                values[k].push_back(InFileUnits(kFittedQuantities[k], table.CellResult(r, column, kFittedQuantities[k]),
                                                options.imperial));
        }
    }
    const int points = static_cast<int>(values[0].size());
    // with fewer than two cells no term is left to fit: nothing to publish
    if (points < 2) return false;
    bool allOk = true;
    for (std::size_t k = 0; k < 4; ++k) {
        QuantityFit& f = fits_[k];
        f.points = points;
        // Without a phase count, current is not fitted: made stays false and its coefficients keep
        // the reset from fits_ = {}.
        if (kFittedQuantities[k] == q::Current && options.phaseCount < 1) continue;  // ten zeros
        f.made = true;
        const LeastSquaresResult r = LeastSquares(points, 10, design, values[k]);
        f.terms = r.terms_used;
        for (std::size_t i = 0; i < 10 && i < r.coefficients.size(); ++i) f.c[i] = r.coefficients[i];
        // a fit is made only of numbers: a table value that is none spoils it
        f.ok = r.ok && std::all_of(f.c.begin(), f.c.end(), [](double c) { return std::isfinite(c); });
        // Deviation is measured only for a good fit; a failed one keeps the reset zeros.
        if (f.ok) Deviation(values[k], r.fitted, f.maxPercent, f.rmsPercent);
        // done only when every fit made succeeded, not just the last
        allOk = allOk && f.ok;
    }
    fitted_ = allOk;
    return fitted_;
}

std::string RatingPolynomials::Text(const std::string& versionText) const {
    // Without a successful Fit, the text is empty.
    if (!fitted_) return {};
    const FitOptions& o = options_;
    const UnitSystem units = o.imperial ? UnitSystem::Imperial : UnitSystem::SI;
    const OperatingConditions none;
    const auto heading = [&](QuantityCode code) { return QuantityHeading(code, units, ActivityMode::Compressors, none); };
    const auto real = [](double v) { return DefaultRealText(v); };
    std::string out;
    const auto line = [&out](const std::string& text = {}) { out += text + "\r\n"; };
    line(o.model + "\t\t" + o.refrigerant);
    line(kelvra::Text("strVersion", "Version") + "\t" + versionText);
    line();
    line();
    // Subcooling is a temperature difference, so imperial multiplies it by 1.8 without an offset:
    // 5 K becomes 9 °F.
    line(kelvra::Text("strLiqSubcool", "Liquid subcooling") + "\t\t" + real(o.imperial ? o.subcooling * 1.8 : o.subcooling));
    line(kelvra::Text("strVoltage", "Voltage") + "\t\t" + real(o.voltage));
    if (!o.supply.empty()) line(kelvra::Text("lblSupply", "Supply") + "\t\t" + o.supply);
    // A return-gas temperature is an absolute temperature and gets the full conversion. Superheat
    // is a difference and is only multiplied by 1.8.
    const double suction = !o.imperial ? o.suctionValue
                           : o.returnGas ? Temperature(o.suctionValue, true)
                                         : o.suctionValue * 1.8;
    line((o.returnGas ? kelvra::Text("strSuctRetTemp", "Suction gas return temperature")
                      : kelvra::Text("strSuctSuperheat", "Suction superheat")) +
         "\t\t" + real(suction));
    line();
    line();
    std::string head;
    // The header holds tab-separated C0 to C9, matching the coefficient columns below.
    for (int i = 0; i < 10; ++i) {
        head += "\tC";
        head += std::to_string(i);
    }
    line(head);
    for (std::size_t k = 0; k < 4; ++k) {
        // The capacity row uses its own label. The other rows use the quantity's heading.
        std::string text = k == 0 ? kelvra::Text("litCapacity", "Cooling capacity") : heading(kFittedQuantities[k]);
        for (double c : fits_[k].c) {
            text += '\t';
            text += real(c);
        }
        // Each coefficient row ends with a tab and is followed by an empty line.
        text += '\t';
        line(text);
        line();
    }
    line("\tX = C0 + C1*S + C2*D + C3*S^2 + C4*S*D + C5*D^2 + C6*S^3 + C7*D*S^2 +C8*S*D^2 + C9*D^3");
    line();
    std::string unitsLine = "X = ";
    if (o.imperial) {
        unitsLine += heading(q::CoolingCapacity) + " Btu/h; " + heading(q::PowerInput) + " watts; ";
    } else {
        unitsLine += heading(q::CoolingCapacity) + " " + UnitLabel(q::CoolingCapacity, UnitSystem::SI) + "; " +
                     heading(q::PowerInput) + " " + UnitLabel(q::PowerInput, UnitSystem::SI) + "; ";
    }
    unitsLine += heading(q::Current) + " " + UnitLabel(q::Current, units) + "; " + heading(q::MassFlow) + " " +
                 (o.imperial ? "lb/h" : "g/s");
    line("\t" + unitsLine);
    // The degree sign is written as UTF-8.
    const std::string degrees = std::string("\u00B0") + (o.imperial ? "F" : "C");
    line("\tS = " + kelvra::Text("strEvapTemp", "Evaporating Temp") + ", " + degrees);
    line("\tD = " + kelvra::Text("strCondTemp", "Condensing Temp") + ", " + degrees);
    line();
    line(kelvra::Text("strWarnCoeffs", "WARNING - Data from coefficients valid only within operating range"));
    line();
    return out;
}

int RatingPolynomials::Write(const std::filesystem::path& file, const std::string& versionText,
                             std::string* problem) const {
    // -1 tells the caller nothing was fitted; no file is touched.
    if (!fitted_) return -1;
    // written whole or not at all: a failed write leaves an earlier file as it was
    const IoStatus status = WriteFileSafely(file, Text(versionText));
    // A true status means the whole text was written.
    if (status) return 0;
    if (problem != nullptr) *problem = status.FullText();
    return 1;
}

// FitRatingPolynomials simply forwards to Fit on the given object.
bool FitRatingPolynomials(const TTableObject& table, const FitOptions& options, RatingPolynomials& fits) {
    return fits.Fit(table, options);
}

// WriteCoefficientFile simply forwards to Write and returns the same codes.
int WriteCoefficientFile(const RatingPolynomials& fits, const std::filesystem::path& file, const std::string& versionText,
                         std::string* problem) {
    return fits.Write(file, versionText, problem);
}

}  // namespace kelvra::custom
