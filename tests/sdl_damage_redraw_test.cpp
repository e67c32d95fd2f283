// Drawing only where a frame changed: the damage between two lists of quads,
// and frames redrawn in part that come out pixel for pixel like the same
// frames drawn whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/backends/sdl/frame_damage.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_render_context.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"

namespace {

using eng::Quad;
using eng::Rect;

// Gives a failure message a compact form: {20, 0, 12, 13} prints as "20,0 12x13".
std::string describe(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// Joins the rectangles with " + ". An empty list prints as "nothing", so a failure message does
// not end in a blank.
std::string describe(const std::vector<SDL_Rect>& rects) {
    std::string out;
    for (const SDL_Rect& r : rects) out += (out.empty() ? "" : " + ") + describe(r);
    return out.empty() ? "nothing" : out;
}

// Two empty rectangles count as equal wherever they lie, so an expected {} matches a result with
// no width or height at some other position. Otherwise position and size must agree exactly.
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return (eng::isEmpty(a) && eng::isEmpty(b)) || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h);
}

/// The same rectangles, in any order.
bool sameRects(std::vector<SDL_Rect> a, std::vector<SDL_Rect> b) {
    // Orders by x, then y, w and h, so that equal lists come out of the sort in the same sequence.
    // The vectors are taken by value, which leaves the caller's order alone.
    const auto before = [](const SDL_Rect& p, const SDL_Rect& q) {
        return std::tie(p.x, p.y, p.w, p.h) < std::tie(q.x, q.y, q.w, q.h);
    };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    // With both end iterators given, std::equal returns false for lists of different lengths, so a
    // missing, extra or repeated rectangle counts as a mismatch.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRect);
}

// Adds up the rectangles one by one, so pixels where two overlap count twice. That suits a measure
// of redrawing work, since such pixels are drawn once per rectangle. The width is widened before
// the multiplication to keep the product out of int range limits.
long long areaOf(const std::vector<SDL_Rect>& rects) {
    long long pixels = 0;
    for (const SDL_Rect& r : rects) pixels += static_cast<long long>(r.w) * r.h;
    return pixels;
}

// ---- the damage between two lists ----

struct Item {
    // Stands for what a quad looks like, apart from its place: an item with the same name and
    // other bounds is the same picture moved.
    char name;
    SDL_Rect bounds;
};

// Runs frameDamage on plain items through two callbacks: one says whether two entries are equal,
// the other gives the pixels an entry touches. In the first, i indexes the earlier list and j the
// later one; mixing them up would read the wrong list, or past the end of the shorter one.
std::vector<SDL_Rect> damageOf(const std::vector<Item>& before, const std::vector<Item>& after) {
    return eng::frameDamage(
        std::span<const Item>(before), std::span<const Item>(after),
        [&](std::size_t i, std::size_t j) {
            // Both parts must agree. By name alone a moved item would pass as unchanged and leave
            // no damage; by bounds alone a different picture in the same place would.
            return before[i].name == after[j].name && sameRect(before[i].bounds, after[j].bounds);
        },
        [](const Item& item) { return item.bounds; });
}

