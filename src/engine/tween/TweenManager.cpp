#include "engine/tween/internal/TweenManager.h"

#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::tweening {

namespace {

// Frame times summed in floating point drift by a hair; this much early still
// counts as on time, so a 1 s tween ends on the 60th frame at 60 frames a second.
constexpr double kTimeEpsilon = 1e-5;

// Tweens run first in the animation phase: animators and particles see the
// poses tweens set this frame.
constexpr int kSystemOrder = -100;

float EasedProgress(const TweenRecord& r, float progress) {
    if (r.easeCurve) {
        return r.easeCurve->Evaluate(progress);
    }
    return Easing::Evaluate(r.ease, progress, r.easeParameter, r.easePeriod);
}

void SortItems(TweenRecord& sequence) {
    // Stable insertion sort: equal start times keep the order they were added in,
    // and no temporary buffer is needed.
    auto& items = sequence.items;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const SequenceItem item = items[i];
        std::size_t j = i;
        while (j > 0 && items[j - 1].start > item.start) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

void SequenceGoto(TweenManager& manager, TweenRecord& sequence, double from, double to) {
    auto& items = sequence.items;
    if (to >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const SequenceItem item = items[i];
            if (to < item.start - kTimeEpsilon) {
                break;
            }
            TweenRecord& child = manager.At(item.record);
            if (!child.alive || child.finished) {
                continue;
            }
            if (child.kind == TweenKind::Callback) {
                child.finished = true;
                if (child.onComplete) {
                    child.onComplete();
                    if (!sequence.alive) {
                        return;
                    }
                }
                continue;
            }
            if (!TargetsAlive(child)) {
                child.finished = true; // its object is gone: the rest plays on without it
                continue;
            }
            const double local = std::clamp(to - item.start, 0.0, child.TotalLength());
            const Progress progress = Goto(manager, child, local);
            if (!sequence.alive) {
                return;
            }
            if (progress == Progress::Waiting) {
                continue;
            }
            if (child.onUpdate) {
                child.onUpdate();
                if (!sequence.alive) {
                    return;
                }
            }
            if (progress == Progress::Reached) {
                child.finished = true;
                if (child.onComplete) {
                    child.onComplete();
                    if (!sequence.alive) {
                        return;
                    }
                }
            }
        }
        return;
    }
    // Backwards (yoyo loops, eases that turn back, rewinding for a restart): the
    // tweens go back to earlier values in reverse order, and nothing is called.
    for (std::size_t i = items.size(); i-- > 0;) {
        const SequenceItem item = items[i];
        if (from < item.start - kTimeEpsilon) {
            continue;
        }
        TweenRecord& child = manager.At(item.record);
        if (!child.alive) {
            continue;
        }
        const bool backAtStart = to <= item.start + kTimeEpsilon;
        if (child.kind == TweenKind::Callback) {
            if (backAtStart) {
                child.finished = false;
            }
            continue;
        }
        if (!TargetsAlive(child)) {
            continue;
        }
        const double length = child.TotalLength();
        const double local = std::clamp(to - item.start, 0.0, length);
        Goto(manager, child, local);
        if (backAtStart || local < length - kTimeEpsilon) {
            child.finished = false;
        }
    }
}

void RenderAt(TweenManager& manager, TweenRecord& r, double local) {
    const float progress = r.duration > 0.0f ? static_cast<float>(local / r.duration) : 1.0f;
    const float e = EasedProgress(r, progress);
    if (r.kind == TweenKind::Sequence) {
        const double duration = r.duration;
        const double to =
            progress >= 1.0f ? duration : std::clamp(static_cast<double>(e) * duration, 0.0, duration);
        const double from = r.sequenceTime;
        r.sequenceTime = to;
        SequenceGoto(manager, r, from, to);
        return;
    }
    if (r.kind != TweenKind::Callback) {
        ApplyValue(r, e);
    }
}

void RenderLoop(TweenManager& manager, TweenRecord& r, int loop, double local) {
    const bool backwards = r.loopType == LoopType::Yoyo && loop % 2 != 0;
    RenderAt(manager, r, backwards ? r.duration - local : local);
}

// Steps the loop counter to `loop`. A sequence is played to the end of each
// loop it leaves (so its callbacks run) and rewound for a restart.
void MoveToLoop(TweenManager& manager, TweenRecord& r, int loop) {
    if (r.kind != TweenKind::Sequence) {
        r.loop = loop;
        return;
    }
    // Loops skipped whole in one step (very short loops) are not played through.
    if (loop - r.loop > 2) {
        r.loop = loop - 1;
    } else if (r.loop - loop > 2) {
        r.loop = loop + 1;
    }
    while (r.loop < loop && r.alive) {
        RenderLoop(manager, r, r.loop, r.duration);
        ++r.loop;
        if (r.loopType == LoopType::Restart && r.alive) {
            RenderLoop(manager, r, r.loop, 0.0);
        }
    }
    while (r.loop > loop && r.alive) {
        RenderLoop(manager, r, r.loop, 0.0);
        --r.loop;
        if (r.loopType == LoopType::Restart && r.alive) {
            RenderLoop(manager, r, r.loop, r.duration);
        }
    }
}

} // namespace

