#pragma once

namespace game {

// Makes the behaviour types and their enumerations known to the data loader.
void RegisterBehaviourTypes();

} // namespace game
