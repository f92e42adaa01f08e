/*
 * Holds the ad network in use and turns a request configuration into log text. The network is made
 * on demand: Network() builds a LocalAdNetwork when none is held, SetNetwork replaces whatever is
 * there, and an engine reset drops it so that the next use starts afresh. A reference from
 * Network() therefore lasts only until a reset or a replacement.
 */
#include "engine/ads/AdNetwork.h"
#include "engine/ads/LocalAdNetwork.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Engine.h"

#include <SDL.h>

#include <string_view>

namespace engine::ads {

namespace {

struct State {
    std::unique_ptr<AdNetwork> network;
};

State& GetState() {
    // The initialiser runs once, so only one reset listener is added however often the state is
    // asked for.
    static State* state = [] {
        static State instance;
        // Each run (and each test) starts with a fresh network.
        Engine::AddResetListener([] { instance.network.reset(); });
        return &instance;
    }();
    return *state;
}

} // namespace

std::string Describe(const RequestConfiguration& configuration) {
    std::string text;
    AppendDescription(text, configuration);
    return text;
}

void AppendDescription(std::string& out, const RequestConfiguration& configuration) {
    // Commas go only between parts added here: with "(" already in `out`, the first part follows
    // it directly.
    const std::size_t start = out.size();
    const auto add = [&](std::string_view part, std::string_view more = {}) {
        if (out.size() > start) {
            out += ", ";
        }
        out += part;
        out += more;
    };
    if (configuration.childDirected == ChildDirectedTag::True) {
        add("child-directed");
    } else if (configuration.childDirected == ChildDirectedTag::False) {
        add("not child-directed");
    }
    if (configuration.underAgeOfConsent == UnderAgeOfConsentTag::True) {
        add("under age of consent");
    } else if (configuration.underAgeOfConsent == UnderAgeOfConsentTag::False) {
        add("of age of consent");
    }
    // Indexed by the enum's value, so the order must match ContentRating: PG is 2 and gives "PG".
    static const char* const kRatings[] = {"", "G", "PG", "T", "MA"};
    if (configuration.maxContentRating != ContentRating::Unspecified) {
        add("max rating ", kRatings[static_cast<int>(configuration.maxContentRating)]);
    }
    add(configuration.nonPersonalized ? "non-personalised" : "personalised allowed");
}

namespace Ads {

AdNetwork& Network() {
    State& state = GetState();
    if (state.network == nullptr) {
        state.network = std::make_unique<LocalAdNetwork>();
    }
    return *state.network;
}

void SetNetwork(std::unique_ptr<AdNetwork> network) { GetState().network = std::move(network); }

float BannerScale() {
    SDL_Window* window = Display::Window();
    SDL_Renderer* renderer = Display::Renderer();
    if (window == nullptr || renderer == nullptr) {
        return 1.0f;
    }
    // Only widths are compared: 2560 pixels over 1280 points gives 2.
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GetRendererOutputSize(renderer, &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

} // namespace Ads

} // namespace engine::ads
