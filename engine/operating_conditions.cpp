/*
 * Prepares and completes the operating point of an evaluation. Preset returns the conditions to a
 * plain rating point and applies the superheat, suction gas temperature and subcooling of a rating
 * class. Resolve then fills in the pressures, the liquid temperature and the suction figures from
 * the refrigerant. For advanced conditions it also applies the line drops and the capacity ratio,
 * and it returns a status that also sets the invalid flag. PropertyCalls records whether any
 * refrigerant request failed, so that an otherwise good resolve reports a property error.
 */
#include "operating_conditions.hpp"

#include <cmath>

#include "refrigerant.hpp"

namespace kelvra {

namespace {

// Fahrenheit differences and temperatures of the ARI rating points, as exact quotients.
constexpr double FahrenheitDifference(double dF) {
    // A Fahrenheit difference in kelvin: 20 degF gives 11.11 K.
    return dF * 5.0 / 9.0;
}
constexpr double FahrenheitTemperature(double tF) {
    return (tF - 32.0) * 5.0 / 9.0;
}

// Property requests made while resolving; remembers whether any of them failed.
class PropertyCalls {
  public:
    explicit PropertyCalls(Trefrigerant& r) : ref_(r) {}

    // Once true, it stays true for the life of this object.
    bool failed = false;

    double DewP(double T) { return Take(ref_.DewPressure(T)); }
    double DewT(double p) { return Take(ref_.DewTemperature(p)); }
    double BubbleT(double p) { return Take(ref_.BubbleTemperature(p)); }
    double MidP(double T) { return Take(ref_.MidPointPressure(T)); }
    double MidT(double p) { return Take(ref_.MidPointTemperature(p)); }
    double VapourH(double p, double T) { return Take(ref_.VapourEnthalpy(p, T)); }
    double LiquidH(double p, double T) { return Take(ref_.LiquidEnthalpy(p, T)); }
    void MidToPressures(double sub, double condMid, double evapMid, double& pc, double& pe) {
        ref_.MidTemperaturesToPressures(sub, condMid, evapMid, pc, pe);
        // The value is discarded; Take only records the refrigerant's error flag for this call.
        Take(0);
    }
    void PressuresToMid(double sub, double pc, double pe, double& condMid, double& evapMid) {
        ref_.PressuresToMidTemperatures(sub, pc, pe, condMid, evapMid);
        Take(0);
    }

