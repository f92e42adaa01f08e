/*
 * Plays a controller's states on an object: each update picks transitions, moves the state's time,
 * sends the clip events passed on the way and writes the pose. Parameter setters only store
 * values; the next Update reads them. Time is kept unwrapped, counting on through the loops of a
 * clip, and is reduced to one pass only for sampling. Events and setters can call back into the
 * animator, so outside requests raise _interruptions, and Update, FireEvents and ApplyPose stop
 * when the count differs from the one they began with. Bindings from curves to scene objects are
 * made when a state is first posed.
 */
#include "Animator.h"

#include "AnimatedProperties.h"
#include "engine/internal/ComponentRunner.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times are sums of floats; an event or exit time this close to the end
// of an update belongs to that update rather than the next one.
constexpr double kTimeTolerance = 1e-5;
// Bounds the work of one update: exit-time transitions taken, and loops of a
// very short clip whose events are fired.
constexpr int kMaxTransitionsPerUpdate = 16;
constexpr double kMaxPassesPerUpdate = 256;
} // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
    DescribeEnum<UpdateMode>({{UpdateMode::Normal, "normal"}, {UpdateMode::UnscaledTime, "unscaledTime"}});
    type.Field("controller", &Animator::_controller)
        .Field("speed", &Animator::_speed)
        .Field("updateMode", &Animator::_updateMode);
}
ENGINE_DEFINE_TYPE(Animator)

// ---------------------------------------------------------------- lifecycle

namespace {
// Animators advance in the animation phase at order 100: after the tweens,
// before the particles.
ComponentRunner& Animators() {
    // A single runner serves all animators, created on first use. It hands over both frame times
    // and the animator's mode picks one.
    static ComponentRunner runner("Animator", SystemPhase::Animate, 100,
                                  [](Component& component, float scaled, float unscaled) {
                                      auto& animator = static_cast<Animator&>(component);
                                      const bool unscaledTime =
                                          animator.GetUpdateMode() == Animator::UpdateMode::UnscaledTime;
                                      animator.Update(unscaledTime ? unscaled : scaled);
                                  });
    return runner;
}
} // namespace

void Animator::OnEnabled() {
    Animators().Add(*this, _systemSlot);
    // Enabling starts afresh: the default state is entered and parameters return to their
    // defaults, so values set while disabled are lost.
    StartOver();
}

void Animator::OnDisabled() {
    Animators().Remove(*this, _systemSlot);
    // Disabling from inside an event or a setter has to stop the update or pose that is under way.
    _interruptions++;
}

void Animator::OnDestroyed() {
    Animators().Remove(*this, _systemSlot);
}

void Animator::SetController(AnimatorController* controller) {
    // Restarts even when the same controller is given again. Old bindings need no clearing here,
    // since BindingsOf compares the controller it bound for.
    _controller = AssetRef<AnimatorController>(controller);
    StartOver();
}

void Animator::Rebind() {
    // The sampled values live in the bindings, so dropping those must also drop the remembered
    // pose. The paths are looked up again by the ApplyPose in StartOver, which makes this the call
    // to use after the object's children have changed.
    _posedFor = nullptr;
    _bindings.clear();
    _stateBindings.clear();
    _boundFor = nullptr;
    StartOver();
}

void Animator::StartOver() {
    // Counted before anything else, so an update further up the call stack gives up even if there
    // is no controller to start.
    _interruptions++;
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr) {
        // A state of -1 means nothing is playing; Update, ApplyPose and CurrentStateInfo test for
        // it before they index the states.
        _state = -1;
        return;
    }
    // Forgetting whom the values belong to makes EnsureValues reload the defaults even for an
    // unchanged controller.
    _valuesFor = nullptr;
    EnsureValues();
    Enter(controller->DefaultState(), 0.0);
    // Shows the first frame at once, without waiting for an update. Events at time 0 are still to
    // come, as Enter left _startPending set.
    ApplyPose();
}

void Animator::EnsureValues() const {
    const AnimatorController* controller = _controller.Get();
    // Cheap when the values are current, so it can be called before each use. That lets parameters
    // be set before the animator has ever been enabled.
    if (controller == nullptr || _valuesFor == controller) {
        return;
    }
    const auto& parameters = controller->Parameters();
    _values.assign(parameters.size(), ParameterValue{});
    // Outdates _settled, because conditions may turn out differently with the new values.
    _valuesChange++;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const CallArg& value = parameters[i].defaultValue;
        if (std::holds_alternative<bool>(value)) {
            _values[i].flag = std::get<bool>(value);
        } else if (std::holds_alternative<int>(value)) {
            _values[i].integer = std::get<int>(value);
            _values[i].number = static_cast<float>(_values[i].integer);
        } else if (std::holds_alternative<float>(value)) {
            _values[i].number = std::get<float>(value);
        }
    }
    _valuesFor = controller;
}

