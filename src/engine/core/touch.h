#pragma once
// Targeted single-touch input. Handlers are offered a touch that begins in
// order of priority (lower first; button menus use a negative priority so they
// come before layers); the first that claims it with a swallowing
// registration receives its moves and its end, and no one after it sees it.
// A non-swallowing claimer still receives moves and end but lets the touch go on.

#include <vector>

#include "engine/core/geometry.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;       ///< window point now
    Vec2 startLocation;  ///< window point where the touch began
    Vec2 previousLocation;
};

class TouchHandler {
  public:
    virtual ~TouchHandler();
    /// Return true to claim the touch.
    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch& t) { onTouchEnded(t); }
};

inline constexpr int kMenuTouchPriority = -128;

class TouchDispatcher {
  public:
    /// Registers `h`; re-registering changes its priority. Safe during dispatch.
    void add(TouchHandler* h, int priority, bool swallows);
    /// Unregisters `h`; safe during dispatch (it receives nothing more).
    void remove(TouchHandler* h);
    [[nodiscard]] bool contains(const TouchHandler* h) const;

    void touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);

    /// While disabled (during a scene transition) touches are dropped.
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

  private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        unsigned long order;
    };
    [[nodiscard]] bool isCurrent(const Entry& e) const;
    /// Ends the touch for its claimers with the given phase (ended or cancelled).
    void finishTouch(const Touch& t, void (TouchHandler::*phase)(const Touch&));
    std::vector<Entry> entries_;  ///< sorted by priority, then newest registration first
    std::vector<Entry> claimed_;  ///< claimers of the touch in progress, in claim order
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
};

/// Back and Menu keys. The phone's own Back key (a host that reports it)
/// arrives as keyBackClicked; the desktop's Escape/Backspace and the browser's
/// Back arrive as keyBackNavigated, which players expect to do what the
/// screen's own Back button does. Menu is F1 on the desktop.
class KeyHandler {
  public:
    virtual ~KeyHandler();
    virtual void keyBackClicked() {}
    /// Without a navigation of its own a handler treats it as the phone's key.
    virtual void keyBackNavigated() { keyBackClicked(); }
    virtual void keyMenuClicked() {}
};

class KeyDispatcher {
  public:
    void add(KeyHandler* h);
    void remove(KeyHandler* h);
    /// The phone's Back key.
    void back();
    /// The desktop's or the browser's Back.
    void navigateBack();
    void menu();
    /// While a modal handler is set (a dialog over the screen) it alone hears
    /// the keys; clearModal(h) lets them go back to the screens.
    void setModal(KeyHandler* h) { modal_ = h; }
    void clearModal(const KeyHandler* h) {
        if (modal_ == h) modal_ = nullptr;
    }
    [[nodiscard]] bool hasModal() const { return modal_ != nullptr; }
    /// While disabled (during a scene transition) keys are dropped, so a
    /// screen on its way out never reacts to them.
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

  private:
    /// Sends one key to the modal handler, or else to every handler in turn.
    void dispatch(void (KeyHandler::*key)());
    std::vector<KeyHandler*> handlers_;
    KeyHandler* modal_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
