#include "engine/backends/sdl/sdl_render_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "engine/backends/sdl/frame_damage.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/backends/sdl/software_fade.h"
#include "engine/core/sprite.h"

namespace eng {

namespace {

/// Two triangles per quad, corners bl, br, tr, tl.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
/// A cover may miss the design area's edge by this many pixels (rounding of the fit).
constexpr float kCoverSlack = 0.5f;
/// How far a rectangle's side may miss a whole number of pixels and still count as whole.
constexpr float kSideSnap = 0.01f;

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
    SDL_Rect out{};
    empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
    return out;
}

/// How far from the centre of `part` a bilinear sample can pick up a pixel of
/// `pixels` (ARGB, covering `read`) that is not clear, as TurnablePicture says it.
double farthestShown(const std::vector<std::uint32_t>& pixels, const SDL_Rect& read, const SDL_Rect& part) {
    const double cx = part.x + part.w / 2.0, cy = part.y + part.h / 2.0;
    double farthest = -1;  // squared
    for (int y = 0; y < read.h; ++y) {
        const std::uint32_t* row =
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(read.w);
        const double dy = read.y + y + 0.5 - cy;
        for (int x = 0; x < read.w; ++x) {
            if ((row[x] >> 24) == 0) continue;  // clear: blended or added, it changes nothing
            const double dx = read.x + x + 0.5 - cx;
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    return farthest < 0 ? 0 : std::sqrt(farthest) + std::sqrt(2.0);
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

/// Whether two keys of a scaled picture name the same picture.
bool sameKey(const auto& a, const auto& b) {
    return a.serial == b.serial && sameRect(a.source, b.source) && a.w == b.w && a.h == b.h;
}

}  // namespace

void SdlRenderContext::begin(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea,
                             SDL_Surface* softwareTarget) {
    if (renderer != renderer_) {
        scalingAhead_.clear();
        scaled_.clear();  // the old renderer's, freed with it
        turning_.clear();
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    renderer_ = renderer;
    target_ = software_ ? softwareTarget : nullptr;
    if (software_ && !target_) {
        // The window's surface, found anew each frame: a resized window has a new one.
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) target_ = SDL_GetWindowSurface(window);
    }
    toOutput_ = windowToOutput;
    designArea_ = designArea;
    clips_.clear();
    clips_.push_back({designArea, designArea.w <= 0 || designArea.h <= 0});
    commands_.clear();
    vertices_.clear();
    firstShown_ = 0;
    fadeAlpha_ = -1;
    firstCovers_ = false;
}

bool SdlRenderContext::holdShownFrame() {
    held_.reset();
    heldShown_ = false;
    if (shownOverlaid_) return false;
    if (!canDrawTurnedInto(target_)) return false;  // a 32-bit surface of our own to read
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    if (SDL_IntersectRect(&designArea_, &whole, &heldArea_) == SDL_FALSE) return false;
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
    held_.reset(
        new std::uint32_t[static_cast<std::size_t>(heldArea_.w) * static_cast<std::size_t>(heldArea_.h)]);
    for (int y = 0; y < heldArea_.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(target_->pixels) +
                          static_cast<std::ptrdiff_t>(heldArea_.y + y) * target_->pitch + heldArea_.x * 4;
        std::memcpy(held_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(heldArea_.w), row,
                    static_cast<std::size_t>(heldArea_.w) * 4);
    }
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    heldShown_ = true;
    return true;
}

bool SdlRenderContext::fadeHeldFrame(float opacity) {
    const SDL_Rect whole{0, 0, target_ ? target_->w : 0, target_ ? target_->h : 0};
    SDL_Rect area{};
    // A window resized meanwhile shows another area: the held frame no longer fits it.
    if (!held_ || !canDrawTurnedInto(target_) ||
        SDL_IntersectRect(&designArea_, &whole, &area) == SDL_FALSE || !sameRect(area, heldArea_))
        return false;
    fadeAlpha_ = static_cast<int>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    return true;
}

bool SdlRenderContext::prepareToDraw(const std::function<void(RenderContext&)>& visit, double budgetSeconds) {
    if (!software_ || !renderer_) return true;  // a GPU renderer scales as it draws
    const std::size_t commands = commands_.size(), vertices = vertices_.size();
    const int firstShown = firstShown_;
    const std::size_t clipDepth = clips_.size();
    visit(*this);
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto spent = [start] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    bool made = false, left = false;
    // Kept past this frame's end (frame_ then counts it), though no quad of it shows them yet.
    const std::uint64_t keptTill = frame_ + 1;
    for (std::size_t i = commands; i < commands_.size() && !left; ++i) {
        const Command& c = commands_[i];
        if (!c.texture) continue;
        const RectangleShape shape = asRectangle(c);
        const auto scaled = scaledKey(c, shape);
        const auto turning = turningKey(c, shape);
        ScaledPicture* keptScaled = scaled && !turning ? findScaled(*scaled) : nullptr;
        TurningPicture* keptTurning = turning ? findTurning(*turning) : nullptr;
        if (keptScaled) keptScaled->lastFrame = keptTill;
        if (keptTurning) keptTurning->lastFrame = keptTill;
        const bool needed = (scaled && !turning && !keptScaled) || (turning && !keptTurning);
        if (!needed) continue;
        if (made && spent() >= budgetSeconds) {
            left = true;
            break;
        }
        if (turning) {
            if (turningPicture(c, *turning)) findTurning(*turning)->lastFrame = keptTill;
        } else if (scaledPicture(c, *scaled)) {
            findScaled(*scaled)->lastFrame = keptTill;
        }
        made = true;
    }
    // Nothing of it is drawn: the frame's quads are as they were.
    commands_.resize(commands);
    vertices_.resize(vertices);
    firstShown_ = firstShown;
    clips_.resize(clipDepth);
    return !left && !made;
}

void SdlRenderContext::fadeHeldInside(const SDL_Rect& rect) {
    if (fadeAlpha_ <= 0) return;
    SDL_Rect inside{};
    if (SDL_IntersectRect(&rect, &heldArea_, &inside) == SDL_FALSE) return;
    SDL_RenderFlush(renderer_);  // the frame's quads lie under it
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return;
    fadeOver(held_.get(), heldArea_.w, SDL_Point{heldArea_.x, heldArea_.y}, target_, inside, fadeAlpha_);
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

void SdlRenderContext::addQuad(SDL_Texture* texture, std::uint64_t serial, SDL_BlendMode blend,
                               const Quad& quad, Color4 color, const SDL_FPoint (&uv)[4]) {
    const int first = static_cast<int>(vertices_.size());
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    SDL_FPoint onOutput[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toOutput_.apply(corners[i]);
        onOutput[i] = SDL_FPoint{p.x, p.y};
        vertices_.push_back({onOutput[i], SDL_Color{color.r, color.g, color.b, color.a}, uv[i]});
    }
    const SDL_Rect& clip = clips_.back().rect;
    commands_.push_back({texture, serial, blend, clip, first, touchedPixels(onOutput, clip)});
    const bool upright = onOutput[0].y == onOutput[1].y && onOutput[0].x == onOutput[3].x;
    if (texture && target_ && !upright) narrowToVisibleDisc(commands_.back());
    // An opaque picture over the whole area hides everything drawn before it.
    if (blend == SDL_BLENDMODE_NONE && sameRect(clips_.back().rect, designArea_) && coversDesignArea(first)) {
        firstShown_ = static_cast<int>(commands_.size()) - 1;
        firstCovers_ = true;
    }
}

// Takes the hull of the four corners, then demands that each corner lie on it both in x and in y.
// A quad turned by 45 degrees fails, since its top corner is on neither the left nor the right
// edge. For an area from x = 0 to 640, an upright quad from 0.4 to 639.6 still covers, one from
// 0.6 does not.
bool SdlRenderContext::coversDesignArea(int firstVertex) const {
    float minX = vertices_[firstVertex].position.x, maxX = minX;
    float minY = vertices_[firstVertex].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        const SDL_FPoint p = vertices_[firstVertex + i].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Only an upright rectangle: its corners lie on the hull's edges.
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = vertices_[firstVertex + i].position;
        const bool onX = std::fabs(p.x - minX) < 1e-2f || std::fabs(p.x - maxX) < 1e-2f;
        const bool onY = std::fabs(p.y - minY) < 1e-2f || std::fabs(p.y - maxY) < 1e-2f;
        if (!onX || !onY) return false;
    }
    const auto& a = designArea_;
    return minX <= static_cast<float>(a.x) + kCoverSlack && minY <= static_cast<float>(a.y) + kCoverSlack &&
           maxX >= static_cast<float>(a.x + a.w) - kCoverSlack &&
           maxY >= static_cast<float>(a.y + a.h) - kCoverSlack;
}

void SdlRenderContext::drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                                   Blend blend) {
    if (clippedAway() || tint.a == 0) return;
    const auto* sdlTex = dynamic_cast<const SdlTexture*>(&tex);
    if (!sdlTex) return;
    // A picture uploaded now hands over its decoded pixels, to be scaled beside the frame's other uploads.
    SDL_Surface* decoded = nullptr;
    SDL_Texture* const handle = sdlTex->drawingHandle(software_ ? &decoded : nullptr);
    const Size px = tex.pixelSize();
    if (!handle || px.width <= 0 || px.height <= 0) {
        if (decoded) SDL_FreeSurface(decoded);
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == Blend::Additive)
        mode = SDL_BLENDMODE_ADD;
    else if (sdlTex->isOpaque() && tint.a == 255)
        mode = SDL_BLENDMODE_NONE;  // nothing shows through: no need to read what lies under it
    const float u0 = source.minX() / px.width, u1 = source.maxX() / px.width;
    const float v0 = source.minY() / px.height, v1 = source.maxY() / px.height;
    // Source rows run top-down; the quad's top corners take the source's top.
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    addQuad(handle, sdlTex->serial(), mode, quad, tint, uv);
    // A GPU turns the picture as it draws it; software turns it from a picture kept to turn (addQuad).
    if (!software_) narrowTurnedToVisibleDisc(commands_.back(), *sdlTex);
    if (decoded) scaleAhead(commands_.back(), decoded);
}

void SdlRenderContext::scaleAhead(const Command& command, SDL_Surface* decoded) {
    const RectangleShape shape = asRectangle(command);
    const auto key = scaledKey(command, shape);
    Uint32 format = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    // A turning copy is scaled with its turn; a kept one needs no scaling.
    if (!key || turningKey(command, shape) || findScaled(*key) ||
        SDL_QueryTexture(command.texture, &format, nullptr, nullptr, nullptr) != 0 ||
        SDL_GetTextureScaleMode(command.texture, &mode) != 0) {
        SDL_FreeSurface(decoded);
        return;
    }
    scalingAhead_.start(renderer_, decoded, format, mode, *key);
}

// A solid is a command with a null texture and serial 0. A fully opaque one is drawn with NONE, so
// a solid that fills the design area also moves firstShown_ forward.
void SdlRenderContext::drawSolid(const Quad& quad, Color4 color) {
    if (clippedAway() || color.a == 0) return;
    const SDL_FPoint uv[4] = {};
    addQuad(nullptr, 0, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, quad, color, uv);
}

// The mapping to the drawable may swap top and bottom, so the smaller and larger of the two
// corners are sorted out first. Edges are widened to whole pixels: 10.2 to 20.5 becomes 10 to 21,
// 11 pixels wide.
void SdlRenderContext::pushClip(const Rect& windowRect) {
    Vec2 a = toOutput_.apply(windowRect.origin);
    Vec2 b = toOutput_.apply({windowRect.maxX(), windowRect.maxY()});
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0};
    const Clip& top = clips_.back();
    // Starts out as empty and stays so when the parent is empty or the wanted rectangle has no
    // size. It is pushed even then, so that each popClip() still matches its pushClip().
    Clip next{top.rect, true};
    if (!top.empty && wanted.w > 0 && wanted.h > 0) next.rect = intersect(top.rect, wanted, next.empty);
    clips_.push_back(next);
}

// The entry begin() pushed is never removed, so a surplus pop does no harm to the code that reads
// the top of the stack.
void SdlRenderContext::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

SdlRenderContext::RectangleShape SdlRenderContext::asRectangle(const Command& command,
                                                               const SDL_Vertex* vertices) const {
    const SDL_Vertex* v = (vertices ? vertices : vertices_.data()) + command.firstVertex;
    const Vec2 bl{v[0].position.x, v[0].position.y}, br{v[1].position.x, v[1].position.y};
    const Vec2 tr{v[2].position.x, v[2].position.y}, tl{v[3].position.x, v[3].position.y};
    const Vec2 u = br - bl, w = tl - bl;
    // A side a rounding error short of a whole pixel is that pixel long: the
    // renderer truncates sizes, and would scale a 440-pixel picture to 439.
    const auto snapped = [](float side) {
        const float whole = std::round(side);
        return std::fabs(side - whole) < kSideSnap ? whole : side;
    };
    const float lu = snapped(std::hypot(u.x, u.y)), lw = snapped(std::hypot(w.x, w.y));
    RectangleShape t;
    if (lu < 1e-3f || lw < 1e-3f) {
        t.rectangle = true;  // nothing to see
        return t;
    }
    const Vec2 far = bl + u + w;
    const bool rectangle = std::fabs(u.x * w.x + u.y * w.y) <= 1e-3f * lu * lw &&
                           std::hypot(tr.x - far.x, tr.y - far.y) <= 1e-2f * (lu + lw);
    if (!rectangle) return t;
    t.rectangle = true;
    const float radians = std::atan2(u.y, u.x);
    t.degrees = radians * 180.0 / 3.14159265358979323846;
    if (std::fabs(t.degrees) < 1e-3) t.degrees = 0;
    // Unmirrored, the picture's top-to-bottom axis (tl → bl, i.e. -w) is u turned a quarter clockwise.
    t.mirrored = (-w.x) * -std::sin(radians) + (-w.y) * std::cos(radians) < 0;
    const Vec2 centre{(bl.x + tr.x) / 2, (bl.y + tr.y) / 2};
    t.dst = SDL_FRect{centre.x - lu / 2, centre.y - lw / 2, lu, lw};
    return t;
}

std::optional<SDL_Rect> SdlRenderContext::wholePixelRectangle(const Command& command) const {
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(command.firstVertex)];
    // Corners bl, br, tr, tl: upright when bl and br share a row, br and tr a column, and so on.
    if (v[0].position.y != v[1].position.y || v[1].position.x != v[2].position.x ||
        v[2].position.y != v[3].position.y || v[3].position.x != v[0].position.x)
        return std::nullopt;
    const auto whole = [](float f) { return std::fabs(f - std::round(f)) < kSideSnap; };
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = v[i];
        if (!whole(p.position.x) || !whole(p.position.y)) return std::nullopt;
        if (p.color.r != v[0].color.r || p.color.g != v[0].color.g || p.color.b != v[0].color.b ||
            p.color.a != v[0].color.a)
            return std::nullopt;
    }
    const auto pixel = [](float f) { return static_cast<int>(std::lround(f)); };
    const int x0 = pixel(std::min(v[0].position.x, v[1].position.x));
    const int x1 = pixel(std::max(v[0].position.x, v[1].position.x));
    const int y0 = pixel(std::min(v[0].position.y, v[3].position.y));
    const int y1 = pixel(std::max(v[0].position.y, v[3].position.y));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Turns texture coordinates back into whole source pixels: in a texture 256 wide, u from 0.25 to
