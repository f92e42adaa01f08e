#pragma once
// The one-time install ping to the ad system's tracking endpoint. It goes out
// only after an older-than-thirteen answer, carries no identifier after the
// personal-data opt-out (and a desktop has no advertising id to carry), and
// marks the install as counted only when the server answered with success,
// so a failed ping is sent again on a later start.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace game {

class CustomTrackingController : public engine::Component {
    ENGINE_TYPE(CustomTrackingController, engine::Component)
public:
    static CustomTrackingController* Instance() { return _instance.Get(); }

    void PingEndPoint();
    std::string PingID() const;
    // The address the ping goes to (never logged: it carries the access token).
    static std::string PingUrl(const std::string& endpoint, const std::string& pingId,
                               const std::string& accessToken, int gameId);

protected:
    void OnCreated() override;

private:
    static inline engine::Ref<CustomTrackingController> _instance;
    bool _inFlight = false;
};

} // namespace game
