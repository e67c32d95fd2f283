#pragma once
// Deterministic randomness for scattered details (dimples, speckles, grass):
// the same name always draws the same picture, on every machine.

#include <cstdint>
#include <string_view>

namespace artgen {

/// FNV-1a: a stable hash of a name, used as a seed.
constexpr std::uint64_t stableHash(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

/// A small xorshift generator with uniform doubles.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    explicit Rng(std::string_view name) : Rng(stableHash(name)) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    /// Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

  private:
    std::uint64_t state_;
};

}  // namespace artgen
