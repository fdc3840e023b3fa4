#pragma once
// kelvra-cli fit: the rating polynomials (EN 12900 form) of a compressor fitted to its own
// performance table at a rating standard's conditions, written to a coefficient file.

#include <ostream>
#include <string>

#include "commands.hpp"

namespace kelvra::cli {

struct FitCommandOptions {
    std::string mode = "compressors";  // or heat-pump-compressors
    std::string refrigerant;
    std::string supply;  // empty: the first supply of the model
    std::string model;
    std::string standard = "en";  // en or ari
    std::string units = "si";     // si, imperial, kcal (kcal writes SI)
    std::string output;           // the coefficient file
};

int FitPolynomials(const GlobalOptions& global, const FitCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvra::cli
