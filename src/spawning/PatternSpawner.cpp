// SpawnController: the pattern spawner. A countdown; at zero the queued
// pattern goes to a pooled PatternSpawnTimer and the next one is chosen by
// the difficulty of the score.

#include "SpawnController.h"

#include "PatternAsset.h"
#include "PatternSpawnTimer.h"

#include "common/RandomExtension.h"
#include "diagnostics/Debug.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"
#include "services/PoolController.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// A missing save controller counts as score 0, so a difficulty can still be chosen.
int SavedScore() {
    const SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? save->SaveGameData().Score : 0;
}

} // namespace

// Only the claimed instance does any work. Finished timers are released ahead of the other early
// returns, so they reach their pool even while the game is not playing or patterns are refused,
// and that covers timers started by the manual routine too. The countdown is lowered only after
// those returns, so it stands still whenever spawning is held back.
void SpawnController::OnFrame() {
    if (_instance.Get() != this) {
        return;
    }
    ReleaseTimers();
    const PatternAsset* asset = CurrentPatternAsset();
    if (_patternsRefused || asset == nullptr || asset->PatternDictionary.Size() == 0) {
        return;
    }
    const WorldController* world = WorldController::Instance();
    const bool playing = world != nullptr && world->GamePlaying();
    if (!playing && !_allowPatternSpawnWhenGameNotPlaying) {
        return;
    }
    // A manual routine ends as soon as a frame gets this far, so it does not add patterns on top
    // of the countdown's own.
    StopSpawningPattern();
    _patternSpawnTimer -= engine::Time::DeltaTime();
    SpawnPattern();
    // The second pass lets a timer that was started just now with nothing pending go back within
    // the same frame.
    ReleaseTimers();
}

// Keeps one pattern drawn ahead, because the wait set at the end depends on the next pattern's
// buffer delay. If A was started with B queued, the next call starts B and draws C. A pattern
// without a record starts no timer, yet the countdown and both histories still move on.
void SpawnController::SpawnPattern() {
    if (_patternSpawnTimer > 0.0f) {
        return;
    }
    const PatternAsset* asset = CurrentPatternAsset();
    if (asset == nullptr) {
        return;
    }
    if (_isFirstPatternSpawn) {
        _currentPattern = GetRandomPatternType(*asset);
        _currentPatternData = asset->Find(_currentPattern);
        // Recorded before the second draw, so that the filter on recent patterns can already
        // exclude it.
        RecordActivePattern(_currentPattern);
        _nextPattern = GetRandomPatternType(*asset);
        if (_numberOfPatternNotToOverlap != 0) {
            // The count includes the draw made above. The limit is needed because
            // GetRandomPatternType falls back to Pattern1 when no candidate is left: with Pattern1
            // as the only choice, the loop would otherwise not end.
            int draws = 1;
            while (_nextPattern == _currentPattern && draws < kMaxPatternDraws) {
                _nextPattern = GetRandomPatternType(*asset);
                ++draws;
            }
            if (_nextPattern == _currentPattern) {
                Debug::LogError("Create more patterns to prevent patterns from overlapping");
            }
        }
        _nextPatternData = asset->Find(_nextPattern);
        _isFirstPatternSpawn = false;
    } else {
        _previousPatternData = _currentPatternData;
        _previousPattern = _currentPattern;
        // The queued pattern has to become the current one before the new draw, which reads the
        // compatibility list of _currentPattern.
        _currentPattern = _nextPattern;
        _currentPatternData = asset->Find(_currentPattern);
        _nextPattern = GetRandomPatternType(*asset);
        _nextPatternData = asset->Find(_nextPattern);
    }
    if (_currentPatternData != nullptr) {
        StartPatternTimer(_currentPattern, *_currentPatternData);
    }
    // A base rate of 2, a difficulty delay of 0.5 and a buffer of 1 on the queued pattern give a
    // wait of 3.5 seconds. The value is assigned, not added, so time past zero is not carried
    // over.
    _patternSpawnTimer = _basePatternSpawnRate + GetGlobalPatternSpawnDelay() +
                         (_nextPatternData != nullptr ? _nextPatternData->GlobalSpawnBufferDelay : 0.0f);
    // One entry leaves before one is added, so a maximum of 3 keeps the last three started
    // patterns. A maximum of 0 still keeps one, and the check for an empty list protects the erase
    // on the first call.
    if (static_cast<std::int32_t>(_patternHistoryList.size()) >= _patternHistoryMaxCount &&
        !_patternHistoryList.empty()) {
        _patternHistoryList.erase(_patternHistoryList.begin());
    }
    // The two histories differ by one step: after A starts with B queued, the active history ends
    // in B and the plain one in A. The next draw therefore already sees B as recent.
    RecordActivePattern(_nextPattern);
    _patternHistoryList.push_back(_currentPattern);
}

