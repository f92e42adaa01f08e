/*
 * Resolves a host name with getaddrinfo on a background thread, and reads this machine's own name
 * directly on the calling thread. The worker's addresses reach the lookup in a main-thread
 * follow-up, which marks it done before it calls the callback.
 */
#include "engine/net/HostLookup.h"

#include "engine/net/internal/BackgroundTasks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>

namespace engine::net {

namespace {

std::vector<std::string> ResolveIPv4(const std::string& host) {
    std::vector<std::string> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) {
        return addresses;
    }
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            addresses.emplace_back(text);
        }
    }
    freeaddrinfo(list);
    return addresses;
}

} // namespace

std::shared_ptr<AddressLookup> LookUpIPv4(std::string host,
                                          std::function<void(const std::vector<std::string>&)> onDone) {
    auto lookup = std::make_shared<AddressLookup>();
    // The worker fills this vector and not the lookup, so the main thread can read the lookup
    // meanwhile without a lock.
    auto found = std::make_shared<std::vector<std::string>>();
    detail::RunInBackground(
        lookup->_cancelled, [host = std::move(host), found] { *found = ResolveIPv4(host); },
        [lookup, found, onDone = std::move(onDone)] {
            lookup->_addresses = std::move(*found);
            lookup->_done = true;
            if (onDone) {
                onDone(lookup->_addresses);
            }
        });
    return lookup;
}

std::string LocalHostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, so a name that is cut off is still terminated.
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

} // namespace engine::net
