/*
 * Lists the property library's refrigerants and tabulates one refrigerant's saturation lines, each
 * as fixed-width text, a tab-separated table or JSON. list_fluids walks every registry name and,
 * for a blend with a built-in recipe, shows its mass composition. saturation_table first checks
 * the range and the name, then asks the property library row by row for dew and bubble pressure
 * and liquid enthalpy, with R744 going through separate CO2 routines. It collects the rows and
 * only then renders them in the requested format. A state the library cannot give is kept as NaN
 * in the rows and shown as "-" in text or null in JSON.
 */
#include "fluid_commands.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "cli_support.hpp"
#include "kelvra_property_api.h"
#include "mixture.hpp"
#include "registry.hpp"

namespace kelvra::cli {
namespace {
// Offset between kelvin, which every library value and call here uses, and degrees Celsius, in
// which every value is shown.
constexpr double kKelvin = 273.15;

// Linear search of the built-in blend recipes by exact, case-sensitive name. It returns nullptr
// when the name has no recipe, and both callers handle that.
const fluids::BlendRecipe* recipe_of(const std::string& blend) {
    for (const fluids::BlendRecipe& b : fluids::builtin_mixture_data().data.blends)
        if (b.name == blend) return &b;
    return nullptr;
}

// "mixture of R32 26%, R125 26%, ... by mass"
std::string composition(const std::string& blend) {
    // With no recipe the text is the bare word "mixture". Otherwise {:g} drops trailing zeros, so
    // 26.0 prints as 26 and 23.5 as 23.5.
    const fluids::BlendRecipe* b = recipe_of(blend);
    if (!b) return "mixture";
    std::string text = "mixture of ";
    for (std::size_t i = 0; i < b->components.size(); ++i)
        text += fmt::format("{}{} {:g}%", i ? ", " : "", b->components[i], b->mass_percent[i]);
    return text + " by mass";
}

// JSON has no NaN or infinity, so a state the library could not give becomes null rather than an
// invalid number.
Json number_or_null(double x) { return std::isfinite(x) ? Json(x) : Json(nullptr); }

}  // namespace

// Tsv and Json share one pass that fills both a JSON array and a TextTable, then print whichever
// the format asks for. Table format takes the fixed-width branch further down instead.
int list_fluids(std::ostream& out, Format format) {
    auto& registry = fluids::Registry::instance();
    if (format != Format::Table) {
        Json list = Json::array();
        TextTable table;
        table.headings = {"Fluid", "Tc", "pc", "Saturation to", "Equation of state"};
        table.units = {"", "\u00B0C", "bar", "\u00B0C", ""};
        for (const std::string& name : registry.names()) {
            const fluids::Fluid* f = registry.find(name);
            Json j;
            j["name"] = name;
            // A registered name whose fluid cannot be built still gets an entry, with the message
            // in place of its data, so the list keeps every name.
            if (!f) {
                j["error"] = "its data could not be built";
                list.push_back(std::move(j));
                table.rows.push_back({name, "", "", "", "its data could not be built"});
                continue;
            }
            j["critical_temperature_C"] = f->T_crit() - kKelvin;
            j["critical_pressure_bar"] = f->p_crit() / 1e5;
            j["saturation_max_C"] = f->T_max_saturation() - kKelvin;
            // Only a mixture that also has a built-in recipe gets a composition. A pure fluid, or
            // a mixture without a recipe, reports its equation-of-state reference instead.
            if (const fluids::BlendRecipe* b = f->mixture() ? recipe_of(name) : nullptr) {
                Json parts = Json::array();
                for (std::size_t i = 0; i < b->components.size(); ++i)
                    parts.push_back({{"fluid", b->components[i]}, {"mass_percent", b->mass_percent[i]}});
                j["composition"] = std::move(parts);
            } else {
                j["equation"] = f->data().reference;
            }
            list.push_back(std::move(j));
            table.rows.push_back({name, fmt::format("{:.3f}", f->T_crit() - kKelvin),
                                  fmt::format("{:.3f}", f->p_crit() / 1e5),
                                  fmt::format("{:.2f}", f->T_max_saturation() - kKelvin),
                                  f->mixture() ? composition(name) : f->data().reference});
        }
        // Any format other than Json reaching this point goes to TextTable::Print with that
        // format.
        if (format == Format::Json) out << list.dump(2) << '\n';
        else table.Print(out, format);
        return 0;
    }
    // Fixed-width text with a 12-character name column and 9-wide numbers. A blend's line also
    // carries where its saturation lines end, since for a blend that lies below the critical point
    // shown.
    fmt::print(out, "{:<12} {:>9} {:>9}  {}\n", "Fluid", "Tc [°C]", "pc [bar]",
               "Equation of state");
    for (const std::string& name : registry.names()) {
        const fluids::Fluid* f = registry.find(name);
        if (!f) {
            fmt::print(out, "{:<12} (its data could not be built)\n", name);
            continue;
        }
        fmt::print(out, "{:<12} {:>9.3f} {:>9.3f}  {}\n", name, f->T_crit() - kKelvin, f->p_crit() / 1e5,
                   f->mixture() ? fmt::format("{}; saturation to {:.2f} °C", composition(name),
                                              f->T_max_saturation() - kKelvin)
                                : f->data().reference);
    }
    fmt::print(out,
               "\nBlends on the mixture model: their critical point is where the bubble line ends; "
               "their saturation lines end a little below it.\n");
    return 0;
}

int saturation_table(const std::string& fluid, double from, double to, double step, Format format,
                     std::ostream& out, std::ostream& err) {
    // !(step > 0) also rejects a NaN step, and to == from is allowed and gives one row. The 10000
    // cap bounds the row count before any property call: -40 to 60 by 0.001 would ask for 100000
    // rows and is refused.
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from ||
        (to - from) / step > 10000) {
        fmt::print(err,
                   "kelvra-cli: give a range with --from <= --to and a positive --step (at most "
                   "10000 rows)\n");
        return kExitBadArguments;
    }
    // The CO2 branch is chosen from the name the registry returns for this fluid, not from the
    // text as typed.
    const bool co2 = fluids::Registry::instance().find(fluid) &&
                     fluids::Registry::instance().find(fluid)->name() == "R744";
    double probe = 0;
    // ILK_tc serves here only as an existence check. A nonzero status means the property library
    // does not know the name, and probe is discarded.
    if (ILK_tc(fluid.c_str(), &probe) != 0) {
        fmt::print(err, "kelvra-cli: unknown refrigerant \"{}\" (see: kelvra-cli fluids)\n", fluid);
        return kExitUnknownName;
    }
    // A blend with bubble and dew lines apart also gets, at each row's dew pressure, the
    // bubble temperature and the glide between the two.
    const fluids::Fluid* found = fluids::Registry::instance().find(fluid);
    const bool glide = found && found->zeotropic();

