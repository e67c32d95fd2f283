#pragma once
// The shape every screen but the play screen shares: a layer built once by
// createNode, taking swallowed single touches at priority 0 and the Back and
// Menu keys, keeping the window size it was built for, and tearing itself
// down completely when it is left (a screen shown again is built again).

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "engine/core/menu.h"
#include "shell/screen_id.h"

class ZQ_Screen : public eng::Layer {
  public:
    ~ZQ_Screen() override;

    /// A new `T`, built by its initRes; null when the build failed.
    template <class T>
    static std::shared_ptr<T> createNodeOf() {
        auto node = std::make_shared<T>();
        if (!node->initRes()) return nullptr;
        return node;
    }
    /// A new scene holding a new `T` (an empty scene when the build failed).
    template <class T>
    static std::shared_ptr<eng::Scene> sceneOf() {
        auto scene = eng::Scene::create();
        if (auto layer = T::createNode()) scene->addChild(std::move(layer));
        return scene;
    }

    /// Builds the screen; subclasses start with initScreen().
    virtual bool initRes() = 0;

    /// Claims every touch that begins on the screen; buttons take their own presses first.
    bool onTouchBegan(const eng::Touch& touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void onExit() override;

    /// The window size read when the screen was built.
    [[nodiscard]] eng::Size winSize() const { return winSize_; }
    /// The id this screen was opened with (which says where it came from);
    /// none for a screen made directly rather than by id.
    [[nodiscard]] std::optional<ScreenId> openedAs() const { return openedAs_; }

  protected:
    using Handler = std::function<void(eng::ButtonItem*)>;

    /// The common leaving steps: periodic steps, children, touches and unused
    /// textures go. onExit is these and the "exit" line.
    void leaveScreen();

    /// The common start of every build: touches (priority 0, swallowing), the
    /// Back/Menu keys and the window size. False when the layer cannot be set up.
    bool initScreen();

    /// Binds a handler member of the screen for a button.
    template <class T>
    Handler bind(void (T::*member)(eng::ButtonItem*)) {
        T* self = static_cast<T*>(this);
        return [self, member](eng::ButtonItem* item) { (self->*member)(item); };
    }

  private:
    eng::Size winSize_;
    std::optional<ScreenId> openedAs_;
};
