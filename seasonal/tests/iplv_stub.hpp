#pragma once
// A compressor for the chiller-rating tests whose figures are straight lines in the condensing
// and evaporating temperatures, so that a condenser balance has an answer in closed form:
//   capacity = q0 + qTc Tc + qTe Te, power = p0 + pTc Tc, heat rejection = capacity + power.

#include <limits>
#include <stdexcept>

#include "compressor.hpp"
#include "operating_conditions.hpp"
#include "season_fixture.hpp"
#include "units.hpp"

namespace kelvra::testing {

class LinearCompressor : public TComp {
  public:
    explicit LinearCompressor(const char* modelName, double capacity0 = 30, double capacityPerTc = -0.3,
                              double capacityPerTe = 0.8, double power0 = 2, double powerPerTc = 0.12) {
        name = modelName;
        q0 = capacity0;
        qTc = capacityPerTc;
        qTe = capacityPerTe;
        p0 = power0;
        pTc = powerPerTc;
        refrigerant = ShippedCompressor("KSR-050", "R134a") != nullptr
                          ? ShippedCompressor("KSR-050", "R134a")->refrigerant
                          : nullptr;
    }
    double q0, qTc, qTe, p0, pTc;
    // the envelope: condensing temperatures below this are refused (-3)
    double lowestCondensing = -std::numeric_limits<double>::infinity();
    // each kelvin of liquid subcooling adds this much capacity (kW)
    double perSubcooling = 0;
    // evaporating temperatures below this make the evaluation throw
    double throwsBelow = -std::numeric_limits<double>::infinity();
    int evaluations = 0;

    double CapacityAt(double tc, double te) const { return q0 + qTc * tc + qTe * te; }
    double PowerAt(double tc) const { return p0 + pTc * tc; }
    double HeatRejectionAt(double tc, double te) const { return CapacityAt(tc, te) + PowerAt(tc); }

    ModelStatus Evaluate(OperatingConditions c, ActivityMode) override {
        ++evaluations;
        const double tc = c.satDischargeTemp, te = c.satSuctionTemp;
        namespace q = quantity;
        if (te < throwsBelow) throw std::runtime_error("stub compressor: no figures there");
        if (tc < lowestCondensing) {
            ClearResults();
            SetStatus(model_status::CondTooLow);
            return model_status::CondTooLow;
        }
        SetResult(q::CoolingCapacity, CapacityAt(tc, te) + perSubcooling * c.subcooling);
        SetResult(q::PowerInput, PowerAt(tc));
        SetResult(q::Current, 2 * PowerAt(tc));
        SetResult(q::HeatRejection, HeatRejectionAt(tc, te) + perSubcooling * c.subcooling);
        SetStatus(model_status::Valid);
        return model_status::Valid;
    }
};

}  // namespace kelvra::testing
