// What the screens' pictures cost: a screen left takes the sheets only it
// showed with it, and a screen entered again loads them again.

#include <memory>

#include "engine/core/director.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens_fixture.h"

namespace {

/// The picture that a frame of a sheet lies in, as the frame cache hands it out now.
std::weak_ptr<eng::Texture> sheetPicture(const char* frame) {
    const eng::SpriteFramePtr found = eng::Director::get().frames().find(frame);
    return found ? found->texture : nullptr;
}

}  // namespace

class ScreenPictures : public ScreenTest {};

TEST_F(ScreenPictures, LeavingAScreenFreesTheSheetsOnlyItShowedAndComingBackLoadsThemAgain) {
    changeScene(ScreenId::Menu);
    session().finishTransition();
    const std::weak_ptr<eng::Texture> title = sheetPicture("menu_title0.png");  // the title menu's own sheet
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
    EXPECT_FALSE(titleAgain.lock()->isPlaceholder());
}
