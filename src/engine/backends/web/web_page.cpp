/*
 * Carries calls from C++ to JavaScript: the functions in eng::web pass C strings and numbers to
 * EM_JS functions, whose bodies run in the page. Strings cross as pointers and are decoded before
 * the call returns, so a caller's c_str() need live no longer than that. Nothing here waits for
 * the page's slower work; the outcome of a fetch or of the text dialog comes back through the
 * functions web_backend.cpp exports.
 */
#include "engine/backends/web/web_page.h"

#include <emscripten.h>

// Each call checks for the page's script so that a page without it (a bare
// test harness) still runs the game.

// clang-format off
EM_JS(double, orchard_canvas_css_width, (), {
    return Module.canvas ? Module.canvas.getBoundingClientRect().width : window.innerWidth;
});
EM_JS(double, orchard_canvas_css_height, (), {
    return Module.canvas ? Module.canvas.getBoundingClientRect().height : window.innerHeight;
});
// The list is cut at newlines, so "a\nb" gives two names; an empty list still gives one, the empty
// string.
EM_JS(void, orchard_fetch_resources, (const char* root, const char* folders), {
    OrchardPage.fetchResources(UTF8ToString(root), UTF8ToString(folders).split("\n"));
});
EM_JS(void, orchard_page_ready, (), {
    if (typeof OrchardPage !== "undefined") OrchardPage.ready();
});
EM_JS(void, orchard_page_failed, (const char* why), {
    if (typeof OrchardPage !== "undefined") OrchardPage.failed(UTF8ToString(why));
    else console.error(UTF8ToString(why));
});
EM_JS(void, orchard_sync_storage, (), {
    if (typeof OrchardPage !== "undefined") OrchardPage.syncStorage();
});
EM_JS(void, orchard_show_shake_button, (int shown), {
    if (typeof OrchardPage !== "undefined") OrchardPage.showShakeButton(shown !== 0);
});
EM_JS(void, orchard_open_prompt, (const char* title, const char* initial), {
    OrchardPage.openPrompt(UTF8ToString(title), UTF8ToString(initial));
});
EM_JS(void, orchard_close_prompt, (), {
    if (typeof OrchardPage !== "undefined") OrchardPage.closePrompt();
});
// The code tells which route was taken, not how it ended: both browser calls finish later, after
// this has returned.
EM_JS(int, orchard_share, (const char* text), {
    var t = UTF8ToString(text);
    if (navigator.share) {
        // A share the player cancels rejects its promise; the empty handler keeps that from
        // surfacing as an unhandled rejection.
        navigator.share({ text: t }).catch(function () {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function () {});
        return 2;
    }
    return 0;
});
EM_JS(void, orchard_leave_page, (), {
    if (typeof OrchardPage !== "undefined") OrchardPage.leave();
});
// clang-format on

namespace eng::web {

Size canvasCssSize() {
    return {static_cast<float>(orchard_canvas_css_width()), static_cast<float>(orchard_canvas_css_height())};
}

void fetchResources(const std::string& root, const std::string& folders) {
    orchard_fetch_resources(root.c_str(), folders.c_str());
}

void pageReady() {
    orchard_page_ready();
}

void pageFailed(const std::string& why) {
    orchard_page_failed(why.c_str());
}

void syncStorage() {
    orchard_sync_storage();
}

void showShakeButton(bool shown) {
    orchard_show_shake_button(shown ? 1 : 0);
}

void openPrompt(const std::string& title, const std::string& initial) {
    orchard_open_prompt(title.c_str(), initial.c_str());
}

void closePrompt() {
    orchard_close_prompt();
}

// WebBackend::share turns 1 into Sheet, 2 into Clipboard and the rest into Nowhere, so the numbers
// must change in both places.
int shareText(const std::string& text) {
    return orchard_share(text.c_str());
}

// WebBackend::quit calls this last, once the loop is cancelled and the store has been flushed.
void leavePage() {
    orchard_leave_page();
}

}  // namespace eng::web
