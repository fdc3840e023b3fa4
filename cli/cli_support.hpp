#pragma once
// What the commands of kelvra-cli share: exit codes, the error that carries one, the product
// database beside the program, and the reading of names, modes, units and operating points
// given on the command line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "activity_mode.hpp"
#include "family_selection.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

namespace kelvra {
class CustomFamilySource;
class TdataStore;
class Trefrigerant;
class TSupply;
class TFamily;
}  // namespace kelvra

namespace kelvra::cli {

// Exit codes a script can rely on.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,       // anything unforeseen
    kExitBadArguments = 2,  // unknown option, missing or malformed value, impossible point
    kExitDatabase = 3,      // product database, property libraries or heat-pump file not usable
    kExitUnknownName = 4,   // refrigerant, supply, family or model not in the database
    kExitNoModel = 5,       // no candidate, or none reaches the required capacity
};

// A failure with the message to print and the exit code to end with.
class CliError : public std::runtime_error {
  public:
    CliError(ExitCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

  private:
    ExitCode code_;
};

// The product database folder by default: "data" beside the executable.
std::filesystem::path DefaultDatabaseFolder();

// Loads the property libraries from beside the executable and the product database from
// `folder`. Throws CliError(kExitDatabase) when either cannot be used, naming what is wrong.
// Then the heat pumps are loaded (LoadHeatPumps).
std::unique_ptr<TdataStore> OpenDatabase(const std::filesystem::path& folder,
                                         const std::string& heatPumpFile, std::ostream& warnings,
                                         const CustomFamilySource* customFamilies = nullptr);

// The heat pumps of the heat-pump modes: those of `file` when one is given, else those of the
// default heat-pump file of the database folder (our own range) when it is there. A given file
// that is missing, cannot be read or is damaged, or none of whose heat pumps is built on a
// compressor of the database, throws CliError(kExitDatabase); a damaged default file and heat
// pumps left out for want of their compressor are told on `warnings`.
void LoadHeatPumps(TdataStore& store, const std::string& file, std::ostream& warnings);

// --- names ---

// A refrigerant by name (without regard to case) or database code.
Trefrigerant* FindRefrigerant(const TdataStore& store, const std::string& text);
// A supply by name (without regard to case) or number.
const TSupply* FindSupply(const TdataStore& store, const std::string& text);
// Families by code or name (without regard to case), comma-separated; codes are read as
// families of the mode's kind. Every family must be one the mode can select from.
FamilySelection ParseFamilies(const TdataStore& store, const std::string& text, ActivityMode mode);

// "compressors", "units", ... or 0..8.
ActivityMode ParseMode(const std::string& text);
std::string ModeName(ActivityMode mode);
// "all", "lt", "mt", "both" or 0..3.
int ParseRange(const std::string& text);
// "si", "imperial", "kcal".
UnitSystem ParseUnits(const std::string& text);
std::string UnitsName(UnitSystem units);

// --- the operating point, as typed in the chosen unit system ---
struct PointOptions {
    std::optional<double> evap;                // evaporating temperature
    std::optional<double> cond;                // condensing temperature
    std::optional<double> ambient;             // air around the condenser of condensing units
    std::optional<double> source;              // heat pumps: brine inlet or air on temperature
    std::optional<double> waterOut;            // heat pumps: heated water outlet temperature
    std::optional<double> evapPressure;        // instead of the evaporating temperature
    std::optional<double> condPressure;        // instead of the condensing temperature
    std::optional<double> superheat;           // temperature difference
    std::optional<double> returnGas;           // suction gas return temperature
    std::optional<double> subcooling;          // temperature difference
    std::optional<double> liquid;              // liquid temperature
    std::optional<double> gasCoolerOutlet;     // transcritical CO2
    std::optional<double> capacity;            // required capacity
    std::optional<double> pressureDifference;  // required pressure difference (solenoid valves)
    std::optional<double> speed;               // rpm
    std::optional<int> load;                   // %
};

// Where the point options apply:
// - the refrigerant side (--evap, --cond, superheat, subcooling, ...) everywhere but in the
//   heat-pump modes, which take the source inlet and water outlet temperatures instead and set
//   their own evaporating and condensing point from them;
// - condensing units take the ambient air temperature instead of the condensing side and rate
//   their own liquid line;
// - load steps apply to compressors, speeds to every mode but the valves and controls, the
//   required pressure difference to solenoid valves.
// An option given where it does not apply is refused rather than ignored.
//
// Defaults: superheat 10 K, subcooling 0 K, ambient 32 degC (the rating ambient of condensing
// units), and the heat pumps' standard points B0/W35 (brine/water) and A7/W35 (air/water).
inline constexpr double kDefaultAmbient = 32.0;  // degC

// The conditions record of the options for the mode, in SI, not yet resolved. Throws
// CliError(kExitBadArguments) for values that no operating point can have and for options that
// do not apply in the mode.
OperatingConditions MakeConditions(const PointOptions& options, UnitSystem units,
                                   ActivityMode mode);

// Lower case of an ASCII text.
std::string Lower(std::string text);

}  // namespace kelvra::cli
