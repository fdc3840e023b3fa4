#pragma once
// kelvra-cli iplv: the part-load rating (ESEER, IPLV, Chinese IPLV or own weights) of an
// air-cooled water chiller built from one compressor or from one or two circuits of several.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands.hpp"

namespace kelvra::cli {

struct IplvOptions {
    std::string refrigerant;
    std::vector<std::string> circuitA, circuitB;  // model names, up to four each
    std::string configuration;                    // single, one, two; empty: from the lists
    std::string preset = "eseer";                 // eseer, iplv, chinese
    std::vector<double> weights, ambients, evaps;  // four each when given
    double evap = 5, cond = 45;                    // degC at full load
    std::optional<double> superheat, subcooling;   // K
    double fanPercent = 8;
    double minimumCondensing = 25;
    std::string airFlow = "maximum-cop";
    std::optional<double> minimumDifference;  // K, "Minimum Delta T"
    double cycling = 0.9;
    std::string chiller = "phe";  // phe, shell, rooftop
    double waterLeaving = 7, waterReturn = 12, waterPressureDrop = 50;
    std::string logFile;
};

int ChillerRating(const GlobalOptions& global, const IplvOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelvra::cli
