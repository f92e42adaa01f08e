/*
 * Reads an animator controller from its data and prepares it for playing. The field descriptions
 * fill in names and numbers as the file gives them, and OnLoaded then checks them and turns the
 * names into indices and clip pointers. It works through parameters, clips, states, transitions
 * and the default state in that order, because each step looks up what an earlier one has proved
 * present and unique. Errors go to ReadContext::Fail along with the path of the field at fault,
 * and the code after such a call counts on it not returning.
 */
#include "AnimatorController.h"

#include "engine/Reflect.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Keeps "not given" apart from false, so that a state can leave looping to its clip. A null leaves
// the value as it was and only clears the given mark.
template <> struct FieldTraits<OptionalFlag> {
    static void Read(const DataNode& j, OptionalFlag& out, ReadContext& c) {
        out.given = !j.IsNull();
        if (out.given) {
            FieldTraits<bool>::Read(j, out.value, c);
        }
    }
    static void Write(const OptionalFlag& in, DataWriter j) {
        // Null stands for a flag that was not given, so what is written reads back the same way.
        if (in.given) {
            j.SetBool(in.value);
        } else {
            j.SetNull();
        }
    }
    static void Copy(const OptionalFlag& s, OptionalFlag& d, const CloneContext&) { d = s; }
};

// Works as the optional flag does: an exit time of 0 is a real value and differs from having none.
template <> struct FieldTraits<OptionalNumber> {
    static void Read(const DataNode& j, OptionalNumber& out, ReadContext& c) {
        out.given = !j.IsNull();
        if (out.given) {
            FieldTraits<float>::Read(j, out.value, c);
        }
    }
    static void Write(const OptionalNumber& in, DataWriter j) {
        if (in.given) {
            j.SetNumber(in.value);
        } else {
            j.SetNull();
        }
    }
    static void Copy(const OptionalNumber& s, OptionalNumber& d, const CloneContext&) { d = s; }
};

template <> struct FieldTraits<EmbeddedClips> {
    static void Read(const DataNode& j, EmbeddedClips& out, ReadContext& c) {
        if (!j.IsArray()) {
            c.Fail("expected a list of clips, got " + j.Dump());
        }
        out.clips.clear();
        for (std::size_t i = 0; i < j.Size(); ++i) {
            // The entry is taken off the path again only once it has been read in full. A failure
            // before that leaves the path pointing at the clip, so the message can name it.
            c.fieldPath.push_back("[" + std::to_string(i) + "]");
            if (!j[i].IsObject()) {
                c.Fail("expected a clip, got " + j[i].Dump());
            }
            auto clip = std::make_shared<AnimationClip>();
            // An embedded clip has no file of its own, so it carries the path of the controller's
            // file.
            clip->SetPath(c.file);
            detail::ReadFields(AnimationClip::StaticType(), static_cast<Asset*>(clip.get()), j[i], c);
            // Both tests are needed: one refuses a name that is given but empty, the other a clip
            // without the key. States find embedded clips by this name.
            if (clip->Name().empty() || !j[i].Has("name")) {
                c.fieldPath.push_back("name");
                c.Fail("a clip inside a controller needs a name");
            }
            // Runs while the path still points at this entry, so what it reports is placed at the
            // right clip.
            clip->Prepare(c);
            out.clips.push_back(std::move(clip));
            c.fieldPath.pop_back();
        }
    }
    static void Write(const EmbeddedClips& in, DataWriter j) {
        j.SetArray(in.clips.size());
        for (std::size_t i = 0; i < in.clips.size(); ++i) {
            detail::WriteFields(AnimationClip::StaticType(), static_cast<const Asset*>(in.clips[i].get()),
                                j.Element(i));
        }
    }
    // Copies share the clip objects; only the list of pointers is duplicated.
    static void Copy(const EmbeddedClips& s, EmbeddedClips& d, const CloneContext&) { d = s; }
};

