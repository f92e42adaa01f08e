#pragma once
// The data folder as the checking tools walk it: every data file by kind,
// and each scene loaded on its own in a fresh engine.

#include <functional>
#include <string>
#include <vector>

namespace editor {

// Every .json file under the data folder, relative with '/' separators, in
// path order.
std::vector<std::string> DataFileList();
// The scenes by name ("Game" for scenes/Game.json), in name order.
std::vector<std::string> SceneNames();

// Loads the scene as the game would and calls `use` while it is loaded; the
// engine is reset afterwards, so each scene starts from nothing. A scene that
// cannot load answers its data error's text (and `use` is not called).
std::string WithScene(const std::string& name, const std::function<void()>& use);

} // namespace editor
