/*
 * Builds timelines out of records held by TweenManager; a Sequence is only a handle to one of
 * them. Every call that adds something first passes OpenTimeline, then stores items with their
 * start times and stretches the duration to cover them. Append places by that duration, while Join
 * places by lastInsert, the start of the tween placed last.
 */
#include "Sequence.h"

#include "engine/tween/internal/TweenManager.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

using tweening::kNoRecord;
using tweening::SequenceItem;
using tweening::TweenKind;
using tweening::TweenManager;
using tweening::TweenRecord;

namespace {

// Whether `index` is the sequence or one of the sequences that hold it, so
// adding it would make the timeline contain itself.
bool IsSelfOrOwner(TweenManager& manager, std::uint32_t sequence, std::uint32_t index) {
    // Follows the parent links upwards: if A holds B, adding A to B walks B, then A, and is
    // refused.
    for (std::uint32_t at = sequence; at != kNoRecord; at = manager.At(at).parent) {
        if (at == index) {
            return true;
        }
    }
    return false;
}

// A handle whose record is gone is ignored silently; a locked timeline is refused with a warning.
// Callers must stop on null.
TweenRecord* OpenTimeline(TweenRecord* sequence) {
    if (sequence == nullptr) {
        return nullptr;
    }
    if (sequence->locked) {
        Log::Warning("Sequence: the timeline is fixed once the sequence plays; nothing added");
        return nullptr;
    }
    return sequence;
}

} // namespace

Sequence Sequence::Create() {
    TweenManager& manager = TweenManager::Get();
    const std::uint32_t index = manager.Allocate();
    TweenRecord& r = manager.At(index);
    r.kind = TweenKind::Sequence;
    r.ease = Ease::Linear;
    manager.Activate(index);
    return Sequence(index, r.generation);
}

// All checks come before the first change, so a refused tween is left as it was. Example: append
// 0.2 s to an empty sequence, join 0.5 s, and both start at 0 with a duration of 0.5; the next
// append starts at 0.5.
Sequence& Sequence::Place(double atSeconds, Tween tween, bool join) {
    TweenRecord* sequence = OpenTimeline(Record());
    TweenRecord* child = tween.Record();
    if (sequence == nullptr || child == nullptr) {
        return *this;
    }
    TweenManager& manager = TweenManager::Get();
    if (child->parent != kNoRecord || IsSelfOrOwner(manager, _index, tween._index)) {
        Log::Warning("Sequence: a tween can belong to one sequence only, and not to itself; nothing added");
        return *this;
    }
    // An endless child would have no finite length to place later items by.
    if (child->loops < 0) {
        Log::Warning("Sequence: a tween that loops for ever plays its loop once inside a sequence");
        child->loops = 1;
    }
    child->parent = _index;
    // Tween::Play ignores a tween that has a parent, so one paused earlier must be set going here.
    child->playing = true;
    child->elapsed = 0.0;
    child->loop = 0;
    const double start = join ? sequence->lastInsert : std::max(atSeconds, 0.0);
    sequence->items.push_back({tween._index, start});
    sequence->lastInsert = start;
    sequence->duration = std::max(sequence->duration, static_cast<float>(start + child->TotalLength()));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    const TweenRecord* sequence = Record();
    return Place(sequence != nullptr ? sequence->duration : 0.0, tween, false);
}

Sequence& Sequence::Join(Tween tween) {
    return Place(0.0, tween, true);
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    return Place(atSeconds, tween, false);
}

// Leaves lastInsert alone, so a Join after the interval still starts with the tween before it.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* sequence = OpenTimeline(Record())) {
        sequence->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenRecord* sequence = OpenTimeline(Record())) {
        const float shift = std::max(seconds, 0.0f);
        for (SequenceItem& item : sequence->items) {
            item.start += shift;
        }
        // Moves with the items, so a later Join still lines up with the last tween.
        sequence->lastInsert += shift;
        sequence->duration += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const TweenRecord* sequence = Record();
    return InsertCallback(sequence != nullptr ? sequence->duration : 0.0f, std::move(callback));
}

// The callback gets a record of its own, allocated only once the timeline is known to be open. It
// does not touch lastInsert, so a Join that follows pairs with the last tween, not with the
// callback.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenRecord* sequence = OpenTimeline(Record());
    if (sequence == nullptr) {
        return *this;
    }
    TweenManager& manager = TweenManager::Get();
    const std::uint32_t index = manager.Allocate(); // records stay where they are: `sequence` is still good
    TweenRecord& point = manager.At(index);
    point.kind = TweenKind::Callback;
    point.parent = _index;
    point.onComplete = std::move(callback);
    const double at = std::max(static_cast<double>(atSeconds), 0.0);
    sequence->items.push_back({index, at});
    // A callback set beyond the end lengthens the timeline so that its time is reached.
    sequence->duration = std::max(sequence->duration, static_cast<float>(at));
    return *this;
}

} // namespace engine