// 0.5 gives x = 64, w = 64. The command must have a texture. If the query fails the sizes stay 0,
// and both key functions refuse the empty result.
SDL_Rect SdlRenderContext::sourcePixels(const Command& command) const {
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(command.firstVertex)];
    int texW = 0, texH = 0;
    SDL_QueryTexture(command.texture, nullptr, nullptr, &texW, &texH);
    // The corners' texture coordinates: bl (u0, v1), br (u1, v1), tl (u0, v0).
    const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, v0 = v[3].tex_coord.y, v1 = v[0].tex_coord.y;
    return SDL_Rect{static_cast<int>(std::lround(u0 * static_cast<float>(texW))),
                    static_cast<int>(std::lround(v0 * static_cast<float>(texH))),
                    static_cast<int>(std::lround((u1 - u0) * static_cast<float>(texW))),
                    static_cast<int>(std::lround((v1 - v0) * static_cast<float>(texH)))};
}

// Gives a key only for turned or mirrored rectangles and only while there is a surface to write
// into. The angle is not part of the key, so a picture that spins at a constant size is scaled
// once and reused. Unlike scaledKey(), it also accepts copies of the source's own size.
std::optional<SdlRenderContext::ScaledKey> SdlRenderContext::turningKey(const Command& command,
                                                                        const RectangleShape& shape) const {
    if (!target_ || !command.texture || !shape.rectangle || (shape.degrees == 0 && !shape.mirrored))
        return std::nullopt;
    const SDL_Rect src = sourcePixels(command);
    const int w = static_cast<int>(shape.dst.w), h = static_cast<int>(shape.dst.h);
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return std::nullopt;
    return ScaledKey{command.serial, src, w, h};
}

