#pragma once
// The widgets every screen is built from: image buttons, digit-strip numbers,
// the popup frame over a dimmed screen, and the sound call. Each screen's own
// button members forward here, so a button is built in one place only.

#include <optional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/menu.h"
#include "engine/core/texture.h"

namespace eng {
class Node;
}

namespace widgets {

using Handler = eng::ButtonItem::Handler;

/// Tag and z-order of the popup's dim layer and frame.
inline constexpr int kDimLayerTag = 20000;
inline constexpr int kPopupFrameTag = 20001;
inline constexpr int kPopupZ = 10000;
/// Design height of a popup's button row, clear of the frame's bottom border at every window shape.
inline constexpr float kPopupButtonY = 38.0f;
/// The pressed look of a one-image button.
inline constexpr eng::Color3 kPressedGrey{150, 150, 150};

/// What a button is made of. Its looks are sheet frames, or picture files
/// when `files` says so; without a `pressed` look the normal one is tinted
/// grey while held (and white otherwise). The button is a one-item menu at
/// `position` (a window point) on its parent, with `visible`, `z` and `tag`;
/// the item carries the tag too, and `anchor` when one is given (the title
/// menu's buttons hang from their top-left corner, (0, 1)).
struct Button {
    std::string_view normal;
    std::string_view pressed = {};
    eng::Vec2 position;
    int z = 0;
    int tag = -1;
    bool visible = true;
    bool files = false;
    std::optional<eng::Vec2> anchor = std::nullopt;
};

/// Adds `button` to `parent`; `handler` is called with the item when a press is released over it.
eng::Menu* addButton(eng::Node* parent, const Button& button, Handler handler);

/// A number label drawn with the glyphs of `digitImage` ("0".."9" side by
/// side, equal widths), anchored at `anchor` and placed at `position`.
eng::Node* addImageNum(eng::Node* parent, int number, std::string_view digitImage, eng::Vec2 position,
                       eng::Vec2 anchor, int z, int tag);

/// Shows or hides `parent`'s child tagged `tag`; nothing when either is missing.
void setVisibleByTag(eng::Node* parent, int tag, bool visible);
/// Sets the number label tagged `tag` on `parent` to `value`; nothing when either is missing.
void setNumberByTag(eng::Node* parent, int tag, int value);

/// Adds the hidden popup nodes to `screen`: the dim layer and the frame.
void initTsLayer(eng::Node* screen);
/// The first steps of opening a popup: sets `popupOpen`, shows the dim layer
/// and the frame, empties the frame and lays its background in. Returns the
/// frame for the popup's content; null when the screen has no popup nodes.
eng::Node* openPopupFrame(eng::Node* screen, bool& popupOpen);
/// Closes the popup: clears `popupOpen` and hides the dim layer and the frame.
void closePopupFrame(eng::Node* screen, bool& popupOpen);

/// The loaded sheets' frame `name`; when no sheet has it, logs "NULL" and
/// uses the picture file of that name (cached as a frame from then on).
eng::SpriteFramePtr frameOrPicture(std::string_view name);

/// Plays sound file `path` through the host when the profile's sound is on.
void tw_playEffect(std::string_view path);

}  // namespace widgets
