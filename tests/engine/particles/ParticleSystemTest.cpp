// Particle effects: how many particles rate and bursts emit, cycles, stopping
// and clearing, playing with child systems, and play on awake.

#include "support/EngineFixture.h"

#include "engine/particles/Particles.h"

using namespace engine;
using Children = ParticleSystem::ChildSystems;

namespace {

// Checks particle counts and play states frame by frame, mostly on the AnimEffects scene that
// SetUp loads. Poof is a one-shot effect with Sparks as its child and plays only when told to,
// while Fountain loops and starts by itself. The expected counts follow from 60 frames to the
// second, a burst at set times and a steady rate in between. The last test leaves the scene and
// builds systems from code, to compare seeded runs and to reach the particle limit.
class ParticleSystemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::LoadSceneNow("AnimEffects");
        poof = FindObjectByPath("Poof")->GetComponent<ParticleSystem>();
        sparks = FindObjectByPath("Poof/Sparks")->GetComponent<ParticleSystem>();
        fountain = FindObjectByPath("Fountain")->GetComponent<ParticleSystem>();
    }

    ParticleSystem* poof = nullptr;
    ParticleSystem* sparks = nullptr;
    ParticleSystem* fountain = nullptr;
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitTheirCountsAndAOneShotEndsWithItsLastParticle) {
    poof->Play(Children::Exclude);
    struct Checkpoint {
        int frame;
        int particles; // the burst of 5 at 0 s, 3 at 0.5 s, 10 a second
    };
    // Frame 1 has only the burst of 5. Frame 29 adds 29/60 × 10 = 4.8, of which 4 are whole,
    // giving 9. Frame 30 has 5 + 5 + the burst of 3 = 13, and frame 60 has 5 + 3 + 10 = 18. Frame
    // 90 stays at 18 because emission has ended and none is 2 s old yet.
    const Checkpoint checkpoints[] = {{1, 5}, {29, 9}, {30, 13}, {60, 18}, {90, 18}};
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
        Frames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(poof->ParticleCount(), c.particles) << "after frame " << c.frame;
    }
    EXPECT_FALSE(poof->IsEmitting()) << "the one-second cycle is over";
    EXPECT_TRUE(poof->IsPlaying()) << "while its particles live on";
    // This reaches frame 215, past frame 180 where the last particle's life ends.
    Frames(125); // the last particle was born at 1 s and lives 2 s
    EXPECT_EQ(poof->ParticleCount(), 0);
    EXPECT_FALSE(poof->IsPlaying());
    EXPECT_FALSE(poof->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemStartsEachCycleWithItsBursts) {
    Frames(60); // burst 2 + 20 over the first second, then the second cycle's burst
    EXPECT_EQ(fountain->ParticleCount(), 24);
    // Two full cycles and the start of a third: 22 + 22 + 2 = 46, so no particle has died in these
    // two seconds.
    Frames(60);
    EXPECT_EQ(fountain->ParticleCount(), 46);
    EXPECT_TRUE(fountain->IsPlaying());
    EXPECT_LT(fountain->Particles()[0].velocity.y, -10.0f)
        << "gravity has pulled the oldest down for two seconds";
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndStopWithClearRemovesThem) {
    Frames(30);
    const int count = fountain->ParticleCount();
    ASSERT_GT(count, 0);
    fountain->Stop();
    // Stop ends IsPlaying at once even though particles remain; a one-shot that runs out by itself
    // keeps it true until its last particle dies. IsAlive covers the particles in both cases.
    EXPECT_FALSE(fountain->IsPlaying());
    EXPECT_TRUE(fountain->IsAlive());
    Frames(30);
    EXPECT_EQ(fountain->ParticleCount(), count) << "no more emitted, none old enough to die";

    fountain->Play();
    Frames(1);
    // Only the burst of 2 counts here: at 20 a second, one frame is worth a third of a particle.
    EXPECT_EQ(fountain->ParticleCount(), count + 2) << "a new cycle begins with its burst";
    fountain->Stop(Children::Include, ParticleSystem::StopBehaviour::StopEmittingAndClear);
    EXPECT_EQ(fountain->ParticleCount(), 0);
    EXPECT_FALSE(fountain->IsAlive());
    Frames(10);
    EXPECT_EQ(fountain->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NothingPlaysWithoutPlayWhenPlayOnAwakeIsOffAndPlayReachesChildren) {
    Frames(10);
    EXPECT_EQ(poof->ParticleCount() + sparks->ParticleCount(), 0)
        << "a child system plays with its parent, not on its own";
    EXPECT_FALSE(poof->IsPlaying(Children::Include));

    poof->Play(Children::Exclude);
    Frames(1);
    EXPECT_TRUE(poof->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_TRUE(poof->IsPlaying(Children::Include));

    // Clears both systems, so the count of 4 sparks below comes from the new Play alone.
    poof->Stop(Children::Include, ParticleSystem::StopBehaviour::StopEmittingAndClear);
    poof->Play();
    Frames(1);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(sparks->ParticleCount(), 4);
    // Play and Stop include children by default, and Stop lets living particles finish, so the
    // effect is no longer playing but still alive.
    poof->Stop();
    EXPECT_FALSE(poof->IsPlaying(Children::Include));
    EXPECT_TRUE(poof->IsAlive(Children::Include));
}

TEST_F(ParticleSystemTest, PlayOnAwakeSwitchedOffAtOnceNeverStartsAndPlayWhileInactiveWaitsForActivation) {
    SceneObject* pooled = Instantiate(*FindObjectByPath("Fountain"));
    auto* copy = pooled->GetComponent<ParticleSystem>();
    // Must come before the copy's first frame: play on awake has not taken effect yet when
    // Instantiate returns.
    copy->SetPlayOnAwake(false);
    Frames(10);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->ParticleCount(), 0);
    EXPECT_TRUE(fountain->IsPlaying()) << "the original plays on awake";

    pooled->SetActive(false);
    copy->Play(); // a pooled weapon plays its effect before its object is switched on
    EXPECT_FALSE(copy->IsPlaying());
    pooled->SetActive(true);
    // The Play made while inactive was remembered and takes effect on activation, without waiting
    // for a frame.
    EXPECT_TRUE(copy->IsPlaying());
    Frames(1);
    EXPECT_EQ(copy->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheBufferLimit) {
    auto run = [](std::uint64_t seed) {
        // Each run starts from a reset engine and seeds afterwards, so nothing left from the run
        // before can shift the random sequence.
        Engine::Reset();
        Random::Seed(seed);
        auto* system = SceneObject::Create("Spray")->AddComponent<ParticleSystem>();
        system->SetMaxParticles(50);
        Frames(30);
        std::vector<float> xs;
        for (const auto& p : system->Particles()) {
            xs.push_back(p.position.x);
        }
        return xs;
    };
    const auto first = run(7);
    // Half a second gives 5 particles, well below the limit of 50, so the limit plays no part in
    // the comparison.
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);

    auto* system = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
    system->SetMaxParticles(40);
    system->Emit(100);
    // What goes beyond the limit is dropped: 100 asked for, 40 made.
    EXPECT_EQ(system->ParticleCount(), 40);
}

} // namespace