TEST(FrameDamageTest, OnlyTheQuadsBetweenTheCommonEndsCount) {
    const Item a{'a', {0, 0, 10, 10}}, b{'b', {20, 0, 10, 10}}, c{'c', {40, 40, 10, 10}};
    const Item d{'d', {90, 90, 5, 5}};
    const Item bMoved{'b', {22, 3, 10, 10}};
    struct Case {
        const char* what;
        std::vector<Item> before, after;
        std::vector<SDL_Rect> damage;
    };
    const Case cases[] = {
        {"nothing changed", {a, b, c}, {a, b, c}, {}},
        {"the middle one moved: where it was and where it is", {a, b, c}, {a, bMoved, c}, {{20, 0, 12, 13}}},
        {"the first one moved", {a, b, c}, {{'a', {1, 1, 10, 10}}, b, c}, {{0, 0, 11, 11}}},
        {"the middle one removed", {a, b, c}, {a, c}, {b.bounds}},
        {"one added on top", {a, b, c}, {a, b, c, d}, {d.bounds}},
        {"one added at the bottom", {a, b, c}, {d, a, b, c}, {d.bounds}},
        {"two swapped in z-order: both", {a, b, c}, {b, a, c}, {a.bounds, b.bounds}},
        {"changes far apart stay apart, and what lies between them in z-order counts only where it changed",
         {a, b, c},
         {{'a', {0, 0, 5, 5}}, b, d},
         {a.bounds, c.bounds, d.bounds}},
        {"a list of the same length: only the items unlike their counterpart",
         {a, b, c, d},
         {{'a', {1, 0, 10, 10}}, b, c, {'e', {90, 90, 5, 5}}},
         {{0, 0, 11, 10}, d.bounds}},
        {"one swapped for another of the same length elsewhere in z-order",
         {a, b, c},
         {a, c, b},
         {b.bounds, c.bounds}},
        {"a list grown in the middle still counts everything between its ends",
         {a, b, c},
         {a, d, b, {'c', {41, 40, 10, 10}}},
         {b.bounds, {40, 40, 11, 10}, d.bounds}},
        {"the last one gone, the list otherwise the same", {a, b, c}, {a, b}, {c.bounds}},
        {"from nothing", {}, {a, c}, {a.bounds, c.bounds}},
        {"a repeat does not confuse the ends", {a, a, a}, {a, a}, {a.bounds}},
        {"a quad touching nothing adds nothing", {a, b}, {a, b, {'e', {}}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SDL_Rect> got = damageOf(c.before, c.after);
        EXPECT_TRUE(sameRects(got, c.damage))
            << c.what << ": " << describe(got) << ", not " << describe(c.damage);
    }
}

TEST(FrameDamageTest, ADamageKeepsAFewRectanglesJoiningThoseThatCostLeast) {
    // Here addDamage is tested directly: rectangles go in one after another, and the list that
    // remains is compared without regard to order.
    struct Case {
        const char* what;
        std::vector<SDL_Rect> added;
        // The limit on how many rectangles the list may hold, passed with each addition.
        std::size_t most;
        std::vector<SDL_Rect> damage;
    };
    // Joining is judged by the pixels it adds. Two bars of 400 and 600 pixels stay apart, since
    // their union is 40x60, or 2400. The squares shifted by 5 join, as 105x105 is 11025 against
    // 20000. Side by side, 200 equals 200, and a tie joins. With four rectangles and a limit of 3,
    // joining the ones at x 0 and x 12 gives 22x10, only 20 pixels more than the pair, while the
    // next cheapest join would add 1780.
    const Case cases[] = {
        {"one inside another is left out", {{0, 0, 50, 50}, {10, 10, 5, 5}}, 4, {{0, 0, 50, 50}}},
        {"one holding others takes their place",
         {{10, 10, 5, 5}, {30, 30, 5, 5}, {90, 90, 5, 5}, {0, 0, 50, 50}},
         4,
         {{90, 90, 5, 5}, {0, 0, 50, 50}}},
        {"overlapping ones stay apart",
         {{0, 0, 40, 10}, {15, 0, 10, 60}},
         4,
         {{0, 0, 40, 10}, {15, 0, 10, 60}}},
        {"past the most, the two nearest join",
         {{0, 0, 10, 10}, {200, 0, 10, 10}, {0, 200, 10, 10}, {12, 0, 10, 10}},
         3,
         {{0, 0, 22, 10}, {200, 0, 10, 10}, {0, 200, 10, 10}}},
        {"a join that comes to hold another takes it in",
         {{0, 0, 10, 10}, {30, 30, 10, 10}, {12, 12, 5, 5}, {300, 300, 10, 10}},
         2,
         {{0, 0, 40, 40}, {300, 300, 10, 10}}},
        {"two mostly overlapping become one", {{0, 0, 100, 100}, {5, 5, 100, 100}}, 4, {{0, 0, 105, 105}}},
        {"side by side they cost no more as one", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 4, {{0, 0, 20, 10}}},
        {"empty ones add nothing", {{0, 0, 0, 10}, {5, 5, 10, 0}}, 4, {}},
    };
    for (const Case& c : cases) {
        std::vector<SDL_Rect> damage;
        // The list carries over from one addition to the next, so the limit is applied as the
        // rectangles arrive and not once at the end.
        for (const SDL_Rect& r : c.added) eng::addDamage(damage, r, c.most);
        EXPECT_TRUE(sameRects(damage, c.damage))
            << c.what << ": " << describe(damage) << ", not " << describe(c.damage);
    }
}

TEST(FrameDamageTest, AQuadTouchesItsHullRoundedOutwardsWithAPixelToSpareInsideItsClip) {
    // Larger than the ordinary quads below, so that in those cases the rounding and the spare
    // pixel decide the result and the clip cuts nothing.
    const SDL_Rect everywhere{0, 0, 1000, 1000};
    struct Case {
        const char* what;
        SDL_FPoint corners[4];
        SDL_Rect clip;
        SDL_Rect touched;
    };
    // The hull is rounded outwards first, then widened by one pixel on each side, then cut by the
    // clip. Between pixels, x from 10.5 to 30.1 becomes 10 to 31, then 9 to 32, a width of 23.
    // With the clip {0, 0, 20, 25}, the hull from (9, 19) ends at (20, 25), leaving 11x6. The last
    // case has coordinates far beyond the range of int, where converting a float directly is
    // undefined behaviour; the answer must still be empty.
    const Case cases[] = {
        {"on whole pixels", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, everywhere, {9, 19, 22, 22}},
        {"between pixels",
         {{10.5f, 20.2f}, {30.1f, 20.2f}, {30.1f, 39.9f}, {10.5f, 39.9f}},
         everywhere,
         {9, 19, 23, 22}},
        {"turned: its hull", {{50, 10}, {90, 50}, {50, 90}, {10, 50}}, everywhere, {9, 9, 82, 82}},
        {"cut by its clip", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, {0, 0, 20, 25}, {9, 19, 11, 6}},
        {"outside its clip", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, {100, 100, 20, 20}, {}},
        {"an empty clip", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}, {}, {}},
        {"thrown far off", {{-1e30f, 0}, {-1e29f, 0}, {-1e29f, 5}, {-1e30f, 5}}, everywhere, {}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = eng::touchedPixels(c.corners, c.clip);
        EXPECT_TRUE(sameRect(got, c.touched))
            << c.what << ": " << describe(got) << ", not " << describe(c.touched);
    }
}

// ---- frames drawn in part against the same frames drawn whole ----

constexpr int kW = 160, kH = 240;
/// The design area; the bands above and below stay black.
constexpr SDL_Rect kArea{0, 20, kW, 200};

/// The pictures a scene draws, made alike on each renderer.
struct Pictures {
    std::shared_ptr<eng::SdlTexture> backdrop;  ///< opaque, the design area's size: copied unscaled
    std::shared_ptr<eng::SdlTexture> sheet;     ///< translucent noise, drawn scaled, turned, mirrored
    std::shared_ptr<eng::SdlTexture> glow;      ///< for additive blending
};

/// Noise in a fixed sequence, so that any other sampling of a picture shows.
SDL_Surface* noise(int w, int h, bool alpha, unsigned seed) {
    // The caller owns the returned surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24,
                                                    alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    // The standard fixes the sequence mt19937 yields for a seed, so two calls with the same size,
    // format and seed give identical pictures. The comparison of two renderers rests on that.
    std::mt19937 random(seed);
    auto* row = static_cast<std::uint8_t*>(s->pixels);
    // Rows are stepped by the pitch, which may be larger than the bytes the pixels need.
    for (int y = 0; y < h; ++y, row += s->pitch) {
        for (int x = 0; x < w * (alpha ? 4 : 3); ++x) row[x] = static_cast<std::uint8_t>(random());
    }
    return s;
}

/// A w × h box with its bottom-left corner at (x, y) in window points (y up),
/// turned `degrees` about its centre, mirrored left to right when asked.
Quad box(float x, float y, float w, float h, float degrees = 0, bool mirrored = false) {
    // The turn is about the centre, so corners are worked out as offsets from (cx, cy) and the
    // angle is changed to radians.
    const float cx = x + w / 2, cy = y + h / 2, r = degrees * 3.14159265f / 180;
    const auto at = [&](float dx, float dy) {
        // A positive angle turns counterclockwise with y up. At 90 degrees the corner offset
        // (-w/2, -h/2) lands at (cx + h/2, cy - w/2), which is the lower right of the turned box.
        return eng::Vec2{cx + dx * std::cos(r) - dy * std::sin(r), cy + dx * std::sin(r) + dy * std::cos(r)};
    };
    // The corners run bottom left, bottom right, top right, top left, the order in which Quad is
    // filled.
    Quad q{at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)};
    // The box stays where it is and only the corners trade names, left for right, so the picture
    // is laid on it reversed. The right-hand side is built in full before it is assigned, so
    // reading q here is sound.
    if (mirrored) q = {q.br, q.bl, q.tl, q.tr};
    return q;
}

/// What a scene looks like; each step of the sequence changes a little of it.
struct Scene {
    float spriteX = 20.3f;       ///< a scaled sprite
    float grow = 1;              ///< a scaled sprite's growth
    float turn = 30;             ///< a turned sprite's angle
    bool faded = true;           ///< a tinted, half-faded sprite shown
    bool swapped = false;        ///< two overlapping sprites change places in z-order
    Rect clip{10, 120, 90, 60};  ///< a clipped group's clip
    float glowAlpha = 200;       ///< the additive glow's strength
    float mirroredX = 100;       ///< a mirrored sprite
    float nudge = 0;             ///< a fraction of a pixel off its place
    float markX = 140;           ///< a small solid mark
    bool beams = false;          ///< two thin see-through beams crossing the scene
    bool backdrop = true;        ///< the opaque picture under everything
};

void draw(eng::SdlRenderContext& c, const Pictures& p, const Scene& s) {
    const Rect whole{0, 0, 16, 16};
    const eng::Color4 white{255, 255, 255, 255};
    if (s.backdrop)
        c.drawTexture(*p.backdrop, {0, 0, kArea.w, kArea.h}, box(0, 20, kArea.w, kArea.h), white,
                      eng::Blend::Normal);
    c.drawTexture(*p.sheet, {2, 3, 11, 9}, box(s.spriteX, 150.6f, 37.5f, 29.2f), white, eng::Blend::Normal);
    c.drawTexture(*p.sheet, whole, box(90, 140, 40, 30, s.turn), white, eng::Blend::Normal);
    c.drawTexture(*p.sheet, {0, 0, 8, 16}, box(s.mirroredX, 40, 24, 48, 0, true), white, eng::Blend::Normal);
    if (s.faded) c.drawTexture(*p.sheet, whole, box(30, 60, 21, 19), {255, 128, 64, 128}, eng::Blend::Normal);
    c.drawTexture(*p.glow, whole, box(120, 90, 24 * s.grow, 20 * s.grow), {200, 255, 255, 230},
                  eng::Blend::Additive);
    const Quad under = box(60 + s.nudge, 80, 30, 30), over = box(75, 95, 30, 30);
    const eng::Color4 greenish{90, 255, 120, 255};
    c.drawTexture(*p.sheet, whole, s.swapped ? over : under, s.swapped ? greenish : white,
                  eng::Blend::Normal);
    c.drawTexture(*p.sheet, whole, s.swapped ? under : over, s.swapped ? white : greenish,
                  eng::Blend::Normal);
    c.drawTexture(*p.glow, whole, box(15, 95, 50, 50, 15),
                  {255, 255, 255, static_cast<std::uint8_t>(s.glowAlpha)}, eng::Blend::Additive);
    c.pushClip(s.clip);
    c.drawTexture(*p.sheet, whole, box(0, 110, 64, 64), white, eng::Blend::Normal);
    c.drawSolid(box(40, 130, 60, 20), {20, 40, 200, 160});
    // Skewed: drawn as triangles, not as a copy.
    c.drawTexture(*p.sheet, whole, {{50, 150}, {90, 155}, {100, 190}, {45, 180}}, white, eng::Blend::Normal);
    c.popClip();
    c.drawSolid(box(s.markX, 200, 6, 6), {250, 250, 0, 255});
    if (s.beams) {
        c.drawSolid(box(0, 128, kW, 5), {255, 255, 255, 120});
        c.drawTexture(*p.glow, {0, 0, 16, 16}, box(70, 20, 6, 200), {255, 255, 255, 140},
                      eng::Blend::Additive);
    }
}

// Keeps two software renderers side by side over the life of a test. One redraws its surface in
// part and so carries pixels over from earlier frames; the other is drawn whole each time and
// serves as the reference. An area wrongly left out of the damage shows up as stale pixels in the
// first.
class DamagedRedrawTest : public ::testing::Test {
  protected:
    // SDL textures belong to the renderer that made them, which is why each target has its own
    // pictures. The context also stays with its target, since damage is found against the frame it
    // drew before.
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        Pictures pictures;
        eng::SdlRenderContext context;
    };
    void SetUp() override {
        // No subsystem is needed: the software renderers draw into plain surfaces, without a
        // window.
        ASSERT_EQ(SDL_Init(0), 0);
        // SDL reads this hint when a texture is created, so it has to be set before the pictures
        // are made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        for (Target* t : {&inPart_, &whole_}) {
            // This format has 32 bits per pixel, of which the top 8 carry no colour; differences()
            // masks them out.
            t->surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(t->surface, nullptr);
            t->renderer = SDL_CreateSoftwareRenderer(t->surface);
            ASSERT_NE(t->renderer, nullptr);
            // The seeds are the same for both targets, giving them identical pictures, and differ
            // between the three pictures.
            t->pictures = {picture(t->renderer, noise(kArea.w, kArea.h, false, 1)),
                           picture(t->renderer, noise(16, 16, true, 2)),
                           picture(t->renderer, noise(16, 16, true, 3))};
        }
    }
    void TearDown() override {
        for (Target* t : {&inPart_, &whole_}) {
            // The order matters: textures go before the renderer that made them, and the renderer
            // before the surface it draws into.
            t->pictures = {};
            SDL_DestroyRenderer(t->renderer);
            SDL_FreeSurface(t->surface);
        }
        SDL_Quit();
    }
    // Takes over the surface and frees it once the texture is made, so the result of noise() can
    // be passed straight in.
    std::shared_ptr<eng::SdlTexture> picture(SDL_Renderer* renderer, SDL_Surface* s) {
        auto texture = eng::textureFromSurface(renderer, s, "noise", false, alive_);
        SDL_FreeSurface(s);
        return texture;
    }
    /// Draws the scene on both targets: in part where the damage says, and
    /// whole. Returns the damage (nothing: drawn whole).
    std::optional<std::vector<SDL_Rect>> show(const Scene& scene) {
        // Turns y-up points into y-down pixels: y becomes kH - y, so 20 maps to 220.
        static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
        inPart_.context.begin(inPart_.renderer, kUpright, kArea, inPart_.surface);
        draw(inPart_.context, inPart_.pictures, scene);
        // Asked after the scene is drawn, when the new list of quads is complete, and before
        // finish. No value means the whole frame is owed; an empty list means nothing changed.
        const std::optional<std::vector<SDL_Rect>> damage = inPart_.context.damage();
        // For an empty list finish is skipped altogether, leaving the surface with the previous
        // frame's pixels, which must then still match. A null pointer asks for the whole frame.
        if (!damage || !damage->empty()) inPart_.context.finish(damage ? &*damage : nullptr);
        // SDL may hold back drawing commands in a batch. The surface is read directly afterwards,
        // so they have to be carried out first.
        SDL_RenderFlush(inPart_.renderer);
        whole_.context.begin(whole_.renderer, kUpright, kArea, whole_.surface);
        draw(whole_.context, whole_.pictures, scene);
        whole_.context.finish();
        SDL_RenderFlush(whole_.renderer);
        return damage;
    }
    /// How many pixels differ between the two targets.
    int differences() const {
        int count = 0;
        for (int y = 0; y < kH; ++y) {
            // The pitch counts bytes, so the row offset is added to a byte pointer before the cast
            // to 32-bit pixels.
            const auto* a = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(inPart_.surface->pixels) + y * inPart_.surface->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(whole_.surface->pixels) + y * whole_.surface->pitch);
            // Compares the 24 colour bits and ignores the unused top byte, whose content may
            // differ without being visible.
            for (int x = 0; x < kW; ++x) count += (a[x] & 0xffffff) != (b[x] & 0xffffff) ? 1 : 0;
        }
        return count;
    }

    // Declared before the targets and therefore destroyed after them, so it outlasts the pictures
    // they hold.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Target inPart_, whole_;
};

