/*
 * Reads small system files to describe the machine, giving out a keyed hash in place of its id and
 * an empty string for whatever is unknown.
 */
#include "engine/ads/DeviceIdentity.h"

#include "engine/Files.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Encoding.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace engine::ads {

namespace {

// The first line of a small system file, trimmed; empty when unreadable.
std::string FirstLine(const std::string& path) {
    const Result<std::string> text = Files::Read(path);
    if (!text) {
        return {};
    }
    // Without a newline, find gives npos and substr keeps the whole text.
    std::string line = text.Value().substr(0, text.Value().find('\n'));
    // std::isspace needs a value in unsigned char's range, hence the parameter type.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), notSpace));
    line.erase(std::find_if(line.rbegin(), line.rend(), notSpace).base(), line.end());
    return line.size() > 256 ? line.substr(0, 256) : line;
}

} // namespace

std::string AppScopedDeviceId(const std::string& appKey, const DeviceIdentitySources& sources) {
    std::string machineId = FirstLine(sources.machineIdFile);
    if (machineId.empty()) {
        machineId = FirstLine(sources.fallbackMachineIdFile);
    }
    if (machineId.empty()) {
        return {};
    }
    // The key is the game's and the message the machine's id, so another key gives another id.
    // Half of the 32-byte digest is kept: 16 bytes make 32 hex digits.
    const crypto::Digest256 digest = crypto::HmacSha256(crypto::AsBytes(appKey), crypto::AsBytes(machineId));
    return crypto::HexEncode(std::span(digest).first(16));
}

std::string DeviceModel(const DeviceIdentitySources& sources) {
    std::string model = FirstLine(sources.productNameFile);
    // Some boards fill the field with a placeholder.
    if (model == "To be filled by O.E.M." || model == "System Product Name" || model == "Default string") {
        return {};
    }
    return model;
}

std::string AdvertisingId() { return {}; }

} // namespace engine::ads
