/*
 * Copies parts of a GL back buffer to an X11 window by calling the GLX entry point directly.
 * find() makes every check once and returns an object only if all pass; show() then uses the
 * stored handles without testing them again. Both function pointers are kept under a neutral type
 * and cast back to their real signatures where they are called. Without X11, find() yields nothing
 * and show() does nothing.
 */
#include "engine/backends/sdl/sub_buffer_present.h"

#include <string_view>

#include <SDL_syswm.h>

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

/// Whether the space-separated `list` names `word`.
bool names(std::string_view list, std::string_view word) {
    // A hit inside a longer name must not count: "GLX_A" in "GLX_AB GLX_A" is first found at 0,
    // where 'B' follows, so the search resumes at 1 and accepts the one at 7.
    for (std::size_t at = list.find(word); at != std::string_view::npos; at = list.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
    }
    return false;
}

}  // namespace

using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);

std::optional<SubBufferPresent> SubBufferPresent::find(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (window == nullptr || renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        info.name == nullptr || std::string_view(info.name) != "opengl")
        return std::nullopt;
    SDL_SysWMinfo wm;
    // SDL reads this version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return std::nullopt;
    using QueryExtensions = const char* (*)(Display*, int);
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    void* copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    // The window's connection, already open: loading it again finds the same one.
    void* x11 = SDL_LoadObject("libX11.so.6");
    void* flush = x11 != nullptr ? SDL_LoadFunction(x11, "XFlush") : nullptr;
    if (query == nullptr || copy == nullptr || flush == nullptr) return std::nullopt;
    Display* display = wm.info.x11.display;
    const char* extensions = query(display, DefaultScreen(display));
    // GLX may return an address even for a function the driver lacks, so the extension list
    // decides.
    if (extensions == nullptr || !names(extensions, "GLX_MESA_copy_sub_buffer")) return std::nullopt;
    // The handles are borrowed: the window and renderer must outlive this object.
    SubBufferPresent present;
    present.renderer_ = renderer;
    present.display_ = display;
    present.drawable_ = wm.info.x11.window;  // SDL makes its GL context current on the window itself
    present.copy_ = reinterpret_cast<void (*)()>(copy);
    present.flush_ = reinterpret_cast<void (*)()>(flush);
    return present;
}

void SubBufferPresent::show(const std::vector<SDL_Rect>* rects, int width, int height) const {
    // SDL batches its draw calls; unflushed ones would be absent from the copied pixels.
    SDL_RenderFlush(renderer_);
    const auto copy = reinterpret_cast<CopySubBuffer>(copy_);
    auto* display = static_cast<Display*>(display_);
    // Null means the whole window, while an empty list copies nothing.
    if (rects == nullptr) {
        copy(display, drawable_, 0, 0, width, height);
    } else {
        const SDL_Rect all{0, 0, width, height};
        for (const SDL_Rect& r : *rects) {
            SDL_Rect inside{};
            // Clipping comes before the flip: at height 600, y = -10 with h = 30 becomes y = 0, h
            // = 20, copied from GL row 580.
            if (SDL_IntersectRect(&r, &all, &inside) != SDL_TRUE) continue;
            // GL counts rows from the bottom.
            copy(display, drawable_, inside.x, height - inside.y - inside.h, inside.w, inside.h);
        }
    }
    // A copy may wait in the connection's buffer: the loop may sleep long before it sends anything else.
    reinterpret_cast<int (*)(Display*)>(flush_)(display);
}

#else

std::optional<SubBufferPresent> SubBufferPresent::find(SDL_Window*, SDL_Renderer*) {
    return std::nullopt;
}

void SubBufferPresent::show(const std::vector<SDL_Rect>*, int, int) const {}

#endif

}  // namespace eng
