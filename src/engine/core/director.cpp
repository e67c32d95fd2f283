#include "engine/core/director.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/picture_readiness.h"
#include "engine/core/render_context.h"
#include "engine/core/step_hooks.h"
#include "engine/core/wake.h"

namespace eng {
namespace {

constexpr double kFadeEpsilon = 1e-6;
constexpr double kNothingDue = 1e9;

/// What the frame shows during a cross-fade: the incoming scene, with the
/// outgoing one on top fading away.
class CrossFadeView final : public Node {
  public:
    CrossFadeView(Scene* outgoing, Scene* incoming) : outgoing_(outgoing), incoming_(incoming) {}
    void setProgress(float p) {
        const float clamped = std::clamp(p, 0.0f, 1.0f);
        if (clamped != progress_) redraw::request();
        progress_ = clamped;
    }

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override {
        // The outgoing screen as it was last drawn, held by the target, costs a
        // blend a frame instead of a whole screen drawn again. Held at once, so
        // that the frame which first draws the incoming screen does not copy it too.
        if (!askedToHold_) {
            askedToHold_ = true;
            holding_ = ctx.holdShownFrame();
        }
        // Until the incoming screen's pictures can be drawn without a wait the
        // outgoing one stays as it is; the fade's clock runs on all the same.
        if (!incomingReady_) incomingReady_ = preparePictures(*incoming_, kPrepareSecondsPerFrame);
        // Made ready while the held frame shows, the incoming screen's scaled
        // pictures do not all fall on the frame that first draws it.
        if (incomingReady_ && holding_ && !incomingPrepared_) {
            incomingPrepared_ = ctx.prepareToDraw(
                [&](RenderContext& c) { incoming_->visit(c, toWorld, opacity); }, kPrepareSecondsPerFrame);
            if (!incomingPrepared_ && ctx.fadeHeldFrame(1.0f)) return;
        }
        if (!incomingReady_) {
            if (holding_ && ctx.fadeHeldFrame(1.0f)) return;
            holding_ = false;
            outgoing_->visit(ctx, toWorld, opacity);
            return;
        }
        incoming_->visit(ctx, toWorld, opacity);
        if (holding_ && ctx.fadeHeldFrame(opacity * (1.0f - progress_))) return;
        holding_ = false;
        outgoing_->visit(ctx, toWorld, opacity * (1.0f - progress_));
    }

  private:
    /// What handing pictures to the renderer may add to a frame of the fade
    /// (at least one picture a frame is handed over).
    static constexpr double kPrepareSecondsPerFrame = 0.002;

    Scene* outgoing_;
    Scene* incoming_;
    float progress_ = 0.0f;
    bool incomingReady_ = false;
    bool askedToHold_ = false;
    bool holding_ = false;
    bool incomingPrepared_ = false;
};

}  // namespace

struct Director::Transition {
    std::shared_ptr<Scene> outgoing;
    std::shared_ptr<Scene> incoming;
    double duration = 0.5;
    double elapsed = 0.0;
    std::shared_ptr<CrossFadeView> view;
};

Director& Director::get() {
    // Never destroyed: nodes that outlive main's end (held by statics) may still
    // unregister themselves from the dispatchers while the process exits.
    static Director* director = new Director();
    return *director;
}

void Director::setBackend(std::unique_ptr<Backend> backend) {
    backend_ = std::move(backend);
    outputMapped_ = false;  // the new backend tells its own when it draws
}

Backend* Director::backend() {
    return backend_.get();
}

// ---- view ----------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    redraw::request();
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    redraw::request();
}

Size Director::winSize() const {
    return design_.width > 0.0f && design_.height > 0.0f ? design_ : frameSize_;
}

float Director::fitScale() const {
    if (!(design_.width > 0.0f && design_.height > 0.0f)) return 1.0f;
    return std::min(frameSize_.width / design_.width, frameSize_.height / design_.height);
}

