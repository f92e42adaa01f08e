/*
 * Serves the catalogue's ads offline, from the request to the closing event. LocalAdNetwork is a
 * thin front for a shared Core, which owns the request log, the queue of pending completions, the
 * full-screen ad on screen and the list of banners. Banners and full-screen ads hold the Core
 * weakly, so they may outlive the network and then do nothing. Every answer goes through
 * Core::Post and is delivered by Tick in a later step, never from inside the call that asked. Each
 * frame Tick advances the clock, the event filter takes input meant for ads, and two render layers
 * draw.
 */
#include "engine/ads/LocalAdNetwork.h"

#include "engine/ads/internal/LocalAdArt.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine::ads {

using local::Creative;
using local::Slot;

namespace {

constexpr float kCloseButtonSize = 40.0f; // density-independent pixels
constexpr float kCloseButtonMargin = 16.0f;

const char* SlotName(Slot slot) {
    switch (slot) {
    case Slot::Banner:
        return "banner";
    case Slot::Interstitial:
        return "interstitial";
    case Slot::Rewarded:
        return "rewarded";
    }
    return "";
}

// Runs from 0 to 1 but shoots past the end before settling: 0 gives 0, 0.5 gives about 1.09 and 1
// gives 1. Input outside 0 to 1 is clamped, so the value stays at 1 after the animation's end.
float EaseOutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    constexpr float s = 1.70158f;
    return 1.0f + t * t * ((s + 1.0f) * t + s);
}

struct FrameSize {
    int width = 0;
    int height = 0;
};

// Raster pixels of the render target, or 0 by 0 when there is no renderer.
FrameSize OutputSize() {
    FrameSize size;
    if (Display::Renderer() != nullptr) {
        SDL_GetRendererOutputSize(Display::Renderer(), &size.width, &size.height);
    }
    return size;
}

} // namespace

class LocalFullScreenAd;
class LocalBanner;

// The state behind the network. It is held by shared_ptr because Tick must be able to keep it
// alive while completions run, and ads and banners need a weak reference that tells them when the
// network is gone.
class LocalAdNetwork::Core final : public std::enable_shared_from_this<Core> {
public:
    Core() {
        // The engine is given the addresses of this object's own members and the filter captures
        // `this`. Hence the object can't be copied, and the destructor has to take back all four
        // registrations.
        Engine::AddSystem(SystemPhase::EarlyFrame, 60, &_tick);
        Engine::AddSystem(SystemPhase::Render, 150, &_bannerLayer);
        Engine::AddSystem(SystemPhase::Render, 300, &_fullScreenLayer);
        _filter = PlatformEvents::AddFilter([this](const SDL_Event& event) { return Filter(event); });
        // Requests come once or twice a game: their records and log line keep
        // their room.
        requests.reserve(64);
        _pending.reserve(16);
        _line.reserve(256);
    }
    ~Core() {
        PlatformEvents::RemoveFilter(_filter);
        Engine::RemoveSystem(&_tick);
        Engine::RemoveSystem(&_bannerLayer);
        Engine::RemoveSystem(&_fullScreenLayer);
    }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Completions come in a later frame, after `delay` seconds of real time.
    void Post(float delay, std::function<void()> call) { _pending.push_back({delay, std::move(call)}); }

    // Answers one request: picks the creative, records the request and logs it. `failures` is one
    // of the test mode's counters; while it is above zero it goes down by one and the result is
    // null, which the caller must report as a failed load. With a counter of 2 the next two
    // requests fail and the third is filled.
    const Creative* Request(Slot slot, const std::string& unitId, int& failures) {
        const bool fail = failures > 0;
        if (fail) {
            failures--;
        }
        // A failed request doesn't use up a turn, so the rotation goes on where it stopped.
        const Creative* creative = fail ? nullptr : &local::Choose(slot, configuration, _turns[static_cast<int>(slot)]);
        // The configuration is copied, so the record shows what applied at this request even if it
        // is changed later.
        requests.push_back({SlotName(slot), unitId, configuration, creative != nullptr ? creative->id : ""});
        _line.assign("LocalAdNetwork: ");
        _line += SlotName(slot);
        _line += " request for unit '";
        _line += unitId;
        _line += "' (";
        AppendDescription(_line, configuration);
        _line += "): ";
        if (creative != nullptr) {
            _line += '\'';
            _line += creative->id;
            _line += '\'';
        } else {
            _line += "made to fail";
        }
        Log::Info(_line);
        return creative;
    }

