/*
 * Keeps one list of raw Animator pointers and updates them once a frame in the order they joined.
 * Each animator stores its own slot in that list, so joining and leaving need no search, but slot
 * and list must agree. Leaving only nulls the entry; the gaps are closed at the end of a pass.
 */
#include "AnimatorSystem.h"

#include "Animator.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

AnimatorSystem& AnimatorSystem::Get() {
    // The initialiser runs once, on first use, so the system and its reset listener are registered
    // a single time.
    static AnimatorSystem* system = [] {
        static AnimatorSystem instance;
        Engine::AddSystem(SystemPhase::Animate, kOrder, &instance);
        // The animators are gone with the objects by the time this runs.
        Engine::AddResetListener([] {
            AnimatorSystem& self = instance;
            self._animators.clear();
            self._hasGaps = false;
        });
        return &instance;
    }();
    return *system;
}

void AnimatorSystem::Add(Animator& animator) {
    AnimatorSystem& self = Get();
    // A slot counts only if the list holds this very animator there, because a reset clears the
    // list without touching slots.
    if (animator._systemSlot >= 0 &&
        static_cast<std::size_t>(animator._systemSlot) < self._animators.size() &&
        self._animators[static_cast<std::size_t>(animator._systemSlot)] == &animator) {
        return;
    }
    animator._systemSlot = static_cast<int>(self._animators.size());
    self._animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    AnimatorSystem& self = Get();
    const auto slot = static_cast<std::size_t>(animator._systemSlot);
    if (animator._systemSlot >= 0 && slot < self._animators.size() && self._animators[slot] == &animator) {
        // Left as a gap so a frame in progress keeps its place in the list.
        self._animators[slot] = nullptr;
        self._hasGaps = true;
    }
    animator._systemSlot = -1;
}

void AnimatorSystem::Run(SystemPhase) {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Animators enabled during this pass start with the next frame.
    const std::size_t count = _animators.size();
    // By index, since an Add during an Update may reallocate the vector and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i];
        if (animator == nullptr) {
            continue;
        }
        // Caught per animator, so one that throws does not keep the rest from updating.
        try {
            animator->Update(animator->GetUpdateMode() == Animator::UpdateMode::UnscaledTime ? unscaled
                                                                                             : scaled);
        } catch (const std::exception& e) {
            Log::Exception(e, "Animator on '" + animator->Object().Path() + "'");
        }
    }
    if (_hasGaps) {
        Compact();
    }
}

// Shifts survivors forward in order and rewrites their slots: [A, null, C] becomes [A, C], and C's
// slot goes from 2 to 1.
void AnimatorSystem::Compact() {
    std::size_t kept = 0;
    for (Animator* animator : _animators) {
        if (animator != nullptr) {
            animator->_systemSlot = static_cast<int>(kept);
            _animators[kept++] = animator;
        }
    }
    _animators.resize(kept);
    _hasGaps = false;
}

} // namespace engine