Rect Director::viewport() const {
    const Size win = winSize();
    const float scale = fitScale();
    const float w = win.width * scale;
    const float h = win.height * scale;
    return {(frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h};
}

Vec2 Director::frameToWindow(Vec2 framePixel) const {
    const Rect vp = viewport();
    const float scale = fitScale();
    if (scale <= 0.0f) return {};
    return {(framePixel.x - vp.minX()) / scale, winSize().height - (framePixel.y - vp.minY()) / scale};
}

Vec2 Director::windowToFrame(Vec2 windowPoint) const {
    const Rect vp = viewport();
    const float scale = fitScale();
    return {vp.minX() + windowPoint.x * scale, vp.minY() + (winSize().height - windowPoint.y) * scale};
}

Vec2 Director::windowToOutput(Vec2 windowPoint) const {
    return outputMapped_ ? windowToOutput_.apply(windowPoint) : windowToFrame(windowPoint);
}

// ---- scenes -----------------------------------------------------------------------

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logLine("runWithScene: no scene given; ignored");
        return;
    }
    if (running_ || transition_) {
        replaceScene(std::move(scene), 0.0f);
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) {
        logLine("replaceScene: no scene given; ignored");
        return;
    }
    if (!running_ && !transition_) {
        runWithScene(std::move(scene));
        return;
    }
    if (scene.get() == runningScene()) {
        logLine("replaceScene: that scene is already showing; ignored");
        return;
    }
    if (transition_) {
        // One fade at a time: the latest wish takes over when this one ends.
        next_ = std::move(scene);
        nextFade_ = fadeSeconds;
        return;
    }
    startTransition(std::move(scene), fadeSeconds);
}

void Director::startTransition(std::shared_ptr<Scene> scene, float fadeSeconds) {
    auto t = std::make_shared<Transition>();
    t->outgoing = running_;
    t->incoming = scene;
    t->duration = std::max(0.0f, fadeSeconds);
    t->view = std::make_shared<CrossFadeView>(t->outgoing.get(), t->incoming.get());
    transition_ = t;
    touches_.setEnabled(false);
    keys_.setEnabled(false);
    scene->onEnter();
}

void Director::advanceTransition(float dt) {
    if (!transition_) return;
    transition_->elapsed += dt;
    if (transition_->elapsed + kFadeEpsilon < transition_->duration) {
        transition_->view->setProgress(static_cast<float>(transition_->elapsed / transition_->duration));
        return;
    }
    finishTransition();
}

void Director::finishTransition() {
    const std::shared_ptr<Transition> t = std::move(transition_);
    transition_.reset();
    running_ = t->incoming;
    redraw::request();  // the fade's view gives way to the scene itself
    touches_.setEnabled(true);
    keys_.setEnabled(true);
    // The old screen leaves before the new one is told it has arrived.
    if (t->outgoing->isRunning()) t->outgoing->onExit();
    t->outgoing->cleanup();
    if (t->incoming->isRunning()) t->incoming->onEnterTransitionDidFinish();
    if (next_ && !transition_) {
        std::shared_ptr<Scene> queued = std::move(next_);
        next_.reset();
        if (queued != running_) startTransition(std::move(queued), nextFade_);
    }
}

Scene* Director::runningScene() const {
    return transition_ ? transition_->incoming.get() : running_.get();
}

bool Director::isInTransition() const {
    return transition_ != nullptr || next_ != nullptr;
}

void Director::end() {
    const std::shared_ptr<Transition> t = std::move(transition_);
    transition_.reset();
    next_.reset();
    std::vector<std::shared_ptr<Scene>> leaving;
    if (t) {
        leaving = {t->outgoing, t->incoming};
    } else if (running_) {
        leaving = {running_};
    }
    running_.reset();
    redraw::request();
    touches_.setEnabled(true);
    keys_.setEnabled(true);
    for (auto& scene : leaving) {
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
}

// ---- clock ------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (!paused_) {
        // The frame's logic is one step of the program: the layers above hook
        // around it (what it saves is committed together when it ends).
        const StepHooks::Scope step;
        engineTime_ += dt;
        if (wake::take() && wakeHandler_) wakeHandler_();
        scheduler_.update(dt);
        actions_.update(dt);
        advanceTransition(dt);
    }
    ++frames_;
    lastDrawn_ = redraw::take();
    if (!lastDrawn_) return;
    ++framesDrawn_;
    // Without a backend the clock still runs; there is just nothing to show.
    if (backend_)
        backend_->render(transition_ ? static_cast<Node*>(transition_->view.get()) : running_.get());
}

double Director::secondsUntilDue() const {
    if (redraw::pending || paused_) return redraw::pending ? 0.0 : kNothingDue;
    if (transition_ || next_ || wake::owed.load()) return 0.0;
    // Changes of actions due within a frame of each other are drawn in one, as
    // a loop waking every frame would draw them; a scheduled step is never put off.
    return std::min(
        {scheduler_.secondsUntilDue(), actions_.secondsUntilChange(animationInterval_), kNothingDue});
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::reset() {
    end();
    scheduler_ = Scheduler();
    actions_ = ActionManager();
    touches_ = TouchDispatcher();
    keys_ = KeyDispatcher();
    wakeHandler_ = nullptr;
    textures_.clear();
    frames_cache_.clear();
    paused_ = false;
    engineTime_ = 0.0;
    frames_ = 0;
    framesDrawn_ = 0;
    lastDrawn_ = false;
    redraw::request();
}

}  // namespace eng
