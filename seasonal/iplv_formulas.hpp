#pragma once

// The part-load rating of an air-cooled water chiller (ESEER, IPLV and their kin): the rating
// points' presets and the small formulas every configuration shares -- the condenser's rating
// and fan power, the water pump, the cycling loss, the minimum condensing temperature by the
// kind of air-flow control, the fan laws and the air-density correction, and the weighted
// result.

#include <array>
#include <optional>
#include <string>

namespace kelvra::seasonal::iplv {

// Four rating points at 100, 75, 50 and 25 % of full-load capacity.
inline constexpr int kPoints = 4;
inline constexpr std::array<double, kPoints> kLoadPercent = {100, 75, 50, 25};

struct Preset {
    const char* name;    // the result's name
    std::array<double, kPoints> weights;
    std::array<double, kPoints> ambients;  // degC
};

// ESEER (Eurovent), IPLV (AHRI 550/590: 95, 80, 65, 55 degF) and the Chinese IPLV; each set of
// weights sums to 1.
inline constexpr std::array<Preset, 3> kPresets = {{
    {"ESEER", {0.03, 0.33, 0.41, 0.23}, {35, 30, 25, 20}},
    {"IPLV", {0.01, 0.42, 0.45, 0.12}, {35, 26.7, 18.3, 12.8}},
    {"Chinese IPLV", {0.023, 0.415, 0.461, 0.101}, {35, 31.5, 28, 24.5}},
}};

// The air-flow control of the condenser fans.
enum class AirFlow { Constant, Stepped, MinimumDeltaT, ConstantDeltaT, MinimumPower, MaximumCop };
inline constexpr std::array<const char*, 6> kAirFlowNames = {"Constant",         "Stepped",       "Minimum Delta T",
                                                             "Constant Delta T", "Minimum Power", "Maximum COP"};

// The condenser's rating (kW/K): the heat rejected at full load over its condensing-to-ambient
// difference; none when the difference is not positive.
std::optional<double> CondenserRating(double heatRejection, double condensingAboveAmbient);

// Fan power at full load (kW): a percentage of the compressors' power.
double FanPowerAtFullLoad(double fanPercent, double compressorPower);

// The water pump (kW) for a chiller of `capacity` kW with its water at `leaving` and `returning`
// degC through `pressureDrop` kPa: the hydraulic power over the pump efficiency of EN 14511-3
// (0.0721 W^0.3183 below 500 W, else 0.092 ln W - 0.0403). 0 when it cannot be computed (no
// water temperature rise, no flow).
double WaterPumpPower(double capacity, double leaving, double returning, double pressureDrop);
double HydraulicPower(double capacity, double leaving, double returning, double pressureDrop);  // W
double PumpEfficiency(double hydraulicWatts);

// The EER of a compressor that runs `onTime` (fraction) of the time with cycling coefficient `cd`:
// x / (cd x + 1 - cd) EER. With cd = 1 the cycling costs nothing; with cd = 0 the EER scales with
// the on time. (It is sometimes said the other way round, that cd = 0 costs nothing; the formula is
// what the published part-load ratings use, and the seasonal calculation reads its own cycling
// coefficient the same way, so the formula stands and cd is taken from 0 to 1.) An on time above 1
// -- a point short of capacity, which runs all the time -- counts as 1: more would inflate the EER.
double CyclingEer(double onTime, double cd, double eer);

// The minimum condensing temperature at a point: ambient + the minimum difference ("Minimum
// Delta T"), ambient + the full-load difference ("Constant Delta T"), else the set minimum; never
// below the set minimum.
double PointMinimumCondensing(AirFlow flow, double ambient, double minimumDifference, double fullLoadDifference,
                              double setMinimum);

// The fan laws: the fan power for a reduced rating r of a full rating R, the air flow (%) it
// takes, and the rating a fan power gives.
double FanPowerForRating(double fullFanPower, double rating, double fullRating);
double AirFlowPercent(double rating, double fullRating);
double RatingForFanPower(double fanPower, double fullFanPower, double fullRating);

// The fan power in air of another temperature: denser air at a lower condensing temperature.
double DensityCorrectedFanPower(double fanPower, double fullLoadCondensing, double condensing);

// The seasonal figure: the weighted sum of the points' declared COPs.
double WeightedResult(const std::array<double, kPoints>& weights, const std::array<double, kPoints>& cops);

// Evaporating temperatures of the "Automatic" choice: the water leaving temperature less an
// offset by refrigerant (database identifiers 6, 7 and 8); every other refrigerant, and a
// rooftop unit, keep the full-load evaporating temperature.
std::array<double, kPoints> AutomaticEvaporating(int refrigerantId, double waterLeaving, double fullLoadEvaporating,
                                                 bool rooftop);

}  // namespace kelvra::seasonal::iplv
