#pragma once
// Host name look-ups off the main thread (the system resolver may wait on the
// network for seconds). The addresses come back on the main thread, like HTTP
// results.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

class AddressLookup;

// The IPv4 addresses of `host` in dotted-decimal form, in the order the
// resolver gives them; empty when it has none or fails.
std::shared_ptr<AddressLookup> LookUpIPv4(std::string host,
                                          std::function<void(const std::vector<std::string>&)> onDone = {});

class AddressLookup {
public:
    bool IsDone() const { return _done; }
    const std::vector<std::string>& Addresses() const { return _addresses; }
    void Cancel() { _cancelled->store(true); }

private:
    friend std::shared_ptr<AddressLookup> LookUpIPv4(std::string,
                                                     std::function<void(const std::vector<std::string>&)>);
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::string> _addresses;
    bool _done = false;
};

// This machine's own host name (empty if the system will not say).
std::string LocalHostName();

} // namespace engine::net
