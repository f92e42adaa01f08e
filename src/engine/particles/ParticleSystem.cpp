/*
 * Runs and draws a particle effect. Each animation update enters through Step, which starts a
 * pending automatic play, ages and moves the live particles and then emits new ones, so a particle
 * emitted by an update first moves in the next one. Timed emission and direct calls both end in
 * Emit, which holds the list to _maxParticles. Play, Stop, Clear and the state queries act on one
 * system or walk the tree from its node down. Drawing reads the same particle list, evaluates the
 * size and colour curves at age over lifetime and builds one batch of quads.
 */
#include "ParticleSystem.h"

#include "engine/render/internal/DrawTarget.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/render/internal/Geometry.h"

#include "engine/internal/ComponentRunner.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Converts a range between its two data forms. A plain 5 becomes min 5 and max 5, and a range
// whose ends are equal is written back as the single number, so the short form survives a load and
// save.
template <> struct FieldTraits<ParticleRange> {
    static void Read(const DataNode& j, ParticleRange& out, ReadContext& c) {
        float low = 0.0f;
        float high = 0.0f;
        if (j.IsNumber()) {
            FieldTraits<float>::Read(j, low, c);
            out = ParticleRange(low);
            return;
        }
        // The size is tested before the elements, so j[0] and j[1] are looked at only in an array
        // of exactly two.
        if (!j.IsArray() || j.Size() != 2 || !j[0].IsNumber() || !j[1].IsNumber()) {
            c.Fail("expected a number or [min, max], got " + j.Dump());
        }
        FieldTraits<float>::Read(j[0], low, c);
        FieldTraits<float>::Read(j[1], high, c);
        out = ParticleRange(low, high);
    }
    static void Write(const ParticleRange& in, DataWriter j) {
        if (in.min == in.max) {
            j.SetNumber(in.min);
            return;
        }
        j.SetArray(2);
        j.Element(0).SetNumber(in.min);
        j.Element(1).SetNumber(in.max);
    }
    static void Copy(const ParticleRange& s, ParticleRange& d, const CloneContext&) { d = s; }
};

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A gravity modifier of 1 accelerates particles by this many units per second squared down the
// world's y axis.
constexpr float kGravity = 9.81f;
// Frame times are sums of floats; a burst or cycle end this close to the end
// of an update belongs to that update rather than the next one.
constexpr double kTimeTolerance = 1e-5;
// A cycle cannot be shorter than this, so a long frame wraps a bounded number of times.
constexpr double kShortestCycle = 0.05;
constexpr int kMaxCyclesPerStep = 8;

// The rotation about z in degrees, found by turning the x axis by the quaternion and measuring
// where it points. For a quarter turn z and w are both about 0.7071, which gives rightX 0 and
// rightY 1, so 90.
float ZAngle(const Quaternion& q) {
    const float rightX = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float rightY = 2.0f * (q.x * q.y + q.w * q.z);
    return std::atan2(rightY, rightX) / kDegreesToRadians;
}

// A white disc that fades from the centre, drawn for systems without a sprite.
// Made once and never freed: its texture belongs to whichever display is open.
Sprite& SoftDot() {
    static Sprite* dot = [] {
        constexpr int size = 32;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface != nullptr) {
            auto* pixels = static_cast<Uint8*>(surface->pixels);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Maps pixel centres to -1..1: column 0 gives -0.96875 and column 31 gives
                    // 0.96875, so the disc is symmetric. The alpha is the square of the fade:
                    // halfway out, 0.5 becomes 0.25 and the byte is 64. The corners lie farther
                    // than 1 from the centre and clamp to 0.
                    const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                    const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                    const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    // Rows are stepped by the surface's pitch, since a row may be longer than its
                    // pixels. RGBA32 fixes the byte order as red, green, blue, alpha on any
                    // machine.
                    Uint8* pixel = pixels + y * surface->pitch + x * 4;
                    pixel[0] = pixel[1] = pixel[2] = 255;
                    pixel[3] = static_cast<Uint8>(std::lround(fade * fade * 255.0f));
                }
            }
        }
        return SpritePixels::FromSurface(surface, static_cast<float>(size), {0.5f, 0.5f}).release();
    }();
    return *dot;
}

