#pragma once
// Calls into the page's script (web/page.js): the pieces of the browser the
// backend uses besides the canvas.

#include <string>

#include "engine/core/geometry.h"

namespace eng::web {

/// The canvas's size in CSS pixels (the page makes it fill the window).
[[nodiscard]] Size canvasCssSize();
/// Fetches each folder named on a line of `folders` from the page's res/ into `root`.
void fetchResources(const std::string& root, const std::string& folders);
/// The first frame is about to be drawn: the page hides its loading view.
void pageReady();
/// The game cannot start: the page shows why and reports it as an error.
void pageFailed(const std::string& why);
/// Copies the files of the save folder to the browser's storage.
void syncStorage();
void showShakeButton(bool shown);
void openPrompt(const std::string& title, const std::string& initial);
void closePrompt();
/// 1: handed to the share sheet, 2: put on the clipboard, 0: neither is there.
[[nodiscard]] int shareText(const std::string& text);
/// Goes back past the page in the browser's history, or reloads it when there is nothing before it.
void leavePage();

}  // namespace eng::web
