// The advisors screen's build, its page rule, its ways out and the name
// change. Popups and purchases are in zq_skill_popups.cpp.

#include "screens/zq_skill.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "data/skill_tables.h"
#include "data/texts.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "lang/catalogue.h"
#include "profile/zq_app.h"
#include "screens/name_display.h"
#include "screens/screen_art.h"
#include "screens/screen_text.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"

namespace {

constexpr eng::Vec2 kLeftMiddle{0.0f, 0.5f};
constexpr int kButtonZ = 10;
constexpr int kNumberZ = 11;
constexpr float kStepInterval = 0.03f;

/// The name field: one line from x 94 up to the rename button, 124 design
/// points; a longer name is drawn smaller, down to half its size.
constexpr screens::TextStyle kNameStyle{30.0f, kLeftMiddle};
constexpr float kNameFieldWidth = 124.0f;
constexpr float kSmallestNameScale = 0.5f;
constexpr screens::TextStyle kSkillStyle{24.0f, kLeftMiddle};
// Anchored at its top left corner, so the position given for a description is where its first line
// starts.
constexpr screens::TextStyle kDescriptionStyle{24.0f, {0.0f, 1.0f}, eng::kWhite, {160.0f, 320.0f}};

/// Where the heads of advisor 0 and 1 sit.
constexpr float kHeadX[] = {206.0f, 262.0f};

// Takes a position already converted by designPoint. The parent owns the sprite after addChild;
// the returned pointer is only for further settings.
eng::Sprite* addFrame(eng::Node* parent, const std::string& frame, eng::Vec2 anchor, eng::Vec2 position,
                      int z = 0, int tag = eng::kNoTag, bool visible = true) {
    auto sprite = eng::Sprite::withFrame(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setVisible(visible);
    return parent->addChild(std::move(sprite), z, tag);
}

// `r` must be 0 or 1 and is not checked here. The helpers below treat whatever is not 0 as advisor
// 1.
const ZQ_Skill::AdvisorTags& tagsOf(int r) {
    return ZQ_Skill::kAdvisorTags[static_cast<std::size_t>(r)];
}

bool hired(int r) {
    const ZQ_App* app = ZQ_App::share();
    return r == 0 ? app->r0_o() : app->r1_o();
}

int skillLevel(int r) {
    const ZQ_App* app = ZQ_App::share();
    return r == 0 ? app->r0_s_l() : app->r1_s_l();
}

// The level is printed as stored, while the cost is looked up through data::skillIndex. effectText
// uses the same index, so both lines of the skill describe one level.
std::string levelText(int r) {
    const int level = skillLevel(r);
    const auto& cost = r == 0 ? data::skill0_need_magic : data::skill1_need_magic;
    return lang::trf(r == 0 ? "闪电:等级%d 消耗魔法:%d" : "轮回:等级%d 消耗魔法:%d", level,
                     cost[data::skillIndex(level)]);
}

const char* effectText(int r) {
    const auto& texts = r == 0 ? data::skill0EffectTexts : data::skill1EffectTexts;
    return lang::tr(texts[data::skillIndex(skillLevel(r))]);
}

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Skill::scene() {
    return sceneOf<ZQ_Skill>();
}

std::shared_ptr<ZQ_Skill> ZQ_Skill::createNode() {
    return createNodeOf<ZQ_Skill>();
}

// Builds the screen from the back forward. The advisors' nodes are created hidden, so showPage has
// to come after them: it finds them by tag and turns on those of page 0.
bool ZQ_Skill::initRes() {
    isTsOpen = false;
    curRole = 0;
    if (!initScreen()) return false;
    // Has to precede the sprites made from frame names, which addFrame looks up by name alone.
    eng::Director::get().frames().addSheet("img_ui5.plist");

    screens::addMenuBackground(this);
    auto panel = eng::Sprite::withFile("skill_bg.png");
    // Hung by its top edge, so the vertical stretch below moves only the lower edge and the top
    // stays at design height 467.
    panel->setAnchorPoint({0.5f, 1.0f});
    panel->setPosition(designPoint(160, 467));
    // The panel is drawn at twice the design size and stretched to the window's height.
    panel->setScaleY(windowAspectRatio() == kRatioTall ? 1.18f
                                                       : winSize().height / kDesignFrame.height / 2.0f);
    addChild(std::move(panel), 0);

    addPurse();
    addMagic();
    for (int r = 0; r < data::kAdvisorCount; ++r) addAdvisor(r);
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 23),
                        .z = kButtonZ,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Skill::skill_back));
    showPage(0);
    widgets::initTsLayer(this);
    return true;
}

