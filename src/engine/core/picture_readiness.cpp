#include "engine/core/picture_readiness.h"

#include <chrono>
#include <vector>

#include "engine/core/render_context.h"

namespace eng {

namespace {

/// Notes the pictures a visit would draw, drawing nothing. Pictures hidden by
/// a clip or drawn fully transparent are kept too: an entry animation may
/// show them a frame later.
class PictureCollector final : public RenderContext {
  public:
    void drawTexture(const Texture& tex, const Rect&, const Quad&, Color4, Blend) override {
        if (pictures.empty() || pictures.back() != &tex) pictures.push_back(&tex);
    }
    void drawSolid(const Quad&, Color4) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    std::vector<const Texture*> pictures;
};

}  // namespace

bool preparePictures(Node& scene, double budgetSeconds) {
    PictureCollector collector;
    scene.visit(collector, Affine{}, 1.0f);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool handedOver = false;
    bool ready = true;
    for (const Texture* picture : collector.pictures) {
        switch (picture->readiness()) {
            case TextureReadiness::Drawable:
                break;
            case TextureReadiness::Decoding:
                ready = false;
                break;
            case TextureReadiness::Decoded:
                if (handedOver &&
                    std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) {
                    ready = false;
                    break;
                }
                picture->finishLoading();
                handedOver = true;
                break;
        }
    }
    return ready && !handedOver;
}

}  // namespace eng
