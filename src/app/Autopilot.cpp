#include "Autopilot.h"

#include "arena/CurrencyBehaviour.h"
#include "arena/EnemyBot.h"
#include "arena/PlayerBody.h"
#include "arena/PlayerController.h"
#include "arena/TutorialMarker.h"
#include "arena/Weapon.h"
#include "flow/WorldController.h"
#include "input/InputController.h"
#include "save/SaveGameController.h"
#include "spawning/SpawnController.h"
#include "ui/UIController.h"

#include "engine/ads/Ads.h"
#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <string>

namespace app {

namespace {

using UIType = game::UIController::UIType;

// The autopilot's own finger, far from the ids of real touch devices.
constexpr SDL_TouchID kTouchDevice = 0xA070;
constexpr SDL_FingerID kFinger = 1;
// A screen is left alone this long after it comes to the front, so its
// entry animation has ended; a click that did not take is tried again.
constexpr double kScreenSettleSeconds = 1.0;
constexpr double kClickRetrySeconds = 2.0;
// How far the finger holds the knob out, as a share of its travel: well past
// the dead zone, well inside the tap radius.
constexpr float kDeflection = 0.8f;
// Coins this close are worth a detour from the hunt.
constexpr float kCoinReach = 4.0f;
// While the tutorial is up every bolt counts as if it lay next to the robot.
constexpr float kTutorialCoinPull = 1000.0f;
constexpr float kHazardReach = 1.7f;
constexpr float kBotReachWhenUnarmed = 2.2f;
// The interior's half size less a margin the robot keeps from the walls.
constexpr float kWallMarginX = 7.4f;
constexpr float kWallMarginY = 3.5f;
constexpr double kStuckSeconds = 1.5;
constexpr double kDetourSeconds = 0.7;

const char* const kHazardTags[] = {"Wall Blade",
                                   "Wall Spikes",
                                   "Top Left Corner Piece",
                                   "Top Right Corner Piece",
                                   "Bottom Left Corner Piece",
                                   "Bottom Right Corner Piece"};

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.y};
}

engine::Vector2 Normalised(engine::Vector2 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : engine::Vector2::Zero();
}

// The screen point at the centre of a UI object's rectangle (screen-space canvases).
bool CentreOf(const engine::SceneObject* object, engine::Vector2& centre) {
    const engine::RectTransform* rect = object != nullptr ? object->GetRectTransform() : nullptr;
    if (rect == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    return true;
}

// The button the autopilot presses on each screen: play on, or close what is in the way.
const char* ButtonFor(UIType screen, int gamesOver) {
    switch (screen) {
    case UIType::Privacy:
        return "UI/Canvas/Privacy/Landscape/Over Thirteen";
    case UIType::MainMenu:
        return "UI/Canvas/Main Menu/Panel/Play";
    case UIType::GameOver:
        // Every other game goes back through the main menu.
        return gamesOver % 2 == 0 ? "UI/Canvas/Game Over/Panel/Play Again" : "UI/Canvas/Game Over/Panel/Home";
    case UIType::Pause:
        return "UI/Canvas/Pause/Panel/Resume";
    case UIType::Info:
        return "UI/Canvas/Info/Panel/OK";
    case UIType::Confirm:
        return "UI/Canvas/Confirm/Panel/No";
    case UIType::Options:
        return "UI/Canvas/Options/Panel/Back";
    case UIType::Credits:
        return "UI/Canvas/Credits/Panel/Back";
    case UIType::Tutorial:
        return "UI/Canvas/Tutorial/Panel/Play";
    default:
        return nullptr;
    }
}

void Dispatch(SDL_Event& event) {
    engine::PlatformEvents::Dispatch(event);
}

} // namespace

Autopilot::Autopilot() {
    _hazards.reserve(32);
    _weapons.reserve(32);
    _coins.reserve(16);
    _bots.reserve(32);
    _tagged.reserve(32);
    _line.reserve(160);
}

void Autopilot::Step(double elapsedSeconds) {
    if (_mouseDown) {
        SDL_Event up{};
        up.type = SDL_MOUSEBUTTONUP;
        up.button.button = SDL_BUTTON_LEFT;
        up.button.state = SDL_RELEASED;
        up.button.x = static_cast<int>(std::lround(_mouseAt.x));
        up.button.y = static_cast<int>(std::lround(_mouseAt.y));
        Dispatch(up);
        _mouseDown = false;
    }
    Observe();
    if (CloseFullScreenAd()) {
        return;
    }
    PressButtons(elapsedSeconds);
    Steer(elapsedSeconds);
}