SdlRenderContext::TurningPicture* SdlRenderContext::findTurning(const ScaledKey& key) {
    for (TurningPicture& p : turning_) {
        if (sameKey(p.key, key)) return &p;
    }
    return nullptr;
}

const TurnablePicture* SdlRenderContext::turningPicture(const Command& command, const ScaledKey& key) {
    if (TurningPicture* kept = findTurning(key)) {
        kept->lastFrame = frame_;
        return kept->picture.get();
    }
    // The renderer scales it (as it scales an upright copy) into a picture whose pixels are read back once.
    const std::optional<std::vector<std::uint32_t>> pixels = readScaled(command, key);
    if (!pixels) return nullptr;
    turning_.push_back(
        {key, std::make_unique<TurnablePicture>(pixels->data(), key.w, key.h, key.w * 4), frame_});
    return turning_.back().picture.get();
}

std::optional<std::vector<std::uint32_t>> SdlRenderContext::readScaled(const Command& command,
                                                                       const ScaledKey& key) {
    SDL_Texture* scaled = renderScaled(command, key);
    if (!scaled) return std::nullopt;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool read =
        SDL_SetRenderTarget(renderer_, scaled) == 0 &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), key.w * 4) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_DestroyTexture(scaled);
    if (!read) return std::nullopt;
    return pixels;
}

