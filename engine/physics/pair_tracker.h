#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Collider;

/// Remembers which collider pairs touched in the last step and tells which pairs began and
/// which ended in this one. A pair is keyed by the two colliders' registration serials, which
/// are never reused, so a destroyed collider cannot be mistaken for a new one.
class PairTracker {
  public:
    struct Pair {
        Ref<Collider> a, b;
        int serialA = 0, serialB = 0;
        std::int64_t order = 0;  // when the pair began, for a stable delivery order
    };

    /// Starts a step: every known pair is unseen until reported again.
    void beginStep();
    /// Reports a pair as touching in this step; true when it was touching in the last step.
    bool report(Collider& a, int serialA, Collider& b, int serialB);
    /// Whether the pair was touching in the last step (without reporting it).
    bool wasTouching(int serialA, int serialB) const;
    /// Whether the pair has been reported in this step.
    bool reportedNow(int serialA, int serialB) const;
    /// Ends the step: pairs reported for the first time, and known pairs not reported again
    /// (removed), each in the order the pairs began.
    void endStep(std::vector<Pair>& began, std::vector<Pair>& ended);
    /// One key for a pair of serials, whichever comes first.
    static std::uint64_t key(int a, int b);

  private:
    struct Entry {
        Pair pair;
        bool seen = false;
        bool isNew = false;
    };

    std::unordered_map<std::uint64_t, Entry> pairs_;
    std::int64_t next_ = 0;
};

}  // namespace eng