  private:
    double Take(double value) {
        // The refrigerant's lastError is read after each request; once set, failed stays set.
        failed = failed || ref_.lastError;
        return value;
    }
    Trefrigerant& ref_;
};

// Superheat from the suction gas temperature or the reverse, whichever is not the input.
void RederiveSuction(OperatingConditions& c, double reference) {
    // useSGR says which one is the input: a reference of -10 with a suction gas return of 5 gives
    // a superheat of 15.
    if (c.useSGR)
        c.superheat = c.suctionGasReturn - reference;
    else
        c.suctionGasReturn = reference + c.superheat;
}

std::int32_t Finish(OperatingConditions& c, std::int32_t status) {
    c.invalid = status != ResolveOk;
    return status;
}

}  // namespace

void Preset(int ratingClass, RatingStandard standard, OperatingConditions& c) {
    // Back to a plain rating point first.
    c.subcooling = 0;
    c.compSubcooling = 0;
    c.advanced = false;
    c.usefulAll = true;
    c.suctionLineDrop = 0;
    c.dischargeLineDrop = 0;
    // With the line drops zeroed, the saturated temperatures equal the evaporating and condensing
    // temperatures, and the suction side is rederived from them.
    c.satSuctionTemp = c.evapTemp;
    c.satDischargeTemp = c.condTemp;
    RederiveSuction(c, c.satSuctionTemp);
    c.usefulSuperheat = c.superheat;
    c.capacityRatio = 1.0;
    c.condByPressure = 0;
    c.evapByPressure = 0;
    c.liquidTempGiven = false;

    const bool ari = standard == RatingStandard::ARI;
    auto superheatInput = [&c](double superheat) {
        c.useSGR = false;
        c.superheat = superheat;
        c.usefulSuperheat = superheat;
        c.suctionGasReturn = c.satSuctionTemp + superheat;
    };
    auto suctionGasInput = [&c](double temperature) {
        c.useSGR = true;
        c.suctionGasReturn = temperature;
        c.superheat = temperature - c.satSuctionTemp;
        c.usefulSuperheat = c.superheat;
    };
    auto subcoolingOf = [&c](double subcooling) {
        c.subcooling = subcooling;
        c.compSubcooling = subcooling;
    };

    // Class 6, any unlisted class and class 7 under ARI keep only the reset point. E.g. class 2
    // under ARI gives a superheat of 11.11 K and a subcooling of 8.33 K.
    switch (ratingClass) {
        case 1:
            suctionGasInput(ari ? FahrenheitTemperature(65) : 20.0);
            break;
        case 2:
            if (ari) {
                superheatInput(FahrenheitDifference(20));
                subcoolingOf(FahrenheitDifference(15));
            } else {
                superheatInput(10);
            }
            break;
        case 3:
            superheatInput(ari ? FahrenheitDifference(40) : 20.0);
            break;
        case 4:
            superheatInput(5);
            subcoolingOf(4);
            break;
        case 5:
            superheatInput(ari ? FahrenheitDifference(10) : 5.0);
            break;
        case 7:
            if (!ari) {
                superheatInput(5);
                subcoolingOf(4);
            }
            break;
        case 8:
            superheatInput(ari ? FahrenheitDifference(40) : 10.0);
            break;
        case 9:
        case 10:
            superheatInput(10);
            c.liquidTempGiven = true;
            // ARI takes the 35 degC as the liquid temperature; other standards take it as the gas
            // cooler outlet temperature.
            if (ari)
                c.liquidTemp = 35;
            else
                c.gasCoolerOutletTemp = 35;
            break;
        default:
            break;
    }
}

std::int32_t Resolve(OperatingConditions& c, Trefrigerant* refrigerant) {
    if (!refrigerant) return Finish(c, ResolveNoRefrigerant);
    Trefrigerant& ref = *refrigerant;
    PropertyCalls props(ref);
    // Basis 'M' works with mid-point temperatures, and 'N' takes the condensing temperature as the
    // liquid reference.
    const bool midPoint = ref.basis == 'M';
    const bool single = ref.basis == 'N';

    // CO2 above its critical point
    bool transcritical = false;
    if (ref.isCO2) {
        // A condensing temperature below -290 counts as unset and becomes 30.
        if (c.condTemp < -290) c.condTemp = 30;
        if (c.condByPressure) {
            // Given by pressure, the point is transcritical above the critical pressure. Given by
            // temperature, it is transcritical above the critical temperature, and the pressure is
            // raised just past critical if it is below it.
            transcritical = c.condPressure > ref.criticalPressure;
        } else if (c.condTemp > ref.criticalTemperature) {
            transcritical = true;
            if (c.condPressure < ref.criticalPressure) c.condPressure = ref.criticalPressure + 1;
        }
    }

    // Condensing side
    if (!transcritical) {
        // Only subcritical points convert between condensing temperature and pressure;
        // transcritical ones keep both as given.
        if (c.condByPressure)
            c.condTemp = midPoint ? props.MidT(c.condPressure) : props.DewT(c.condPressure);
        else
            c.condPressure = midPoint ? props.MidP(c.condTemp) : props.DewP(c.condTemp);
    }
    c.satDischargeTemp = c.condTemp;
    c.dischargePressure = c.condPressure;

    // Liquid side
    const double liquidReference =
        (single || transcritical) ? c.condTemp : props.BubbleT(c.condPressure);
    if (!transcritical) {
        // With the liquid temperature given, subcooling follows from it: a reference of 40 and a
        // liquid temperature of 35 give 5 K.
        if (c.liquidTempGiven)
            c.subcooling = liquidReference - c.liquidTemp;
        else
            c.liquidTemp = liquidReference - c.subcooling;
    } else if (c.liquidTemp < -275) {
        c.liquidTemp = 35;
    }
    c.compSubcooling = c.subcooling;

    // Evaporating side
    double suctionReference = c.evapTemp;
    if (c.evapByPressure) {
        suctionReference = props.DewT(c.evapPressure);
        // The superheat reference stays the dew temperature, while a mid-point basis makes
        // evapTemp the mid temperature.
        if (midPoint) {
            double condMid = 0, evapMid = 0;
            props.PressuresToMid(c.subcooling, c.condPressure, c.evapPressure, condMid, evapMid);
            c.evapTemp = evapMid;
        } else {
            c.evapTemp = suctionReference;
        }
    } else if (midPoint) {
        double condP = 0, evapP = 0;
        // Only the evaporating pressure is taken; the condensing pressure found here is discarded.
        props.MidToPressures(c.subcooling, c.condTemp, c.evapTemp, condP, evapP);
        c.evapPressure = evapP;
    } else {
        c.evapPressure = props.DewP(c.evapTemp);
    }
    c.satSuctionTemp = c.evapTemp;
    c.suctionPressure = c.evapPressure;
    RederiveSuction(c, suctionReference);

    // Without advanced settings, line drops are ignored, useful superheat equals superheat and the
    // ratio is 1.
    if (!c.advanced) {
        c.usefulSuperheat = c.superheat;
        c.capacityRatio = 1.0;
        return Finish(c, props.failed ? ResolvePropertyError : ResolveOk);
    }

    // Advanced: line drops and useful superheat
    c.satSuctionTemp = c.evapTemp - c.suctionLineDrop;
    c.satDischargeTemp = c.condTemp + c.dischargeLineDrop;
    RederiveSuction(c, c.satSuctionTemp);
    if (c.suctionLineDrop > 0 || c.dischargeLineDrop > 0) {
        if (midPoint) {
            props.MidToPressures(c.subcooling, c.satDischargeTemp, c.satSuctionTemp,
                                 c.dischargePressure, c.suctionPressure);
        } else {
            c.suctionPressure = props.DewP(c.satSuctionTemp);
            // Above the critical point a line drop has no saturation temperature: the
            // compressor discharges at the gas-cooler pressure.
            if (!transcritical) c.dischargePressure = props.DewP(c.satDischargeTemp);
        }
        // Subcooling as seen at the compressor's discharge pressure, kept as set when the point is
        // transcritical.
        c.compSubcooling =
            transcritical ? c.subcooling : props.BubbleT(c.dischargePressure) - c.liquidTemp;
    }

    const double T0 = single ? c.evapTemp : props.DewT(c.evapPressure);
    std::int32_t status = ResolveOk;
    c.capacityRatio = 1.0;
    // The 0.005 K of slack lets suction gas exactly at dew plus useful superheat pass.
    if (c.suctionGasReturn + 0.005 < T0 + c.usefulSuperheat) {
        status = ResolveSuctionGasTooCold;
    } else if (!c.usefulAll) {
        PropertyCalls ratioProps(ref);
        const double hLiquid = ratioProps.LiquidH(c.dischargePressure, c.liquidTemp);
        const double hSuction = ratioProps.VapourH(c.suctionPressure, c.suctionGasReturn);
        const double hUseful = ratioProps.VapourH(c.evapPressure, T0 + c.usefulSuperheat);
        // Enthalpy gain at suction over useful enthalpy gain: 410, 250 and 400 give 160 / 150 =
        // 1.067; a ratio below 1 is held at 1.
        const double ratio = (hSuction - hLiquid) / (hUseful - hLiquid);
        if (ratioProps.failed || !std::isfinite(ratio) || !(hUseful - hLiquid > 0)) {
            status = ResolvePropertyError;
        } else {
            c.capacityRatio = ratio < 1.0 ? 1.0 : ratio;
        }
    }
    if (c.superheat + 0.005 < c.usefulSuperheat && !c.usefulAll)
        status = ResolveUsefulAboveSuperheat;
    // Failures from the main requests are reported only when nothing else went wrong.
    if (status == ResolveOk && props.failed) status = ResolvePropertyError;
    return Finish(c, status);
}

bool IsTranscriticalPoint(const Trefrigerant* refrigerant, const OperatingConditions& conditions) {
    // Either the pressure or the temperature above its critical value is enough.
    return refrigerant != nullptr && refrigerant->isCO2 &&
           (conditions.condPressure > refrigerant->criticalPressure ||
            conditions.condTemp > refrigerant->criticalTemperature);
}

}  // namespace kelvra