// Keeps at least _numberOfPatternNotToOverlap entries, or the filter in GetRandomPatternType could
// not look back far enough. With 2 not to overlap and a history maximum of 5, five entries stay.
// The 1 keeps the limit positive, since with 0 the loop would go on to erase from an empty list.
void SpawnController::RecordActivePattern(PatternType pattern) {
    const std::size_t keep =
        static_cast<std::size_t>(std::max({_numberOfPatternNotToOverlap, _patternHistoryMaxCount, 1}));
    while (_activePatternHistoryList.size() >= keep) {
        _activePatternHistoryList.erase(_activePatternHistoryList.begin());
    }
    _activePatternHistoryList.push_back(pattern);
}

// Shared by the countdown and the manual routine. When the pool lends no timer the pattern is
// skipped without a retry, and its spawn count does not rise.
void SpawnController::StartPatternTimer(PatternType pattern, const PatternData& patternData) {
    PoolController* pools = PoolController::Instance();
    engine::SceneObject* object =
        pools != nullptr ? pools->GetPooledObject(PoolType::DefaultType::PatternSpawnTimer) : nullptr;
    game::PatternSpawnTimer* timer = object != nullptr ? object->GetComponent<game::PatternSpawnTimer>() : nullptr;
    if (timer == nullptr) {
        return;
    }
    object->GetTransform().SetParent(_patternSpawnTimerContainer.Get());
    timer->Setup(pattern, patternData);
    // Activated only after Setup, so the timer already has its pattern when it becomes active.
    object->SetActive(true);
    _patternSpawnTimerList.emplace_back(timer);
    _patternSpawnCounts[static_cast<std::size_t>(pattern)]++;
}

// Finished timers go back to their pool. Those the state machine's clearing
// already put back are only dropped from the list: they stopped where they
// were and will be set up afresh when they are taken again.
void SpawnController::ReleaseTimers() {
    PoolController* pools = PoolController::Instance();
    std::erase_if(_patternSpawnTimerList, [pools](const engine::Ref<game::PatternSpawnTimer>& handle) {
        game::PatternSpawnTimer* timer = handle.Get();
        if (timer == nullptr || !timer->Object().ActiveInHierarchy()) {
            return true;
        }
        if (!timer->PatternSpawnFinished()) {
            return false;
        }
        if (pools != nullptr) {
            pools->ReturnPooledObject(PoolType::DefaultType::PatternSpawnTimer, &timer->Object());
        }
        return true;
    });
}

// ------------------------------------------------------------------ choice

