#pragma once
// The state machine an Animator plays: parameters, states that play clips,
// transitions between them on conditions, and a default state. A
// configuration asset:
//
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "isWeaponEquipped", "type": "bool" },
//                     { "name": "reset", "type": "trigger" },
//                     { "name": "speed", "type": "float", "default": 1.5 } ],
//     "clips": [ { "name": "Idle", "loop": true, "curves": [...], "events": [...] } ],
//     "states": [ { "name": "Idle", "clip": "Idle" },
//                 { "name": "Swing", "clip": "clips/Swing.json", "speed": 2, "loop": true } ],
//     "transitions": [
//       { "from": "Idle", "to": "Swing", "conditions": [ { "parameter": "isWeaponEquipped" } ] },
//       { "from": "any state", "to": "Idle", "conditions": [ { "parameter": "reset" } ] },
//       { "from": "Swing", "to": "Idle", "exitTime": 1,
//         "conditions": [ { "parameter": "speed", "mode": "less", "threshold": 0.5 } ] } ],
//     "defaultState": "Idle" }
//
// A state's clip is the name of a clip in "clips" or the path of an
// AnimationClip asset; its "loop" (when given) overrides the clip's. Condition
// modes: "set" (the default: a bool is true or a trigger is set), "true",
// "false", "greater", "less", "equals", "notEqual" (numbers against
// "threshold"). A transition needs conditions, an exit time, or both. The exit
// time is a fraction of the state's clip: below 1 in a looping state it comes
// round once per loop; otherwise the transition may go once the state's
// normalised time has reached it. "any state" transitions are tried before the
// current state's own; "canTransitionToSelf" (default true) lets them restart
// the state they lead to.

#include "AnimationClip.h"

#include "engine/Assets.h"
#include "engine/CallArg.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T> class FieldListBuilder;

struct AnimatorParameter {
    enum class Type { Bool, Trigger, Float, Int };

    std::string name;
    Type type = Type::Bool;
    // true/false for bools, a number for floats and ints; none means false or 0.
    CallArg defaultValue;

    static void Describe(FieldListBuilder<AnimatorParameter>& record);
};

struct AnimatorCondition {
    enum class Mode { Set, True, False, Greater, Less, Equals, NotEqual };

    std::string parameter;
    Mode mode = Mode::Set;
    float threshold = 0.0f;
    int parameterIndex = -1; // resolved at load

    static void Describe(FieldListBuilder<AnimatorCondition>& record);
};

// A bool or a number that data may leave out.
struct OptionalFlag {
    bool given = false;
    bool value = false;
};
struct OptionalNumber {
    bool given = false;
    float value = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    OptionalFlag loop;

    // Resolved at load.
    const AnimationClip* clipAsset = nullptr;
    bool loops = false;
    std::vector<int> transitions; // indices into the controller's transitions, in file order
    bool exitTimes = false;       // whether one of them, or one from any state, waits on an exit time

    static void Describe(FieldListBuilder<AnimatorState>& record);
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    OptionalNumber exitTime;
    bool canTransitionToSelf = true;

    // Resolved at load.
    int fromState = -1; // -1: any state
    int toState = -1;

    static void Describe(FieldListBuilder<AnimatorTransition>& record);
};

// The clips written inside a controller file.
struct EmbeddedClips {
    std::vector<std::shared_ptr<AnimationClip>> clips;
};

class AnimatorController : public Asset {
    ENGINE_TYPE(AnimatorController, Asset)
public:
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    // Indices of the "any state" transitions, in file order.
    const std::vector<int>& AnyStateTransitions() const { return _anyStateTransitions; }
    int DefaultState() const { return _defaultStateIndex; }

    // Index of the parameter or state of that name; -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    void OnLoaded() override;

private:
    std::vector<AnimatorParameter> _parameters;
    EmbeddedClips _clips;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;

    int _defaultStateIndex = -1;
    std::vector<int> _anyStateTransitions;
};

} // namespace engine
