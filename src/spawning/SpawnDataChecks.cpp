/*
 * Checks the arena's spawn data and returns what is wrong as a list of problems, changing none of
 * the data. CheckPatternAsset judges a pattern file by itself, while CheckSpawnController judges
 * the spawner's own fields and then whether the pattern and entity assets fit that arena; neither
 * repeats the other's work, so full coverage needs both calls. Each binds a Findings to a file and
 * an object, and the helpers lengthen a field path as they descend, so that a problem names the
 * exact entry. A finding is only appended and the checks carry on, so one run can report many
 * problems.
 */
#include "SpawnDataChecks.h"

#include "PatternAsset.h"
#include "SpawnController.h"

#include "services/EntityAsset.h"

#include "engine/Reflect.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// Forms the subscript part of a field path, counted from 0: the third entry gives "[2]".
std::string Index(std::size_t index) { return "[" + std::to_string(index) + "]"; }

// Returned as std::string so that messages can join the name to literals with +.
std::string Name(PatternType pattern) { return engine::EnumName(pattern); }
std::string Name(EditorSpawnPointType point) { return engine::EnumName(point); }

// Adds problems of one file and object, under a field path.
class Findings {
public:
    // The two strings are taken by value and moved into the members, so a caller's temporaries are
    // not copied again.
    Findings(DataProblems& problems, std::string file, std::string objectPath)
        : _problems(problems), _file(std::move(file)), _objectPath(std::move(objectPath)) {}

    void Add(const std::string& field, const std::string& problem) {
        _problems.push_back({_file, _objectPath, field, problem});
    }
    // Accepts 0 and up. The finiteness test is needed because NaN < 0 is false, as is infinity <
    // 0, so the comparison alone would let both through.
    void NotNegative(const std::string& field, float value) {
        if (!std::isfinite(value) || value < 0.0f) {
            Add(field, "must be a number of at least 0, not " + std::to_string(value));
        }
    }
    // As NotNegative, but 0 is refused too: for sizes and periods that mean nothing at 0.
    void Positive(const std::string& field, float value) {
        if (!std::isfinite(value) || value <= 0.0f) {
            Add(field, "must be above 0, not " + std::to_string(value));
        }
    }

private:
    // Held by reference so that several Findings can append to one list, as in
    // CheckSpawnController; the list must outlive them.
    DataProblems& _problems;
    std::string _file;
    // Empty for the asset files; the scene checks give the path of the spawner's object here.
    std::string _objectPath;
};

// Tells whether a value may stand in an exclusion list: a numbered point or AnySpawnPoint. Places
// such as Transform fail it.
bool IsPlaceList(EditorSpawnPointType point) {
    return point == EditorSpawnPointType::AnySpawnPoint || IsNumberedSpawnPoint(point);
}

// Reports each unfit entry under its own subscript, so a list with two wrong entries gives two
// problems. An empty list passes.
void CheckExclusions(Findings& findings, const std::string& field, const std::vector<EditorSpawnPointType>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!IsPlaceList(list[i])) {
            findings.Add(field + Index(i), "lists only numbered spawn points, not " + Name(list[i]));
        }
    }
}

// Checks one entity of a pattern's place by its own values alone. Whether its destination exists
// in the arena is left to CheckPatternsInArena, which has the spawner at hand.
void CheckEntity(Findings& findings, const std::string& field, const PatternEntityData& entity) {
    findings.NotNegative(field + ".EntityDelay", entity.EntityDelay);
    // The indicator's delays and pool are judged only when the indicator is in use, so leftover
    // values in a disabled one are not reported.
    if (entity.UseIndicator) {
        findings.NotNegative(field + ".IndicatorDelay", entity.IndicatorDelay);
        findings.NotNegative(field + ".IndicatorDelayAfterSpawn", entity.IndicatorDelayAfterSpawn);
        if (entity.IndicatorObjectType == PoolType::ObjectType::Unassigned) {
            findings.Add(field + ".IndicatorObjectType", "an entity with an indicator needs the indicator's pool");
        }
    }
    if (entity.UseDestination && entity.DestinationType == EditorSpawnPointType::Transform &&
        entity.TargetTransform.Get() == nullptr) {
        findings.Add(field + ".DestinationType",
                     "a Transform destination needs a TargetTransform, which a pattern file cannot name; use a "
                     "spawn point, the Player or a Position");
    }
    // Checked whether or not UseDestination is set, unlike the destination type above.
    CheckExclusions(findings, field + ".ExcludingDestinationList", entity.ExcludingDestinationList);
}

