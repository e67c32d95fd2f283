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

void SdlRenderContext::drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                                   Blend blend) {
    if (clippedAway() || tint.a == 0) return;
    const auto* sdlTex = dynamic_cast<const SdlTexture*>(&tex);
    if (!sdlTex || !sdlTex->handle()) return;
    Size px = tex.pixelSize();
    if (px.width <= 0 || px.height <= 0) return;

    SDL_Vertex v[4];
    fillVertices(quad, tint, v);
    float u0 = source.minX() / px.width, u1 = source.maxX() / px.width;
    float v0 = source.minY() / px.height, v1 = source.maxY() / px.height;
    // Source rows run top-down; the quad's top corners take the source's top.
    v[0].tex_coord = {u0, v1};
    v[1].tex_coord = {u1, v1};
    v[2].tex_coord = {u1, v0};
    v[3].tex_coord = {u0, v0};

    SDL_SetTextureBlendMode(sdlTex->handle(),
                            blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, sdlTex->handle(), v, 4, kQuadIndices, 6);
    ++draws_;
}

void SdlRenderContext::drawSolid(const Quad& quad, Color4 color) {
    if (clippedAway() || color.a == 0) return;
    SDL_Vertex v[4];
    fillVertices(quad, color, v);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6);
    ++draws_;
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
