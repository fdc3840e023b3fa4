// The shipped database, opened once per benchmark program with the property libraries loaded.
#pragma once

#include <filesystem>

#include "data_store.hpp"
#include "property_library.hpp"
#include "refrigerant.hpp"

namespace kelvra::bench {

inline TdataStore& ShippedStore() {
    static const LoadedPropertyLibraries libraries = LoadPropertyLibraries();
    static TdataStore* store = new TdataStore(DatabaseSources{std::filesystem::path(InstallationFolder()) / "data", nullptr});
    (void)libraries;
    return *store;
}

}  // namespace kelvra::bench