// Checks one spawn place and the entities under it. The place's kind decides which fields count: a
// spawn point has its type and exclusion list judged, an area only its excluded area kind.
void CheckPlace(Findings& findings, const std::string& field, const PatternSpawnPointData& place) {
    if (place.PatternSpawnPointType == PatternSpawnPointType::SpawnPoint) {
        if (place.SpawnPointType == EditorSpawnPointType::Transform && place.TargetTransform.Get() == nullptr) {
            findings.Add(field + ".SpawnPointType",
                         "a Transform spawn place needs a TargetTransform, which a pattern file cannot name; use a "
                         "spawn point, the Player or a Position");
        }
        CheckExclusions(findings, field + ".ExcludingSpawnPointList", place.ExcludingSpawnPointList);
    } else if (place.ExcludeSpawnPointArea && place.SpawnPointArea == place.ExcludingSpawnPointArea) {
        findings.Add(field + ".ExcludingSpawnPointArea",
                     std::string("excludes the area kind it spawns in (") + engine::EnumName(place.SpawnPointArea) +
                         ")");
    }
    // The entities are checked for both kinds of place. Paths grow here to forms such as
    // "PatternDictionary[2].value.SpawnPointDataList[1].PatternEntityDataList[0].EntityDelay".
    for (std::size_t e = 0; e < place.PatternEntityDataList.size(); ++e) {
        CheckEntity(findings, field + ".PatternEntityDataList" + Index(e), place.PatternEntityDataList[e]);
    }
}

} // namespace

DataProblems CheckPatternAsset(const PatternAsset& patternAsset) {
    DataProblems problems;
    Findings findings(problems, patternAsset.Path(), "");
    const auto& entries = patternAsset.PatternDictionary.Entries();
    // Too many entries is one problem for the whole dictionary; the loop below still goes through
    // all of them.
    if (entries.size() > static_cast<std::size_t>(kPatternTypeCount)) {
        findings.Add("PatternDictionary", "holds more than " + std::to_string(kPatternTypeCount) + " patterns");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, pattern] = entries[i];
        const std::string field = "PatternDictionary" + Index(i);
        // A key's numeric value must equal its position, Pattern1 being 0. With Pattern1,
        // Pattern2, Pattern4 in the file, index 2 holds the value 3, so "[2].key" is reported as
        // Pattern4 where Pattern3 belongs. A gap early in the file therefore also marks the
        // entries after it.
        if (static_cast<std::size_t>(key) != i) {
            findings.Add(field + ".key", "is " + Name(key) + " where Pattern" + std::to_string(i + 1) +
                                             " belongs: patterns are numbered from Pattern1 in order without gaps");
        }
        const std::string value = field + ".value";
        findings.NotNegative(value + ".PatternProbabilityValue", pattern.PatternProbabilityValue);
        // Only finiteness is required: unlike the other delays, this one may be negative.
        if (!std::isfinite(pattern.GlobalSpawnBufferDelay)) {
            findings.Add(value + ".GlobalSpawnBufferDelay", "must be a number");
        }
        // With compatibility switched off the list is not judged, so it may name patterns the file
        // lacks.
        if (pattern.PatternCompatibilityEnabled) {
            for (std::size_t c = 0; c < pattern.PatternCompatibilityList.size(); ++c) {
                if (!patternAsset.PatternDictionary.Contains(pattern.PatternCompatibilityList[c])) {
                    findings.Add(value + ".PatternCompatibilityList" + Index(c),
                                 "names " + Name(pattern.PatternCompatibilityList[c]) + ", which is not in the file");
                }
            }
        }
        for (std::size_t p = 0; p < pattern.SpawnPointDataList.size(); ++p) {
            CheckPlace(findings, value + ".SpawnPointDataList" + Index(p), pattern.SpawnPointDataList[p]);
        }
    }
    return problems;
}

