/*
 * Puts two external property libraries behind Trefrigerant and converts their units to bar, degC
 * and kJ. One is a general library for named fluids, taking Pa, K and J; the other is a CO2
 * library, used when the id is CO2Id. Both are reached through a per-thread memo of 512 slots,
 * keyed by entry point, fluid number and the exact bits of the arguments. PropertyLibrariesChanged
 * bumps a generation counter, and each thread clears its memo at its next access. Property methods
 * report failure through lastError for the latest call and a sticky flag that only ClearErrors
 * resets. Inversions use the libraries' own inverse functions when enabled, otherwise a secant
 * iteration on the forward functions.
 */
#include "refrigerant.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "property_library.hpp"

namespace kelvra {

namespace {

constexpr double kKelvinOffset = 273.15;
constexpr double kPascalPerBar = 1e5;
constexpr double kJoulePerKilojoule = 1000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kCO2Option = 99;
constexpr double kSaturated = -1.0;  // CO2 library: the saturated state at T

double ToKelvin(double T) {
    return T + kKelvinOffset;
}
double ToCelsius(double T) {
    return T - kKelvinOffset;
}
double ToPascal(double p) {
    return p * kPascalPerBar;
}
double ToBar(double p) {
    return p / kPascalPerBar;
}

const PropertyEntryPoints& Lib() {
    return PropertyEntries();
}

// General library: a critical-point call.
bool CallGeneral(ILK_crit_fn fn, const std::string& fluid, double& out) {
    // Not memoised, and only Initialise calls it. On failure `out` is left untouched, so the
    // caller keeps its NaN start value.
    if (!fn) return false;
    double value = kNaN;
    if (fn(fluid.c_str(), &value) != 0 || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The answers of the general library's most recent calls. Its functions give the same answer to
// the same question, and a model evaluated again at the same temperatures (a speed search, a
// condenser balance, a fan search) asks the same questions over and over: an exact repeat of a
// call is answered from here. Per thread, so that calls from several threads never meet.
class CallMemo {
  public:
    // A failed call is kept as well, with ok false, so an exact repeat of a failing question fails
    // again without calling the library.
    struct Answer {
        bool ok = false;
        double value = 0;
    };
    // A hit needs the same entry point, fluid number and bit-identical arguments. Because
    // arguments are compared by bits, 0.0 and -0.0 count as different questions.
    const Answer* Find(const void* fn, std::uint32_t fluid, double a, double b) const {
        const Entry& e = entries_[Slot(fn, a, b)];
        if (e.fn != fn || Bits(e.a) != Bits(a) || Bits(e.b) != Bits(b) || e.fluid != fluid) return nullptr;
        return &e.answer;
    }
    // Overwrites whatever held the slot. Two questions that hash to the same slot only evict each
    // other and cost a repeated library call; they cannot return the wrong answer, because Find
    // compares the full key.
    void Keep(const void* fn, std::uint32_t fluid, double a, double b, Answer answer) {
        Entry& e = entries_[Slot(fn, a, b)];
        e.fn = fn;
        e.fluid = fluid;
        e.a = a;
        e.b = b;
        e.answer = answer;
    }

  private:
    static constexpr std::size_t kSlots = 512;
    struct Entry {
        const void* fn = nullptr;
        std::uint32_t fluid = 0;  // FluidKey of the name
        double a = 0, b = 0;
        Answer answer;
    };
    static std::uint64_t Bits(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    }
    // Every bit of the arguments must reach the slot number: temperatures and pressures of one
    // evaluation share their leading bits and differ in a few low ones.
    static std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    // Each argument is mixed before it is combined, so a change in the lowest mantissa bit of
    // either argument moves the result. The result is then reduced modulo the 512 slots.
    static std::size_t Slot(const void* fn, double a, double b) {
        const std::uint64_t h =
            Mix(reinterpret_cast<std::uintptr_t>(fn) ^ Mix(Bits(a) ^ Mix(Bits(b) + 0x9E3779B97F4A7C15ull)));
        return static_cast<std::size_t>(h % kSlots);
    }
    std::array<Entry, kSlots> entries_{};

  public:
    // Cleared entries have fn = nullptr. The callers never look up a null entry point because they
    // return before Find, so a cleared entry never matches.
    void Clear() { entries_ = {}; }
};

// A number for each fluid name, the same for every refrigerant object of that name, so that the
// recent calls compare names by number.
std::uint32_t FluidKey(const std::string& name) {
    // A linear search under a mutex over every name seen so far. The first name gets 1, so the 0
    // of a cleared entry is never a key. Names are never removed, so a name keeps its number for
    // the life of the process.
    static std::mutex mutex;
    static std::vector<std::string> names;
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<std::uint32_t>(i + 1);
    names.push_back(name);
    return static_cast<std::uint32_t>(names.size());
}

// Changed whenever the property libraries are loaded or unloaded: every thread's kept answers
// are then forgotten at its next call (a folder's extra fluid files may answer differently).
std::atomic<std::uint32_t> librariesGeneration{0};

// Both values are per thread. The generation starts at 0, matching the counter's initial value,
// and is compared on every access, so a change of libraries clears this thread's memo before it
// answers anything.
CallMemo& Memo() {
    thread_local CallMemo memo;
    thread_local std::uint32_t generation = 0;
    const std::uint32_t now = librariesGeneration.load(std::memory_order_acquire);
    if (generation != now) {
        memo.Clear();
        generation = now;
    }
    return memo;
}

}  // namespace

// Clears only the calling thread's memo; other threads keep their answers until the next
// generation change.
void ForgetRecentPropertyCalls() {
    Memo().Clear();
}

void PropertyLibrariesChanged() {
    // The acq_rel increment pairs with the acquire load in Memo, so every thread sees the new
    // generation at its next property call.
    librariesGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace {
std::atomic<bool> libraryInversions{true};
}

// Read by LibraryVapourTemperature and IsentropicEnthalpy. Switching it off sends them to the
// secant iteration and to VapourEnthalpy at the given temperature.
void UseLibraryInversions(bool on) {
    libraryInversions.store(on, std::memory_order_relaxed);
}

bool LibraryInversionsUsed() {
    return libraryInversions.load(std::memory_order_relaxed);
}

namespace {

// General library: a saturation call with one argument. False when the entry point is unset,
// the call reports an error or the answer is not a number.
bool CallGeneral(ILK_sat_fn fn, const std::string& fluid, std::uint32_t fluidKey, double arg,
                 double& out) {
    // A one-argument call is stored with 0.0 as its second argument. The entry point is part of
    // the key, so these entries cannot match a two-argument call.
    if (!fn) return false;
    const void* key = reinterpret_cast<const void*>(fn);
    if (const CallMemo::Answer* known = Memo().Find(key, fluidKey, arg, 0.0)) {
        if (known->ok) out = known->value;
        return known->ok;
    }
    double value = kNaN;
    const bool ok = fn(fluid.c_str(), arg, &value) == 0 && std::isfinite(value);
    Memo().Keep(key, fluidKey, arg, 0.0, {ok, value});
    if (ok) out = value;
    return ok;
}

bool CallGeneral(ILK_state_fn fn, const std::string& fluid, std::uint32_t fluidKey, double p,
                 double T, double& out) {
    if (!fn) return false;
    const void* key = reinterpret_cast<const void*>(fn);
    if (const CallMemo::Answer* known = Memo().Find(key, fluidKey, p, T)) {
        if (known->ok) out = known->value;
        return known->ok;
    }
    double value = kNaN;
    const bool ok = fn(fluid.c_str(), p, T, &value) == 0 && std::isfinite(value);
    Memo().Keep(key, fluidKey, p, T, {ok, value});
    if (ok) out = value;
    return ok;
}

// CO2 library calls, in library units; NaN on any failure, including an unset entry point. An
// exact repeat is answered from the recent calls, as the general library's are.
template <class Compute>
double RememberedCO2(const void* fn, double a, double b, Compute compute) {
    // R744's number is fetched once. The CO2 entries share the memo with the general library's
    // entries and are told apart by their entry points. An exception from the call becomes NaN and
    // is remembered as a failure.
    static const std::uint32_t kFluid = FluidKey("R744");
    if (!fn) return kNaN;
    if (const CallMemo::Answer* known = Memo().Find(fn, kFluid, a, b))
        return known->ok ? known->value : kNaN;
    double value = kNaN;
    try {
        value = compute();
    } catch (...) {
        value = kNaN;
    }
    const bool ok = std::isfinite(value);
    Memo().Keep(fn, kFluid, a, b, {ok, value});
    return ok ? value : kNaN;
}

double CO2SaturationPressure(double TK) {
    const auto fn = Lib().PTVCO2;
    // kSaturated is passed as the volume, which asks for the saturated state. It is also the
    // second key argument, so the entry does not match a volume call with the same temperature.
    return RememberedCO2(reinterpret_cast<const void*>(fn), TK, kSaturated, [&] {
        double T = TK, v = kSaturated, p = kNaN;
        int option = kCO2Option;
        fn(&T, &v, &option, &p);
        return p;
    });
}

double CO2SaturationTemperature(double pPa) {
    const auto fn = Lib().TPVCO2;
    return RememberedCO2(reinterpret_cast<const void*>(fn), pPa, kSaturated, [&] {
        double p = pPa, v = kSaturated, T = kNaN;
        int option = kCO2Option;
        fn(&p, &v, &option, &T);
        return T;
    });
}

// A call of the form f(a, b, option): volume from (p, T), enthalpy or entropy from (T, v) or
// (p, T), temperature from (p, h) or (p, s).
double CO2Call(VPTCO2_fn fn, double a, double b) {
    return RememberedCO2(reinterpret_cast<const void*>(fn), a, b, [&] {
        double x = a, y = b;
        int option = kCO2Option;
        return fn(&x, &y, &option);
    });
}

double CO2Volume(VPTCO2_fn fn, double pPa, double TK) {
    return CO2Call(fn, pPa, TK);
}

double CO2Caloric(HTVCO2_fn fn, double TK, double volume) {
    return CO2Call(fn, TK, volume);
}

// Vapour enthalpy or entropy at (p, T): one call where the library has it, else the volume and
// then the value at that volume.
double CO2VapourCaloric(bool entropy, double pPa, double TK) {
    // Prefers the direct (p, T) entry point. Otherwise it makes two calls, each memoised
    // separately, and a NaN volume stops before the second one.
    if (const auto direct = entropy ? Lib().SPTCO2 : Lib().HPTCO2) return CO2Call(direct, pPa, TK);
    const double v = CO2Volume(Lib().VPTCO2, pPa, TK);
    if (!std::isfinite(v)) return kNaN;
    return CO2Caloric(entropy ? Lib().STVCO2 : Lib().HTVCO2, TK, v);
}

std::string CleanName(std::string_view raw) {
    // Trims whitespace from both ends, then cuts to MaxNameLength bytes, not characters. A name
    // made only of spaces becomes empty.
    std::size_t first = 0, last = raw.size();
    while (first < last && std::isspace(static_cast<unsigned char>(raw[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(raw[last - 1]))) --last;
    std::string name(raw.substr(first, last - first));
    if (name.size() > Trefrigerant::MaxNameLength) name.resize(Trefrigerant::MaxNameLength);
    return name;
}

// Compares one byte at a time with std::tolower, so only single-byte letters are matched without
// regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Cuts UTF-8 text to at most `count` characters without splitting a character.
std::string CutToCharacters(const std::string& text, std::size_t count) {
    // Counts lead bytes, meaning those not of the form 10xxxxxx, and cuts in front of the lead
    // byte of character count + 1. Example: "Ré" is the bytes R, C3, A9; with count 1 the cut
    // comes at C3 and the result is "R".
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {  // first byte of a character
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

enum class SecantEnd { Converged, EqualResiduals, StepLimit, StartFailed };

struct SecantResult {
    SecantEnd end;
    double x;
};

// Secant iteration on residual(x) from the two start values. A residual call that fails
// leaves the iteration with its last good values; the step limit then ends it.
template <class Residual>
SecantResult Secant(double x0, double x1, Residual residual) {
    // Returns StartFailed with x0 when the first residual fails, and Converged at once when x1 is
    // already within InversionTolerance.
    double f0 = 0, f1 = 0;
    if (!residual(x0, f0)) return {SecantEnd::StartFailed, x0};
    if (!residual(x1, f1)) return {SecantEnd::StepLimit, 0};
    if (std::fabs(f1) < Trefrigerant::InversionTolerance) return {SecantEnd::Converged, x1};
    for (int step = 0; step < Trefrigerant::InversionMaxSteps; ++step) {
        // Equal residuals would divide by zero in the secant step, so the iteration stops at the
        // current x1.
        if (f1 == f0) return {SecantEnd::EqualResiduals, x1};
        // Example: x0 = 0, f0 = -2, x1 = 1 and f1 = 2 give x2 = 1 - 2 (1 - 0) / (2 + 2) = 0.5.
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        double f2 = 0;
        if (!residual(x2, f2)) continue;
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
        if (std::fabs(f1) < Trefrigerant::InversionTolerance) return {SecantEnd::Converged, x1};
    }
    return {SecantEnd::StepLimit, 0};
}

}  // namespace

Trefrigerant::Trefrigerant(std::string_view rawName, std::int16_t number, char basisLetter,
                           float compressionExponent)
    : name(CleanName(rawName)), id(number), basis(basisLetter), exponent(compressionExponent),
      nameKey_(FluidKey(name)) {
    // Initialise reads only name, isCO2 and the libraries. The remapping of basis 'G' to 'D' after
    // it therefore changes only the display basis.
    isCO2 = id == CO2Id;
    id23 = id == 23;
    Initialise();
    if (basis == 'G') basis = 'D';
}

// For CO2 one call returns the critical pressure in Pa, a third value and the critical temperature
// in K, and a throw counts as failure. The general library takes two separate calls. On failure
// the critical values keep what they held, and the sticky error is set. limitedR410A is set
// whether or not the call succeeded.
bool Trefrigerant::Initialise() {
    bool ok = false;
    double pc = kNaN, tc = kNaN, third = kNaN;
    if (isCO2) {
        if (const auto fn = Lib().KRITCO2) {
            double scratch = 0;
            try {
                fn(&pc, &third, &tc, &scratch);
            } catch (...) {
                pc = tc = kNaN;
            }
            ok = std::isfinite(pc) && std::isfinite(tc) && pc > 0 && tc > 0;
        }
    } else {
        ok = CallGeneral(Lib().ILK_pc, name, pc) && CallGeneral(Lib().ILK_tc, name, tc) && pc > 0 &&
             tc > 0;
    }
    if (ok) {
        criticalPressure = ToBar(pc);
        criticalTemperature = ToCelsius(tc);
        if (isCO2) criticalThird = third;
    }
    Record(!ok);
    initialised = ok;
    limitedR410A = EqualsIgnoringCase(name, "R410A");
    r410ALimit = limitedR410A ? R410ALimitTemperature : 0.0;
    return ok;
}

void Trefrigerant::ClearErrors() {
    errorCode = ErrorNone;
    lastError = false;
    stickyError = false;
}

// lastError reflects only the latest call, while stickyError collects every failure until
// ClearErrors.
void Trefrigerant::Record(bool failed) {
    lastError = failed;
    stickyError = stickyError || failed;
}

// A non-finite value counts as a failure too, and every failure returns 0.
double Trefrigerant::Finish(bool failed, double value) {
    if (!std::isfinite(value)) failed = true;
    Record(failed);
    return failed ? 0.0 : value;
}

// --- saturation -------------------------------------------------------------------------------

double Trefrigerant::DewPressure(double T) {
    if (isCO2) {
        lastError = false;
        // Above the critical temperature there is no saturation pressure, which is an error. Below
        // CO2MinTemperature the call returns CO2MinPressure without an error.
        if (T > criticalTemperature) return Finish(true, 0);
        if (T < CO2MinTemperature) return Finish(false, CO2MinPressure);
        return Finish(false, ToBar(CO2SaturationPressure(ToKelvin(T))));
    }
    double p = 0;
    // The general library works in K and Pa; its Pa result is converted to bar, and a failure
    // returns 0.
    const bool ok = CallGeneral(Lib().ILK_p_D, name, nameKey_, ToKelvin(T), p);
    return Finish(!ok, ToBar(p));
}

double Trefrigerant::BubblePressure(double T) {
    // CO2 is a pure fluid, so its bubble and dew states coincide and both names give the same
    // call.
    if (isCO2) return DewPressure(T);
    double p = 0;
    const bool ok = CallGeneral(Lib().ILK_p_B, name, nameKey_, ToKelvin(T), p);
    return Finish(!ok, ToBar(p));
}

double Trefrigerant::DewTemperature(double p) {
    if (isCO2) {
        lastError = false;
        if (p > criticalPressure) return Finish(true, 0);
        if (p < CO2MinPressure) return Finish(false, CO2MinTemperature);
        return Finish(false, ToCelsius(CO2SaturationTemperature(ToPascal(p))));
    }
    double T = 0;
    const bool ok = CallGeneral(Lib().ILK_t_D, name, nameKey_, ToPascal(p), T);
    return Finish(!ok, ToCelsius(T));
}

double Trefrigerant::BubbleTemperature(double p) {
    if (isCO2) return DewTemperature(p);
    double T = 0;
    const bool ok = CallGeneral(Lib().ILK_t_B, name, nameKey_, ToPascal(p), T);
    return Finish(!ok, ToCelsius(T));
}

// --- single-phase states ----------------------------------------------------------------------

double Trefrigerant::LiquidEnthalpy(double p, double T) {
    // For other fluids the liquid enthalpy is the saturated-liquid value at T, so p is not used.
    // The J/kg result becomes kJ/kg.
    if (!isCO2) {
        double h = 0;
        const bool ok = CallGeneral(Lib().ILK_h_L, name, nameKey_, ToKelvin(T), h);
        return Finish(!ok, h / kJoulePerKilojoule);
    }
    lastError = false;
    double v = kSaturated;
    // Below the critical pressure, a T at least 0.01 K below the dew temperature is treated as
    // subcooled and gets its volume from the liquid (p, T) function. Otherwise v stays kSaturated,
    // asking for the saturated liquid at T. Example: with a dew temperature of 0 degC, T = -5 uses
    // the liquid volume and T = -0.005 the saturated state.
    if (p < criticalPressure) {
        const double dew = DewTemperature(p);
        if (lastError) return Finish(true, 0);
        if (!(T > dew - 0.01)) {
            v = CO2Volume(Lib().VLPTCO2, ToPascal(p), ToKelvin(T));
            if (!std::isfinite(v)) return Finish(true, 0);
        }
    }
    // The saturated liquid exists only below the critical temperature. Above it (a gas-cooler
    // outlet, for instance) the state at (p, T) is the one meant.
    if (v == kSaturated && T >= criticalTemperature - 1e-9) {
        v = CO2Volume(Lib().VPTCO2, ToPascal(p), ToKelvin(T));
        if (!std::isfinite(v)) return Finish(true, 0);
    }
    const double h = CO2Caloric(Lib().HTVCO2, ToKelvin(T), v);
    return Finish(false, h / kJoulePerKilojoule);
}

double Trefrigerant::VapourEnthalpy(double p, double T) {
    double h = kNaN;
    if (isCO2) {
        lastError = false;
        h = CO2VapourCaloric(false, ToPascal(p), ToKelvin(T));
    } else if (!CallGeneral(Lib().ILK_h_V, name, nameKey_, ToPascal(p), ToKelvin(T), h)) {
        h = kNaN;
    }
    // A failed lookup is marked ErrorVapourProperty. Finish then sees the NaN, records the failure
    // and returns 0.
    if (!std::isfinite(h)) errorCode = ErrorVapourProperty;
    return Finish(false, h / kJoulePerKilojoule);
}

double Trefrigerant::VapourVolume(double p, double T) {
    double v = kNaN;
    if (isCO2) {
        lastError = false;
        v = CO2Volume(Lib().VPTCO2, ToPascal(p), ToKelvin(T));
    } else if (!CallGeneral(Lib().ILK_V_V, name, nameKey_, ToPascal(p), ToKelvin(T), v)) {
        v = kNaN;
    }
    // Unlike the enthalpy and entropy lookups, a failure here sets no errorCode; the volume is
    // passed on without a unit conversion.
    return Finish(false, v);
}

double Trefrigerant::VapourEntropy(double p, double T) {
    double s = kNaN;
    if (isCO2) {
        lastError = false;
        s = CO2VapourCaloric(true, ToPascal(p), ToKelvin(T));
    } else if (!CallGeneral(Lib().ILK_s_V, name, nameKey_, ToPascal(p), ToKelvin(T), s)) {
        s = kNaN;
    }
    if (!std::isfinite(s)) errorCode = ErrorVapourProperty;
    return Finish(false, s / kJoulePerKilojoule);
}

// --- names and limits -------------------------------------------------------------------------

std::string Trefrigerant::DisplayName() const {
    std::string text;
    // Basis 'M' puts the mid-point label before the name, and basis 'D' (including 'G', remapped
    // in the constructor) puts the dew-point label after it. The cut counts characters, so a
    // multi-byte label is never split.
    if (basis == 'M')
        text = strMidPoint + " " + name;
    else if (basis == 'D')
        text = name + " " + strDewPoint;
    else
        text = name;
    return CutToCharacters(text, MaxNameLength);
}

bool Trefrigerant::IsAboveR410ALimit(double T) const {
    // Always false for fluids other than R410A, because limitedR410A and r410ALimit are set
    // together in Initialise.
    return limitedR410A && T > r410ALimit;
}

// --- mid-point operations ---------------------------------------------------------------------

double Trefrigerant::MidPointPressure(double T) {
    bool failed = false;
    // Each call resets lastError, so it is read right after each one. Example: dew 10.0 bar and
    // bubble 10.4 bar give 10.2 bar.
    const double dew = DewPressure(T);
    failed = failed || lastError;
    const double bubble = BubblePressure(T);
    failed = failed || lastError;
    return Finish(failed, (dew + bubble) / 2);
}

double Trefrigerant::MidPointTemperature(double p) {
    bool failed = false;
    const double bubble = BubbleTemperature(p);
    failed = failed || lastError;
    const double dew = DewTemperature(p);
    failed = failed || lastError;
    return Finish(failed, (bubble + dew) / 2);
}

void Trefrigerant::PressuresToMidTemperatures(double subcooling, double condPressure,
                                              double evapPressure, double& condMidTemp,
                                              double& evapMidTemp) {
    bool failed = false;
    auto take = [&](double value) {
        failed = failed || lastError;
        return value;
    };
    // Each take reads lastError right after its own call, so the order of these calls is also the
    // order of the checks. The condenser mid temperature is the plain mean of its bubble and dew
    // temperatures.
    const double condBubble = take(BubbleTemperature(condPressure));
    const double condDew = take(DewTemperature(condPressure));
    const double hIn = take(LiquidEnthalpy(condPressure, condBubble - subcooling));
    const double Td = take(DewTemperature(evapPressure));
    const double Tb = take(BubbleTemperature(evapPressure));
    const double hl = take(LiquidEnthalpy(evapPressure, Tb));
    const double hv = take(VapourEnthalpy(evapPressure, Td));
    // Temperature at the mean of the evaporator inlet and outlet enthalpies, taking the
    // temperature as linear in enthalpy across the two-phase region.
    const double span = (hIn - hl) + (hv - hIn);
    if (span == 0) failed = true;
    // Example: hl = 200, hIn = 250 and hv = 400 give span 200 and a fraction of (50 + 75) / 200 =
    // 0.625. With Tb = -10 and Td = -5 the mid temperature is -10 + 5 x 0.625 = -6.875.
    const double evapMid = failed ? 0.0 : Tb + (Td - Tb) * ((hIn - hl) + (hv - hIn) / 2) / span;
    condMidTemp = Finish(failed, (condBubble + condDew) / 2);
    evapMidTemp = failed ? 0.0 : evapMid;
}

void Trefrigerant::MidTemperaturesToPressures(double subcooling, double condMidTemp,
                                              double evapMidTemp, double& condPressure,
                                              double& evapPressure) {
    bool failed = false;
    auto take = [&](double value) {
        failed = failed || lastError;
        return value;
    };
    // Works in the opposite direction: the condenser pressure is the mid-point pressure, and the
    // evaporator pressure lies between the dew pressure g and the bubble pressure b at the
    // evaporator mid temperature.
    const double pc = take(MidPointPressure(condMidTemp));
    const double hIn = take(LiquidEnthalpy(pc, take(BubbleTemperature(pc)) - subcooling));
    const double g = take(DewPressure(evapMidTemp));
    const double b = take(BubblePressure(evapMidTemp));
    const double hl = take(LiquidEnthalpy(b, take(BubbleTemperature(g))));
    const double hv = take(VapourEnthalpy(g, evapMidTemp));
    if (hv - hl == 0) failed = true;
    // Example: hl = 200, hIn = 250 and hv = 400 give (150 / 2) / 200 = 0.375. With g = 3.0 and b =
    // 3.4 this gives pe = 3.15 bar.
    const double pe = failed ? 0.0 : g + (b - g) * ((hv - hIn) / 2) / (hv - hl);
    condPressure = Finish(failed, pc);
    evapPressure = failed ? 0.0 : pe;
}

// --- inversions -------------------------------------------------------------------------------

bool Trefrigerant::LibraryVapourTemperature(bool entropy, double p, double value, double& T) {
    // Returns false, so that the caller iterates, when inversions are off, the entry point is
    // missing, the call fails or the temperature is not finite. The value is converted from kJ to
    // J before the call.
    if (!LibraryInversionsUsed()) return false;
    double TK = kNaN;
    if (isCO2) {
        const auto fn = entropy ? Lib().TPSCO2 : Lib().TPHCO2;
        if (!fn) return false;
        TK = CO2Call(fn, ToPascal(p), value * kJoulePerKilojoule);
    } else if (!CallGeneral(entropy ? Lib().ILK_t_ps_V : Lib().ILK_t_ph_V, name, nameKey_, ToPascal(p),
                            value * kJoulePerKilojoule, TK)) {
        return false;
    }
    if (!std::isfinite(TK)) return false;
    T = ToCelsius(TK);
    return true;
}

double Trefrigerant::IsentropicTemperatureImpl(double dischargePressure, double suctionPressure,
                                               double startTemp, double suctionTemp,
                                               double& entropy, bool& converged) {
    converged = false;
    entropy = 0;
    // The target is the suction entropy; a failure there ends the call with 0 and converged false.
    const double target = VapourEntropy(suctionPressure, suctionTemp);
    if (lastError) return 0;
    if (double T = 0; LibraryVapourTemperature(true, dischargePressure, target, T)) {
        Record(false);
        converged = true;
        entropy = target;
        return T;
    }

    double T0 = startTemp;
    // CO2 at or above its critical pressure has no dew temperature, so the caller's start
    // temperature is used. Otherwise the iteration starts at the discharge dew temperature, with
    // the second point 0.1 K above it.
    if (!(isCO2 && dischargePressure >= criticalPressure)) {
        T0 = DewTemperature(dischargePressure);
        if (lastError) return startTemp;
    }
    double reached = 0;
    // `reached` keeps the last entropy that was computed, so the converged and equal-residual
    // outcomes can report the entropy actually met.
    auto residual = [&](double T, double& f) {
        const double s = VapourEntropy(dischargePressure, T);
        if (lastError) return false;
        reached = s;
        f = s - target;
        return true;
    };
    const SecantResult r = Secant(T0, T0 + 0.1, residual);
    switch (r.end) {
        case SecantEnd::Converged:
            lastError = false;
            converged = true;
            entropy = reached;
            return r.x;
        case SecantEnd::StartFailed:
            Record(true);
            return r.x;
        case SecantEnd::EqualResiduals:
            Record(true);
            entropy = reached;
            return r.x;
        case SecantEnd::StepLimit:
            break;
    }
    errorCode = ErrorNotConverged;
    Record(true);
    return 0;
}

// Drops the converged flag; callers that need to know whether the iteration converged use
// IsentropicTemperatureImpl.
double Trefrigerant::IsentropicTemperature(double dischargePressure, double suctionPressure,
                                           double startTemp, double suctionTemp, double& entropy) {
    bool converged = false;
    return IsentropicTemperatureImpl(dischargePressure, suctionPressure, startTemp, suctionTemp,
                                     entropy, converged);
}

double Trefrigerant::IsentropicTemperature(double dischargePressure, double suctionPressure,
                                           double startTemp, double suctionTemp) {
    double entropy = 0;
    return IsentropicTemperature(dischargePressure, suctionPressure, startTemp, suctionTemp,
                                 entropy);
}

// Takes h(p, s) directly when inversions are on and the entry point answers. Otherwise it takes
// the vapour enthalpy at T, the isentropic temperature the caller already found. The entropy is
// converted from kJ to J.
double Trefrigerant::IsentropicEnthalpy(double p, double entropy, double T) {
    if (LibraryInversionsUsed()) {
        double h = kNaN;
        bool ok = false;
        if (isCO2) {
            if (Lib().HPSCO2) {
                h = CO2Call(Lib().HPSCO2, ToPascal(p), entropy * kJoulePerKilojoule);
                ok = std::isfinite(h);
            }
        } else {
            ok = CallGeneral(Lib().ILK_h_ps_V, name, nameKey_, ToPascal(p),
                             entropy * kJoulePerKilojoule, h);
        }
        if (ok) return Finish(false, h / kJoulePerKilojoule);
    }
    return VapourEnthalpy(p, T);
}

double Trefrigerant::VapourTemperatureFromEnthalpy(double h, double startTemp, double p) {
    if (double T = 0; LibraryVapourTemperature(false, p, h, T)) {
        Record(false);
        return T;
    }
    // Same iteration as the isentropic temperature: the dew temperature at p, or the start
    // temperature for CO2 at or above its critical pressure, then 0.1 K above it.
    double T0 = startTemp;
    if (!(isCO2 && p >= criticalPressure)) {
        T0 = DewTemperature(p);
        if (lastError) return startTemp;
    }
    auto residual = [&](double T, double& f) {
        const double value = VapourEnthalpy(p, T);
        if (lastError) return false;
        f = value - h;
        return true;
    };
    const SecantResult r = Secant(T0, T0 + 0.1, residual);
    switch (r.end) {
        case SecantEnd::Converged:
            lastError = false;
            return r.x;
        case SecantEnd::StartFailed:
        case SecantEnd::EqualResiduals:
            Record(true);
            return r.x;
        case SecantEnd::StepLimit:
            break;
    }
    errorCode = ErrorNotConverged;
    Record(true);
    return 0;
}

double Trefrigerant::LiquidTemperatureFromEnthalpy(double h, double p) {
    // Starts at the bubble temperature and takes its second point 0.1 K below it, on the subcooled
    // side.
    const double T0 = BubbleTemperature(p);
    if (lastError) return 0;
    auto residual = [&](double T, double& f) {
        const double value = LiquidEnthalpy(p, T);
        if (lastError) return false;
        f = value - h;
        return true;
    };
    const SecantResult r = Secant(T0, T0 - 0.1, residual);
    switch (r.end) {
        case SecantEnd::Converged:
            lastError = false;
            return r.x;
        case SecantEnd::StartFailed:
        case SecantEnd::EqualResiduals:
            Record(true);
            return r.x;
        case SecantEnd::StepLimit:
            break;
    }
    errorCode = ErrorNotConverged;
    Record(true);
    return 0;
}

double Trefrigerant::IsentropicPower(double massFlow, double dischargePressure,
                                     double suctionPressure, double startTemp, double suctionTemp) {
    double entropy = 0;
    bool converged = false;
    // Uses the implementation directly so that the converged flag can be read.
    const double Tis = IsentropicTemperatureImpl(dischargePressure, suctionPressure, startTemp,
                                                 suctionTemp, entropy, converged);
    // Without an isentropic discharge state there is no isentropic power.
    if (!converged) return Finish(true, 0);
    bool failed = false;
    const double hd = IsentropicEnthalpy(dischargePressure, entropy, Tis);
    failed = failed || lastError;
    const double hs = VapourEnthalpy(suctionPressure, suctionTemp);
    failed = failed || lastError;
    // Example: massFlow 0.1, hd = 450 kJ/kg and hs = 410 kJ/kg give 0.1 x 40 = 4.
    return Finish(failed, massFlow * (hd - hs));
}

}  // namespace kelvra
