// The host operations the desktop and the browser share, over a platform of
// the test's own: the store's question and its approve-all mode, the
// offer page's gold, and the name dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scratch_folder.h"
#include "host/host_bridge.h"
#include "host/host_platform.h"
#include "lang/language.h"

namespace {

// Keeps what the operations ask of the platform instead of showing it. Questions and name prompts
// are held as callbacks, so a test can look at the state while they are open and then choose when
// and how they end.
class RecordingPlatform final : public host::HostPlatform {
  public:
    // Read when answerPending runs, not when the question is asked.
    bool answer = false;
    std::vector<std::string> asked, notices, preloaded;
    std::string promptInitial;
    // Empty until promptText runs. The test calls it with a name to confirm or with nullopt to
    // cancel.
    std::function<void(std::optional<std::string>)> promptDone;

    void playEffect(const std::string&) override {}
    void preloadEffect(const std::string& path) override {
        // Only the file name is kept, so expectations don't depend on where the scratch folder
        // lies.
        preloaded.push_back(std::filesystem::path(path).filename().string());
    }
    float accelerometerX() override { return 0.0f; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void quit() override {}
    std::string share(const std::string& text) override { return text; }
    /// Answers with `answer` as the player would, once the host has asked.
    void ask(const host::Question& question, std::function<void(bool)> answered) override {
        asked.push_back(question.message);
        details.push_back(question.detail);
        pending = std::move(answered);
    }
    void answerPending() {
        // The callback is moved out and pending cleared before it runs, so a question asked from
        // inside the callback would stay pending instead of being wiped. With nothing pending the
        // call does nothing.
        auto answered = std::move(pending);
        pending = nullptr;
        if (answered) answered(answer);
    }
    std::vector<std::string> details;
    // Holds one question; a second ask before an answer replaces the first.
    std::function<void(bool)> pending;
    void promptText(const std::string&, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done) override {
        promptInitial = initial;
        promptDone = std::move(done);
    }
};

// Runs the operations through the shared bridge, as the native entry does. The bridge, the
// approve-all choice and the queued gold outlive a single test, so each test begins and ends by
// resetting them.
class HostOperationsTest : public ::testing::Test {
  protected:
    // Turns approve-all off and drains gold an earlier test may have left, which would otherwise
    // be counted in this test's sums.
    void SetUp() override {
        host::setStoreApprovesAll(false);
        host::registerHostOperations(platform);
        (void)bridge().takeQueuedGold();
    }
    // The registered operations reach back to platform, a member of this fixture, so they must be
    // withdrawn before it is destroyed.
    void TearDown() override {
        bridge().unregisterAll();
        host::setStoreApprovesAll(false);
    }
    static host::HostBridge& bridge() { return host::HostBridge::shared(); }
    // Calls without log lines. A missing operation yields a default Value, so a misspelt name or
    // signature on a call whose result is ignored passes unnoticed here.
    static host::Value call(const char* name, const char* signature, std::vector<host::Value> args = {},
                            const char* cls = host::kEngineClass) {
        return bridge().call(cls, name, signature, std::move(args), false).value_or(host::Value{});
    }
    // Asks the way a polling screen would; asking does not use up the answer.
    static bool paid() { return std::get<bool>(call("getBuyOk", "()Z")); }