namespace {

// False both for a number without an entry and for an entry whose transform is missing, since the
// lookup gives null for either.
bool HasSpawnPoint(const SpawnController& spawner, EditorSpawnPointType point) {
    return spawner.GetSpawnPointTransform(point) != nullptr;
}

bool HasAreas(const SpawnController& spawner, SpawnPointAreaType area) {
    switch (area) {
    case SpawnPointAreaType::Circle:
        return !spawner.CircleAreas().empty();
    case SpawnPointAreaType::Rectangle:
        return !spawner.RectangleAreas().empty();
    case SpawnPointAreaType::Bounds:
        return !spawner.BoundsAreas().empty();
    }
    // Reached only by a value outside the three kinds, which counts as having no areas.
    return false;
}

// A place or destination a pattern names must be in the arena.
void CheckPlaceInArena(Findings& findings, const SpawnController& spawner, const std::string& field,
                       EditorSpawnPointType point) {
    // Places that are neither numbered nor AnySpawnPoint pass here, as they do not depend on the
    // spawner's list. AnySpawnPoint needs only a list that is not empty; missing transforms in it
    // are reported by CheckSpawnPoints.
    if (IsNumberedSpawnPoint(point) && !HasSpawnPoint(spawner, point)) {
        findings.Add(field, "names " + Name(point) + ", which the spawner has no entry with a transform for");
    } else if (point == EditorSpawnPointType::AnySpawnPoint && spawner.SpawnPoints().empty()) {
        findings.Add(field, "draws a spawn point, and the spawner has none");
    }
}

void CheckSpawnPoints(Findings& findings, const SpawnController& spawner) {
    const std::vector<SpawnPointData>& points = spawner.SpawnPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string field = "_spawnPointDataList" + Index(i);
        if (points[i].SpawnPointTransform() == nullptr) {
            findings.Add(field + "._spawnPointTransform", "needs the spawn point's transform");
        }
        // Compares with the earlier entries only, so a repeated pair is reported once, at the
        // later entry. With the same number at 0, 1 and 2, entry 1 gives one problem and entry 2
        // gives two.
        for (std::size_t k = 0; k < i; ++k) {
            if (points[k].SpawnPointType() == points[i].SpawnPointType()) {
                findings.Add(field + "._spawnPointType",
                             std::string("repeats ") + engine::EnumName(points[i].SpawnPointType()) + " of entry " +
                                 std::to_string(k));
            }
        }
        const engine::Vector2 range = points[i].SpawnpointRadiusRange;
        // Written as a negated "all is well" so that NaN is caught: a comparison with NaN is
        // false, which makes the whole condition true. A finite y with x between 0 and y also
        // bounds x. The range (0, 0) passes, (2, 1) does not.
        if (!(range.x >= 0.0f && range.x <= range.y && std::isfinite(range.y))) {
            findings.Add(field + ".SpawnpointRadiusRange", "must run from a minimum of at least 0 to a maximum "
                                                           "no smaller");
        }
    }
}

// Sizes that span an area must be above 0, while an avoiding radius may be 0.
void CheckAreas(Findings& findings, const SpawnController& spawner) {
    for (std::size_t i = 0; i < spawner.CircleAreas().size(); ++i) {
        const SpawnPointAreaCircleData& area = spawner.CircleAreas()[i];
        const std::string field = "_spawnPointAreaCircleList" + Index(i);
        findings.Positive(field + ".Radius", area.Radius);
        findings.NotNegative(field + ".AvoidingRadius", area.AvoidingRadius);
    }
    for (std::size_t i = 0; i < spawner.RectangleAreas().size(); ++i) {
        const SpawnPointAreaRectangleData& area = spawner.RectangleAreas()[i];
        const std::string field = "_spawnPointAreaRectangleList" + Index(i);
        findings.Positive(field + ".Width", area.Width);
        findings.Positive(field + ".Height", area.Height);
        findings.NotNegative(field + ".AvoidingRadius", area.AvoidingRadius);
    }
    for (std::size_t i = 0; i < spawner.BoundsAreas().size(); ++i) {
        const SpawnPointAreaBoundsData& area = spawner.BoundsAreas()[i];
        const std::string field = "_spawnPointAreaBoundsList" + Index(i);
        findings.Positive(field + ".OuterBoundsWidth", area.OuterBoundsWidth);
        findings.Positive(field + ".OuterBoundsHeight", area.OuterBoundsHeight);
        // The inner rectangle may be 0 in size, which leaves the full outer rectangle.
        findings.NotNegative(field + ".InnerBoundsWidth", area.InnerBoundsWidth);
        findings.NotNegative(field + ".InnerBoundsHeight", area.InnerBoundsHeight);
        findings.NotNegative(field + ".AvoidingRadius", area.AvoidingRadius);
        // The sides may be equal in one direction but not in both. Outer 10 by 6 with inner 10 by
        // 4 leaves strips above and below and passes; inner 10 by 6 leaves no ring, and inner 12
        // by 4 sticks out.
        if (area.InnerBoundsWidth > area.OuterBoundsWidth || area.InnerBoundsHeight > area.OuterBoundsHeight ||
            (area.InnerBoundsWidth == area.OuterBoundsWidth && area.InnerBoundsHeight == area.OuterBoundsHeight)) {
            findings.Add(field, "the inner rectangle must lie inside the outer one and leave a ring between them");
        }
    }
}

