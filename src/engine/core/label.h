#pragma once
// Text labels: TTF text (rendered by the backend) and numbers drawn with
// glyphs cut from one digit-strip picture.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// A line or box of UTF-8 text in a TTF face. The face name "Courier-Bold"
/// maps to the game's CJK face. With a zero box the label is one line as
/// wide as its text; with a box the text wraps inside it.
class TextLabel : public Node {
  public:
    static std::shared_ptr<TextLabel> create(std::string_view text, std::string_view font, float fontSize,
                                             Size box = {}, HAlign h = HAlign::Center,
                                             VAlign v = VAlign::Center);
    void setString(std::string_view text);
    [[nodiscard]] const std::string& string() const { return text_; }
    [[nodiscard]] float fontSize() const { return fontSize_; }
    /// The box the text wraps in; zero for one line as wide as the text.
    [[nodiscard]] Size box() const { return box_; }
    [[nodiscard]] HAlign hAlign() const { return hAlign_; }
    [[nodiscard]] VAlign vAlign() const { return vAlign_; }

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override;

  private:
    void rebuild();

    std::string text_;
    std::string font_;
    float fontSize_ = 12.0f;
    Size box_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    TexturePtr rendered_;
};

/// A number label: each character c is the glyph (c - first) of a strip of
/// equal glyphs `glyphWidth` × `glyphHeight` laid left to right in `file`.
class NumberLabel : public Node {
  public:
    static std::shared_ptr<NumberLabel> create(std::string_view text, std::string_view file, int glyphWidth,
                                               int glyphHeight, char first = '0');
    void setString(std::string_view text);
    [[nodiscard]] const std::string& string() const { return text_; }

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override;

  private:
    std::string text_;
    TexturePtr strip_;
    int glyphW_ = 0;
    int glyphH_ = 0;
    char first_ = '0';
};

}  // namespace eng
