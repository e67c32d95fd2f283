// The host operations of the game's contract, on whichever platform runs them.

#include "host/host_platform.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "host/host_bridge.h"
#include "lang/catalogue.h"

namespace host {

namespace {

/// The recommended games, in the order of their download buttons and of the
/// title menu's exit panel, by the names their pictures show.
constexpr std::array<const char*, 4> kRecommendedGames = {"月光蘑菇园", "胖胖熊钓鱼记", "云朵糖果屋",
                                                          "星星萝卜跳跳乐"};

constexpr const char* kShareText = "我正在玩 Orchard 果园消除，30个关卡等你来挑战，一起来玩吧！";
struct StoreProduct {
    const char* name;
    int price;  ///< yuan, as the phone's store sells it
};
constexpr std::array<StoreProduct, 6> kStoreProducts = {{{"1000金币", 1},
                                                         {"2000金币", 2},
                                                         {"11000金币", 10},
                                                         {"10枚奖牌", 1},
                                                         {"20枚奖牌", 2},
                                                         {"110枚奖牌", 10}}};

// What the host remembers between calls, as the phone host would.
struct HostState {
    // Set by an approved purchase and kept until setBuyOk clears it; reading it through getBuyOk
    // does not reset it.
    bool buyOk = false;
    bool nameReady = false;
    std::string name;
    // Promised but not yet credited; never negative, which addPendingOfferGold relies on.
    int pendingOfferGold = 0;
    bool effectsPreloaded = false;
    // Names already reported as missing, so a sound requested again and again is logged once.
    std::set<std::string> missingSounds;
};

// Shared by all the operations below. Their lambdas reach it through this function instead of
// capturing it, so they see the fresh state after a new registration.
HostState& state() {
    static HostState s;
    return s;
}

// Kept apart from HostState: registering the operations again keeps the choice.
bool approveEveryPurchase = false;

std::string stringArg(const std::vector<Value>& args) {
    if (args.empty()) return {};
    const auto* s = std::get_if<std::string>(&args[0]);
    return s ? *s : std::string();
}

// A missing or wrongly typed argument becomes -1, which buy() rejects as out of range, so a
// malformed call never buys product 0.
int intArg(const std::vector<Value>& args) {
    if (args.empty()) return -1;
    const auto* i = std::get_if<int>(&args[0]);
    return i ? *i : -1;
}

void playEffect(HostPlatform& platform, const std::string& name) {
    auto path = eng::Director::get().resources().resolve(name);
    if (!path) {
        if (state().missingSounds.insert(name).second) eng::tellUserOnce("no sound file " + name);
        return;
    }
    platform.playEffect(path->string());
}

/// Effects are short clips; a longer sound is a music track, which the music
/// player streams when it is played. Held whole as an effect it would cost
/// megabytes for a sound never played that way. Six seconds of the game's
/// 22 kHz mono sound is about 256 KB as WAV and 32 KB compressed (the web
/// build's Ogg Vorbis, MP3).
constexpr std::uintmax_t kLargestEffectBytes = 256 * 1024;
constexpr std::uintmax_t kLargestCompressedEffectBytes = 32 * 1024;

/// Whether a sound file holds Ogg or MPEG audio, whatever its name says (the
/// web build ships Ogg Vorbis under the WAV names the game plays).
bool isCompressedSound(const std::filesystem::path& file) {
    unsigned char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(magic), sizeof magic)) return false;
    const std::string_view head(reinterpret_cast<const char*>(magic), sizeof magic);
    const bool mpegFrame = magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0;
    return head == "OggS" || head.starts_with("ID3") || mpegFrame;
}

// Loads every sound effect of the resource folder once, so the first press of a button is not late.
void preloadEffects(HostPlatform& platform) {
    if (state().effectsPreloaded) return;
    state().effectsPreloaded = true;
    std::error_code ec;
    auto dir = eng::Director::get().resources().root() / "sound";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        auto ext = entry.path().extension().string();
        if (!entry.is_regular_file(ec) || !(ext == ".wav" || ext == ".mp3" || ext == ".ogg")) continue;
        std::error_code sizeError;
        const std::uintmax_t bytes = entry.file_size(sizeError);
        const std::uintmax_t largest =
            isCompressedSound(entry.path()) ? kLargestCompressedEffectBytes : kLargestEffectBytes;
        if (!sizeError && bytes <= largest) platform.preloadEffect(entry.path().string());
    }
    if (ec) eng::logf("host: cannot list %s: %s", dir.string().c_str(), ec.message().c_str());
}

void buy(HostPlatform& platform, int product) {
    if (product < 0 || product >= static_cast<int>(kStoreProducts.size())) {
        eng::logf("host: no store product %d", product);
        return;
    }
    const StoreProduct& item = kStoreProducts[static_cast<std::size_t>(product)];
    const std::string name = lang::tr(item.name);
    if (approveEveryPurchase) {
        eng::logf("host: the store approves %s at once (every purchase is approved)", item.name);
        state().buyOk = true;
        return;
    }
    // The answer comes later: the shop polls getBuyOk meanwhile, as it polls the phone's store.
    platform.ask({lang::tr("商店"), lang::trf("购买%s？", name.c_str()),
                  lang::trf("价格：%d元（试玩商店，不会扣费）", item.price)},
                 [&platform, name](bool yes) {
                     if (!yes) return;
                     state().buyOk = true;
                     platform.showNotice(lang::trf("购买成功：%s", name.c_str()));
                 });
}

