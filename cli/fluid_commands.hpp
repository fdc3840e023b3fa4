#pragma once
// Command-line views of the refrigerant property library.

#include <ostream>
#include <string>

#include "output.hpp"

namespace kelvra::cli {

// One line per known fluid: name, critical temperature and pressure, equation reference (a
// blend's composition and where its saturation lines end); as text, tab-separated or JSON.
int list_fluids(std::ostream& out, Format format = Format::Table);

// Dew and bubble pressures (bar) and saturated liquid enthalpy (kJ/kg) from `from` to `to` degC,
// for a fluid whose lines lie apart also the bubble temperature at the dew pressure and the
// glide; as text, tab-separated or JSON (a state not found is "-" or null). Returns
// kExitUnknownName for an unknown fluid and kExitBadArguments for a bad range, each with a
// message on `err`.
int saturation_table(const std::string& fluid, double from, double to, double step, Format format,
                     std::ostream& out, std::ostream& err);

}  // namespace kelvra::cli
