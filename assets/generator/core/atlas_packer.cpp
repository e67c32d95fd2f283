/*
 * Sorts the items once, tallest first, then lays them out afresh at each candidate width and keeps
 * the cheapest layout. The skyline knows nothing of padding: packAtWidth grows each item by one
 * padding to the right and below, makes the skyline one padding narrower than the atlas, and
 * shifts every place by one padding. That leaves the gap between neighbours and the border on all
 * four sides.
 */
#include "core/atlas_packer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>

namespace artgen {

namespace {

// One flat run of the skyline. The list stays sorted by x and covers the full width without gaps;
// insert relies on both.
struct Segment {
    int x, y, width;
};

// Skyline bottom-left: the lowest place where the item fits, leftmost on ties.
class Skyline {
  public:
    explicit Skyline(int width) : width_(width) { segments_.push_back({0, 0, width}); }

    std::optional<PackPlace> insert(int w, int h) {
        // bestY holds y + h, the skyline's new height under the item, not the y it rests on. An
        // index past the end means nothing fitted.
        int bestY = std::numeric_limits<int>::max(), bestX = 0;
        std::size_t bestIndex = segments_.size();
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            int x = segments_[i].x;
            if (x + w > width_) break;
            int y = 0, covered = 0;
            // The item rests on the highest segment under its span, so walk right from x until w
            // is covered.
            for (std::size_t j = i; j < segments_.size() && covered < w; ++j) {
                y = std::max(y, segments_[j].y);
                covered = segments_[j].x + segments_[j].width - x;
            }
            if (y + h < bestY + 0 || (y + h == bestY && x < bestX)) {
                bestY = y + h;
                bestX = x;
                bestIndex = i;
            }
        }
        if (bestIndex == segments_.size()) return std::nullopt;
        const int top = bestY - h;
        // Raise the skyline over [bestX, bestX + w).
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            int s0 = s.x, s1 = s.x + s.width;
            if (s1 <= bestX || s0 >= bestX + w) {
                next.push_back(s);
                continue;
            }
            if (s0 < bestX) next.push_back({s0, s.y, bestX - s0});
            // Adds the raised run once: after that the last segment ends beyond bestX, so other
            // covered segments fail this test.
            if (next.empty() || next.back().x + next.back().width <= bestX) next.push_back({bestX, bestY, w});
            if (s1 > bestX + w) next.push_back({bestX + w, s.y, s1 - (bestX + w)});
        }
        // Merge neighbours of equal height.
        segments_.clear();
        for (const Segment& s : next) {
            if (!segments_.empty() && segments_.back().y == s.y)
                segments_.back().width += s.width;
            else
                segments_.push_back(s);
        }
        return PackPlace{bestX, top};
    }

    [[nodiscard]] int height() const {
        int h = 0;
        for (const Segment& s : segments_) h = std::max(h, s.y);
        return h;
    }

  private:
    int width_;
    std::vector<Segment> segments_;
};

std::optional<PackResult> packAtWidth(const std::vector<PackItem>& items,
                                      const std::vector<std::size_t>& order, int width, int padding) {
    Skyline sky(width - padding);
    PackResult result;
    result.width = width;
    result.places.resize(items.size());
    for (std::size_t index : order) {
        // With width 64 and padding 2 the skyline is 62 wide. A 30x20 item takes 32x22 at x = 0
        // and lands at (2, 2); a 28x20 item then takes 30x22 at x = 32 and lands at (34, 2),
        // leaving 2 pixels at the right.
        auto place = sky.insert(items[index].width + padding, items[index].height + padding);
        if (!place) return std::nullopt;
        result.places[index] = {place->x + padding, place->y + padding};
    }
    result.height = sky.height() + padding;
    return result;
}

}  // namespace

PackResult packAtlas(const std::vector<PackItem>& items, int padding) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    int widest = padding;
    long long area = 0;
    for (const PackItem& item : items) {
        widest = std::max(widest, item.width + 2 * padding);
        area += static_cast<long long>(item.width + padding) * (item.height + padding);
    }
    // 128x128 costs 16384, while 256x64 has the same area but a ratio of 4, so it costs 1.24 times
    // as much.
    auto cost = [](const PackResult& r) {
        const double longSide = std::max(r.width, r.height),
                     shortSide = std::max(1, std::min(r.width, r.height));
        return static_cast<double>(r.width) * r.height * (1 + 0.08 * (longSide / shortSide - 1));
    };
    std::optional<PackResult> best;
    for (int width = 64; width <= 8192; width *= 2) {
        for (int w : {width, width * 3 / 2}) {
            // From this width on each item fits at x = 0, and the height has no limit.
            if (w < widest) continue;
            auto result = packAtWidth(items, order, w, padding);
            if (!result) continue;
            // The smallest area, with long thin atlases counted a little larger.
            if (!best || cost(*result) < cost(*best)) best = std::move(result);
        }
        if (best && static_cast<long long>(width) * width > 4 * area) break;
    }
    // The empty result, with width 0, means an item was too wide even for the last try, 12288.
    return best ? *best : PackResult{};
}

}  // namespace artgen
