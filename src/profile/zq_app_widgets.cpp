// The profile's shared widgets; they are built in namespace widgets.

#include <utility>

#include "profile/widgets.h"
#include "profile/zq_app.h"

// The handler comes in by value and is moved on, so it is empty or unspecified here afterwards and
// must not be used again after the call. No profile field is read or changed; the arguments alone
// decide the button.
eng::Menu* ZQ_App::addBTN_img(eng::Node* parent, std::string_view normalFile, std::string_view pressedFile,
                              eng::Vec2 position, ButtonHandler handler, bool visible, int z, int tag) {
    return widgets::addBTN_img(parent, normalFile, pressedFile, position, std::move(handler), visible, z,
                               tag);
}

eng::Menu* ZQ_App::addBTN_ex(eng::Node* parent, std::string_view frame, eng::Vec2 position,
                             ButtonHandler handler, bool visible, int z, int tag) {
    return widgets::addBTN_ex(parent, frame, position, std::move(handler), visible, z, tag);
}

eng::Menu* ZQ_App::addBTN_ex_img(eng::Node* parent, std::string_view file, eng::Vec2 position,
                                 ButtonHandler handler, bool visible, int z, int tag) {
    return widgets::addBTN_ex_img(parent, file, position, std::move(handler), visible, z, tag);
}

// `number` goes on exactly as given, sign included; a caller that wants a limit applies it before
// calling.
eng::Node* ZQ_App::addImageNum(eng::Node* parent, int number, std::string_view digitImage, eng::Vec2 position,
                               eng::Vec2 anchor, int z, int tag) {
    return widgets::addImageNum(parent, number, digitImage, position, anchor, z, tag);
}

void ZQ_App::initTsLayer(eng::Node* parent) {
    widgets::initTsLayer(parent);
}

// The `sound` flag is not tested at this level: the path is handed on whatever the flag holds.
void ZQ_App::tw_playEffect(std::string_view path) {
    widgets::tw_playEffect(path);
}