    struct Row {
        double t, pd, pb, hl, Tb;
    };
    std::vector<Row> rows;
    // The 1e-9 absorbs rounding in the division. For 0 to 0.3 by 0.1 the quotient is
    // 2.9999999999999996, which would floor to 2 (three rows); with the margin it floors to 3,
    // giving four rows, 0 to 0.3. The defaults, -40 to 60 by 10, give 11 rows.
    const int count = static_cast<int>(std::floor((to - from) / step + 1e-9)) + 1;
    bool missing = false;
    for (int i = 0; i < count; ++i) {
        // Each temperature is computed from its index rather than accumulated, so rounding does
        // not build up over many rows.
        const double t = from + i * step;
        double T = t + kKelvin, pd = NAN, pb = NAN, hl = NAN, Tb = NAN;
        if (co2) {
            double v = -1.0;
            int option = 99;
            PTVCO2(&T, &v, &option, &pd);
            // The CO2 path yields one saturation pressure, which serves as both the dew and the
            // bubble pressure.
            pb = pd;
            hl = HTVCO2(&T, &v, &option);
        } else {
            // Each library call signals failure with a nonzero status. The value is then forced to
            // NaN, so a partly written output value is never shown.
            if (ILK_p_D(fluid.c_str(), T, &pd) != 0) pd = NAN;
            if (ILK_p_B(fluid.c_str(), T, &pb) != 0) pb = NAN;
            if (ILK_h_L(fluid.c_str(), T, &hl) != 0) hl = NAN;
        }
        // The bubble temperature at this row's dew pressure, computed only for a zeotropic blend.
        // It stays NaN when the dew pressure itself failed, since there is then no pressure to
        // look it up at.
        if (glide && (!std::isfinite(pd) || ILK_t_B(fluid.c_str(), pd, &Tb) != 0)) Tb = NAN;
        // missing only decides whether the text output adds its footnote about the saturation
        // range.
        if (!std::isfinite(pd) || !std::isfinite(pb) || !std::isfinite(hl) || (glide && !std::isfinite(Tb)))
            missing = true;
        // Tb is stored in °C. NaN minus 273.15 is still NaN, so a missing bubble temperature stays
        // missing.
        rows.push_back({t, pd, pb, hl, Tb - kKelvin});
    }

