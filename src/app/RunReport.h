#pragma once
// What `--report FILE.json` writes when the run ends: one entry per game
// started, with its score, game time, lives lost, coins, weapons picked up,
// bots wrecked by kind, patterns spawned by name, the difficulty bands it
// entered and the most spawned entities alive at once. It watches the game
// after each frame and changes nothing in it.

#include "engine/Handle.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {
class EnemyBot;
}

namespace app {

class RunReport {
public:
    // Looks at the frame that just ran.
    void Observe();
    // {"games": [...]}, indented.
    std::string Text() const;

    struct Game {
        int score = 0;
        double seconds = 0.0;
        int livesLost = 0;
        int coins = 0;
        int weaponsPicked = 0;
        std::map<std::string, int> botsWrecked;
        std::map<std::string, int> patterns;
        std::vector<int> bands;
        int maxEntities = 0;
    };
    const std::vector<Game>& Games() const { return _games; }

private:
    void Begin();
    void Follow(Game& game);

    std::vector<Game> _games;
    bool _playing = false;
    int _coinsAtStart = 0;
    int _lastLife = 0;
    bool _wasArmed = false;
    std::vector<std::int32_t> _patternsAtStart;
    // The bots seen dead, so each death counts once.
    std::vector<engine::Ref<game::EnemyBot>> _dead;
};

} // namespace app
