#include "engine/ads/AdNetwork.h"
#include "engine/ads/LocalAdNetwork.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Engine.h"

#include <SDL.h>

namespace engine::ads {

namespace {

struct State {
    std::unique_ptr<AdNetwork> network;
};

State& GetState() {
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
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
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
    static const char* const kRatings[] = {"", "G", "PG", "T", "MA"};
    if (configuration.maxContentRating != ContentRating::Unspecified) {
        add(std::string("max rating ") + kRatings[static_cast<int>(configuration.maxContentRating)]);
    }
    add(configuration.nonPersonalized ? "non-personalised" : "personalised allowed");
    return text;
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
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GetRendererOutputSize(renderer, &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

} // namespace Ads

} // namespace engine::ads