// Does not raise _interruptions: Update uses it for its own transitions and must go on afterwards.
// Play and StartOver, which act from outside, raise the count themselves.
void Animator::Enter(int state, double time) {
    _state = state;
    _time = time;
    _startPending = true;
}

// ---------------------------------------------------------------- parameters

template <class T> void Animator::Write(T& slot, T value) {
    // Only a real change counts, so code that sets the same value every frame does not force the
    // conditions to be tested again.
    if (slot != value) {
        slot = value;
        _valuesChange++;
    }
}

void Animator::ReportOnce(const std::string& message) const {
    // Messages are compared by their whole text and remembered per animator, so a fault met every
    // frame is logged once while a different name is still reported.
    if (std::find(_reported.begin(), _reported.end(), message) != _reported.end()) {
        return;
    }
    _reported.push_back(message);
    Log::Warning(message, &Object());
}

// Gives an index valid for _values, or -1. Without a controller it fails silently; an unknown name
// or a wrong type is reported once. triggerToo lets GetBool read a trigger as well as a bool.
int Animator::ParameterIndex(std::string_view name, AnimatorParameter::Type type, bool triggerToo,
                             const char* operation) const {
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr) {
        return -1;
    }
    const int index = controller->FindParameter(name);
    const bool fits =
        index >= 0 && (controller->Parameters()[static_cast<std::size_t>(index)].type == type ||
                       (triggerToo && controller->Parameters()[static_cast<std::size_t>(index)].type ==
                                          AnimatorParameter::Type::Trigger));
    if (!fits) {
        ReportOnce(std::string("Animator.") + operation + ": '" + Object().Path() + "' has no " +
                   EnumName(type) + " parameter '" + std::string(name) + "' (controller " +
                   controller->Path() + ")");
        return -1;
    }
    // The value list may still be empty or belong to an earlier controller; the callers index it
    // right after this.
    EnsureValues();
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(name, AnimatorParameter::Type::Bool, false, "SetBool"); i >= 0) {
        Write(_values[static_cast<std::size_t>(i)].flag, value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Bool, true, "GetBool");
    return i >= 0 && _values[static_cast<std::size_t>(i)].flag;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, AnimatorParameter::Type::Trigger, false, "SetTrigger"); i >= 0) {
        // The flag stays up across updates until a transition that tests it is taken, ResetTrigger
        // is called or the animator starts over.
        Write(_values[static_cast<std::size_t>(i)].flag, true);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(name, AnimatorParameter::Type::Trigger, false, "ResetTrigger"); i >= 0) {
        Write(_values[static_cast<std::size_t>(i)].flag, false);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = ParameterIndex(name, AnimatorParameter::Type::Float, false, "SetFloat"); i >= 0) {
        Write(_values[static_cast<std::size_t>(i)].number, value);
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Float, false, "GetFloat");
    return i >= 0 ? _values[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = ParameterIndex(name, AnimatorParameter::Type::Int, false, "SetInteger"); i >= 0) {
        Write(_values[static_cast<std::size_t>(i)].integer, value);
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Int, false, "GetInteger");
    return i >= 0 ? _values[static_cast<std::size_t>(i)].integer : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    // Tests the name alone, whatever the type, and logs nothing.
    return _controller && _controller->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

namespace {
// A state without a clip counts as having length 0, which the callers handle as a case of its own.
double LengthOf(const AnimatorState& state) {
    return state.clipAsset != nullptr ? static_cast<double>(state.clipAsset->Length()) : 0.0;
}
} // namespace

