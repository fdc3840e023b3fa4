#pragma once
// kelvra-cli pack and network: a compressor pack suggested for a required capacity (or built from
// named models), and the networks of condensing units proposed for a total capacity, with the
// spreadsheet text files the windows write.

#include <optional>
#include <ostream>
#include <string>

#include "commands.hpp"
#include "pack_support.hpp"

namespace kelvra::cli {

struct PackOptions {
    PointCommandOptions selection;  // refrigerant, supply, families, point, --capacity
    int compressors = 0;            // N
    int models = 1;                 // M
    std::optional<double> minimum;  // Qmin, display units
    std::string add;                // "MODEL[:COUNT],...": the pack by hand instead of a suggestion
    std::string xls;                // the pack's text file
};


int PackCommand(const GlobalOptions& global, const PackOptions& options, std::ostream& out, std::ostream& err);
int NetworkCommand(const GlobalOptions& global, const NetworkOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvra::cli