    void Begin(std::shared_ptr<LocalFullScreenAd> ad, std::function<void(const Reward&)> onReward);
    void Close();
    bool Showing() const { return _showing != nullptr; }
    float ShowingSeconds() const { return _seconds; }
    bool CloseAvailable() const;
    // The close button in frame pixels.
    SDL_FRect CloseButton() const {
        const float scale = Ads::BannerScale();
        const FrameSize frame = OutputSize();
        const float size = kCloseButtonSize * scale;
        // On a frame 1280 wide at scale 1 the button is at 1224, 16 and 40 pixels wide; at 2560
        // and scale 2 it is at 2448, 32 and 80 wide. Drawing and hit tests both use this
        // rectangle.
        return {frame.width - (kCloseButtonMargin * scale) - size, kCloseButtonMargin * scale, size, size};
    }

    // The pointer is not owned: a banner adds itself when built and must remove itself before it
    // dies, since drawing and hit tests go through this list.
    void AddBanner(LocalBanner* banner) { _banners.push_back(banner); }
    void RemoveBanner(LocalBanner* banner) { std::erase(_banners, banner); }
    int VisibleBanners() const;

    LocalAdNetwork::TestMode test;
    std::vector<LocalAdNetwork::Request> requests;
    RequestConfiguration configuration;

private:
    // Lets one Core register several systems: each Layer is a System that forwards its Run to one
    // member function of the Core.
    struct Layer final : System {
        explicit Layer(void (Core::*run)(), Core* core) : run(run), core(core) {}
        void Run(SystemPhase) override { (core->*run)(); }
        void (Core::*run)();
        Core* core;
    };
    struct Pending {
        // Seconds still to wait; Tick takes each frame's time off and delivers at zero or below.
        float remaining;
        std::function<void()> call;
    };

    void Tick();
    void DrawBanners();
    void DrawFullScreen();
    void DrawInterstitial(SDL_Renderer* renderer, const SDL_FRect& area);
    void DrawRewarded(SDL_Renderer* renderer, const SDL_FRect& area);
    void DrawCloseOrWait(SDL_Renderer* renderer);
    bool Filter(const SDL_Event& event);
    bool OnCloseButton(float pixelX, float pixelY) const {
        const SDL_FRect button = CloseButton();
        return pixelX >= button.x && pixelX < button.x + button.w && pixelY >= button.y && pixelY < button.y + button.h;
    }
    bool OnBanner(float pixelX, float pixelY) const;
    const Sprite* Text(const std::string& text, int pixelSize, bool bold, std::uint32_t colour);

    Layer _tick{&Core::Tick, this};
    Layer _bannerLayer{&Core::DrawBanners, this};
    Layer _fullScreenLayer{&Core::DrawFullScreen, this};
    int _filter = 0;
    std::vector<Pending> _pending;
    std::string _line;
    // One rotation count per slot, indexed by the slot's enum value, so the values must stay
    // within 0 to 2.
    int _turns[3] = {};
    std::vector<LocalBanner*> _banners;

    // Null when no full-screen ad is up. Holding the ad here keeps it alive while on screen even
    // if the game lets go of it.
    std::shared_ptr<LocalFullScreenAd> _showing;
    std::function<void(const Reward&)> _onReward;
    // Real time since the ad opened. It decides when the reward is earned and when an interstitial
    // may close, and it drives the clip's animation.
    float _seconds = 0.0f;
    bool _rewardEarned = false;
    // The current press began on the close button; closing needs the release there too.
    bool _closePressed = false;
    // Presses taken by an ad: their releases are taken too.
    std::set<std::int64_t> _takenPresses;

    // Pictures of the ad on screen, made for the frame size they were drawn at.
    int _pictureHeight = 0;
    std::map<std::string, std::unique_ptr<Sprite>> _pictures;
    // Keyed by text, size, weight and colour, so unlike `_pictures` it needn't be emptied when the
    // ad or the frame size changes.
    std::map<std::string, std::unique_ptr<Sprite>> _texts;
};