SDL_Color ToSdl(const Color& color) {
    return {color.R8(), color.G8(), color.B8(), color.A8()};
}

} // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    DescribeEnum<SimulationSpace>({{SimulationSpace::Local, "local"}, {SimulationSpace::World, "world"}});
    // The names are the keys in the data, so renaming one breaks data already written. The members
    // are bound directly rather than through their setters, which is why Emit checks the buffer
    // size again.
    type.Field("duration", &ParticleSystem::_duration)
        .Field("looping", &ParticleSystem::_looping)
        .Field("playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("startLifetime", &ParticleSystem::_startLifetime)
        .Field("startSpeed", &ParticleSystem::_startSpeed)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("startRotation", &ParticleSystem::_startRotation)
        .Field("gravityModifier", &ParticleSystem::_gravityModifier)
        .Field("rateOverTime", &ParticleSystem::_rateOverTime)
        .Field("bursts", &ParticleSystem::_bursts)
        .Field("sizeOverLifetime", &ParticleSystem::_sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::_colorOverLifetime)
        .Field("shape", &ParticleSystem::_shape)
        // The buffer is made at this size: a number beyond any screen's worth is a typo.
        .Field("maxParticles", &ParticleSystem::_maxParticles, FieldRange(0, 100000))
        .Field("simulationSpace", &ParticleSystem::_simulationSpace)
        .Field("useUnscaledTime", &ParticleSystem::_useUnscaledTime)
        .Field("sprite", &ParticleSystem::_sprite)
        .Field("sortingLayer", &ParticleSystem::_sortingLayer)
        .Field("sortingOrder", &ParticleSystem::_sortingOrder);
}
ENGINE_DEFINE_TYPE(ParticleSystem)

struct ParticleSystem::Mesh {
    // Each drawn particle takes four vertices and six indices, two triangles that share a
    // diagonal.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

ParticleSystem::ParticleSystem() : _mesh(std::make_unique<Mesh>()) {}
ParticleSystem::~ParticleSystem() = default;

// ---------------------------------------------------------------- lifecycle

ComponentRunner& ParticleSystem::Runner() {
    static ComponentRunner runner("ParticleSystem", SystemPhase::Animate, 200,
                                  [](Component& component, float scaled, float unscaled) {
                                      // The cast holds because OnEnabled adds nothing but particle
                                      // systems to this runner. Each system picks its own clock
                                      // here, so scaled and unscaled ones can share the pass.
                                      auto& system = static_cast<ParticleSystem&>(component);
                                      system.Step(system._useUnscaledTime ? unscaled : scaled);
                                  });
    return runner;
}

void ParticleSystem::OnCreated() {
    _random.Seed(Random::NewSeed());
    SetMaxParticles(_maxParticles);
}

void ParticleSystem::OnEnabled() {
    Runner().Add(*this, _runnerSlot);
    WorldRenderer::AddDrawable(*this);
    // A Play asked for while the system was off is honoured at once, whatever play-on-awake says.
    // Otherwise the decision waits for the next Step, which leaves time to change _playOnAwake.
    if (_playWhenEnabled) {
        StartPlaying();
    } else {
        _autoPlayPending = true;
    }
}

void ParticleSystem::OnDisabled() {
    Runner().Remove(*this, _runnerSlot);
    WorldRenderer::RemoveDrawable(*this);
    // An effect switched off is over; switched on again it starts afresh.
    _autoPlayPending = false;
    // _playWhenEnabled is left as it is: it records a Play made while the system is off and is
    // meant for the next OnEnabled.
    _playing = false;
    _emitting = false;
    _particles.clear();
}

void ParticleSystem::OnDestroyed() {
    Runner().Remove(*this, _runnerSlot);
    WorldRenderer::RemoveDrawable(*this);
}

// Cuts the list to the new limit and reserves room for the particles and for their quads, four
// vertices and six indices each. A negative count becomes 0. Lowering the limit drops particles
// from the end of the list, but reserve does not give memory back.
void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    const auto limit = static_cast<std::size_t>(_maxParticles);
    if (_particles.size() > limit) {
        _particles.resize(limit);
    }
    _particles.reserve(limit);
    _mesh->vertices.reserve(limit * 4);
    _mesh->indices.reserve(limit * 6);
}