void ZQ_Skill::addPurse() {
    ZQ_App* app = ZQ_App::share();
    addFrame(this, "skill0.png", kLeftMiddle, designPoint(33, 389));
    // placeholder keeps the name as the profile has it; what the label shows is derived from it by
    // showName. The label is created empty and must be in nameField_ before that call, which does
    // nothing without it.
    placeholder = app->name();
    nameField_ = screens::addText(this, "", kNameStyle, designPoint(94, 389), kButtonZ, kNameFieldTag);
    showName();
    widgets::addButton(this,
                       {.normal = "change_name.png",
                        .pressed = "change_name_sel.png",
                        .position = designPoint(250, 385),
                        .z = kButtonZ,
                        .tag = kChangeNameTag},
                       bind(&ZQ_Skill::change_name));

    addFrame(this, "skill2.png", kLeftMiddle, designPoint(34, 356));
    // The tags on the medal and gold numbers are how refreshPurse finds them after a purchase.
    widgets::addImageNum(this, app->j_n(), "num_skill.png", designPoint(84, 356), kLeftMiddle, kNumberZ,
                         kMedalsTag);
    addFrame(this, "skill1.png", kLeftMiddle, designPoint(165, 356));
    widgets::addImageNum(this, app->g_n(), "num_skill.png", designPoint(215, 356), kLeftMiddle, kNumberZ,
                         kGoldTag);
}

void ZQ_Skill::addMagic() {
    ZQ_App* app = ZQ_App::share();
    auto caption = eng::Sprite::withFile("skill_magic0.png");
    caption->setAnchorPoint(kLeftMiddle);
    caption->setPosition(designPoint(34, 325));
    addChild(std::move(caption), 0);
    addFrame(this, "skill_magic1.png", kLeftMiddle, designPoint(115, 325));
    widgets::addImageNum(this, app->m_v_l(), "num_magic_lv.png", designPoint(141, 325), kLeftMiddle, kNumberZ,
                         kMagicLevelTag);
    widgets::addImageNum(this, app->m_v(), "num_skill.png", designPoint(170, 325), kLeftMiddle, kNumberZ,
                         kMagicValueTag);
    // A level equal to kLevelUpCount can still be raised once, so the highest level is one above
    // that constant. The advisors' skills follow the same rule in applyPage and refreshSkill.
    if (app->m_v_l() > data::kLevelUpCount) return;  // nothing more to raise
    eng::Menu* raise = widgets::addButton(this,
                                          {.normal = "btn_add.png",
                                           .pressed = "btn_add_sel.png",
                                           .position = designPoint(254, 325),
                                           .z = kButtonZ,
                                           .tag = kMagicUpTag},
                                          bind(&ZQ_Skill::skill_add_magic_lv));
    // A pulse without end: 0.1 s up to 1.2 times the size, then 1 s back to normal.
    raise->item()->runAction(
        eng::act::repeatForever(eng::act::seq(eng::act::scaleTo(0.1f, 1.2f), eng::act::scaleTo(1.0f, 1.0f))));
}

