/*
 * One receiver at a time holds the input: begin replaces the previous holder without telling it,
 * and a dying receiver calls end so that no dangling pointer stays.
 */
#include "engine/core/text_input.h"

#include <utility>

namespace eng {

TextInputReceiver::~TextInputReceiver() {
    TextInput::shared().end(this);
}

TextInput& TextInput::shared() {
    static TextInput input;
    return input;
}

void TextInput::begin(TextInputReceiver* receiver, Rect field) {
    receiver_ = receiver;
    field_ = field;
    if (hook_) hook_(receiver != nullptr, field);
}

void TextInput::end(const TextInputReceiver* receiver) {
    if (receiver_ == nullptr || receiver_ != receiver) return;
    receiver_ = nullptr;
    if (hook_) hook_(false, field_);
}

}  // namespace eng