// ---------------------------------------------------------------- control

namespace {
// Visits the effects on the node and below it, in the order of the tree, until
// the visit returns true; whether one did. Effects are played and stopped with
// their children as they spawn and die, so no list is gathered for it.
template <class Visit> bool VisitTree(const Transform& node, Visit& visit) {
    for (const auto& component : node.Object().Components()) {
        // The type test must come before the cast, as the components of a node can be of any type.
        // A node's own components are visited before those of its children.
        if (component->Type().IsA(ParticleSystem::StaticType()) &&
            visit(*static_cast<ParticleSystem*>(component.get()))) {
            return true;
        }
    }
    for (const Transform* child : node.Children()) {
        if (VisitTree(*child, visit)) {
            return true;
        }
    }
    return false;
}

template <class Action>
void ForSystems(ParticleSystem& root, ParticleSystem::ChildSystems children, Action action) {
    if (children == ParticleSystem::ChildSystems::Exclude) {
        action(root);
        return;
    }
    // Returning false keeps the walk going, so the action reaches every system in the tree. That
    // includes other particle systems on the root's own object, which Exclude would leave out.
    auto visit = [&action](ParticleSystem& system) {
        action(system);
        return false;
    };
    VisitTree(root.GetTransform(), visit);
}

template <class Test>
bool AnySystem(const ParticleSystem& root, ParticleSystem::ChildSystems children, Test test) {
    if (children == ParticleSystem::ChildSystems::Exclude) {
        return test(root);
    }
    // The result of the test ends the walk, so it stops at the first system that passes.
    auto visit = [&test](const ParticleSystem& system) { return test(system); };
    return VisitTree(root.GetTransform(), visit);
}
} // namespace

void ParticleSystem::Play(ChildSystems children) {
    ForSystems(*this, children, [](ParticleSystem& system) { system.StartPlaying(); });
}

// Begins a cycle from zero, or only notes the wish in _playWhenEnabled if the system is off. A
// system that is already playing is left alone, and that covers a one-shot that has finished
// emitting but still has particles out. Particles left over from an earlier Stop stay in the list
// beside the new ones.
void ParticleSystem::StartPlaying() {
    _autoPlayPending = false;
    // An effect set up on a pooled object before it is switched on plays once it is.
    _playWhenEnabled = !IsActiveAndEnabled();
    if (_playing || _playWhenEnabled) {
        return;
    }
    _playing = true;
    _emitting = true;
    _cycleTime = 0.0;
    _rateCarry = 0.0;
    // Lets bursts at time 0 fire in the first update, which would otherwise count them as already
    // passed.
    _cycleStartPending = true;
}

void ParticleSystem::Stop(ChildSystems children, StopBehaviour behaviour) {
    ForSystems(*this, children, [behaviour](ParticleSystem& system) {
        // Both pending starts are cancelled too, or a system stopped before its first update or
        // while switched off would still begin later.
        system._autoPlayPending = false;
        system._playWhenEnabled = false;
        system._playing = false;
        system._emitting = false;
        if (behaviour == StopBehaviour::StopEmittingAndClear) {
            system._particles.clear();
        }
    });
}

void ParticleSystem::Clear(ChildSystems children) {
    ForSystems(*this, children, [](ParticleSystem& system) { system._particles.clear(); });
}

bool ParticleSystem::IsPlaying(ChildSystems children) const {
    return AnySystem(*this, children, [](const ParticleSystem& s) { return s._playing; });
}

bool ParticleSystem::IsAlive(ChildSystems children) const {
    return AnySystem(*this, children,
                     [](const ParticleSystem& s) { return s._playing || !s._particles.empty(); });
}

