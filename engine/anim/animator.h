#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/avatar_ik_goal.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/serialize/event_bindings.h"

namespace eng {

class FieldVisitor;

/// A named float parameter with its starting value (scene files may list them).
struct AnimatorFloat {
    std::string name;
    float value = 0;
    void reflect(FieldVisitor& v);
};

/// A named bool parameter with its starting value.
struct AnimatorBool {
    std::string name;
    bool value = false;
    void reflect(FieldVisitor& v);
};

/// Calls made once when the animator's clock passes a time, in a scene file
/// `"events": [ { "time": 1.5, "calls": [ ... ] } ]` (calls as in event_bindings.h).
struct AnimatorEvent {
    float time = 0;
    EventBindings calls;
    void reflect(FieldVisitor& v);
};

/// Drives a procedurally posed character: named float and bool parameters, a playback clock,
/// and inverse-kinematics goals (a position and a rotation for each hand and foot, each with a
/// weight 0..1, and a look-at point). What the parameters and goals do to the limbs is up to
/// the pose solvers that the character adds.
///
/// Once per frame, after the frame's updates and while the animator is enabled on an active
/// object, evaluate() advances the clock by scaled frame time times speed, makes the calls of the
/// events the clock passed (time at or after its old reading and before its new one; in list
/// order), runs the IK passes (the game's code that sets goals), then the pose solvers (the code
/// that moves the limbs). Goals keep their values from frame to frame until set again. The clock
/// restarts when the animator is enabled, so its events come again.
class Animator : public Component {
  public:
    using Pass = std::function<void(Animator&)>;

    /// Sets a parameter, creating it if the animator has none of that name.
    void setFloat(std::string_view name, float value);
    /// The parameter's value, 0 when there is none of that name.
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    /// Playback speed, 1 normal; negative values are taken as 0.
    float speed() const { return speed_; }
    void setSpeed(float speed);
    /// Animation seconds since the animator was last enabled.
    float playbackTime() const { return playbackTime_; }

    void setIKPosition(AvatarIKGoal goal, Vector3 worldPosition);
    Vector3 getIKPosition(AvatarIKGoal goal) const { return goals_[index(goal)].position; }
    void setIKRotation(AvatarIKGoal goal, Quaternion worldRotation);
    Quaternion getIKRotation(AvatarIKGoal goal) const { return goals_[index(goal)].rotation; }
    /// 0 leaves the limb to the animation, 1 pins it on the goal; clamped to 0..1.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    float getIKPositionWeight(AvatarIKGoal goal) const {
        return goals_[index(goal)].positionWeight;
    }
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    float getIKRotationWeight(AvatarIKGoal goal) const {
        return goals_[index(goal)].rotationWeight;
    }
    void setLookAtPosition(Vector3 worldPosition) { lookAtPosition_ = worldPosition; }
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    /// 0..1 (clamped).
    void setLookAtWeight(float weight);
    float lookAtWeight() const { return lookAtWeight_; }

    /// Adds code that sets goals each frame; it runs while owner lives.
    void addIKPass(Component& owner, Pass pass);
    /// Adds code that moves the limbs after the IK passes; it runs while owner lives.
    void addPoseSolver(Component& owner, Pass solver);
    /// Removes the passes and solvers added for owner.
    void removePasses(const Component& owner);

    /// One evaluation: clock, IK passes, pose solvers. Called by lateUpdate.
    void evaluate(float deltaSeconds);

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void lateUpdate() override;

  private:
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    struct OwnedPass {
        Ref<Component> owner;
        Pass pass;
    };
    static std::size_t index(AvatarIKGoal goal) { return static_cast<std::size_t>(goal); }
    static void runPasses(std::vector<OwnedPass>& passes, Animator& animator);
    void fireEvents(float from, float to) const;

    float speed_ = 1;
    float playbackTime_ = 0;
    std::vector<AnimatorFloat> floats_;
    std::vector<AnimatorBool> bools_;
    std::vector<AnimatorEvent> events_;
    std::array<Goal, kAvatarIKGoalCount> goals_{};
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0;
    std::vector<OwnedPass> ikPasses_;
    std::vector<OwnedPass> solvers_;
};

}  // namespace eng
