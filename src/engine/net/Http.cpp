/*
 * Checks an address, fetches it with libcurl on a background thread and hands the result to the
 * main thread. Get() judges the address up front, but a refusal takes the same route through
 * worker and delivery as a real transfer. During the blocking transfer libcurl calls back on the
 * worker to store data under the size cap and to ask about cancelling. Worker and delivery share
 * one result value, which is moved into the transfer at the end.
 */
#include "engine/net/Http.h"

#include "engine/net/internal/BackgroundTasks.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>

namespace engine::net {

namespace {

struct ParsedUrl {
    std::string scheme;
    std::string host;
};

std::optional<ParsedUrl> ParseUrl(std::string_view url) {
    for (const char c : url) {
        // The cast keeps bytes above 0x7f, which are negative where char is signed, from counting
        // as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return std::nullopt;
        }
    }
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::optional<ParsedUrl> parsed;
    const std::string text(url);
    char* scheme = nullptr;
    char* host = nullptr;
    // No guessing of a missing scheme: "example.com/x" is not an address here.
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parsed = ParsedUrl{scheme, host};
        std::transform(parsed->scheme.begin(), parsed->scheme.end(), parsed->scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::transform(parsed->host.begin(), parsed->host.end(), parsed->host.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    // Both are freed on every path; curl_free accepts the null left behind when an earlier step
    // failed.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parsed;
}

// Expects the host as ParseUrl() returns it: in lower case, with brackets around an IPv6 address.
// A name that only starts like a loopback address, such as "127.example.com", fails at its first
// letter.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // 127.0.0.0/8 written as four decimal parts.
    int parts = 0;
    int value = -1;
    int first = -1;
    for (const char c : host + ".") {
        if (c == '.') {
            if (value < 0 || value > 255) {
                return false;
            }
            if (parts == 0) {
                first = value;
            }
            parts++;
            value = -1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            // Checking after each digit keeps value at 2559 or less, so a long run of digits
            // cannot overflow it.
            if (value > 255) {
                return false;
            }
        } else {
            return false;
        }
    }
    return parts == 4 && first == 127;
}

HttpError Refusal(std::string_view url) {
    const std::optional<ParsedUrl> parsed = ParseUrl(url);
    if (!parsed || parsed->host.empty()) {
        return HttpError::InvalidUrl;
    }
    if (parsed->scheme == "https" || (parsed->scheme == "http" && IsLoopbackHost(parsed->host))) {
        return HttpError::None;
    }
    return HttpError::InsecureUrl;
}

struct Download {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never passes the limit. With a limit of 10 and 8 bytes
    // held, a piece of 2 fits and a piece of 3 is refused whole.
    if (download.body.size() + bytes > download.limit) {
        download.tooLarge = true;
        return 0; // stops the transfer
    }
    download.body.append(data, bytes);
    return bytes;
}

// A nonzero return makes libcurl give up with CURLE_ABORTED_BY_CALLBACK. It also calls this while
// no data moves, so a stalled transfer notices a cancel too.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->cancelled->load() ? 1 : 0;
}

HttpError Classify(CURLcode code, const Download& download) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpError::Tls;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_WRITE_ERROR:
        // The code says only that Write() took less than it was given; the flag tells whether the
        // size cap was the reason.
        return download.tooLarge ? HttpError::TooLarge : HttpError::Transfer;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Cancelled;
    default:
        return HttpError::Transfer;
    }
}

HttpResult Perform(const HttpRequest& request, const std::shared_ptr<std::atomic<bool>>& cancelled) {
    static std::once_flag initialised;
    // Several workers may get here at once; one sets libcurl up while the others wait for it.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.error = HttpError::Transfer;
        result.errorText = "could not start a transfer";
        return result;
    }
    // Relies on Refusal() having accepted the address, which Get() checks before calling: it
    // parses, and a scheme other than https is http to a loopback host.
    const bool secure = ParseUrl(request.url)->scheme == "https";
    Download download;
    download.limit = request.maxResponseBytes;
    download.cancelled = cancelled;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
    // A redirect could lead to an address that Refusal() never saw. The 3xx answer itself becomes
    // the result, with no error but not counted as succeeded.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads must not get the resolver's alarm signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Stops early when the server announces a size over the cap; Write() covers answers whose
    // length is not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    }
    if (!secure) {
        // Loopback only: never through a proxy from the environment.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    // Without this libcurl never calls Progress(), and a cancel would not stop the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // An HTTP error status is not a transfer failure: a 404 keeps error None, its status and its
    // body, and Succeeded() is false.
    result.error = Classify(code, download);
    if (result.error != HttpError::None) {
        // The buffer stays empty when libcurl has no detail to give; the general text for the code
        // is used then.
        result.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        if (result.error == HttpError::TooLarge) {
            result.errorText = "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        }
    } else {
        result.body = std::move(download.body);
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace

const char* HttpErrorName(HttpError error) {
    // Having no default label lets the compiler warn when a new error has no name here.
    switch (error) {
    case HttpError::None:
        return "none";
    case HttpError::InvalidUrl:
        return "invalid address";
    case HttpError::InsecureUrl:
        return "insecure address";
    case HttpError::Connect:
        return "no connection";
    case HttpError::Tls:
        return "secure channel failed";
    case HttpError::Timeout:
        return "timed out";
    case HttpError::TooLarge:
        return "answer too large";
    case HttpError::Transfer:
        return "transfer failed";
    case HttpError::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

bool IsAllowedUrl(std::string_view url) { return Refusal(url) == HttpError::None; }

std::shared_ptr<HttpTransfer> Get(HttpRequest request, std::function<void(const HttpResult&)> onDone) {
    auto transfer = std::make_shared<HttpTransfer>();
    auto result = std::make_shared<HttpResult>();
    // Worked out before the request is moved into the work below.
    const HttpError refusal = Refusal(request.url);
    auto work = [request = std::move(request), refusal, result, cancelled = transfer->_cancelled] {
        if (refusal != HttpError::None) {
            result->error = refusal;
            result->errorText = refusal == HttpError::InsecureUrl
                                    ? "only https is fetched (plain http only from this machine)"
                                    : "not a valid address";
            return;
        }
        *result = Perform(request, cancelled);
    };
    // Holds the transfer, so it lives until delivery even if the caller drops its pointer. A
    // cancelled transfer is never delivered, so its IsDone() stays false.
    auto deliver = [transfer, result, onDone = std::move(onDone)] {
        transfer->_result = std::move(*result);
        // Set before the callback runs, so the callback already finds the transfer done and its
        // result in place.
        transfer->_done = true;
        if (onDone) {
            onDone(transfer->_result);
        }
    };
    detail::RunInBackground(transfer->_cancelled, std::move(work), std::move(deliver));
    return transfer;
}

int InFlight() { return detail::InFlight(); }
bool WaitForFinished(std::chrono::milliseconds timeout) { return detail::WaitForFinished(timeout); }
// The queue is shared with the host look-ups, so answers of theirs that are waiting are handed
// over too.
void DeliverFinished() { detail::DeliverFinished(); }

} // namespace engine::net
