// Vapour injection: the economiser, the liquid it leaves colder, the injected vapour and the
// power it costs.

#include <algorithm>
#include <cmath>

#include "compressor.hpp"
#include "compressor_step.hpp"
#include "refrigerant.hpp"

namespace kelvra::compressor_detail {

namespace {

constexpr double kRatedApproach = 5.0;     // K, economiser outlet above the intermediate bubble
constexpr double kInjectionCharge = 1.27;  // power charged per kg/s of extra injection
constexpr double kPoundPerHourInKgPerSecond = 0.000126;

// The intermediate temperature the rating data give (H).
double RatedIntermediateTemperature(StepState& s) {
    // The intermediate temperature H is what the rating data give for the rated state.
    // InjectionRating uses it both to derive G and to rebuild the rated economiser outlet.
    Trefrigerant& ref = *s.ref;
    switch (s.kind) {
        case rating_kind::InjectionTemperature: {
            const double H =
                EN12900(s.f.blockD, s.tePoly, s.tcPoly) + SpeedCorrection(s, 3, s.tcPoly, s.tePoly);
            return s.f.Fahrenheit() ? FromFahrenheit(H) : H;
        }
        // Block D here gives the rated injection mass flow. A massFlowUnit of 1 or 2 rescales the
        // mass flow to the basis of the other flows before it is used.
        case rating_kind::InjectionMassFlow: {
            double mRated =
                EN12900(s.f.blockD, s.tePoly, s.tcPoly) + SpeedCorrection(s, 3, s.tcPoly, s.tePoly);
            if (s.f.massFlowUnit == 1)
                mRated *= kPoundPerHourInKgPerSecond;
            else if (s.f.massFlowUnit == 2)
                mRated *= 0.001;
            // At the rated state, the rated suction enthalpy minus Q/mRated is the enthalpy of the
            // liquid leaving the economiser. The temperature of that liquid, less the rated
            // approach, gives the intermediate temperature.
            const double h =
                s.Hv(s.ps, s.SGTr) - Quotient(s.Q, mRated, "rated mass flow of the rating data");
            return ref.LiquidTemperatureFromEnthalpy(h, s.pd) - kRatedApproach;
        }
        default:  // kinds 10 to 12: from dew temperatures in degF, always
            return FromFahrenheit(
                EN12900(s.f.blockD, ToFahrenheit(s.teDew), ToFahrenheit(s.tcDew)));
    }
}

}  // namespace

// Returns the pressure p of the intermediate temperature T, the temperature X that the economiser
// outlet is measured from, and, for dew data, the mid temperature Z. X is the temperature that
// makes the mid temperature the midpoint of the dew temperature and X. For example, a dew T of −5
// with Z = −7 gives X = −9.
IntermediateState IntermediateOf(StepState& s, double T, double sub) {
    Trefrigerant& ref = *s.ref;
    IntermediateState out;
    if (ref.basis == 'N') {
        out.p = ref.DewPressure(T);
        out.X = T;
    } else if (s.f.DewData()) {
        out.p = ref.DewPressure(T);
        double condMid = 0;
        ref.PressuresToMidTemperatures(sub, s.pd, out.p, condMid, out.Z);
        out.X = 2.0 * out.Z - T;
    } else {
        double condPressure = 0;
        ref.MidTemperaturesToPressures(sub, s.tcMid, T, condPressure, out.p);
        out.X = 2.0 * T - ref.DewTemperature(out.p);
    }
    return out;
}

// This needs s.Q from the rating model first, because the polynomial kinds derive their rated mass
// flow from it. Economiser mode 1 takes the liquid temperature as given. Mode 2 derives it from
// the bubble temperature. Any other mode reproduces the rated economiser with the fixed approach.
void InjectionRating(TComp& /*comp*/, StepState& s) {
    Trefrigerant& ref = *s.ref;
    const OperatingConditions& c = *s.c;

    s.H = RatedIntermediateTemperature(s);

    // Economiser liquid outlet and the intermediate temperature at the point.
    switch (c.economiserMode) {
        case 1:
            s.Teco = c.economiserLiquidTemp;
            s.G = s.Teco - c.economiserApproach;
            s.approach = c.economiserApproach;
            s.vapourSuperheat = c.vapourOutletSuperheat;
            break;
        case 2:
            s.Teco = s.tBub - c.economiserSubcooling - s.E;
            s.G = s.Teco - c.economiserApproach;
            s.approach = c.economiserApproach;
            s.vapourSuperheat = c.vapourOutletSuperheat;
            break;
        default:
            // This is the rated intermediate temperature shifted by the difference in subcooling.
            // For example, H = 10, rated subcooling 5 and E = 3 give G = 12.
            s.G = s.H + s.f.ratedSubcooling - s.E;
            if (ref.basis == 'N') {
                s.Teco = s.G + kRatedApproach;
            } else {
                const IntermediateState at = IntermediateOf(s, s.G, s.E);
                s.Teco = at.X + kRatedApproach;
                // G on the refrigerant's own basis.
                if (ref.basis == 'M' && s.f.DewData())
                    s.G = at.Z;
                else if (ref.basis == 'D' && !s.f.DewData())
                    s.G = ref.DewTemperature(at.p);
            }
            s.approach = kRatedApproach;
            // In the rated mode, the injected vapour leaves with the same fixed 5 K as its
            // superheat.
            s.vapourSuperheat = kRatedApproach;
            break;
    }
    if (s.kind == rating_kind::InjectionTemperature || s.kind == rating_kind::InjectionMassFlow)
        s.Teco = std::min(s.Teco, s.TliqCond);  // never warmer than the condenser's liquid
    // liquidRise is non-zero only with line drops in use (`advanced`), so Tliq may end up above
    // Teco.
    s.Tliq = s.Teco + s.liquidRise;

    // Rated economiser outlet and the rated enthalpy difference.
    const double TecoRated = ref.basis == 'N'
                                 ? s.H + kRatedApproach
                                 : IntermediateOf(s, s.H, s.f.ratedSubcooling).X + kRatedApproach;
    // For kinds 3 and 4, this is the only place dhRated is set, so it must come before the rated
    // mass flow below.
    s.dhRated = s.Hv(s.ps, s.SGTr) - ref.LiquidEnthalpy(s.pd, TecoRated);

    const double suctionVolume = s.Vv(s.ps, s.SGTr);
    if (s.kind == rating_kind::InjectionTemperature || s.kind == rating_kind::InjectionMassFlow) {
        s.mRated = Quotient(s.Q, s.dhRated, "rated enthalpy difference");
        s.Vdot = suctionVolume * s.mRated;
        s.lambda = Quotient(s.Vdot, s.f.displacement, "displacement");
        double P =
            EN12900(s.f.blockB, s.tePoly, s.tcPoly) + SpeedCorrection(s, 2, s.tcPoly, s.tePoly);
        if (s.f.PowerInWatts()) P *= 0.001;
        if (s.inverter) P = InverterPower(s, P);
        s.P = P;
        if (s.inverter) {
            s.I = InverterCurrent(s, P);
        } else {
            s.I = EN12900(s.f.blockC, s.tePoly, s.tcPoly);
            if (s.kind == rating_kind::InjectionTemperature)
                s.I += SpeedCorrection(s, 4, s.tcPoly, s.tePoly);
        }
    } else {
        // The other kinds keep the mRated of their rating model. Only the rated volume flow and
        // the volumetric efficiency are derived from it here.
        s.Vdot = suctionVolume * s.mRated;
        s.lambda = Quotient(s.Vdot, s.f.displacement, "displacement");
    }
}

// This runs after the actual mass flow, power and current are known. The injection flow balances
// the heat the economiser takes from the liquid against the heat the injected stream picks up. For
// example, a duty of 2 kW over 200 kJ/kg gives 0.01 kg/s.
void InjectionFlow(StepState& s) {
    Trefrigerant& ref = *s.ref;
    const bool polynomialInjection =
        s.kind == rating_kind::InjectionTemperature || s.kind == rating_kind::InjectionMassFlow;

    // Injection flow of the rating data (what the rated power already pays for).
    double ratedInjection = 0;
    // The rated power of the polynomial kinds already pays for compressing the rated injection
    // flow. Only the flow above that rated flow is charged further, at 1.27 times.
    if (polynomialInjection) {
        IntermediateState rated;
        if (ref.basis == 'N') {
            rated.p = ref.DewPressure(s.H);
            rated.X = s.H;
        } else {
            rated = IntermediateOf(s, s.H, s.f.ratedSubcooling);
        }
        const double hIn = ref.LiquidEnthalpy(s.pd, s.tBub - s.f.ratedSubcooling);
        const double hEco = ref.LiquidEnthalpy(s.pd, rated.X + kRatedApproach);
        const double duty = (hIn - hEco) * s.mRated;
        ratedInjection = Quotient(duty, s.Hv(rated.p, s.H + kRatedApproach) - hIn,
                                  "rated injection enthalpy difference");
    }

    // Injection flow at the point.
    const IntermediateState at = IntermediateOf(s, s.G, s.E);
    const double hIn = ref.LiquidEnthalpy(s.pd, s.tBub - s.E);
    const double hEco = ref.LiquidEnthalpy(s.pd, at.X + s.approach);
    const double duty = (hIn - hEco) * s.m;
    const double Tv = s.G + s.vapourSuperheat;
    const double hVapour = s.Hv(at.p, Tv);
    s.injectionFlow = Quotient(duty, hVapour - hIn, "injection enthalpy difference");

    // Compressing the injected vapour.
    double sVi = 0;
    const double Tvi = ref.IsentropicTemperature(s.pd, at.p, s.Tliq, Tv, sVi);
    // When the isentropic end state is not found, the vapour enthalpy at the isentropic
    // temperature returned stands in for it.
    const double dhInjection =
        (ref.lastError ? s.Hv(s.pd, Tvi) : ref.IsentropicEnthalpy(s.pd, sVi, Tvi)) - hVapour;
    const double charged = polynomialInjection
                               ? (s.injectionFlow - ratedInjection) * kInjectionCharge
                               : s.f.injectionPowerFactor * s.injectionFlow;
    const double addedPower = charged * dhInjection;
    s.I *= 1.0 + Quotient(addedPower, s.P, "power input");
    s.P += addedPower;

    s.intermediateBubble = ref.BubbleTemperature(at.p);
    s.injectionTemp = at.X;
    // The duty is taken from the condenser liquid down to the actual liquid enthalpy hLiq, which
    // the step sets before calling this. The result is scaled by the capacity factor afterwards.
    s.economiserDuty = (ref.LiquidEnthalpy(s.pd, s.TliqCond) - s.hLiq) * s.m;
}

}  // namespace kelvra::compressor_detail