void SdlRenderContext::narrowTurnedToVisibleDisc(Command& command, const SdlTexture& texture) {
    const RectangleShape shape = asRectangle(command);
    if (!shape.rectangle || shape.degrees == 0) return;
    const SDL_Rect part = sourcePixels(command);
    if (part.w <= 0 || part.h <= 0) return;
    std::optional<double> radius = texture.visibleRadius(part);
    if (!radius) {
        // Read back once (the texture keeps no pixels): every pixel counts where they cannot be.
        // The filter also reads the texels just outside the part (a neighbour on a sheet).
        int texW = 0, texH = 0;
        SDL_QueryTexture(command.texture, nullptr, nullptr, &texW, &texH);
        const SDL_Rect wider{part.x - 1, part.y - 1, part.w + 2, part.h + 2}, whole{0, 0, texW, texH};
        SDL_Rect read{};
        std::optional<std::vector<std::uint32_t>> pixels;
        if (SDL_IntersectRect(&wider, &whole, &read) == SDL_TRUE)
            pixels = readScaled(command, ScaledKey{command.serial, read, read.w, read.h});
        radius = pixels ? farthestShown(*pixels, read, part) : std::numeric_limits<double>::infinity();
        texture.keepVisibleRadius(part, *radius);
    }
    TurnedCopy copy;
    copy.dst = shape.dst;
    copy.degrees = shape.degrees;
    const SDL_Rect reach = turnedReach(*radius, part.w, part.h, copy);
    SDL_Rect narrowed{};
    command.touched =
        SDL_IntersectRect(&command.touched, &reach, &narrowed) == SDL_TRUE ? narrowed : SDL_Rect{};
}

