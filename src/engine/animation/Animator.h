#pragma once
// Plays an AnimatorController on its object: keeps the controller's parameter
// values, the current state and its time, takes transitions, writes the
// current clip's curves to the object and its descendants and fires the clip's
// events (SendMessage to this object's components).
//
// Data: { "type": "Animator", "controller": "animation/Coin.json", "speed": 1,
//         "updateMode": "normal" | "unscaledTime" }
//
// Animators advance once a frame in the animation phase, on scaled time (or
// unscaled time for interface animators). In one update the animator first
// takes at most one transition whose conditions hold and that waits for no exit
// time, then advances the state; a long frame may pass several exit-time
// transitions, each new state carrying on with the time left over.
//
// Events fire exactly once per pass through a clip: when an update reaches or
// passes their time, on the last frame of a clip that does not loop, and once
// for every pass an update wraps a looping clip. An event that deactivates,
// destroys or replays the animator (Play, Rebind, SetController) ends that
// update: no further event of it fires.
//
// Whenever the animator becomes active and enabled (its object re-activated,
// a pooled object taken again) it starts over: default parameter values,
// the default state from its start, its first frame applied at once.
// Properties keep the last value a clip wrote when another state does not
// animate them.

#include "AnimatorController.h"

#include "engine/Assets.h"
#include "engine/Component.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {


class Animator : public Component {
    ENGINE_TYPE(Animator, Component)
public:
    enum class UpdateMode { Normal, UnscaledTime };

    struct StateInfo {
        std::string_view name;
        // Clip time over clip length; its whole part counts the loops done. A
        // state with an empty clip is always at 1.
        float normalisedTime = 0.0f;
        // The clip's length in seconds at speed 1.
        float length = 0.0f;
        bool loop = false;

        bool IsName(std::string_view stateName) const { return name == stateName; }
    };

    AnimatorController* Controller() const { return _controller.Get(); }
    // Changes the controller and starts it over (parameters, default state).
    void SetController(AnimatorController* controller);
    float Speed() const { return _speed; }
    // Speeds below 0 play as 0.
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }

    // Parameters. A name the controller does not have (or of another type)
    // is logged once and ignored; without a controller these do nothing.
    void SetBool(std::string_view name, bool value);
    // Also answers whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state. Without a normalised time a state that is already
    // playing carries on (so calling this every frame does not hold it at its
    // start); any other state starts from its beginning. With one, the state
    // starts there, even if it is playing. Events at the starting time fire on
    // the next update; call Update(0) to apply that frame now.
    void Play(std::string_view stateName, std::optional<float> normalisedTime = std::nullopt);
    // Looks up the animated objects again, then starts over like a
    // re-activation: default parameter values, the default state, its first
    // frame applied now.
    void Rebind();
    // Takes transitions, advances by `deltaSeconds` (times the speed), fires
    // events and applies the frame. Update(0) evaluates without advancing.
    // Does nothing while the animator is not active and enabled.
    void Update(float deltaSeconds);

    StateInfo CurrentStateInfo() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct ParameterValue {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };
    // A curve of a state's clip and what it drives on this animator's objects.
    struct Binding {
        const ClipCurve* curve = nullptr;
        Ref<SceneObject> object;
        Ref<Component> component;
        // The value sampled for the last pose, written again while the clip
        // time stands still.
        float number = 0.0f;
        Asset* asset = nullptr;
    };
    struct BindingRange {
        int first = -1; // -1: not looked up yet
        int count = 0;
    };

    void StartOver();
    void EnsureValues() const;
    void Enter(int state, double time);
    // The parameter for a call, or -1 (logged once).
    int ParameterIndex(std::string_view name, AnimatorParameter::Type type, bool triggerToo,
                       const char* operation) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool CanTake(const AnimatorTransition& transition) const;
    const AnimatorTransition* FindConditionTransition() const;
    const AnimatorTransition* FindExitTransition(double advance, double& exitAt) const;
    void Take(const AnimatorTransition& transition);
    // False when an event ended the update.
    bool FireEvents(const AnimatorState& state, double from, double to, bool includeStart,
                    std::uint32_t interruptions);
    void ApplyPose();
    // std::fmod(time, length), length > 0.
    double LoopTime(double time, double length);
    const BindingRange& BindingsOf(int state);
    void ReportOnce(const std::string& message) const;
    // Writes a parameter value, noting a change.
    template <class T> void Write(T& slot, T value);

    AssetRef<AnimatorController> _controller;
    float _speed = 1.0f;
    UpdateMode _updateMode = UpdateMode::Normal;

    mutable std::vector<ParameterValue> _values;
    mutable const AnimatorController* _valuesFor = nullptr;
    mutable std::uint64_t _valuesChange = 0; // moves on whenever a value is written
    // The transitions that wait on conditions alone depend on nothing but the
    // controller, the state and the values: once none of them could be taken,
    // they are not asked again until one of the three changes.
    struct Settled {
        const AnimatorController* controller = nullptr;
        int state = -1;
        std::uint64_t valuesChange = 0;
    };
    Settled _settled;
    int _state = -1;
    double _time = 0.0;         // clip seconds since the state started
    bool _startPending = false; // events at the state's starting time have yet to fire
    std::uint32_t _interruptions = 0;
    // What the last pose was sampled for: while the state, its replay and the
    // clip time are the same, the bindings hold the values to write.
    int _posedState = -1;
    std::uint32_t _posedInterruptions = 0;
    const AnimatorController* _posedFor = nullptr;
    float _posedTime = 0.0f;
    // The start of the loop pass the clip time was last in, a whole number of
    // lengths, or NaN.
    double _passStart = std::numeric_limits<double>::quiet_NaN();
    double _passLength = 0.0;

    std::vector<Binding> _bindings;
    std::vector<BindingRange> _stateBindings;
    const AnimatorController* _boundFor = nullptr;

    mutable std::vector<std::string> _reported;
    int _systemSlot = -1;
};

} // namespace engine
