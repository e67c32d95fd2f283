// The title's turning light drawn into a window-sized frame as the software
// window draws it: one turned copy a frame, the turn advancing as it does at
// sixty frames a second.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/sdl/software_rotate.h"

namespace {

/// The light's frame in the title's sheet and where the title shows it at 640x1136.
constexpr SDL_Rect kLightFrame{2, 2, 440, 440};
constexpr SDL_FRect kLightPlace{46.0f, -94.57f, 440.0f, 440.0f};
constexpr double kDegreesPerFrame = 360.0 / 20.0 / 60.0;

std::unique_ptr<eng::TurnablePicture> titleLight() {
    const std::string sheet = std::string(ORCHARD_TEST_RES_DIR) + "/hd/img_menu.png";
    SDL_Surface* decoded = IMG_Load(sheet.c_str());
    if (!decoded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return nullptr;
    const auto* first =
        static_cast<const std::uint8_t*>(argb->pixels) + kLightFrame.y * argb->pitch + kLightFrame.x * 4;
    auto light = std::make_unique<eng::TurnablePicture>(first, kLightFrame.w, kLightFrame.h, argb->pitch);
    SDL_FreeSurface(argb);
    return light;
}

void BM_TitleLightFrame(benchmark::State& state) {
    const auto light = titleLight();
    if (!light) {
        state.SkipWithError("the title's sheet could not be read");
        return;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(frame, nullptr, 0xff87ceebu);
    const SDL_Rect whole{0, 0, frame->w, frame->h};
    eng::TurnedCopy copy;
    copy.dst = kLightPlace;
    long frames = 0;
    for (auto _ : state) {
        copy.degrees = static_cast<double>(frames++ % 1200) * kDegreesPerFrame;
        eng::drawTurned(*light, copy, frame, whole);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_TitleLightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
