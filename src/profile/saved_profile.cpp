#include "profile/saved_profile.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace profile {

namespace {

eng::SettingsStore& store() {
    return eng::SettingsStore::shared();
}

/// Values to be written together in one transaction.
struct Batch {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::pair<std::string, std::string>> texts;

    void add(const WritableField& f) {
        if (auto* i = std::get_if<int*>(&f.field)) ints.emplace_back(f.key, **i);
        if (auto* b = std::get_if<bool*>(&f.field)) bools.emplace_back(f.key, **b);
        if (auto* s = std::get_if<std::string*>(&f.field)) texts.emplace_back(f.key, **s);
    }
    [[nodiscard]] bool empty() const { return ints.empty() && bools.empty() && texts.empty(); }
    void write() const {
        store().setMany(ints, bools, texts);
        store().flush();
    }
};

void giveFirstRunValue(const WritableField& f) {
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            *field = std::get<T>(f.firstRun);
        },
        f.field);
}

void readFromStore(const WritableField& f) {
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) *field = store().getInt(f.key);
            if constexpr (std::is_same_v<T, bool>) *field = store().getBool(f.key);
            if constexpr (std::is_same_v<T, std::string>) *field = store().getString(f.key);
        },
        f.field);
}

/// Logs a field given to the setters that the key table does not hold: a
/// mistake in the game, changed and saved nowhere rather than under a made-up key.
bool known(const WritableField* entry) {
    if (entry == nullptr)
        eng::logLine("profile: a field with no save key was given to be saved; nothing saved");
    return entry != nullptr;
}

void save(const std::string& key, int value) {
    store().setInt(key, value);
}
void save(const std::string& key, bool value) {
    store().setBool(key, value);
}
void save(const std::string& key, const std::string& text) {
    store().setString(key, text);
}

/// Gives the field of `entry` `value` and saves it under the entry's key.
template <class T>
void setAndSave(const WritableField* entry, T value) {
    if (!known(entry)) return;
    T& at = *std::get<T*>(entry->field);
    at = std::move(value);
    save(entry->key, at);
    store().flush();
}

}  // namespace

std::vector<WritableField> SavedProfile::writableFields() const {
    // The one key table reads the fields through their const accessors; they
    // are this profile's own members, so its own code may write them.
    std::vector<WritableField> out;
    for (SavedField& f : savedFields(*this)) {
        auto field = std::visit(
            [](auto* p) -> decltype(WritableField::field) {
                return const_cast<std::remove_const_t<std::remove_pointer_t<decltype(p)>>*>(p);
            },
            f.field);
        out.push_back({std::move(f.key), field, std::move(f.firstRun)});
    }
    return out;
}

const WritableField* SavedProfile::entryOf(const void* field) const {
    if (table_.empty()) table_ = writableFields();
    for (const WritableField& f : table_)
        if (std::visit([&](const auto* p) { return static_cast<const void*>(p) == field; }, f.field))
            return &f;
    return nullptr;
}

bool SavedProfile::isHaveSaveFile() const {
    // The marker is written by initGame together with the first-run values,
    // not here: a first start cut short then leaves no marker and simply runs
    // again, instead of a marker over a store with level 1 locked.
    if (store().getBool(kSaveMarkerKey)) return true;
    // A store that holds any of the game's keys is a save whose marker was
    // lost or damaged: it is mended key by key, never started over.
    for (const auto& f : savedFields(*this))
        if (store().has(f.key)) return true;
    return false;
}

void SavedProfile::initGame() {
    // Whatever the store held is not the game's (isHaveSaveFile found none of
    // its keys), but it is kept beside it before the first-run values go in.
    if (!store().dump().empty()) {
        if (const auto kept = store().keepCopy())
            eng::logf("profile: the store held no save of this game; kept it as %s", kept->string().c_str());
    }
    Batch batch;
    for (const auto& f : writableFields()) {
        giveFirstRunValue(f);
        batch.add(f);
    }
    batch.bools.emplace_back(std::string(kSaveMarkerKey), true);
    batch.write();
}

void SavedProfile::loadGame() {
    // A store that has the marker but lacks some keys was left by a first
    // start that ended half-way. A missing key would read as 0 and lock
    // level 1 (or zero the magic capacity), so each missing key gets its
    // first-run value and is written back; every key present keeps its value.
    Batch mended;
    if (!store().getBool(kSaveMarkerKey)) mended.bools.emplace_back(std::string(kSaveMarkerKey), true);
    for (const auto& f : writableFields()) {
        if (store().has(f.key)) {
            readFromStore(f);
        } else {
            giveFirstRunValue(f);
            mended.add(f);
        }
    }
    if (!mended.empty())
        eng::logf("profile: %zu missing save keys given their first-run values",
                  mended.ints.size() + mended.bools.size() + mended.texts.size());
    // Values outside their range (a damaged or edited file) go to the nearest sound one.
    for (const auto& f : mendLoadedValues(store())) mended.add(f);
    if (!mended.empty()) mended.write();
}

std::string_view SavedProfile::keyOf(const void* field) const {
    const WritableField* entry = entryOf(field);
    return entry != nullptr ? std::string_view(entry->key) : std::string_view();
}

void SavedProfile::set(const int& field, int value) {
    setAndSave(entryOf(&field), value);
}

void SavedProfile::set(const bool& field, bool value) {
    setAndSave(entryOf(&field), value);
}

void SavedProfile::set(const std::string& field, std::string value) {
    setAndSave(entryOf(&field), std::move(value));
}

void SavedProfile::setTogether(std::initializer_list<Change> changes) {
    Batch batch;
    for (const Change& change : changes) {
        const WritableField* entry = entryOf(&change.field);
        if (!known(entry)) continue;
        int& at = *std::get<int*>(entry->field);
        at = change.value;
        batch.ints.emplace_back(entry->key, at);
    }
    if (!batch.empty()) batch.write();
}

int SavedProfile::loadGameData_int(std::string_view key) const {
    return store().getInt(key);
}

bool SavedProfile::loadGameData_bool(std::string_view key) const {
    return store().getBool(key);
}

}  // namespace profile
