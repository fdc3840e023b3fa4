#pragma once

// The outputs of the pack, network and circuit-components windows: printed pages, PDF files and
// (pack and network) spreadsheet text files. The pack's pages state the operating point, the
// compressors chosen and their performance with the pack's total, then give each compressor a
// page of its technical data; the network page states the network; the components page shows
// the circuit and a table of the chosen components.

#include <QImage>
#include <filesystem>
#include <string>

#include "activity_mode.hpp"
#include "components.hpp"
#include "network.hpp"
#include "pack_sheets.hpp"
#include "operating_conditions.hpp"
#include "pack.hpp"
#include "units.hpp"

class QPrinter;

namespace kelvra {

class TdataStore;
class Treport;

// Where an output goes.
enum class OutputTarget { Printer = 0, Pdf = 1, TextFile = 2 };

struct PackReportRequest {
    const packs::Tpack* pack = nullptr;
    ActivityMode mode = ActivityMode::Compressors;
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;  // resolved
    double required = 0;             // kW
};

struct NetworkReportRequest {
    packs::TnetPack network;  // master and slave units, count, base step, steps and range
    UnitSystem units = UnitSystem::SI;
    OperatingConditions conditions;  // with the total required capacity
    packs::NetworkOutput output;     // description and base load
};

struct ComponentsReportRequest {
    const CircuitComponents* circuit = nullptr;
    QImage picture;    // the circuit; drawn from the choices when null
    std::string text;  // what the window states under the picture (the model)
};

// Paint the pages on a started report.
void PaintPackReport(Treport& report, const TdataStore& store, const PackReportRequest& request);
void PaintNetworkReport(Treport& report, const NetworkReportRequest& request);
void PaintComponentsReport(Treport& report, const ComponentsReportRequest& request);

// Each writes a PDF (safely), prints on `printer`, or (pack and network) writes the spreadsheet
// text file. False with the report's error on a failure: "Error writing " + path for files,
// the printer text for a printer. Nothing is written for a pack without compressors on paper.
bool ExportPack(Treport& report, const TdataStore& store, const PackReportRequest& request, OutputTarget target,
                const std::filesystem::path& path, QPrinter* printer = nullptr);
bool ExportNetwork(Treport& report, const TdataStore& store, const NetworkReportRequest& request,
                   OutputTarget target, const std::filesystem::path& path, QPrinter* printer = nullptr);
bool ExportComponents(Treport& report, const TdataStore& store, const ComponentsReportRequest& request,
                      OutputTarget target, const std::filesystem::path& path, QPrinter* printer = nullptr);

// The components' table: its rows and the columns' texts, so that the page's table can be
// checked without painting.
struct ComponentsTableRow {
    std::string name, secondName, capacity, pressureDifference, loadRatio;
};
std::vector<ComponentsTableRow> ComponentsTableRows(const CircuitComponents& circuit);

// Whether the components' table starts a new page: when the lines left under the picture (in line
// heights) are fewer than the table's lines (four and one per component).
bool ComponentsTableNeedsNewPage(int spaceLeft, int lineHeight, int components);

}  // namespace kelvra
