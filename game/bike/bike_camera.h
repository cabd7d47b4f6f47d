#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace eng {
class FieldVisitor;
class Image;
class Rigidbody;
class Text;
class Transform;
}  // namespace eng
class BikeControl;

/// The follow camera of the bike, on the scene's main camera. It follows the bike ("Player")
/// from behind, offers fixed alternative views, looks at the rider after a crash, widens its
/// field of view with speed and refreshes the speed, gear, tachometer and power-shift readouts.
/// Its public operations are the on-screen controls' entry points. The follow pivot may lag
/// behind the bike's height (heightSmooth), so that a jump shows as the bike rising on screen,
/// and shake() jolts the camera for a moment (a hard landing).
class BikeCamera : public eng::Component {
  public:
    /// The bike's readouts on the canvas.
    struct BikeUIClass {
        /// Needle of the rev counter; rotated.
        eng::Ref<eng::Image> tachometerNeedle;
        /// Power-shift gauge bar; scaled horizontally.
        eng::Ref<eng::Image> barShiftGUI;
        eng::Ref<eng::Text> speedText;
        /// "R", "N" or the gear number, coloured.
        eng::Ref<eng::Text> GearText;
        void reflect(eng::FieldVisitor& v);
    };

    /// The bike ("Player").
    eng::Ref<eng::Transform> target;
    /// The rider; looked at after a crash.
    eng::Ref<eng::Transform> BikerMan;
    /// Smoothing time of the follow yaw, seconds.
    float smooth = 0.3f;
    /// Follow distance behind the bike, world units.
    float distance = 5;
    /// Height of the follow pivot above the bike's origin, world units.
    float height = 1;
    /// Fixed downward pitch of the follow camera, degrees.
    float Angle = 20;
    /// Fixed views 1..n.
    std::vector<eng::Ref<eng::Transform>> cameraSwitchView;
    BikeUIClass BikeUI;
    /// Layers that block the follow camera's view (a bit per layer; 0 blocks nothing).
    int lineOfSightMask = 0;
    /// Yaw smoothing velocity, degrees per second.
    float yVelocity = 0;
    /// Reserved: the follow camera's pitch is the fixed Angle.
    float xVelocity = 0;
    /// Current view: 0 follow, k >= 1 entry k - 1 of cameraSwitchView.
    int Switch = 0;
    /// Gear shown.
    int gearst = 0;
    /// Needle angle, degrees.
    float thisAngle = -150;
    /// Cool-down of the upright push, seconds.
    float restTime = 0;
    eng::Ref<eng::Rigidbody> myRigidbody;
    eng::Ref<BikeControl> bikeScript;
    /// Police-light state, 0 off, 1 on.
    int PLValue = 0;
    /// Smoothing time of the follow pivot's height, seconds; 0 keeps it on the bike.
    float heightSmooth = 0;
    /// Farthest the lagging pivot may fall behind the bike's height, world units.
    float maxHeightLag = 2;

    /// On-screen throttle, 0..1.
    void BikeAccelForward(float amount);
    /// On-screen back pedal, -1..0.
    void BikeAccelBack(float amount);
    /// On-screen steering, -1..1.
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);
    /// Pushes the bike up and stands it upright on the camera's heading; at most once every
    /// 2 seconds.
    void RestBike();
    /// Next view: follow, 1, ..., n, follow.
    void CameraSwitch();
    /// Toggles the bike's police lights, when it has them.
    void PoliceLightSwitch();
    /// Refreshes the readouts from the bike.
    void ShowBikeUI();
    /// The follow distance, world units, that obstacles on lineOfSightMask allow along a ray
    /// from origin in direction.
    float AdjustLineOfSight(eng::Vector3 origin, eng::Vector3 direction);

    /// Jolts the camera by up to strength world units, dying away over seconds; a stronger
    /// shake replaces a weaker one that is still running.
    void shake(float strength, float seconds);
    /// Seconds the running shake still lasts (0: none).
    float shakeSecondsLeft() const;

    /// The needle angle (thisAngle) for an engine speed: -175 degrees at 0 RPM, 1 degree more
    /// per 20 RPM, within -180..90.
    static float needleAngleFor(float motorRPM);
    /// The field of view for a bike speed: 60 degrees at rest, widening by 1 degree per
    /// 10 units per second, at most 90.
    static float fieldOfViewFor(float speed);

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void lateUpdate() override;

  private:
    void handleKeys();
    void reloadScene();
    void follow(float dt);
    void showFixedView(float dt);
    void lookAtRider();
    void showGear();
    /// The follow pivot's height this frame: the bike's, or lagging behind it.
    float pivotHeight(float bikeHeight, float dt);
    /// This frame's shake offset, world units; counts the shake down.
    eng::Vector3 shakeOffset(float dt);

    bool following_ = false;
    float pivotY_ = 0;
    float pivotYVelocity_ = 0;
    float shakeStrength_ = 0;
    float shakeSeconds_ = 0;
    float shakeAge_ = 0;
};
