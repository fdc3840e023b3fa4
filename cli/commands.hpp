#pragma once
// The commands of kelvra-cli that work on the product database: listings, the evaluation of
// candidates at an operating point and the choice of a model by required capacity. Each
// returns an exit code or throws CliError.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli_support.hpp"
#include "data_store.hpp"
#include "selection_driver.hpp"
#include "settings_file.hpp"
#include "output.hpp"

namespace kelvra::cli {

struct GlobalOptions {
    std::string database;   // empty: "data" beside the executable
    std::string heatPumps;  // empty: the default heat-pump file of the database folder
    std::string format = "table";
    bool json = false;  // --json: the same as --format json

    Format OutputFormat() const { return json ? Format::Json : ParseFormat(format); }
};

// Which models: refrigerant, supply (or frequency), families, range and mode.
struct FilterOptions {
    std::string mode = "compressors";
    std::string refrigerant;
    std::string supply;
    std::optional<int> frequency;
    std::string families;
    std::string range = "all";
    std::string name;  // models: part of the model name
    std::string customFamily;  // select: the user's own family of that name instead of families
    std::string settingsFile;  // where the user's own families are stored
};

struct PointCommandOptions {
    FilterOptions filters;
    PointOptions point;
    std::string units = "si";
    std::string model;    // evaluate: only this model
    std::string columns;  // quantities to show, by key or code, or "all"; empty: see ChooseColumns
    std::string sort;     // evaluate: a quantity key, or "name"
};

// The driver set up from the options and run through its first chain (the candidates
// evaluated at the point; with `automatic` a model chosen by the required capacity).
struct Selection {
    std::unique_ptr<SettingsFileCustomFamilies> customFamilies;  // outlives the store
    std::unique_ptr<TdataStore> store;
    std::unique_ptr<SelectionDriver> driver;
    ActivityMode mode = ActivityMode::Compressors;
    UnitSystem units = UnitSystem::SI;
};
Selection RunSelection(const GlobalOptions& global, const PointCommandOptions& options, bool automatic);

int ListRefrigerants(const GlobalOptions& global, std::ostream& out);
int ListSupplies(const GlobalOptions& global, std::optional<int> frequency, std::ostream& out);
int ListFamilies(const GlobalOptions& global, const std::string& mode, std::ostream& out);
// The user's own families of a settings file, with their members.
int ListCustomFamilies(const GlobalOptions& global, const std::string& settingsFile, std::ostream& out);
int ListModels(const GlobalOptions& global, const FilterOptions& filters, std::ostream& out);
int EvaluateModels(const GlobalOptions& global, const PointCommandOptions& options,
                   std::ostream& out);
int SelectModel(const GlobalOptions& global, const PointCommandOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace kelvra::cli