std::optional<std::size_t> SpawnController::CurrentDifficultyIndex() const {
    // In Score mode a band's upper bound is exclusive and its lower bound is not read. With upper
    // bounds 10, 20 and 30, score 9 gives index 0, score 10 gives 1, and 30 or more stays at 2. An
    // empty list gives no index, which callers must handle.
    const int score = SavedScore();
    switch (_difficultyType) {
    case DifficultyType::Score: {
        if (_scoreDifficultyDataList.empty()) {
            return std::nullopt;
        }
        if (score >= _scoreDifficultyDataList.back().ScoreRange[1]) {
            return _scoreDifficultyDataList.size() - 1;
        }
        for (std::size_t i = 0; i < _scoreDifficultyDataList.size(); ++i) {
            if (_scoreDifficultyDataList[i].ScoreRange[1] > score) {
                return i;
            }
        }
        return _scoreDifficultyDataList.size() - 1;
    }
    case DifficultyType::Level: {
        if (_levelDifficultyDataList.empty()) {
            return std::nullopt;
        }
        // The starting level counts towards the difficulty, never towards the score.
        const int level = std::max(score + _currentLevel, 0);
        // The level is used as a position in the list, and only the last entry's Level is read, as
        // a cap. With four entries and a last Level of 10, score 2 plus starting level 1 gives
        // index 3, and score 7 is cut from 8 to 3. A last Level of 2 would stop at index 2.
        const std::size_t index =
            static_cast<std::size_t>(std::min(level, std::max(_levelDifficultyDataList.back().Level, 0)));
        return std::min(index, _levelDifficultyDataList.size() - 1);
    }
    }
    return std::nullopt;
}

// Null in Level mode or with an empty list, so at most one of this and CurrentLevelDifficulty
// returns an entry. The pointer leads into the list itself and must not be kept across a change to
// it.
const ScoreDifficultyData* SpawnController::CurrentScoreDifficulty() const {
    const std::optional<std::size_t> index = CurrentDifficultyIndex();
    return _difficultyType == DifficultyType::Score && index ? &_scoreDifficultyDataList[*index] : nullptr;
}

const LevelDifficultyData* SpawnController::CurrentLevelDifficulty() const {
    const std::optional<std::size_t> index = CurrentDifficultyIndex();
    return _difficultyType == DifficultyType::Level && index ? &_levelDifficultyDataList[*index] : nullptr;
}

float SpawnController::GetGlobalPatternSpawnDelay() const {
    if (const ScoreDifficultyData* band = CurrentScoreDifficulty()) {
        return band->PatternSpawnDelayForThisDifficulty;
    }
    if (const LevelDifficultyData* level = CurrentLevelDifficulty()) {
        return level->GlobalPatternSpawnDelay;
    }
    if (_difficultyType == DifficultyType::Score) {
        Debug::LogError("Score Difficulty Data List is empty");
    } else if (_difficultyType == DifficultyType::Level) {
        Debug::LogError("Level Difficulty Data List is empty");
    }
    return 0.0f;
}