// One loaded ad, which the game holds by shared_ptr. Its queued events capture that pointer, so
// the ad lives until they are delivered, and they read the handlers only then: a handler set right
// after Show is still called.
class LocalFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    // Moves one way only: Loaded to Showing to Used, or straight to Used when the test mode fails
    // the opening.
    enum class State { Loaded, Showing, Used };

    LocalFullScreenAd(std::weak_ptr<LocalAdNetwork::Core> core, AdFormat format, const Creative& creative)
        : _core(std::move(core)), _format(format), _creative(creative) {}

    AdFormat Format() const override { return _format; }
    const Creative& GetCreative() const { return _creative; }
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

    bool CanShow() const override {
        const auto core = _core.lock();
        return core != nullptr && _state == State::Loaded && !core->Showing();
    }

    // Opens the ad or queues a failure; the outcome is told through the events, not by a return
    // value. When the network is gone it does nothing and no event follows.
    void Show(std::function<void(const Reward&)> onReward) override {
        const auto core = _core.lock();
        if (core == nullptr) {
            return;
        }
        auto self = shared_from_this();
        if (!CanShow()) {
            // The state is left as it was, so an ad refused because another is on screen can be
            // shown once that one has closed.
            core->Post(0.0f, [self] {
                if (self->onFailedToOpen) {
                    self->onFailedToOpen({1, "The ad was shown already or another ad is on screen."});
                }
            });
            return;
        }
        if (core->test.failShows > 0) {
            core->test.failShows--;
            // A failed opening uses the ad up, so CanShow is false from here on.
            _state = State::Used;
            core->Post(0.0f, [self] {
                if (self->onFailedToOpen) {
                    self->onFailedToOpen({2, "The local network was told to fail this opening."});
                }
            });
            return;
        }
        // The state and Core::Begin change at once, so a second Show in the same frame is refused;
        // only the onOpened event waits for Tick.
        _state = State::Showing;
        core->Begin(self, std::move(onReward));
        core->Post(0.0f, [self] {
            if (self->onOpened) {
                self->onOpened();
            }
        });
    }

private:
    std::weak_ptr<LocalAdNetwork::Core> _core;
    AdFormat _format;
    const Creative& _creative;
    State _state = State::Loaded;
};

// A banner drawn by the Core. Loading and showing are independent: Show and Hide only set a wish,
// Load brings a creative, and the banner is visible when it has both. It can be loaded again, and
// the old creative stays up until the new one arrives or if the new load fails.
class LocalBanner final : public BannerView {
public:
    LocalBanner(std::weak_ptr<LocalAdNetwork::Core> core, std::string unitId, AdSize size, BannerPosition position)
        : _core(std::move(core)), _unitId(std::move(unitId)), _size(size), _position(position) {
        if (const auto core = _core.lock()) {
            core->AddBanner(this);
        }
    }
    // Destroy takes the raw pointer out of the Core's list before the memory goes.
    ~LocalBanner() override { Destroy(); }

    void Load() override {
        const auto core = _core.lock();
        if (core == nullptr || _destroyed) {
            return;
        }
        // The creative is chosen now, under the configuration of this moment; only its delivery
        // waits for the load delay.
        const Creative* creative = core->Request(Slot::Banner, _unitId, core->test.failBannerLoads);
        // The queued call captures a bare `this`, and the banner may be gone by the time it runs.
        // The weak pointer expires as soon as Destroy drops `_alive`, and the call then returns
        // before it touches the object.
        std::weak_ptr<bool> alive = _alive;
        core->Post(core->test.loadDelay, [this, alive, creative] {
            if (alive.expired()) {
                return;
            }
            if (creative == nullptr) {
                if (onFailedToLoad) {
                    onFailedToLoad({3, "No fill: the local network was told to fail this load."});
                }
                return;
            }
            _creative = creative;
            // The old picture shows the previous creative; dropping it makes the next Draw build a
            // new one.
            _picture.reset();
            if (onLoaded) {
                onLoaded();
            }
        });
    }
    void Show() override { _wanted = true; }
    void Hide() override { _wanted = false; }
    void Destroy() override {
        if (_destroyed) {
            return;
        }
        // Set first and checked above, so calling Destroy and then deleting the banner does the
        // work once.
        _destroyed = true;
        _alive.reset();
        if (const auto core = _core.lock()) {
            core->RemoveBanner(this);
        }
    }
    bool IsLoaded() const override { return _creative != nullptr; }
    bool IsVisible() const override { return _wanted && _creative != nullptr && !_destroyed; }

    // Where it sits in the frame, in pixels.
    SDL_FRect Area() const {
        const float scale = Ads::BannerScale();
        const FrameSize frame = OutputSize();
        // The size is in density-independent pixels and the frame in raster ones. A 320 by 50
        // banner at the bottom right of a 1280 by 720 frame sits at 960, 670; at scale 2 on 2560
        // by 1440 it is 640 by 100 at 1920, 1340.
        const float w = _size.width * scale;
        const float h = _size.height * scale;
        // Starts out centred on both axes, so each position below changes only the axes it pins to
        // an edge.
        float x = (frame.width - w) / 2.0f;
        float y = (frame.height - h) / 2.0f;
        switch (_position) {
        case BannerPosition::Top:
            y = 0;
            break;
        case BannerPosition::Bottom:
            y = frame.height - h;
            break;
        case BannerPosition::TopLeft:
            x = y = 0;
            break;
        case BannerPosition::TopRight:
            x = frame.width - w;
            y = 0;
            break;
        case BannerPosition::BottomLeft:
            x = 0;
            y = frame.height - h;
            break;
        case BannerPosition::BottomRight:
            x = frame.width - w;
            y = frame.height - h;
            break;
        case BannerPosition::Center:
            break;
        }
        return {x, y, w, h};
    }

