/*
 * Asks the X server, through a libX11 opened at run time, whether a window manager has announced
 * itself on the root window. The one function here opens a display connection of its own and
 * closes it before it lets go of the library. Its answer has three values: nothing when the server
 * could not be asked, otherwise true or false.
 */
#include "engine/backends/sdl/window_manager.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng {

std::optional<bool> x11WindowManagerRuns() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return std::nullopt;
    // libX11 is loaded only here, as SDL itself loads it: the program links no X library.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr) return std::nullopt;
    using XId = unsigned long;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using InternAtom = XId (*)(void*, const char*, int);
    using RootWindow = XId (*)(void*);
    using GetProperty = int (*)(void*, XId, XId, long, long, int, XId, XId*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    auto rootWindow = reinterpret_cast<RootWindow>(dlsym(x11, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    std::optional<bool> runs;
    if (open != nullptr && close != nullptr && internAtom != nullptr && rootWindow != nullptr &&
        getProperty != nullptr && release != nullptr) {
        if (void* connection = open(nullptr)) {
            constexpr XId kWindowType = 33;  // XA_WINDOW
            constexpr int kSuccess = 0;
            const XId check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK", 1);
            // The server has been reached, so from here on a missing or mistyped property means
            // false, no longer unknown.
            runs = false;
            if (check != 0) {
                XId type = 0;
                int format = 0;
                unsigned long items = 0;
                unsigned long after = 0;
                unsigned char* value = nullptr;
                // Offset 0 and length 1 ask for one 32-bit unit, enough for a window id, and the 0
                // after them keeps the property from being deleted. An absent property still
                // returns success, with type 0 and no items, which gives false.
                if (getProperty(connection, rootWindow(connection), check, 0, 1, 0, kWindowType, &type,
                                &format, &items, &after, &value) == kSuccess) {
                    runs = type == kWindowType && items == 1;
                }
                // Xlib allocates this buffer, so it goes back through XFree.
                if (value != nullptr) release(value);
            }
            close(connection);
        }
    }
    dlclose(x11);
    return runs;
#else
    return std::nullopt;
#endif
}

}  // namespace eng
