#pragma once

// What the chiller rating shows and writes: the result grid as text, the record of each
// calculated case with the summary of cases, and the tab-separated export file.

#include <array>
#include <string>
#include <vector>

#include "iplv.hpp"

namespace kelvra::seasonal::iplv {

// The result grid: a header row ("" then the column titles) and rows of a caption and its cells.
struct Grid {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
// The grid of a configuration, blank before a calculation; the outcome's columns filled in.
Grid ResultGrid(Configuration configuration, const Outcome* outcome = nullptr);

// One calculated case, as the case list keeps it.
struct CaseRecord {
    int number = 0;  // 1, 2, ...
    double result = 0;
    double fullLoadCapacity = 0;  // kW
    std::array<std::string, kCircuitSlots> modelsA, modelsB;  // "" for none
    std::array<double, kPoints> evaporating{}, declaredCop{};
    double condensing = 0;  // degC at full load
    double fanPercent = 0;
    double pump = 0;        // kW
    double fanFullLoad = 0; // kW
    double waterPressureDrop = 0;  // kPa
    double minimumCondensing = 0;
    std::string airFlow;
    double cycling = 0;
    double ratingA = 0, ratingB = 0;  // kW/K (B 0 without circuit B)
};
CaseRecord MakeCase(int number, const Inputs& inputs, const Outcome& outcome);

// The case summary: its column titles and one row of texts per case.
std::vector<std::string> SummaryHeader();
std::vector<std::string> SummaryRow(const CaseRecord& record);

// The words and values of the window that the export file writes beside the calculation.
struct ExportContext {
    std::string title, version, date;  // the application, the database version, "d mmmm yyyy"
    std::string refrigerantCaption, refrigerant;
    std::string superheatCaption, subcoolingCaption;
    double superheat = 0, subcooling = 0;  // K, of the window's conditions
    std::string configurationCaption;
    std::array<std::string, kCircuitSlots> modelCaptions;  // the model labels
    std::array<std::string, kCircuitSlots> modelsA, modelsB;  // the selectors' texts
    bool logCases = false;
};

// The export file: the window's inputs, the configuration and its models, the grid shown, the
// result and (logging cases) the summary of every case; tab-separated, reals in the default
// real format.
std::string ExportText(const ExportContext& context, const Inputs& inputs, const Grid& grid,
                       const Outcome& outcome, const std::vector<CaseRecord>& cases);

}  // namespace kelvra::seasonal::iplv
