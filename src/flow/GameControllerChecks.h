#pragma once
// Checks of the game controller's settings, callable on their own: the store
// pages Rate opens and the rewarded video's reward. The game runs them when a
// scene loads; bolt-brawl-editor validate runs the same function and `fix`
// writes the store pages a project should have.

#include "common/DataProblem.h"

#include <string>

namespace game {

class GameController;

// `file` names where the controller was loaded from (a scene or a template).
DataProblems CheckGameController(const GameController& controller, const std::string& file);

} // namespace game