TEST_F(DamagedRedrawTest, FramesRedrawnWhereTheyChangedMatchTheSameFramesDrawnWhole) {
    struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        float mostRedrawn;  // the most of the design area redrawn; 0: drawn whole
    };
    const Step steps[] = {
        {"the first frame", [](Scene&) {}, 0},
        {"nothing changed", [](Scene&) {}, 0.5f},
        {"a scaled sprite moved", [](Scene& s) { s.spriteX += 3.4f; }, 0.5f},
        {"a glowing sprite grew", [](Scene& s) { s.grow = 1.3f; }, 0.5f},
        {"and grew again", [](Scene& s) { s.grow = 1.37f; }, 0.5f},
        {"a sprite turned further", [](Scene& s) { s.turn += 25; }, 0.5f},
        {"a faded sprite removed", [](Scene& s) { s.faded = false; }, 0.5f},
        {"two sprites swapped in z-order", [](Scene& s) { s.swapped = true; }, 0.5f},
        {"a group's clip narrowed",
         [](Scene& s) {
             s.clip = {10, 120, 50, 40};
         },
         0.5f},
        {"the glow dimmed", [](Scene& s) { s.glowAlpha = 90; }, 0.5f},
        {"a mirrored sprite moved", [](Scene& s) { s.mirroredX = 112.5f; }, 0.5f},
        {"a fraction of a pixel, and a mark far off",
         [](Scene& s) {
             s.nudge = 0.3f;
             s.markX = 120;
         },
         0.5f},
        {"the faded sprite back, the turn back",
         [](Scene& s) {
             s.faded = true;
             s.turn = 30;
         },
         0.5f},
        {"two beams crossing: redrawn apart, the crossing twice", [](Scene& s) { s.beams = true; }, 0.5f},
        {"and gone again", [](Scene& s) { s.beams = false; }, 0.5f},
        {"a mark moved onto the scaled sprite's corner", [](Scene& s) { s.markX = s.spriteX + 34; }, 0.5f},
        {"the backdrop taken away", [](Scene& s) { s.backdrop = false; }, 1.01f},
        {"with nothing opaque under it, a sprite moved", [](Scene& s) { s.spriteX -= 5.2f; }, 0.5f},
        {"and a sprite turned", [](Scene& s) { s.turn += 40; }, 0.5f},
        {"the backdrop back", [](Scene& s) { s.backdrop = true; }, 1.01f},
        {"over it again, a sprite moved", [](Scene& s) { s.spriteX += 7.1f; }, 0.5f},
    };
    Scene scene;
    const int areaPixels = kArea.w * kArea.h;
    for (const Step& step : steps) {
        step.change(scene);
        const std::optional<std::vector<SDL_Rect>> damage = show(scene);
        EXPECT_EQ(differences(), 0) << step.what
                                    << (damage ? ": redrawn over " + describe(*damage) : ": whole");
        if (step.mostRedrawn > 0) {
            ASSERT_TRUE(damage.has_value()) << step.what;
            EXPECT_LT(areaOf(*damage), step.mostRedrawn * areaPixels)
                << step.what << ": " << describe(*damage);
        } else {
            EXPECT_FALSE(damage.has_value()) << step.what;
        }
    }
}

