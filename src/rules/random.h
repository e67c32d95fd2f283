#pragma once
// The randomness the rules draw from: the deal, the refills and the
// reshuffle use a 48-bit generator (lrand48) and gold in refills also asks
// an independent one (arc4random). The play screen hands the rules the
// game's own generators; a caller that plays turns alone uses Rand48.

#include <cstdint>

namespace rules {

class Random {
  public:
    virtual ~Random() = default;
    virtual long lrand48() = 0;
    virtual std::uint32_t arc4random() = 0;
    /// Called before each refill; the play screen reseeds from its clock here.
    virtual void beforeRefill() {}
};

/// A generator of its own: lrand48 as POSIX defines it, arc4random from
/// xoshiro256**. Copyable, so a search can branch from one state.
class Rand48 final : public Random {
  public:
    explicit Rand48(std::uint64_t seed = 0) { seed48(seed); }
    /// As srand48(seed), and a second stream seeded from the same value.
    void seed48(std::uint64_t seed);
    long lrand48() override;
    std::uint32_t arc4random() override;

  private:
    std::uint64_t lcg_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace rules