    RecordingPlatform platform;
};

TEST_F(HostOperationsTest, ThePurchaseDialogNamesTheProductAndAYesIsPaidUntilCleared) {
    struct Case {
        int product;
        bool answer;
        const char* asked;
        const char* price;
    };
    for (const Case& c : {Case{1, true, "购买2000金币？", "价格：2元（试玩商店，不会扣费）"},
                          Case{4, false, "购买20枚奖牌？", "价格：2元（试玩商店，不会扣费）"},
                          Case{5, true, "购买110枚奖牌？", "价格：10元（试玩商店，不会扣费）"}}) {
        SCOPED_TRACE(c.product);
        platform.answer = c.answer;
        // The platform serves all three cases, so the earlier questions have to go before whole
        // lists are compared.
        platform.asked.clear();
        platform.details.clear();
        call("buyX", "(I)V", {c.product});
        EXPECT_EQ(platform.asked, (std::vector<std::string>{c.asked}));
        EXPECT_EQ(platform.details, (std::vector<std::string>{c.price}));
        EXPECT_FALSE(paid()) << "nothing is paid while the question is open";
        platform.answerPending();
        // Polled three times to show that a yes stays paid, and a no unpaid, however often it is
        // read.
        for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(paid(), c.answer);
        // Despite its name this clears the paid state, which keeps one purchase from being granted
        // again.
        call("setBuyOk", "()V");
        EXPECT_FALSE(paid());
    }
    // A product the store does not sell asks nothing and pays nothing.
    platform.asked.clear();
    // One index below zero and one past 5, the highest product sold above.
    for (int product : {-1, 6}) call("buyX", "(I)V", {product});
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_FALSE(paid());
}

TEST_F(HostOperationsTest, ApproveAllPaysAtOnceWithoutADialog) {
    host::setStoreApprovesAll(true);
    host::registerHostOperations(platform);  // the choice outlives a new registration
    call("buyX", "(I)V", {4});
    EXPECT_TRUE(platform.asked.empty());
    // Paid without answerPending ever being called.
    EXPECT_TRUE(paid());
}

TEST_F(HostOperationsTest, TheStoreEnvironmentApprovesOnlyWithItsOneValue) {
    struct Case {
        const char* value;
        bool approves;
    };
    for (const Case& c : {Case{"approve", true}, Case{"yes", false}, Case{"", false}}) {
        SCOPED_TRACE(c.value);
        // Reset for every case, so the approval from the first value cannot carry over and hide a
        // wrong result for the next.
        host::setStoreApprovesAll(false);
        ::setenv("ORCHARD_STORE", c.value, 1);
        host::readStoreEnvironment();
        EXPECT_EQ(host::storeApprovesAll(), c.approves);
    }
    ::unsetenv("ORCHARD_STORE");
    // An unknown value falls back to the dialog and says so in the log.
    EXPECT_TRUE(eng::LogCapture::shared().contains(
        "host: ORCHARD_STORE=yes is not known (only \"approve\"); purchases are confirmed in a dialog"));
}

TEST_F(HostOperationsTest, TheOfferPagesGoldComesOnceAtTheNextGetGold) {
    // getGold returns nothing itself; whatever is due goes into the bridge's queue, which is why
    // each step is checked with takeQueuedGold.
    call("getGold", "()V", {}, host::kMainClass);
    EXPECT_EQ(bridge().takeQueuedGold(), 0) << "nothing before the offer page";
    call("showAD", "()V", {}, host::kMainClass);
    // The second visit gives its own notice but no second reward: the getGold below brings
    // kOfferPageGold once, and the one after it brings nothing.
    call("showAD", "()V", {}, host::kMainClass);
    EXPECT_EQ(platform.notices.size(), 2u);
    call("getGold", "()V", {}, host::kMainClass);
    EXPECT_EQ(bridge().takeQueuedGold(), host::kOfferPageGold) << "one offer waits at a time";
    call("getGold", "()V", {}, host::kMainClass);
    EXPECT_EQ(bridge().takeQueuedGold(), 0);
}

// The player taps 免费获取 in the shop: the notice says what brings the gold
// from there, and never sends the player to the shop they are in.
TEST_F(HostOperationsTest, TheOfferPagesNoticesSpeakFromTheShop) {
    // The expected texts are Chinese, so a language left over from elsewhere stops the test here
    // with a clear cause.
    ASSERT_EQ(lang::current(), lang::Language::Chinese);
    call("showAD", "()V", {}, host::kMainClass);
    call("showAD", "()V", {}, host::kMainClass);
    ASSERT_EQ(platform.notices.size(), 2u);
    EXPECT_EQ(platform.notices[0], "积分任务已完成：离开游戏再回到这里，100金币就会到账");
    EXPECT_EQ(platform.notices[1], "已有100金币等待领取：离开游戏再回到这里就会到账");
    for (const std::string& notice : platform.notices) EXPECT_EQ(notice.find("商城"), std::string::npos);
}

// A download button names its game, as its picture does, in the game's language.
TEST_F(HostOperationsTest, EachDownloadNoticeNamesItsGame) {
    struct Case {
        lang::Language language;
        int game;
        const char* notice;  // nothing for an index no button has
    };
    const Case cases[] = {
        {lang::Language::Chinese, 0, "《月光蘑菇园》：在手机的应用商店里搜索即可下载"},
        {lang::Language::Chinese, 3, "《星星萝卜跳跳乐》：在手机的应用商店里搜索即可下载"},
        {lang::Language::English, 1,
         "Chubby Bear Fishing: search for it in your phone's app store to download it"},
        {lang::Language::English, 2,
         "Cloud Candy House: search for it in your phone's app store to download it"},
        {lang::Language::Chinese, 4, nullptr},
        {lang::Language::English, -1, nullptr},
    };
    // The language is global, so it is put back after the loop for the tests that follow.
    const lang::Language before = lang::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        lang::setCurrent(c.language);
        platform.notices.clear();
        call("tuiJian", "(I)V", {c.game});
        // Checked before the comparison, because building a std::string from a null pointer is
        // undefined.
        if (c.notice == nullptr) {
            EXPECT_TRUE(platform.notices.empty());
        } else {
            EXPECT_EQ(platform.notices, std::vector<std::string>{c.notice});
        }
    }
    lang::setCurrent(before);
}

TEST_F(HostOperationsTest, TheNameDialogHandsOverWhatWasTypedAndACancelNothing) {
    call("keyInput", "(Ljava/lang/String;)V", {std::string("小柯")});
    EXPECT_EQ(platform.promptInitial, "小柯");
    // Calling an empty std::function would throw, so the test stops here if no prompt was opened.
    ASSERT_TRUE(platform.promptDone);
    EXPECT_FALSE(std::get<bool>(call("getSuccess", "()Z")));
    platform.promptDone(std::string("果园"));
    EXPECT_TRUE(std::get<bool>(call("getSuccess", "()Z")));
    // Clears only the success flag; the name stays readable, as the getName check after it shows.
    call("setGetName", "()V");
    EXPECT_FALSE(std::get<bool>(call("getSuccess", "()Z")));
    EXPECT_EQ(std::get<std::string>(call("getName", "()Ljava/lang/String;")), "果园");

    call("keyInput", "(Ljava/lang/String;)V", {std::string("果园")});
    // A cancel hands over nullopt and must leave the flag down, so a polling screen finds no new
    // name to take.
    platform.promptDone(std::nullopt);  // Escape
    EXPECT_FALSE(std::get<bool>(call("getSuccess", "()Z")));
}

}  // namespace