/// A round light in a square picture: noise inside a disc, clear in the corners.
SDL_Surface* roundLight(int side, unsigned seed) {
    SDL_Surface* s = noise(side, side, true, seed);
    auto* row = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < side; ++y, row += s->pitch) {
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
            if (dx * dx + dy * dy > side * side / 4.0f) std::fill_n(row + x * 4, 4, std::uint8_t{0});
        }
    }
    return s;
}

// A turning light redraws only its disc, in bands of rows as wide as the disc
// is in them (not its turned square, nor the corners of the disc's bounds),
// and the frames, a sprite over the light's edge included, still match the
// same frames drawn whole.
TEST_F(DamagedRedrawTest, ATurningRoundLightRedrawsOnlyItsDiscsBounds) {
    constexpr int kSide = 32;
    constexpr float kShown = 64, kX = 40, kY = 90;  // shown doubled, in window points
    std::shared_ptr<eng::SdlTexture> lights[2];
    Target* targets[2] = {&inPart_, &whole_};
    for (int i = 0; i < 2; ++i) lights[i] = picture(targets[i]->renderer, roundLight(kSide, 8));
    static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
    const Rect whole{0, 0, kSide, kSide};
    const eng::Color4 white{255, 255, 255, 255};
    std::optional<std::vector<SDL_Rect>> damage;
    for (const float degrees : {45.0f, 45.4f, 46.1f, 52.0f}) {
        for (int i = 0; i < 2; ++i) {
            Target& t = *targets[i];
            t.context.begin(t.renderer, kUpright, kArea, t.surface);
            t.context.drawTexture(*t.pictures.backdrop, {0, 0, kArea.w, kArea.h},
                                  box(0, 20, kArea.w, kArea.h), white, eng::Blend::Normal);
            t.context.drawTexture(*lights[i], whole, box(kX, kY, kShown, kShown, degrees), white,
                                  eng::Blend::Normal);
            t.context.drawTexture(*t.pictures.sheet, {0, 0, 16, 16}, box(kX + 44, kY + 40, 30, 28), white,
                                  eng::Blend::Normal);
            if (i == 0) damage = t.context.damage();
            t.context.finish(i == 0 && damage ? &*damage : nullptr);
            SDL_RenderFlush(t.renderer);
        }
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        EXPECT_EQ(differences(), 0);
        // The first frame is drawn whole; the second redraws the turned square the first was known by.
        if (degrees < 46) continue;
        ASSERT_TRUE(damage.has_value());
        // The disc's bounds (its radius and the bilinear reach, with pixels of rounding to spare)
        // against the turned square's, 1.41 times as wide at 45 degrees (13 pixels more each side).
        const float cx = kX + kShown / 2, cy = kH - (kY + kShown / 2);
        const float reach = kShown / 2 + 2 * std::sqrt(2.0f) + 3;
        SDL_Rect bounds{};
        for (const SDL_Rect& r : *damage) {
            EXPECT_GE(r.x, std::floor(cx - reach)) << describe(r);
            EXPECT_LE(r.x + r.w, std::ceil(cx + reach)) << describe(r);
            EXPECT_GE(r.y, std::floor(cy - reach)) << describe(r);
            EXPECT_LE(r.y + r.h, std::ceil(cy + reach)) << describe(r);
            bounds = eng::unite(bounds, r);
        }
        EXPECT_FALSE(damage->empty());
        // The bands leave out most of the bounds' corners: a disc fills 79 % of its square.
        EXPECT_LT(areaOf(*damage), 0.93 * bounds.w * bounds.h) << describe(*damage);
    }
}

