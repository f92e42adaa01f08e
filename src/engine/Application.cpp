/*
 * Answers the game's questions to the platform, with one process-wide State holding the overrides
 * and cached values. Opening an address, probing the network and the clipboard each look for a
 * replacement or a headless run before they touch the system. OpenURL checks the address first, so
 * an installed opener sees only addresses that passed IsOpenableUrl. SDL is used for the clipboard
 * alone, and only once its video part is running.
 */
#include "Application.h"

#include "Assets.h"
#include "Engine.h"
#include "Log.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It is passed on so that the browser gets the same
// environment, display settings included.
extern char** environ;

#ifndef ENGINE_APP_VERSION
#define ENGINE_APP_VERSION "0.0.0"
#endif
#ifndef ENGINE_PRODUCT_NAME
#define ENGINE_PRODUCT_NAME "Bolt Brawl"
#endif

namespace engine::Application {

namespace {
struct State {
    std::filesystem::path persistentDataPath;
    std::function<bool(const std::string&)> urlOpener;
    std::function<Reachability()> reachability;
    std::string clipboard;
};

// Built on the first call, so it can be used from other static initialisers too.
State& GetState() {
    static State state;
    return state;
}

// True means that xdg-open was started, not that a page opened: its exit status is collected but
// not looked at.
bool LaunchBrowser(const std::string& url) {
    // xdg-open gets the address as its only argument: no shell ever sees it.
    pid_t pid = 0;
    // The argument list takes pointers to writable characters, hence the local copies of the
    // program name and the address.
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the browser's output to /dev/null so that it does not mix with the game's own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int result = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno; 0 is
    // success.
    if (result != 0) {
        Log::Warning("cannot start xdg-open to open " + url);
        return false;
    }
    // Reap it in the background so it leaves no zombie.
    std::thread([pid] {
        // waitpid blocks until xdg-open ends, so it has a thread of its own; the pid is captured
        // by value because the caller returns at once.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
} // namespace

const std::string& Version() {
    static const std::string version = ENGINE_APP_VERSION;
    return version;
}

const std::string& ProductName() {
    static const std::string name = ENGINE_PRODUCT_NAME;
    return name;
}

const std::string& Platform() {
    static const std::string platform = "Linux";
    return platform;
}

std::filesystem::path DataPath() { return Assets::Root(); }

const std::filesystem::path& PersistentDataPath() {
    State& state = GetState();
    if (state.persistentDataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        std::filesystem::path base;
        // Only an absolute XDG_DATA_HOME counts; a relative one is passed over, as the XDG rules
        // ask, and HOME is tried next.
        if (xdg != nullptr && xdg[0] == '/') {
            base = xdg;
        } else if (home != nullptr && home[0] != '\0') {
            base = std::filesystem::path(home) / ".local/share";
        } else {
            base = std::filesystem::temp_directory_path();
        }
        state.persistentDataPath = base / "bolt-brawl";
    }
    // Runs on each call, so a folder deleted meanwhile is made again. The error is dropped: the
    // path is returned even when the folder could not be made, and the caller finds out when it
    // writes.
    std::error_code error;
    std::filesystem::create_directories(state.persistentDataPath, error);
    return state.persistentDataPath;
}

// An empty path brings back the default, which is worked out at the next request.
void SetPersistentDataPath(std::filesystem::path path) { GetState().persistentDataPath = std::move(path); }

bool IsOpenableUrl(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    std::size_t hostStart = 0;
    if (startsWith("https://")) {
        hostStart = 8;
    } else if (startsWith("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/') {
        return false;
    }
    for (const char c : url) {
        // The cast matters where char is signed: bytes of UTF-8 text would be negative and count
        // as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool OpenURL(std::string_view url) {
    const std::string text(url);
    if (!IsOpenableUrl(text)) {
        Log::Warning("refusing to open '" + text + "': only http and https addresses are opened");
        return false;
    }
    State& state = GetState();
    if (state.urlOpener) {
        return state.urlOpener(text);
    }
    if (Engine::Headless()) {
        Log::Info("headless: would open " + text);
        return true;
    }
    return LaunchBrowser(text);
}

// An empty function restores the normal launch.
void SetUrlOpener(std::function<bool(const std::string& url)> opener) { GetState().urlOpener = std::move(opener); }

void Quit() { Engine::RequestQuit(0); }
bool IsPlaying() { return !Engine::QuitRequested(); }

// The probe reads the interface list and sends nothing. It can only tell a local network from
// none; the carrier value can come only from an override.
Reachability InternetReachability() {
    State& state = GetState();
    if (state.reachability) {
        return state.reachability();
    }
    // Any interface that is up, running, not loopback and has an address.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::NotReachable;
    }
    Reachability result = Reachability::NotReachable;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        if ((family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK)) {
            result = Reachability::ReachableViaLocalAreaNetwork;
            // Leaves the loop instead of returning, so that the list is still freed below.
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

void SetReachabilityOverride(std::function<Reachability()> probe) { GetState().reachability = std::move(probe); }

std::string Clipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !Engine::Headless()) {
        char* text = SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        // SDL hands over a copy that the caller must free; the text is copied into the result
        // before that.
        SDL_free(text);
        return result;
    }
    return GetState().clipboard;
}

void SetClipboard(const std::string& text) {
    // Kept here even when SDL takes the text as well, so Clipboard has an answer when there is no
    // video.
    GetState().clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !Engine::Headless()) {
        SDL_SetClipboardText(text.c_str());
    }
}

} // namespace engine::Application