bool TargetsAlive(const TweenRecord& r) {
    return r.subject.Alive() && r.target.Alive() && r.link.Alive();
}

Progress Goto(TweenManager& manager, TweenRecord& r, double time) {
    const double previous = r.elapsed;
    r.elapsed = time;
    const double t = time - r.delay;
    if (t < -kTimeEpsilon) {
        // Back before its start (inside a sequence running backwards).
        if (r.started && previous - r.delay >= -kTimeEpsilon) {
            MoveToLoop(manager, r, 0);
            if (r.alive) {
                RenderLoop(manager, r, 0, 0.0);
            }
        }
        return Progress::Waiting;
    }
    if (!r.started) {
        if (r.kind == TweenKind::Sequence) {
            r.locked = true;
            SortItems(r);
        }
        TakeStartValues(r);
    }
    const double duration = r.duration;
    if (duration <= 0.0 || (r.loops >= 0 && t >= r.loops * duration - kTimeEpsilon)) {
        const int last = std::max(r.loops, 1) - 1;
        MoveToLoop(manager, r, last);
        if (r.alive) {
            RenderLoop(manager, r, last, duration);
        }
        return Progress::Reached;
    }
    const double clamped = std::max(t, 0.0);
    int loop = static_cast<int>(std::floor((clamped + kTimeEpsilon) / duration));
    if (r.loops >= 0) {
        loop = std::min(loop, r.loops - 1);
    }
    const double local = std::clamp(clamped - loop * duration, 0.0, duration);
    MoveToLoop(manager, r, loop);
    if (r.alive) {
        RenderLoop(manager, r, loop, local);
    }
    return Progress::Running;
}

// ---------------------------------------------------------------- manager

TweenManager& TweenManager::Get() {
    // Never destroyed: the engine keeps a pointer to it as a system until exit.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

TweenManager::TweenManager() {
    Engine::AddSystem(SystemPhase::Animate, kSystemOrder, this);
    Engine::AddResetListener(&TweenManager::OnEngineReset);
}

TweenManager::BusyScope::~BusyScope() {
    if (--_manager._busy == 0) {
        _manager.Flush();
    }
}

std::uint32_t TweenManager::Allocate() {
    if (_free.empty()) {
        const auto base = static_cast<std::uint32_t>(_chunks.size() * kChunkSize);
        _chunks.push_back(std::make_unique<std::array<TweenRecord, kChunkSize>>());
        // Any record may hold a sequence next: room for a usual one's steps,
        // made with the record, keeps the sequences that screens start all
        // through play from growing whichever record they are given.
        for (TweenRecord& record : *_chunks.back()) {
            record.items.reserve(TweenRecord::kSequenceRoom);
        }
        for (std::uint32_t i = kChunkSize; i-- > 0;) {
            _free.push_back(base + i);
        }
    }
    const std::uint32_t index = _free.back();
    _free.pop_back();
    TweenRecord& r = At(index);
    r.Clear();
    r.inUse = true;
    r.alive = true;
    r.ease = _defaultEase;
    return index;
}

TweenRecord* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (generation == 0 || index >= _chunks.size() * kChunkSize) {
        return nullptr;
    }
    TweenRecord& r = At(index);
    return r.alive && r.generation == generation ? &r : nullptr;
}

void TweenManager::Activate(std::uint32_t index) {
    _active.push_back({index, At(index).generation});
}

void TweenManager::Kill(std::uint32_t index, KillNotice notice) {
    BusyScope busy(*this);
    TweenRecord& r = At(index);
    if (!r.alive) {
        return;
    }
    r.alive = false;
    r.generation++;
    for (const SequenceItem& item : r.items) {
        Kill(item.record, KillNotice::Quiet);
    }
    if (notice == KillNotice::Notify && r.onKill) {
        r.onKill();
    }
    _released.push_back(index);
}

