/*
 * Formats data problems through engine::DataError, so that listed and thrown problems read alike.
 */
#include "DataProblem.h"

#include "engine/DataError.h"

namespace game {

std::string DataProblem::Text() const {
    return engine::DataError(file, objectPath, field, problem).what();
}

void ThrowIfAny(const DataProblems& problems) {
    if (problems.empty()) {
        return;
    }
    const DataProblem& first = problems.front();
    std::string problem = first.problem;
    // Starts at 1 because the exception's own file, path and field arguments already locate the
    // first problem.
    for (std::size_t i = 1; i < problems.size(); ++i) {
        problem += "\n  also: " + problems[i].Text();
    }
    throw engine::DataError(first.file, first.objectPath, first.field, problem);
}

} // namespace game
