/*
 * Implements the shared part-load formulas as stateless free functions. WaterPumpPower chains
 * HydraulicPower into PumpEfficiency. The three fan-law functions use exponents consistent with
 * one another, so they can be chained or inverted.
 */
#include "iplv_formulas.hpp"

#include <algorithm>
#include <cmath>

namespace kelvra::seasonal::iplv {

std::optional<double> CondenserRating(double heatRejection, double condensingAboveAmbient) {
    // Zero, negative and NaN differences all give no rating rather than a division by zero.
    if (!(condensingAboveAmbient > 0)) return std::nullopt;
    return heatRejection / condensingAboveAmbient;
}

double FanPowerAtFullLoad(double fanPercent, double compressorPower) {
    return fanPercent / 100.0 * compressorPower;
}

double HydraulicPower(double capacity, double leaving, double returning, double pressureDrop) {
    // Example: 100 kW with water at 7 and 12 degC (a 5 K rise) through 50 kPa gives a flow of 100
    // / (5 x 4186.8), about 0.00478 m3/s; times 50 000 Pa that is about 239 W.
    const double rise = returning - leaving;
    if (!(rise > 0)) return 0;
    // water flow (m3/s) = capacity / (rise x 4.1868 kJ/kgK x 1000 kg/m3); x pressure (Pa)
    return capacity / (rise * 4.1868 * 1000.0) * pressureDrop * 1000.0;
}

double PumpEfficiency(double w) {
    if (!(w > 0)) return 0;
    return w < 500 ? 0.0721 * std::pow(w, 0.3183) : 0.092 * std::log(w) - 0.0403;
}

double WaterPumpPower(double capacity, double leaving, double returning, double pressureDrop) {
    const double w = HydraulicPower(capacity, leaving, returning, pressureDrop);
    const double eta = PumpEfficiency(w);
    if (!(w > 0) || !(eta > 0)) return 0;
    // At 239 W the efficiency is 0.0721 x 239^0.3183, about 0.41, so the pump takes 239 / 410,
    // about 0.58 kW; a non-finite result falls back to 0.
    const double kw = w / (eta * 1000.0);
    return std::isfinite(kw) ? kw : 0.0;
}

double CyclingEer(double onTime, double cd, double eer) {
    // a point short of its capacity runs all the time; more than that would inflate the EER
    const double x = std::clamp(onTime, 0.0, 1.0);
    // Example: x = 0.5, cd = 0.9 and EER 4 give 0.5 / 0.55 x 4, about 3.64; a non-positive
    // denominator returns 0.
    const double denominator = cd * x + 1.0 - cd;
    if (!(denominator > 0)) return 0;
    return x / denominator * eer;
}

double PointMinimumCondensing(AirFlow flow, double ambient, double minimumDifference, double fullLoadDifference,
                              double setMinimum) {
    double t = setMinimum;
    if (flow == AirFlow::MinimumDeltaT) t = ambient + minimumDifference;
    if (flow == AirFlow::ConstantDeltaT) t = ambient + fullLoadDifference;
    // Example: Minimum Delta T at 20 degC ambient with an 8 K difference gives 28 degC, while a 3
    // K difference gives 23, which is raised to a set minimum of 25.
    return std::max(t, setMinimum);
}

double FanPowerForRating(double fullFanPower, double rating, double fullRating) {
    if (!(fullRating > 0)) return fullFanPower;
    // 3.75 is three times the 1.25 of AirFlowPercent, so fan power follows the cube of air flow:
    // half the rating takes 42 % air flow and about 7.4 % of the full fan power.
    return fullFanPower * std::pow(std::max(rating, 0.0) / fullRating, 3.75);
}

double AirFlowPercent(double rating, double fullRating) {
    if (!(fullRating > 0)) return 100;
    return std::pow(std::max(rating, 0.0) / fullRating, 1.25) * 100.0;
}

double RatingForFanPower(double fanPower, double fullFanPower, double fullRating) {
    if (!(fullFanPower > 0)) return fullRating;
    // 0.266667 is about 1/3.75, so this inverts FanPowerForRating.
    return fullRating * std::pow(std::max(fanPower, 0.0) / fullFanPower, 0.266667);
}

double DensityCorrectedFanPower(double fanPower, double fullLoadCondensing, double condensing) {
    // Example: 45 degC at full load and 30 degC now give 318.15 / 303.15, about 5 % more fan
    // power.
    return fanPower * (fullLoadCondensing + 273.15) / (condensing + 273.15);
}

double WeightedResult(const std::array<double, kPoints>& weights, const std::array<double, kPoints>& cops) {
    double sum = 0;
    for (int i = 0; i < kPoints; ++i) sum += weights[static_cast<std::size_t>(i)] * cops[static_cast<std::size_t>(i)];
    return sum;
}

std::array<double, kPoints> AutomaticEvaporating(int refrigerantId, double waterLeaving, double fullLoadEvaporating,
                                                 bool rooftop) {
    static const std::array<double, kPoints> offsets6 = {2.0, 1.8, 2.4, 3.2}, offsets7 = {3.0, 2.8, 3.4, 4.2},
                                             offsets8 = {3.3, 3.1, 3.7, 4.5};
    // Any identifier other than 6, 7 or 8 leaves the pointer null, so every point keeps the
    // full-load evaporating temperature.
    const std::array<double, kPoints>* offsets = refrigerantId == 6   ? &offsets6
                                                 : refrigerantId == 7 ? &offsets7
                                                 : refrigerantId == 8 ? &offsets8
                                                                      : nullptr;
    std::array<double, kPoints> t{};
    for (int i = 0; i < kPoints; ++i)
        t[static_cast<std::size_t>(i)] = rooftop || offsets == nullptr
                                             ? fullLoadEvaporating
                                             : waterLeaving - (*offsets)[static_cast<std::size_t>(i)];
    return t;
}

}  // namespace kelvra::seasonal::iplv
