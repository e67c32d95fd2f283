#pragma once
// Where files come from: a resource root holding the picture sets "hd" and
// "normal" and the folder "sound". A name is looked up in the chosen set
// first, then in the root ("sound/click.wav" → ROOT/sound/click.wav).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
  public:
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    /// "hd" or "normal".
    void setResourceDirectory(std::string dir) { dir_ = std::move(dir); }
    [[nodiscard]] const std::string& resourceDirectory() const { return dir_; }
    /// The existing file for `name`, or nothing. Names that climb out of the
    /// root ("..") or are absolute are never resolved.
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;

  private:
    std::filesystem::path root_;
    std::string dir_ = "hd";
};

}  // namespace eng
