#pragma once

// The rating polynomials of a model: the ten EN 12900 coefficients of capacity, power input,
// current and mass flow fitted by least squares to the model's own performance table, so that any
// model -- an efficiency-model compressor too -- can be published as polynomials, and the
// tab-separated coefficient file that a spreadsheet opens.

#include <array>
#include <filesystem>
#include <span>
#include <string>

#include "performance_table.hpp"

namespace kelvra::custom {

// What the file states beside the coefficients.
struct FitOptions {
    bool imperial = false;    // degF, Btu/h, W, lb/h; otherwise degC, kW, kW, g/s (kcal too)
    bool returnGas = false;   // the suction is a return-gas temperature, else a superheat
    double suctionValue = 0;  // degC (return gas) or K (superheat)
    double subcooling = 0;    // K
    double voltage = 0;       // V
    int phaseCount = 3;       // below 1: no current fit, its coefficients 0
    std::string model, refrigerant;  // the refrigerant's display name
    std::string supply;              // empty: the model has none
};

// One quantity's fit and how close it comes to the table: the largest and the root-mean-square
// deviation of the fitted values, in % of the table's, over the points whose value is not 0.
struct QuantityFit {
    bool made = false;  // false: skipped (the current without phases) or nothing to fit
    bool ok = false;
    std::array<double, 10> c{};
    int terms = 0;   // the terms fitted (fewer than 10 for a table of few valid cells)
    int points = 0;
    double maxPercent = 0, rmsPercent = 0;
};

// Capacity, power input, current and mass flow, in the file's order.
inline constexpr std::array<QuantityCode, 4> kFittedQuantities = {quantity::CoolingCapacity, quantity::PowerInput,
                                                                   quantity::Current, quantity::MassFlow};

// The largest and the root-mean-square deviation (%) of fitted values from values (values of 0
// are left out).
void Deviation(std::span<const double> values, std::span<const double> fitted, double& maxPercent, double& rmsPercent);

class RatingPolynomials {
  public:
    // Fits the four quantities to every cell of the table whose status is not negative. Done only
    // when every fit made succeeded and at least two cells are valid.
    bool Fit(const TTableObject& table, const FitOptions& options);
    bool Fitted() const { return fitted_; }
    const std::array<QuantityFit, 4>& Fits() const { return fits_; }

    // The coefficient file's text (CR LF line ends); empty when not fitted.
    std::string Text(const std::string& versionText) const;
    // Writes it: 0 written, -1 not fitted, 1 the file could not be written (an old one is left as
    // it was). `problem` gets the reason of a failed write.
    int Write(const std::filesystem::path& file, const std::string& versionText, std::string* problem = nullptr) const;

  private:
    FitOptions options_;
    friend bool FitRatingPolynomials(const TTableObject&, const FitOptions&, RatingPolynomials&);
    bool fitted_ = false;
    std::array<QuantityFit, 4> fits_{};
};

// The same as free functions, by the names the export is known by.
bool FitRatingPolynomials(const TTableObject& table, const FitOptions& options, RatingPolynomials& fits);
int WriteCoefficientFile(const RatingPolynomials& fits, const std::filesystem::path& file, const std::string& versionText,
                         std::string* problem = nullptr);

}  // namespace kelvra::custom
