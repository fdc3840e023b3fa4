#pragma once
// What the mixture and blend tests share: the registry's pure fluids and mixture models built
// from them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mixture.hpp"
#include "registry.hpp"

namespace kelvra::fluids::mixture_tests {

inline const FluidData& Pure(const char* name) {
    const Fluid* f = Registry::instance().find(name);
    EXPECT_NE(f, nullptr) << name;
    return f->data();
}

// The mixture model of the named fluids at mole fractions x, on the built-in mixture data.
inline std::unique_ptr<MixtureModel> Model(const std::vector<const char*>& names, const std::vector<double>& x) {
    std::vector<const FluidData*> components;
    for (const char* n : names) components.push_back(&Pure(n));
    std::string error;
    auto m = MixtureModel::create(components, x, builtin_mixture_data().data, error);
    EXPECT_NE(m, nullptr) << error;
    return m;
}

}  // namespace kelvra::fluids::mixture_tests
