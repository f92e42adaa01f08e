/*
 * Plays the game headless in fixed steps of 1/60 s from a given seed, and brings it to a state
 * where bots and weapons have both reached their limits. AutoplayRun resets the engine, gives
 * saves a new temporary folder, seeds the dice and loads the scene; BusyArena owns such a run,
 * raises the player's hit limit once and plays on, polling AtCaps. The engine and the game's
 * singletons are shared by the whole process, so keep one run alive at a time: creating or
 * destroying one resets the engine for all.
 */
#include "ArenaSupport.h"

#include "app/GameTypes.h"
#include "arena/PlayerBody.h"
#include "flow/WorldController.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Reflect.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Long enough for the directors to fill the arena: bots come one every few
// seconds, but the autopilot wins most fights, so on some runs of the dice the
// arena holds all of them at once only after many minutes of play.
constexpr int kMaxWarmUpFrames = 60 * 1200;

// Gets at a field by writing the whole component into a document through its reflected type and
// looking the name up there. A name that yields no integer gives 0, which AtCaps would take for a
// cap already met, so names must match the described fields.
int FieldOf(const game::WorldController& world, const char* name) {
    engine::DataDocument fields;
    engine::detail::WriteFields(game::WorldController::StaticType(),
                                static_cast<const engine::Component*>(&world), fields.Writer());
    const engine::DataNode value = fields.Root().Member(name);
    return static_cast<int>(value.Int64().value_or(0));
}

bool AtCaps() {
    const game::WorldController* world = game::WorldController::Instance();
    const game::PlayerBody* body = game::PlayerBody::Instance();
    if (world == nullptr || body == nullptr || !world->GamePlaying()) {
        return false;
    }
    const int weaponCap = FieldOf(*world, body->IsWeaponEquipped() ? "_maxNumOfWeaponsInPlayWhenPlayerHasWeapon"
                                                                   : "_maxNumOfWeaponsInPlay");
    return world->TotalNumOfBotsInPlay() >= FieldOf(*world, "_maxNumOfBotsInPlay") &&
           world->TotalNumOfWeaponsInPlay() >= weaponCap;
}

// The reverse of FieldOf: reads a one-field document into the live component.
void Toughen(game::PlayerBody& body) {
    engine::ReadContext context;
    context.file = "bench";
    const auto fields = engine::DataDocument::Parse(R"({"_maxNumHitsTaken": 1000000})", "bench");
    engine::detail::ReadFields(game::PlayerBody::StaticType(), static_cast<engine::Component*>(&body),
                               fields.Root(), context);
}

} // namespace

AutoplayRun::AutoplayRun(std::uint64_t seed, bool closeDisplay) {
    if (closeDisplay && engine::Display::IsOpen()) {
        engine::Display::Close();
    }
    // A function-local static, so the types are registered once however many runs the process
    // makes.
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
    engine::Assets::SetRoot(GAME_ASSETS);
    // mkdtemp replaces the X's in place, so it needs a writable string that outlives the call.
    std::string folder = (std::filesystem::temp_directory_path() / "bolt-brawl-bench-XXXXXX").string();
    engine::Application::SetPersistentDataPath(::mkdtemp(folder.data()));
    // Seeded before the scene loads, so that draws made during loading follow the seed too.
    engine::Random::Seed(seed);
    engine::SceneManager::LoadSceneNow("Game");
}

AutoplayRun::~AutoplayRun() {
    // The path is read before the reset and the folder removed after it. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    const std::filesystem::path folder = engine::Application::PersistentDataPath();
    engine::Engine::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void AutoplayRun::Frame() {
    _autopilot.Step(_elapsed);
    engine::Engine::Frame(kFrame, kFrame);
    _elapsed += kFrame;
}

BusyArena::BusyArena(bool closeDisplay) : _run(1, closeDisplay) {
    bool toughened = false;
    for (int frame = 0; frame < kMaxWarmUpFrames && !_ready; ++frame) {
        Frame();
        // Done once, on the first player body that appears.
        if (game::PlayerBody* body = game::PlayerBody::Instance(); !toughened && body != nullptr) {
            Toughen(*body);
            toughened = true;
        }
        // Asking the director for its caps goes through its fields: not every frame.
        _ready = frame > 600 && frame % 30 == 0 && AtCaps();
    }
    // Settled: lists, pools and scratch space have reached their size.
    for (int frame = 0; frame < 300; ++frame) {
        Frame();
    }
}

BusyArena::~BusyArena() = default;

int BusyArena::Bots() const {
    const game::WorldController* world = game::WorldController::Instance();
    return world != nullptr ? world->TotalNumOfBotsInPlay() : 0;
}

int BusyArena::Weapons() const {
    const game::WorldController* world = game::WorldController::Instance();
    return world != nullptr ? world->TotalNumOfWeaponsInPlay() : 0;
}

bool BusyArena::StillPlaying() const {
    const game::WorldController* world = game::WorldController::Instance();
    return world != nullptr && world->GamePlaying();
}

} // namespace bench
