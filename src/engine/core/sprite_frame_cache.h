#pragma once
// Sheet frames by name. A sheet is a PNG atlas plus a text descriptor of our
// own format stored under the sheet's name (for example "img_game.plist"):
//
//     # orchard sheet 1
//     texture img_game.png
//     frame sp0_0.png 0 0 82 82
//
// one `frame NAME X Y W H` line per frame, in atlas pixels from the top left.
//
// The cache keeps where each frame lies, not its picture: a sheet's picture is
// loaded when one of its frames is first asked for, and only the nodes showing
// its frames keep it, so the texture cache's purge frees the sheets no screen
// shows any more and they load again when asked for.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/texture.h"
#include "engine/core/texture_cache.h"

namespace eng {

class SpriteFrameCache {
  public:
    /// Reads the frames of sheet descriptor `sheet`: its shared part in the set
    /// and its part in the set's variant folder (see Resources), whichever
    /// exist; reading a sheet twice is a no-op.
    /// A missing or malformed descriptor logs once and adds nothing. `when` says
    /// when its picture is decoded once a frame of it is asked for.
    void addSheet(std::string_view sheet, PictureLoad when = PictureLoad::WithScreen);
    /// A frame made by the caller, kept as it is.
    void addFrame(const std::string& name, SpriteFramePtr frame);
    /// The frame of that name (its picture loaded if no node shows it now); null when no read sheet has it.
    [[nodiscard]] SpriteFramePtr find(std::string_view name);
    /// The frame of that name, or else the picture file of that name registered
    /// as a whole-picture frame (a placeholder when the file is missing too).
    SpriteFramePtr findOrLoadFile(std::string_view name);
    void clear();

  private:
    /// Reads one descriptor file; false (logged) when it is unreadable or malformed.
    bool addSheetPart(const std::string& sheet, const std::filesystem::path& path, PictureLoad when);

    struct Entry {
        SpriteFramePtr kept;  ///< a frame given by addFrame
        std::string picture;  ///< otherwise the picture file its rectangle lies in
        Rect rect;            ///< in that picture's pixels
        PictureLoad when = PictureLoad::WithScreen;
        /// Where the picture comes from: a sheet's own (in the chosen set or the
        /// stand-in set, whose rectangles are scaled already) or a whole file.
        enum class Source { Sheet, StandInSheet, File } source = Source::File;
        std::weak_ptr<SpriteFrame> live;  ///< the frame handed out, while anything holds it
    };
    std::unordered_map<std::string, Entry> frames_;
    std::unordered_map<std::string, bool> sheets_;
};

}  // namespace eng
