#pragma once
// Getting a scene's pictures ready to draw without holding up a frame:
// pictures decode on other threads, and handing a large one to the renderer
// takes milliseconds of its own.

#include "engine/core/node.h"

namespace eng {

/// Moves the pictures `scene` draws as it stands towards drawing: decoded ones
/// are handed to the renderer while `budgetSeconds` last (at least one a call,
/// so that a slow hand-over still gets done). Never waits for a decode. True
/// when every one of them could be drawn without a wait or a hand-over: the
/// frame that handed the last ones over has had its share of the work.
bool preparePictures(Node& scene, double budgetSeconds);

}  // namespace eng
