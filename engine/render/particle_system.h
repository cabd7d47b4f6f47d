#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

enum class ParticleShape { Cone, Sphere, Point };
enum class SimulationSpace { Local, World };
std::array<std::string_view, 3> enumNames(ParticleShape);
std::array<std::string_view, 2> enumNames(SimulationSpace);

/// Emits small camera-facing sprites (dust, exhaust flames, sparkles) from its object, along
/// its +z for a cone. Emission can be switched off and on while it plays: particles already
/// out live their lifetime. It runs on scaled time, so slow motion slows it down.
class ParticleSystem : public Component {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    bool playOnAwake = true;
    bool looping = true;
    /// Length of one cycle of a system that does not loop, seconds.
    float duration = 5;
    bool emissionEnabled = true;
    /// Particles emitted per second while emission is on.
    float emissionRate = 10;
    /// Particles emitted at once when it starts playing.
    int burstCount = 0;
    float startLifetime = 2;
    /// Speed along the emission direction, world units per second.
    float startSpeed = 5;
    /// Diameter of each sprite, world units.
    float startSize = 1;
    Color startColor = Color::white();
    /// Fades the colour to transparent over each particle's life.
    bool fadeOut = true;
    /// Size at the end of a particle's life as a multiple of its start size.
    float endSizeMultiplier = 1;
    /// Multiple of the downwards pull of 9.81 m/s².
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    /// Half-angle of the cone, degrees.
    float shapeAngle = 25;
    /// Radius of the emitting disc or sphere, world units.
    float shapeRadius = 0.1f;
    /// Where particles live: Local ones follow the object, World ones stay where emitted.
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Opaque is taken as Transparent; Additive glows (flames).
    RenderMode renderMode = RenderMode::Transparent;
    /// The sprite; a soft round dot when empty.
    AssetRef<Texture> texture;
    /// Seed of this system's own random numbers (0: a fixed seed per system), so that
    /// particles never disturb the game's shared random sequence.
    int randomSeed = 0;

    void play();
    /// Stops emitting; with clearParticles also removes the particles that are out.
    void stop(bool clearParticles = false);
    void clear();
    bool isPlaying() const { return playing_; }
    /// Emits count particles now, emission switch or not.
    void emit(int count);
    /// Advances the particles by seconds (update() does this with the frame's scaled time).
    void simulate(float seconds);

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Particles emitted since creation.
    std::int64_t emittedCount() const { return emitted_; }

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    float random01();
    Vector3 emissionDirection();
    Vector3 emissionOffset();

    std::vector<Particle> particles_;
    bool playing_ = false;
    double emitDebt_ = 0;
    double cycleTime_ = 0;
    std::int64_t emitted_ = 0;
    std::uint32_t rng_ = 0;
};

}  // namespace eng
