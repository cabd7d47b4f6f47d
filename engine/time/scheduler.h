#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/sequence.h"

namespace eng {

/// Who a call or a sequence belongs to: the key that cancels it, and a token that expires when
/// the owner is destroyed (its calls and sequences then end unrun). An empty owner never expires.
struct ScheduleOwner {
    const void* key = nullptr;
    std::weak_ptr<char> life;
};

/// A sequence the engine is running, with what it waits for and who owns it.
struct RunningSequence {
    Sequence::Handle handle;
    const void* owner = nullptr;
    std::weak_ptr<char> ownerLife;
    std::weak_ptr<RunningSequence> parent;
    bool done = false;
    ~RunningSequence();
};

/// Delayed calls, repeating calls and timed sequences of one engine.
class Scheduler {
  public:
    ~Scheduler();
    /// Drops every call and sequence.
    void clear();

    void invoke(const ScheduleOwner& owner, std::string name, double dueTime, double rate,
                std::function<void()> call);
    void cancel(const void* owner, std::string_view name);
    void cancelAll(const void* owner);
    bool isInvoking(const void* owner, std::string_view name) const;
    /// Runs every call due at or before this scaled time, once each per frame.
    void runDueCalls(double scaledTime);

    /// Takes the sequence over and runs it at once up to its first wait.
    std::shared_ptr<RunningSequence> start(const ScheduleOwner& owner, Sequence sequence);
    void stop(const std::shared_ptr<RunningSequence>& running);
    void stopAll(const void* owner);
    /// Resumes every sequence whose wait is over.
    void runDueSequences();
    std::size_t runningSequences() const { return sequences_.size(); }

    /// The sequence being resumed right now (awaiters read it).
    static std::shared_ptr<RunningSequence> current();

  private:
    struct Call {
        const void* owner;
        std::weak_ptr<char> ownerLife;
        std::string name;
        double due;
        double rate;  // 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    static bool waitOver(const SequenceWait& wait);
    void resume(const std::shared_ptr<RunningSequence>& running);
    void finish(const std::shared_ptr<RunningSequence>& running);

    std::vector<Call> calls_;
    std::vector<std::shared_ptr<RunningSequence>> sequences_;
};

}  // namespace eng