    void Draw(SDL_Renderer* renderer) {
        const SDL_FRect area = Area();
        const int w = static_cast<int>(std::lround(area.w));
        const int h = static_cast<int>(std::lround(area.h));
        // The picture is kept between frames and made again only when its pixel size no longer
        // fits, for example after the display scale changed. Draw needs a loaded creative;
        // DrawBanners makes sure of that by asking IsVisible first.
        if (_picture == nullptr || _picture->PixelWidth() != w || _picture->PixelHeight() != h) {
            _picture = local::BannerPicture(*_creative, w, h, Ads::BannerScale());
        }
        local::Draw(renderer, _picture.get(), area.x, area.y, area.w, area.h);
    }

private:
    std::weak_ptr<LocalAdNetwork::Core> _core;
    std::string _unitId;
    AdSize _size;
    BannerPosition _position;
    const Creative* _creative = nullptr;
    std::unique_ptr<Sprite> _picture;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _wanted = false;
    bool _destroyed = false;
};

// ---- Core ------------------------------------------------------------------------------------------

void LocalAdNetwork::Core::Begin(std::shared_ptr<LocalFullScreenAd> ad, std::function<void(const Reward&)> onReward) {
    // Called by LocalFullScreenAd::Show after CanShow has ruled out another ad on screen.
    // Everything that belongs to the previous ad is reset here: the clock, the reward, the press
    // on the close button and the pictures, whose keys such as "art" are the same for every ad.
    _showing = std::move(ad);
    _onReward = std::move(onReward);
    _seconds = 0.0f;
    _rewardEarned = false;
    _closePressed = false;
    _pictures.clear();
    _pictureHeight = 0;
}

void LocalAdNetwork::Core::Close() {
    // Makes a second call harmless: onClosed is queued once per ad.
    if (_showing == nullptr) {
        return;
    }
    // The ad is moved out and kept by the queued event, so Showing() is false at once and another
    // ad may open even before onClosed is delivered.
    auto ad = std::move(_showing);
    _showing = nullptr;
    // A rewarded ad closed before the clip's end gives no reward. One already earned has its own
    // copy of the callback in the queue and still arrives.
    _onReward = nullptr;
    _pictures.clear();
    ad->SetState(LocalFullScreenAd::State::Used);
    Post(0.0f, [ad] {
        if (ad->onClosed) {
            ad->onClosed();
        }
    });
}

bool LocalAdNetwork::Core::CloseAvailable() const {
    if (_showing == nullptr) {
        return false;
    }
    // A rewarded ad can be closed from the start, at the price of the reward; an interstitial only
    // after its delay.
    return _showing->Format() == AdFormat::Rewarded || _seconds >= LocalAdNetwork::kInterstitialCloseDelay;
}

int LocalAdNetwork::Core::VisibleBanners() const {
    return static_cast<int>(std::count_if(_banners.begin(), _banners.end(), [](const LocalBanner* b) { return b->IsVisible(); }));
}

bool LocalAdNetwork::Core::OnBanner(float pixelX, float pixelY) const {
    for (const LocalBanner* banner : _banners) {
        if (!banner->IsVisible()) {
            continue;
        }
        const SDL_FRect area = banner->Area();
        // The left and top edges count as inside, the right and bottom ones don't: a banner at x
        // 960 and 320 wide takes 960 up to, but not including, 1280.
        if (pixelX >= area.x && pixelX < area.x + area.w && pixelY >= area.y && pixelY < area.y + area.h) {
            return true;
        }
    }
    return false;
}

// Advances the ad's clock first and then delivers what is due, so a reward earned in this frame,
// queued with no delay, goes out in the same Tick. Time is unscaled, so ads go on while the game
// is paused or slowed.
void LocalAdNetwork::Core::Tick() {
    // Keep this alive: a completion may replace the network.
    const auto self = shared_from_this();
    const float delta = Time::UnscaledDeltaTime();
    if (_showing != nullptr) {
        _seconds += delta;
        if (_showing->Format() == AdFormat::Rewarded && !_rewardEarned && _seconds >= LocalAdNetwork::kRewardedClipSeconds) {
            // Set even when there is no callback, since the clip's label reads it too; it also
            // keeps the reward to one per showing.
            _rewardEarned = true;
            if (auto onReward = _onReward) {
                Post(0.0f, [onReward] { onReward({"bolts", LocalAdNetwork::kNetworkRewardAmount}); });
            }
        }
    }
    // Due calls are moved out before any of them runs, because a call may Post again and grow
    // `_pending` under the loop. What it posts waits for the next Tick, even with no delay. With a
    // delay of 0.5 and frames of 0.2 seconds, 0.3, 0.1 and -0.1 are left, so the call runs in the
    // third Tick.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        it->remaining -= delta;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& entry : due) {
        // Each call has its own try, so one that throws is logged and the others due in this frame
        // still run.
        try {
            entry.call();
        } catch (const std::exception& exception) {
            Log::Exception(exception, "ad network event");
        }
    }
}

