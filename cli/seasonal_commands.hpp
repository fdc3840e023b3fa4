#pragma once
// kelvra-cli's seasonal commands: the climate locations with their sources, and the seasonal
// energy, efficiency and running cost of a compressor, a pack, a condensing unit or a master
// unit with slaves over a location's bins. Each returns an exit code or throws CliError.

#include <optional>
#include <ostream>
#include <string>

#include "commands.hpp"

namespace kelvra {
class TCModel;
class TdataStore;
class Trefrigerant;
}  // namespace kelvra

namespace kelvra::cli {

struct SeasonalOptions {
    std::string mode = "compressors";  // or units
    std::string refrigerant;
    std::string model;
    int count = 1;                     // a pack of identical compressors
    std::string slave;                 // a network: the slave units' model
    int slaves = 0;
    std::string location;              // empty: the first
    PointOptions point;                // evaporating side, suction, subcooling, capacity = design load
    double nightPercent = 66.7;
    double above = 5;                  // K, compressors
    double minimumCondensing = 20;     // degC
    double dayPrice = 0, nightPrice = -1;  // per kWh; night -1: the day price
    std::string loadsFile;             // custom loads: "bin,day load kW,night %" lines
    // option B, compared with the design as the Running Cost window does
    std::optional<double> bMinimumCondensing, bEvap, bSubcooling;
    std::string bRefrigerant;
};

// A compressor (or with `unit` a condensing unit) by name, without regard to case, for a
// refrigerant; the first supply that has it. Throws CliError(kExitUnknownName) when none does.
TCModel* FindByName(const TdataStore& store, const std::string& name, const Trefrigerant* refrigerant, bool unit);

int ListLocations(const GlobalOptions& global, std::ostream& out, std::ostream& err);
int SeasonalEfficiency(const GlobalOptions& global, const SeasonalOptions& options, std::ostream& out,
                       std::ostream& err);

}  // namespace kelvra::cli