// A full-screen ad takes all input: like a player, wait for its close button and press it.
bool Autopilot::CloseFullScreenAd() {
    engine::ads::AdNetwork& network = engine::ads::Ads::Network();
    if (!network.FullScreenAdShowing()) {
        return false;
    }
    const auto* local = dynamic_cast<engine::ads::LocalAdNetwork*>(&network);
    const std::optional<engine::Vector2> close = local != nullptr ? local->CloseButtonPoint() : std::nullopt;
    if (close && !_mouseDown) {
        Lift();
        Click({close->x, static_cast<float>(engine::Screen::Height()) - close->y});
        engine::Log::Info("Autopilot: closed an ad");
    }
    return true;
}

// A line made in the kept text, from pieces and numbers: a log line in the
// middle of play allocates nothing.
Autopilot::Piece Autopilot::Number(int value) {
    Piece piece;
    piece.length = static_cast<std::uint8_t>(std::to_chars(piece.digits, piece.digits + sizeof piece.digits, value).ptr -
                                             piece.digits);
    return piece;
}

void Autopilot::Say(std::initializer_list<Piece> pieces) {
    _line.clear();
    for (const Piece& piece : pieces) {
        _line += piece.text.empty() ? std::string_view(piece.digits, piece.length) : piece.text;
    }
    engine::Log::Info(_line);
}

void Autopilot::Observe() {
    const game::WorldController* world = game::WorldController::Instance();
    const game::PlayerBody* body = game::PlayerBody::Instance();
    if (world == nullptr) {
        return;
    }
    const bool playing = world->CurrentGameState() == game::WorldController::GameStateType::GamePlaying;
    if (playing && !_wasPlaying) {
        _gamesStarted++;
        _hazardsCollected = false;
        Say({"Autopilot: game ", Number(_gamesStarted), " started"});
    }
    if (!playing && _wasPlaying &&
        world->CurrentGameState() == game::WorldController::GameStateType::GameOver) {
        _gamesOver++;
        const game::SaveGameController* save = game::SaveGameController::Instance();
        const int coins = save != nullptr ? save->SaveGameData().Coin : 0;
        const int score = save != nullptr ? save->SaveGameData().Score : 0;
        Say({"Autopilot: game ", Number(_gamesStarted), " over with score ", Number(score), ", coins ",
             Number(coins), ", weapons picked up ", Number(_weaponsPickedUp)});
    }
    _wasPlaying = playing;
    const bool armed = body != nullptr && body->IsWeaponEquipped();
    if (armed && !_wasArmed) {
        _weaponsPickedUp++;
        Say({"Autopilot: picked up a weapon (", Number(_weaponsPickedUp), " so far)"});
    }
    _wasArmed = armed;
}

void Autopilot::PressButtons(double now) {
    const game::UIController* ui = game::UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    const int screen = static_cast<int>(ui->ActiveUI());
    if (screen != _screen) {
        _screen = screen;
        _screenSince = now;
        _clicksOnScreen = 0;
    }
    const char* path = ButtonFor(ui->ActiveUI(), _gamesOver);
    if (path == nullptr || now - _screenSince < kScreenSettleSeconds ||
        (_lastClick >= 0.0 && now - _lastClick < kClickRetrySeconds && _clicksOnScreen > 0)) {
        return;
    }
    engine::SceneObject* button = engine::FindObjectByPath(path);
    if (ui->ActiveUI() == UIType::Privacy && (button == nullptr || !button->ActiveInHierarchy())) {
        button = engine::FindObjectByPath("UI/Canvas/Privacy/Portrait/Over Thirteen");
    }
    if (ui->ActiveUI() == UIType::Tutorial && (button == nullptr || !button->ActiveInHierarchy())) {
        // Not on the last page yet: on to the next one once it is there (a
        // page with a goal shows it only when the goal is met, by driving).
        button = engine::FindObjectByPath("UI/Canvas/Tutorial/Panel/Next");
        const engine::ui::Button* next = button != nullptr ? button->GetComponent<engine::ui::Button>() : nullptr;
        if (next == nullptr || !next->IsInteractable()) {
            return;
        }
    }
    engine::Vector2 centre;
    if (!CentreOf(button, centre)) {
        return;
    }
    Lift();
    Click(centre);
    _lastClick = now;
    _clicksOnScreen++;
}