// On a GPU renderer a turned copy is turned as it is drawn, from a texture that
// keeps no pixels: a light that is one part of a sheet (off the sheet's centre,
// a clear gutter round it, another picture beside it) still redraws only its
// disc's bounds, and each frame drawn in part matches it drawn whole.
TEST(GpuDamageTest, ATurningLightFromASheetRedrawsOnlyItsDiscsBounds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the GL driver's own allocations would read as leaks here";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("damage", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        GTEST_SKIP() << "no GPU renderer opens on this machine's off-screen video driver";
    }
    constexpr int kSide = 32;
    constexpr SDL_Rect kPart{20, 8, kSide, kSide};
    struct Case {
        const char* what;
        SDL_Rect beside;  ///< another picture on the sheet
        bool trimmed;     ///< the damage is the disc's bounds
    };
    const Case cases[] = {
        {"a clear gutter round it", {0, 0, 16, 48}, true},
        // The filter reads the texel outside the part's corner: its turned corners show a little of it.
        {"another picture touching its corner", {16, 4, 4, 4}, false},
    };
    const std::shared_ptr<int> alive = std::make_shared<int>(0);
    SDL_Surface* back = noise(kArea.w, kArea.h, false, 1);
    const std::shared_ptr<eng::SdlTexture> backdrop =
        eng::textureFromSurface(renderer, back, "noise", false, alive);
    SDL_FreeSurface(back);
    ASSERT_TRUE(backdrop);
    struct Target {
        eng::SdlRenderContext context;
        SDL_Texture* frame = nullptr;
    } inPart, whole;
    for (Target* t : {&inPart, &whole}) {
        t->frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        ASSERT_NE(t->frame, nullptr);
    }
    const auto pixels = [&](SDL_Texture* frame) {
        std::vector<Uint32> out(static_cast<std::size_t>(kW) * kH);
        SDL_SetRenderTarget(renderer, frame);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        return out;
    };
    static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
    constexpr float kShown = 64, kX = 40, kY = 90;  // shown doubled, in window points
    const eng::Color4 white{255, 255, 255, 255};
    const Rect part{static_cast<float>(kPart.x), static_cast<float>(kPart.y), kSide, kSide};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(sheet, nullptr, 0);
        SDL_Surface* light = roundLight(kSide, 8);
        SDL_Surface* beside = noise(c.beside.w, c.beside.h, true, 9);
        SDL_SetSurfaceBlendMode(light, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceBlendMode(beside, SDL_BLENDMODE_NONE);
        SDL_Rect at = kPart, besideAt = c.beside;
        SDL_BlitSurface(light, nullptr, sheet, &at);
        SDL_BlitSurface(beside, nullptr, sheet, &besideAt);
        SDL_FreeSurface(light);
        SDL_FreeSurface(beside);
        const std::shared_ptr<eng::SdlTexture> lights =
            eng::textureFromSurface(renderer, sheet, "sheet", false, alive);
        SDL_FreeSurface(sheet);
        ASSERT_TRUE(lights);
        bool first = true;
        for (const float degrees : {45.0f, 45.4f, 46.1f, 52.0f, 133.0f}) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees");
            std::optional<std::vector<SDL_Rect>> damage;
            for (Target* t : {&inPart, &whole}) {
                t->context.begin(renderer, kUpright, kArea);
                t->context.drawTexture(*backdrop, {0, 0, kArea.w, kArea.h}, box(0, 20, kArea.w, kArea.h),
                                       white, eng::Blend::Normal);
                t->context.drawTexture(*lights, part, box(kX, kY, kShown, kShown, degrees), white,
                                       eng::Blend::Normal);
                if (t == &inPart) damage = t->context.damage();
                SDL_SetRenderTarget(renderer, t->frame);
                t->context.finish(t == &inPart && damage ? &*damage : nullptr);
                SDL_SetRenderTarget(renderer, nullptr);
            }
            const std::vector<Uint32> a = pixels(inPart.frame), b = pixels(whole.frame);
            std::size_t differ = 0;
            for (std::size_t i = 0; i < a.size(); ++i)
                differ += (a[i] & 0xffffff) != (b[i] & 0xffffff) ? 1 : 0;
            EXPECT_EQ(differ, 0u);
            if (std::exchange(first, false)) continue;  // a new picture: the first frame redraws its square
            ASSERT_TRUE(damage.has_value());
            EXPECT_FALSE(damage->empty());
            if (!c.trimmed) continue;
            // The disc's bounds against the turned square's, 1.41 times as wide at 45 degrees.
            const float cx = kX + kShown / 2, cy = kH - (kY + kShown / 2);
            const float reach = kShown / 2 + 2 * std::sqrt(2.0f) + 3;
            for (const SDL_Rect& r : *damage) {
                EXPECT_GE(r.x, std::floor(cx - reach)) << describe(r);
                EXPECT_LE(r.x + r.w, std::ceil(cx + reach)) << describe(r);
                EXPECT_GE(r.y, std::floor(cy - reach)) << describe(r);
                EXPECT_LE(r.y + r.h, std::ceil(cy + reach)) << describe(r);
            }
        }
    }
    for (Target* t : {&inPart, &whole}) {
        t->context.releasePictures();
        SDL_DestroyTexture(t->frame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// A cross-fade on a software target: the frame shown is held once and laid over the incoming
// screen at the fade's opacity; the first frame without it is drawn whole again, not left faded.
TEST_F(DamagedRedrawTest, AHeldFrameFadesOverTheNextOnesAndGoesWhenNoLongerAsked) {
    static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
    const eng::Color4 white{255, 255, 255, 255};
    const auto outgoing = [&](Target& t) {
        t.context.drawTexture(*t.pictures.backdrop, {0, 0, kArea.w, kArea.h}, box(0, 20, kArea.w, kArea.h),
                              white, eng::Blend::Normal);
    };
    const auto incoming = [&](Target& t) {
        t.context.drawTexture(*t.pictures.sheet, {0, 0, 16, 16}, box(0, 20, kArea.w, kArea.h), white,
                              eng::Blend::Normal);
        t.context.drawTexture(*t.pictures.glow, {0, 0, 16, 16}, box(30, 60, 50, 40, 20), white,
                              eng::Blend::Additive);
    };
    const auto frame = [&](Target& t, const std::function<void(Target&)>& scene, bool hold, float fade) {
        t.context.begin(t.renderer, kUpright, kArea, t.surface);
        if (hold) {
            EXPECT_TRUE(t.context.holdShownFrame());
        }
        scene(t);
        if (fade >= 0) {
            EXPECT_TRUE(t.context.fadeHeldFrame(fade));
        }
        const std::optional<std::vector<SDL_Rect>> damage = t.context.damage();
        const bool same = t.context.sameAsLastIssued();
        if (!same) t.context.finish(damage ? &*damage : nullptr);
        SDL_RenderFlush(t.renderer);
        return std::make_pair(damage, same);
    };
    const auto pixels = [](const SDL_Surface* s) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < kH; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kW; ++x) out.push_back(row[x] & 0xffffffu);
        }
        return out;
    };
    frame(whole_, outgoing, false, -1);
    const std::vector<std::uint32_t> before = pixels(whole_.surface);
    frame(whole_, incoming, false, -1);
    const std::vector<std::uint32_t> after = pixels(whole_.surface);

    frame(inPart_, outgoing, false, -1);
    // Held and laid over whole with nothing else drawn (the incoming pictures not ready yet): the
    // target shows just that already.
    EXPECT_TRUE(frame(
                    inPart_, [](Target&) {}, true, 1.0f)
                    .second);
    const auto [fadingDamage, fadingSame] = frame(inPart_, incoming, false, 0.25f);
    EXPECT_FALSE(fadingSame);
    EXPECT_FALSE(fadingDamage.has_value()) << "a new opacity changes every pixel: drawn whole";
    const std::vector<std::uint32_t> fading = pixels(inPart_.surface);
    int wrong = 0;
    for (std::size_t i = 0; i < fading.size(); ++i) {
        std::uint32_t want = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double mixed =
                (((before[i] >> shift) & 0xffu) * 64 + ((after[i] >> shift) & 0xffu) * 191) / 255.0;
            want |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
        }
        wrong += fading[i] != want;
    }
    EXPECT_EQ(wrong, 0) << "pixels not a quarter the held frame, three quarters the new one";

    // The fade over: the same quads, but the held frame's share must leave every pixel.
    const auto [overDamage, overSame] = frame(inPart_, incoming, false, -1);
    EXPECT_FALSE(overSame);
    EXPECT_FALSE(overDamage.has_value());
    EXPECT_TRUE(pixels(inPart_.surface) == after);
    EXPECT_FALSE(inPart_.context.fadeHeldFrame(0.5f)) << "the held frame was let go";
    EXPECT_TRUE(frame(inPart_, incoming, false, -1).second) << "and then at rest";
}

