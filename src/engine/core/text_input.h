#pragma once
// Typed text for a text field the game draws: the backend's keyboard and IME
// go to the one receiver that has asked for them, while it has. Enter,
// Escape and Backspace are the field's then, not the game's keys.

#include <functional>
#include <string_view>

#include "engine/core/geometry.h"

namespace eng {

class TextInputReceiver {
  public:
    virtual ~TextInputReceiver();
    /// Typed or IME-committed text (UTF-8), pasted text too.
    virtual void textInserted(std::string_view utf8) = 0;
    /// The IME's text being composed: shown, not yet part of the value.
    virtual void textComposing(std::string_view utf8) = 0;
    /// Backspace: the last character goes.
    virtual void textErased() = 0;
    /// Enter.
    virtual void textConfirmed() = 0;
    /// Escape.
    virtual void textCancelled() = 0;
};

class TextInput {
  public:
    static TextInput& shared();

    /// `receiver` takes the text from now on; `field` is its box in window
    /// points, where the IME puts its candidates.
    void begin(TextInputReceiver* receiver, Rect field);
    /// Ends `receiver`'s input (nothing when another one has it).
    void end(const TextInputReceiver* receiver);
    [[nodiscard]] TextInputReceiver* receiver() const { return receiver_; }
    [[nodiscard]] bool active() const { return receiver_ != nullptr; }
    [[nodiscard]] Rect field() const { return field_; }

    /// The backend hears when input starts (with the field) and stops, to
    /// turn its text input and IME on and off.
    void setBackendHook(std::function<void(bool on, Rect field)> hook) { hook_ = std::move(hook); }

  private:
    TextInputReceiver* receiver_ = nullptr;
    Rect field_;
    std::function<void(bool, Rect)> hook_;
};

}  // namespace eng
