/*
 * Lists the settings shared by the driving nodes, so that each node kind adds them to its own
 * field list with one call. The basic node fields go in first, then the driving ones, all into the
 * builder the caller passes.
 */
#pragma once
// The driving nodes' shared fields, for their field lists. Included by the
// node kinds' source files only.

#include "BasicStateFields.h"
#include "DrivingState.h"

#include "engine/physics/Physics.h"

namespace game {

// The body is a template kept apart from DrivingState.h, which only declares it, so a source file
// that calls it must include this header. Node has to derive from DrivingState for these member
// pointers to fit. A new shared setting needs a line here; the ramp's clock and inverse curves are
// run-time state and are left out.
template <class Node> void DrivingState::DescribeDrivingFields(engine::FieldListBuilder<Node>& fields) {
    DescribeBasicFields(fields);
    fields.Field("MovementSpeedRange", &DrivingState::MovementSpeedRange)
        .Field("AccelerationCurve", &DrivingState::AccelerationCurve)
        .Field("AccelerationDurationInSeconds", &DrivingState::AccelerationDurationInSeconds)
        .Field("DecelerationCurve", &DrivingState::DecelerationCurve)
        .Field("DecelerationDurationInSeconds", &DrivingState::DecelerationDurationInSeconds)
        .Field("AvoidanceType", &DrivingState::AvoidanceType)
        .Field("AvoidanceCheckDistance", &DrivingState::AvoidanceCheckDistance)
        .Field("AvoidanceLayerMask", &DrivingState::AvoidanceLayerMask)
        .Field("AvoidanceCheckFarLeftColor", &DrivingState::AvoidanceCheckFarLeftColor)
        .Field("AvoidanceCheckLeftColor", &DrivingState::AvoidanceCheckLeftColor)
        .Field("AvoidanceCheckCenterColor", &DrivingState::AvoidanceCheckCenterColor)
        .Field("AvoidanceCheckRightColor", &DrivingState::AvoidanceCheckRightColor)
        .Field("AvoidanceCheckFarRightColor", &DrivingState::AvoidanceCheckFarRightColor);
}

} // namespace game
