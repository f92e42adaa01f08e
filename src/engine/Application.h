#pragma once
// What the game may ask of the platform: version and names, folders, the
// system browser, quitting, network reachability and the clipboard.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

namespace Application {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The build's version text (from the project's version).
const std::string& Version();
const std::string& ProductName();
// "Linux" on the desktop build.
const std::string& Platform();
// The folder that holds the game's data (its assets).
std::filesystem::path DataPath();
// Where the save file and the log file live: $XDG_DATA_HOME/bolt-brawl (or
// ~/.local/share/bolt-brawl), unless overridden (--data-dir). Created on first use.
const std::filesystem::path& PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path path);

// Opens an http or https address in the system browser, without a shell.
// Anything else is refused and logged; returns whether it was handed on.
bool OpenURL(std::string_view url);
// Replaces the browser launch (tests and headless runs record instead).
void SetUrlOpener(std::function<bool(const std::string& url)> opener);
// Whether an address may be opened: http or https, a host, no spaces or
// control characters.
bool IsOpenableUrl(std::string_view url);

void Quit();
bool IsPlaying();

Reachability InternetReachability();
// For tests: a fixed answer instead of looking at the network interfaces.
void SetReachabilityOverride(std::function<Reachability()> probe);

std::string Clipboard();
void SetClipboard(const std::string& text);

} // namespace Application

} // namespace engine
