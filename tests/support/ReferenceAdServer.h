#pragma once
// A stand-in for the ad server, over the local HTTPS test server: its feed
// endpoint ("/adb") deciphers `d` with the game's key and IV, splits the five
// fields and records them with the query keys in the order they came, then
// answers as the test asks (each action, a server error, a slow or huge
// answer, malformed JSON); its tracking endpoint ("/") records the ping's
// query in order and answers with a chosen status.

#include "support/TestHttpsServer.h"

#include "engine/crypto/Cipher.h"
#include "engine/crypto/Encoding.h"
#include "engine/Engine.h"
#include "engine/net/Net.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Runs frames until every transfer and look-up has been handed over (waiting
// on the workers, never sleeping), then one more for what the answers started.
inline void SettleTransfers() {
    for (int i = 0; i < 50 && engine::net::InFlight() > 0; ++i) {
        engine::net::WaitForFinished(std::chrono::seconds(10));
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
    }
    engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
}

class ReferenceAdServer {
public:
    enum class Feed { Normal, Backfill, Error, Admob, Unknown, EmptyBody, ServerError, Slow, Huge, Malformed, Nested };

    using Query = std::vector<std::pair<std::string, std::string>>;

    struct FeedRequest {
        Query query;
        // The deciphered data object split at "|" (empty when it did not decipher).
        std::vector<std::string> fields;
    };

    static constexpr const char* kBanner =
        R"(<html><body style="margin:0"><div style="width:320px;height:50px;background:#1e3a5f">)"
        R"(<a href="https://shop.example.org/bolts" style="display:block;color:#ffd23f;font-size:22px;)"
        R"(font-weight:bold;padding:12px 16px">BOLT SALE TODAY</a></div></body></html>)";

    ReferenceAdServer(std::string key, std::string ivBase64) : _key(std::move(key)) {
        _iv = engine::crypto::Base64Decode(ivBase64).value_or(engine::crypto::Bytes{});
        _server.Routes().Get("/adb", [this](const httplib::Request& request, httplib::Response& response) {
            AnswerFeed(request, response);
        });
        _server.Routes().Get("/", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            _pings.push_back(ParseQuery(request.target));
            response.status = _pingStatus;
            response.set_content("ok", "text/plain");
        });
        _server.Start();
    }

    void SetFeed(Feed feed, std::string body = kBanner) {
        std::lock_guard lock(_mutex);
        _feed = feed;
        _body = std::move(body);
    }
    void SetPingStatus(int status) {
        std::lock_guard lock(_mutex);
        _pingStatus = status;
    }

    std::string FeedTemplate() const { return _server.Url("/adb") + "?d={dataobject}&p=u&size=320x50&type=1"; }
    std::string TrackingEndpoint() const { return _server.Url("/"); }
    const std::string& CaFile() const { return _server.CaFile(); }
    // Lets a slow answer go (it waits until then, or until the server closes).
    void Release() { _server.Release(); }

    std::vector<FeedRequest> FeedRequests() {
        std::lock_guard lock(_mutex);
        return _feedRequests;
    }
    std::vector<Query> Pings() {
        std::lock_guard lock(_mutex);
        return _pings;
    }

    static std::vector<std::string> Keys(const Query& query) {
        std::vector<std::string> keys;
        for (const auto& entry : query) {
            keys.push_back(entry.first);
        }
        return keys;
    }

private:
    static std::string Unescape(const std::string& text) {
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                plain += text[i];
            }
        }
        return plain;
    }

    // The query in the order it was sent, values unescaped.
    static Query ParseQuery(const std::string& target) {
        Query query;
        const std::size_t start = target.find('?');
        if (start == std::string::npos) {
            return query;
        }
        std::size_t position = start + 1;
        while (position <= target.size()) {
            std::size_t end = target.find('&', position);
            if (end == std::string::npos) {
                end = target.size();
            }
            const std::string part = target.substr(position, end - position);
            const std::size_t equals = part.find('=');
            query.emplace_back(part.substr(0, equals),
                               equals == std::string::npos ? "" : Unescape(part.substr(equals + 1)));
            position = end + 1;
        }
        return query;
    }

    std::vector<std::string> Decipher(const std::string& data) const {
        const auto cipher = engine::crypto::Base64Decode(data);
        if (!cipher) {
            return {};
        }
        const auto plain = engine::crypto::DecryptRijndael256Cbc(engine::crypto::AsBytes(_key), _iv, *cipher);
        if (!plain) {
            return {};
        }
        std::string text(plain->begin(), plain->end());
        text.erase(text.find_last_not_of('\0') + 1);
        std::vector<std::string> fields;
        std::size_t position = 0;
        while (true) {
            const std::size_t bar = text.find('|', position);
            fields.push_back(text.substr(position, bar == std::string::npos ? std::string::npos : bar - position));
            if (bar == std::string::npos) {
                break;
            }
            position = bar + 1;
        }
        return fields;
    }

    void AnswerFeed(const httplib::Request& request, httplib::Response& response) {
        Feed feed;
        std::string body;
        {
            std::lock_guard lock(_mutex);
            FeedRequest recorded;
            recorded.query = ParseQuery(request.target);
            for (const auto& [key, value] : recorded.query) {
                if (key == "d") {
                    recorded.fields = Decipher(value);
                }
            }
            _feedRequests.push_back(recorded);
            feed = _feed;
            body = _body;
        }
        const auto answer = [&](const char* action) {
            nlohmann::json json{{"action", action}, {"body", body}};
            response.set_content(json.dump(), "application/json");
        };
        switch (feed) {
        case Feed::Normal:
            return answer("normal");
        case Feed::Backfill:
            return answer("backfill");
        case Feed::Error:
            return answer("error");
        case Feed::Admob:
            body.clear();
            return answer("admob");
        case Feed::Unknown:
            return answer("holiday");
        case Feed::EmptyBody:
            body.clear();
            return answer("normal");
        case Feed::ServerError:
            response.status = 500;
            return answer("normal");
        case Feed::Slow:
            _server.Hold();
            return answer("normal");
        case Feed::Huge:
            body = std::string(4 * 1024 * 1024, 'x');
            return answer("normal");
        case Feed::Malformed:
            response.set_content(R"({"action": "normal", "body": ")", "application/json");
            return;
        case Feed::Nested:
            // Tables inside tables, too deep to lay out in a frame.
            body.clear();
            for (int i = 0; i < 20; ++i) {
                body += "<table><tr><td>";
            }
            return answer("normal");
        }
    }

    TestHttpsServer _server;
    std::string _key;
    engine::crypto::Bytes _iv;
    std::mutex _mutex;
    Feed _feed = Feed::Normal;
    std::string _body = kBanner;
    int _pingStatus = 200;
    std::vector<FeedRequest> _feedRequests;
    std::vector<Query> _pings;
};

} // namespace testsupport
