#pragma once
// The level map: the 30 levels as buttons along a winding path on a tall
// picture that the finger drags up and down (never sideways, no momentum).
// Open levels show their number and, once won, their best stars; locked ones
// a closed badge. A bobbing arrow marks the furthest open level. Tapping a
// level prepares its thresholds and time and opens its prompt: the level's
// scores and a start button into its story, or for a locked level a notice
// and OK. Back returns to the hub.

#include <array>
#include <memory>

#include "data/level_maps.h"
#include "data/level_scores.h"
#include "ui/zq_screen.h"

namespace eng {
class Sprite;
}

class ZQ_Level : public ZQ_Screen {
  public:
    /// Tags: level button i is kLevelTagBase + i on the map layer.
    static constexpr int kLevelTagBase = 1000;
    static constexpr int kArrowTag = 1234;
    static constexpr int kBackTag = 11;
    /// On a level button: its number.
    static constexpr int kNumberTag = 1;
    /// In the prompt: its buttons (close, start, OK) and its numbers.
    static constexpr int kPromptButtonTag = 10;
    static constexpr int kPromptNumberTag = 1;
    /// Prompt kinds of dealTs_x.
    static constexpr int kOpenLevelPrompt = 0;
    static constexpr int kLockedLevelPrompt = 1;
    /// Tints of a level button: under the finger, and at rest.
    static constexpr eng::Color3 kPressedTint{100, 100, 100};
    /// How far (in design points) a finger may wander and still tap rather than drag.
    static constexpr float kTapSlop = 6.0f;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Level> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    /// A touch taken away (the window lost focus) opens nothing.
    void onTouchCancelled(const eng::Touch& touch) override;

    /// Prepares level index + 1 (thresholds, time, curLevel) and opens its prompt.
    void level_press(int index);
    /// Opens the prompt of the profile's curLevel: kOpenLevelPrompt or kLockedLevelPrompt.
    void dealTs_x(int kind);
    void ts_start_game(eng::ButtonItem* sender);
    void ts_close(eng::ButtonItem* sender);
    void level_back(eng::ButtonItem* sender);

    /// Puts the map at (x, y), held within the scroll ranges.
    void moveMapTo(float x, float y);

    /// The scrolling container of the map (a child of the screen at z 0).
    eng::Node* mapLayer = nullptr;
    int touchStartX = 0;
    int touchStartY = 0;
    int mapStartX = 0;
    int mapStartY = 0;
    /// How far the map moves: never sideways, 854 design points down.
    int scrollRangeX = 0;
    int scrollRangeY = 0;
    std::array<eng::Sprite*, data::kLevelCount> levelButtons{};
    std::array<eng::Sprite*, data::kPathDotCount> pathDots{};
    /// True while a prompt shows; the map and Back then do nothing.
    bool isTsOpen = false;
    /// Index of the level button the current touch began on, −1 for none.
    int pressedLevel = -1;
    /// Index of the level the arrow marks.
    int arrowLevel = 0;

  private:
    void addBackgrounds();
    void addDecorations();
    void addLevelButtons();
    void addPathDots();
    void addArrow();
    /// The open level's prompt items (scores, stars, start).
    void addOpenLevelItems(eng::Node* frame, int index);
    /// Index of the level button holding map point `p`, −1 for none.
    [[nodiscard]] int levelAt(eng::Vec2 p) const;
    /// The window point `p` on the map as it lay when the touch began.
    [[nodiscard]] eng::Vec2 onMapAtStart(eng::Vec2 p) const;
    /// Lets go of the pressed level: no prompt opens and every tint is back to white.
    void releaseLevels();

    /// True once the current touch has moved beyond a tap.
    bool dragging_ = false;
};