// ---- Input -------------------------------------------------------------------------------------------

bool LocalAdNetwork::Core::Filter(const SDL_Event& event) {
    // Mouse positions come in window points and need the scale to become frame pixels; finger
    // positions run from 0 to 1 and are multiplied by the frame size instead.
    const float scale = Ads::BannerScale();
    const FrameSize frame = OutputSize();
    // All kinds of press share one set, so each gets its own range: mouse button 1 is 1, while
    // controller button 1 is 3 * 2^40 + 1.
    const auto mouseKey = [](int button) { return static_cast<std::int64_t>(button); };
    const auto fingerKey = [](SDL_FingerID finger) { return (static_cast<std::int64_t>(1) << 40) + finger; };
    const auto keyKey = [](SDL_Keycode key) { return (static_cast<std::int64_t>(2) << 40) + key; };
    const auto padKey = [](int button) { return (static_cast<std::int64_t>(3) << 40) + button; };
    // True only if the matching press was taken, and it forgets the press, so the game sees either
    // both halves of a click or neither.
    const auto releaseTaken = [this](std::int64_t key) { return _takenPresses.erase(key) > 0; };

    if (_showing == nullptr) {
        // Only presses on a banner are taken, so the game under it never sees them.
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (OnBanner(event.button.x * scale, event.button.y * scale)) {
                _takenPresses.insert(mouseKey(event.button.button));
                return true;
            }
            return false;
        case SDL_FINGERDOWN:
            if (OnBanner(event.tfinger.x * frame.width, event.tfinger.y * frame.height)) {
                _takenPresses.insert(fingerKey(event.tfinger.fingerId));
                return true;
            }
            return false;
        // Releases are checked even with no ad up: the press may have been taken by a full-screen
        // ad that has closed since, as when Escape closes it on key down.
        case SDL_MOUSEBUTTONUP:
            return releaseTaken(mouseKey(event.button.button));
        case SDL_FINGERUP:
            return releaseTaken(fingerKey(event.tfinger.fingerId));
        case SDL_KEYUP:
            return releaseTaken(keyKey(event.key.keysym.sym));
        case SDL_CONTROLLERBUTTONUP:
            return releaseTaken(padKey(event.cbutton.button));
        default:
            return false;
        }
    }

    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        _takenPresses.insert(mouseKey(event.button.button));
        // A press with another button, away from the close button or before closing is allowed
        // clears the flag, so dragging onto the button later doesn't close the ad.
        _closePressed = event.button.button == SDL_BUTTON_LEFT && CloseAvailable() &&
                        OnCloseButton(event.button.x * scale, event.button.y * scale);
        return true;
    case SDL_FINGERDOWN:
        _takenPresses.insert(fingerKey(event.tfinger.fingerId));
        _closePressed = CloseAvailable() && OnCloseButton(event.tfinger.x * frame.width, event.tfinger.y * frame.height);
        return true;
    case SDL_MOUSEBUTTONUP:
        // The release must be on the button too, so a player can slide off it to change their
        // mind. After Close the release is still looked up below and kept from the game.
        if (_closePressed && OnCloseButton(event.button.x * scale, event.button.y * scale)) {
            Close();
        }
        _closePressed = false;
        // A release of a press made before the ad opened belongs to the game.
        return releaseTaken(mouseKey(event.button.button));
    case SDL_FINGERUP:
        if (_closePressed && OnCloseButton(event.tfinger.x * frame.width, event.tfinger.y * frame.height)) {
            Close();
        }
        _closePressed = false;
        return releaseTaken(fingerKey(event.tfinger.fingerId));
    case SDL_KEYDOWN:
        _takenPresses.insert(keyKey(event.key.keysym.sym));
        // Repeats are ignored, so a key held down since before the ad opened doesn't close it. The
        // key is taken from the game whether or not closing is allowed yet.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && event.key.repeat == 0 &&
            CloseAvailable()) {
            Close();
        }
        return true;
    case SDL_KEYUP:
        return releaseTaken(keyKey(event.key.keysym.sym));
    case SDL_CONTROLLERBUTTONDOWN:
        _takenPresses.insert(padKey(event.cbutton.button));
        return true;
    case SDL_CONTROLLERBUTTONUP:
        return releaseTaken(padKey(event.cbutton.button));
    // These have no press and release to pair, so they are simply withheld while the ad is up.
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_TEXTINPUT:
        return true;
    // Everything else, such as window and quit events, passes through.
    default:
        return false;
    }
}

