#pragma once
// A fault found in designer data by a check that runs on its own: which file,
// which object in it, which field, and what is wrong. The game runs the checks
// when its data loads and refuses to start on any problem; designer tools call
// the same checks and list the problems.

#include <string>
#include <vector>

namespace game {

struct DataProblem {
    std::string file;
    std::string objectPath;
    // Dotted path with list indices: "PatternDictionary[2].value.SpawnPointDataList[0]".
    std::string field;
    std::string problem;

    // "file: object 'path': field 'field': problem", as a data error reads.
    std::string Text() const;
};

using DataProblems = std::vector<DataProblem>;

// Throws engine::DataError naming the first problem, with every problem's
// text in its message; nothing when the list is empty.
void ThrowIfAny(const DataProblems& problems);

} // namespace game
