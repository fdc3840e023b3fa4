#pragma once
// What the tests of the rating polynomials read back from a coefficient file.

#include <array>
#include <sstream>
#include <string>

namespace kelvra::custom::test_files {

// The ten coefficients of one line of a coefficient file ("caption TAB c0 TAB ... c9 TAB").
inline std::array<double, 10> Coefficients(const std::string& text, const std::string& caption) {
    std::array<double, 10> c{};
    const auto at = text.find(caption + "\t");
    if (at == std::string::npos) return c;
    std::istringstream line(text.substr(at + caption.size() + 1, 10 * 24));
    for (double& v : c) line >> v;
    return c;
}

}  // namespace kelvra::custom::test_files
