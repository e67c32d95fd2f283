#pragma once
// The store's question and the name prompt of the desktop and the browser,
// drawn by the game in its own wooden popup style over the running screen:
// a dim layer that takes every touch, the board, and 确定 / 取消. The loop
// runs on meanwhile; the screen under the panel hears no touch and no key
// until the panel closes. Back and a tap outside the board cancel.

#include <functional>
#include <optional>
#include <string>

namespace eng {
class Node;
}

namespace host {

/// What the yes/no panel shows: a heading, the main line and a smaller line under it.
struct Question {
    std::string title;
    std::string message;
    std::string detail;
};

/// Opens the yes/no panel over the running screen; `answered` hears true for
/// 确定 and false for 取消, Back, a tap outside or the screen going away.
/// Without a running screen it answers false at once.
void showQuestionPanel(const Question& question, std::function<void(bool)> answered);

/// Opens the name panel with `initial` in its field, taking typed and IME
/// text; `done` hears the name on 确定 or Enter, nothing when cancelled. An
/// empty name is refused with a word on the panel; at most kNameLimit
/// characters fit, and a word says so when more are typed.
void showNamePanel(const std::string& title, const std::string& initial,
                   std::function<void(std::optional<std::string>)> done);

/// Longest name, in characters.
inline constexpr int kNameLimit = 12;
/// The open panel (tests find its nodes by the tags below); null when none.
[[nodiscard]] eng::Node* openPanel();
/// Tags of the panel's children.
inline constexpr int kPanelBoardTag = 1;
inline constexpr int kPanelOkTag = 2;
inline constexpr int kPanelCancelTag = 3;
inline constexpr int kPanelFieldTag = 4;  ///< the name typed so far, with the IME's composition
inline constexpr int kPanelWordTag = 5;   ///< the line that says why a name is refused
inline constexpr int kPanelMessageTag = 6;
inline constexpr int kPanelDetailTag = 7;

}  // namespace host
