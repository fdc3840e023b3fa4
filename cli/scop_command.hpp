#pragma once
// kelvra-cli scop: SCOPon of a heat pump of the range (or of a heat-pump file) by the bin method
// of EN 14825 over one of its reference heating seasons.

#include <optional>
#include <ostream>
#include <string>

#include "commands.hpp"

namespace kelvra::cli {

struct ScopOptions {
    std::string heatPump;               // by name
    std::string climate = "average";    // warmer, average, cooler
    std::string application = "high";  // low, medium, high, very-high
    std::string outlet = "fixed";       // fixed, variable
    std::optional<double> load;         // kW: the design load given
    std::optional<double> bivalent;     // degC: the design load from the capacity there
    double cycling = 0.9;
    std::string logFile;
};

int HeatPumpScop(const GlobalOptions& global, const ScopOptions& options, std::ostream& out, std::ostream& err);

// The log's fixed words from the installed language.
}  // namespace kelvra::cli