// A screen's scaled and turned pictures made ahead of the frame that first draws it: one a call
// without time to spare, kept through frames that do not show them yet, none left to make when the
// screen is drawn, and the screen drawn from them as it is drawn without.
TEST_F(DamagedRedrawTest, PicturesMadeReadyAheadAreKeptAndDrawnFrom) {
    static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
    const Scene scene;
    const auto sceneOf = [&](Target& t) {
        return [&t, &scene](eng::RenderContext&) { draw(t.context, t.pictures, scene); };
    };
    std::size_t kept = 0;
    int calls = 0;
    for (bool done = false; !done && calls < 20; ++calls) {
        inPart_.context.begin(inPart_.renderer, kUpright, kArea, inPart_.surface);
        done = inPart_.context.prepareToDraw(sceneOf(inPart_), 0.0);
        if (!done) {
            EXPECT_EQ(inPart_.context.keptPictures(), kept + 1) << "one picture a call without time";
        }
        kept = inPart_.context.keptPictures();
        inPart_.context.finish();  // a frame showing none of them
        EXPECT_EQ(inPart_.context.quadCount(), 0) << "preparing draws nothing";
        EXPECT_EQ(inPart_.context.keptPictures(), kept) << "kept through a frame not showing them";
        SDL_RenderFlush(inPart_.renderer);
    }
    EXPECT_GT(kept, 2u) << "the scene's scaled and turned sprites";
    EXPECT_LT(calls, 20);
    (void)show(scene);
    EXPECT_EQ(inPart_.context.keptPictures(), kept) << "the frame drawing the scene had none to make";
    EXPECT_EQ(differences(), 0);
}

