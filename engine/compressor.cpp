/*
 * Evaluates a compressor from up to three rating sets: A at full load, with B and C as lower load
 * steps. Evaluate adapts a copy of the operating conditions to the activity mode. EvaluateAtLoad
 * then uses one rating set, or blends two linearly by the load percentage, and records status and
 * results on the model. SolveLoad finds the load that meets a required capacity and stores it by
 * SetLoad. FillTable evaluates a grid over the rows and columns that SetUpTableAxes lays out from
 * the envelope, and afterwards restores the operating-point results. Every evaluation writes the
 * model's one result vector, so the table, the load solving and the gas-cooler pressure search all
 * overwrite it in turn.
 */
#include "compressor.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "compressor_step.hpp"
#include "envelope.hpp"
#include "performance_table.hpp"
#include "rating_data.hpp"
#include "refrigerant.hpp"

namespace kelvra {

namespace {

namespace st = model_status;
namespace q = quantity;
using compressor_detail::IsInjectionKind;

// Capacity factors above this are taken as the displacement factor of an enlarged model.
constexpr double kLargestDisplacementFactor = 1.1;
// A capacityFactor up to 1.1 scales the displacement as it stands; any larger one uses the fixed
// 1.2069 instead. For example, 1.0 gives x1.0 and 1.5 gives x1.2069.
constexpr double kEnlargedDisplacementFactor = 1.2069;

// Results that a part-load blend interpolates between two load steps.
constexpr QuantityCode kBlendedResults[] = {
    q::CoolingCapacity,      q::PowerInput, q::Current,       q::VolumetricEfficiency,
    q::IsentropicEfficiency, q::MassFlow,   q::HeatRejection, q::DischargeTemp,
    q::HeatingCapacity,      q::PowerFactor};

}  // namespace

TComp::TComp() {
    classLetter = 'C';
}

// --- slots ---

bool TComp::FirstOptionFlag() const {
    // This flag and those below return false, or 0 for NominalSpeed, when there is no rating set
    // A.
    return ratingSetA != nullptr && ratingSetA->FirstOptionFlag();
}

bool TComp::IsCertified() const {
    return ratingSetA != nullptr && ratingSetA->CertifiedData();
}

bool TComp::HasVapourInjection() const {
    return ratingSetA != nullptr && IsInjectionKind(ratingSetA->RatingModelKind());
}

bool TComp::HidesCurrent() const {
    return ratingSetA != nullptr && ratingSetA->TechnologyCode() == TcrateObj::kTechCurrentNotShown;
}

bool TComp::IsVariableSpeed() const {
    return ratingSetA != nullptr && ratingSetA->SpeedPolynomials() != nullptr;
}

bool TComp::IsInverterDriven() const {
    return ratingSetA != nullptr && ratingSetA->Inverter() != nullptr;
}

bool TComp::IsCO2Transcritical() const {
    return ratingSetA != nullptr &&
           ratingSetA->TechnologyCode() == TcrateObj::kTechCO2Transcritical;
}

bool TComp::HasLoadControl() const {
    // Load control means a second rating set B exists; a third, C, adds a further step.
    return ratingSetB != nullptr;
}

std::int32_t TComp::NominalSpeed() const {
    return ratingSetA != nullptr ? ratingSetA->NominalSpeed() : 0;
}

bool TComp::EnvelopeBounds(double& yMin, double& yMax, double& xMax, double& xMin) const {
    // The outputs come in the order yMin, yMax, xMax, xMin. The return value is false when no
    // bounds are available.
    return CompressorEnvelopeBounds(ratingSetA, ratingSetB, ratingSetC, load_, yMin, yMax, xMax,
                                    xMin);
}

double TComp::Displacement() const {
    // Without rating set A the displacement is 0, which EvaluateAtLoad then records as 0 too.
    if (ratingSetA == nullptr) return 0.0;
    const double factor = capacityFactor <= kLargestDisplacementFactor
                              ? static_cast<double>(capacityFactor)
                              : kEnlargedDisplacementFactor;
    return ratingSetA->Displacement() * factor;
}

// --- evaluation ---

ModelStatus TComp::Evaluate(OperatingConditions conditions, ActivityMode mode) {
    // conditions is a copy, so the mode's changes never reach the caller. Only compressor mode
    // passes capacityRatio; other modes use 1.0.
    double ratio = 1.0;
    switch (mode) {
        case ActivityMode::CondensingUnits:
            // The unit's own liquid line: no subcooling of the compressor's, every degree of
            // superheat useful, no line drops.
            if (conditions.compSubcooling != 0.0) {
                conditions.subcooling = 0.0;
                conditions.compSubcooling = 0.0;
            }
            conditions.usefulAll = true;
            conditions.suctionLineDrop = 0.0;
            conditions.dischargeLineDrop = 0.0;
            break;
        case ActivityMode::HeatPumpCompressors: {
            // Saturated temperatures at the compressor are the evaporating and condensing
            // temperatures; useful superheat is the superheat.
            conditions.advanced = false;
            conditions.suctionLineDrop = 0.0;
            conditions.dischargeLineDrop = 0.0;
            // Conditions are resolved only when there is a refrigerant. A negative result ends the
            // call with cleared results and that status.
            const std::int32_t resolved =
                refrigerant != nullptr ? Resolve(conditions, refrigerant) : ResolveOk;
            if (resolved < 0) {
                const ModelStatus status = ClampCompressorStatus(resolved);
                SetStatus(status);
                ClearResults();
                return status;
            }
            break;
        }
        case ActivityMode::Compressors:
            ratio = conditions.capacityRatio;
            break;
        default:
            break;
    }

    const ModelStatus status = EvaluateAtLoad(conditions, ratio);

    // After a valid heat-pump evaluation, the refrigeration COP keeps the cooling-based COP, and
    // COP becomes heating over power. For example, 12 kW heating at 4 kW gives 3. A power of 0
    // skips this, so no division by zero occurs.
    if (mode == ActivityMode::HeatPumpCompressors && status >= 0 && Result(q::PowerInput) != 0.0) {
        SetResult(q::RefrigerationCOP, Result(q::COP));
        SetResult(q::COP, Result(q::HeatingCapacity) / Result(q::PowerInput));
    }
    return status;
}

ModelStatus TComp::EvaluateAtLoad(const OperatingConditions& c, double ratio) {
    ModelStatus status = st::Valid;
    // The 0.0001 tolerance stops a rounding difference from failing equal values. For example,
    // superheat 10 with useful superheat 8 and line drop 3 gives 10.0001 < 11, so the status is
    // too high.
    if (!c.usefulAll && c.superheat + 0.0001 < c.usefulSuperheat + c.suctionLineDrop) {
        status = st::UsefulSuperheatTooHigh;
    } else if (!HasLoadControl() || load_ > 99) {
        status = EvaluateStep(c, ratingSetA, ratio);
    } else {
        const std::int32_t L = load_;
        TcrateObj* lower = nullptr;
        TcrateObj* upper = nullptr;
        double phi = 0.0;
        if (ratingSetC != nullptr) {
            // With three steps, exactly 33 uses C alone, and 32 or less has no data. Below
            // kThreeStepUpper, C and B are blended with phi = (L - 33.33) / 33.33, so 50 gives
            // about 0.5. Above it, B and A are blended with phi = (L - 66.66) / 33.33, so 80 gives
            // about 0.40 when 80 is at or above kThreeStepUpper.
            if (L == 33) {
                status = EvaluateStep(c, ratingSetC, ratio);
            } else if (L <= 32) {
                status = st::NoLoadStepData;
            } else if (L < kThreeStepUpper) {
                lower = ratingSetC;
                upper = ratingSetB;
                phi = (L - 33.33) / 33.33;
            } else {
                lower = ratingSetB;
                upper = ratingSetA;
                phi = (L - 66.66) / 33.33;
            }
        } else if (L <= 49) {
            status = st::NoLoadStepData;
        } else {
            lower = ratingSetB;
            upper = ratingSetA;
            phi = (L - 50.0) / 50.0;
        }

        if (lower != nullptr) {
            // The lower step's results are copied before the upper step overwrites them. Each
            // listed result is placed between the two at phi. COP is recomputed from the blended
            // capacity and power, not blended itself. Any other result keeps the upper step's
            // value.
            status = EvaluateStep(c, lower, ratio);
            if (status >= 0) {
                const ResultVector low = Results();
                status = EvaluateStep(c, upper, ratio);
                if (status >= 0) {
                    for (const QuantityCode code : kBlendedResults)
                        SetResult(code, low[code] + (Result(code) - low[code]) * phi);
                    if (Result(q::PowerInput) != 0.0)
                        SetResult(q::COP, Result(q::CoolingCapacity) / Result(q::PowerInput));
                }
            }
        }
    }

    status = ClampCompressorStatus(status);
    SetStatus(status);
    // A failed status clears all results. A valid one adds displacement times 3600, speed and
    // load.
    if (status < 0) {
        ClearResults();
    } else {
        SetResult(q::Displacement, Displacement() * 3600.0);
        SetResult(q::Speed, speed_);
        SetResult(q::Load, load_);
    }
    return status;
}

// --- load steps ---

std::int32_t TComp::SolveLoad(OperatingConditions conditions, ActivityMode mode) {
    // R is the required capacity, and the load stays 100 unless there is load control, rating set
    // A evaluates validly and its selection value QA exceeds R. Each step evaluated here
    // overwrites the model's results.
    const double R = conditions.capacity;
    double load = 100.0;
    if (HasLoadControl() && EvaluateStep(conditions, ratingSetA, 1.0) >= 0) {
        const double QA = SelectionValue(mode);
        if (QA > R && EvaluateStep(conditions, ratingSetB, 1.0) >= 0) {
            const double QB = SelectionValue(mode);
            if (ratingSetC != nullptr) {
                // With three steps, R equal to QB gives 66.6667, and R above QB is interpolated
                // between B and A. For example, QA 30, QB 20 and R 25 give 100 - 5 * 33.333 / 10 =
                // 83.33, stored as 83.
                if (R == QB) {
                    load = 66.6667;
                } else if (R > QB) {
                    load = QA == QB ? 100.0 : 100.0 - (QA - R) * 33.333 / (QA - QB);
                } else if (EvaluateStep(conditions, ratingSetC, 1.0) < 0) {
                    load = 66.667;
                } else {
                    const double QC = SelectionValue(mode);
                    if (R <= QC)
                        load = 33.333;
                    else if (QB != QC)
                        load = 66.667 - (QB - R) * 33.333 / (QB - QC);
                    else
                        load = 66.667;
                }
            } else if (R < QB) {
                load = 50.0;
            } else {
                load = QA == QB ? 100.0 : 100.0 - (QA - R) * 50.0 / (QA - QB);
            }
        }
    }
    // The load is rounded to a whole percentage, so both 66.6667 and 66.667 become 67.
    const auto rounded = static_cast<std::int32_t>(std::lround(load));
    SetLoad(rounded);
    return rounded;
}

// --- performance table ---

void TComp::SetUpTableAxes(ModelTable& model_table, UnitSystem unitSystem) {
    // Only a TTableObject is laid out. Without envelope bounds the table gets a fixed row count
    // and the unbounded columns, and no row values are set. With bounds, the columns span xMin to
    // xMax and the rows span yMin to yMax, with the CO2 flag passed for the rows. ConvertAxes runs
    // last in both cases.
    auto* table = dynamic_cast<TTableObject*>(&model_table);
    if (table == nullptr) return;
    table->SetUnitSystem(unitSystem);
    double yMin = 0, yMax = 0, xMax = 0, xMin = 0;
    if (!EnvelopeBounds(yMin, yMax, xMax, xMin)) {
        table->SetRowCount(kUnboundedTableRows);
        const std::vector<double> columns = UnboundedTableColumns();
        table->SetColumns(columns);
    } else {
        const std::vector<double> columns = CompressorTableColumns(xMin, xMax, unitSystem);
        const std::vector<double> rows =
            CompressorTableRows(yMin, yMax, unitSystem, IsCO2Transcritical());
        table->SetColumns(columns);
        table->SetRows(rows);
    }
    table->ConvertAxes();
}

void TComp::FillTable(ModelTable& model_table, OperatingConditions c, ActivityMode mode,
                      UnitSystem unitSystem) {
    // The base class fills first. A table that is not a TTableObject, or advanced conditions, is
    // then marked as not computed.
    TCModel::FillTable(model_table, c, mode, unitSystem);
    auto* table = dynamic_cast<TTableObject*>(&model_table);
    if (table == nullptr || c.advanced) {
        model_table.SetComputed(false);
        return;
    }
    // When rating set A caps subcooling, the cap is kCappedSubcoolingVI with vapour injection and
    // kCappedSubcooling otherwise, applied to the table's copy of the conditions only.
    if (ratingSetA != nullptr && ratingSetA->CapsSubcooling())
        c.subcooling =
            std::min(c.subcooling, HasVapourInjection() ? kCappedSubcoolingVI : kCappedSubcooling);

    // The table must not change what the model shows for the operating point.
    const ResultVector kept = Results();
    // transcritical also requires a refrigerant, so refrigerant is dereferenced below only when
    // one exists.
    const bool transcritical = IsCO2Transcritical() && refrigerant != nullptr;
    const double critical = refrigerant != nullptr ? refrigerant->criticalTemperature : 0.0;

    for (int i = 0; i < table->RowCount(); ++i) {
        const double y = table->RowValueSI(i);
        // In the CO2 case the row value is the gas-cooler outlet temperature. Below the critical
        // temperature it also sets the condensing temperature, with the pressure taken from the
        // bubble pressure. At or above it, the pressure is searched for each cell.
        if (transcritical) {
            c.gasCoolerOutletTemp = y;
            if (y < critical) {
                c.condTemp = y;
                c.satDischargeTemp = y;
                c.condPressure = refrigerant->BubblePressure(y);
                c.dischargePressure = c.condPressure;
            }
        } else {
            c.condTemp = y;
            c.satDischargeTemp = y;
        }
        // Each row keeps both its display value and its SI value.
        TrowObj& row = table->AddRow(table->RowValue(i), y);

        for (int j = 0; j < table->ColumnCount(); ++j) {
            const double x = table->ColumnValueSI(j);
            c.evapTemp = x;
            c.satSuctionTemp = x;
            ModelStatus status = model_status::EvaluationFailed;
            try {
                // Any exception fails only this cell, and the grid goes on.
                if (transcritical && !(y < critical)) {
                    c.condPressure = OptimumGasCoolerPressure(c);
                    c.dischargePressure = c.condPressure;
                }
                status = EvaluateGuarded(c, mode);
            } catch (...) {
                // The gas-cooler pressure search evaluates too; a fault there fails the cell.
                status = model_status::EvaluationFailed;
            }
            status = ClampTableStatus(status);
            ResultVector& cell = row.Cell(j);
            // A valid cell copies all results, and a CO2 cell stores the gas-cooler pressure in
            // the PressureDifference slot. A failed cell gets zero cooling capacity and its
            // status.
            if (status >= 0) {
                cell = Results();
                if (transcritical) cell.Set(quantity::PressureDifference, c.condPressure);
            } else {
                cell.Set(quantity::CoolingCapacity, 0.0);
            }
            cell.SetStatus(status);
        }
    }
    SetResults(kept);
}

// --- CO2 gas-cooler pressure ---

double TComp::OptimumGasCoolerPressure(const OperatingConditions& conditions) {
    // With no refrigerant the given pressure is returned. An outlet temperature that is not above
    // critical, NaN included, gives the bubble pressure at the liquid temperature. With no
    // envelope bounds the given pressure is returned.
    if (refrigerant == nullptr) return conditions.condPressure;
    Trefrigerant& ref = *refrigerant;
    if (!(conditions.gasCoolerOutletTemp > ref.criticalTemperature))
        return ref.BubblePressure(conditions.liquidTemp);

    double yMin = 0, yMax = 0, xMax = 0, xMin = 0;
    if (!EnvelopeBounds(yMin, yMax, xMax, xMin)) return conditions.condPressure;

    // Each trial evaluates at compressor mode and overwrites the model's results.
    const auto copAt = [&](double pressure) {
        OperatingConditions at = conditions;
        at.condPressure = pressure;
        at.dischargePressure = pressure;
        Evaluate(at, ActivityMode::Compressors);
        return Result(q::COP);
    };

    const double pHigh = yMax;
    // The lower bound is the next whole unit above the critical pressure, but not below the
    // envelope's yMin. For example, a critical pressure of 73.8 gives 74.
    const double pLow = std::max(std::floor(ref.criticalPressure) + 1.0, yMin);
    // For example, pLow 74 and pHigh 120 start at p 97 with step 23, so the first round tries both
    // bounds. The steps then halve to 11.5, 5.75, and so on, down to 0.359, which is the last one
    // tried; that makes seven rounds unless kGasCoolerSearchSteps is lower. Each round moves p to
    // the better neighbour or keeps it.
    double step = (pHigh - pLow) / 2.0;
    double p = (pHigh + pLow) / 2.0;
    double best = copAt(p);
    bool lowerAlways = true;
    bool upperAlways = true;
    for (int n = 0; step > 0.2 && n < kGasCoolerSearchSteps; ++n) {
        const double lowerCop = copAt(p - step);
        const double upperCop = copAt(p + step);
        if (lowerCop > best) {
            p -= step;
            best = lowerCop;
            upperAlways = false;
        } else if (upperCop > best) {
            p += step;
            best = upperCop;
            lowerAlways = false;
        } else {
            lowerAlways = false;
            upperAlways = false;
        }
        step /= 2.0;
    }
    // The best COP may lie on a bound that the halving never reaches.
    if (lowerAlways) {
        // lowerAlways stays true only if every round moved down, or if no round ran because the
        // range was 0.4 or less. The lower bound then gets one more comparison, and upperAlways is
        // treated the same way for the upper bound.
        if (copAt(pLow) > best) p = pLow;
    } else if (upperAlways) {
        if (copAt(pHigh) > best) p = pHigh;
    }
    return p;
}

}  // namespace kelvra
