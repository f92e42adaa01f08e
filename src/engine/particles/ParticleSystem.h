#pragma once
// A particle effect: emits particles over time and in bursts, moves them
// (start speed, gravity), sizes and tints them over their lifetime, and draws
// them among the sprites, each a copy of a sprite or, without one, a soft dot.
//
// Data (every member optional):
//   { "type": "ParticleSystem", "duration": 5, "looping": true, "playOnAwake": true,
//     "startLifetime": 5, "startSpeed": [2, 4], "startSize": 1, "startColor": "#FFFFFF",
//     "startRotation": [0, 360], "gravityModifier": 0, "rateOverTime": 10,
//     "bursts": [{"time": 0, "count": 30}], "sizeOverLifetime": [[0, 1], [1, 0]],
//     "colorOverLifetime": {"colors": [[0, "#FFFFFF"]], "alphas": [[0, 1], [1, 0]]},
//     "shape": {"type": "cone", "radius": 1, "angle": 25}, "maxParticles": 1000,
//     "simulationSpace": "local" | "world", "useUnscaledTime": false,
//     "sprite": "art/Spark.png", "sortingLayer": "Default", "sortingOrder": 0 }
//
// Ranges ("startLifetime", "startSpeed", "startSize", "startRotation") are a
// number or [min, max], drawn per particle from the system's own generator,
// seeded from the shared one when the system is created, so a run with a
// fixed seed repeats exactly. Particles live in a buffer of `maxParticles`
// made once; simulating makes no allocation.
//
// A system plays for `duration` seconds a cycle: `rateOverTime` particles a
// second and its bursts at their times; a looping one starts the next cycle at
// once, one that does not loop stops emitting and stops playing once its last
// particle has died. Systems advance in the animation phase on scaled time
// (or unscaled time).
//
// Play on awake: each time the system becomes active and enabled it starts
// playing at the next animation update, unless play-on-awake has been switched
// off by then (a pool does so right after making its copies). A system inside
// another system plays with that one instead of by itself.

#include "ParticleSettings.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Random.h"
#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <memory>
#include <vector>

namespace engine {

class ComponentRunner;

class ParticleSystem : public Component, public Drawable {
    ENGINE_TYPE(ParticleSystem, Component)
public:
    enum class SimulationSpace { Local, World };
    // Whether an operation reaches the particle systems below this one.
    enum class ChildSystems { Include, Exclude };
    enum class StopBehaviour { StopEmitting, StopEmittingAndClear };

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts a new cycle; a system already playing carries on. A system that
    // is not active and enabled starts when it next becomes so.
    void Play(ChildSystems children = ChildSystems::Include);
    // Ends emission and playing at once; the particles out live out their
    // lives unless they are cleared too.
    void Stop(ChildSystems children = ChildSystems::Include,
              StopBehaviour behaviour = StopBehaviour::StopEmitting);
    // Removes every particle at once (playing goes on).
    void Clear(ChildSystems children = ChildSystems::Include);
    // Playing: played and not stopped, and either still in its cycles or
    // still showing particles. With children: this system or one below it
    // (child systems are found also on inactive objects).
    bool IsPlaying(ChildSystems children = ChildSystems::Exclude) const;
    bool IsEmitting() const { return _emitting; }
    // Playing or showing particles (by default also any system below it).
    bool IsAlive(ChildSystems children = ChildSystems::Include) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Emits `count` particles now (within the limit), playing or not.
    void Emit(int count);
    // Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(_cycleTime); }

    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    ParticleRange StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(ParticleRange seconds) { _startLifetime = seconds; }
    ParticleRange StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(ParticleRange unitsPerSecond) { _startSpeed = unitsPerSecond; }
    ParticleRange StartSize() const { return _startSize; }
    void SetStartSize(ParticleRange size) { _startSize = size; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const ParticleShape& Shape() const { return _shape; }
    void SetShape(const ParticleShape& shape) { _shape = shape; }
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    int MaxParticles() const { return _maxParticles; }
    // Resizes the buffer (an allocation) and drops particles beyond the new limit.
    void SetMaxParticles(int count);
    SimulationSpace GetSimulationSpace() const { return _simulationSpace; }
    void SetSimulationSpace(SimulationSpace space) { _simulationSpace = space; }
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = AssetRef<Sprite>(sprite); }

    // Drawable.
    int SortingLayerIndex() const override;
    int SortingOrder() const override { return _sortingOrder; }
    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawTarget& target, const CameraProjection& projection) override;

    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f; // degrees
        Color color;
    };
    // The live particles, in no particular order (tests, overlays).
    const std::vector<Particle>& Particles() const { return _particles; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // Particle systems advance in the animation phase at order 200: after the
    // animators, so an animation event that plays an effect sees it emit in
    // the same frame.
    static ComponentRunner& Runner();

    // One animation update of `seconds`.
    void Step(float seconds);
    void StartPlaying();
    void Simulate(float seconds);
    void EmitOverTime(float seconds);
    void EmitOne();
    // Around the particles, in the simulation space.
    Rect LocalBounds() const;
    bool HasParentSystem() const;
    Vector3 WorldPositionOf(const Particle& particle) const;

    // Settings.
    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    ParticleRange _startLifetime{5.0f};
    ParticleRange _startSpeed{5.0f};
    ParticleRange _startSize{1.0f};
    Color _startColor = Color::White();
    ParticleRange _startRotation{0.0f};
    float _gravityModifier = 0.0f;
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    Curve _sizeOverLifetime = Curve::Constant(0.0f, 1.0f, 1.0f);
    Gradient _colorOverLifetime;
    ParticleShape _shape;
    int _maxParticles = 1000;
    SimulationSpace _simulationSpace = SimulationSpace::Local;
    bool _useUnscaledTime = false;
    AssetRef<Sprite> _sprite;
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;

    // State.
    RandomGenerator _random;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    bool _autoPlayPending = false;
    bool _playWhenEnabled = false;
    bool _cycleStartPending = false; // bursts at the cycle's start have yet to fire
    double _cycleTime = 0.0;
    double _rateCarry = 0.0; // fraction of a particle owed by the rate
    // The triangles of the last draw, kept so drawing allocates nothing.
    struct Mesh;
    std::unique_ptr<Mesh> _mesh;
    mutable int _sortingLayerIndex = 0;
    mutable std::uint32_t _layersVersion = 0;
    int _runnerSlot = -1;
};

} // namespace engine
