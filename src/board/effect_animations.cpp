// The frame animations of the pieces' looks and of the screen's effects,
// built once per stem, frames and delay and kept for the play.

#include <cmath>
#include <vector>

#include "board/zq_board.h"
#include "engine/core/director.h"

namespace {

std::string frameOf(const std::string& stem, int n) {
    return stem + std::to_string(n) + ".png";
}

// Loads consecutive numbers in playing order: first 2 and count 3 give the frames 2, 3 and 4 of
// the stem.
std::vector<eng::SpriteFramePtr> framesOf(const std::string& stem, int first, int count) {
    auto& cache = eng::Director::get().frames();
    std::vector<eng::SpriteFramePtr> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = first; i < first + count; ++i) {
        const std::string name = frameOf(stem, i);
        frames.push_back(cache.findOrLoadFile(name));
    }
    return frames;
}

}  // namespace

// Shorthand for a sequence whose numbering starts at 0; it shares the same store of built
// animations.
eng::AnimationPtr ZQ_Board::loadAct(const std::string& stem, int n, float delay) {
    return loadAct_ex(stem, 0, n, delay);
}

eng::AnimationPtr ZQ_Board::loadAct_ex(const std::string& stem, int first, int count, float delay) {
    const auto delayMs = static_cast<long>(std::lround(delay * 1000.0f));
    for (const BuiltAnimation& built : effectAnimations) {
        if (built.first == first && built.count == count && built.delayMs == delayMs && built.stem == stem) {
            lastAnimation = built.animation;
            return lastAnimation;
        }
    }
    effectAnimations.push_back(
        {stem, first, count, delayMs, std::make_shared<eng::Animation>(framesOf(stem, first, count), delay)});
    // Both paths leave the result in lastAnimation, whether it was found or newly built.
    lastAnimation = effectAnimations.back().animation;
    return lastAnimation;
}
