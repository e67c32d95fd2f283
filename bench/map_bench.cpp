// The level map of a profile with every level open and starred: building it
// (thirty buttons with numbers and stars, 58 dots, backgrounds and
// decorations), and one frame of a drag, the finger's move and the frame
// that follows it, which must fit well inside a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <string>

#include "harness/headless_session.h"
#include "profile/zq_app.h"
#include "screens/zq_level.h"
#include "shell/screen_id.h"

namespace {

void openEveryLevel(ZQ_App& app) {
    for (std::size_t i = 0; i < app.lv_open().size(); ++i) {
        app.set(app.lv_open()[i], 1);
        app.set(app.lv_play()[i], 1);
        app.set(app.lv_star()[i], static_cast<int>(i % 3) + 1);
    }
}

void BM_MapBuild(benchmark::State& state) {
    harness::HeadlessSession session;
    openEveryLevel(session.profile());
    std::size_t mapNodes = 0;
    for (auto _ : state) {
        auto scene = ZQ_Level::scene();
        auto* map =
            scene->children().empty() ? nullptr : dynamic_cast<ZQ_Level*>(scene->children().front().get());
        if (map == nullptr) {
            state.SkipWithError("the level map was not built");
            return;
        }
        mapNodes = map->mapLayer->children().size();
    }
    state.counters["map_nodes"] = static_cast<double>(mapNodes);
}

void BM_DragFrame(benchmark::State& state) {
    harness::HeadlessSession session;
    openEveryLevel(session.profile());
    changeScene(ScreenId::LevelMap);
    session.finishTransition();
    auto* map = session.screenAs<ZQ_Level>();
    if (map == nullptr) {
        state.SkipWithError("the level map did not open");
        return;
    }
    // The finger sweeps up and down the whole map, a few points a frame.
    const float low = 100, high = 1000;
    float y = low, dy = 12;
    session.touchDown({320, y});
    for (auto _ : state) {
        y += dy;
        if (y > high || y < low) dy = -dy;
        session.touchMove({320, y});
        session.advanceFrames(1);
        benchmark::DoNotOptimize(map->mapLayer->position());
    }
    session.touchUp({320, y});
}

}  // namespace

BENCHMARK(BM_MapBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);