// Narrows the current difficulty's patterns in two steps, first by compatibility and then by
// recent use, and makes a weighted draw from the rest. Whenever nothing can be drawn from, it logs
// an error and returns Pattern1, which may repeat a recent pattern.
PatternType SpawnController::GetRandomPatternType(const PatternAsset& patternAsset) {
    const std::vector<PatternType>* bandPatterns = nullptr;
    if (const ScoreDifficultyData* band = CurrentScoreDifficulty()) {
        bandPatterns = &band->PatternList;
    } else if (const LevelDifficultyData* level = CurrentLevelDifficulty()) {
        bandPatterns = &level->PatternList;
    } else {
        Debug::LogError(_difficultyType == DifficultyType::Level
                            ? "Level Difficulty Data List is empty... This will always trigger Pattern 1"
                            : "Score Difficulty Data List is empty... This will always trigger Pattern 1");
        return PatternType::Pattern1;
    }
    // Members serve as working space so that their room is reused from draw to draw. A pattern
    // listed twice stays in twice, each time with its full weight.
    std::vector<PatternType>& candidates = _candidates;
    std::vector<float>& weights = _candidateWeights;
    candidates.assign(bandPatterns->begin(), bandPatterns->end());

    // The current pattern names those that may follow it. A new game drops
    // the score back to the first band, where none of them may be: then the
    // band alone decides rather than the draw failing.
    const PatternData* current = _isFirstPatternSpawn ? nullptr : patternAsset.Find(_currentPattern);
    if (current != nullptr && current->PatternCompatibilityEnabled && !current->PatternCompatibilityList.empty()) {
        const std::vector<PatternType>& allowed = current->PatternCompatibilityList;
        const auto isAllowed = [&allowed](PatternType candidate) {
            return std::find(allowed.begin(), allowed.end(), candidate) != allowed.end();
        };
        // With band patterns 1, 2, 3 and a compatibility list of 2, 3, 7, the draw is between 2
        // and 3. With a list of 7, 8 nothing would remain, so all three stay.
        if (std::any_of(candidates.begin(), candidates.end(), isAllowed)) {
            std::erase_if(candidates, [this, &isAllowed](PatternType candidate) {
                if (isAllowed(candidate)) {
                    return false;
                }
                _removedLine.assign("Removed: ");
                _removedLine += engine::EnumName(candidate);
                Debug::Log(_removedLine);
                return true;
            });
        }
    }
    if (candidates.empty()) {
        Debug::LogError("Pattern list is empty in Difficulty Controls on Spawn Controller or Patterns set by "
                        "difficulty on SpawnController don't match with compatible patterns set on Pattern "
                        "Asset... This will always trigger Pattern 1");
        return PatternType::Pattern1;
    }

    // Looks at the tail of the active history: with 1, 4, 2 recorded and two patterns not to
    // overlap, 4 and 2 are removed. Early on, the shorter history sets the limit.
    if (_numberOfPatternNotToOverlap > 0) {
        const std::size_t recent = std::min(_activePatternHistoryList.size(),
                                            static_cast<std::size_t>(_numberOfPatternNotToOverlap));
        const auto from = _activePatternHistoryList.end() - static_cast<std::ptrdiff_t>(recent);
        std::erase_if(candidates, [&](PatternType candidate) {
            return std::find(from, _activePatternHistoryList.end(), candidate) != _activePatternHistoryList.end();
        });
        if (candidates.empty()) {
            Debug::LogError("'Number of Pattern Not To Overlap' cannot be more than total pattern number - 1");
            return PatternType::Pattern1;
        }
    }

    // Each candidate's own weight, found by its key.
    weights.clear();
    // Weights must stay in step with the candidates, because the index drawn from one is used in
    // the other. A pattern without a record gets weight 0.
    for (PatternType candidate : candidates) {
        const PatternData* data = patternAsset.Find(candidate);
        weights.push_back(data != nullptr ? data->PatternProbabilityValue : 0.0f);
    }
    return candidates[static_cast<std::size_t>(RandomExtension::FitnessProportionateSelection(weights))];
}

// Applies in Score mode only; the starting level is added in CurrentDifficultyIndex instead.
void SpawnController::SetManualScore() {
    if (_difficultyType != DifficultyType::Score) {
        return;
    }
    if (GameController* game = GameController::Instance()) {
        game->AddScore(_currentScore, 0.0f);
    }
}

// ------------------------------------------------------------------ manual

void SpawnController::SpawnPattern(int patternNumber) {
    // Numbers start at 1. One out of range returns before the stop, so a routine that is already
    // running carries on.
    if (patternNumber < 1 || patternNumber > kPatternTypeCount) {
        return;
    }
    StopSpawningPattern();
    _manualPatternRoutine = StartRoutine(ManualPatternRoutine(PatternNumber(patternNumber)));
}

// Ends only the repetition: timers already started play on. Clearing the handle makes a second
// call do nothing.
void SpawnController::StopSpawningPattern() {
    if (_manualPatternRoutine) {
        StopRoutine(_manualPatternRoutine);
        _manualPatternRoutine = {};
    }
}

// Starts the pattern at once and then again after each wait, until it is stopped. Asset and rate
// are read anew each round, so a changed rate counts from the next wait. The queued pattern and
// the histories are left alone.
engine::Routine SpawnController::ManualPatternRoutine(PatternType pattern) {
    while (true) {
        if (const PatternAsset* asset = CurrentPatternAsset()) {
            if (const PatternData* data = asset->Find(pattern)) {
                StartPatternTimer(pattern, *data);
            }
        }
        co_await engine::Wait::Seconds(_basePatternSpawnRate);
    }
}

} // namespace game
