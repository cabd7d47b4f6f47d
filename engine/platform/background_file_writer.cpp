/*
 * Runs file writes on one background thread that takes jobs from a queue in order. The public
 * calls forward to a single Writer, whose mutex guards the queue and flags shared by the callers
 * and the worker. A job passes through waiting_ to run(), which writes it unlocked and reports its
 * outcome before flush() can return.
 */
#include "engine/platform/background_file_writer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

struct Job {
    std::filesystem::path path;
    std::string text;
    BackgroundFileWriter::Outcome outcome;
};

class Writer {
  public:
    // Outcomes may log, and this writer is stopped (flushing) when the program ends: the log must
    // outlive it, so it is set up first and destroyed after it.
    Writer() { Log::count(LogLevel::Info); }
    ~Writer() { stop(); }

    // A waiting job for an equal path is replaced in its place: with a and b waiting, a new a
    // leaves the new a, then b. A job already being written has left the queue, so a newer one for
    // its path lines up as usual.
    void queue(Job job) {
        std::lock_guard lock(mutex_);
        auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                 [&](const Job& j) { return j.path == job.path; });
        if (same != waiting_.end()) {
            *same = std::move(job);
        } else {
            waiting_.push_back(std::move(job));
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    void flush() {
        std::unique_lock lock(mutex_);
        // The hold ends first; otherwise the worker would leave the jobs waiting and the wait
        // below would not end.
        held_ = false;
        wake_.notify_one();
        // The queue is already empty while its last job is being written, so busy_ is checked too.
        // It stays set until the outcome returns, so an outcome must not call flush().
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }

    void stop() {
        flush();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        // Joined without the lock, which run() needs in order to wake and return.
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }

    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !waiting_.empty()); });
            if (waiting_.empty()) return;  // stopping, with nothing left to write
            Job job = std::move(waiting_.front());
            waiting_.pop_front();
            busy_ = true;
            // Unlocked so that queue() does not wait for the disk and an outcome may itself queue
            // a write.
            lock.unlock();
            std::string reason;
            bool ok = AtomicFile::write(job.path, job.text, &reason);
            if (job.outcome) job.outcome(ok, reason);
            lock.lock();
            busy_ = false;
            if (waiting_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // a job arrived, the hold ended or the thread must stop
    std::condition_variable idle_;  // nothing waits and nothing is being written
    std::deque<Job> waiting_;
    bool busy_ = false;
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer instance;
    return instance;
}

}  // namespace

void BackgroundFileWriter::write(const std::filesystem::path& path, std::string text,
                                 Outcome outcome) {
    writer().queue(Job{path, std::move(text), std::move(outcome)});
}

void BackgroundFileWriter::flush() { writer().flush(); }

void BackgroundFileWriter::shutdown() { writer().stop(); }

void BackgroundFileWriter::holdUntilFlush() { writer().hold(); }

}  // namespace eng
