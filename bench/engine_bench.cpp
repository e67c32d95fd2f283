// Engine hot paths: stepping the actions of a screenful of pieces, and the
// tag lookups the game does among a board's worth of children.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"

namespace {

namespace act = eng::act;

std::shared_ptr<eng::Scene> freshScene() {
    eng::Director& director = eng::Director::get();
    director.reset();
    director.setBackend(std::make_unique<eng::HeadlessBackend>());
    auto scene = eng::Scene::create();
    director.runWithScene(scene);
    return scene;
}

// ~100 pieces each running a looping fall-and-pulse sequence, as during a busy board.
void BM_ActionManagerStep(benchmark::State& state) {
    auto scene = freshScene();
    const auto nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        eng::Node* node = scene->addChild(eng::Node::create(), 0, 1000 + i);
        node->runAction(act::repeatForever(act::seq(act::moveBy(0.2f, {0, -41}), act::scaleTo(0.1f, 1.2f),
                                                    act::scaleTo(0.1f, 1.0f), act::moveBy(0.2f, {0, 41}),
                                                    act::callFunc([] {}))));
    }
    eng::ActionManager& actions = eng::Director::get().actions();
    for (auto _ : state) actions.update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * nodes);
    eng::Director::get().reset();
}
BENCHMARK(BM_ActionManagerStep)->Arg(100)->Arg(400);

// Every cell of a 7 x 7 board looked up by tag, as the play loop does each step.
void BM_GetChildByTagBoardScan(benchmark::State& state) {
    auto scene = freshScene();
    eng::Node* board = scene->addChild(eng::Layer::create());
    for (int i = 0; i < 49; ++i) board->addChild(eng::Node::create(), i % 3, 1000 + i);
    for (auto _ : state) {
        for (int i = 0; i < 49; ++i) benchmark::DoNotOptimize(board->getChildByTag(1000 + i));
    }
    state.SetItemsProcessed(state.iterations() * 49);
    eng::Director::get().reset();
}
BENCHMARK(BM_GetChildByTagBoardScan);

// A whole frame of a busy screen: steps, actions and the headless render walk.
void BM_MainLoopFrame(benchmark::State& state) {
    auto scene = freshScene();
    for (int i = 0; i < 100; ++i) {
        eng::Node* node = scene->addChild(eng::Node::create(), 0, 1000 + i);
        node->runAction(
            act::repeatForever(act::seq(act::moveBy(0.3f, {0, -41}), act::moveBy(0.3f, {0, 41}))));
    }
    int steps = 0;
    scene->schedule(
        "step", [&steps] { ++steps; }, 0.03f);
    for (auto _ : state) eng::Director::get().mainLoop(1.0f / 60.0f);
    benchmark::DoNotOptimize(steps);
    eng::Director::get().reset();
}
BENCHMARK(BM_MainLoopFrame);

}  // namespace
