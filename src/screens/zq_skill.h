#pragma once
// The advisors screen, where gold and medals are spent: hiring the two
// advisors, raising each one's skill and the magic level (the capacity of
// magic in play), and changing the player's name through the host's text
// dialog. One advisor's page shows at a time; their heads switch pages.
// Every purchase tests the medals first, then the gold, and is saved as one
// commit together with what it paid.

#include <array>
#include <memory>
#include <string>

#include "ui/zq_screen.h"

namespace eng {
class TextLabel;
}

class ZQ_Skill : public ZQ_Screen {
  public:
    /// Tags of the screen's own nodes.
    static constexpr int kChangeNameTag = 50;
    static constexpr int kNameFieldTag = 51;
    static constexpr int kMagicUpTag = 60;
    static constexpr int kBackTag = 61;
    static constexpr int kMedalsTag = 500;
    static constexpr int kGoldTag = 501;
    static constexpr int kMagicLevelTag = 502;
    static constexpr int kMagicValueTag = 503;
    /// Inside the popup frame: every button, and the level number.
    static constexpr int kPopupButtonTag = 10;
    static constexpr int kPopupNumberTag = 1;

    /// The nodes of one advisor's page, by tag.
    struct AdvisorTags {
        int headHiredSelected, headHired, headFree, headFreeSelected;
        int pictureFree, picture, icon, levelText, effectText, levelUp, description;
    };
    static constexpr std::array<AdvisorTags, 2> kAdvisorTags = {{
        {21, 22, 230, 231, 232, 24, 25, 26, 27, 28, 29},
        {31, 32, 330, 331, 332, 34, 35, 36, 37, 38, 39},
    }};

    /// Popup kinds of dealTs.
    enum Popup {
        kMagicLevelUp = 0,
        kShortOfMedals = 1,
        kShortOfGold = 2,
        kMagicRaised = 3,
        kHired = 4,
        kSkillRaised = 5,
        kSkillLevelUp = 20,
        kHireAdvisor0 = 10,
        kHireAdvisor1 = 11,
    };

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Skill> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;
    void onEnterTransitionDidFinish() override;
    /// Every 0.03 s: takes a name the host's dialog has finished.
    void updateGame();

    void skill_add_role0(eng::ButtonItem* sender);
    void skill_add_role1(eng::ButtonItem* sender);
    void skill_add_lv(eng::ButtonItem* sender);
    void skill_add_magic_lv(eng::ButtonItem* sender);
    void change_name(eng::ButtonItem* sender);
    void skill_back(eng::ButtonItem* sender);
    void ts_magic_lv_up(eng::ButtonItem* sender);
    void ts_skill0_lv_up(eng::ButtonItem* sender);
    void ts_skill1_lv_up(eng::ButtonItem* sender);
    void ts_add_role(eng::ButtonItem* sender);
    void ts_close(eng::ButtonItem* sender);
    void ts_shop(eng::ButtonItem* sender);

    /// Opens popup `kind` (see Popup).
    void dealTs(int kind);
    /// Shows advisor `r`'s page and the other advisor's head only.
    void showPage(int r);

    /// The advisor whose page shows, 0 or 1.
    int curRole = 0;
    /// True while a popup shows.
    bool isTsOpen = false;
    /// What the name field holds (the name it was built with or last given).
    std::string placeholder;

  private:
    void addPurse();
    void addMagic();
    void addAdvisor(int r);
    /// Applies advisor `r`'s shown set (or, when not `shown`, its other set).
    void applyPage(int r, bool shown);
    /// Rewrites advisor `r`'s level and effect texts and its level-up button.
    void refreshSkill(int r);
    void refreshPurse();
    /// A press on advisor `r`'s head or picture.
    void pressAdvisor(int r);
    void setMenusTouchable(bool on);
    /// The magic's and the current advisor's skill's next level, at their price.
    void addMagicLevelUpOffer(eng::Node* frame);
    void addSkillLevelUpOffer(eng::Node* frame);
    void addLevelUpOffer(eng::Node* frame, int nextLevel, const char* gain, int medals, int gold,
                         void (ZQ_Skill::*confirm)(eng::ButtonItem*));
    /// Takes `medals` and `gold` when the profile holds both; otherwise opens
    /// the popup of the first shortfall and takes nothing.
    bool pay(int medals, int gold);
    /// Raises advisor `r`'s skill by one level.
    void raiseSkill(int r);
    /// Draws `placeholder` in the name field, smaller when it is long.
    void showName();
    /// Puts a name the host handed over into the field and the profile.
    void takeName(const std::string& bytes);

    eng::TextLabel* nameField_ = nullptr;
};
