#pragma once
// The story before every level: the hero's caption for the profile's
// curLevel and a random playing tip, with buttons to start the level, to the
// advisors (while anything is left to buy there) and back to the level map.
// After the last level it tells the ending instead, with Back only; leaving
// the ending puts the story back to the levels.

#include <memory>

#include "ui/zq_screen.h"

class ZQ_Story : public ZQ_Screen {
  public:
    /// Tags: start and Back share theirs; the to-advisors button has its own.
    static constexpr int kStartTag = 11;
    static constexpr int kBackTag = 11;
    static constexpr int kAdvisorsTag = 1234;
    /// Above this, a level (magic, skill) has nothing more to buy.
    static constexpr int kTopBuyableLevel = 5;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Story> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    void story_ok(eng::ButtonItem* sender);
    void story_to_skill(eng::ButtonItem* sender);
    void story_back(eng::ButtonItem* sender);

    /// Whether the advisors screen still has something to sell this profile.
    [[nodiscard]] static bool advisorsHaveMore();
    /// True when the screen was opened to tell the ending after the last level.
    [[nodiscard]] bool tellsTheEnding() const { return openedAs() == ScreenId::Ending; }
    /// The caption this profile is shown: the level's, or the ending's.
    [[nodiscard]] const char* captionText() const;

  private:
    void addButtons();
    void addTexts();
};
