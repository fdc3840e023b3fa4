/*
 * Turns the window's inputs into the two season requests. Base copies the settings both options
 * share and places the design load according to the kind. OptionA applies its own values only
 * while comparing. OptionB applies its B values whenever their boxes are ticked, and switches to
 * the other model and refrigerant when both are supplied. Conditions that change are resolved
 * again; a failed resolve sets valid to false, but the request stays filled in.
 */
#include "running_options.hpp"

#include "model.hpp"

namespace kelvra::seasonal {

namespace {

SeasonRequest Base(const RunningInputs& in, TCModel* model, Trefrigerant* refrigerant) {
    SeasonRequest r;
    r.model = model;
    r.refrigerant = refrigerant;
    r.place = in.place;
    r.conditions = in.design;
    r.conditions.nightLoadPercent = in.nightPercent;
    // Single puts the load into conditions.capacity, Pack into packLoad alongside the count, and
    // Network into totalNetworkCapacity, which is narrowed to float.
    switch (in.kind) {
        case RunningKind::Single: r.conditions.capacity = in.designLoad; break;
        case RunningKind::Pack:
            r.count = in.count;
            r.packLoad = in.designLoad;
            break;
        case RunningKind::Network:
            r.slave = in.slave;
            r.slaves = in.slaves;
            r.conditions.totalNetworkCapacity = static_cast<float>(in.designLoad);
            break;
    }
    r.aboveAmbient = in.aboveAmbient;
    r.minimumCondensing = in.minimumCondensing;
    r.raiseMinimum = false;  // raised once when the window opened
    r.customLoads = in.customLoads;
    r.dayPrice = in.dayPrice;
    r.nightPrice = in.nightPrice;
    return r;
}

// A changed evaporating temperature or subcooling is resolved for the option's refrigerant.
bool Resolved(SeasonRequest& r) {
    // Without a refrigerant there is nothing to resolve against, so the request counts as
    // resolved.
    if (r.refrigerant == nullptr) return true;
    return Resolve(r.conditions, r.refrigerant) == ResolveOk;
}

}  // namespace

OptionRequest OptionA(const RunningInputs& in) {
    OptionRequest o;
    o.request = Base(in, in.model, in.refrigerant);
    if (in.comparing) {
        OperatingConditions& c = o.request.conditions;
        if (in.ownSubcooling) {
            c.subcooling = in.subcoolingA;
            c.liquidTempGiven = false;  // the subcooling is the input now
        }
        if (in.ownEvaporating) {
            c.evapTemp = in.evaporatingA;
            c.evapByPressure = 0;
        }
        if (in.ownMinimum) o.request.minimumCondensing = in.minimumA;
        // Only ticking the minimum triggers no resolve, because the minimum is not part of the
        // conditions.
        if ((in.ownSubcooling || in.ownEvaporating) && !Resolved(o.request)) o.valid = false;
    }
    return o;
}

OptionRequest OptionB(const RunningInputs& in) {
    OptionRequest o;
    // All three must hold. When the other refrigerant is chosen but its model or refrigerant is
    // null, option B silently keeps option A's model and refrigerant.
    const bool other = in.otherRefrigerantChosen && in.otherModel != nullptr && in.otherRefrigerant != nullptr;
    o.request = Base(in, other ? in.otherModel : in.model, other ? in.otherRefrigerant : in.refrigerant);
    OperatingConditions& c = o.request.conditions;
    // Unlike OptionA, these B values do not depend on comparing.
    if (in.ownMinimum) o.request.minimumCondensing = in.minimumB;
    if (in.ownSubcooling) {
        c.subcooling = in.subcoolingB;
        c.liquidTempGiven = false;
    }
    if (in.ownEvaporating) {
        c.evapTemp = in.evaporatingB;
        c.evapByPressure = 0;
    }
    if (other) {
        // another refrigerant: the same temperatures, its own pressures
        c.condByPressure = 0;
        c.evapByPressure = 0;
    }
    // A resolve runs only when a condition or the refrigerant changed. For example, with only
    // ownMinimum ticked, valid stays true.
    if ((other || in.ownSubcooling || in.ownEvaporating) && !Resolved(o.request)) o.valid = false;
    return o;
}

}  // namespace kelvra::seasonal
