#include "engine/backends/sdl/sdl_render_context.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/sprite.h"

namespace eng {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_Color toSdl(Color4 c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
    SDL_Rect out{};
    empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
    return out;
}

}  // namespace

SdlRenderContext::SdlRenderContext(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea)
    : renderer_(renderer), toOutput_(windowToOutput) {
    clips_.push_back({designArea, designArea.w <= 0 || designArea.h <= 0});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    applyClip();
}

SdlRenderContext::~SdlRenderContext() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderContext::fillVertices(const Quad& quad, Color4 color, SDL_Vertex (&v)[4]) const {
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toOutput_.apply(corners[i]);
        v[i].position = SDL_FPoint{p.x, p.y};
        v[i].color = toSdl(color);
        v[i].tex_coord = SDL_FPoint{0, 0};
    }
}

bool SdlRenderContext::drawAsRectangle(SDL_Texture* texture, const Rect& source, const Quad& quad) {
    const Vec2 bl = toOutput_.apply(quad.bl), br = toOutput_.apply(quad.br);
    const Vec2 tr = toOutput_.apply(quad.tr), tl = toOutput_.apply(quad.tl);
    const Vec2 u = br - bl, v = tl - bl;
    const float lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (lu < 1e-3f || lv < 1e-3f) return true;  // nothing to see
    const Vec2 far = bl + u + v;
    const bool rectangle = std::fabs(u.x * v.x + u.y * v.y) <= 1e-3f * lu * lv &&
                           std::hypot(tr.x - far.x, tr.y - far.y) <= 1e-2f * (lu + lv);
    if (!rectangle) return false;

    const float radians = std::atan2(u.y, u.x);
    double degrees = radians * 180.0 / 3.14159265358979323846;
    if (std::fabs(degrees) < 1e-3) degrees = 0;
    // Unmirrored, the picture's top-to-bottom axis (tl → bl, i.e. -v) is u turned a quarter clockwise.
    const bool mirrored = (-v.x) * -std::sin(radians) + (-v.y) * std::cos(radians) < 0;
    const Vec2 centre{(bl.x + tr.x) / 2, (bl.y + tr.y) / 2};
    const SDL_FRect dst{centre.x - lu / 2, centre.y - lv / 2, lu, lv};
    const SDL_Rect src{
        static_cast<int>(std::lround(source.minX())), static_cast<int>(std::lround(source.minY())),
        static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
    if (degrees == 0 && !mirrored) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    return true;
}

void SdlRenderContext::drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                                   Blend blend) {
    if (clippedAway() || tint.a == 0) return;
    const auto* sdlTex = dynamic_cast<const SdlTexture*>(&tex);
    if (!sdlTex || !sdlTex->handle()) return;
    Size px = tex.pixelSize();
    if (px.width <= 0 || px.height <= 0) return;
    SDL_Texture* handle = sdlTex->handle();
    SDL_SetTextureBlendMode(handle, blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

    // Rectangles (nearly every sprite, rotated or mirrored too) are copies:
    // exact texel mapping, and no seam along a diagonal where two blended
    // triangles would overlap.
    SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(handle, tint.a);
    if (drawAsRectangle(handle, source, quad)) return;

    // A skewed quad (a rotated child of an unevenly scaled parent) takes two triangles.
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_Vertex v[4];
    fillVertices(quad, tint, v);
    float u0 = source.minX() / px.width, u1 = source.maxX() / px.width;
    float v0 = source.minY() / px.height, v1 = source.maxY() / px.height;
    // Source rows run top-down; the quad's top corners take the source's top.
    v[0].tex_coord = {u0, v1};
    v[1].tex_coord = {u1, v1};
    v[2].tex_coord = {u1, v0};
    v[3].tex_coord = {u0, v0};
    SDL_RenderGeometry(renderer_, handle, v, 4, kQuadIndices, 6);
}

void SdlRenderContext::drawSolid(const Quad& quad, Color4 color) {
    if (clippedAway() || color.a == 0) return;
    SDL_Vertex v[4];
    fillVertices(quad, color, v);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6);
}

void SdlRenderContext::pushClip(const Rect& windowRect) {
    Vec2 a = toOutput_.apply(windowRect.origin);
    Vec2 b = toOutput_.apply({windowRect.maxX(), windowRect.maxY()});
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0};
    const Clip& top = clips_.back();
    Clip next{top.rect, true};
    if (!top.empty && wanted.w > 0 && wanted.h > 0) next.rect = intersect(top.rect, wanted, next.empty);
    clips_.push_back(next);
    applyClip();
}

void SdlRenderContext::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

void SdlRenderContext::applyClip() {
    // An empty clip would switch clipping off in SDL; such draws are skipped instead.
    if (!clips_.back().empty) SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
}

}  // namespace eng
