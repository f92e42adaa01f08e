/*
 * Names the recorder's three counting methods so that nodes can fire them, and registers its type
 * before a suite's tests run.
 */
#include "behaviour/GraphFixture.h"

#include "engine/Reflect.h"

namespace graphtest {

void ActionRecorder::Describe(engine::TypeBuilder<ActionRecorder>& type) {
    type.Operation("Act", &ActionRecorder::Act)
        .Operation("Begin", &ActionRecorder::Begin)
        .Operation("End", &ActionRecorder::End);
}
ENGINE_DEFINE_TYPE(ActionRecorder)

void GraphTest::SetUpTestSuite() { engine::TypeRegistry::Register<ActionRecorder>(); }

} // namespace graphtest