void SdlRenderContext::narrowToVisibleDisc(Command& command) {
    const RectangleShape shape = asRectangle(command);
    const auto key = turningKey(command, shape);
    if (!key) return;
    // Known once the copy has been drawn: until then the whole turned rectangle counts.
    const TurningPicture* kept = findTurning(*key);
    if (!kept) return;
    TurnedCopy copy;
    copy.dst = shape.dst;
    copy.degrees = shape.degrees;
    const SDL_Rect reach = turnedReach(*kept->picture, copy);
    SDL_Rect narrowed{};
    command.touched =
        SDL_IntersectRect(&command.touched, &reach, &narrowed) == SDL_TRUE ? narrowed : SDL_Rect{};
}

// Writes the turned copy into the target surface itself, bypassing the renderer. On false,
// copyRectangle() goes on to draw the command through the renderer instead.
bool SdlRenderContext::drawTurnedDirectly(const Command& command, const RectangleShape& t,
                                          const SDL_Rect& clip) {
    // With a texture set as render target, the renderer's output goes there and not to target_, so
    // a direct write would land in the wrong place.
    if (!canDrawTurnedInto(target_) || SDL_GetRenderTarget(renderer_) != nullptr) return false;
    const auto key = turningKey(command, t);
    if (!key) return false;
    const TurnablePicture* picture = turningPicture(command, *key);
    if (!picture) return false;
    SDL_RenderFlush(renderer_);  // what the renderer still holds lies under this copy
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
    TurnedCopy copy;
    copy.dst = t.dst;
    copy.degrees = t.degrees;
    copy.mirrored = t.mirrored;
    copy.tint = vertices_[static_cast<std::size_t>(command.firstVertex)].color;
    // An opaque picture blends as itself inside; blended, its turned edges come out smooth.
    copy.blend = command.blend == SDL_BLENDMODE_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // The renderer's clip has no effect on a direct write, so the clip is handed over. The result
    // is kept in a variable so that the surface is unlocked before returning.
    const bool drawn = drawTurned(*picture, copy, target_, clip);
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    return drawn;
}

// For the software renderer only. A source of 100 by 50 drawn at 100.7 by 50.2 truncates to its
// own size and gets no key; drawn at 120.7 by 60.2 it is kept as 120 by 60.
std::optional<SdlRenderContext::ScaledKey> SdlRenderContext::scaledKey(const Command& command,
                                                                       const RectangleShape& shape) const {
    // Turned and mirrored copies too: the renderer would scale them first, anew each time.
    if (!software_ || !command.texture || !shape.rectangle) return std::nullopt;
    // The renderer truncates the destination's size to whole pixels; a copy of the source's size is not
    // scaled.
    const SDL_Rect src = sourcePixels(command);
    const int w = static_cast<int>(shape.dst.w), h = static_cast<int>(shape.dst.h);
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || (w == src.w && h == src.h)) return std::nullopt;
    return ScaledKey{command.serial, src, w, h};
}

SdlRenderContext::ScaledPicture* SdlRenderContext::findScaled(const ScaledKey& key) {
    for (ScaledPicture& p : scaled_) {
        if (sameKey(p.key, key)) return &p;
    }
    return nullptr;
}

