// The advisors screen's popups and purchases: the hire offer, the skill and
// magic level-up offers, their confirmations, the shortfall notices and the
// way to the shop. A purchase saves what it paid and what it bought in one
// commit, so a game cut short neither loses the payment nor grants it twice.

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "data/skill_tables.h"
#include "data/texts.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "lang/catalogue.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "screens/screen_text.h"
#include "screens/zq_skill.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"

namespace {

constexpr eng::Vec2 kTopLeft{0.0f, 1.0f};
constexpr eng::Vec2 kTopCentre{0.5f, 1.0f};
constexpr int kPopupZ = 10;
// One above kPopupZ, so the level number is drawn over the pictures that share the frame.
constexpr int kPopupNumberZ = 11;
constexpr eng::Color3 kCostColour{180, 255, 0};
constexpr screens::TextStyle kPopupStyle{26.0f, kTopCentre, eng::kWhite, {}};
constexpr screens::TextStyle kCostStyle{26.0f, kTopCentre, kCostColour, {}};
constexpr screens::TextStyle kHintStyle{13.0f, kTopCentre, eng::kWhite, {}};

void addPicture(eng::Node* frame, const char* name, eng::Vec2 anchor, eng::Vec2 designAt) {
    screens::addFrame(frame, name, anchor, designPoint(designAt.x, designAt.y), kPopupZ);
}

// The caller decides which level is meant: an offer passes the next level, a confirmation the
// level already reached.
void addLevelNumber(eng::Node* frame, int level) {
    widgets::addImageNum(frame, level, "num_ts.png", designPoint(198, 152), kTopLeft, kPopupNumberZ,
                         ZQ_Skill::kPopupNumberTag);
}

// Both prices are shown whether or not the profile can meet them; pay() does the testing once the
// player confirms.
void addCosts(eng::Node* frame, int medals, int gold) {
    screens::addText(frame, lang::trf("需要奖牌%d", medals), kCostStyle, designPoint(155, 107), kPopupZ);
    screens::addText(frame, lang::trf("需要金币%d", gold), kCostStyle, designPoint(155, 83), kPopupZ);
}

// Returns a reference into the profile rather than a copy, because raiseSkill passes it to
// ZQ_App::set as the value to change. Any `r` other than 0 means the second advisor.
const int& skillLevelOf(int r) {
    ZQ_App* app = ZQ_App::share();
    return r == 0 ? app->r0_s_l() : app->r1_s_l();
}

}  // namespace

// The guard stands before the sound, so a press while a popup is open is silent as well as without
// effect.
void ZQ_Skill::skill_add_lv(eng::ButtonItem*) {
    if (isTsOpen) return;
    widgets::tw_playEffect("sound/click.wav");
    dealTs(kSkillLevelUp);
}

void ZQ_Skill::skill_add_magic_lv(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    dealTs(kMagicLevelUp);
}

// Switches only the change-name and Back buttons; the heads and the level-up buttons are not
// touched here. A tag with no menu, or a menu with no item, is skipped.
void ZQ_Skill::setMenusTouchable(bool on) {
    for (int tag : {kChangeNameTag, kBackTag})
        if (auto* menu = childAs<eng::Menu>(tag); menu != nullptr && menu->item() != nullptr)
            menu->item()->setEnabled(on);
}

