#pragma once
// What an ad request may say about this machine. The machine's own id never
// leaves it: the id handed out is a keyed hash of it that only this game can
// produce, the same on every run and different for every game, and it tells
// nothing of the original. A desktop has no advertising identifier.

#include <string>

namespace engine::ads {

struct DeviceIdentitySources {
    std::string machineIdFile = "/etc/machine-id";
    std::string fallbackMachineIdFile = "/var/lib/dbus/machine-id";
    std::string productNameFile = "/sys/devices/virtual/dmi/id/product_name";
};

// 32 lowercase hex digits: HMAC-SHA-256 keyed with `appKey` over the machine
// id; empty when the machine has no id.
std::string AppScopedDeviceId(const std::string& appKey, const DeviceIdentitySources& sources = {});
// The system's product name (e.g. the laptop's model); empty when it does not say.
std::string DeviceModel(const DeviceIdentitySources& sources = {});
// Always empty: there is no advertising-identifier service on a desktop.
std::string AdvertisingId();

} // namespace engine::ads