void Autopilot::Click(engine::Vector2 screenPoint) {
    // SDL's mouse is in window pixels from the top-left.
    const engine::Vector2 window{screenPoint.x, static_cast<float>(engine::Screen::Height()) - screenPoint.y};
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<int>(std::lround(window.x));
    move.motion.y = static_cast<int>(std::lround(window.y));
    Dispatch(move);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.clicks = 1;
    down.button.x = move.motion.x;
    down.button.y = move.motion.y;
    Dispatch(down);
    _mouseAt = window;
    _mouseDown = true;
}

void Autopilot::GatherSpawned() {
    _weapons.clear();
    _coins.clear();
    _bots.clear();
    // Everything the directors put in the arena sits in the spawner's
    // container until a robot picks it up; a walk over the whole scene would
    // cost more than the rest of the frame.
    const game::SpawnController* spawner = game::SpawnController::Instance();
    const engine::Transform* container = spawner != nullptr ? spawner->SpawnedEntityContainer() : nullptr;
    if (container == nullptr) {
        return;
    }
    for (const engine::Transform* child : container->Children()) {
        const engine::SceneObject& object = child->Object();
        if (!object.ActiveSelf()) {
            continue;
        }
        if (auto* weapon = object.GetComponent<game::Weapon>()) {
            _weapons.push_back(weapon);
        } else if (auto* coin = object.GetComponent<game::CurrencyBehaviour>()) {
            _coins.push_back(coin);
        } else if (auto* bot = object.GetComponent<game::EnemyBot>()) {
            _bots.push_back(bot);
        }
    }
}

void Autopilot::CollectHazards() {
    _hazards.clear();
    for (const char* tag : kHazardTags) {
        engine::FindObjectsWithTag(tag, _tagged);
        for (const engine::SceneObject* object : _tagged) {
            _hazards.push_back(Flat(object->GetTransform().Position()));
        }
    }
    _hazardsCollected = true;
}

bool Autopilot::ChooseTarget(engine::Vector2 from, bool armed, engine::Vector2& target) {
    if (const game::TutorialMarker* marker = game::TutorialMarker::Showing()) {
        // The tutorial asks for the robot on its marker before anything else.
        target = Flat(marker->GetTransform().Position());
        return true;
    }
    float best = engine::Mathf::kInfinity;
    const auto consider = [&](engine::Vector2 at, float bias) {
        const float distance = engine::Vector2::Distance(from, at) + bias;
        if (distance < best) {
            best = distance;
            target = at;
        }
    };
    if (!armed) {
        for (engine::Component* component : _weapons) {
            const auto* weapon = static_cast<game::Weapon*>(component);
            const engine::SceneObject& object = weapon->Object();
            const engine::Collider2D* collider = weapon->Collider();
            if (object.CompareTag("Weapon") && collider != nullptr && collider->Enabled()) {
                consider(Flat(object.GetTransform().Position()), 0.0f);
            }
        }
        if (best < engine::Mathf::kInfinity) {
            return true;
        }
    }
    // The tutorial's bolt page waits for bolts, wherever they lie.
    const game::UIController* ui = game::UIController::Instance();
    const bool tutorial = ui != nullptr && ui->ActiveUI() == UIType::Tutorial;
    for (engine::Component* component : _coins) {
        const auto* coin = static_cast<game::CurrencyBehaviour*>(component);
        if (coin->IsCoinSpawned()) {
            consider(Flat(coin->GetTransform().Position()), tutorial ? -kTutorialCoinPull : armed ? 0.0f : -kCoinReach);
        }
    }
    if (best <= kCoinReach) {
        return true;
    }
    if (armed) {
        for (engine::Component* component : _bots) {
            const auto* bot = static_cast<game::EnemyBot*>(component);
            if (!bot->IsEnemyBotDead() && bot->IsArrivedInitialMovementPoint()) {
                // Bots count for a little more than a coin that is not close.
                consider(Flat(bot->GetTransform().Position()), -kCoinReach);
            }
        }
    }
    return best < engine::Mathf::kInfinity;
}

