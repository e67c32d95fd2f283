#pragma once
// Switching the language the game speaks: its texts (lang::current()) and the
// pictures whose captions differ by language, which each picture set keeps in
// a folder per language (res/hd/zh/, res/hd/en/, …).

#include "lang/language.h"

namespace shell {

/// Makes the game speak `language` from now on: the texts, the folder its
/// captioned pictures come from, and no picture or frame of the other language
/// kept in the caches (what the running screen shows stays until it is rebuilt).
void speak(lang::Language language);

}  // namespace shell
