#pragma once

namespace eng {

/// One on/off control seen frame by frame. Devices set it whenever their state changes; at the
/// start of each frame latch() makes the changes since the previous frame visible as "pressed
/// this frame" and "released this frame". A press and release between two frames shows both.
class ButtonState {
  public:
    void set(bool held) {
        if (held == held_) return;
        held_ = held;
        (held ? pendingDown_ : pendingUp_) = true;
    }
    void latch() {
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_ = pendingUp_ = false;
    }
    bool held() const { return held_; }
    bool pressedThisFrame() const { return down_; }
    bool releasedThisFrame() const { return up_; }

  private:
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool pendingDown_ = false;
    bool pendingUp_ = false;
};

}  // namespace eng
