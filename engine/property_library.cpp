/*
 * Opens the general and CO2 property libraries with dlopen from one folder and looks up each entry
 * point by name into a file-local table that PropertyEntries hands out. A load always unloads
 * first, then opens the general library and passes it the folder through ILK_Set_Fluids, then
 * opens the CO2 library on its own. Both loading and unloading end by calling
 * PropertyLibrariesChanged.
 */
#include "property_library.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "refrigerant.hpp"

namespace kelvra {

namespace {

PropertyEntryPoints entries;
// Null means not open. PropertyLibrariesLoaded reports from these two handles.
void* generalHandle = nullptr;
void* co2Handle = nullptr;

void* OpenLibrary(const std::string& folder, PropertyLibraryKind kind) {
    // An empty folder becomes ".", giving for example "./libaserep32.so".
    std::filesystem::path file = std::filesystem::path(folder.empty() ? std::string(".") : folder) /
                                 PropertyLibraryFileName(kind);
    // The path always holds a separator, so the loader never searches the system folders.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <class Fn>
void Find(void* handle, const char* name, Fn& target) {
    // dlsym returns null for a missing symbol, so an absent entry point stays null.
    target = reinterpret_cast<Fn>(dlsym(handle, name));
}

void FindGeneralEntries(void* h) {
    Find(h, "ILK_Set_Fluids", entries.ILK_Set_Fluids);
    Find(h, "ILK_pc", entries.ILK_pc);
    Find(h, "ILK_tc", entries.ILK_tc);
    Find(h, "ILK_p_D", entries.ILK_p_D);
    Find(h, "ILK_p_B", entries.ILK_p_B);
    Find(h, "ILK_t_D", entries.ILK_t_D);
    Find(h, "ILK_t_B", entries.ILK_t_B);
    Find(h, "ILK_h_L", entries.ILK_h_L);
    Find(h, "ILK_h_V", entries.ILK_h_V);
    Find(h, "ILK_s_V", entries.ILK_s_V);
    Find(h, "ILK_V_V", entries.ILK_V_V);
    Find(h, "ILK_t_ph_V", entries.ILK_t_ph_V);
    Find(h, "ILK_t_ps_V", entries.ILK_t_ps_V);
    Find(h, "ILK_h_ps_V", entries.ILK_h_ps_V);
}

void FindCO2Entries(void* h) {
    Find(h, "KRITCO2", entries.KRITCO2);
    Find(h, "PTVCO2", entries.PTVCO2);
    Find(h, "TPVCO2", entries.TPVCO2);
    Find(h, "VPTCO2", entries.VPTCO2);
    Find(h, "VLPTCO2", entries.VLPTCO2);
    Find(h, "HTVCO2", entries.HTVCO2);
    Find(h, "STVCO2", entries.STVCO2);
    Find(h, "HPTCO2", entries.HPTCO2);
    Find(h, "SPTCO2", entries.SPTCO2);
    Find(h, "TPHCO2", entries.TPHCO2);
    Find(h, "TPSCO2", entries.TPSCO2);
    Find(h, "HPSCO2", entries.HPSCO2);
}

}  // namespace

const PropertyEntryPoints& PropertyEntries() {
    return entries;
}

std::string PropertyLibraryFileName(PropertyLibraryKind kind) {
    const bool general = kind == PropertyLibraryKind::General;
#if defined(_WIN32)
    return general ? "ASEREP32.DLL" : "CO2_LIB32.DLL";
#elif defined(__APPLE__)
    return general ? "libaserep32.dylib" : "libco2_lib32.dylib";
#else
    return general ? "libaserep32.so" : "libco2_lib32.so";
#endif
}

std::string InstallationFolder() {
    std::error_code ec;
    // /proc/self/exe exists only on Linux. Elsewhere this returns empty and loading then falls
    // back to ".".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

LoadedPropertyLibraries LoadPropertyLibraries(const std::string& folder) {
    // Unloading first keeps handles and entry points from an earlier load from lingering or mixing
    // with the new ones.
    UnloadPropertyLibraries();

    generalHandle = OpenLibrary(folder, PropertyLibraryKind::General);
    if (generalHandle) {
        FindGeneralEntries(generalHandle);
        if (entries.ILK_Set_Fluids) {
            const std::string path = folder.empty() ? std::string(".") : folder;
            entries.ILK_Set_Fluids(path.c_str());
        }
    }

    co2Handle = OpenLibrary(folder, PropertyLibraryKind::CO2);
    // The CO2 library loads even when the general one failed.
    if (co2Handle) FindCO2Entries(co2Handle);

    PropertyLibrariesChanged();
    return PropertyLibrariesLoaded();
}

LoadedPropertyLibraries LoadPropertyLibraries() {
    return LoadPropertyLibraries(InstallationFolder());
}

void UnloadPropertyLibraries() {
    // Entries are cleared before the libraries close, so no pointer into a released library stays
    // in the table.
    entries = PropertyEntryPoints{};
    if (co2Handle) dlclose(co2Handle);
    if (generalHandle) dlclose(generalHandle);
    co2Handle = nullptr;
    generalHandle = nullptr;
    PropertyLibrariesChanged();  // answers kept from the libraries just released are no answers now
}

LoadedPropertyLibraries PropertyLibrariesLoaded() {
    return {generalHandle != nullptr, co2Handle != nullptr};
}

}  // namespace kelvra
