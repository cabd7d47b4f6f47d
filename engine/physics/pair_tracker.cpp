/*
 * Keeps one entry per touching pair across steps. A step runs beginStep(), then report() for each
 * touching pair, then endStep(), which sorts out what began and ended; wasTouching() and
 * reportedNow() are meant for the time between.
 */
#include "engine/physics/pair_tracker.h"

#include <algorithm>
#include <utility>

#include "engine/physics/collider.h"

namespace eng {

std::uint64_t PairTracker::key(int a, int b) {
    if (a > b) std::swap(a, b);
    // key(7, 3) and key(3, 7) both give 3 in the high half and 7 in the low. The unsigned casts
    // keep a negative serial from spreading its sign into the other half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

void PairTracker::beginStep() {
    for (auto& [k, e] : pairs_) e.seen = false;
}

bool PairTracker::report(Collider& a, int serialA, Collider& b, int serialB) {
    auto [it, inserted] = pairs_.try_emplace(key(serialA, serialB));
    Entry& e = it->second;
    if (inserted) {
        e.pair = {Ref<Collider>(a), Ref<Collider>(b), serialA, serialB, next_++};
        e.isNew = true;
    }
    e.seen = true;
    return !e.isNew;
}

bool PairTracker::wasTouching(int serialA, int serialB) const {
    auto it = pairs_.find(key(serialA, serialB));
    return it != pairs_.end() && !it->second.isNew;
}

bool PairTracker::reportedNow(int serialA, int serialB) const {
    auto it = pairs_.find(key(serialA, serialB));
    return it != pairs_.end() && it->second.seen;
}

void PairTracker::endStep(std::vector<Pair>& began, std::vector<Pair>& ended) {
    began.clear();
    ended.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Entry& e = it->second;
        if (!e.seen) {
            ended.push_back(e.pair);
            it = pairs_.erase(it);
            continue;
        }
        if (e.isNew) {
            began.push_back(e.pair);
            e.isNew = false;
        }
        ++it;
    }
    auto byOrder = [](const Pair& x, const Pair& y) { return x.order < y.order; };
    // The map's own order is unspecified; the order numbers are unique, so the result is
    // repeatable.
    std::sort(began.begin(), began.end(), byOrder);
    std::sort(ended.begin(), ended.end(), byOrder);
}

}  // namespace eng
