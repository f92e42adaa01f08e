#pragma once
// A sequence plays tweens and callbacks on one timeline:
//
//   _pulse = Sequence::Create();
//   _pulse.Append(Tween::Scale(t, big, 0.2f))
//       .Append(Tween::Scale(t, source, 0.2f))
//       .AppendInterval(0.8f)
//       .AppendCallback([this] { NextAnimation(); });
//   _pulse.SetUpdate(TweenClock::Unscaled);
//
// A tween given to a sequence belongs to it from then on: it plays when the
// sequence's time reaches it, takes its start value at that moment, and is
// controlled only through the sequence. Its length at the time it is added
// (delay and loops included; endless loops count once) places what comes after
// it. The timeline is fixed once the sequence has taken its first step. Set
// on a sequence, an ease shapes the time of the whole timeline (linear by
// default); the sequence's clock drives all of it (a tween's own clock does
// not count inside a sequence), and its loops and delay repeat or hold the whole.
// Callbacks fire when the time passes them going forwards.

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // An empty sequence, playing (an empty one completes on its first step).
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same time as the tween added last.
    Sequence& Join(Tween tween);
    // At a time from the start of the timeline.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything added so far later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
    Sequence& Place(double atSeconds, Tween tween, bool join);
};

} // namespace engine