TEST_F(DamagedRedrawTest, AMovedDesignAreaIsDrawnWhole) {
    Scene scene;
    (void)show(scene);
    static constexpr eng::Affine kUpright{1, 0, 0, -1, 0, kH};
    // The scene is the same as in the frame before, so its quads alone would give no reason to
    // redraw; the area now starts at row 10 and is 220 high. Asking for the damage is enough here,
    // so the frame is not finished.
    inPart_.context.begin(inPart_.renderer, kUpright, SDL_Rect{0, 10, kW, 220});
    draw(inPart_.context, inPart_.pictures, scene);
    EXPECT_FALSE(inPart_.context.damage().has_value()) << "the bands around the area need drawing too";
}

// ---- the same through the backend, from real nodes ----

/// The off-screen backend redraws in part like a window drawing in software,
/// and a window on the GPU renderer redraws in part into the texture it keeps
/// its frame in; each frame is checked against the same scene drawn again
/// whole, a notice over it included.
class BackendDamageTest : public ::testing::TestWithParam<bool> {
  protected:
    [[nodiscard]] static bool onGpuWindow() { return GetParam(); }
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver a GPU window loads keeps what it allocates and is unloaded before the
        // leak check can name it: the sanitizers' run checks the memory surface, the plain run both.
        if (onGpuWindow()) GTEST_SKIP() << "the GL driver's own allocations would read as leaks here";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = std::filesystem::temp_directory_path() / ("orchard_damage_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "hd");
        eng::SdlOptions options;
        options.windowWidth = 200;
        options.windowHeight = 400;  // a band above and below the design area
        options.offscreen = !onGpuWindow();
        const char* asked = std::getenv("ORCHARD_RENDERER");
        const std::string before = asked != nullptr ? asked : "";
        if (onGpuWindow()) setenv("ORCHARD_RENDERER", "gpu", 1);
        eng::LogCapture::shared().clear();
        auto backend = eng::SdlBackend::create(options);
        if (asked != nullptr) {
            setenv("ORCHARD_RENDERER", before.c_str(), 1);
        } else {
            unsetenv("ORCHARD_RENDERER");
        }
        if (onGpuWindow() && (backend == nullptr || drewInSoftware())) {
            GTEST_SKIP() << "no GPU renderer opens on this machine's off-screen video driver";
        }
        ASSERT_NE(backend, nullptr);
        backend_ = backend.get();
        eng::Director& d = eng::Director::get();
        d.setBackend(std::move(backend));
        d.setFrameSize({200, 400});
        d.setDesignResolution({320, 480});
        d.resources().setRoot(dir_);
        d.resources().setResourceDirectory("hd");
        SDL_Surface* noisy = noise(24, 24, true, 7);
        ASSERT_EQ(IMG_SavePNG(noisy, (dir_ / "hd" / "noise.png").c_str()), 0);
        SDL_FreeSurface(noisy);
    }
    void TearDown() override {
        eng::Director::get().reset();
        eng::Director::get().setBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    /// The frame's pixels as drawn now.
    std::vector<Uint32> shot(const char* name) {
        const std::filesystem::path png = dir_ / name;
        EXPECT_TRUE(backend_->savePng(png.string()));
        std::vector<Uint32> pixels;
        if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
                for (int y = 0; y < s->h; ++y) {
                    const auto* row =
                        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                    pixels.insert(pixels.end(), row, row + s->w);
                }
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(loaded);
        }
        return pixels;
    }

