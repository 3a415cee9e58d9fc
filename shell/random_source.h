#pragma once

#include <cstdint>
#include <random>

#include "shell/clock.h"

namespace lindenmere {

// The program's one random source. It is seeded from the clock at start-up and again when the
// farewell dialog appears; tests seed it with fixed values.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    void seed(std::uint32_t value) { engine_.seed(value); }
    void seedFrom(const Clock& clock) {
        seed(static_cast<std::uint32_t>(clock.now().toMSecsSinceEpoch()));
    }
    // A whole number from `low` to `high`, both included, each equally likely. Virtual so that a
    // test can decide what is drawn.
    virtual int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_{1};
};

}  // namespace lindenmere
