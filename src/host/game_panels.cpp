/*
 * Draws a modal question or name prompt over the running scene and reports the outcome through a
 * call-back. The two show functions wrap the caller's function, build a Panel and pass it to open,
 * which cancels an older panel and adds the new one to the scene. On entering, the panel takes
 * over touches, keys and, for a name, text input. Buttons, keys and outside taps all lead to
 * finish, while a panel whose screen goes away answers from onExit; finished_ keeps the call-back
 * to one run at most.
 */
#include "host/game_panels.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "engine/core/text_input.h"
#include "lang/catalogue.h"

namespace host {

namespace {

constexpr const char* kSheet = "ts_img.plist";
constexpr const char* kFont = "Courier-Bold";
/// Above every screen's own popups (10000) and banners (99999).
constexpr int kPanelZ = 1 << 20;
/// Before the buttons of the screen under it (menus come at -128).
constexpr int kPanelTouchPriority = eng::kMenuTouchPriority * 8;
constexpr eng::Color3 kTitleColour{255, 240, 200};
constexpr eng::Color3 kPriceColour{255, 222, 48};
constexpr eng::Color3 kNoteColour{200, 190, 170};
constexpr eng::Color3 kRefusedColour{255, 110, 90};
constexpr eng::Color3 kPressedGrey{150, 150, 150};

/// The tallest phone shape the board picture is drawn for: taller windows keep its pitch.
constexpr float kTallestDrawnRatio = 16.0f / 9.0f;

/// Characters of UTF-8 `text` (lead bytes).
int characters(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx and are not counted: 确定 is six bytes with two lead
    // bytes, so it counts as 2.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

/// `text` without its last character.
void eraseLast(std::string& text) {
    // Pops continuation bytes until a lead byte has gone too. "a确" loses three bytes and leaves
    // "a"; an empty text stays empty.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

/// The first `count` characters of `text`.
std::string firstCharacters(std::string_view text, int count) {
    std::size_t end = 0;
    int seen = 0;
    while (end < text.size()) {
        // Stops at the lead byte of the first character too many, so no character is cut in half.
        // For "a确b" and a count of 2 it stops at "b", with end at 4.
        const auto c = static_cast<unsigned char>(text[end]);
        if ((c & 0xC0) != 0x80 && seen++ == count) break;
        ++end;
    }
    return std::string(text.substr(0, end));
}

/// Line breaks and other control characters have no place in a name.
std::string withoutControls(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: the bytes of Chinese characters would be negative
    // there, fall below 0x20 and be dropped.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
    return out;
}

class Panel;
// The open panel, borrowed from the scene that owns it. A panel clears it only while it still
// points to itself, so a closing panel cannot wipe out a newer one.
Panel* current = nullptr;

// Must be held by a shared_ptr, since finish calls shared_from_this, and must be built before it
// enters a scene, since onEnter reads the field box.
class Panel final : public eng::Layer, public eng::TextInputReceiver {
  public:
    using Finish = std::function<void(bool confirmed, const std::string& value)>;

    Panel(bool withField, Finish finish) : withField_(withField), finish_(std::move(finish)) {}
    // A scene torn down whole (the director reset) frees its panel without its exit.
    ~Panel() override {
        if (current == this) current = nullptr;
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void build(const std::string& title, const std::string& message, const std::string& detail,
               const std::string& initial) {
        eng::Director& director = eng::Director::get();
        director.frames().addSheet(kSheet);
        const eng::Size win = director.winSize();
        setContentSize(win);
        const float u = win.width / 320.0f;
        // Vertical distances follow a 480-high picture. A 640×960 window gives v = 2; at 640×1280
        // the height is capped near 1138, so v is about 2.37 and not 2.67. A window wider than
        // high uses its full height.
        const float tall =
            win.width > win.height ? win.height : std::min(win.height, win.width * kTallestDrawnRatio);
        const float v = tall / 480.0f;
        const float text = win.width / 640.0f;  // label sizes are given for the 640-wide phone
        const eng::Vec2 centre{win.width / 2.0f, win.height / 2.0f};

        addChild(eng::ColorLayer::create({0, 0, 0, 150}, win), 0);
        auto board = eng::Sprite::withFrame("ts_kuang.png");
        board->setAnchorPoint({0.5f, 0.5f});
        board->setPosition(centre);
        board->setScaleY(v / 2.0f);  // as every popup's board: drawn at twice its height
        board_ = addChild(std::move(board), 1, kPanelBoardTag);

        // Places a centred line y units above the middle of the window, or below it when y is
        // negative, so the lines keep their places on the board at any height.
        const auto label = [&](const std::string& s, float size, eng::Color3 colour, float y, int tag) {
            auto l = eng::TextLabel::create(s, kFont, size * text);
            l->setColor(colour);
            l->setPosition(centre.x, centre.y + y * v);
            return addChild(std::move(l), 2, tag);
        };
        label(title, 30, kTitleColour, 68, 0);
        if (withField_) {
            auto box = eng::Sprite::withFrame("ts_input.png");
            box->setPosition(centre.x, centre.y + 22 * v);
            fieldBox_ = addChild(std::move(box), 2, 0);
            field_ = label("", 30, eng::kWhite, 22, kPanelFieldTag);
            caret_ = label("|", 30, eng::kWhite, 22, 0);
            // Half a second shown, half a second hidden, for as long as the panel lives.
            caret_->runAction(eng::act::repeatForever(eng::act::seq(
                eng::act::delay(0.5f), eng::act::hide(), eng::act::delay(0.5f), eng::act::show())));
            word_ = label(lang::trf("最多%d个字", kNameLimit), 22, kNoteColour, -18, kPanelWordTag);
            // The initial name passes the same filter and limit as typed text, so value_ starts
            // within kNameLimit.
            value_ = firstCharacters(withoutControls(initial), kNameLimit);
            showValue();
        } else {
            label(message, 32, eng::kWhite, 30, kPanelMessageTag);
            label(detail, 26, kPriceColour, -4, kPanelDetailTag);
        }
        // In a 640×960 window the buttons sit at (196, 356) and (444, 356). They may capture this
        // plainly because they are the panel's own children.
        button("ts_true.png", {centre.x - 62 * u, centre.y - 62 * v}, kPanelOkTag, [this] { confirm(); });
        button("ts_cancel.png", {centre.x + 62 * u, centre.y - 62 * v}, kPanelCancelTag,
               [this] { finish(false); });
    }

    void onEnter() override {
        eng::Layer::onEnter();
        registerTouches(kPanelTouchPriority, true);
        eng::Director::get().keys().setModal(this);
        if (withField_ && fieldBox_ != nullptr) {
            // The box's world position depends on the nodes above it, so it is worked out here,
            // once the panel is in the scene, and not in build.
            const eng::Size s = fieldBox_->contentSize();
            const eng::Vec2 low = fieldBox_->convertToWorldSpace({0, 0});
            eng::TextInput::shared().begin(this, {low.x, low.y, s.width, s.height});
        }
    }

    // Runs both when finish removes the panel and when the screen itself leaves; only in the
    // second case is finished_ still false and an answer due.
    void onExit() override {
        eng::TextInput::shared().end(this);
        eng::Director::get().keys().clearModal(this);
        if (current == this) current = nullptr;
        // The screen went away under the panel: its question goes unanswered.
        if (!finished_) answer(false);
        eng::Layer::onExit();
    }

    // ---- touches: the dim layer takes them all; a tap outside the board cancels.
    bool onTouchBegan(const eng::Touch& t) override {
        startedOutside_ = !onBoard(t.location);
        return true;
    }
    void onTouchEnded(const eng::Touch& t) override {
        // Both ends of the touch must lie outside: a finger that slides off the board, or onto it,
        // cancels nothing.
        if (startedOutside_ && !onBoard(t.location)) finish(false);
    }
    void onTouchCancelled(const eng::Touch&) override {}

    // ---- keys: Back cancels; nothing reaches the screen under the panel.
    void keyBackClicked() override { finish(false); }
    void keyBackNavigated() override { finish(false); }
    void keyMenuClicked() override {}

    // ---- text
    void textInserted(std::string_view utf8) override {
        // Inserted text replaces whatever the IME was composing, so the composition must go or it
        // would show twice.
        composition_.clear();
        const std::string typed = withoutControls(utf8);
        // With 10 characters held and 5 typed, room is 2: the first two are kept and the refusal
        // shows. Typing 2 or fewer keeps them all and brings the plain reminder back.
        const int room = kNameLimit - characters(value_);
        if (characters(typed) > room) {
            value_ += firstCharacters(typed, std::max(0, room));
            say(lang::trf("名字最多%d个字", kNameLimit), kRefusedColour);
        } else {
            value_ += typed;
            say(lang::trf("最多%d个字", kNameLimit), kNoteColour);
        }
        showValue();
    }
    void textComposing(std::string_view utf8) override {
        // Composed text is only displayed: it is not counted against the limit and never reaches
        // value_ from here.
        composition_ = withoutControls(utf8);
        showValue();
    }
    void textErased() override {
        if (!composition_.empty()) return;  // the IME erases inside its composition itself
        eraseLast(value_);
        say(lang::trf("最多%d个字", kNameLimit), kNoteColour);
        showValue();
    }
    void textConfirmed() override { confirm(); }
    void textCancelled() override { finish(false); }

  private:
    void button(const char* frame, eng::Vec2 at, int tag, std::function<void()> pressed) {
        auto normal = eng::Sprite::withFrame(frame);
        auto down = eng::Sprite::withFrame(frame);
        down->setColor(kPressedGrey);
        auto item = eng::ButtonItem::create(std::move(normal), std::move(down),
                                            [pressed = std::move(pressed)](eng::ButtonItem*) { pressed(); });
        // The item is moved into the menu next, so a plain pointer is kept for setting its tag.
        eng::ButtonItem* raw = item.get();
        auto menu = eng::Menu::create(std::move(item));
        raw->setTag(tag);
        menu->setPosition(at);
        // With menus at -128 the panel listens at -1024 and its buttons at -1025. At the panel's
        // own priority or later, the dim layer could take their touches first.
        menu->registerTouches(kPanelTouchPriority - 1, true);  // before the panel's own dim layer
        addChild(std::move(menu), 3, tag);
    }

    bool onBoard(eng::Vec2 p) const {
        if (board_ == nullptr) return false;
        const eng::Size s = board_->contentSize();
        const eng::Vec2 low = board_->convertToWorldSpace({0, 0});
        const eng::Vec2 high = board_->convertToWorldSpace({s.width, s.height});
        // Taking minimum and absolute difference gives a proper rectangle even if the transform
        // swaps the two corners.
        return eng::Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                         std::abs(high.y - low.y)}
            .contains(p);
    }

    void say(const std::string& word, eng::Color3 colour) {
        // The yes/no panel has no such line.
        if (word_ == nullptr) return;
        word_->setString(word);
        word_->setColor(colour);
    }

    void showValue() {
        if (field_ == nullptr) return;
        // The text must be set before the caret is placed, since the caret uses the label's new
        // width. A label at x = 320 that is 100 wide puts it at 320 + 50 + 2 = 372.
        field_->setString(value_ + composition_);
        if (caret_ != nullptr)
            caret_->setPosition(field_->position().x + field_->contentSize().width / 2.0f + 2.0f,
                                field_->position().y);
    }

    // The OK button and Enter both come here. A refused name leaves finished_ unset, so the panel
    // stays open and the player can try again.
    void confirm() {
        if (!withField_) {
            finish(true);
            return;
        }
        if (!composition_.empty()) return;  // Enter ends the IME's composition first
        if (value_.empty()) {
            say(lang::tr("名字不能为空"), kRefusedColour);
            return;
        }
        finish(true);
    }

    // The way out for every answer given on the panel itself. A second call does nothing, so a key
    // and a tap in the same frame give one answer.
    void finish(bool confirmed) {
        if (finished_) return;
        // Set before the removal below, which can run onExit; otherwise onExit would answer false
        // first.
        finished_ = true;
        eng::logf("host: the panel is answered: %s", confirmed ? "yes" : "no");
        eng::TextInput::shared().end(this);
        eng::Director::get().keys().clearModal(this);
        // Cleared before the call-back, so that a panel opened from it does not find this one and
        // try to cancel it.
        if (current == this) current = nullptr;
        // Removed at once: the call-back may open the next panel. Removal inside
        // a touch or key call-back is safe: the dispatchers hold the node meanwhile.
        const auto keep = shared_from_this();
        // Call-back and value move into locals, because the call-back runs last, when the panel
        // has already left the scene.
        Finish done = std::move(finish_);
        const std::string value = value_;
        removeFromParent(true);
        if (done) done(confirmed, value);
    }

    // Used by onExit only. It removes nothing, since the panel is already on its way out, and sets
    // finished_ first so that a later finish has no effect.
    void answer(bool confirmed) {
        finished_ = true;
        Finish done = std::move(finish_);
        if (done) done(confirmed, value_);
    }

    bool withField_;
    Finish finish_;
    bool finished_ = false;
    bool startedOutside_ = false;
    // These pointers are borrowed from the panel's children. On a yes/no panel all but board_ stay
    // null, which is why say and showValue test them.
    eng::Node* board_ = nullptr;
    eng::Node* fieldBox_ = nullptr;
    eng::TextLabel* field_ = nullptr;
    eng::Node* caret_ = nullptr;
    eng::TextLabel* word_ = nullptr;
    // The accepted name alone; this is what the call-back receives. The field shows it followed by
    // composition_.
    std::string value_;
    std::string composition_;
};

// Takes a panel that is already built and not yet in a scene.
void open(std::shared_ptr<Panel> panel) {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (current != nullptr) current->keyBackClicked();  // one panel at a time: the older one is cancelled
    if (scene == nullptr) {
        eng::logLine("host: no screen to show the panel on; it is cancelled");
        // Works without a scene too: finish then closes a panel that was never shown, and the
        // caller still hears its refusal.
        panel->keyBackClicked();
        return;
    }
    // Noted before the move below, which leaves panel empty.
    current = panel.get();
    scene->addChild(std::move(panel), kPanelZ);
    eng::logLine("host: a panel asks over the screen");
}

}  // namespace

void showQuestionPanel(const Question& question, std::function<void(bool)> answered) {
    auto panel =
        std::make_shared<Panel>(false, [answered = std::move(answered)](bool yes, const std::string&) {
            if (answered) answered(yes);
        });
    // Must come before open, because entering the scene relies on the finished layout.
    panel->build(question.title, question.message, question.detail, {});
    open(std::move(panel));
}

void showNamePanel(const std::string& title, const std::string& initial,
                   std::function<void(std::optional<std::string>)> done) {
    // Turns the panel's yes and name into one optional, so a cancelled prompt is told apart from
    // any name.
    auto panel = std::make_shared<Panel>(true, [done = std::move(done)](bool yes, const std::string& name) {
        if (!done) return;
        if (yes)
            done(name);
        else
            done(std::nullopt);
    });
    panel->build(title, {}, {}, initial);
    open(std::move(panel));
}

eng::Node* openPanel() {
    // Valid only until the panel closes; callers should ask again and not keep it.
    return current;
}

}  // namespace host