// Creates every node of one advisor in all its states, hidden. Which of them show is decided in
// applyPage alone, so a node added here needs a tag and a line there.
void ZQ_Skill::addAdvisor(int r) {
    const AdvisorTags& tags = tagsOf(r);
    // One handler serves all four heads and the large picture, so a press means the same in
    // whichever state the advisor is drawn.
    const auto press = r == 0 ? bind(&ZQ_Skill::skill_add_role0) : bind(&ZQ_Skill::skill_add_role1);
    const eng::Vec2 head = designPoint(kHeadX[r], 274);
    const std::string n = std::to_string(r);
    // Four heads lie on the same spot, one for each mix of hired or not and selected or not.
    // applyPage shows exactly one of them.
    widgets::addButton(this,
                       {.normal = "skill_sp" + n + "_h1.png",
                        .position = head,
                        .z = kButtonZ,
                        .tag = tags.headHiredSelected,
                        .visible = false},
                       press);
    widgets::addButton(this,
                       {.normal = "skill_sp" + n + "_h0.png",
                        .position = head,
                        .z = kButtonZ,
                        .tag = tags.headHired,
                        .visible = false},
                       press);
    widgets::addButton(
        this,
        {.normal = "skill_h0.png", .position = head, .z = kButtonZ, .tag = tags.headFree, .visible = false},
        press);
    widgets::addButton(this,
                       {.normal = "skill_h1.png",
                        .position = head,
                        .z = kButtonZ,
                        .tag = tags.headFreeSelected,
                        .visible = false},
                       press);
    // The large picture of an advisor not hired is a button, so pressing it offers the hire too.
    // The hired picture below stands on the same corner as a plain sprite.
    widgets::addButton(this,
                       {.normal = "skill_sp" + n + "_no.png",
                        .position = designPoint(30, 105),
                        .z = kButtonZ,
                        .tag = tags.pictureFree,
                        .visible = false,
                        .anchor = eng::Vec2{0.0f, 0.0f}},
                       press);
    addFrame(this, "skill_sp" + n + ".png", {0.0f, 0.0f}, designPoint(30, 105), kButtonZ, tags.picture,
             false);
    addFrame(this, "skill_icon" + n + ".png", {0.5f, 0.5f}, designPoint(52, 80), kButtonZ, tags.icon, false);
    screens::addText(this, levelText(r), kSkillStyle, designPoint(86, 88), kButtonZ, tags.levelText)
        ->setVisible(false);
    screens::addText(this, effectText(r), kSkillStyle, designPoint(86, 71), kButtonZ, tags.effectText)
        ->setVisible(false);
    // Both advisors' buttons call the same handler, which is not told `r` the way the heads'
    // handlers are.
    widgets::addButton(this,
                       {.normal = "btn_add.png",
                        .pressed = "btn_add_sel.png",
                        .position = designPoint(272, 81),
                        .z = kButtonZ,
                        .tag = tags.levelUp,
                        .visible = false},
                       bind(&ZQ_Skill::skill_add_lv));
    screens::addText(this, lang::tr(data::advisorDescriptions[static_cast<std::size_t>(r)]),
                     kDescriptionStyle, designPoint(195, 240), kButtonZ, tags.description)
        ->setVisible(false);
}

// Sets every node of advisor `r` from three facts: page shown, hired, level still raisable. The
// profile is read anew, so a repeated call picks up a hire. Example: a shown advisor not yet hired
// gets the selected free head, the free picture and the description; one whose page is not shown
// keeps just a head.
void ZQ_Skill::applyPage(int r, bool shown) {
    const AdvisorTags& tags = tagsOf(r);
    const bool isHired = hired(r);
    const bool canRaise = skillLevel(r) <= data::kLevelUpCount;
    auto show = [this](int tag, bool visible) { widgets::setVisibleByTag(this, tag, visible); };
    show(tags.headHiredSelected, shown && isHired);
    show(tags.headHired, !shown && isHired);
    show(tags.headFree, !shown && !isHired);
    show(tags.headFreeSelected, shown && !isHired);
    show(tags.pictureFree, shown && !isHired);
    show(tags.picture, shown && isHired);
    show(tags.icon, shown && isHired);
    show(tags.levelText, shown && isHired);
    show(tags.effectText, shown && isHired);
    show(tags.levelUp, shown && isHired && canRaise);
    show(tags.description, shown);
}

// The other advisor is 1 - r, which works for exactly two of them. curRole is what pressAdvisor
// compares with to tell a first press from a second.
void ZQ_Skill::showPage(int r) {
    applyPage(r, true);
    applyPage(1 - r, false);
    curRole = r;
}

// Rewrites the two skill lines from the profile. It can hide the level-up button at the highest
// level but never shows it, so it may run for the advisor whose page is hidden.
void ZQ_Skill::refreshSkill(int r) {
    const AdvisorTags& tags = tagsOf(r);
    if (auto* label = childAs<eng::TextLabel>(tags.levelText)) label->setString(levelText(r));
    if (auto* label = childAs<eng::TextLabel>(tags.effectText)) label->setString(effectText(r));
    if (skillLevel(r) > data::kLevelUpCount) widgets::setVisibleByTag(this, tags.levelUp, false);
}

