#pragma once
// A goal met once its label has arrived a number of times: "collect 3 bolts".
// Its text may show how many are still to come as {0}.

#include "DynamicTutorialTrigger.h"

#include "engine/Handle.h"
#include "engine/Transform.h"

#include <algorithm>

namespace game {

class DynamicTutorialCollection : public DynamicTutorialTrigger {
    ENGINE_TYPE(DynamicTutorialCollection, DynamicTutorialTrigger)
public:
    void Setup() override { _itemsCollected = 0; }
    void ResetCondition() override { _itemsCollected = 0; }
    bool ConditionMet() override { return _itemsCollected >= _itemsToCollect; }
    void AddToCondition(const std::string& label) override {
        if (label == Label) {
            ++_itemsCollected;
        }
    }
    void WriteObjectiveText(std::string& out) const override {
        FormatObjective(ObjectiveText, std::max(_itemsToCollect - _itemsCollected, 0), out);
    }

    int ItemsToCollect() const { return _itemsToCollect; }
    void SetItemsToCollect(int count) { _itemsToCollect = std::max(count, 1); }
    int ItemsCollected() const { return _itemsCollected; }

private:
    // For designers: where the things to collect are laid out.
    engine::Ref<engine::Transform> _collectionTargetTransformContainer;
    int _itemsToCollect = 1;
    int _itemsCollected = 0;
};

} // namespace game
