/*
 * Turns an Outcome into the displayed result grid, records each calculation as a case, and writes
 * the tab-separated export. ResultGrid builds its rows from RowsOf, where each row pairs a caption
 * with a cell function that is applied to every column. MakeCase copies the figures a case keeps,
 * and SummaryHeader and SummaryRow lay those figures out for display. ExportText writes the
 * inputs, the grid, the result and, when cases are logged, its own summary table.
 */
#include "iplv_sheet.hpp"

#include <fmt/format.h>

#include "compressor.hpp"
#include "list_sheet.hpp"

namespace kelvra::seasonal::iplv {

namespace {

// Fixed-point text with the given decimals: F(3.14159, 2) gives "3.14".
std::string F(double v, int decimals) { return fmt::format("{:.{}f}", v, decimals); }

// Row builders: a caption and what each column shows.
struct Row {
    std::string caption;
    // The row's circuit index is passed to the cell function. It stays 0 except on the circuit B
    // rows of the two-circuit grid, which pass 1.
    std::string (*cell)(const Column& c, std::size_t circuit);
    std::size_t circuit = 0;
};

std::string Capacity(const Column& c, std::size_t) { return F(c.capacity, 2); }
std::string CompressorPower(const Column& c, std::size_t) { return F(c.compressorPower, 2); }
std::string FanPower(const Column& c, std::size_t) { return F(c.fanPower, 2); }
std::string PumpPower(const Column& c, std::size_t) { return F(c.pumpPower, 2); }
std::string TotalPower(const Column& c, std::size_t) { return F(c.totalPower, 2); }
// An on-time or COP error text takes the place of the number in its column.
std::string OnTime(const Column& c, std::size_t) { return c.onTimeError.empty() ? F(c.onTime, 1) : c.onTimeError; }
std::string CopCompressorFan(const Column& c, std::size_t) { return F(c.copCompressorFan, 2); }
std::string CopWithPump(const Column& c, std::size_t) { return c.copError.empty() ? F(c.copWithPump, 2) : c.copError; }
// Per-circuit cells stay blank when no compressor runs on that circuit in that column, so a
// stopped circuit shows no condensing temperature, rating or air flow.
std::string Condensing(const Column& c, std::size_t k) { return c.models[k] > 0 ? F(c.condensing[k], 2) : ""; }
std::string Declared(const Column& c, std::size_t) { return c.hasDeclared ? F(c.declaredCop, 2) : ""; }
std::string Models(const Column& c, std::size_t k) { return std::to_string(c.models[k]); }
std::string NoModels(const Column&, std::size_t) { return ""; }
std::string Rating(const Column& c, std::size_t k) { return c.models[k] > 0 ? F(c.rating[k], 3) : ""; }
std::string AirFlow(const Column& c, std::size_t k) {
    if (c.models[k] == 0) return "";
    // Only an air flow of exactly 100 prints without decimals; any other value, even one a hair
    // off 100, shows two.
    return c.airFlow[k] == 100.0 ? std::string("100") : F(c.airFlow[k], 2);
}
std::string Ratio(const Column& c, std::size_t k) {
    // The error is checked before the running count, so it fills the cell of every circuit,
    // stopped ones included.
    if (!c.pressureRatioError.empty()) return c.pressureRatioError;
    return c.models[k] > 0 ? F(c.pressureRatio[k], 3) : "";
}

std::vector<Row> RowsOf(Configuration configuration) {
    std::vector<Row> rows = {{"System Q", Capacity},
                             {"Comp. Power kW", CompressorPower},
                             {"Fans Absorbed kW", FanPower},
                             {"Pump Absorbed Power", PumpPower},
                             {"Total Absorbed power", TotalPower},
                             {"% on time", OnTime},
                             {"COP Comp + Fan", CopCompressorFan},
                             {"COP Comp + Fan + Pump", CopWithPump}};
    // The eight power and COP rows are common to all grids. Single and multi-compressor grids then
    // add one condensing, count, rating, air-flow and ratio row, while the two-circuit grid splits
    // each of these into an A row and a B row.
    if (configuration != Configuration::TwoCircuits) {
        const bool single = configuration == Configuration::Single;
        rows.insert(rows.end(), {{"Cond Temp", Condensing},
                                 {"Declared COP with water pump", Declared},
                                 {single ? "Model #" : "No. Models", single ? NoModels : Models},
                                 {"Rating kW/K", Rating},
                                 {"Air flow %", AirFlow},
                                 {"Pressure ratio", Ratio}});
    } else {
        rows.insert(rows.end(), {{"Cond Temp Circ A", Condensing, 0},
                                 {"Cond Temp Circ B", Condensing, 1},
                                 {"Declared COP with water pump", Declared},
                                 {"No. Comp Circ A", Models, 0},
                                 {"No. Comp Circ B", Models, 1},
                                 {"Rating kW/K Circ A", Rating, 0},
                                 {"Rating kW/K Circ B", Rating, 1},
                                 {"Air flow % Circ A", AirFlow, 0},
                                 {"Air flow % Circ B", AirFlow, 1},
                                 {"Pressure ratio Circ A", Ratio, 0},
                                 {"Pressure ratio Circ B", Ratio, 1}});
    }
    return rows;
}

}  // namespace

Grid ResultGrid(Configuration configuration, const Outcome* outcome) {
    Grid grid;
    // Single has one column per load point. The other configurations split each part load into the
    // stage above and the stage below the required capacity, giving seven data columns.
    grid.header = configuration == Configuration::Single
                      ? std::vector<std::string>{"", "100%", "75%", "50%", "25%"}
                      : std::vector<std::string>{"",         "100%",     "75 Above", "75 Below",
                                                 "50 Above", "50 Below", "25 Above", "25 Below"};
    const std::size_t columns = grid.header.size() - 1;
    for (const Row& row : RowsOf(configuration)) {
        std::vector<std::string> cells{row.caption};
        for (std::size_t k = 0; k < columns; ++k) {
            // A cell is blank when there is no outcome, when the outcome has fewer columns than
            // the header, or when the column is not filled. ResultGrid(configuration, nullptr)
            // therefore yields the captions with empty cells.
            const Column* c = outcome != nullptr && k < outcome->columns.size() ? &outcome->columns[k] : nullptr;
            cells.push_back(c != nullptr && c->filled ? row.cell(*c, row.circuit) : std::string());
        }
        grid.rows.push_back(std::move(cells));
    }
    return grid;
}

CaseRecord MakeCase(int number, const Inputs& inputs, const Outcome& outcome) {
    CaseRecord r;
    r.number = number;
    // A case without a result records 0.
    r.result = outcome.hasResult ? outcome.result : 0.0;
    r.fullLoadCapacity = outcome.fullLoadCapacity;
    const bool two = inputs.configuration == Configuration::TwoCircuits;
    for (std::size_t k = 0; k < kCircuitSlots; ++k) {
        // In Single only slot 0 is recorded; the other configurations record each set slot.
        const bool listedA = inputs.circuitA[k] != nullptr &&
                             (inputs.configuration != Configuration::Single || k == 0);
        // The loop stops at the slot after the first empty one, so names after a gap are not
        // recorded.
        if (k > 0 && inputs.circuitA[k - 1] == nullptr) break;
        if (listedA) r.modelsA[k] = inputs.circuitA[k]->name;
    }
    // Circuit B is recorded only for two circuits, up to its first empty slot.
    for (std::size_t k = 0; two && k < kCircuitSlots; ++k) {
        if (inputs.circuitB[k] == nullptr) break;
        r.modelsB[k] = inputs.circuitB[k]->name;
    }
    r.evaporating = inputs.evaporating;
    r.declaredCop = outcome.declaredCop;
    r.condensing = inputs.condensing;
    r.fanPercent = inputs.fanPercent;
    r.pump = outcome.pump;
    r.fanFullLoad = outcome.fanFullLoad;
    r.waterPressureDrop = inputs.waterPressureDrop;
    r.minimumCondensing = inputs.minimumCondensing;
    r.airFlow = kAirFlowNames[static_cast<std::size_t>(inputs.airFlow)];
    r.cycling = inputs.cycling;
    r.ratingA = outcome.ratingA;
    r.ratingB = outcome.ratingB;
    return r;
}

std::vector<std::string> SummaryHeader() {
    std::vector<std::string> h = {"Case", "kW Max (@ 100% load)", "ESEER/IPLV"};
    // SummaryRow puts one cell per slot of modelsA and modelsB under these headings, so the
    // heading counts must equal the slot counts.
    for (int k = 1; k <= 4; ++k) h.push_back(fmt::format("CompA {}", k));
    for (int k = 1; k <= 4; ++k) h.push_back(fmt::format("CompB {}", k));
    for (const char* p : {"100%", "75%", "50%", "25%"}) h.push_back(fmt::format("Te @ {}", p));
    for (const char* p : {"100%", "75%", "50%", "25%"}) h.push_back(fmt::format("COP @ {} declared", p));
    h.insert(h.end(), {"Cds @ 100%", "Water pump", "Water kPa", "Fan power @ 100%", "Fan %", "Min Cds",
                       "Var Air Flow", "Cycling", "Rating A", "Rating B"});
    return h;
}

std::vector<std::string> SummaryRow(const CaseRecord& r) {
    std::vector<std::string> row = {std::to_string(r.number), F(r.fullLoadCapacity, 3), F(r.result, 3)};
    row.insert(row.end(), r.modelsA.begin(), r.modelsA.end());
    row.insert(row.end(), r.modelsB.begin(), r.modelsB.end());
    for (double t : r.evaporating) row.push_back(F(t, 2));
    for (double c : r.declaredCop) row.push_back(F(c, 2));
    row.insert(row.end(), {F(r.condensing, 2), F(r.pump, 2), F(r.waterPressureDrop, 2), F(r.fanFullLoad, 2),
                           F(r.fanPercent, 2), F(r.minimumCondensing, 2), r.airFlow, F(r.cycling, 2),
                           F(r.ratingA, 2), r.ratingB > 0 ? F(r.ratingB, 2) : std::string()});
    return row;
}

std::string ExportText(const ExportContext& x, const Inputs& in, const Grid& grid, const Outcome& outcome,
                       const std::vector<CaseRecord>& cases) {
    std::string out;
    // Each line ends with CR LF, and a call with no text writes a blank line.
    const auto line = [&out](const std::string& text = {}) { out += text + "\r\n"; };
    const auto real = [](double v) { return DefaultRealText(v); };
    line();
    line();
    line(x.title + "\t" + x.version + "\t\t\t" + x.date);
    line();
    line(x.refrigerantCaption + "\t" + x.refrigerant);
    line(x.superheatCaption + "\t" + real(x.superheat));
    line(x.subcoolingCaption + "\t" + real(x.subcooling));
    line();
    line(in.resultName + "\tAmbient Temp\t\tWeightings\tEvap Temp");
    for (std::size_t k = 0; k < kPoints; ++k) {
        const std::string p = fmt::format("{:.0f}%", kLoadPercent[k]);
        line(p + "\t" + real(in.ambients[k]) + "\t" + p + "\t" + real(in.weights[k]) + "\t" + real(in.evaporating[k]));
    }
    line();
    line("Condensing Temperature @ 100%\t" + real(in.condensing));
    line("Fan power (% Comp kW) @ 100%\t" + real(in.fanPercent));
    line("Min Condensing Temp\t" + real(in.minimumCondensing));
    line(std::string("Var Air flow Type\t") + kAirFlowNames[static_cast<std::size_t>(in.airFlow)]);
    line("Cycling Coefficient\t" + real(in.cycling));
    line();
    line(x.configurationCaption);
    const bool two = in.configuration == Configuration::TwoCircuits;
    // Single shows one model selector and the others one per circuit slot, each with its caption
    // from modelCaptions.
    const std::size_t selectors = in.configuration == Configuration::Single ? 1 : kCircuitSlots;
    const auto models = [&](const std::array<std::string, kCircuitSlots>& texts) {
        std::string text;
        for (std::size_t k = 0; k < selectors; ++k) text += "\t" + x.modelCaptions[k] + "\t" + texts[k];
        return text;
    };
    line((two ? std::string("Circuit A") : std::string()) + models(x.modelsA));
    if (two) line("Circuit B" + models(x.modelsB));
    line();
    const auto gridLine = [&](const std::vector<std::string>& cells) {
        std::string text;
        // Every cell, the last one included, is followed by a tab.
        for (const std::string& cell : cells) text += cell + "\t";
        line(text);
    };
    gridLine(grid.header);
    for (const auto& row : grid.rows) gridLine(row);
    line();
    line(in.resultName + "\t" + (outcome.hasResult ? real(outcome.result) : outcome.error));
    // Without case logging the export ends at the result line. With it, two blank lines follow,
    // and the summary follows only when there are cases.
    if (!x.logCases) return out;
    line();
    line();
    if (cases.empty()) return out;
    line("Summary");
    line();
    // This header is built here rather than by SummaryHeader, and some of its captions differ ("te
    // @", "COP @", the kW units), so a change to one does not reach the other.
    std::vector<std::string> header = {"Case", "kW Max (@ 100% load)", "ESEER/IPLV"};
    for (int k = 1; k <= 4; ++k) header.push_back(fmt::format("CompA {}", k));
    for (int k = 1; k <= 4; ++k) header.push_back(fmt::format("CompB {}", k));
    for (const char* p : {"100%", "75%", "50%", "25%"}) header.push_back(fmt::format("te @ {}", p));
    for (const char* p : {"100%", "75%", "50%", "25%"}) header.push_back(fmt::format("COP @ {}", p));
    header.insert(header.end(), {"Cds @ 100%", "Water pump kW", "Water kPa", "Fan power @ 100% kW", "Fan %",
                                 "Min Cds", "Var Air Flow", "Cycling", "Rating A", "Rating B"});
    std::string head;
    for (std::size_t k = 0; k < header.size(); ++k) head += (k > 0 ? "\t" : "") + header[k];
    line(head);
    for (const CaseRecord& r : cases) {
        // Values are written with DefaultRealText rather than fixed decimals, and Rating B is
        // always written, 0 included, unlike in SummaryRow.
        std::vector<std::string> cells = {std::to_string(r.number), real(r.fullLoadCapacity), real(r.result)};
        cells.insert(cells.end(), r.modelsA.begin(), r.modelsA.end());
        cells.insert(cells.end(), r.modelsB.begin(), r.modelsB.end());
        for (double t : r.evaporating) cells.push_back(real(t));
        for (double c : r.declaredCop) cells.push_back(real(c));
        for (double v : {r.condensing, r.pump, r.waterPressureDrop, r.fanFullLoad, r.fanPercent, r.minimumCondensing})
            cells.push_back(real(v));
        cells.push_back(r.airFlow);
        for (double v : {r.cycling, r.ratingA, r.ratingB}) cells.push_back(real(v));
        std::string text;
        for (std::size_t k = 0; k < cells.size(); ++k) text += (k > 0 ? "\t" : "") + cells[k];
        line(text);
    }
    return out;
}

}  // namespace kelvra::seasonal::iplv