void ZQ_Skill::refreshPurse() {
    const ZQ_App* app = ZQ_App::share();
    widgets::setNumberByTag(this, kMedalsTag, app->j_n());
    widgets::setNumberByTag(this, kGoldTag, app->g_n());
}

// Polling for a new name begins only when the transition to this screen has ended.
void ZQ_Skill::onEnterTransitionDidFinish() {
    schedule(
        "updateGame", [this] { updateGame(); }, kStepInterval);
    eng::Layer::onEnterTransitionDidFinish();
}

// For an advisor not hired, the first press turns to its page and the next opens the hire popup.
// Page 0 shows from the start, so advisor 0 offers the hire at the first press.
void ZQ_Skill::pressAdvisor(int r) {
    if (isTsOpen) return;
    // An advisor not hired offers the hire once its page shows.
    if (!hired(r) && curRole == r) {
        dealTs(r == 0 ? kHireAdvisor0 : kHireAdvisor1);
        return;
    }
    showPage(r);
}

void ZQ_Skill::skill_add_role0(eng::ButtonItem*) {
    pressAdvisor(0);
}

void ZQ_Skill::skill_add_role1(eng::ButtonItem*) {
    pressAdvisor(1);
}

void ZQ_Skill::skill_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    if (openedAs() == ScreenId::AdvisorsFromStory) {
        changeScene(ScreenId::Story);
    } else if (openedAs() == ScreenId::AdvisorsFromResult) {
        changeScene(ScreenId::LevelMap);
    } else {
        // Any other way of opening the screen leads back to the hub.
        changeScene(ScreenId::Hub);
    }
}

// Only hands the current name to the host. The new one is not returned here; updateGame picks it
// up in a later step.
void ZQ_Skill::change_name(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    host::HostBridge::shared().call(host::kEngineClass, "keyInput", "(Ljava/lang/String;)V", {app->name()},
                                    true);
}

// Asks the host at every step whether a name was entered. No answer, or one that is not a bool,
// counts as no.
void ZQ_Skill::updateGame() {
    host::HostBridge& bridge = host::HostBridge::shared();
    const auto entered = bridge.call(host::kEngineClass, "getSuccess", "()Z", {}, false);
    // The pointer looks into `entered`, so the answer has to stay in a named local while it is
    // read; the same goes for `name` below.
    const bool* ready = entered ? std::get_if<bool>(&*entered) : nullptr;
    if (ready == nullptr || !*ready) return;
    eng::logLine("......is_show.......");
    bridge.call(host::kEngineClass, "setGetName", "()V", {}, false);
    const auto name = bridge.call(host::kEngineClass, "getName", "()Ljava/lang/String;", {}, false);
    const std::string* bytes = name ? std::get_if<std::string>(&*name) : nullptr;
    // An answer that is missing or not text is passed on as an empty name.
    takeName(bytes != nullptr ? *bytes : std::string());
}

void ZQ_Skill::showName() {
    if (nameField_ == nullptr) return;
    nameField_->setString(screens::shownName(screens::nameToShow(placeholder)));
    // The difference of two converted points turns the field's width into window units, and any
    // offset designPoint adds cancels out.
    const float room = designPoint(94 + kNameFieldWidth, 0).x - designPoint(94, 0).x;
    const float width = nameField_->contentSize().width;
    // With room for 124, a name 155 wide is drawn at 0.8. One 310 wide would need 0.4 but stops at
    // 0.5 and runs past the field. The 1.0 restores full size when a short name follows a long
    // one.
    nameField_->setScale(width > room ? std::max(room / width, kSmallestNameScale) : 1.0f);
}

// placeholder is set first because showName draws from it.
void ZQ_Skill::takeName(const std::string& bytes) {
    // The field holds C text: the name ends at its first NUL. Everything
    // before it is kept byte for byte, valid UTF-8 or not.
    placeholder = std::string(bytes.c_str());
    showName();
    ZQ_App* app = ZQ_App::share();
    // The profile gets the name as entered, not the form showName derives for display.
    app->set(app->name(), placeholder);
}

// With a popup open, the first Back closes it and the next one leaves the screen. skill_back
// ignores its sender, so null will do.
void ZQ_Skill::keyBackNavigated() {
    if (isTsOpen)
        ts_close(nullptr);
    else
        skill_back(nullptr);
}