    // JSON carries the unrounded numbers in bar and kJ/kg. It includes the saturation range only
    // when the registry has the fluid.
    if (format == Format::Json) {
        Json j;
        j["fluid"] = fluid;
        if (found) {
            j["saturation_min_C"] = found->T_min_saturation() - kKelvin;
            j["saturation_max_C"] = found->T_max_saturation() - kKelvin;
        }
        Json list = Json::array();
        for (const Row& r : rows) {
            Json row;
            row["temperature_C"] = r.t;
            row["dew_pressure_bar"] = number_or_null(r.pd / 1e5);
            row["bubble_pressure_bar"] = number_or_null(r.pb / 1e5);
            row["liquid_enthalpy_kJ_kg"] = number_or_null(r.hl / 1e3);
            if (glide) {
                row["bubble_temperature_at_dew_pressure_C"] = number_or_null(r.Tb);
                // Glide is the row's dew temperature minus the bubble temperature at the same
                // pressure, both in °C. For example, dew 0 °C and bubble -5 °C give 5 K.
                row["glide_K"] = number_or_null(r.t - r.Tb);
            }
            list.push_back(std::move(row));
        }
        j["rows"] = std::move(list);
        out << j.dump(2) << '\n';
        return 0;
    }
    // the temperatures with as many decimals as the first one and the step need (one at least)
    int decimals = 1;
    // Trace: --from -2.25 --step 0.5 needs 2 decimals, because -22.5 is not whole but -225 is. The
    // defaults -40 and 10 keep 1 decimal. The cap of 6 ends the loop for a step with more decimals
    // than that.
    for (const double x : {from, step})
        while (decimals < 6 && std::fabs(x * std::pow(10.0, decimals) - std::round(x * std::pow(10.0, decimals))) > 1e-6)
            ++decimals;
    // Width 0, used for tab-separated output, leaves the cell unpadded. A NaN becomes "-" at the
    // same width, so text columns stay aligned.
    auto cell = [](double x, double scale, int width) {
        return std::isfinite(x) ? fmt::format("{:>{}.4f}", x / scale, width) : fmt::format("{:>{}}", "-", width);
    };
    if (format == Format::Tsv) {
        TextTable table;
        table.headings = {"T", "p dew", "p bub", "h liq"};
        table.units = {"\u00B0C", "bar", "bar", "kJ/kg"};
        if (glide) {
            table.headings.insert(table.headings.end(), {"T bub(p dew)", "glide"});
            table.units.insert(table.units.end(), {"\u00B0C", "K"});
        }
        for (const Row& r : rows) {
            std::vector<std::string> line = {fmt::format("{:.{}f}", r.t, decimals), cell(r.pd, 1e5, 0), cell(r.pb, 1e5, 0),
                                             cell(r.hl, 1e3, 0)};
            if (glide) {
                line.push_back(cell(r.Tb, 1, 0));
                line.push_back(cell(r.t - r.Tb, 1, 0));
            }
            table.rows.push_back(std::move(line));
        }
        table.Print(out, format);
        return 0;
    }
    fmt::print(out, "{}: saturation{}\n", fluid, co2 ? " (CO2 library)" : "");
    fmt::print(out, "{:>8} {:>12} {:>12} {:>14}{}\n", "T [°C]", "p dew [bar]", "p bub [bar]",
               "h liq [kJ/kg]", glide ? fmt::format(" {:>17} {:>10}", "T bub(p dew) [°C]", "glide [K]") : "");
    for (const Row& r : rows) {
        const std::string extra = glide ? fmt::format(" {} {}", cell(r.Tb, 1, 17), cell(r.t - r.Tb, 1, 10)) : "";
        fmt::print(out, "{:>8.{}f} {} {} {}{}\n", r.t, decimals, cell(r.pd, 1e5, 12), cell(r.pb, 1e5, 12),
                   cell(r.hl, 1e3, 14), extra);
    }
    // The footnote quotes the registry's saturation range, so it is left out for a fluid the
    // registry does not return even when dashes were printed.
    if (missing && found)
        fmt::print(out, "-: no saturation state there (the lines run from {:.2f} to {:.2f} °C{})\n",
                   found->T_min_saturation() - kKelvin, found->T_max_saturation() - kKelvin,
                   glide ? "; the bubble temperature at the dew pressure must lie on them too" : "");
    return 0;
}

}  // namespace kelvra::cli
