/*
 * Binds the target; overrides call this before resetting their own progress.
 */
#include "engine/core/action.h"

namespace eng {

void Action::start(Node* target) {
    target_ = target;
}

}  // namespace eng