void AnimatorParameter::Describe(FieldListBuilder<AnimatorParameter>& record) {
    DescribeEnum<Type>(
        {{Type::Bool, "bool"}, {Type::Trigger, "trigger"}, {Type::Float, "float"}, {Type::Int, "int"}});
    record.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Describe(FieldListBuilder<AnimatorCondition>& record) {
    DescribeEnum<Mode>({{Mode::Set, "set"},
                        {Mode::True, "true"},
                        {Mode::False, "false"},
                        {Mode::Greater, "greater"},
                        {Mode::Less, "less"},
                        {Mode::Equals, "equals"},
                        {Mode::NotEqual, "notEqual"}});
    record.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

// Only what the file states is listed here. The clip pointer, the final loop setting and the
// transition lists of a state are worked out in OnLoaded.
void AnimatorState::Describe(FieldListBuilder<AnimatorState>& record) {
    record.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
}

void AnimatorTransition::Describe(FieldListBuilder<AnimatorTransition>& record) {
    record.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Field("parameters", &AnimatorController::_parameters)
        .Field("clips", &AnimatorController::_clips)
        .Field("states", &AnimatorController::_states)
        .Field("transitions", &AnimatorController::_transitions)
        .Field("defaultState", &AnimatorController::_defaultState);
}
ENGINE_DEFINE_TYPE(AnimatorController)

int AnimatorController::FindParameter(std::string_view name) const {
    // Gives the first match, which OnLoaded uses to find duplicates: with the names Run, Jump, Run
    // the third entry gets 0 instead of its own index 2.
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

bool IsAnyState(std::string_view name) {
    constexpr std::string_view any = "any state";
    // The sizes are compared first because std::equal reads as many characters of the constant as
    // the name has. Only the name is lowered, so the constant must stay in lower case: "Any State"
    // matches, "anystate" does not. The cast is there because std::tolower is undefined for
    // negative char values.
    return name.size() == any.size() && std::equal(name.begin(), name.end(), any.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Keeps the field path of an entry of a list while it is checked.
class At {
public:
    // The destructor cuts off as many parts as were added here, without looking at them, so guards
    // must end in the reverse order of their creation. Nested scopes see to that.
    At(ReadContext& c, std::initializer_list<std::string> parts) : _c(c), _count(parts.size()) {
        _c.fieldPath.insert(_c.fieldPath.end(), parts);
    }
    // For a list and an index it adds two parts, for example "states" and "[2]".
    At(ReadContext& c, const char* list, std::size_t index)
        : At(c, {list, "[" + std::to_string(index) + "]"}) {}
    ~At() { _c.fieldPath.resize(_c.fieldPath.size() - _count); }
    // A copy would shorten the path a second time.
    At(const At&) = delete;
    At& operator=(const At&) = delete;

private:
    ReadContext& _c;
    std::size_t _count;
};

void CheckDefault(const AnimatorParameter& p, ReadContext& c) {
    using Type = AnimatorParameter::Type;
    const CallArg& v = p.defaultValue;
    // A default that was left out fits every type.
    const bool none = std::holds_alternative<std::monostate>(v);
    bool fits = none;
    switch (p.type) {
    case Type::Bool:
        fits = fits || std::holds_alternative<bool>(v);
        break;
    case Type::Trigger:
        // False is accepted because it says the same as leaving the default out; true would start
        // the trigger set.
        fits = fits || (std::holds_alternative<bool>(v) && !std::get<bool>(v));
        break;
    case Type::Float:
        // A whole number such as 1 is held as an int, so a float parameter must take both kinds.
        // The reverse is refused: 1.5 does not fit an int parameter.
        fits = fits || std::holds_alternative<int>(v) || std::holds_alternative<float>(v);
        break;
    case Type::Int:
        fits = fits || std::holds_alternative<int>(v);
        break;
    }
    if (!fits) {
        At at(c, {"default"});
        c.Fail(std::string("the default of a ") + EnumName(p.type) + " parameter is " +
               (p.type == Type::Bool      ? "true or false"
                : p.type == Type::Trigger ? "left out (a trigger starts unset)"
                : p.type == Type::Float   ? "a number"
                                          : "a whole number"));
    }
}

void CheckCondition(AnimatorCondition& condition, const AnimatorController& controller,
                    const std::vector<AnimatorParameter>& parameters, ReadContext& c) {
    using Mode = AnimatorCondition::Mode;
    using Type = AnimatorParameter::Type;
    // The index is stored in the condition, so the name need not be searched for again. It counts
    // into the controller's own list, which is why `parameters` must be that same list.
    condition.parameterIndex = controller.FindParameter(condition.parameter);
    if (condition.parameterIndex < 0) {
        At at(c, {"parameter"});
        c.Fail("no parameter '" + condition.parameter + "' in this controller");
    }
    const Type type = parameters[static_cast<std::size_t>(condition.parameterIndex)].type;
    const Mode mode = condition.mode;
    bool fits = false;
    switch (type) {
    case Type::Bool:
        // For a bool, "set" is allowed beside "true" and "false"; a trigger takes nothing else.
        fits = mode == Mode::Set || mode == Mode::True || mode == Mode::False;
        break;
    case Type::Trigger:
        fits = mode == Mode::Set;
        break;
    case Type::Float:
    case Type::Int:
        fits = mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
        break;
    }
    if (!fits) {
        At at(c, {"mode"});
        c.Fail(std::string("a condition on the ") + EnumName(type) + " parameter '" + condition.parameter +
               "' cannot use the mode '" + EnumName(mode) + "'" +
               (type == Type::Float || type == Type::Int ? " (use greater, less, equals or notEqual)" : ""));
    }
}

} // namespace

void AnimatorController::OnLoaded() {
    ReadContext c;
    c.file = Path();

    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        At at(c, "parameters", i);
        const AnimatorParameter& p = _parameters[i];
        if (p.name.empty() || FindParameter(p.name) != static_cast<int>(i)) {
            At name(c, {"name"});
            c.Fail(p.name.empty() ? "a parameter needs a name" : "a second parameter named '" + p.name + "'");
        }
        CheckDefault(p, c);
    }

    for (std::size_t i = 0; i < _clips.clips.size(); ++i) {
        // Compares each clip with those before it, so the later of two equal names is the one
        // reported.
        for (std::size_t k = 0; k < i; ++k) {
            if (_clips.clips[k]->Name() == _clips.clips[i]->Name()) {
                At at(c, "clips", i);
                At name(c, {"name"});
                c.Fail("a second clip named '" + _clips.clips[i]->Name() + "'");
            }
        }
    }

    // The first state is the fallback when no default is named, so index 0 must exist.
    if (_states.empty()) {
        At at(c, {"states"});
        c.Fail("a controller needs at least one state");
    }
    for (std::size_t i = 0; i < _states.size(); ++i) {
        At at(c, "states", i);
        AnimatorState& state = _states[i];
        if (state.name.empty() || FindState(state.name) != static_cast<int>(i)) {
            At name(c, {"name"});
            c.Fail(state.name.empty() ? "a state needs a name" : "a second state named '" + state.name + "'");
        }
        // Cleared first, so that a null further down means that the lookup found nothing.
        state.clipAsset = nullptr;
        // The length test leaves a bare ".json" to be looked up as an embedded clip's name. The
        // ending is case-sensitive.
        if (state.clip.size() > 5 && state.clip.compare(state.clip.size() - 5, 5, ".json") == 0) {
            try {
                state.clipAsset = Assets::Load<AnimationClip>(state.clip);
            } catch (const DataError& e) {
                At clip(c, {"clip"});
                // Reports the failure again under this controller's file and the state's "clip"
                // field, so the reader sees which state asked for the clip.
                c.Fail(e.what());
            }
        } else if (!state.clip.empty()) {
            // Names are known to be unique here, so at most one clip matches. A state with an
            // empty clip name skips both branches and keeps a null clip.
            for (const auto& clip : _clips.clips) {
                if (clip->Name() == state.clip) {
                    state.clipAsset = clip.get();
                }
            }
            if (state.clipAsset == nullptr) {
                std::string known;
                for (const auto& clip : _clips.clips) {
                    known += (known.empty() ? "" : ", ") + clip->Name();
                }
                At clip(c, {"clip"});
                c.Fail("no clip '" + state.clip + "' in this file" +
                       (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")") +
                       "; a clip of its own file is named by its path, ending in .json");
            }
        }
        if (state.speed < 0.0f) {
            At speed(c, {"speed"});
            c.Fail("a state's speed is 0 or more");
        }
        // The state's own setting wins over the clip's: a looping clip under "loop": false does
        // not loop in this state. With neither a setting nor a clip the result is false.
        state.loops =
            state.loop.given ? state.loop.value : state.clipAsset != nullptr && state.clipAsset->Loop();
        // The next loop appends to these lists, so they must start empty or a second run would
        // enter each transition twice.
        state.transitions.clear();
    }

    _anyStateTransitions.clear();
    for (std::size_t i = 0; i < _transitions.size(); ++i) {
        At at(c, "transitions", i);
        AnimatorTransition& t = _transitions[i];
        // Tested before the state names, so a state that is itself called "any state" cannot be
        // the start of a transition. The index -1 marks this case from here on.
        if (IsAnyState(t.from)) {
            t.fromState = -1;
        } else if ((t.fromState = FindState(t.from)) < 0) {
            At from(c, {"from"});
            c.Fail("no state '" + t.from + "' (or \"any state\")");
        }
        if ((t.toState = FindState(t.to)) < 0) {
            At to(c, {"to"});
            c.Fail("no state '" + t.to + "'");
        }
        for (std::size_t k = 0; k < t.conditions.size(); ++k) {
            At condition(c, "conditions", k);
            CheckCondition(t.conditions[k], *this, _parameters, c);
        }
        if (t.exitTime.given && t.exitTime.value < 0.0f) {
            At exit(c, {"exitTime"});
            c.Fail("an exit time is a fraction of the clip, 0 or more");
        }
        // Without either, nothing would say when the transition is due.
        if (t.conditions.empty() && !t.exitTime.given) {
            c.Fail("a transition needs conditions, an exit time or both");
        }
        if (t.fromState < 0) {
            // Indices are added in rising order, so each list keeps the order of the file.
            _anyStateTransitions.push_back(static_cast<int>(i));
        } else {
            _states[static_cast<std::size_t>(t.fromState)].transitions.push_back(static_cast<int>(i));
        }
    }
    // Needs a pass of its own once all transitions are sorted, since one from any state may come
    // last in the file. A single such transition with an exit time sets the flag on every state.
    for (AnimatorState& state : _states) {
        state.exitTimes = false;
        for (const auto* list : {&_anyStateTransitions, &state.transitions}) {
            for (const int index : *list) {
                state.exitTimes = state.exitTimes || _transitions[static_cast<std::size_t>(index)].exitTime.given;
            }
        }
    }

    if (_defaultState.empty()) {
        _defaultStateIndex = 0;
    } else if ((_defaultStateIndex = FindState(_defaultState)) < 0) {
        At at(c, {"defaultState"});
        c.Fail("no state '" + _defaultState + "'");
    }
}

} // namespace engine
