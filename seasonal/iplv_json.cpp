#include <nlohmann/json.hpp>

#include "compressor.hpp"
#include "iplv.hpp"
#include "iplv_sheet.hpp"

namespace kelvra::seasonal::iplv {

// Serialises one calculation's inputs and outcome as indented JSON whose keys keep their insertion
// order. It reuses ResultGrid, so the exported columns hold the same texts as the displayed grid.
std::string OutcomeJson(const Inputs& in, const Outcome& o) {
    using Json = nlohmann::ordered_json;
    Json j;
    // Enum values index the name tables directly, so each table's order must follow its enum's
    // order.
    j["configuration"] = kConfigurationNames[static_cast<std::size_t>(in.configuration)];
    // Names are listed up to the first empty slot; a name set after a gap is left out.
    const auto names = [](const Circuit& circuit) {
        Json list = Json::array();
        for (TComp* c : circuit) {
            if (c == nullptr) break;
            list.push_back(c->name);
        }
        return list;
    };
    j["circuit_a"] = names(in.circuitA);
    if (in.configuration == Configuration::TwoCircuits) j["circuit_b"] = names(in.circuitB);
    j["result_name"] = in.resultName;
    Json points = Json::array();
    for (std::size_t k = 0; k < kPoints; ++k)
        points.push_back({{"load_percent", kLoadPercent[k]},
                          {"ambient_C", in.ambients[k]},
                          {"weight", in.weights[k]},
                          {"evaporating_C", in.evaporating[k]},
                          {"declared_cop", o.declaredCop[k]}});
    j["points"] = std::move(points);
    j["inputs"] = {{"condensing_C", in.condensing},
                   {"fan_percent", in.fanPercent},
                   {"minimum_condensing_C", in.minimumCondensing},
                   {"air_flow", kAirFlowNames[static_cast<std::size_t>(in.airFlow)]},
                   {"minimum_difference_K", in.minimumDifference},
                   {"cycling", in.cycling},
                   {"evaporating", in.automaticEvaporating ? "Automatic" : "Manual"},
                   {"chiller", kChillerNames[static_cast<std::size_t>(in.chiller)]},
                   {"water_leaving_C", in.waterLeaving},
                   {"water_return_C", in.waterReturn},
                   {"water_pressure_drop_kPa", in.waterPressureDrop}};
    // the grid as shown, column by column
    const Grid grid = ResultGrid(in.configuration, &o);
    Json columns = Json::array();
    // Header column 0 holds the row captions, so data columns start at 1. Each data column becomes
    // an object keyed by row caption, with empty strings for unfilled cells.
    for (std::size_t c = 1; c < grid.header.size(); ++c) {
        Json column;
        column["column"] = grid.header[c];
        for (const auto& row : grid.rows) column[row[0]] = row[c];
        columns.push_back(std::move(column));
    }
    j["columns"] = std::move(columns);
    j["full_load_capacity_kW"] = o.fullLoadCapacity;
    j["rating_a_kW_per_K"] = o.ratingA;
    j["rating_b_kW_per_K"] = o.ratingB;
    j["fan_power_full_load_kW"] = o.fanFullLoad;
    j["water_pump_kW"] = o.pump;
    j["status"] = o.status;
    j["warnings"] = o.warnings;
    // Only one of "result" and "error" is written, chosen by hasResult.
    if (o.hasResult) j["result"] = o.result;
    else j["error"] = o.error;
    return j.dump(2);
}

}  // namespace kelvra::seasonal::iplv