// ---- Drawing -----------------------------------------------------------------------------------------

const Sprite* LocalAdNetwork::Core::Text(const std::string& text, int pixelSize, bool bold, std::uint32_t colour) {
    const std::string key = text + "|" + std::to_string(pixelSize) + (bold ? "b" : "") + std::to_string(colour);
    // Returns a cached picture, or makes it on first use. The pointer belongs to the cache and may
    // die at the next call to Text, which can empty it, so draw with it before asking for another.
    // Null when the text can't be rendered.
    auto& picture = _texts[key];
    if (picture == nullptr) {
        // Countdown labels add a new entry each second, so the cache is emptied once it would hold
        // more than 64. That destroys the entry `picture` refers to, so the call starts over; the
        // cache is then empty and it can't recurse again.
        if (_texts.size() > 64) {
            _texts.clear();
            return Text(text, pixelSize, bold, colour);
        }
        picture = local::TextPicture(text, pixelSize, bold, colour);
    }
    return picture.get();
}

void LocalAdNetwork::Core::DrawBanners() {
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr) {
        return;
    }
    for (LocalBanner* banner : _banners) {
        if (banner->IsVisible()) {
            banner->Draw(renderer);
        }
    }
}

void LocalAdNetwork::Core::DrawFullScreen() {
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr || _showing == nullptr) {
        return;
    }
    const FrameSize frame = OutputSize();
    // The art is 16:9, fitted inside the frame; the bands around it are dark.
    const float width = std::min(static_cast<float>(frame.width), frame.height * 16.0f / 9.0f);
    // A 1600 by 720 frame gives art of 1280 by 720 with 160 pixels on each side; 1024 by 768 gives
    // 1024 by 576 with bands of 96 above and below.
    const float height = width * 9.0f / 16.0f;
    const SDL_FRect area{(frame.width - width) / 2.0f, (frame.height - height) / 2.0f, width, height};
    // The shape is fixed at 16:9, so the height alone tells whether the art still fits; on a
    // change it is all made again.
    if (_pictureHeight != static_cast<int>(height)) {
        _pictures.clear();
        _pictureHeight = static_cast<int>(height);
    }
    // Covers the whole frame, so the game doesn't show through the bands.
    local::FillRect(renderer, 0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height), 0x0a0f18);
    if (_showing->Format() == AdFormat::Interstitial) {
        DrawInterstitial(renderer, area);
    } else {
        DrawRewarded(renderer, area);
    }
    const float scale = Ads::BannerScale();
    const Sprite* badge = Text("Ad", static_cast<int>(13 * scale), true, 0x222222);
    if (badge != nullptr) {
        const float padding = 6 * scale;
        // The box is sized from the rendered text, with 6 scaled pixels at either side and one
        // pixel above and below.
        local::FillRect(renderer, 16 * scale, 16 * scale, badge->PixelWidth() + 2 * padding, badge->PixelHeight() + 2,
                        0xffd23f);
        local::Draw(renderer, badge, 16 * scale + padding, 16 * scale + 1, static_cast<float>(badge->PixelWidth()),
                    static_cast<float>(badge->PixelHeight()));
    }
    DrawCloseOrWait(renderer);
}

void LocalAdNetwork::Core::DrawInterstitial(SDL_Renderer* renderer, const SDL_FRect& area) {
    auto& picture = _pictures["art"];
    if (picture == nullptr) {
        // Made on the first frame of the ad and kept until the ad or the frame size changes, as
        // loading the SVG and its text each frame would be slow.
        picture = local::FullScreenPicture(_showing->GetCreative(), static_cast<int>(area.w), static_cast<int>(area.h),
                                           Ads::BannerScale());
    }
    local::Draw(renderer, picture.get(), area.x, area.y, area.w, area.h);
}