SDL_Texture* SdlRenderContext::renderScaled(const Command& command, const ScaledKey& key) {
    // In the source's own layout: the renderer scales between alike pictures
    // directly, but converts a whole picture first where the two differ.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (software_ && SDL_QueryTexture(command.texture, &format, nullptr, nullptr, nullptr) != 0)
        format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* picture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!picture) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, picture) != 0) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    // Tint and blend apply when the scaled picture is drawn.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(command.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(command.texture, 255);
    const bool drawn = SDL_RenderCopy(renderer_, command.texture, &key.source, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, target);
    if (!drawn) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    return picture;
}

SDL_Texture* SdlRenderContext::scaledPicture(const Command& command, const ScaledKey& key) {
    if (ScaledPicture* kept = findScaled(key)) {
        kept->lastFrame = frame_;
        return kept->texture;
    }
    // Scaled on another thread where it was uploaded this frame (a copy only drawn from, never drawn into).
    SDL_Texture* picture = scalingAhead_.take(key);
    if (!picture) picture = renderScaled(command, key);
    if (!picture) return nullptr;
    scaled_.push_back({key, picture, frame_});
    return picture;
}

void SdlRenderContext::dropUnusedScaled() {
    scalingAhead_.clear();  // made for a copy this frame did not draw
    if (scaled_.empty() && turning_.empty()) return;
    // Those not drawn this time (outside the pixels redrawn) are still shown.
    for (std::size_t i = static_cast<std::size_t>(firstShown_); i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (!c.texture) continue;
        const RectangleShape shape = asRectangle(c);
        if (const auto key = scaledKey(c, shape)) {
            if (ScaledPicture* kept = findScaled(*key)) kept->lastFrame = frame_;
        }
        if (const auto key = turningKey(c, shape)) {
            if (TurningPicture* kept = findTurning(*key)) kept->lastFrame = frame_;
        }
    }
    std::erase_if(turning_, [this](const TurningPicture& p) { return p.lastFrame != frame_; });
    std::erase_if(scaled_, [this](const ScaledPicture& p) {
        if (p.lastFrame == frame_) return false;
        SDL_DestroyTexture(p.texture);
        return true;
    });
}

void SdlRenderContext::releasePictures() {
    scalingAhead_.clear();
    for (const ScaledPicture& p : scaled_) SDL_DestroyTexture(p.texture);
    scaled_.clear();
    turning_.clear();
}

// Tries the cheapest way first: a direct write for turned or mirrored copies, then the cached
// scaled picture, then a copy that the renderer scales itself. Each failure falls through to the
// next.
void SdlRenderContext::copyRectangle(const Command& command, const RectangleShape& t, const SDL_Rect& clip) {
    if ((t.degrees != 0 || t.mirrored) && drawTurnedDirectly(command, t, clip)) return;
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(command.firstVertex)];
    const SDL_Rect src = sourcePixels(command);
    const SDL_Color c = v[0].color;
    if (const auto key = scaledKey(command, t)) {
        if (SDL_Texture* scaled = scaledPicture(command, *key)) {
            // Blend and tint are set for each draw, as one cached picture can serve several
            // commands with different colours.
            SDL_SetTextureBlendMode(scaled, command.blend);
            SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(scaled, c.a);
            // Takes the size from the key, not from the shape: a 99.6 wide copy has a 99 wide
            // picture, and a matching destination keeps it from being scaled a second time.
            const SDL_FRect dst{t.dst.x, t.dst.y, static_cast<float>(key->w), static_cast<float>(key->h)};
            if (t.degrees == 0 && !t.mirrored) {
                SDL_RenderCopyF(renderer_, scaled, nullptr, &dst);
            } else {
                SDL_RenderCopyExF(renderer_, scaled, nullptr, &dst, t.degrees, nullptr,
                                  t.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            }
            return;
        }
        // Making the scaled picture may have changed the texture's blend mode before it failed, so
        // it is set again.
        SDL_SetTextureBlendMode(command.texture, command.blend);
    }
    SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(command.texture, c.a);
    // A vertical flip is enough for either kind of mirroring: a quad flipped left to right has its
    // bottom edge pointing left, so it arrives here as 180 degrees plus mirrored.
    if (t.degrees == 0 && !t.mirrored) {
        SDL_RenderCopyF(renderer_, command.texture, &src, &t.dst);
    } else {
        SDL_RenderCopyExF(renderer_, command.texture, &src, &t.dst, t.degrees, nullptr,
                          t.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    // The tint is taken off again because the texture is shared with other commands and users.
    SDL_SetTextureColorMod(command.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(command.texture, 255);
}

bool SdlRenderContext::sameAsLastIssued() const {
    // The held frame whole, and nothing over it: the target shows just that.
    if (heldShown_ && fadeAlpha_ == 255 && commands_.empty()) return true;
    if (fadeAlpha_ != issuedFadeAlpha_) return false;
    if (commands_.size() != issuedCommands_.size() || vertices_.size() != issuedVertices_.size())
        return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& a = commands_[i];
        const Command& b = issuedCommands_[i];
        if (a.serial != b.serial || a.blend != b.blend || !sameRect(a.clip, b.clip)) return false;
    }
    const auto pixel = [](float v) { return std::lround(v); };
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const SDL_Vertex& a = vertices_[i];
        const SDL_Vertex& b = issuedVertices_[i];
        if (pixel(a.position.x) != pixel(b.position.x) || pixel(a.position.y) != pixel(b.position.y))
            return false;
        if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
            a.color.a != b.color.a)
            return false;
        if (a.tex_coord.x != b.tex_coord.x || a.tex_coord.y != b.tex_coord.y) return false;
    }
    return true;
}