    static bool drewInSoftware() {
        for (const std::string& line : eng::LogCapture::shared().lines())
            if (line.starts_with("sdl: drawing with the software renderer")) return true;
        return false;
    }

    std::filesystem::path dir_;
    eng::SdlBackend* backend_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(MemoryAndGpuWindow, BackendDamageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("GpuWindow") : std::string("MemorySurface");
                         });

TEST_P(BackendDamageTest, EachFrameDrawnInPartLooksLikeItDrawnWhole) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({40, 90, 160, 255}));
    auto* still = scene->addChild(eng::Sprite::withFile("noise.png"), 1);
    still->setPosition(160, 240);
    still->setScale(5.0f);
    auto* mover = scene->addChild(eng::Sprite::withFile("noise.png"), 2);
    mover->setPosition(60, 100);
    mover->setScale(1.7f);
    auto* turner = scene->addChild(eng::Sprite::withFile("noise.png"), 3);
    turner->setPosition(250, 380);
    turner->setScale(2.2f);
    auto* label = scene->addChild(eng::TextLabel::create("0", "Courier-Bold", 30), 4);
    label->setPosition(160, 450);
    eng::Director& director = eng::Director::get();
    director.runWithScene(scene);
    // A notice over the top of the frame, standing still throughout (it fades only at its end).
    backend_->showNotice("进度已保存 The game was saved", 1000);
    director.mainLoop(1.0f / 60);

    const std::function<void()> changes[] = {
        [&] { mover->setPosition(67.3f, 104.1f); },
        [&] { turner->setRotation(33); },
        [&] {
            mover->setFlipX(true);
            turner->setRotation(61);
        },
        [&] { label->setString("120"); },  // under the notice
        [&] { label->setPosition(150, 430); },
        [&] { scene->reorderChild(mover, 5); },
        [&] {
            mover->setOpacity(120);
            mover->setColor({255, 200, 90});
        },
        [&] { mover->setBlend(eng::Blend::Additive); },
        [&] { still->setVisible(false); },
        [&] { still->setVisible(true); },
    };
    int step = 0;
    for (const auto& change : changes) {
        change();
        director.mainLoop(1.0f / 60);
        const std::vector<Uint32> inPart = shot("part.png");
        // Turning drawing off and on again owes the whole frame.
        backend_->setDrawingEnabled(false);
        backend_->setDrawingEnabled(true);
        director.mainLoop(1.0f / 60);
        const std::vector<Uint32> whole = shot("whole.png");
        ASSERT_EQ(inPart.size(), whole.size()) << "step " << step;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differ += inPart[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << "step " << step;
        ++step;
    }

    // Frames drawn whole one after another (a GPU window draws them straight to
    // the window, past its texture), then one in part: still like it drawn whole.
    for (int i = 0; i < 3; ++i) {
        backend_->setDrawingEnabled(false);
        backend_->setDrawingEnabled(true);
        director.mainLoop(1.0f / 60);
    }
    mover->setPosition(90, 120);
    director.mainLoop(1.0f / 60);
    const std::vector<Uint32> afterWholeFrames = shot("part.png");
    backend_->setDrawingEnabled(false);
    backend_->setDrawingEnabled(true);
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(afterWholeFrames, shot("whole.png")) << "after frames drawn whole";
}

// A screen changed while a notice shows: the notice is drawn over each frame of the fade once.
// Both screens look alike, so every frame of the fade must look as the first one did; a frame
// held with the notice on it would show the notice darker, laid twice.
TEST_P(BackendDamageTest, ACrossFadeUnderANoticeShowsTheNoticeOnce) {
    // A GPU window holds no frame; it draws a fade's frames straight to the window, where the
    // notice's top and bottom rows of pixels come out otherwise than in its kept texture.
    if (onGpuWindow()) GTEST_SKIP() << "only a software target holds the shown frame";
    const auto plain = [] {
        auto scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create({235, 235, 235, 255}));
        return scene;
    };
    eng::Director& director = eng::Director::get();
    director.runWithScene(plain());
    backend_->showNotice("进度已保存 The game was saved", 1000);
    director.mainLoop(1.0f / 60);
    const std::vector<Uint32> before = shot("before.png");
    director.replaceScene(plain(), 0.5f);
    for (int frame = 1; frame <= 12; ++frame) {
        director.mainLoop(1.0f / 60);
        const std::vector<Uint32> fading = shot("fading.png");
        ASSERT_EQ(fading.size(), before.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((before[i] >> shift) & 0xffu);
                const int b = static_cast<int>((fading[i] >> shift) & 0xffu);
                if (std::abs(a - b) > 2) {
                    ++differ;
                    break;
                }
            }
        }
        EXPECT_EQ(differ, 0u) << "frame " << frame << " of the fade";
    }
}

}  // namespace