void TweenManager::Complete(std::uint32_t index) {
    BusyScope busy(*this);
    TweenRecord& r = At(index);
    if (!r.alive || r.parent != kNoRecord) {
        return;
    }
    if (!TargetsAlive(r)) {
        Kill(index, KillNotice::Quiet);
        return;
    }
    if (r.loops < 0) {
        // Endless loops complete at the end of the loop they are in.
        const double intoLoops = std::max(r.elapsed - r.delay, 0.0);
        const double loopsDone = r.duration > 0.0f ? std::floor(intoLoops / r.duration) : 0.0;
        r.loops = static_cast<int>(loopsDone) + 1;
    }
    Goto(*this, r, r.TotalLength());
    if (!r.alive) {
        return;
    }
    if (r.onUpdate) {
        r.onUpdate();
        if (!r.alive) {
            return;
        }
    }
    if (r.onComplete) {
        r.onComplete();
        if (!r.alive) {
            return;
        }
    }
    Kill(index, KillNotice::Notify);
}

void TweenManager::Advance(std::uint32_t index, double seconds) {
    TweenRecord& r = At(index);
    const Progress progress = Goto(*this, r, r.elapsed + seconds);
    if (!r.alive || progress == Progress::Waiting) {
        return;
    }
    if (r.onUpdate) {
        r.onUpdate();
        if (!r.alive) {
            return;
        }
    }
    if (progress == Progress::Reached) {
        if (r.onComplete) {
            r.onComplete();
            if (!r.alive) {
                return;
            }
        }
        Kill(index, KillNotice::Notify);
    }
}

void TweenManager::Run(SystemPhase) {
    BusyScope busy(*this);
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    // Tweens started by callbacks during this pass take their first step next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = _active[i];
        TweenRecord& r = At(entry.index);
        if (!r.alive || r.generation != entry.generation || r.parent != kNoRecord) {
            continue;
        }
        if (!TargetsAlive(r)) {
            Kill(entry.index, KillNotice::Quiet); // paused ones too: nothing could resume them usefully
            continue;
        }
        if (r.playing) {
            Advance(entry.index, r.clock == TweenClock::Unscaled ? unscaled : scaled);
        }
    }
    std::erase_if(_active, [this](const ActiveEntry& entry) {
        const TweenRecord& r = At(entry.index);
        return !r.alive || r.generation != entry.generation || r.parent != kNoRecord;
    });
}

bool TweenManager::MatchesDeep(const TweenRecord& r, const TweenTarget& query) {
    if (r.target.Matches(query)) {
        return true;
    }
    for (const SequenceItem& item : r.items) {
        if (MatchesDeep(At(item.record), query)) {
            return true;
        }
    }
    return false;
}

int TweenManager::ActiveCount() {
    int count = 0;
    for (const ActiveEntry& entry : _active) {
        const TweenRecord& r = At(entry.index);
        count += r.alive && r.generation == entry.generation && r.parent == kNoRecord ? 1 : 0;
    }
    return count;
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = At(index);
    r.Clear();
    r.inUse = false;
    r.alive = false;
    _free.push_back(index);
}

void TweenManager::Flush() {
    // Index loop: releasing clears callbacks, whose captures may own handles but
    // never call back into the manager.
    for (std::size_t i = 0; i < _released.size(); ++i) {
        Release(_released[i]);
    }
    _released.clear();
}

void TweenManager::OnEngineReset() {
    // The objects are gone already: everything stops without callbacks.
    TweenManager& manager = Get();
    for (std::size_t chunk = 0; chunk < manager._chunks.size(); ++chunk) {
        for (std::uint32_t i = 0; i < kChunkSize; ++i) {
            TweenRecord& r = (*manager._chunks[chunk])[i];
            if (r.inUse) {
                r.generation++;
                r.Clear();
                r.inUse = false;
                r.alive = false;
            }
        }
    }
    manager._free.clear();
    for (auto chunk = static_cast<std::uint32_t>(manager._chunks.size()); chunk-- > 0;) {
        for (std::uint32_t i = kChunkSize; i-- > 0;) {
            manager._free.push_back(chunk * kChunkSize + i);
        }
    }
    manager._active.clear();
    manager._released.clear();
    manager._matches.clear();
    manager._defaultEase = Ease::OutQuad;
}

} // namespace engine::tweening