void LocalAdNetwork::Core::DrawRewarded(SDL_Renderer* renderer, const SDL_FRect& area) {
    const Creative& creative = _showing->GetCreative();
    // Positions and sizes below are in design units times `u`: in an area 1080 high, u is 1.5 and
    // the robot is 360 pixels wide. The whole clip is a function of the seconds shown, so no
    // animation state is kept between frames.
    const float u = area.h / 720.0f; // one unit of the 1280 × 720 design
    const float t = _seconds;
    const float length = LocalAdNetwork::kRewardedClipSeconds;
    // Loads a piece of art on first use under its key; both wheels share one picture.
    const auto picture = [&](const char* key, const char* file, float w, float h) {
        auto& entry = _pictures[key];
        if (entry == nullptr) {
            entry = local::ArtPicture(file, static_cast<int>(w * u), static_cast<int>(h * u));
        }
        return entry.get();
    };
    local::Draw(renderer, picture("backdrop", creative.art, 1280, 720), area.x, area.y, area.w, area.h);

    // The robot drives in and settles, bobbing on its wheels.
    const float arrive = 1.0f - std::pow(1.0f - std::clamp(t / 2.6f, 0.0f, 1.0f), 3.0f);
    // Starts at -280, which puts the 240-wide robot fully left of the art, and ends at 280. The
    // easing is fast first and slow last: at 1.3 seconds it has done 0.875 of the way and stands
    // at 210.
    const float robotX = area.x + (-280.0f + arrive * 560.0f) * u;
    const float robotY = area.y + (380.0f + std::sin(t * 12.0f) * 3.0f) * u;
    const double spin = (1.0 - std::min(1.0f, t / 2.6f) * 0.85) * t * 540.0;
    local::Draw(renderer, picture("robot", "clip-robot.svg", 240, 170), robotX, robotY, 240 * u, 170 * u);
    for (const float wheel : {30.0f, 130.0f}) {
        local::Draw(renderer, picture("wheel", "clip-wheel.svg", 80, 80), robotX + wheel * u, robotY + 120 * u,
                    80 * u, 80 * u, spin);
    }

    // The can pops in beside it.
    if (t > 2.2f) {
        // Grows over 0.7 seconds and briefly past full size: at 2.55 seconds the factor is about
        // 1.09, so the can is some 217 by 348 units. Half the size is taken off the position so
        // that it grows around its centre.
        const float pop = EaseOutBack((t - 2.2f) / 0.7f);
        const float w = 200 * u * pop;
        const float h = 320 * u * pop;
        local::Draw(renderer, picture("can", "clip-can.svg", 200, 320), area.x + 940 * u - w / 2,
                    area.y + 360 * u - h / 2, w, h, std::sin(t * 3.0f) * 6.0);
    }
    if (t > 3.0f) {
        // The words fade in over half a second: at 3.25 seconds they are half transparent.
        const float fade = std::clamp((t - 3.0f) / 0.5f, 0.0f, 1.0f);
        if (const Sprite* headline = Text(creative.headline, static_cast<int>(84 * u), true, creative.accentColour)) {
            local::Draw(renderer, headline, area.x + 420 * u - headline->PixelWidth() / 2.0f, area.y + 170 * u,
                        static_cast<float>(headline->PixelWidth()), static_cast<float>(headline->PixelHeight()), 0.0,
                        fade);
        }
        if (const Sprite* tagline = Text(creative.tagline, static_cast<int>(36 * u), false, creative.textColour)) {
            local::Draw(renderer, tagline, area.x + 420 * u - tagline->PixelWidth() / 2.0f, area.y + 280 * u,
                        static_cast<float>(tagline->PixelWidth()), static_cast<float>(tagline->PixelHeight()), 0.0,
                        fade);
        }
    }

    // Progress along the bottom, and what is left of the clip.
    const float done = std::clamp(t / length, 0.0f, 1.0f);
    local::FillRect(renderer, area.x, area.y + area.h - 12 * u, area.w, 12 * u, 0x000000, 0.5f);
    local::FillRect(renderer, area.x, area.y + area.h - 12 * u, area.w * done, 12 * u, creative.accentColour);
    const float scale = Ads::BannerScale();
    // Rounded up, so 2.3 seconds left read as 3 and the count never shows 0: at the clip's end
    // Tick has set `_rewardEarned` and the label changes.
    const std::string status = _rewardEarned ? "Reward earned!"
                                             : "Reward in " + std::to_string(static_cast<int>(std::ceil(length - t)));
    if (const Sprite* line = Text(status, static_cast<int>(18 * scale), true, 0xffffff)) {
        const float x = 16 * scale;
        const float y = 16 * scale + 34 * scale;
        local::FillRect(renderer, x, y, line->PixelWidth() + 16 * scale, line->PixelHeight() + 8 * scale, 0x000000,
                        0.6f);
        local::Draw(renderer, line, x + 8 * scale, y + 4 * scale, static_cast<float>(line->PixelWidth()),
                    static_cast<float>(line->PixelHeight()));
    }
}

// Draws the close button, or the wait in its place. Rewarded ads can be closed at once, so only an
// interstitial gets to the countdown; it is reached before the delay is over, so the number is at
// least 1.
void LocalAdNetwork::Core::DrawCloseOrWait(SDL_Renderer* renderer) {
    const SDL_FRect button = CloseButton();
    if (CloseAvailable()) {
        auto& picture = _pictures["close"];
        if (picture == nullptr) {
            picture = local::ArtPicture("close.svg", static_cast<int>(button.w), static_cast<int>(button.h));
        }
        local::Draw(renderer, picture.get(), button.x, button.y, button.w, button.h);
        return;
    }
    // Before the close button, the seconds until it comes.
    const int left = static_cast<int>(std::ceil(LocalAdNetwork::kInterstitialCloseDelay - _seconds));
    local::FillRect(renderer, button.x, button.y, button.w, button.h, 0x000000, 0.55f);
    if (const Sprite* number = Text(std::to_string(left), static_cast<int>(button.h * 0.55f), true, 0xffffff)) {
        local::Draw(renderer, number, button.x + (button.w - number->PixelWidth()) / 2,
                    button.y + (button.h - number->PixelHeight()) / 2, static_cast<float>(number->PixelWidth()),
                    static_cast<float>(number->PixelHeight()));
    }
}

