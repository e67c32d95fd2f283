#pragma once
// Which renderer the window draws with. Where no GPU can be reached, SDL's GL
// renderer rasterises in software anyway (through a large LLVM-based driver
// and a crowd of threads); SDL's own software renderer, drawing straight into
// the window's framebuffer, does the same work with no GL loaded at all. The
// player or a tester can force either with ORCHARD_RENDERER=software|gpu, and
// SDL_RENDER_DRIVER is honoured as SDL documents it.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class RendererKind { Gpu, Software };

/// What the machine says about its GPU.
enum class GpuNode {
    Unknown,  ///< the platform has no render nodes to look at: assume a GPU
    Usable,   ///< a render node this process may open
    Missing,  ///< render nodes are how this platform reaches a GPU, and none can be opened
};

struct RendererChoice {
    RendererKind kind = RendererKind::Gpu;
    std::string reason;  ///< for the log line: why this renderer
};

/// The renderer for a machine with `node`, given the values of ORCHARD_RENDERER
/// (`asked`) and SDL_RENDER_DRIVER (`sdlDriver`), empty when unset. An
/// unknown ORCHARD_RENDERER is ignored, and the reason says so.
[[nodiscard]] RendererChoice chooseRenderer(GpuNode node, std::string_view asked, std::string_view sdlDriver);

/// How many threads a GL driver that rasterises on the processor (no GPU
/// render node to reach) should draw with, told through LP_NUM_THREADS before
/// GL loads: left to itself it starts one a core and wakes each of them for
/// every frame, however little of it is redrawn, and on a phone-shaped window
/// the waking costs more than the drawing. Nothing where a GPU may be there,
/// the machine has few cores, or the player set the count (`asked`).
[[nodiscard]] std::optional<int> processorGlThreads(GpuNode node, int cores, std::string_view asked);

/// Looks for a GPU render node (/dev/dri/renderD*) this process may open.
[[nodiscard]] GpuNode probeGpuNode();

}  // namespace eng