// Opens the frame, locks the name and Back buttons, then fills the frame according to `kind`.
// Every early return comes before setMenusTouchable(false), so a popup that does not open leaves
// those buttons as they were. A new kind needs its own case with at least one button, because the
// default adds nothing to the frame.
void ZQ_Skill::dealTs(int kind) {
    const ZQ_App* app = ZQ_App::share();
    // The top level has no offer: nothing opens rather than a popup without a way out.
    if (kind == kMagicLevelUp && app->m_v_l() > data::kLevelUpCount) return;
    if (kind == kSkillLevelUp && skillLevelOf(curRole) > data::kLevelUpCount) return;
    eng::Node* frame = widgets::openPopupFrame(this, isTsOpen);
    if (frame == nullptr) return;
    setMenusTouchable(false);
    auto button = [this, frame](const char* picture, eng::Vec2 designAt,
                                void (ZQ_Skill::*handler)(eng::ButtonItem*)) {
        widgets::addButton(frame,
                           {.normal = picture,
                            .position = designPoint(designAt.x, designAt.y),
                            .z = kPopupZ,
                            .tag = kPopupButtonTag},
                           bind(handler));
    };

    switch (kind) {
        case kMagicLevelUp:
            addMagicLevelUpOffer(frame);
            break;
        case kSkillLevelUp:
            addSkillLevelUpOffer(frame);
            break;
        case kShortOfMedals:
        case kShortOfGold:
            // The two shortfalls share one layout and differ only in this picture.
            addPicture(frame, kind == kShortOfMedals ? "ts_jpbz.png" : "ts_jbbz.png", kTopCentre, {155, 130});
            button("ts_true.png", {155, 70}, &ZQ_Skill::ts_close);
            button("ts_shop.png", {155, widgets::kPopupButtonY}, &ZQ_Skill::ts_shop);
            break;
        case kMagicRaised:
            addPicture(frame, "ts_magic_lv.png", kTopLeft, {95, 157});
            // The purchase is already stored when this popup opens, so the level is shown as it
            // stands, without the + 1 of the offer.
            addLevelNumber(frame, app->m_v_l());
            addPicture(frame, "ts_sjcg.png", kTopCentre, {155, 110});
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Skill::ts_close);
            break;
        case kHired:
            addPicture(frame, "ts_gycg.png", kTopCentre, {155, 110});
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Skill::ts_close);
            break;
        case kSkillRaised:
            addPicture(frame, "ts_skill_lv.png", kTopLeft, {95, 157});
            addLevelNumber(frame, skillLevelOf(curRole));
            addPicture(frame, "ts_sjcg.png", kTopCentre, {155, 115});
            // The hint tells the player to raise the magic as well, so that the skill can be cast
            // successfully.
            screens::addText(frame, lang::tr("请升级魔法值使技能能够发动成功"), kHintStyle,
                             designPoint(155, 80), kPopupZ);
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Skill::ts_close);
            break;
        case kHireAdvisor0:
        case kHireAdvisor1: {
            // The confirm button carries no advisor of its own: ts_add_role charges for and hires
            // whichever one curRole names, so it has to be set before the player can press.
            curRole = kind == kHireAdvisor0 ? 0 : 1;
            const auto r = static_cast<std::size_t>(curRole);
            button("ts_close.png", {267, 170}, &ZQ_Skill::ts_close);
            addPicture(frame, "ts_gyyb.png", kTopCentre, {155, 157});
            screens::addText(frame, lang::tr(curRole == 0 ? "男顾问" : "女顾问"), kPopupStyle,
                             designPoint(155, 133), kPopupZ);
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Skill::ts_add_role);
            addCosts(frame, data::role_need_jp[r], data::role_need_gold[r]);
            break;
        }
        default:
            break;
    }
}

// The price is read at the entry of the current level and the promised value one entry further on.
// dealTs turns the top level away first, so there is a next level to describe.
void ZQ_Skill::addMagicLevelUpOffer(eng::Node* frame) {
    const int magicLevel = ZQ_App::share()->m_v_l();
    const auto level = data::skillIndex(magicLevel);
    // The string behind c_str() is a temporary that lives only until this statement ends, so
    // addLevelUpOffer must not keep the `gain` pointer.
    addLevelUpOffer(frame, magicLevel + 1, lang::trf("数值%d", data::temp_magic_value[level + 1]).c_str(),
                    data::temp_need_jp[level], data::temp_need_gold[level], &ZQ_Skill::ts_magic_lv_up);
}

// Texts, prices and the confirm handler are all picked by curRole, so the offer shown and the
// purchase it leads to concern the same advisor.
void ZQ_Skill::addSkillLevelUpOffer(eng::Node* frame) {
    const int level = skillLevelOf(curRole);
    const auto entry = data::skillIndex(level);
    const auto& gains = curRole == 0 ? data::skill0EffectTexts : data::skill1EffectTextsPopup;
    const auto& medals = curRole == 0 ? data::skill0_need_jp : data::skill1_need_jp;
    const auto& gold = curRole == 0 ? data::skill0_need_gold : data::skill1_need_gold;
    addLevelUpOffer(frame, level + 1, lang::tr(gains[entry + 1]), medals[entry], gold[entry],
                    curRole == 0 ? &ZQ_Skill::ts_skill0_lv_up : &ZQ_Skill::ts_skill1_lv_up);
}

