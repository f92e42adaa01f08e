#pragma once
// The moving nodes' shared fields, for their field lists. Included by the
// node kinds' source files only.

#include "BasicState.h"
#include "StateNodeFields.h"

namespace game {

template <class Node> void BasicState::DescribeBasicFields(engine::FieldListBuilder<Node>& fields) {
    DescribeNodeFields(fields);
    fields.Field("_onStartAction", &BasicState::_onStartAction)
        .Field("_onEndAction", &BasicState::_onEndAction)
        .Field("_closerThreshold", &BasicState::_closerThreshold)
        .Field("_furtherThreshold", &BasicState::_furtherThreshold)
        .Field("_stateDurationRange", &BasicState::_stateDurationRange)
        .Field("MinimumTargetDistanceColor", &BasicState::MinimumTargetDistanceColor)
        .Field("MaximumTargetDistanceColor", &BasicState::MaximumTargetDistanceColor);
}

} // namespace game