void Animator::Play(std::string_view stateName, std::optional<float> normalisedTime) {
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr) {
        return;
    }
    const int state = controller->FindState(stateName);
    if (state < 0) {
        ReportOnce("Animator.Play: no state '" + std::string(stateName) + "' for '" + Object().Path() +
                   "' (controller " + controller->Path() + ")");
        return;
    }
    EnsureValues();
    // Asking for the current state without a time leaves it running, so Play may be called every
    // frame. With a time given, even 0, the state restarts.
    if (!normalisedTime && state == _state) {
        return;
    }
    _interruptions++;
    // Negative times start at 0. A normalised 0.5 in a clip of 0.8 s starts at 0.4 s; the pose
    // follows with the next update, and events before the start are skipped.
    const double start = normalisedTime ? std::max(0.0f, *normalisedTime) : 0.0f;
    Enter(state, start * LengthOf(controller->States()[static_cast<std::size_t>(state)]));
}

Animator::StateInfo Animator::CurrentStateInfo() const {
    StateInfo info;
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr || _state < 0) {
        return info;
    }
    const AnimatorState& state = controller->States()[static_cast<std::size_t>(_state)];
    const double length = LengthOf(state);
    info.name = state.name;
    info.length = static_cast<float>(length);
    info.loop = state.loops;
    // Not wrapped: 1.25 s into a looping clip of 0.5 s gives 2.5, that is two whole passes and a
    // half. A state of length 0 reports 1, as if finished.
    info.normalisedTime = length > 0.0 ? static_cast<float>(_time / length) : 1.0f;
    return info;
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    using Mode = AnimatorCondition::Mode;
    const auto& parameters = _controller->Parameters();
    // Every condition must hold, so a transition without conditions can always be taken.
    // parameterIndex is used unchecked and must already refer to this controller's parameters.
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameterIndex);
        const ParameterValue& value = _values[index];
        const bool isInt = parameters[index].type == AnimatorParameter::Type::Int;
        const double number = isInt ? static_cast<double>(value.integer) : static_cast<double>(value.number);
        const double threshold = condition.threshold;
        bool holds = false;
        switch (condition.mode) {
        case Mode::Set:
        case Mode::True:
            holds = value.flag;
            break;
        case Mode::False:
            holds = !value.flag;
            break;
        case Mode::Greater:
            holds = number > threshold;
            break;
        case Mode::Less:
            holds = number < threshold;
            break;
        case Mode::Equals:
            // Integers compare exactly, while floats within 0.000001 of the threshold count as
            // equal. NotEqual uses the same limit, so the two modes stay opposites.
            holds = isInt ? number == threshold : std::abs(number - threshold) <= 1e-6;
            break;
        case Mode::NotEqual:
            holds = isInt ? number != threshold : std::abs(number - threshold) > 1e-6;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::CanTake(const AnimatorTransition& transition) const {
    // A negative fromState marks a transition from any state. Unless it allows going to itself, it
    // is skipped while its target plays; otherwise a condition that stays true would restart that
    // state again and again.
    if (transition.fromState < 0 && transition.toState == _state && !transition.canTransitionToSelf) {
        return false;
    }
    return ConditionsHold(transition);
}

const AnimatorTransition* Animator::FindConditionTransition() const {
    const AnimatorController& controller = *_controller;
    const auto& transitions = controller.Transitions();
    const auto& own = controller.States()[static_cast<std::size_t>(_state)].transitions;
    // Transitions from any state come before the state's own, and within a list the first that can
    // be taken wins.
    for (const auto* list : {&controller.AnyStateTransitions(), &own}) {
        for (const int index : *list) {
            const AnimatorTransition& t = transitions[static_cast<std::size_t>(index)];
            if (!t.exitTime.given && CanTake(t)) {
                return &t;
            }
        }
    }
    return nullptr;
}

// Finds the earliest exit-time transition reached while the state's time moves on by `advance`.
// exitAt receives the state time at which it happens and is meaningful only when the result is not
// null.
const AnimatorTransition* Animator::FindExitTransition(double advance, double& exitAt) const {
    const AnimatorController& controller = *_controller;
    const AnimatorState& state = controller.States()[static_cast<std::size_t>(_state)];
    if (!state.exitTimes) {
        return nullptr; // most states wait on conditions only
    }
    const auto& transitions = controller.Transitions();
    const double length = LengthOf(state);
    const double from = _time;
    const double to = _time + advance;
    const AnimatorTransition* best = nullptr;
    for (const auto* list : {&controller.AnyStateTransitions(), &state.transitions}) {
        for (const int index : *list) {
            const AnimatorTransition& t = transitions[static_cast<std::size_t>(index)];
            if (!t.exitTime.given || !CanTake(t)) {
                continue;
            }
            const double exit = t.exitTime.value;
            double at = -1.0;
            if (length <= 0.0) {
                // With no length there is nothing to wait for: exit times up to 1 are reached at
                // once, later ones not at all. Here and below, -1 stands for not reached.
                at = exit <= 1.0 + kTimeTolerance ? from : -1.0;
            } else if (state.loops && exit < 1.0) {
                // Comes round once per loop: the next time the fraction is reached.
                double point = (std::floor(from / length) + exit) * length;
                // A point at the very start counts only in the first step after entering; later it
                // belonged to the step before. With length 2 and exit 0.25, a step from 2.1 looks
                // for 2.5, while one from 2.6 finds 2.5 behind it and looks for 4.5.
                if (_startPending ? point < from - kTimeTolerance : point <= from + kTimeTolerance) {
                    point += length;
                }
                at = point <= to + kTimeTolerance ? point : -1.0;
            } else if (to + kTimeTolerance >= exit * length) {
                // An exit time of 1 or more, or one in a state that does not loop, is a single
                // moment counted from the state's start: 1.5 with length 2 is reached at 3 s, in
                // the second pass of a loop. Once past, it stays reached, so the transition can
                // still fire when its conditions hold later.
                at = exit * length;
            }
            if (at < 0.0) {
                continue;
            }
            // Pulls a moment already passed up to the start of the step, and one within the
            // tolerance beyond its end back to that end, so time neither runs backwards nor
            // overshoots.
            at = std::clamp(at, from, to);
            // The strict comparison leaves a tie with the transition found first, so one from any
            // state goes ahead of the state's own.
            if (best == nullptr || at < exitAt) {
                best = &t;
                exitAt = at;
            }
        }
    }
    return best;
}

void Animator::Take(const AnimatorTransition& transition) {
    const auto& parameters = _controller->Parameters();
    // Taking a transition uses up the triggers it tested; other triggers stay set for later
    // transitions.
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameterIndex);
        if (parameters[index].type == AnimatorParameter::Type::Trigger) {
            Write(_values[index].flag, false);
        }
    }
    Enter(transition.toState, 0.0);
}