void askName(HostPlatform& platform, const std::string& current) {
    state().nameReady = false;
    platform.promptText(lang::tr("请输入名字"), current, [](std::optional<std::string> entered) {
        if (!entered) return;
        state().name = *entered;
        state().nameReady = true;
    });
}

// The desktop's offer page is done at once; its gold comes when the game is back in front.
void openOfferPage(HostPlatform& platform) {
    if (state().pendingOfferGold == 0) {
        state().pendingOfferGold = kOfferPageGold;
        platform.showNotice(lang::trf("积分任务已完成：离开游戏再回到这里，%d金币就会到账", kOfferPageGold));
    } else {
        platform.showNotice(
            lang::trf("已有%d金币等待领取：离开游戏再回到这里就会到账", state().pendingOfferGold));
    }
}

void creditOfferGold() {
    const int gold = state().pendingOfferGold;
    // Emptied before the gold is handed over, so one promise is credited once; a second getGold
    // finds 0 and sends nothing. The gold does not return to the caller but goes through the
    // native entry into the bridge's queue.
    state().pendingOfferGold = 0;
    if (gold > 0) orchard_native_addGold(gold);
}

}  // namespace

void addPendingOfferGold(int amount) {
    if (amount <= 0) return;
    int& pending = state().pendingOfferGold;
    // Compares against the room left instead of adding first, since the int sum could overflow.
    // With 100 pending, an amount above INT_MAX - 100 gives INT_MAX; 250 gives 350.
    pending = amount > INT_MAX - pending ? INT_MAX : pending + amount;
}

void setStoreApprovesAll(bool on) {
    approveEveryPurchase = on;
}

bool storeApprovesAll() {
    return approveEveryPurchase;
}

void readStoreEnvironment() {
    const char* value = std::getenv("ORCHARD_STORE");
    // Unset and empty both leave the current setting alone; this function can turn approval on but
    // never off.
    if (value == nullptr || *value == '\0') return;
    if (std::string_view(value) == kStoreApproveValue) {
        setStoreApprovesAll(true);
        return;
    }
    eng::logf("host: ORCHARD_STORE=%s is not known (only \"%s\"); purchases are confirmed in a dialog", value,
              kStoreApproveValue);
}

void registerHostOperations(HostPlatform& platform) {
    state() = HostState{};
    HostBridge& bridge = HostBridge::shared();
    HostPlatform* b = &platform;
    auto reg = [&bridge](const char* cls, const char* name, const char* sig, Operation op) {
        bridge.registerOperation(cls, name, sig, std::move(op));
    };

    reg(kEngineClass, "playEffect", "(Ljava/lang/String;)V", [b](const std::vector<Value>& args) {
        playEffect(*b, stringArg(args));
        return Value{};
    });
    reg(kEngineClass, "preloadEffect", "()V", [b](const std::vector<Value>&) {
        preloadEffects(*b);
        return Value{};
    });
    reg(kEngineClass, "getAccelerometerX", "()F",
        [b](const std::vector<Value>&) { return Value{b->accelerometerX()}; });
    reg(kEngineClass, "tuiJian", "(I)V", [b](const std::vector<Value>& args) {
        const int game = intArg(args);
        if (game < 0 || game >= static_cast<int>(kRecommendedGames.size())) {
            eng::logf("host: no recommended game %d", game);
            return Value{};
        }
        const std::string name = lang::tr(kRecommendedGames[static_cast<std::size_t>(game)]);
        b->showNotice(lang::trf("《%s》：在手机的应用商店里搜索即可下载", name.c_str()));
        return Value{};
    });
    reg(kEngineClass, "keyExit", "()V", [b](const std::vector<Value>&) {
        b->quit();
        return Value{};
    });
    reg(kEngineClass, "share", "()V", [b](const std::vector<Value>&) {
        if (auto notice = b->share(lang::tr(kShareText)); !notice.empty()) b->showNotice(notice);
        return Value{};
    });
    reg(kEngineClass, "buyX", "(I)V", [b](const std::vector<Value>& args) {
        buy(*b, intArg(args));
        return Value{};
    });
    reg(kEngineClass, "getBuyOk", "()Z", [](const std::vector<Value>&) { return Value{state().buyOk}; });
    reg(kEngineClass, "setBuyOk", "()V", [](const std::vector<Value>&) {
        state().buyOk = false;
        return Value{};
    });
    reg(kMainClass, "showAD", "()V", [b](const std::vector<Value>&) {
        openOfferPage(*b);
        return Value{};
    });
    reg(kMainClass, "getGold", "()V", [](const std::vector<Value>&) {
        creditOfferGold();
        return Value{};
    });
    reg(kEngineClass, "keyInput", "(Ljava/lang/String;)V", [b](const std::vector<Value>& args) {
        askName(*b, stringArg(args));
        return Value{};
    });
    reg(kEngineClass, "getSuccess", "()Z",
        [](const std::vector<Value>&) { return Value{state().nameReady}; });
    reg(kEngineClass, "setGetName", "()V", [](const std::vector<Value>&) {
        state().nameReady = false;
        return Value{};
    });
    reg(kEngineClass, "getName", "()Ljava/lang/String;",
        [](const std::vector<Value>&) { return Value{state().name}; });
}

}  // namespace host
