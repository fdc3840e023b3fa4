/*
 * Turns command-line text into the inputs for packs and networks. ParsePackItems splits a comma
 * list of MODEL[:COUNT] items into name and count pairs, and a count outside 1 to 99 fails with a
 * bad-arguments error. RunNetworks checks and converts the network options into a request, opens
 * the database, picks the refrigerant and supply, and resolves the operating point. It then rates
 * the candidate groups' units and builds the list. The returned run holds the store together with
 * every pointer taken from it, so the caller keeps them all alive as one value.
 */
#include "pack_support.hpp"

#include <fmt/format.h>

#include "data_store.hpp"
#include "product_records.hpp"
#include "refrigerant.hpp"

namespace kelvra::cli {

namespace {
namespace q = quantity;
// Turns a failed check into a bad-arguments CliError carrying the message, so each validation
// below takes one line.
void Need(bool ok, const std::string& message) {
    if (!ok) throw CliError(kExitBadArguments, message);
}
}  // namespace

std::vector<std::pair<std::string, int>> ParsePackItems(const std::string& text) {
    std::vector<std::pair<std::string, int>> items;
    std::size_t start = 0;
    // The `<=` lets a trailing comma yield one more, empty item. Empty items are skipped, so ""
    // gives no items and "A,,B" gives two.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) {
            int count = 1;
            // The last colon splits off the count, so "A:B:3" gives the name "A:B" with count 3,
            // while "A:B" fails because "B" is not a number.
            if (const std::size_t colon = item.rfind(':'); colon != std::string::npos) {
                const std::string number = item.substr(colon + 1);
                char* end = nullptr;
                const long value = std::strtol(number.c_str(), &end, 10);
                // The whole remainder must be the number: "KSR-030:2x" stops strtol at 'x' and
                // "KSR-030:" is empty, so both fail.
                Need(!number.empty() && *end == '\0' && value >= 1 && value <= 99,
                     fmt::format("the count of \"{}\" is 1 to 99", item));
                count = static_cast<int>(value);
                // Cuts ":COUNT" off so only the model name is stored.
                item.resize(colon);
            }
            items.emplace_back(item, count);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

NetworkRun RunNetworks(const std::string& database, const std::string& heatPumps, const NetworkOptions& o,
                       std::ostream& warnings) {
    NetworkRun run;
    const UnitSystem units = run.units = ParseUnits(o.units);
    const std::string sizing = Lower(o.sizing);
    packs::NetworkRequest& request = run.request;
    // The lowered name picks the sizing, so "Steps" works too. Any other text throws from inside
    // the conditional expression.
    request.sizing = sizing == "steps"       ? packs::NetworkSizing::Steps
                     : sizing == "units"     ? packs::NetworkSizing::Units
                     : sizing == "modulated" ? packs::NetworkSizing::Modulated
                                             : throw CliError(kExitBadArguments, "--sizing is steps, units or modulated");
    // Both ranges are checked whatever the sizing, so an out-of-range --steps fails even with
    // --sizing units.
    Need(o.steps >= 2 && o.steps <= 8, "--steps is 2 to 8");
    Need(o.unitCount >= 2 && o.unitCount <= 4, "--unit-count is 2 to 4");
    request.steps = o.steps;
    request.units = o.unitCount;
    request.rangeItem = ParseRange(o.range);
    // The total is converted from the display system before the limit is checked, so the bound
    // applies to the converted value.
    request.total = FromDisplay(q::CoolingCapacity, units, o.total);
    Need(request.total > 0 && request.total <= 1000, "--total is above 0 and at most 1000 kW");
    if (o.baseLoad) {
        request.useBase = true;
        request.baseLoad = FromDisplay(q::CoolingCapacity, units, *o.baseLoad);
        Need(request.baseLoad > 0, "--base is above 0");
    }
    OperatingConditions& conditions = run.conditions = MakeConditions(o.point, units, ActivityMode::CondensingUnits);

    // An empty database path means the default folder.
    run.store = OpenDatabase(database.empty() ? DefaultDatabaseFolder() : std::filesystem::path(database), heatPumps, warnings);
    const auto& store = run.store;
    Trefrigerant* refrigerant = run.refrigerant = FindRefrigerant(*store, o.refrigerant);
    const TSupply* supply = o.supply.empty() ? nullptr : FindSupply(*store, o.supply);
    // Without --supply, the first supply with frequency 50 in the store's order is taken. If there
    // is none, the command ends with a database error.
    if (supply == nullptr)
        for (const auto& candidate : store->Supplies())
            if (candidate->frequency == 50) {
                supply = candidate.get();
                break;
            }
    if (supply == nullptr) throw CliError(kExitDatabase, "the database has no supplies");
    if (Resolve(conditions, refrigerant) < 0)
        throw CliError(kExitBadArguments, fmt::format("the operating point cannot be used with {}", refrigerant->name));
    packs::StoreRequest(request, conditions);

    // Groups are taken for the refrigerant and supply, their units are rated at the resolved
    // conditions, and only then is the network list built from them.
    run.groups = packs::CandidateGroups(*store, refrigerant->id, supply->id);
    packs::EvaluateGroupUnits(run.groups, conditions);
    run.list = packs::BuildNetworks(run.groups, request);
    run.supply = supply;
    run.chosen = run.list.selected;
    // --pick is 1-based against the built list and replaces the preselection. Without it, chosen
    // keeps the list's selection, which may be -1.
    if (o.pick) {
        Need(*o.pick >= 1 && *o.pick <= static_cast<int>(run.list.networks.size()),
             fmt::format("--pick is 1 to {}", run.list.networks.size()));
        run.chosen = *o.pick - 1;
    }
    return run;
}

}  // namespace kelvra::cli
