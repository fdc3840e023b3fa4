/*
 * Holds the process-wide list of fluid entries: the built-in fluid texts parsed at construction,
 * then one name-only entry for each blend of the mixture data that no fluid file already names.
 * find takes the mutex, resolves the name through lookup (which remembers its last answer) and
 * builds the fluid on first use, keeping a failure so that it is not tried again. add parses
 * outside the lock, puts the new entry in the place of a same-named one and resets the built
 * blends made of it. Displaced entries move to replaced_, so pointers already handed out stay
 * valid.
 */
#include "registry.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

namespace kelvra::fluids {

struct EmbeddedText {
    std::string_view name;
    std::string_view text;
};
std::span<const EmbeddedText> builtin_fluid_files();

Registry& Registry::instance() {
    static Registry r;
    return r;
}

Registry::Registry() {
    for (const EmbeddedText& f : builtin_fluid_files()) {
        std::string error;
        add(f.text, error);  // the built-in files are checked by the tests
    }
    // The blends of the mixture data, each on its components' equations as loaded when it is
    // first asked for.
    const MixtureParse& mixtures = builtin_mixture_data();
    if (!mixtures.ok) return;  // the built-in file is checked by the tests
    for (const BlendRecipe& b : mixtures.data.blends) {
        if (lookup(b.name)) continue;  // a fluid file of that name comes first
        auto entry = std::make_unique<Entry>();
        entry->data.name = b.name;
        entry->recipe = &b;
        entries_.push_back(std::move(entry));
    }
    // The constructor's own look-ups leave no remembered entry behind.
    last_ = nullptr;
}

std::unique_ptr<Fluid> Registry::build_blend(const BlendRecipe& recipe, std::string& error) {
    std::vector<const FluidData*> components;
    for (const std::string& name : recipe.components) {
        const Entry* c = nullptr;
        // Blend entries are skipped, so a blend is only ever built on fluids loaded from fluid
        // files.
        for (const auto& e : entries_)
            if (!e->recipe && same_fluid_name(e->data.name, name)) c = e.get();
        if (!c) {
            error = recipe.name + ": no equation of state for its component " + name;
            return nullptr;
        }
        components.push_back(&c->data);
    }
    // An empty result means the recipe's mass percentages gave no usable composition.
    const std::vector<double> x = MixtureModel::mole_fractions(components, recipe.mass_percent);
    if (x.empty()) {
        error = recipe.name + ": its composition does not give mole fractions";
        return nullptr;
    }
    std::shared_ptr<const MixtureModel> model =
        MixtureModel::create(components, x, builtin_mixture_data().data, error);
    if (!model) {
        error = recipe.name + ": " + error;
        return nullptr;
    }
    return Fluid::create_blend(recipe.name, std::move(model), error);
}

Registry::Entry* Registry::lookup(std::string_view name) {
    // the same fluid is asked for call after call: the last answer first
    if (last_ != nullptr && name == last_name_) return last_;
    for (auto& e : entries_) {
        if (same_fluid_name(e->data.name, name)) return remember(name, e.get());
        for (const auto& a : e->data.aliases)
            if (same_fluid_name(a, name)) return remember(name, e.get());
    }
    return nullptr;
}

Registry::Entry* Registry::remember(std::string_view name, Entry* entry) {
    last_name_ = name;
    last_ = entry;
    return entry;
}

const Fluid* Registry::find(std::string_view name) {
    std::lock_guard lock(mutex_);
    Entry* e = lookup(name);
    // A failed build stays failed: its reason stays in the entry's error and every later call gets
    // null at once.
    if (!e || e->failed) return nullptr;
    if (!e->fluid) {
        e->fluid = e->recipe ? build_blend(*e->recipe, e->error) : Fluid::create(e->data, e->error);
        if (!e->fluid) {
            e->failed = true;
            return nullptr;
        }
    }
    return e->fluid.get();
}

std::vector<std::string> Registry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e->data.name);
    std::sort(out.begin(), out.end());
    return out;
}

bool Registry::add(std::string_view text, std::string& error) {
    ParseResult parsed = parse_fluid(text);
    if (!parsed.ok) {
        error = parsed.error;
        return false;
    }
    std::lock_guard lock(mutex_);
    auto entry = std::make_unique<Entry>();
    entry->data = std::move(parsed.data);
    // The remembered entry may be about to move into replaced_.
    last_ = nullptr;  // an entry may be replaced
    const std::string name = entry->data.name;
    bool replaced = false;
    for (auto& e : entries_) {
        // Recipe entries are compared as well, so a fluid file named like a blend takes that
        // blend's place.
        if (same_fluid_name(e->data.name, name)) {
            replaced_.push_back(std::move(e));
            e = std::move(entry);
            replaced = true;
            break;
        }
    }
    if (!replaced) entries_.push_back(std::move(entry));
    // The blends made of a replaced fluid are built anew on the replacement when next asked
    // for, so that every blend answers on the equations the registry holds now (the old ones
    // are kept alive: callers may still hold them).
    for (auto& e : entries_) {
        // A blend that was never built or tried will be built from the current entries anyway. For
        // example, adding r1234yf resets a built R454B, while a built R407F without it is kept.
        if (!e->recipe || (!e->fluid && !e->failed)) continue;
        const auto& parts = e->recipe->components;
        if (std::none_of(parts.begin(), parts.end(), [&](const std::string& c) { return same_fluid_name(c, name); }))
            continue;
        auto fresh = std::make_unique<Entry>();
        fresh->data.name = e->data.name;
        fresh->recipe = e->recipe;
        replaced_.push_back(std::move(e));
        e = std::move(fresh);
    }
    return true;
}

bool Registry::load_folder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "not a folder: " + folder;
        return false;
    }
    bool all_ok = true;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (item.path().extension() != ".fluid" || !item.is_regular_file(ec)) continue;
        // Files over 1u << 20 = 1048576 bytes are not read.
        if (item.file_size(ec) > (1u << 20)) {
            // Only the first problem is reported; later files are still tried.
            if (all_ok) error = item.path().string() + ": file too large";
            all_ok = false;
            continue;
        }
        std::ifstream in(item.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in && !in.eof()) {
            if (all_ok) error = item.path().string() + ": cannot be read";
            all_ok = false;
            continue;
        }
        std::string why;
        if (!add(ss.str(), why)) {
            if (all_ok) error = item.path().string() + ": " + why;
            all_ok = false;
        }
    }
    return all_ok;
}

}  // namespace kelvra::fluids
