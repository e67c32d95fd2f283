#include "profile/zq_app.h"

#include <algorithm>
#include <climits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "host/host_bridge.h"
#include "profile/saturating.h"
#include "profile/save_keys.h"
#include "profile/save_ranges.h"

namespace {

eng::SettingsStore& store() {
    return eng::SettingsStore::shared();
}

/// Values to be written together in one transaction.
struct Batch {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::pair<std::string, std::string>> texts;

    void add(const profile::SavedField& f) {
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

void giveFirstRunValue(const profile::SavedField& f) {
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            *field = std::get<T>(f.firstRun);
        },
        f.field);
}

void readFromStore(const profile::SavedField& f) {
    std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) *field = store().getInt(f.key);
            if constexpr (std::is_same_v<T, bool>) *field = store().getBool(f.key);
            if constexpr (std::is_same_v<T, std::string>) *field = store().getString(f.key);
        },
        f.field);
}

}  // namespace

ZQ_App* ZQ_App::share() {
    static ZQ_App* instance = new ZQ_App();  // lives until the process ends
    return instance;
}

bool ZQ_App::isHaveSaveFile() {
    // The marker is written by initGame together with the first-run values,
    // not here: a first start cut short then leaves no marker and simply runs
    // again, instead of a marker over a store with level 1 locked.
    if (store().getBool(profile::kSaveMarkerKey)) return true;
    // A store that holds any of the game's keys is a save whose marker was
    // lost or damaged: it is mended key by key, never started over.
    for (const auto& f : profile::savedFields(*this))
        if (store().has(f.key)) return true;
    return false;
}

void ZQ_App::initGame() {
    // Whatever the store held is not the game's (isHaveSaveFile found none of
    // its keys), but it is kept beside it before the first-run values go in.
    if (!store().dump().empty()) {
        if (const auto kept = store().keepCopy())
            eng::logf("profile: the store held no save of this game; kept it as %s", kept->string().c_str());
    }
    Batch batch;
    for (const auto& f : profile::savedFields(*this)) {
        giveFirstRunValue(f);
        batch.add(f);
    }
    batch.bools.emplace_back(std::string(profile::kSaveMarkerKey), true);
    batch.write();
}

void ZQ_App::loadGame() {
    // A store that has the marker but lacks some keys was left by a first
    // start that ended half-way. A missing key would read as 0 and lock
    // level 1 (or zero the magic capacity), so each missing key gets its
    // first-run value and is written back; every key present keeps its value.
    Batch mended;
    if (!store().getBool(profile::kSaveMarkerKey))
        mended.bools.emplace_back(std::string(profile::kSaveMarkerKey), true);
    for (const auto& f : profile::savedFields(*this)) {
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
    for (const auto& f : profile::mendLoadedValues(*this, store())) mended.add(f);
    if (!mended.empty()) mended.write();
}

void ZQ_App::saveGameData_int(std::string_view key, int value) {
    store().setInt(key, value);
    store().flush();
}

void ZQ_App::saveGameData_bool(std::string_view key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void ZQ_App::saveGameData_str(std::string_view key, std::string_view text) {
    store().setString(key, text);
    store().flush();
}

void ZQ_App::saveGameData_ints(std::initializer_list<std::pair<std::string_view, int>> values) {
    Batch batch;
    for (const auto& [key, value] : values) batch.ints.emplace_back(std::string(key), value);
    batch.write();
}

std::string_view ZQ_App::keyOf(const void* field) {
    if (keys_.empty()) {
        for (const auto& f : profile::savedFields(*this))
            std::visit([&](const auto* p) { keys_.push_back({p, f.key}); }, f.field);
    }
    for (const FieldKey& k : keys_)
        if (k.field == field) return k.key;
    return {};
}

namespace {

/// Logs a field given to the setters that the key table does not hold: a
/// mistake in the game, saved nowhere rather than under a made-up key.
bool known(std::string_view key) {
    if (key.empty()) eng::logLine("profile: a field with no save key was given to be saved; nothing saved");
    return !key.empty();
}

}  // namespace

void ZQ_App::set(int& field, int value) {
    field = value;
    if (const std::string_view key = keyOf(&field); known(key)) saveGameData_int(key, field);
}

void ZQ_App::set(bool& field, bool value) {
    field = value;
    if (const std::string_view key = keyOf(&field); known(key)) saveGameData_bool(key, field);
}

void ZQ_App::set(std::string& field, std::string value) {
    field = std::move(value);
    if (const std::string_view key = keyOf(&field); known(key)) saveGameData_str(key, field);
}

void ZQ_App::saveTogether(std::initializer_list<const int*> fields) {
    Batch batch;
    for (const int* field : fields)
        if (const std::string_view key = keyOf(field); known(key))
            batch.ints.emplace_back(std::string(key), *field);
    if (!batch.empty()) batch.write();
}

int ZQ_App::loadGameData_int(std::string_view key) const {
    return store().getInt(key);
}

bool ZQ_App::loadGameData_bool(std::string_view key) const {
    return store().getBool(key);
}

void ZQ_App::applyQueuedGold() {
    host::HostBridge& bridge = host::HostBridge::shared();
    if (const auto refused = bridge.takeRefusedGold(); refused.count > 0)
        eng::logf("addGold: refused %d negative amount(s), the last %d: the host may give gold, not take it",
                  refused.count, refused.last);
    const int amount = bridge.takeQueuedGold();
    if (amount == 0) return;
    // Held within the int range: a host crediting too much must not wrap the purse negative.
    set(g_n, profile::saturatingAdd(g_n, amount));
}
