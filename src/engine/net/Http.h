#pragma once
// HTTP GET off the main thread. The transfer runs on a worker; its result (a
// value: status, body, error) is handed back on the main thread at the start
// of a frame, to the callback and to the transfer's handle, so a routine can
// wait for `IsDone()`.
//
// Every transfer has a connect and a total time limit and a cap on the size of
// the answer. Only https addresses are fetched, with the server's certificate
// always checked (a CA file may be added for test servers; there is no switch
// to turn checking off); plain http is allowed for loopback addresses alone.
// Redirects are not followed.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::net {

struct HttpRequest {
    std::string url;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxResponseBytes = 256 * 1024;
    // PEM file of the certificate authorities to trust instead of the system's.
    std::string caFile;
};

enum class HttpError {
    None,
    InvalidUrl,  // not an address
    InsecureUrl, // not https, nor http to a loopback address
    Connect,     // no connection (name not found, refused, unreachable)
    Tls,         // the secure channel failed or the certificate was not trusted
    Timeout,     // a time limit ran out
    TooLarge,    // the answer passed the size cap
    Transfer,    // any other failure while sending or receiving
    Cancelled,
};

struct HttpResult {
    HttpError error = HttpError::None;
    // The answer's status code; 0 when no answer came.
    long status = 0;
    std::string body;
    // What went wrong, for the log (never the address itself).
    std::string errorText;

    bool Succeeded() const { return error == HttpError::None && status >= 200 && status < 300; }
};

const char* HttpErrorName(HttpError error);

class HttpTransfer;

// Starts a GET. An address that is refused completes with InvalidUrl or
// InsecureUrl on the next frame, like any other failure.
std::shared_ptr<HttpTransfer> Get(HttpRequest request, std::function<void(const HttpResult&)> onDone = {});

class HttpTransfer {
public:
    // Set on the main thread, when the result has been handed over.
    bool IsDone() const { return _done; }
    const HttpResult& Result() const { return _result; }
    // No result will be delivered (the worker stops at its next chance).
    void Cancel() { _cancelled->store(true); }

private:
    friend std::shared_ptr<HttpTransfer> Get(HttpRequest, std::function<void(const HttpResult&)>);
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
    HttpResult _result;
    bool _done = false;
};

// Whether an address would be fetched: https, or http to localhost, 127.0.0.0/8 or [::1].
bool IsAllowedUrl(std::string_view url);

// Transfers and look-ups not yet handed back (working, or waiting for the next frame).
int InFlight();
// For tests and tools that have no frame loop running: blocks until a result
// waits for the main thread (true) or the time is up (false). The next frame,
// or DeliverFinished(), hands it over.
bool WaitForFinished(std::chrono::milliseconds timeout);
void DeliverFinished();

} // namespace engine::net
