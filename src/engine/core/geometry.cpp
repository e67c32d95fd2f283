#include "engine/core/geometry.h"

namespace eng {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {};  // a collapsed transform (scale 0) has no inverse; identity is harmless
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace eng
