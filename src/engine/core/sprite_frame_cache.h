#pragma once
// Sheet frames by name. A sheet is a PNG atlas plus a text descriptor of our
// own format stored under the sheet's name (for example "img_game.plist"):
//
//     # orchard sheet 1
//     texture img_game.png
//     frame sp0_0.png 0 0 82 82
//
// one `frame NAME X Y W H` line per frame, in atlas pixels from the top left.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/texture.h"

namespace eng {

class SpriteFrameCache {
  public:
    /// Loads the frames of sheet descriptor `sheet`; loading a sheet twice is a no-op.
    /// A missing or malformed descriptor logs once and adds nothing.
    void addSheet(std::string_view sheet);
    void addFrame(const std::string& name, SpriteFramePtr frame);
    /// The frame of that name; null when no loaded sheet has it.
    [[nodiscard]] SpriteFramePtr find(std::string_view name) const;
    /// The frame of that name, or else the picture file of that name registered
    /// as a whole-picture frame (a placeholder when the file is missing too).
    SpriteFramePtr findOrLoadFile(std::string_view name);
    void clear();

  private:
    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_map<std::string, bool> sheets_;
};

}  // namespace eng