engine::Vector2 Autopilot::Avoidance(engine::Vector2 from, bool armed) const {
    engine::Vector2 push;
    for (const engine::Vector2 hazard : _hazards) {
        const engine::Vector2 away = from - hazard;
        const float distance = away.Magnitude();
        if (distance < kHazardReach && distance > 1e-4f) {
            push += away / distance * (2.5f * (kHazardReach - distance) / kHazardReach);
        }
    }
    if (from.x > kWallMarginX) {
        push.x -= from.x - kWallMarginX;
    } else if (from.x < -kWallMarginX) {
        push.x += -kWallMarginX - from.x;
    }
    if (from.y > kWallMarginY) {
        push.y -= from.y - kWallMarginY;
    } else if (from.y < -kWallMarginY) {
        push.y += -kWallMarginY - from.y;
    }
    if (!armed) {
        // Without a weapon the bots' weapons only hurt: give them room.
        for (const engine::Component* component : _bots) {
            const auto* bot = static_cast<const game::EnemyBot*>(component);
            const engine::Vector2 away = from - Flat(bot->GetTransform().Position());
            const float distance = away.Magnitude();
            if (distance < kBotReachWhenUnarmed && distance > 1e-4f) {
                push += away / distance * (1.5f * (kBotReachWhenUnarmed - distance) / kBotReachWhenUnarmed);
            }
        }
    }
    return push;
}

void Autopilot::Steer(double now) {
    const game::WorldController* world = game::WorldController::Instance();
    const game::PlayerController* player = game::PlayerController::Instance();
    const game::PlayerBody* body = game::PlayerBody::Instance();
    const game::InputController* input = game::InputController::Instance();
    const game::NimbrelJoystick* joystick = input != nullptr ? input->PrimaryJoystick() : nullptr;
    if (world == nullptr || player == nullptr || body == nullptr || joystick == nullptr ||
        !world->GamePlaying() || !player->IsArrivedInitialMovementPoint() || body->IsPlayerDead() ||
        _mouseDown || joystick->JoystickControllerRectTransform() == nullptr ||
        joystick->Configuration() == nullptr) {
        Lift();
        _progressSince = now;
        return;
    }
    if (!_hazardsCollected) {
        CollectHazards();
    }
    const engine::Vector2 at = Flat(player->PlayerTransform()->Position());
    const bool armed = body->IsWeaponEquipped();
    GatherSpawned();

    engine::Vector2 target;
    engine::Vector2 wanted;
    if (ChooseTarget(at, armed, target)) {
        wanted = Normalised(target - at);
    } else {
        // Nothing to go for: circle the middle of the arena.
        wanted = Normalised(engine::Vector2{-at.y, at.x} * 0.6f - at * 0.2f);
    }
    wanted = Normalised(wanted + Avoidance(at, armed));

    if (engine::Vector2::Distance(at, _progressFrom) > 0.4f) {
        _progressFrom = at;
        _progressSince = now;
    } else if (now - _progressSince > kStuckSeconds && now >= _detourUntil) {
        // Turned away from the way it could not go, alternately left and right.
        const float side = (_turns++ % 2 == 0) ? 1.0f : -1.0f;
        _detour = engine::Vector2{-wanted.y * side, wanted.x * side} - wanted * 0.5f;
        _detourUntil = now + kDetourSeconds;
        _progressSince = now;
    }
    if (now < _detourUntil) {
        wanted = Normalised(_detour);
    }
    if (wanted.SqrMagnitude() == 0.0f) {
        Lift();
        return;
    }
    const engine::Vector2 centre = Flat(joystick->JoystickControllerRectTransform()->Position());
    const float travel = joystick->Configuration()->KnobMovementRadiusInPixels;
    Touch(centre + wanted * (travel * kDeflection));
}

void Autopilot::Touch(engine::Vector2 screenPoint) {
    SDL_Event e{};
    e.type = _fingerDown ? SDL_FINGERMOTION : SDL_FINGERDOWN;
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = kFinger;
    e.tfinger.x = screenPoint.x / static_cast<float>(engine::Screen::Width());
    e.tfinger.y = 1.0f - screenPoint.y / static_cast<float>(engine::Screen::Height());
    e.tfinger.pressure = 1.0f;
    Dispatch(e);
    _fingerDown = true;
    _fingerAt = screenPoint;
}

void Autopilot::Lift() {
    if (!_fingerDown) {
        return;
    }
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = kFinger;
    // Lifted where it was: an ended touch still counts for one more frame.
    e.tfinger.x = _fingerAt.x / static_cast<float>(engine::Screen::Width());
    e.tfinger.y = 1.0f - _fingerAt.y / static_cast<float>(engine::Screen::Height());
    Dispatch(e);
    _fingerDown = false;
}

} // namespace app