TEST_F(HostOperationsTest, PreloadingTakesTheEffectsOnceAndLeavesTheMusicTracksToStream) {
    const auto folder = eng::ScratchFolder::make("orchard-scratch", "sounds");
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(folder->path() / "sound");
    // Fills the file with zero bytes, so only its name and size can tell the operation what it is.
    const auto write = [&](const char* name, std::size_t bytes) {
        std::ofstream(folder->path() / "sound" / name, std::ios::binary) << std::string(bytes, '\0');
    };
    write("click.wav", 4 * 1024);
    write("bomb.mp3", 60 * 1024);
    write("theme.wav", 700 * 1024);  // a music track
    // Small enough for an effect, but not a sound, so it must be passed over.
    write("notes.txt", 10);
    // Compressed sounds under WAV names, as the web build ships them: six
    // seconds of Ogg Vorbis is far fewer bytes than six seconds of WAV.
    const auto writeHeaded = [&](const char* name, const std::string& head, std::size_t bytes) {
        std::ofstream(folder->path() / "sound" / name, std::ios::binary) << head << std::string(bytes, '\0');
    };
    writeHeaded("lose.wav", "OggS", 10 * 1024);          // an Ogg effect
    // At 76 KB this is about a ninth of theme.wav and still music, while the 10 KB lose.wav is an
    // effect: a size limit meant for plain WAV would be too generous for compressed sound.
    writeHeaded("tune.wav", "OggS", 76 * 1024);          // an Ogg music track
    writeHeaded("jingle.wav", "ID3\x04", 70 * 1024);     // an MP3 track with its tag
    writeHeaded("chime.wav", "\xFF\xF3\x64", 9 * 1024);  // a bare MP3 frame: an effect
    eng::Resources& resources = eng::Director::get().resources();
    const std::filesystem::path oldRoot = resources.root();
    resources.setRoot(folder->path());

    // Called twice on purpose: a second round of preloading would show up as duplicates in the
    // list below.
    call("preloadEffect", "()V");
    call("preloadEffect", "()V");
    // Put back before the checks, so the shared resources no longer point at the scratch folder
    // whatever their outcome.
    resources.setRoot(oldRoot);

    // A folder may list its files in any order, so the names are sorted before comparing.
    std::sort(platform.preloaded.begin(), platform.preloaded.end());
    EXPECT_EQ(platform.preloaded,
              (std::vector<std::string>{"bomb.mp3", "chime.wav", "click.wav", "lose.wav"}));
}
