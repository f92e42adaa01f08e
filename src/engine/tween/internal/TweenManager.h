#pragma once
// Internal to the tween module: owns every tween record and advances the
// tweens in the animation phase.
//
// Records live in fixed-size chunks so their addresses stay put while
// callbacks create more tweens mid-step; a killed record is released only
// when no callback is running, so a callback may kill its own tween. Released
// records keep the capacity of their lists, which makes steady play free of
// heap allocations.

#include "engine/Engine.h"
#include "TweenRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::tweening {

enum class KillNotice { Quiet, Notify };

enum class Progress { Waiting, Running, Reached };

class TweenManager final : public System {
public:
    // Created on first use; joins the engine's animation phase then.
    static TweenManager& Get();

    // A fresh record, not yet playing.
    std::uint32_t Allocate();
    TweenRecord& At(std::uint32_t index) { return (*_chunks[index / kChunkSize])[index % kChunkSize]; }
    // The live record a handle names, or null.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    // Puts a top-level record on the list of those that advance each frame.
    void Activate(std::uint32_t index);

    void Kill(std::uint32_t index, KillNotice notice);
    void Complete(std::uint32_t index);

    // Top-level tweens whose target, or any of whose sequence's tweens' targets, matches.
    template <class Action> int ForEachMatching(const TweenTarget& query, Action action);
    int ActiveCount();

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    void Run(SystemPhase phase) override;

    // Keeps released records from being cleared while a callback may still run.
    class BusyScope {
    public:
        explicit BusyScope(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& _manager;
    };

private:
    static constexpr std::uint32_t kChunkSize = 64;
    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    TweenManager();
    static void OnEngineReset();

    void Advance(std::uint32_t index, double seconds);
    bool MatchesDeep(const TweenRecord& r, const TweenTarget& query);
    void Release(std::uint32_t index);
    void Flush();

    std::vector<std::unique_ptr<std::array<TweenRecord, kChunkSize>>> _chunks;
    std::vector<std::uint32_t> _free;
    std::vector<ActiveEntry> _active;
    std::vector<std::uint32_t> _released;
    std::vector<std::uint32_t> _matches;
    int _busy = 0;
    Ease _defaultEase = Ease::OutQuad;
};

// Moves a record (top-level or inside a sequence) to `time` on its own
// timeline, rendering what that shows and running the callbacks of the tweens
// inside a sequence.
Progress Goto(TweenManager& manager, TweenRecord& r, double time);
// Takes the start values (and, for shakes, the path) from the target now.
void TakeStartValues(TweenRecord& r);
// Writes the value at eased progress `e`.
void ApplyValue(TweenRecord& r, float e);
// Turns a tween round to run from its given value to the current one, and
// jumps to the given value.
void ApplyFrom(TweenRecord& r);
// Whether everything the tween writes to, is found by or dies with still exists.
bool TargetsAlive(const TweenRecord& r);

template <class Action> int TweenManager::ForEachMatching(const TweenTarget& query, Action action) {
    BusyScope busy(*this);
    // Collected first, as the action may kill tweens or start new ones; an
    // action's callbacks may come back here, so each call keeps to its own
    // stretch of the list.
    const std::size_t begin = _matches.size();
    for (const ActiveEntry& entry : _active) {
        TweenRecord& r = At(entry.index);
        if (r.alive && r.generation == entry.generation && r.parent == kNoRecord && MatchesDeep(r, query)) {
            _matches.push_back(entry.index);
        }
    }
    const std::size_t end = _matches.size();
    int count = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint32_t index = _matches[i];
        TweenRecord& r = At(index);
        if (r.alive && r.parent == kNoRecord) {
            action(index, r);
            ++count;
        }
    }
    _matches.resize(begin);
    return count;
}

} // namespace engine::tweening
