/*
 * Keeps one list of sorting layers and an optional fixed display scale, shared by all the static
 * methods. Layer lookups go through EnsureConfigured, which searches the assets once unless
 * SetSortingLayers has already run. Layers from code and from an asset both end in
 * SetSortingLayers, which tidies the list and raises the version. An engine reset restores the
 * defaults and lets the search happen again.
 */
#include "RenderSettings.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

#include <algorithm>

namespace engine {

namespace {

// Frames are laid out for this height; taller displays get sharper sprites.
constexpr float kReferenceHeight = 720.0f;
constexpr float kMaxDisplayScale = 4.0f;

struct State {
    std::vector<std::string> layers{"Default"};
    std::uint32_t version = 1;
    // Set once the layers came from code or resources were searched, so the
    // search happens once per run (or test).
    bool configured = false;
    float fixedDisplayScale = 0.0f;
};

State& GetState() {
    static State state;
    return state;
}

// The version goes up instead of restarting at 1, so indices cached before the reset no longer
// match.
void ResetState() {
    State& state = GetState();
    state.layers = {"Default"};
    state.version++;
    state.configured = false;
    state.fixedDisplayScale = 0.0f;
}

// The static initialiser runs once, so ResetState is added as a listener on first use and not
// again.
State& ListenedState() {
    static const bool listening = [] {
        Engine::AddResetListener(&ResetState);
        return true;
    }();
    (void)listening;
    return GetState();
}

void EnsureConfigured() {
    State& state = ListenedState();
    if (state.configured) {
        return;
    }
    // Set before loading, so a lookup made while assets load does not start a second search. It
    // stays set when nothing is found, leaving just Default.
    state.configured = true;
    const std::vector<RenderSettings*> found = Assets::LoadAll<RenderSettings>();
    if (found.size() > 1) {
        Log::Warning("RenderSettings: more than one render settings asset; using " + found.front()->Path());
    }
    if (!found.empty()) {
        // OnLoaded applies an asset's list too, so with several assets a later one could win;
        // applying the first again matches the warning.
        RenderSettings::SetSortingLayers(found.front()->LayerNames());
    }
}

} // namespace

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type) {
    type.Field("sortingLayers", &RenderSettings::_sortingLayers);
}
ENGINE_DEFINE_TYPE(RenderSettings)

void RenderSettings::OnLoaded() {
    SetSortingLayers(_sortingLayers);
}

// For example, {"Arena", "UI", "Arena"} becomes Default, Arena, UI at positions 0, 1 and 2.
void RenderSettings::SetSortingLayers(std::vector<std::string> names) {
    State& state = ListenedState();
    // Duplicates would give one name two places; the first one counts.
    std::vector<std::string> unique;
    unique.reserve(names.size() + 1);
    for (std::string& name : names) {
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) {
            unique.push_back(std::move(name));
        }
    }
    if (std::find(unique.begin(), unique.end(), "Default") == unique.end()) {
        unique.insert(unique.begin(), "Default");
    }
    state.layers = std::move(unique);
    state.configured = true;
    state.version++;
}

const std::vector<std::string>& RenderSettings::SortingLayers() {
    EnsureConfigured();
    return GetState().layers;
}

int RenderSettings::SortingLayerIndex(std::string_view name) {
    EnsureConfigured();
    const std::vector<std::string>& layers = GetState().layers;
    int defaultIndex = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) {
            return static_cast<int>(i);
        }
        if (layers[i] == "Default") {
            defaultIndex = static_cast<int>(i);
        }
    }
    return defaultIndex;
}

std::uint32_t RenderSettings::LayersVersion() {
    return GetState().version;
}

float RenderSettings::DisplayScale() {
    const State& state = ListenedState();
    if (state.fixedDisplayScale > 0.0f) {
        return state.fixedDisplayScale;
    }
    if (!Display::IsOpen() || Display::Height() <= 0) {
        return 1.0f;
    }
    // A height of 1080 gives 1.5; 600 would give 0.83 and is raised to 1; 2880 or more gives 4.
    return std::clamp(static_cast<float>(Display::Height()) / kReferenceHeight, 1.0f, kMaxDisplayScale);
}

void RenderSettings::SetDisplayScale(float scale) {
    ListenedState().fixedDisplayScale = std::max(scale, 0.0f);
}

} // namespace engine
