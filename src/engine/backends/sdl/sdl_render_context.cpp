#include "engine/backends/sdl/sdl_render_context.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/sprite.h"

namespace eng {

namespace {

/// Two triangles per quad, corners bl, br, tr, tl.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
/// A cover may miss the design area's edge by this many pixels (rounding of the fit).
constexpr float kCoverSlack = 0.5f;

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
    SDL_Rect out{};
    empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
    return out;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void SdlRenderContext::begin(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea) {
    if (renderer != renderer_) {
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    renderer_ = renderer;
    toOutput_ = windowToOutput;
    designArea_ = designArea;
    clips_.clear();
    clips_.push_back({designArea, designArea.w <= 0 || designArea.h <= 0});
    commands_.clear();
    vertices_.clear();
    firstShown_ = 0;
}

void SdlRenderContext::addQuad(SDL_Texture* texture, std::uint64_t serial, SDL_BlendMode blend,
                               const Quad& quad, Color4 color, const SDL_FPoint (&uv)[4]) {
    const int first = static_cast<int>(vertices_.size());
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toOutput_.apply(corners[i]);
        vertices_.push_back({SDL_FPoint{p.x, p.y}, SDL_Color{color.r, color.g, color.b, color.a}, uv[i]});
    }
    commands_.push_back({texture, serial, blend, clips_.back().rect, first});
    // An opaque picture over the whole area hides everything drawn before it.
    if (blend == SDL_BLENDMODE_NONE && sameRect(clips_.back().rect, designArea_) && coversDesignArea(first))
        firstShown_ = static_cast<int>(commands_.size()) - 1;
}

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
    if (!sdlTex || !sdlTex->handle()) return;
    const Size px = tex.pixelSize();
    if (px.width <= 0 || px.height <= 0) return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == Blend::Additive)
        mode = SDL_BLENDMODE_ADD;
    else if (sdlTex->isOpaque() && tint.a == 255)
        mode = SDL_BLENDMODE_NONE;  // nothing shows through: no need to read what lies under it
    const float u0 = source.minX() / px.width, u1 = source.maxX() / px.width;
    const float v0 = source.minY() / px.height, v1 = source.maxY() / px.height;
    // Source rows run top-down; the quad's top corners take the source's top.
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    addQuad(sdlTex->handle(), sdlTex->serial(), mode, quad, tint, uv);
}

void SdlRenderContext::drawSolid(const Quad& quad, Color4 color) {
    if (clippedAway() || color.a == 0) return;
    const SDL_FPoint uv[4] = {};
    addQuad(nullptr, 0, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, quad, color, uv);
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
}

void SdlRenderContext::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

SdlRenderContext::RectangleShape SdlRenderContext::asRectangle(const Command& command) const {
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(command.firstVertex)];
    const Vec2 bl{v[0].position.x, v[0].position.y}, br{v[1].position.x, v[1].position.y};
    const Vec2 tr{v[2].position.x, v[2].position.y}, tl{v[3].position.x, v[3].position.y};
    const Vec2 u = br - bl, w = tl - bl;
    const float lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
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

void SdlRenderContext::copyRectangle(const Command& command, const RectangleShape& t) {
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(command.firstVertex)];
    int texW = 0, texH = 0;
    SDL_QueryTexture(command.texture, nullptr, nullptr, &texW, &texH);
    // The corners' texture coordinates: bl (u0, v1), br (u1, v1), tl (u0, v0).
    const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, v0 = v[3].tex_coord.y, v1 = v[0].tex_coord.y;
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(texW))),
                       static_cast<int>(std::lround(v0 * static_cast<float>(texH))),
                       static_cast<int>(std::lround((u1 - u0) * static_cast<float>(texW))),
                       static_cast<int>(std::lround((v1 - v0) * static_cast<float>(texH)))};
    const SDL_Color c = v[0].color;
    SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(command.texture, c.a);
    if (t.degrees == 0 && !t.mirrored) {
        SDL_RenderCopyF(renderer_, command.texture, &src, &t.dst);
    } else {
        SDL_RenderCopyExF(renderer_, command.texture, &src, &t.dst, t.degrees, nullptr,
                          t.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(command.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(command.texture, 255);
}

bool SdlRenderContext::sameAsLastIssued() const {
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

void SdlRenderContext::finish() {
    quads_ = static_cast<int>(commands_.size()) - firstShown_;
    drawCalls_ = 0;
    textureSwitches_ = 0;
    SDL_Texture* bound = nullptr;
    const auto count = static_cast<std::size_t>(commands_.size());
    for (std::size_t i = static_cast<std::size_t>(firstShown_); i < count;) {
        const Command& run = commands_[i];
        if (software_ && run.texture) {
            if (const RectangleShape t = asRectangle(run); t.rectangle) {
                SDL_RenderSetClipRect(renderer_, &run.clip);
                SDL_SetTextureBlendMode(run.texture, run.blend);
                if (t.dst.w > 0) {
                    if (run.texture != bound && bound != nullptr) ++textureSwitches_;
                    bound = run.texture;
                    copyRectangle(run, t);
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
        // One call for the run: its quads' vertices lie side by side.
        indices_.clear();
        for (std::size_t q = 0; q < end - i; ++q) {
            for (int k : kQuadIndices) indices_.push_back(static_cast<int>(q) * 4 + k);
        }
        SDL_RenderSetClipRect(renderer_, &run.clip);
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::swap(commands_, issuedCommands_);
    std::swap(vertices_, issuedVertices_);
}

}  // namespace eng
