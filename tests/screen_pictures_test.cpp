// What the screens' pictures cost: a screen left takes the sheets only it
// showed with it, and a screen entered again loads them again.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens_fixture.h"

namespace {

/// The picture that a frame of a sheet lies in, as the frame cache hands it out now.
std::weak_ptr<eng::Texture> sheetPicture(const char* frame) {
    // The strong pointer ends with this call and the caller gets only a weak one, so asking does
    // not keep the picture loaded.
    const eng::SpriteFramePtr found = eng::Director::get().frames().find(frame);
    // An unknown frame gives an empty pointer, which reads as expired just like a freed picture.
    return found ? found->texture : nullptr;
}

/// A sprite as the player sees it: where it lies, how large, and which set its picture comes from.
struct Shown {
    std::string frame;
    eng::Vec2 corner;
    eng::Size size;
    std::string set;
};

void collect(const eng::Node& node, std::vector<Shown>& out) {
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node); sprite && sprite->displayFrame()) {
        const eng::SpriteFrame& frame = *sprite->displayFrame();
        // A captioned picture lies in its language's folder of the set: SET/zh/NAME.
        std::filesystem::path folder = std::filesystem::path(frame.texture->path()).parent_path();
        if (folder.filename() == "zh" || folder.filename() == "en") folder = folder.parent_path();
        out.push_back({frame.name, sprite->convertToWorldSpace({0, 0}), sprite->contentSize(),
                       folder.filename().string()});
    }
    for (const auto& child : node.children()) collect(*child, out);
}

std::vector<Shown> shownOnScreen() {
    std::vector<Shown> all;
    collect(*eng::Director::get().runningScene(), all);
    return all;
}

}  // namespace

class ScreenPictures : public ScreenTest {};

TEST_F(ScreenPictures, LeavingAScreenFreesTheSheetsOnlyItShowedAndComingBackLoadsThemAgain) {
    changeScene(ScreenId::Menu);
    session().finishTransition();
    const std::weak_ptr<eng::Texture> title = sheetPicture("menu_title0.png");  // the title menu's own sheet
    // Needed before the later expired() check: a frame that was never found would also read as
    // expired and prove nothing.
    ASSERT_FALSE(title.expired());

    ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Main>(), nullptr);
    EXPECT_TRUE(title.expired()) << "the hub shows nothing of the title menu's sheet";
    const std::weak_ptr<eng::Texture> hub = sheetPicture("main_gk.png");
    EXPECT_FALSE(hub.expired()) << "the hub's own sheet stays while it shows";

    changeScene(ScreenId::Menu);
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Menu>(), nullptr);
    EXPECT_TRUE(hub.expired());
    const std::weak_ptr<eng::Texture> titleAgain = sheetPicture("menu_title0.png");
    ASSERT_FALSE(titleAgain.expired());
    // A missing picture file gets a placeholder texture, so a live pointer alone would not show
    // that the sheet was loaded.
    EXPECT_FALSE(titleAgain.lock()->isPlaceholder());
}

TEST_F(ScreenPictures, AWindowAtHalfSizeDrawsTheSmallerSetWhereItIsAnExactCopyWithEveryPictureWhereItWas) {
    struct Screen {
        ScreenId id;
        const char* name;
    };
    for (const Screen& screen : {Screen{ScreenId::Menu, "title menu"}, Screen{ScreenId::Hub, "hub"},
                                 Screen{ScreenId::Game, "play"}}) {
        SCOPED_TRACE(screen.name);
        std::vector<Shown> sets[2];
        for (int half = 0; half < 2; ++half) {
            harness::SessionOptions options;
            if (half == 1) options.shownIn = {320, 568};
            // Each round restarts with its own options. The lists hold copies, so the first one
            // stays usable after its session is gone.
            restart(options);
            changeScene(screen.id);
            session().finishTransition();
            sets[half] = shownOnScreen();
        }
        const std::vector<Shown>& full = sets[0];
        const std::vector<Shown>& half = sets[1];
        // Must stop here on a difference, since the loop below indexes both lists by the length of
        // full.
        ASSERT_EQ(full.size(), half.size());
        int fromNormal = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].frame);
            EXPECT_EQ(half[i].frame, full[i].frame);
            EXPECT_EQ(half[i].corner, full[i].corner);
            EXPECT_EQ(half[i].size, full[i].size);
            EXPECT_EQ(full[i].set, "hd");
            // Adds 1 for each sprite drawn from the smaller set. Others may come from elsewhere,
            // so one per screen is enough.
            fromNormal += half[i].set == "normal";
        }
        EXPECT_GT(fromNormal, 0);
    }
}