// Stricter than sameAsLastIssued(): positions must be equal to the last bit of difference, not
// just to the pixel. Each command indexes its own frame's vertices, so a quad whose vertices moved
// from index 8 to 12 can still match.
bool SdlRenderContext::drawAlike(const Command& a, const SDL_Vertex* va, const Command& b,
                                 const SDL_Vertex* vb) {
    if (a.serial != b.serial || a.blend != b.blend || !sameRect(a.clip, b.clip)) return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& x = va[a.firstVertex + i];
        const SDL_Vertex& y = vb[b.firstVertex + i];
        if (x.position.x != y.position.x || x.position.y != y.position.y || x.color.r != y.color.r ||
            x.color.g != y.color.g || x.color.b != y.color.b || x.color.a != y.color.a ||
            x.tex_coord.x != y.tex_coord.x || x.tex_coord.y != y.tex_coord.y)
            return false;
    }
    return true;
}

std::optional<std::vector<SDL_Rect>> SdlRenderContext::damage() const {
    if (!anyIssued_ || issuedRenderer_ != renderer_ || !sameRect(issuedDesignArea_, designArea_))
        return std::nullopt;
    // A held frame laid over at another opacity, or no longer, changes every pixel.
    if (fadeAlpha_ != issuedFadeAlpha_) return std::nullopt;
    const std::span<const Command> before =
        std::span(issuedCommands_).subspan(static_cast<std::size_t>(issuedFirstShown_));
    const std::span<const Command> after =
        std::span(commands_).subspan(static_cast<std::size_t>(firstShown_));
    std::vector<SDL_Rect> damage = frameDamage(
        before, after,
        [&](std::size_t i, std::size_t j) {
            return drawAlike(before[i], issuedVertices_.data(), after[j], vertices_.data());
        },
        [](const Command& c) { return c.touched; });
    cutToTurnedDisc(damage, before, after);
    return damage;
}

void SdlRenderContext::cutToTurnedDisc(std::vector<SDL_Rect>& damage, std::span<const Command> before,
                                       std::span<const Command> after) const {
    if (damage.size() != 1 || before.size() != after.size()) return;
    std::size_t changed = after.size();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (drawAlike(before[i], issuedVertices_.data(), after[i], vertices_.data())) continue;
        if (changed != after.size()) return;  // more than the one turn
        changed = i;
    }
    if (changed == after.size()) return;
    const Command& was = before[changed];
    const Command& is = after[changed];
    if (!is.texture || was.serial != is.serial || was.blend != is.blend || !sameRect(was.clip, is.clip))
        return;
    // The same texels: the same part of the picture, turned (or moved) to another place.
    for (int k = 0; k < 4; ++k) {
        const SDL_FPoint& a = issuedVertices_[static_cast<std::size_t>(was.firstVertex + k)].tex_coord;
        const SDL_FPoint& b = vertices_[static_cast<std::size_t>(is.firstVertex + k)].tex_coord;
        if (a.x != b.x || a.y != b.y) return;
    }
    // Both frames' copies turn the same kept picture: the pixels either can change lie in its disc.
    const RectangleShape wasShape = asRectangle(was, issuedVertices_.data());
    const RectangleShape isShape = asRectangle(is);
    const auto wasKey = turningKey(is, wasShape), isKey = turningKey(is, isShape);
    if (!wasKey || !isKey || !sameKey(*wasKey, *isKey)) return;
    const TurningPicture* kept = nullptr;
    for (const TurningPicture& p : turning_) {
        if (sameKey(p.key, *isKey)) kept = &p;
    }
    if (!kept) return;
    const SDL_Rect bounds = damage.front();
    damage.clear();
    for (const RectangleShape& shape : {wasShape, isShape}) {
        TurnedCopy copy;
        copy.dst = shape.dst;
        copy.degrees = shape.degrees;
        for (const SDL_Rect& band :
             turnedReachInBands(*kept->picture, copy, bounds, static_cast<int>(kMostDamageRects)))
            addDamage(damage, band);
    }
}