// ---------------------------------------------------------------- update

void Animator::Update(float deltaSeconds) {
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr || _state < 0 || !IsActiveAndEnabled()) {
        return;
    }
    EnsureValues();
    // Remembered before any event is sent; a different count later means that a handler has taken
    // over.
    const std::uint32_t interruptions = _interruptions;
    // Negative frame times and speeds count as 0. Such an update still tests conditions, sends
    // events waiting at the state's start and writes the pose.
    double seconds = static_cast<double>(std::max(0.0f, deltaSeconds)) * std::max(0.0f, _speed);

    // Whether a condition transition exists depends only on the controller, the state and the
    // parameter values. If none was found for these three, the search is skipped until one of them
    // changes.
    const bool settled = _settled.controller == controller && _settled.state == _state &&
                         _settled.valuesChange == _valuesChange;
    if (!settled) {
        if (const AnimatorTransition* transition = FindConditionTransition()) {
            Take(*transition);
        } else {
            _settled = {controller, _state, _valuesChange};
        }
    }
    // Each round plays the state up to its next exit and hands the remaining time to the state
    // that follows. After the last permitted transition one more round runs without looking for
    // exits, so the remaining time is still played.
    for (int taken = 0; taken <= kMaxTransitionsPerUpdate; ++taken) {
        const AnimatorState& state = controller->States()[static_cast<std::size_t>(_state)];
        const double advance = seconds * state.speed;
        double exitAt = 0.0;
        const AnimatorTransition* exit =
            taken < kMaxTransitionsPerUpdate ? FindExitTransition(advance, exitAt) : nullptr;
        const double from = _time;
        const double to = exit != nullptr ? exitAt : from + advance;
        const bool includeStart = _startPending;
        // Stored before the events are sent, so a handler sees the new time, and a Play from a
        // handler is not overwritten afterwards.
        _time = to;
        _startPending = false;
        // When interrupted, nothing more is done: neither the pending transition nor this pose may
        // override what the handler asked for.
        if (!FireEvents(state, from, to, includeStart, interruptions)) {
            return;
        }
        if (exit == nullptr) {
            break;
        }
        // The step is measured in state time, so it is divided by the state's speed to give the
        // seconds used. With 0.1 s and speed 2, an exit after 0.05 of state time uses 0.025 s and
        // leaves 0.075 s. At speed 0 no seconds are used and all are passed on.
        if (state.speed > 0.0f) {
            seconds = std::max(0.0, seconds - (to - from) / state.speed);
        }
        Take(*exit);
    }
    ApplyPose();
}

