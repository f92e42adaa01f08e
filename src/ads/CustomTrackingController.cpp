/*
 * Sends the install ping and records its success in the save data. PingEndPoint passes its guards,
 * builds the address from the settings and PingID, and starts a request whose callback runs when
 * the answer is in. Until then _inFlight blocks a second ping, since the saved install flag is not
 * yet set.
 */
#include "CustomTrackingController.h"

#include "AdSettings.h"
#include "UIPrivacyController.h"

#include "common/SingleInstance.h"
#include "save/SaveGameController.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ads/Ads.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Net.h"

namespace game {

void CustomTrackingController::Describe(engine::TypeBuilder<CustomTrackingController>& type) {
    type.Operation("PingEndPoint", &CustomTrackingController::PingEndPoint);
}
ENGINE_DEFINE_TYPE(CustomTrackingController)

void CustomTrackingController::OnCreated() {
    if (!Enabled()) {
        return;
    }
    ClaimSingleInstance(_instance, *this);
}

std::string CustomTrackingController::PingID() const {
    const SaveGameController* save = SaveGameController::Instance();
    if (save != nullptr && save->SaveGameData().CCPAComplianceEnabled) {
        return {};
    }
    return engine::ads::AdvertisingId();
}

std::string CustomTrackingController::PingUrl(const std::string& endpoint, const std::string& pingId,
                                              const std::string& accessToken, int gameId) {
    using engine::crypto::PercentEncode;
    // An endpoint "ping" becomes "ping?d=...", while "ping?v=1" already has a query and becomes
    // "ping?v=1&d=...". The id and token are escaped so that an "&" inside one cannot start a new
    // parameter.
    const char joiner = endpoint.find('?') == std::string::npos ? '?' : '&';
    return endpoint + joiner + "d=" + PercentEncode(pingId) + "&a=" + PercentEncode(accessToken) +
           "&project_id=" + std::to_string(gameId);
}

void CustomTrackingController::PingEndPoint() {
    if (!Enabled() || _inFlight) {
        return;
    }
    // Consent first: nothing leaves before an older-than-thirteen answer.
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    if (privacy == nullptr || privacy->AgeRange() != UIPrivacyController::AgeRangeType::OlderThanThirteen) {
        return;
    }
    const AdSettings settings = AdSettings::Load();
    if (!settings.PingEnabled()) {
        return;
    }
    engine::net::HttpRequest request;
    request.url = PingUrl(settings.trackingEndpoint, PingID(), settings.accessToken, settings.gameId);
    request.caFile = settings.caFile;
    // The callback looks at the status and never at the body, so a small cap on the answer is
    // enough.
    request.maxResponseBytes = 16 * 1024;
    _inFlight = true;
    // The component may be gone when the answer arrives, so the callback holds a handle and tests
    // it instead of using a bare this.
    engine::Ref<CustomTrackingController> self(this);
    engine::net::Get(std::move(request), [self](const engine::net::HttpResult& result) {
        CustomTrackingController* tracking = self.Get();
        if (tracking != nullptr) {
            // Cleared before the result is looked at, so that a failed ping does not block the
            // next call.
            tracking->_inFlight = false;
        }
        if (result.error != engine::net::HttpError::None) {
            engine::Log::Info("Custom Tracking Error: " + std::string(engine::net::HttpErrorName(result.error)) +
                              " (" + result.errorText + ")");
            return;
        }
        if (!result.Succeeded()) {
            return;
        }
        engine::Log::Info("Response Code: " + std::to_string(result.status));
        // The save controller is looked up on its own, so a successful ping is recorded even if
        // the tracking component no longer exists.
        if (SaveGameController* save = SaveGameController::Instance()) {
            save->SaveGameData().FirstInstallAndroid = true;
            save->SaveAfterChange();
        }
    });
}

} // namespace game
