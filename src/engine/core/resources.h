#pragma once
// Where files come from: a resource root holding the picture sets "hd" and
// "normal" and the folder "sound". A name is looked up in the chosen set
// first, then in the set's variant folder (the pictures that differ by
// variant, such as the captions of one language: "hd/en/btn_back.png"), then
// in the root ("sound/click.wav" → ROOT/sound/click.wav).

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
    /// The folder inside each set searched after the set itself ("en"); empty for none.
    void setVariant(std::string variant) { variant_ = std::move(variant); }
    [[nodiscard]] const std::string& variant() const { return variant_; }
    /// A smaller set ("normal", divisor 2) whose pictures may stand in for the
    /// chosen set's, where the window shows no more pixels than they hold.
    /// Divisor 1 (the default) turns it off.
    void setStandInSet(std::string dir, int divisor);
    [[nodiscard]] const std::string& standInDirectory() const { return standInDir_; }
    [[nodiscard]] int standInDivisor() const { return standInDivisor_; }
    /// The file `name` of the set `dir` or its variant folder (no fall-back to
    /// the root); nothing when there is none or the name is not a plain relative one.
    [[nodiscard]] std::optional<std::filesystem::path> resolveIn(const std::string& dir,
                                                                 std::string_view name) const;
    /// The existing file for `name`, or nothing. Names that climb out of the
    /// root ("..") or are absolute are never resolved.
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;

  private:
    std::filesystem::path root_;
    std::string dir_ = "hd";
    std::string variant_;
    std::string standInDir_;
    int standInDivisor_ = 1;
};

}  // namespace eng