void SdlRenderContext::finish(const std::vector<SDL_Rect>* only,
                              const std::function<void(const SDL_Rect*)>& over) {
    ++frame_;
    quads_ = static_cast<int>(commands_.size()) - firstShown_;
    drawCalls_ = 0;
    textureSwitches_ = 0;
    if (only) {
        // Each rectangle is cleared and drawn afresh, so one that overlaps another only costs twice.
        for (const SDL_Rect& rect : *only) {
            issue(&rect);
            fadeHeldInside(rect);
            if (over) over(&rect);
        }
    } else {
        issue(nullptr);
        fadeHeldInside(designArea_);
        if (over) over(nullptr);
    }
    issuedFadeAlpha_ = fadeAlpha_;
    if (fadeAlpha_ < 0) held_.reset();  // the fade is over: its frame goes
    heldShown_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    dropUnusedScaled();
    std::swap(commands_, issuedCommands_);
    std::swap(vertices_, issuedVertices_);
    issuedFirstShown_ = firstShown_;
    anyIssued_ = true;
    issuedRenderer_ = renderer_;
    issuedDesignArea_ = designArea_;
}

void SdlRenderContext::issue(const SDL_Rect* only) {
    SDL_RenderSetClipRect(renderer_, only);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (only) {
        // Under an opaque cover of the design area the black would only be painted over.
        SDL_Rect inside{};
        const bool covered = firstCovers_ && SDL_IntersectRect(only, &designArea_, &inside) == SDL_TRUE &&
                             sameRect(inside, *only);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        if (!covered) SDL_RenderFillRect(renderer_, only);
    } else {
        SDL_RenderClear(renderer_);
    }
    SDL_Texture* bound = nullptr;
    const auto count = static_cast<std::size_t>(commands_.size());
    for (std::size_t i = static_cast<std::size_t>(firstShown_); i < count;) {
        const Command& run = commands_[i];
        SDL_Rect clip = run.clip;
        // Wholly outside the pixels redrawn: skipped (the rest of its run is looked at on its own).
        if (only && (SDL_IntersectRect(&run.clip, only, &clip) == SDL_FALSE ||
                     !SDL_HasIntersection(&run.touched, only))) {
            ++i;
            continue;
        }
        if (software_ && !run.texture) {
            if (const std::optional<SDL_Rect> r = wholePixelRectangle(run)) {
                // The renderer fills a rectangle row by row; as two triangles it
                // works out every pixel's coverage (several times slower for a screen's dim).
                const SDL_Color c = vertices_[static_cast<std::size_t>(run.firstVertex)].color;
                SDL_RenderSetClipRect(renderer_, &clip);
                SDL_SetRenderDrawBlendMode(renderer_, run.blend);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer_, &*r);
                ++drawCalls_;
                ++i;
                continue;
            }
        }
        if (software_ && run.texture) {
            if (const RectangleShape t = asRectangle(run); t.rectangle) {
                SDL_RenderSetClipRect(renderer_, &clip);
                SDL_SetTextureBlendMode(run.texture, run.blend);
                if (t.dst.w > 0) {
                    if (run.texture != bound && bound != nullptr) ++textureSwitches_;
                    bound = run.texture;
                    copyRectangle(run, t, clip);
                    ++drawCalls_;
                }
                ++i;
                continue;
            }
        }
        std::size_t end = i + 1;
        while (end < count && commands_[end].texture == run.texture && commands_[end].blend == run.blend &&
               sameRect(commands_[end].clip, run.clip) && !software_)
            ++end;
        // One call for the run: its quads' vertices lie side by side. Those
        // outside the pixels redrawn are left out: a GPU would clip them away,
        // but a software GL (as a browser's may be) pays for each, in every
        // rectangle of the frame.
        indices_.clear();
        for (std::size_t q = 0; q < end - i; ++q) {
            if (only && !SDL_HasIntersection(&commands_[i + q].touched, only)) continue;
            for (int k : kQuadIndices) indices_.push_back(static_cast<int>(q) * 4 + k);
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        if (run.texture) {
            SDL_SetTextureBlendMode(run.texture, run.blend);
            if (run.texture != bound && bound != nullptr) ++textureSwitches_;
            bound = run.texture;
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, run.blend);
        }
        SDL_RenderGeometry(renderer_, run.texture, &vertices_[static_cast<std::size_t>(run.firstVertex)],
                           static_cast<int>((end - i) * 4), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
        i = end;
    }
}

}  // namespace eng
