#include "shell/game_language.h"

#include <string>

#include "engine/core/director.h"

namespace shell {

void speak(lang::Language language) {
    eng::Director& director = eng::Director::get();
    const std::string folder(lang::code(language));
    const bool switched = director.resources().variant() != folder;
    director.resources().setVariant(folder);
    if (switched) {
        // A captioned picture has one name in every language: what was read in the other goes.
        director.frames().clear();
        director.textures().clear();
    }
    lang::setCurrent(language);
}

}  // namespace shell
