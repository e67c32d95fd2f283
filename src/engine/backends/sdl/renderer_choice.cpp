/*
 * Settles the window's renderer by precedence: a recognised ORCHARD_RENDERER, then
 * SDL_RENDER_DRIVER, then what the probe found. The probe's result also feeds the thread count for
 * GL drawn on the processor. Both decisions work from their arguments alone; only the probe looks
 * at the machine.
 */
#include "engine/backends/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace eng {

namespace {

bool sameWord(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

RendererChoice chooseRenderer(GpuNode node, std::string_view asked, std::string_view sdlDriver) {
    // Stays empty unless the asked value is unknown, then prefixes whichever reason is returned
    // below.
    std::string ignored;
    if (!asked.empty()) {
        if (sameWord(asked, "software")) return {RendererKind::Software, "ORCHARD_RENDERER=software"};
        if (sameWord(asked, "gpu")) return {RendererKind::Gpu, "ORCHARD_RENDERER=gpu"};
        ignored = "ORCHARD_RENDERER=" + std::string(asked) + " is neither software nor gpu; ";
    }
    if (!sdlDriver.empty()) {
        // Any name but "software" counts as Gpu, "opengl" for instance.
        const RendererKind kind =
            sameWord(sdlDriver, "software") ? RendererKind::Software : RendererKind::Gpu;
        return {kind, ignored + "SDL_RENDER_DRIVER=" + std::string(sdlDriver)};
    }
    switch (node) {
        case GpuNode::Missing:
            return {RendererKind::Software, ignored + "no GPU render node can be opened"};
        case GpuNode::Usable:
            return {RendererKind::Gpu, ignored + "a GPU render node is there"};
        case GpuNode::Unknown:
            break;
    }
    return {RendererKind::Gpu, ignored + "the platform's default"};
}

std::optional<int> processorGlThreads(GpuNode node, int cores, std::string_view asked) {
    // Measured on the title at rest: two cost least, but each frame then waits twice as long for them
    // (its work's p99 past 4 ms); four cost nearly as little and keep frames as quick as a crowd's.
    constexpr int kThreads = 4;
    // With the node missing and nothing asked, 8 cores give 4 threads; 4 cores give nullopt, as a
    // cap would save nothing.
    if (node != GpuNode::Missing || cores <= kThreads || !asked.empty()) return std::nullopt;
    return kThreads;
}

GpuNode probeGpuNode() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    // Given ec, a missing /dev/dri yields an empty range instead of throwing, so the answer is
    // Missing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") && ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return GpuNode::Usable;
    }
    return GpuNode::Missing;
#else
    return GpuNode::Unknown;
#endif
}

}  // namespace eng