// Checks the pattern list of one score band or one level, so both difficulty modes keep the same
// rules.
void CheckBandPatterns(Findings& findings, const std::string& field, const std::vector<PatternType>& patterns,
                       const PatternAsset& patternAsset, int notToOverlap) {
    if (patterns.empty()) {
        findings.Add(field, "lists no pattern");
    }
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        if (!patternAsset.PatternDictionary.Contains(patterns[p])) {
            findings.Add(field + Index(p), "names " + Name(patterns[p]) + ", which the pattern file does not hold");
        }
    }
    // The most recent patterns are kept out of the draw, so a list must be longer than their
    // number: with 2 kept out, a list of 2 is reported as needing at least 3. Testing for above 0
    // first keeps a negative setting from becoming a huge number in the cast; that setting is
    // reported by CheckSpawnController.
    if (notToOverlap > 0 && !patterns.empty() && static_cast<std::size_t>(notToOverlap) >= patterns.size()) {
        findings.Add(field, "holds " + std::to_string(patterns.size()) +
                                " pattern(s): with _numberOfPatternNotToOverlap " + std::to_string(notToOverlap) +
                                " it needs at least " + std::to_string(notToOverlap + 1));
    }
    // A pattern whose followers all lie outside its band would leave nothing to draw.
    for (PatternType pattern : patterns) {
        const PatternData* data = patternAsset.Find(pattern);
        // A pattern absent from the file was reported above, and one with compatibility off or an
        // empty list is taken as putting no limit on what follows.
        if (data == nullptr || !data->PatternCompatibilityEnabled || data->PatternCompatibilityList.empty()) {
            continue;
        }
        // One allowed follower within the list is enough. If Pattern1 allows only Pattern5 and the
        // list holds Pattern1 and Pattern2, nothing matches and Pattern1 is reported.
        const bool any = std::any_of(patterns.begin(), patterns.end(), [data](PatternType candidate) {
            const auto& allowed = data->PatternCompatibilityList;
            return std::find(allowed.begin(), allowed.end(), candidate) != allowed.end();
        });
        if (!any) {
            findings.Add(field, Name(pattern) + " allows no pattern of this list to follow it");
        }
    }
}

void CheckDifficulty(Findings& findings, const SpawnController& spawner, const PatternAsset& patternAsset,
                     int notToOverlap) {
    // Only the list of the mode in force is judged; the other mode's list may be empty or
    // unfinished.
    if (spawner.CurrentDifficultyType() == DifficultyType::Score) {
        const auto& bands = spawner.ScoreDifficultyDataList();
        if (bands.empty()) {
            findings.Add("_scoreDifficultyDataList", "needs at least one band when there are patterns");
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const std::string field = "_scoreDifficultyDataList" + Index(i);
            findings.NotNegative(field + ".PatternSpawnDelayForThisDifficulty",
                                 bands[i].PatternSpawnDelayForThisDifficulty);
            // The upper ends must rise strictly from band to band: ends of 100, 250, 250 report
            // the third. The first band has none before it to compare with.
            if (i > 0 && bands[i].ScoreRange[1] <= bands[i - 1].ScoreRange[1]) {
                findings.Add(field + ".ScoreRange", "must end above the band before it (" +
                                                        std::to_string(bands[i - 1].ScoreRange[1]) + ")");
            }
            CheckBandPatterns(findings, field + ".PatternList", bands[i].PatternList, patternAsset, notToOverlap);
        }
    } else {
        const auto& levels = spawner.LevelDifficultyDataList();
        if (levels.empty()) {
            findings.Add("_levelDifficultyDataList", "needs at least one level when there are patterns");
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::string field = "_levelDifficultyDataList" + Index(i);
            findings.NotNegative(field + ".GlobalPatternSpawnDelay", levels[i].GlobalPatternSpawnDelay);
            CheckBandPatterns(findings, field + ".PatternList", levels[i].PatternList, patternAsset, notToOverlap);
        }
    }
}

