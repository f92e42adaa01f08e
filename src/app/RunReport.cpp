/*
 * Watches the game frame by frame and sums up each stretch of play as a JSON entry. Observe has to
 * run after every frame: on the change into the playing state it opens a new entry and records the
 * starting values, and while play goes on it updates that entry. Coins and patterns are
 * differences from those starting values, while lives, weapons and wrecked bots are counted by
 * comparing with what earlier frames showed. Outside play the last entry keeps the values of its
 * final playing frame, and Text can write out what has been gathered at any time.
 */
#include "RunReport.h"

#include "arena/CurrencyBehaviour.h"
#include "arena/EnemyBot.h"
#include "arena/PlayerBody.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"
#include "services/EntityKinds.h"
#include "spawning/SpawnController.h"

#include "engine/Enums.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

// Null while there is no save controller; Begin then starts from 0 coins and Follow leaves score
// and coins as they were.
const game::SaveGameData* Save() {
    const game::SaveGameController* save = game::SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Names in the report are the game's own identifiers; quotes and
// backslashes are escaped all the same.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The map is ordered, so the names come out sorted and equal counts give equal text. An empty map
// gives "{}".
std::string Counts(const std::map<std::string, int>& counts) {
    std::string out = "{";
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        out += (it == counts.begin() ? "" : ", ") + Quoted(it->first) + ": " + std::to_string(it->second);
    }
    return out + "}";
}

} // namespace

void RunReport::Observe() {
    const game::WorldController* world = game::WorldController::Instance();
    const bool playing = world != nullptr &&
                         world->CurrentGameState() == game::WorldController::GameStateType::GamePlaying;
    // Only the change into play opens an entry, so coming back to GamePlaying from any other state
    // starts a new one.
    if (playing && !_playing) {
        Begin();
    }
    _playing = playing;
    if (playing && !_games.empty()) {
        Follow(_games.back());
    }
}

void RunReport::Begin() {
    _games.emplace_back();
    const game::SaveGameData* save = Save();
    _coinsAtStart = save != nullptr ? save->Coin : 0;
    const game::PlayerBody* body = game::PlayerBody::Instance();
    // Starting from 0 without a body is harmless to the count: the first life total seen is then a
    // rise, and only drops are counted.
    _lastLife = body != nullptr ? body->PlayerCurrentLife() : 0;
    _wasArmed = false;
    _dead.clear();
    _patternsAtStart.clear();
    if (const game::SpawnController* spawner = game::SpawnController::Instance()) {
        // A copy, because Follow compares the spawner's later counts with these. Without a spawner
        // it stays empty and no patterns are recorded for this game.
        _patternsAtStart.assign(spawner->PatternSpawnCounts().begin(), spawner->PatternSpawnCounts().end());
    }
}

void RunReport::Follow(Game& game) {
    if (const game::SaveGameData* save = Save()) {
        game.score = save->Score;
        game.coins = save->Coin - _coinsAtStart;
    }
    if (const game::GameController* controller = game::GameController::Instance()) {
        game.seconds = controller->GamePlayTime();
    }
    if (const game::PlayerBody* body = game::PlayerBody::Instance()) {
        // Drops are added up and gains only move the comparison value, so 3, 2, 3, 2 makes two
        // lives lost.
        if (body->PlayerCurrentLife() < _lastLife) {
            game.livesLost += _lastLife - body->PlayerCurrentLife();
        }
        _lastLife = body->PlayerCurrentLife();
        // Counts the change from unarmed to armed, so a weapon held for many frames counts once.
        if (body->IsWeaponEquipped() && !_wasArmed) {
            game.weaponsPicked++;
        }
        _wasArmed = body->IsWeaponEquipped();
    }
    const game::SpawnController* spawner = game::SpawnController::Instance();
    if (spawner == nullptr) {
        return;
    }
    const auto& counts = spawner->PatternSpawnCounts();
    // The index is the PatternType value. The difference is assigned, not added, since this runs
    // every frame: a count of 7 that began at 5 gives 2 each time.
    for (std::size_t i = 0; i < counts.size() && i < _patternsAtStart.size(); ++i) {
        if (counts[i] > _patternsAtStart[i]) {
            game.patterns[engine::EnumName(static_cast<game::PatternType>(i))] = counts[i] - _patternsAtStart[i];
        }
    }
    if (const std::optional<std::size_t> band = spawner->CurrentDifficultyIndex()) {
        const int index = static_cast<int>(*band);
        // Each band is listed once, in order of first entry: 0, 1, 0, 2 gives [0, 1, 2].
        if (std::find(game.bands.begin(), game.bands.end(), index) == game.bands.end()) {
            game.bands.push_back(index);
        }
    }
    int alive = 0;
    // Bots that are gone or switched off are forgotten before the scan, so an object that is used
    // again and dies again counts as a new wreck. The null test must come first, as the second
    // test uses the bot.
    std::erase_if(_dead, [](const engine::Ref<game::EnemyBot>& bot) {
        return bot.Get() == nullptr || !bot->Object().ActiveInHierarchy();
    });
    if (const engine::Transform* container = spawner->SpawnedEntityContainer()) {
        for (const engine::Transform* child : container->Children()) {
            const engine::SceneObject& object = child->Object();
            if (!object.ActiveInHierarchy()) {
                continue;
            }
            game::EnemyBot* bot = object.GetComponent<game::EnemyBot>();
            // An active child counts once if it is a bot or a currency item; a dead bot still
            // counts while its object is active.
            alive += bot != nullptr || object.GetComponent<game::CurrencyBehaviour>() != nullptr ? 1 : 0;
            if (bot == nullptr || !bot->IsEnemyBotDead() ||
                std::find(_dead.begin(), _dead.end(), engine::Ref<game::EnemyBot>(bot)) != _dead.end()) {
                continue;
            }
            _dead.emplace_back(bot);
            const game::EntityKind* kind = game::FindEntityKindOfPool(bot->BotType());
            // Bots whose type has no known entity kind are gathered under "Bot".
            game.botsWrecked[kind != nullptr ? kind->name : "Bot"]++;
        }
    }
    game.maxEntities = std::max(game.maxEntities, alive);
}

std::string RunReport::Text() const {
    std::string out = "{\"games\": [";
    for (std::size_t i = 0; i < _games.size(); ++i) {
        const Game& game = _games[i];
        std::string bands = "[";
        for (std::size_t b = 0; b < game.bands.size(); ++b) {
            bands += (b == 0 ? "" : ", ") + std::to_string(game.bands[b]);
        }
        bands += "]";
        out += std::string(i == 0 ? "\n" : ",\n") + "  {\"score\": " + std::to_string(game.score) +
               ", \"seconds\": " + Number(game.seconds) + ", \"lives_lost\": " + std::to_string(game.livesLost) +
               ", \"coins\": " + std::to_string(game.coins) +
               ", \"weapons_picked\": " + std::to_string(game.weaponsPicked) + ",\n   \"bots_wrecked\": " +
               Counts(game.botsWrecked) + ",\n   \"patterns\": " + Counts(game.patterns) + ",\n   \"bands\": " +
               bands + ", \"max_entities\": " + std::to_string(game.maxEntities) + "}";
    }
    // Without any game the brackets close on the same line, giving an empty list.
    out += _games.empty() ? "]}\n" : "\n]}\n";
    return out;
}

} // namespace app
