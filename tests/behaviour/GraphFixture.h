#pragma once
// Behaviour graphs built in code on a clean engine with a game being played:
// a data asset whose graph the test assembles node by node, and entities
// that run it. A recording receiver counts the named
// actions the nodes fire and how often its entity went back to its pool.

#include "support/EngineFixture.h"

#include "behaviour/EntityBehaviour.h"
#include "behaviour/EntityBehaviourData.h"
#include "behaviour/StateNode.h"
#include "flow/WorldController.h"
#include "services/PooledObject.h"

#include "engine/Core.h"

#include <map>
#include <memory>
#include <string>

namespace graphtest {

// Receives the actions "Act", "Begin" and "End", and goes back to its
// "pool" by switching its object off.
class ActionRecorder : public game::PooledObject {
    ENGINE_TYPE(ActionRecorder, game::PooledObject)
public:
    void Setup() override {}
    void ReturnToPool() override {
        ++returns;
        Object().SetActive(false);
    }
    void Act() { ++acts; }
    void Begin() { ++begins; }
    void End() { ++ends; }

    int acts = 0;
    int begins = 0;
    int ends = 0;
    int returns = 0;
};

class GraphTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite();

    void SetUp() override {
        EngineTest::SetUp();
        StartPlaying();
    }
    // A state machine in its playing state (no screens: the game counts as in front).
    static void StartPlaying() {
        engine::SceneObject* world = engine::SceneObject::Create("World");
        world->AddComponent<game::WorldController>();
        Frames(1);
        game::WorldController::Instance()->StartGame();
    }

    // A fresh asset: moves the transform every frame, no rotation.
    game::EntityBehaviourData& NewData() {
        _data.push_back(std::make_unique<game::EntityBehaviourData>());
        game::EntityBehaviourData& data = *_data.back();
        data.UseRigidbody = false;
        return data;
    }

    template <class Node> static Node& Add(game::EntityBehaviourData& data, const std::string& guid) {
        auto node = std::make_unique<Node>();
        node->GUID = guid;
        Node& added = *node;
        data.EditableStateMachine().Nodes.push_back(std::move(node));
        return added;
    }
    static void Link(game::StateNode& from, game::NodeTransitionType key, const game::StateNode& to) {
        for (game::NodeLink& link : from.ChildDictionary) {
            if (link.Key == key) {
                link.Target = to.GUID;
            }
        }
    }
    // Links by GUID and takes the root, as loading does.
    static void Finish(game::EntityBehaviourData& data) { data.EditableStateMachine().ResolveLinks(); }

    // An entity running `data` at `position`, with a recorder as its receiver.
    game::EntityBehaviour& Spawn(game::EntityBehaviourData& data, engine::Vector3 position = {}) {
        engine::SceneObject* object = engine::SceneObject::Create("Entity");
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        auto* recorder = object->AddComponent<ActionRecorder>();
        auto* behaviour = object->AddComponent<game::EntityBehaviour>();
        behaviour->EntityBehaviourData = engine::AssetRef<game::EntityBehaviourData>(&data);
        behaviour->EntityActionReceiver = recorder;
        object->SetActive(true);
        return *behaviour;
    }
    static ActionRecorder& Recorder(const game::EntityBehaviour& entity) {
        return *entity.Object().GetComponent<ActionRecorder>();
    }

private:
    std::vector<std::unique_ptr<game::EntityBehaviourData>> _data;
};

} // namespace graphtest