// `medals` and `gold` are for display only. The `confirm` handler looks the price up again in the
// same tables when pressed, so a price changed only here would not change what is charged.
void ZQ_Skill::addLevelUpOffer(eng::Node* frame, int nextLevel, const char* gain, int medals, int gold,
                               void (ZQ_Skill::*confirm)(eng::ButtonItem*)) {
    widgets::addButton(
        frame,
        {.normal = "ts_close.png", .position = designPoint(267, 170), .z = kPopupZ, .tag = kPopupButtonTag},
        bind(&ZQ_Skill::ts_close));
    addPicture(frame, "ts_next_lv.png", kTopLeft, {95, 157});
    addLevelNumber(frame, nextLevel);
    screens::addText(frame, gain, kPopupStyle, designPoint(155, 133), kPopupZ);
    widgets::addButton(frame,
                       {.normal = "ts_lvup.png",
                        .position = designPoint(155, widgets::kPopupButtonY),
                        .z = kPopupZ,
                        .tag = kPopupButtonTag},
                       bind(confirm));
    addCosts(frame, medals, gold);
}

// Counterpart of dealTs: takes the frame away and gives the name and Back buttons back.
void ZQ_Skill::ts_close(eng::ButtonItem*) {
    widgets::closePopupFrame(this, isTsOpen);
    setMenusTouchable(true);
}

void ZQ_Skill::ts_shop(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::ShopFromAdvisors);
}

// Tests both holdings before writing either, so a refusal leaves the profile untouched. With 5
// medals and 400 gold against a price of 3 and 500, the medals pass, the gold fails, kShortOfGold
// opens and both amounts stay. Callers hold a Batch around the call and must stop on false, since
// the notice has already been requested.
bool ZQ_Skill::pay(int medals, int gold) {
    ZQ_App* app = ZQ_App::share();
    if (app->j_n() < medals) {
        dealTs(kShortOfMedals);
        return false;
    }
    if (app->g_n() < gold) {
        dealTs(kShortOfGold);
        return false;
    }
    app->set(app->j_n(), app->j_n() - medals);
    app->set(app->g_n(), app->g_n() - gold);
    return true;
}

void ZQ_Skill::ts_add_role(eng::ButtonItem*) {
    isTsOpen = false;
    ZQ_App* app = ZQ_App::share();
    const auto r = static_cast<std::size_t>(curRole);
    {
        // The batch covers the payment and the hired flag, and its block closes before the screen
        // is redrawn. A failed pay() leaves the block with nothing written.
        eng::SettingsStore::Batch purchase;
        if (!pay(data::role_need_jp[r], data::role_need_gold[r])) return;
        app->set(curRole == 0 ? app->r0_o() : app->r1_o(), true);
    }
    refreshPurse();
    showPage(curRole);
    dealTs(kHired);
}

// `level` refers to the profile's own value, so `entry` is worked out before the set and the price
// is that of the old level. The closing popup reads curRole, not `r`; the two match as long as
// curRole does not change while the offer is open.
void ZQ_Skill::raiseSkill(int r) {
    const int& level = skillLevelOf(r);
    if (level > data::kLevelUpCount) return;  // the top level has nothing to buy
    const auto entry = data::skillIndex(level);
    const auto& medals = r == 0 ? data::skill0_need_jp : data::skill1_need_jp;
    const auto& gold = r == 0 ? data::skill0_need_gold : data::skill1_need_gold;
    {
        eng::SettingsStore::Batch purchase;
        if (!pay(medals[entry], gold[entry])) return;
        ZQ_App::share()->set(level, level + 1);
    }
    refreshPurse();
    refreshSkill(r);
    dealTs(kSkillRaised);
}

void ZQ_Skill::ts_skill0_lv_up(eng::ButtonItem*) {
    raiseSkill(0);
}

void ZQ_Skill::ts_skill1_lv_up(eng::ButtonItem*) {
    raiseSkill(1);
}

void ZQ_Skill::ts_magic_lv_up(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    if (app->m_v_l() > data::kLevelUpCount) return;
    const auto entry = data::skillIndex(app->m_v_l());
    {
        eng::SettingsStore::Batch purchase;
        if (!pay(data::temp_need_jp[entry], data::temp_need_gold[entry])) return;
        app->set(app->m_v_l(), app->m_v_l() + 1);
        // Has to follow the line above, because m_v_l() must already give the new level. Going
        // from 2 to 3, the lookup uses skillIndex(3); in the opposite order the old level's
        // capacity would be stored again.
        app->set(app->m_v(), data::temp_magic_value[data::skillIndex(app->m_v_l())]);
    }
    refreshPurse();
    widgets::setNumberByTag(this, kMagicLevelTag, app->m_v_l());
    widgets::setNumberByTag(this, kMagicValueTag, app->m_v());
    // The level just bought may be the top one; the button then goes, as dealTs would refuse its
    // offer.
    if (app->m_v_l() > data::kLevelUpCount) widgets::setVisibleByTag(this, kMagicUpTag, false);
    dealTs(kMagicRaised);
}