// The search starts at the parent's object so that this system does not find itself.
bool ParticleSystem::HasParentSystem() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr && parent->Object().GetComponentInParent<ParticleSystem>() != nullptr;
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Step(float seconds) {
    // The request is used up whether or not it leads to playing. A system below another one does
    // nothing here and relies on the upper system's Play, which includes its children and clears
    // their own pending flags.
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (_playOnAwake && !HasParentSystem()) {
            Play(ChildSystems::Include);
        }
    }
    // Particles from a direct Emit or left after Stop keep the simulation going even when the
    // system is not playing.
    if (!_playing && _particles.empty()) {
        return;
    }
    // A negative step counts as zero, so ages and the cycle time never run backwards.
    seconds = std::max(0.0f, seconds);
    Simulate(seconds);
    if (_emitting) {
        EmitOverTime(seconds);
    }
    // This is where a system that does not loop ends: emission is over and the last particle has
    // gone. It comes after emission, so particles made in this same update still count.
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
    }
}

void ParticleSystem::Simulate(float seconds) {
    // The change in velocity for this step, the same for all particles. Local particles keep their
    // velocity in the node's space, so world down is turned into that space first; otherwise a
    // rotated node would pull them sideways.
    Vector3 gravity(0.0f, -kGravity * _gravityModifier * seconds, 0.0f);
    if (_simulationSpace == SimulationSpace::Local) {
        gravity = GetTransform().InverseTransformDirection(gravity);
    }
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place, which avoids shifting the list but
            // gives up its order. The index stays put because the particle moved in has not been
            // aged yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already counts in this step. With a
        // modifier of 1 and a step of 0.1, a particle at rest reaches -0.981 and falls 0.0981.
        p.velocity += gravity;
        p.position += p.velocity * seconds;
        ++i;
    }
}

// Only drawing asks for the bounds, so they are found when it does: a frame
// that is not drawn (headless play) evaluates no size curve for them.
Rect ParticleSystem::LocalBounds() const {
    // Far enough for the particle's quad at any angle and the sprite's aspect.
    float aspect = 1.0f;
    if (const Sprite* sprite = _sprite.Get(); sprite != nullptr && sprite->PixelHeight() > 0) {
        aspect = std::max(1.0f, static_cast<float>(sprite->PixelWidth()) /
                                    static_cast<float>(sprite->PixelHeight()));
    }
    Rect bounds;
    bool first = true;
    for (const Particle& p : _particles) {
        // 0.7072 is just over half the diagonal of a unit square. With aspect 2 and size 1 the
        // reach is about 1.41, more than the 1.12 from centre to corner of the 2 by 1 quad. The
        // absolute value covers a size curve that dips below zero.
        const float reach =
            0.7072f * aspect * std::abs(p.size * _sizeOverLifetime.Evaluate(p.age / p.lifetime));
        const Rect around = Rect::MinMax(p.position.x - reach, p.position.y - reach, p.position.x + reach,
                                         p.position.y + reach);
        bounds = first ? around
                       : Rect::MinMax(std::min(bounds.XMin(), around.XMin()), std::min(bounds.YMin(), around.YMin()),
                                      std::max(bounds.XMax(), around.XMax()), std::max(bounds.YMax(), around.YMax()));
        first = false;
    }
    return bounds;
}

