#include "fluid_commands.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <cmath>

#include "cli_support.hpp"
#include "kelvra_property_api.h"
#include "mixture.hpp"
#include "registry.hpp"

namespace kelvra::cli {
namespace {
constexpr double kKelvin = 273.15;

// "mixture of R32 26%, R125 26%, ... by mass"
std::string composition(const std::string& blend) {
    for (const fluids::BlendRecipe& b : fluids::builtin_mixture_data().data.blends) {
        if (b.name != blend) continue;
        std::string text = "mixture of ";
        for (std::size_t i = 0; i < b.components.size(); ++i)
            text += fmt::format("{}{} {:g}%", i ? ", " : "", b.components[i], b.mass_percent[i]);
        return text + " by mass";
    }
    return "mixture";
}

}  // namespace

int list_fluids(std::ostream& out) {
    auto& registry = fluids::Registry::instance();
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

int saturation_table(const std::string& fluid, double from, double to, double step,
                     std::ostream& out, std::ostream& err) {
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from ||
        (to - from) / step > 10000) {
        fmt::print(err,
                   "kelvra-cli: give a range with --from <= --to and a positive --step (at most "
                   "10000 rows)\n");
        return kExitBadArguments;
    }
    const bool co2 = fluids::Registry::instance().find(fluid) &&
                     fluids::Registry::instance().find(fluid)->name() == "R744";
    double probe = 0;
    if (ILK_tc(fluid.c_str(), &probe) != 0) {
        fmt::print(err, "kelvra-cli: unknown refrigerant \"{}\" (see: kelvra-cli fluids)\n", fluid);
        return kExitUnknownName;
    }
    // A blend with bubble and dew lines apart also gets, at each row's dew pressure, the
    // bubble temperature and the glide between the two.
    const fluids::Fluid* found = fluids::Registry::instance().find(fluid);
    const bool glide = found && found->zeotropic();
    fmt::print(out, "{}: saturation{}\n", fluid, co2 ? " (CO2 library)" : "");
    fmt::print(out, "{:>8} {:>12} {:>12} {:>14}{}\n", "T [°C]", "p dew [bar]", "p bub [bar]",
               "h liq [kJ/kg]", glide ? fmt::format(" {:>17} {:>10}", "T bub(p dew) [°C]", "glide [K]") : "");
    const int rows = static_cast<int>(std::floor((to - from) / step + 1e-9)) + 1;
    bool missing = false;
    for (int i = 0; i < rows; ++i) {
        const double t = from + i * step;
        double T = t + kKelvin, pd = NAN, pb = NAN, hl = NAN;
        if (co2) {
            double v = -1.0;
            int option = 99;
            PTVCO2(&T, &v, &option, &pd);
            pb = pd;
            hl = HTVCO2(&T, &v, &option);
        } else {
            if (ILK_p_D(fluid.c_str(), T, &pd) != 0) pd = NAN;
            if (ILK_p_B(fluid.c_str(), T, &pb) != 0) pb = NAN;
            if (ILK_h_L(fluid.c_str(), T, &hl) != 0) hl = NAN;
        }
        auto cell = [](double x, double scale, int width) {
            return std::isfinite(x) ? fmt::format("{:>{}.4f}", x / scale, width)
                                    : fmt::format("{:>{}}", "-", width);
        };
        std::string extra;
        if (glide) {
            double Tb = NAN;
            if (!std::isfinite(pd) || ILK_t_B(fluid.c_str(), pd, &Tb) != 0) Tb = NAN;
            extra = fmt::format(" {} {}", cell(Tb - kKelvin, 1, 17), cell(T - Tb, 1, 10));
        }
        fmt::print(out, "{:>8.1f} {} {} {}{}\n", t, cell(pd, 1e5, 12), cell(pb, 1e5, 12),
                   cell(hl, 1e3, 14), extra);
        if (!std::isfinite(pd) || !std::isfinite(pb) || !std::isfinite(hl) ||
            extra.find(" - ") != std::string::npos || (!extra.empty() && extra.back() == '-'))
            missing = true;
    }
    if (missing && found)
        fmt::print(out, "-: no saturation state there (the lines run from {:.2f} to {:.2f} °C{})\n",
                   found->T_min_saturation() - kKelvin, found->T_max_saturation() - kKelvin,
                   glide ? "; the bubble temperature at the dew pressure must lie on them too" : "");
    return 0;
}

}  // namespace kelvra::cli