// Sends the events after `from` up to and including `to`; includeStart adds those at `from`
// itself. Returns false once a handler has interrupted, and the caller must then leave the state
// alone.
bool Animator::FireEvents(const AnimatorState& state, double from, double to, bool includeStart,
                          std::uint32_t interruptions) {
    const AnimationClip* clip = state.clipAsset;
    if (clip == nullptr || clip->Events().empty()) {
        return true;
    }
    const double length = clip->Length();
    const bool loops = state.loops && length > 0.0;
    // Pass k of a looping clip runs from k × length; other clips have pass 0 only.
    double firstPass = 0.0;
    double lastPass = 0.0;
    if (loops) {
        // With a length of 0.5, a step from 0.4 to 1.1 covers passes 0 to 2. An event at 0.1 is
        // then due at 0.1, 0.6 and 1.1, of which the last two are sent.
        firstPass = std::floor((from + (includeStart ? kTimeTolerance : 0.0)) / length);
        lastPass = std::floor((to + kTimeTolerance) / length);
        // After a very long step the oldest passes are dropped and the most recent are kept.
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerUpdate);
    }
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        const double base = pass * length;
        for (const ClipEvent& event : clip->Events()) {
            const double at = base + event.time;
            // The start is left out after the first step because the previous one ended there and
            // has already sent its events. The tolerance is applied the same way at both ends, so
            // an event on the border is not sent twice.
            const bool reached = includeStart ? at >= from - kTimeTolerance : at > from + kTimeTolerance;
            if (!reached) {
                continue;
            }
            // Relies on the events being in time order, as AnimationClip::Prepare leaves them. It
            // ends this pass only.
            if (at > to + kTimeTolerance) {
                break;
            }
            if (!Object().SendMessage(event.call, event.arg)) {
                ReportOnce("Animator: no component of '" + Object().Path() + "' has the operation '" +
                           event.call + "' called by clip '" + clip->Name() + "'");
            }
            // Checked after each single event, as any handler may replay, disable or destroy this
            // animator.
            if (_interruptions != interruptions || !IsActiveAndEnabled() || IsDestroyed() ||
                Object().IsDestroying()) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- pose

const Animator::BindingRange& Animator::BindingsOf(int state) {
    const AnimatorController* controller = _controller.Get();
    if (_boundFor != controller) {
        _bindings.clear();
        // Room for every state's curves at once: a state first entered late
        // in a game (a bot's death) binds without growing the list.
        std::size_t curves = 0;
        for (const AnimatorState& each : controller->States()) {
            curves += each.clipAsset != nullptr ? each.clipAsset->Curves().size() : 0;
        }
        _bindings.reserve(curves);
        _stateBindings.assign(controller->States().size(), BindingRange{});
        _boundFor = controller;
    }
    BindingRange& range = _stateBindings[static_cast<std::size_t>(state)];
    // A first index of 0 or more marks a bound state, even if none of its curves found a target.
    if (range.first >= 0) {
        return range;
    }
    range.first = static_cast<int>(_bindings.size());
    const AnimationClip* clip = controller->States()[static_cast<std::size_t>(state)].clipAsset;
    for (const ClipCurve& curve : clip->Curves()) {
        SceneObject* object = &Object();
        if (!curve.path.empty()) {
            Transform* found = GetTransform().Find(curve.path);
            if (found == nullptr) {
                ReportOnce("Animator: clip '" + clip->Name() + "' animates '" + curve.path + "', which '" +
                           Object().Path() + "' does not have");
                continue;
            }
            object = &found->Object();
        }
        Binding binding;
        binding.curve = &curve;
        binding.object = object;
        if (curve.componentType != nullptr) {
            Component* component = curve.componentType == &Transform::StaticType()
                                       ? &object->GetTransform()
                                       : object->GetComponent(*curve.componentType);
            if (component == nullptr) {
                ReportOnce("Animator: clip '" + clip->Name() + "' animates " + curve.property + " of '" +
                           object->Path() + "', which has no " + curve.componentType->Name());
                continue;
            }
            binding.component = component;
        }
        _bindings.push_back(binding);
    }
    // A state's curves are appended in one go, so its bindings lie side by side and skipped curves
    // leave no gaps.
    range.count = static_cast<int>(_bindings.size()) - range.first;
    return range;
}

double Animator::LoopTime(double time, double length) {
    // fmod is exact, and so is a difference that lands in [0, length) from a
    // start that is itself a whole number of lengths: one fmod per pass
    // finds the start, the frames in between subtract.
    const double inPass = time - _passStart;
    // With length 0.5, time 1.25 leaves 0.25 by fmod and stores the start 1.0; time 1.375 then
    // gives 0.375 by subtraction. Time 1.5 gives 0.5, which is outside the pass, so fmod runs
    // again.
    if (_passLength == length && inPass >= 0.0 && inPass < length) {
        return inPass;
    }
    const double at = std::fmod(time, length);
    const double start = time - at;
    // A start that rounding has moved off a whole number of lengths is not kept. NaN fails both
    // comparisons above, so the next call uses fmod again.
    _passStart = start >= 0.0 && std::fmod(start, length) == 0.0 ? start : std::numeric_limits<double>::quiet_NaN();
    _passLength = length;
    return at;
}

void Animator::ApplyPose() {
    const AnimatorController* controller = _controller.Get();
    if (controller == nullptr || _state < 0) {
        return;
    }
    const AnimatorState& state = controller->States()[static_cast<std::size_t>(_state)];
    const AnimationClip* clip = state.clipAsset;
    if (clip == nullptr || clip->Curves().empty()) {
        return;
    }
    const double length = clip->Length();
    double at = 0.0;
    if (length > 0.0) {
        // Without looping, the time stops at the end of the clip and the last frame is held.
        at = state.loops ? LoopTime(_time, length) : std::min(_time, length);
    }
    const auto time = static_cast<float>(at);
    // Copied, not referenced: a hook run below may call Rebind, which clears the list this range
    // comes from.
    const BindingRange range = BindingsOf(_state);
    const std::uint32_t interruptions = _interruptions;
    // A paused or stopped animator, or a clip held on its last frame, samples
    // the same values again: they are taken from the last pose. They are
    // still written, as every frame: code that moved a property meanwhile
    // (a weapon put back on its socket) sees it back where the clip holds it.
    const bool resampled = _posedState == _state && _posedInterruptions == interruptions &&
                           _posedFor == controller && _posedTime == time;
    // Recorded before the values are written, so a pose applied from inside a hook leaves its own
    // record in place when this one returns.
    _posedState = _state;
    _posedInterruptions = interruptions;
    _posedFor = controller;
    _posedTime = time;
    for (int i = range.first; i < range.first + range.count; ++i) {
        Binding& binding = _bindings[static_cast<std::size_t>(i)];
        const ClipCurve& curve = *binding.curve;
        switch (curve.target) {
        case ClipCurve::Target::ObjectActive:
            // The target is fetched anew for each pose and skipped when it is gone.
            if (SceneObject* object = binding.object.Get(); object != nullptr) {
                const bool active = curve.Flag(time);
                // Flags are written only when they differ, so the hooks do not run again every
                // frame.
                if (object->ActiveSelf() != active) {
                    object->SetActive(active);
                }
            }
            break;
        case ClipCurve::Target::ComponentEnabled:
            if (Component* component = binding.component.Get(); component != nullptr) {
                const bool enabled = curve.Flag(time);
                if (component->Enabled() != enabled) {
                    component->SetEnabled(enabled);
                }
            }
            break;
        case ClipCurve::Target::Number:
            if (Component* component = binding.component.Get(); component != nullptr) {
                // A flat curve gives the same number at any time, so it needs neither sampling nor
                // the resampled test.
                if (curve.flat) {
                    binding.number = curve.flatValue;
                } else if (!resampled) {
                    binding.number = curve.Number(time);
                }
                // The setter runs even for an unchanged number. Nothing reads `binding` after it,
                // since a hook may have cleared the list.
                curve.animated->setNumber(*component, binding.number);
            }
            break;
        case ClipCurve::Target::Asset:
            if (Component* component = binding.component.Get(); component != nullptr) {
                if (!resampled) {
                    binding.asset = curve.AssetAt(time);
                }
                curve.animated->setAsset(*component, binding.asset);
            }
            break;
        }
        // Switching objects on or off runs their hooks, which may rebind or
        // replay this animator; the pose they asked for wins.
        if (_interruptions != interruptions) {
            return;
        }
    }
}

} // namespace engine
