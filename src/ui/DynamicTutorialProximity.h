#pragma once
// A goal met once the tracked object comes close enough to one of the
// targets, measured across the arena's floor (x and y): "drive to the marker".

#include "DynamicTutorialTrigger.h"

#include "engine/Handle.h"
#include "engine/Transform.h"

#include <vector>

namespace game {

class DynamicTutorialProximity : public DynamicTutorialTrigger {
    ENGINE_TYPE(DynamicTutorialProximity, DynamicTutorialTrigger)
public:
    void Setup() override {}
    void ResetCondition() override {}
    bool ConditionMet() override;
    void AddToCondition(const std::string&) override {}
    void WriteObjectiveText(std::string& out) const override { out.assign(ObjectiveText); }

    engine::Transform* TrackingTransform() const { return _trackingTransform.Get(); }
    void SetTrackingTransform(engine::Transform* transform) { _trackingTransform = transform; }
    std::vector<engine::Ref<engine::Transform>>& PossibleTargets() { return _possibleTargetTransformList; }
    const std::vector<engine::Ref<engine::Transform>>& PossibleTargets() const { return _possibleTargetTransformList; }
    float DistanceThreshold() const { return _distanceThreshold; }
    void SetDistanceThreshold(float distance) { _distanceThreshold = distance < 0.0f ? 0.0f : distance; }

private:
    engine::Ref<engine::Transform> _trackingTransform;
    std::vector<engine::Ref<engine::Transform>> _possibleTargetTransformList;
    float _distanceThreshold = 1.0f;
};

} // namespace game