// ---- LocalAdNetwork ----------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork() : _core(std::make_shared<Core>()) {}
LocalAdNetwork::~LocalAdNetwork() = default;

LocalAdNetwork::TestMode& LocalAdNetwork::Test() { return _core->test; }
// The reference is to the live list, which grows with each request and goes away with the network.
const std::vector<LocalAdNetwork::Request>& LocalAdNetwork::Requests() const { return _core->requests; }

// The button's centre in window points, the unit of SDL mouse events, so a test can click there.
// The scale cancels out: a 1280-point window gives 1244, 36 at scale 1 and at scale 2. Empty while
// nothing can be closed.
std::optional<Vector2> LocalAdNetwork::CloseButtonPoint() const {
    if (!_core->CloseAvailable()) {
        return std::nullopt;
    }
    const SDL_FRect button = _core->CloseButton();
    const float scale = Ads::BannerScale();
    return Vector2{(button.x + button.w / 2) / scale, (button.y + button.h / 2) / scale};
}

// Close doesn't reset the clock, so after an ad this keeps its last value until the next one
// opens.
float LocalAdNetwork::FullScreenSeconds() const { return _core->ShowingSeconds(); }
int LocalAdNetwork::VisibleBannerCount() const { return _core->VisibleBanners(); }

void LocalAdNetwork::Initialize(InitializeCallback onComplete) {
    Core& core = *_core;
    // Whether it fails is settled now and captured, so changing the test mode during the delay
    // doesn't alter the answer.
    const bool fail = core.test.failInitializations > 0;
    if (fail) {
        core.test.failInitializations--;
    }
    Log::Info(std::string("LocalAdNetwork: initialising") + (fail ? " (made to fail)" : ""));
    core.Post(core.test.initializeDelay, [fail, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete(fail ? std::nullopt : std::optional<InitializationStatus>(InitializationStatus{"local network ready"}));
        }
    });
}

void LocalAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    // Requests already made keep the creative chosen under the old configuration.
    _core->configuration = configuration;
}

const RequestConfiguration& LocalAdNetwork::GetRequestConfiguration() const { return _core->configuration; }

std::unique_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                         BannerPosition position) {
    // The banner gets a weak reference only, so a banner the game still holds doesn't keep the
    // network running.
    return std::make_unique<LocalBanner>(_core, unitId, size, position);
}

namespace {
// The common path of both full-screen formats. `failures` is the test counter for the format,
// which Request counts down. The ad object is made at once but handed over only after the load
// delay, and the queued call is its sole owner until then: without a callback it is dropped there.
void LoadFullScreen(const std::shared_ptr<LocalAdNetwork::Core>& core, AdFormat format, const std::string& unitId,
                    int& failures, LoadCallback onComplete) {
    const Creative* creative =
        core->Request(format == AdFormat::Interstitial ? Slot::Interstitial : Slot::Rewarded, unitId, failures);
    std::shared_ptr<FullScreenAd> ad =
        creative != nullptr ? std::make_shared<LocalFullScreenAd>(core, format, *creative) : nullptr;
    core->Post(core->test.loadDelay, [ad, onComplete = std::move(onComplete)] {
        if (!onComplete) {
            return;
        }
        if (ad == nullptr) {
            onComplete(nullptr, AdError{3, "No fill: the local network was told to fail this load."});
        } else {
            onComplete(ad, std::nullopt);
        }
    });
}
} // namespace

void LocalAdNetwork::LoadInterstitial(const std::string& unitId, LoadCallback onComplete) {
    // The counter is passed by reference, so a load made to fail is counted in the test mode the
    // caller sees.
    LoadFullScreen(_core, AdFormat::Interstitial, unitId, _core->test.failInterstitialLoads, std::move(onComplete));
}

void LocalAdNetwork::LoadRewarded(const std::string& unitId, LoadCallback onComplete) {
    LoadFullScreen(_core, AdFormat::Rewarded, unitId, _core->test.failRewardedLoads, std::move(onComplete));
}

bool LocalAdNetwork::FullScreenAdShowing() const { return _core->Showing(); }

} // namespace engine::ads