// Walks the step through the cycle in stretches, each ending at the end of the step or of the
// cycle, whichever comes first. Every stretch fires its bursts and adds its share of the rate.
void ParticleSystem::EmitOverTime(float seconds) {
    const double duration = std::max(kShortestCycle, static_cast<double>(_duration));
    double from = _cycleTime;
    double remaining = seconds;
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
        const double to = std::min(from + remaining, duration);
        for (const ParticleBurst& burst : _bursts) {
            // A burst belongs to the stretch after from, up to and including to. From 0.1 to 0.2,
            // one at 0.1 has already fired and one at 0.2 fires now. Only the first stretch of a
            // cycle includes its lower end.
            const double at = burst.time;
            const bool reached =
                _cycleStartPending ? at >= from - kTimeTolerance : at > from + kTimeTolerance;
            if (reached && at <= to + kTimeTolerance) {
                Emit(burst.count);
            }
        }
        // Fractions carry over between updates. At 10 a second and steps of 0.016 each update adds
        // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
        _rateCarry += std::max(0.0f, _rateOverTime) * (to - from);
        // The small allowance keeps float frame times from owing a particle forever.
        const double due = std::floor(_rateCarry + 1e-6);
        if (due >= 1.0) {
            _rateCarry = std::max(0.0, _rateCarry - due);
            // The limit is applied before the cast, so a huge rate cannot overflow the int. The
            // carry has already lost the full amount due, so particles that find no room are not
            // owed later.
            Emit(static_cast<int>(std::min(due, static_cast<double>(_maxParticles))));
        }
        _cycleStartPending = false;
        // Time beyond the cycle's end goes to the next one: with a duration of 1, a step of 0.1
        // from 0.95 spends 0.05 here and 0.05 there.
        remaining -= to - from;
        _cycleTime = to;
        if (to + kTimeTolerance < duration) {
            return;
        }
        if (!_looping) {
            // Only emission ends here. _playing stays set until Step finds no particles left.
            _cycleTime = duration;
            _emitting = false;
            return;
        }
        // The next cycle starts now; its bursts at 0 fire in this update too.
        from = 0.0;
        _cycleTime = 0.0;
        _cycleStartPending = true;
    }
}

