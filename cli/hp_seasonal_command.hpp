#pragma once
// kelvra-cli hp-seasonal: the seasonal figure of a heat pump over a climate location's bins, with
// space heating and domestic hot water, as the heat pump's seasonal efficiency windows compute it
// (our own bin calculation over a real location, not the EN 14825 SCOP).

#include <ostream>
#include <string>

#include "commands.hpp"
#include "hp_seasonal.hpp"

namespace kelvra::cli {

struct HpSeasonalOptions {
    std::string heatPump;
    std::string location;  // empty: the first
    seasonal::hp::Inputs inputs;
};

int HeatPumpSeasonal(const GlobalOptions& global, const HpSeasonalOptions& options, std::ostream& out,
                     std::ostream& err);

}  // namespace kelvra::cli
