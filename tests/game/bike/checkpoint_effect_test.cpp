// The checkpoint effect is ready before the ride: passing a checkpoint builds and reads nothing.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/particle_system.h"
#include "game/state/world_scale.h"
#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

// The track's layout in metres.
constexpr float kMetre = WorldScale::UnitsPerMetre;

class CheckpointEffectTest : public RideTest {
  protected:
    std::size_t objectCount() { return engine.activeScene().objects().size(); }
    /// The checkpoint effects that show particles now.
    std::vector<eng::GameObject*> showing() {
        std::vector<eng::GameObject*> out;
        for (const auto& g : engine.activeScene().objects())
            if (g->alive() && g->name() == "CheckPointEffect" && g->activeInHierarchy())
                if (auto* ps = g->getComponentInChildren<eng::ParticleSystem>();
                    ps && ps->particleCount() > 0)
                    out.push_back(g.get());
        return out;
    }
    /// True when one of the showing effects sits at the position, its particles within one and a
    /// half metres of it.
    bool showsAt(Vector3 position) {
        for (eng::GameObject* g : showing()) {
            if ((g->transform().position() - position).magnitude() > 0.01f) continue;
            auto* ps = g->getComponentInChildren<eng::ParticleSystem>();
            for (const auto& p : ps->particles())
                if ((p.position - position).magnitude() > 1.5f * kMetre) return false;
            return true;
        }
        return false;
    }
    void reach(eng::GameObject& checkpoint) {
        checkpoint.setActive(true);
        bike->onTriggerEnter(*checkpoint.getComponent<eng::Collider>());
    }
};

TEST_F(CheckpointEffectTest, RidingThroughACheckpointShowsItsEffectAndBuildsOrReadsNothing) {
    eng::GameObject* checkpoint = eng::GameObject::find("CheckPoint1");
    ASSERT_TRUE(checkpoint);
    const Vector3 at = checkpoint->transform().position();
    run(0.5f);  // on its wheels, with their surface effects
    EXPECT_TRUE(showing().empty()) << "nothing shows before the checkpoint";
    // From here on every content file is missing: a read would fail with an error.
    eng::TempDirectory empty{"tidejump-no-content"};
    eng::Paths::setContentRoot(empty.path());
    const std::size_t before = objectCount();
    const int errors = eng::Log::count(eng::LogLevel::Error);
    hold(1);
    runUntil(8, [&] { return bike->ResetPosition.get() == checkpoint; });
    ASSERT_EQ(bike->ResetPosition.get(), checkpoint);
    EXPECT_TRUE(showsAt(at));
    EXPECT_EQ(objectCount(), before) << "an object was built on the checkpoint's frame";
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Error), errors);
}

TEST_F(CheckpointEffectTest, EffectsAreReusedOnceTheirParticlesAreGoneAndAThirdAtOnceIsBuilt) {
    eng::GameObject* first = eng::GameObject::find("CheckPoint1");
    eng::GameObject* second = eng::GameObject::find("CheckPoint2");
    ASSERT_TRUE(first && second);
    run(0.5f);  // on its wheels, with their surface effects
    const std::size_t ready = objectCount();
    reach(*first);
    reach(*second);
    engine.runFrame(kFrame);
    EXPECT_TRUE(showsAt(first->transform().position()));
    EXPECT_TRUE(showsAt(second->transform().position()));
    EXPECT_EQ(objectCount(), ready) << "two effects were ready";
    // Both still showing: a third at once needs one more.
    first->transform().setPosition(Vector3{20, 2, 100} * kMetre);
    reach(*first);
    engine.runFrame(kFrame);
    EXPECT_EQ(showing().size(), 3u);
    EXPECT_EQ(objectCount(), ready + 1);
    run(2);
    EXPECT_TRUE(showing().empty()) << "the effects end 1.5 s after they start";
    const Vector3 elsewhere = Vector3{-20, 2, 60} * kMetre;
    first->transform().setPosition(elsewhere);
    reach(*first);
    engine.runFrame(kFrame);
    EXPECT_TRUE(showsAt(elsewhere));
    EXPECT_EQ(objectCount(), ready + 1) << "a finished effect plays again";
}

}  // namespace
