#pragma once
// Output of kelvra-cli: aligned text tables, tab-separated text and JSON, and the results of
// evaluated models with their headings and units.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "activity_mode.hpp"
#include "model.hpp"
#include "operating_conditions.hpp"
#include "units.hpp"

namespace kelvra::cli {

using Json = nlohmann::ordered_json;

enum class Format { Table, Tsv, Json };
Format ParseFormat(const std::string& text);

// The width of a terminal that what kelvra-cli prints by default fits in, in characters.
inline constexpr std::size_t kScreenWidth = 120;

// Width of a UTF-8 text in characters.
std::size_t TextWidth(const std::string& text);

// A text table: one header row (and an optional unit row), then the rows; printed aligned or
// tab-separated.
struct TextTable {
    std::vector<std::string> headings;
    std::vector<std::string> units;  // empty: no unit row
    std::vector<std::vector<std::string>> rows;
    // Columns aligned to the right (numbers).
    std::vector<bool> rightAligned;
    // The widest an aligned table may be (0: no limit). A wider one first breaks the headings
    // that are wider than their column's values onto two lines at a blank, then cuts the cells
    // of its last column short, ending them in "...", but never below the width of that column's
    // heading.
    std::size_t maxWidth = 0;

    void Print(std::ostream& out, Format format) const;
};

// One result quantity as shown: its code, a key for scripts, the heading in the current language
// and the unit label of the unit system (the internal unit where the quantity is shown as held).
struct QuantityColumn {
    QuantityCode code = 0;
    std::string key;
    std::string heading;
    std::string unit;
};

// Key of a quantity for scripts ("capacity", "power", "cop", ...).
std::string QuantityKey(QuantityCode code);
// The column of a quantity for a mode, unit system and point. In the condensing-unit mode the
// power input is the unit's total (fans included) and the current the compressor's, and their
// headings say so.
QuantityColumn MakeColumn(QuantityCode code, UnitSystem units, ActivityMode mode,
                          const OperatingConditions& conditions);

// --- which quantities a listing shows ---
// Load (key "load", %) and speed (key "speed", rpm) are the settings a model runs at, not
// results: the load of a model with load steps (100 % for one without), and the speed of a
// variable-speed or inverter-driven model (the nominal speed of its rating data for any other;
// none where that is not known). Valves and controls have neither.

// Every quantity that any of the models gives, ascending, followed by load and speed.
std::vector<QuantityColumn> ColumnsFor(const std::vector<TCModel*>& models, ActivityMode mode,
                                       UnitSystem units, const OperatingConditions& conditions);
// The key quantities of the mode that any of the models gives (compressors: capacity, power,
// current, COP, mass flow; heat-pump compressors the same with the heating capacity; condensing
// units: capacity, total power, compressor current, COP, condensing temperature; heat pumps:
// heating capacity, power, COP, condensing temperature; valves and controls: capacity, pressure
// difference, liquid temperature), followed by the load when a model runs below 100 % and the
// speed when a model runs at another speed than its nominal one.
std::vector<QuantityColumn> KeyColumns(const std::vector<TCModel*>& models, ActivityMode mode,
                                       UnitSystem units, const OperatingConditions& conditions);
// The columns named in a comma-separated list of keys or codes (CliError for unknown ones).
std::vector<QuantityColumn> ColumnsNamed(const std::string& list, ActivityMode mode,
                                         UnitSystem units, const OperatingConditions& conditions);
// What --columns asks for: "all" -> ColumnsFor, a list -> ColumnsNamed, nothing -> KeyColumns
// with `keyByDefault`, else ColumnsFor.
std::vector<QuantityColumn> ChooseColumns(const std::string& option, bool keyByDefault,
                                          const std::vector<TCModel*>& models, ActivityMode mode,
                                          UnitSystem units, const OperatingConditions& conditions);

// Whether the model gives the quantity (or the setting) when evaluated in the mode.
bool Gives(const TCModel& model, QuantityCode code, ActivityMode mode);

// The load a model runs at, %; none for valves and controls.
std::optional<int> LoadPercent(const TCModel& model);
// The speed a model runs at, rpm; none for valves and controls and where it is not known.
std::optional<int> SpeedRpm(const TCModel& model);
// The model runs below full load.
bool RunsAtPartLoad(const TCModel& model);
// The model's speed is set and is not its nominal speed.
bool RunsOffNominalSpeed(const TCModel& model);
// " at 55 % load", " at 2460 rpm", " at 55 % load and 2460 rpm" -- or nothing for a model at
// full load and nominal speed.
std::string RunningText(const TCModel& model);

// The text of a result in the unit system as the program shows it; "-" for a model whose status
// is negative, empty for a quantity the model does not give. Load and speed are shown whatever
// the status.
std::string ResultText(const TCModel& model, QuantityCode code, UnitSystem units,
                       ActivityMode mode);

// A model, its status, the load and speed it runs at (load_percent, speed_rpm,
// nominal_speed_rpm; null where they do not apply) and those of the listed results that it
// gives, as JSON.
Json ModelJson(const TCModel& model, const std::vector<QuantityColumn>& columns, UnitSystem units,
               ActivityMode mode, bool autoSelect);

// The resolved operating point as JSON and as lines of text, in the unit system, with what the
// mode takes as its point: condensing units the ambient temperature instead of the condensing
// and liquid side, heat pumps the source inlet and water outlet temperatures only.
Json ConditionsJson(const OperatingConditions& conditions, UnitSystem units, ActivityMode mode);
// A transcritical point shows its gas-cooler pressure and outlet temperature instead of the
// condensing and liquid side.
std::vector<std::pair<std::string, std::string>> ConditionLines(const OperatingConditions& c,
                                                                UnitSystem units,
                                                                bool transcritical,
                                                                ActivityMode mode);

}  // namespace kelvra::cli
