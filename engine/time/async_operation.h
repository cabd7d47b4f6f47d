#pragma once

namespace eng {

/// Progress of an asynchronous scene load: progress runs 0..1 and isDone turns true once the
/// new scene is active.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    void setProgress(float p) { progress_ = p; }
    void finish() {
        progress_ = 1;
        done_ = true;
    }

  private:
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace eng
