// Which renderer the window draws with: software where no GPU can be
// reached, the GPU where one can, and what the player asks for first.
#include <gtest/gtest.h>

#include <optional>

#include "engine/backends/sdl/renderer_choice.h"

namespace {

using eng::GpuNode;
using eng::RendererKind;

TEST(RendererChoiceTest, TheMachineDecidesUnlessThePlayerAsks) {
    struct Case {
        GpuNode node;
        const char* asked;      // ORCHARD_RENDERER
        const char* sdlDriver;  // SDL_RENDER_DRIVER
        RendererKind kind;
        const char* reasonHas;
    };
    const Case cases[] = {
        {GpuNode::Missing, "", "", RendererKind::Software, "no GPU render node"},
        {GpuNode::Usable, "", "", RendererKind::Gpu, "render node is there"},
        {GpuNode::Unknown, "", "", RendererKind::Gpu, "default"},
        // The player's word beats the machine's, either way, in any case.
        {GpuNode::Usable, "software", "", RendererKind::Software, "ORCHARD_RENDERER=software"},
        {GpuNode::Missing, "gpu", "", RendererKind::Gpu, "ORCHARD_RENDERER=gpu"},
        {GpuNode::Usable, "Software", "", RendererKind::Software, "ORCHARD_RENDERER=software"},
        {GpuNode::Missing, "GPU", "software", RendererKind::Gpu, "ORCHARD_RENDERER=gpu"},
        // SDL's own setting, when ours is not given.
        {GpuNode::Usable, "", "software", RendererKind::Software, "SDL_RENDER_DRIVER=software"},
        {GpuNode::Missing, "", "opengl", RendererKind::Gpu, "SDL_RENDER_DRIVER=opengl"},
        // A word we do not know is reported and left out of the choice.
        {GpuNode::Missing, "fast", "", RendererKind::Software, "ORCHARD_RENDERER=fast is neither"},
        {GpuNode::Usable, "fast", "", RendererKind::Gpu, "ORCHARD_RENDERER=fast is neither"},
        {GpuNode::Usable, "soft", "software", RendererKind::Software, "SDL_RENDER_DRIVER=software"},
    };
    for (const Case& c : cases) {
        const eng::RendererChoice choice = eng::chooseRenderer(c.node, c.asked, c.sdlDriver);
        const std::string what = std::string("node ") + std::to_string(static_cast<int>(c.node)) +
                                 ", ORCHARD_RENDERER=" + c.asked + ", SDL_RENDER_DRIVER=" + c.sdlDriver;
        EXPECT_EQ(choice.kind, c.kind) << what;
        EXPECT_NE(choice.reason.find(c.reasonHas), std::string::npos) << what << ": " << choice.reason;
    }
}

// A GL driver drawing on the processor is held to a few threads, unless a GPU
// may be there, the machine has no more cores than that, or the player said how many.
TEST(RendererChoiceTest, AGlDriverOnTheProcessorDrawsWithAFewThreads) {
    struct Case {
        GpuNode node;
        int cores;
        const char* asked;  // LP_NUM_THREADS
        std::optional<int> threads;
    };
    const Case cases[] = {
        {GpuNode::Missing, 16, "", 4}, {GpuNode::Missing, 5, "", 4},    {GpuNode::Missing, 4, "", {}},
        {GpuNode::Missing, 1, "", {}}, {GpuNode::Missing, 16, "8", {}}, {GpuNode::Missing, 16, "0", {}},
        {GpuNode::Usable, 16, "", {}}, {GpuNode::Unknown, 16, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::processorGlThreads(c.node, c.cores, c.asked), c.threads)
            << "node " << static_cast<int>(c.node) << ", " << c.cores << " cores, LP_NUM_THREADS=" << c.asked;
    }
}

}  // namespace