void ParticleSystem::Emit(int count) {
    // _maxParticles can change without SetMaxParticles when it is set as a data field, so the room
    // is checked here before any particle is added.
    if (_particles.capacity() < static_cast<std::size_t>(_maxParticles)) {
        SetMaxParticles(_maxParticles);
    }
    for (int i = 0; i < count && _particles.size() < static_cast<std::size_t>(_maxParticles); ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // Position is drawn first, then lifetime, speed, size and rotation. Changing the order or
    // number of draws changes what a given seed produces.
    auto draw = [this](const ParticleRange& range) { return _random.Range(range.min, range.max); };
    Vector3 position;
    Vector3 direction;
    if (_shape.type == ParticleShape::Type::Circle) {
        const float angle = _random.Range(0.0f, 360.0f) * kDegreesToRadians;
        direction = {std::cos(angle), std::sin(angle), 0.0f};
        // The square root spreads them evenly over the disc, not bunched at its centre.
        position = direction * (_shape.radius * std::sqrt(_random.Value()));
    } else {
        // One draw sets both the place on the base and the lean, so paths fan out without
        // crossing. With radius 1 and angle 25, a draw of 0.5 starts at x 0.5 and leans 12.5
        // degrees.
        const float across = _random.Range(-1.0f, 1.0f);
        const float angle = _shape.angle * across * kDegreesToRadians;
        position = {across * _shape.radius, 0.0f, 0.0f};
        direction = {std::sin(angle), std::cos(angle), 0.0f};
    }
    Particle p;
    // The lower bound keeps age over lifetime a valid division for the curves.
    p.lifetime = std::max(1e-3f, draw(_startLifetime));
    const float speed = draw(_startSpeed);
    p.size = draw(_startSize);
    p.rotation = draw(_startRotation);
    p.color = _startColor;
    // World particles are placed through the transform once, at birth, and then no longer follow
    // the node. Local ones stay in its space and move with it.
    if (_simulationSpace == SimulationSpace::World) {
        const Transform& transform = GetTransform();
        p.position = transform.TransformPoint(position);
        p.velocity = transform.TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    _particles.push_back(p);
}

// ---------------------------------------------------------------- drawing

int ParticleSystem::SortingLayerIndex() const {
    // The layer is looked up by name only when the version of the layers has changed; other calls
    // return the cached index.
    if (_layersVersion != RenderSettings::LayersVersion()) {
        _sortingLayerIndex = RenderSettings::SortingLayerIndex(_sortingLayer);
        _layersVersion = RenderSettings::LayersVersion();
    }
    return _sortingLayerIndex;
}

Vector3 ParticleSystem::WorldPositionOf(const Particle& particle) const {
    return _simulationSpace == SimulationSpace::World ? particle.position
                                                      : GetTransform().TransformPoint(particle.position);
}

std::optional<Rect> ParticleSystem::WorldBounds() const {
    if (_particles.empty()) {
        return Rect();
    }
    const Rect bounds = LocalBounds();
    if (_simulationSpace == SimulationSpace::World) {
        return bounds;
    }
    const Transform& transform = GetTransform();
    // The node may be rotated, so all four corners are transformed and boxed again; two opposite
    // corners alone could give too small a box.
    const Vector3 corners[] = {transform.TransformPoint({bounds.XMin(), bounds.YMin(), 0.0f}),
                               transform.TransformPoint({bounds.XMax(), bounds.YMin(), 0.0f}),
                               transform.TransformPoint({bounds.XMin(), bounds.YMax(), 0.0f}),
                               transform.TransformPoint({bounds.XMax(), bounds.YMax(), 0.0f})};
    float xMin = corners[0].x, yMin = corners[0].y, xMax = corners[0].x, yMax = corners[0].y;
    for (const Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x), yMin = std::min(yMin, corner.y);
        xMax = std::max(xMax, corner.x), yMax = std::max(yMax, corner.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

void ParticleSystem::Draw(DrawTarget& target, const CameraProjection& projection) {
    SDL_Renderer* renderer = target.PaintRenderer();
    if (_particles.empty()) {
        return;
    }
    const Sprite& sprite = _sprite ? *_sprite : SoftDot();
    SDL_Texture* texture = SpritePixels::Texture(sprite);
    if (texture == nullptr || sprite.PixelHeight() <= 0) {
        return;
    }
    // The sprite's renderers tint this texture per draw; the vertices carry ours.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);

    const bool local = _simulationSpace == SimulationSpace::Local;
    const Transform& transform = GetTransform();
    // World particles have left the node's space, so its scale and rotation apply to local ones
    // only. The camera's rotation is taken off for both.
    const float scale = local ? std::abs(transform.LossyScale().x) : 1.0f;
    const float turn = (local ? ZAngle(transform.Rotation()) : 0.0f) - projection.rotationDegrees;
    const float aspect = static_cast<float>(sprite.PixelWidth()) / static_cast<float>(sprite.PixelHeight());
    // Corners run from the top left with y up, while texture coordinates have y down, so the top
    // corners pair with texture y 0.
    static constexpr SDL_FPoint kCorners[] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    static constexpr SDL_FPoint kTexture[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

    std::vector<SDL_Vertex>& vertices = _mesh->vertices;
    std::vector<int>& indices = _mesh->indices;
    vertices.clear();
    indices.clear();
    for (const Particle& p : _particles) {
        const float life = p.age / p.lifetime;
        const float size = p.size * _sizeOverLifetime.Evaluate(life) * scale;
        const SDL_Color color = ToSdl(p.color * _colorOverLifetime.Evaluate(life));
        if (color.a == 0 || std::abs(size) < 1e-5f) {
            continue;
        }
        const Vector3 cameraSpace = projection.ToCameraSpace(WorldPositionOf(p));
        if (cameraSpace.z < projection.nearClip || cameraSpace.z > projection.farClip) {
            continue;
        }
        const float pixels = size * projection.PixelsPerUnitAtDepth(cameraSpace.z);
        const Vector2 centre = projection.CameraToRender(cameraSpace);
        // Counter-clockwise in the world is clockwise in render coordinates, whose y grows downwards.
        const float angle = (p.rotation + turn) * kDegreesToRadians;
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        // Taken from the vertices so far, not from the particle's index, because skipped particles
        // add none. The second quad drawn starts at 4 and its indices are 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float x = kCorners[corner].x * pixels * aspect;
            const float y = kCorners[corner].y * pixels;
            SDL_Vertex vertex;
            vertex.position = {centre.x + x * cosine - y * sine, centre.y - (x * sine + y * cosine)};
            vertex.color = color;
            vertex.tex_coord = kTexture[corner];
            vertices.push_back(vertex);
        }
        for (const int offset : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + offset);
        }
    }
    if (!vertices.empty()) {
        // Each particle's quad is a piece of its own: only those that moved are painted again.
        render::DrawGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                             static_cast<int>(indices.size()), 6);
    }
}

} // namespace engine
