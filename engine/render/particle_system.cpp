/*
 * Simulates a pool of short-lived particles and feeds it from a rate, a burst or direct emit()
 * calls. In a frame, update() passes the scaled time to simulate(), which ages and moves the
 * particles, removes the dead, then emits what the rate owes. emit() draws an offset and a
 * direction from the system's own generator and stores them in local or world space. Stopping ends
 * only the emission; particles already out are still simulated.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

namespace eng {

TJ_REGISTER_COMPONENT(ParticleSystem);

std::array<std::string_view, 3> enumNames(ParticleShape) { return {"Cone", "Sphere", "Point"}; }
std::array<std::string_view, 2> enumNames(SimulationSpace) { return {"Local", "World"}; }

void ParticleSystem::reflect(FieldVisitor& v) {
    TJ_FIELD(v, playOnAwake);
    TJ_FIELD(v, looping);
    TJ_FIELD(v, duration);
    TJ_FIELD(v, emissionEnabled);
    TJ_FIELD_IN(v, emissionRate, 0, 100000);
    TJ_FIELD_IN(v, burstCount, 0, 100000);
    TJ_FIELD(v, startLifetime);
    TJ_FIELD(v, startSpeed);
    TJ_FIELD(v, startSize);
    TJ_FIELD(v, startColor);
    TJ_FIELD(v, fadeOut);
    TJ_FIELD(v, endSizeMultiplier);
    TJ_FIELD(v, gravityModifier);
    TJ_FIELD_IN(v, maxParticles, 0, 100000);
    TJ_FIELD(v, shape);
    TJ_FIELD(v, shapeAngle);
    TJ_FIELD(v, shapeRadius);
    TJ_FIELD(v, simulationSpace);
    TJ_FIELD(v, renderMode);
    TJ_FIELD(v, texture);
    TJ_FIELD(v, randomSeed);
}

void ParticleSystem::awake() {
    // A seed from the object's name keeps runs repeatable without sharing the game's
    // random sequence.
    rng_ = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                           : static_cast<std::uint32_t>(std::hash<std::string>{}(name())) | 1u;
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() { RenderSystem::enrollCurrent(*this); }
void ParticleSystem::onDisable() { RenderSystem::withdrawCurrent(*this); }

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    // Calling play() on a playing system keeps its place in the cycle but emits the burst again.
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    // Dropping the fraction owed means a later play() starts its rate from zero.
    emitDebt_ = 0;
    if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    const Vector3 gravity = Vector3::down() * (9.81f * gravityModifier);
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Removing the dead before emitting frees their room under maxParticles. New particles are
    // added after the movement loop, so they first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    if (emissionEnabled && emissionRate > 0) {
        // The fraction of a particle is carried over between steps: at 10 per second and steps of
        // 0.25 s, the debt is 2.5, 2 are emitted and 0.5 stays, so the next step emits 3.
        emitDebt_ += static_cast<double>(emissionRate) * seconds;
        // The small margin lets a sum such as 0.9999999 count as 1; the max below then keeps the
        // debt from going negative. The debt is paid even if emit() finds no room, so particles
        // that did not fit are not made up later.
        int due = static_cast<int>(std::floor(emitDebt_ + 1e-6));
        emitDebt_ = std::max(emitDebt_ - due, 0.0);
        emit(due);
    }
    cycleTime_ += seconds;
    // Tested after emission, so the step that reaches the duration still emits in full.
    if (!looping && cycleTime_ >= duration) playing_ = false;
}

void ParticleSystem::emit(int count) {
    // With a limit of 1000 and 990 out, a request for 30 emits 10. Room is negative if the limit
    // was lowered below the number out, and then nothing is emitted.
    const int room = std::max(maxParticles, 0) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = simulationSpace == SimulationSpace::World;
    Vector3 origin;
    Quaternion rotation;
    if (world) {
        origin = transform().position();
        rotation = transform().rotation();
    }
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The offset is drawn before the direction; swapping them would change what a given seed
        // produces.
        Vector3 offset = emissionOffset();
        Vector3 direction = emissionDirection();
        p.position = world ? origin + rotation * offset : offset;
        p.velocity = (world ? rotation * direction : direction) * startSpeed;
        p.color = startColor;
        p.size = startSize;
        // A minimum lifetime keeps zero or negative settings from making particles that are born
        // dead.
        p.lifetime = std::max(startLifetime, 0.001f);
        particles_.push_back(p);
    }
    emitted_ += count;
}

float ParticleSystem::random01() {
    // xorshift32: small, fast and the same on every machine.
    if (rng_ == 0) rng_ = 0x9E3779B9u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::emissionDirection() {
    const float twoPi = 2 * std::numbers::pi_v<float>;
    if (shape == ParticleShape::Cone) {
        float maxAngle = std::clamp(shapeAngle, 0.0f, 90.0f) * std::numbers::pi_v<float> / 180;
        // Uniform over the cone's cap.
        float cosAngle = 1 - random01() * (1 - std::cos(maxAngle));
        float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
        float around = twoPi * random01();
        return {sinAngle * std::cos(around), sinAngle * std::sin(around), cosAngle};
    }
    // Sphere and Point both come here: a uniform z with a uniform turn around the axis spreads
    // directions evenly over the sphere.
    float z = 2 * random01() - 1;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    float around = twoPi * random01();
    return {r * std::cos(around), r * std::sin(around), z};
}

Vector3 ParticleSystem::emissionOffset() {
    if (shape == ParticleShape::Point || shapeRadius <= 0) return {};
    // The square root spreads points evenly over a cone's disc, whose area grows with the radius
    // squared: with radius 0.1, a draw of 0.25 gives 0.05, and a quarter of the points fall inside
    // that.
    float r = shapeRadius * std::sqrt(random01());
    float around = 2 * std::numbers::pi_v<float> * random01();
    if (shape == ParticleShape::Cone) return {r * std::cos(around), r * std::sin(around), 0};
    float z = 2 * random01() - 1;
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vector3(ring * std::cos(around), ring * std::sin(around), z) * r;
}

}  // namespace eng