// Matches each pattern's places and destinations with what the arena has. The paths take the same
// form as in CheckPatternAsset, so both checks point at a field in the same way.
void CheckPatternsInArena(Findings& findings, const SpawnController& spawner, const PatternAsset& patternAsset) {
    const auto& entries = patternAsset.PatternDictionary.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PatternData& pattern = entries[i].second;
        for (std::size_t p = 0; p < pattern.SpawnPointDataList.size(); ++p) {
            const PatternSpawnPointData& place = pattern.SpawnPointDataList[p];
            const std::string field = "PatternDictionary" + Index(i) + ".value.SpawnPointDataList" + Index(p);
            if (place.PatternSpawnPointType == PatternSpawnPointType::SpawnPointArea) {
                if (!HasAreas(spawner, place.SpawnPointArea)) {
                    findings.Add(field + ".SpawnPointArea",
                                 std::string("spawns in a ") + engine::EnumName(place.SpawnPointArea) +
                                     " area, and the spawner has none");
                }
            } else {
                CheckPlaceInArena(findings, spawner, field + ".SpawnPointType", place.SpawnPointType);
            }
            for (std::size_t e = 0; e < place.PatternEntityDataList.size(); ++e) {
                const PatternEntityData& entity = place.PatternEntityDataList[e];
                // A destination type that is not in use is ignored, so it may name a point the
                // arena lacks.
                if (entity.UseDestination) {
                    CheckPlaceInArena(findings, spawner,
                                      field + ".PatternEntityDataList" + Index(e) + ".DestinationType",
                                      entity.DestinationType);
                }
            }
        }
    }
}

// Goes by the tables of kinds rather than the asset's entries, so a kind the asset leaves out is
// found. A missing entry and one with an Unassigned pool give the same message.
void CheckEntityAsset(Findings& findings, const EntityAsset& entityAsset) {
    for (const EntityKind& kind : kEntityKinds) {
        const EntityData* data = entityAsset.EntityDataDictionary.Find(kind.type);
        if (data == nullptr || data->ObjectType == PoolType::ObjectType::Unassigned) {
            findings.Add("EntityDataDictionary",
                         std::string("has no pool for ") + kind.name);
        }
    }
    for (const WeaponKind& kind : kWeaponKinds) {
        const EntityData* data = entityAsset.WeaponDataDictionary.Find(kind.type);
        if (data == nullptr || data->ObjectType == PoolType::ObjectType::Unassigned) {
            findings.Add("WeaponDataDictionary",
                         std::string("has no pool for ") + kind.name);
        }
    }
}

} // namespace

// Either asset may be null; the checks that need it are then skipped and the scene's own fields
// are still judged.
DataProblems CheckSpawnController(const SpawnController& spawner, const PatternAsset* patternAsset,
                                  const EntityAsset* entityAsset) {
    DataProblems problems;
    // The controllers move to the scene kept across loads as they are created,
    // so the file is the scene being loaded (the active one).
    Findings findings(problems, "scenes/" + engine::SceneManager::ActiveScene().Name() + ".json",
                      spawner.Object().Path());
    findings.Positive("_basePatternSpawnRate", spawner.BasePatternSpawnRate());
    if (spawner.NumberOfPatternNotToOverlap() < 0) {
        findings.Add("_numberOfPatternNotToOverlap", "must be at least 0");
    }
    // The history must have room for at least one pattern.
    if (spawner.PatternHistoryMaxCount() < 1) {
        findings.Add("_patternHistoryMaxCount", "must be at least 1");
    }
    CheckSpawnPoints(findings, spawner);
    CheckAreas(findings, spawner);
    // Without patterns there is nothing to draw, so the difficulty lists may stay empty.
    if (patternAsset != nullptr && patternAsset->PatternDictionary.Size() > 0) {
        CheckDifficulty(findings, spawner, *patternAsset, spawner.NumberOfPatternNotToOverlap());
        // A second Findings on the same list: these problems belong to the pattern file, while
        // those of the difficulty lists above belong to the scene.
        Findings patterns(problems, patternAsset->Path(), "");
        CheckPatternsInArena(patterns, spawner, *patternAsset);
    }
    if (entityAsset != nullptr) {
        Findings entities(problems, entityAsset->Path(), "");
        CheckEntityAsset(entities, *entityAsset);
    }
    return problems;
}

} // namespace game
