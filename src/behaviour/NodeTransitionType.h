#pragma once
// The label of a link between two nodes of a behaviour graph, and the key
// under which a node keeps it.

namespace game {

enum class NodeTransitionType {
    Default = 0,
    WithinMinimumDistance = 1,
    OutsideMaximumDistance = 2,
    StateDuration = 3,
    TargetLost = 4,
    ActionsFinished = 5,
    CommandReceived = 6,
    // Declared for designers; no node kind takes it.
    EndOfPatrol = 7,
    ChoiceA = 8,
    ChoiceB = 9,
};

} // namespace game
