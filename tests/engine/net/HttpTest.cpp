// The HTTP client against a local HTTPS server with a test authority: answers,
// server errors, time limits, the size cap, certificate checks and the rule
// that plain http goes to this machine only. Results arrive on the main
// thread, in a frame.

#include "support/EngineFixture.h"
#include "support/TestHttpsServer.h"

#include "engine/net/HostLookup.h"
#include "engine/net/Http.h"

#include <chrono>
#include <optional>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Exercises net::Get against a local HTTPS server whose routes answer normally, with an error,
// late, or with too much data. SetUp registers the routes and starts the server, Request fills in
// the test authority and tight limits, and Fetch runs frames until the result has been handed
// over. A test adjusts the request for the limit or check it is about and inspects the HttpResult.
// Tests that use the held route call Release themselves. The host lookup test at the end has no
// fixture and delivers results by hand instead of through frames.
class HttpTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _server.Routes().Get("/ok", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("hello " + request.get_param_value("d"), "text/plain");
        });
        _server.Routes().Get("/fail", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("broken", "text/plain");
        });
        _server.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // The answer is written only once Hold returns; the tests using this route call
            // Release when they are finished with it.
            _server.Hold();
            response.set_content("late", "text/plain");
        });
        _server.Routes().Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            // 300 KiB against the 64 KiB cap set in Request, sent with its length known
            // beforehand.
            response.set_content(std::string(300 * 1024, 'x'), "text/plain");
        });
        // No length announced: the cap must hold while the body streams in.
        _server.Routes().Get("/stream", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(16 * 1024, 'y');
                // Offers up to 64 × 16 KiB = 1 MiB, so the fifth chunk (80 KiB) already passes the
                // 64 KiB cap. The is_writable check ends the loop once the client has hung up.
                for (int i = 0; i < 64 && sink.is_writable(); ++i) {
                    sink.write(chunk.data(), chunk.size());
                }
                sink.done();
                return true;
            });
        });
        _server.Start();
    }

    net::HttpRequest Request(const std::string& path) const {
        net::HttpRequest request;
        request.url = _server.Url(path);
        // The server's certificate comes from the test authority, so without this file the TLS
        // check fails.
        request.caFile = _server.CaFile();
        request.connectTimeout = 2000ms;
        request.totalTimeout = 5000ms;
        request.maxResponseBytes = 64 * 1024;
        return request;
    }

    // Runs frames until the transfer is handed over (the worker is waited
    // for, never slept on).
    static net::HttpResult Fetch(net::HttpRequest request) {
        // Stays empty until the callback runs, which tells a missing callback from a result that
        // is merely blank.
        std::optional<net::HttpResult> delivered;
        int frameOfDelivery = -1;
        // The callback writes to locals by reference, so it must not run after Fetch has returned.
        auto transfer = net::Get(std::move(request), [&](const net::HttpResult& result) {
            delivered = result;
            frameOfDelivery = Time::FrameCount();
        });
        EXPECT_FALSE(transfer->IsDone()) << "results come in a frame, never inside Get";
        // The bound turns a transfer that never finishes into a failed expectation instead of an
        // endless loop.
        for (int i = 0; i < 100 && !transfer->IsDone(); ++i) {
            // The wait lets the worker finish, and the frame after it hands the result over. Its
            // 10 s are longer than the 5 s total limit from Request, so a timeout can arrive
            // within one wait.
            net::WaitForFinished(10s);
            Frames(1);
        }
        EXPECT_TRUE(transfer->IsDone());
        EXPECT_TRUE(delivered.has_value());
        EXPECT_GE(frameOfDelivery, 0);
        return transfer->Result();
    }

    testsupport::TestHttpsServer _server;
};

TEST_F(HttpTest, DeliversTheBodyAndStatusOfASuccessfulAnswer) {
    // The escapes stand for +, / and =, the characters Base64 adds to letters and digits. The
    // echoed body shows they reach the server intact; an unescaped + in a query would be read as a
    // space.
    auto request = Request("/ok?d=abc%2b%2f%3d");
    const net::HttpResult result = Fetch(request);
    EXPECT_EQ(result.error, net::HttpError::None) << result.errorText;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello abc+/=");
    EXPECT_TRUE(result.Succeeded());

    // The same server by name: its certificate names localhost too.
    request.url = _server.Url("/ok", "localhost");
    EXPECT_EQ(Fetch(request).status, 200);
}

TEST_F(HttpTest, ReportsAServerErrorWithItsStatus) {
    const net::HttpResult result = Fetch(Request("/fail"));
    // The error field covers the transfer itself, and a 500 is a complete answer, so it stays
    // None. Only Succeeded takes the status into account too.
    EXPECT_EQ(result.error, net::HttpError::None);
    EXPECT_EQ(result.status, 500);
    EXPECT_FALSE(result.Succeeded());
}

TEST_F(HttpTest, GivesUpOnASlowAnswerAtTheTotalTimeLimit) {
    auto request = Request("/slow");
    // The server accepts the connection and then holds the answer, so it is the total limit that
    // runs out and not the connect limit.
    request.totalTimeout = 300ms;
    const net::HttpResult result = Fetch(request);
    EXPECT_EQ(result.error, net::HttpError::Timeout) << result.errorText;
    EXPECT_FALSE(result.Succeeded());
    EXPECT_TRUE(result.body.empty());
    // Comes after Fetch, since an earlier release would let the answer arrive in time. It lets the
    // waiting handler finish before the server goes away.
    _server.Release();
}

TEST_F(HttpTest, StopsAnAnswerPastTheSizeCap) {
    for (const char* path : {"/huge", "/stream"}) {
        const net::HttpResult result = Fetch(Request(path));
        EXPECT_EQ(result.error, net::HttpError::TooLarge) << path << ": " << result.errorText;
        // What was read before the cap is thrown away, so a caller never gets a cut-off body.
        EXPECT_TRUE(result.body.empty()) << path;
    }
}

TEST_F(HttpTest, RefusesAServerItsAuthorityIsNotTrustedFor) {
    auto request = Request("/ok");
    request.caFile.clear(); // the system's authorities do not know the test one
    const net::HttpResult result = Fetch(request);
    EXPECT_EQ(result.error, net::HttpError::Tls) << result.errorText;
    // The handshake fails before any HTTP answer, so the status keeps its 0.
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpTest, FetchesPlainHttpOnlyFromThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case c : {Case{"https://ads.example.org/adb?d=1", true}, Case{"http://ads.example.org/adb", false},
                         Case{"http://10.0.0.1/", false}, Case{"http://127.0.0.1.example.org/", false},
                         Case{"http://localhost:8080/x", true}, Case{"http://127.3.2.1/", true},
                         Case{"http://[::1]:99/", true}, Case{"ftp://127.0.0.1/", false},
                         Case{"file:///etc/passwd", false}, Case{"ads.example.org/adb", false},
                         Case{"https://ads.example.org/a b", false}}) {
        EXPECT_EQ(net::IsAllowedUrl(c.url), c.allowed) << c.url;
    }

    net::HttpRequest refused;
    refused.url = "http://ads.example.org/adb";
    // A refused address takes the same route as any other result: it is delivered in a frame, with
    // no status.
    const net::HttpResult result = Fetch(refused);
    EXPECT_EQ(result.error, net::HttpError::InsecureUrl);
    EXPECT_EQ(result.status, 0);

    // With false the server speaks plain http, so the request below needs no authority file.
    testsupport::TestHttpsServer plain(false);
    plain.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("plain", "text/plain");
    });
    plain.Start();
    net::HttpRequest local;
    local.url = plain.Url("/ok");
    EXPECT_EQ(Fetch(local).body, "plain");
}

TEST_F(HttpTest, AResetDropsTransfersInFlight) {
    bool called = false;
    auto transfer = net::Get(Request("/slow"), [&](const net::HttpResult&) { called = true; });
    // The reset comes while the server still holds the answer, so the transfer is certain to be
    // unfinished.
    Engine::Reset();
    _server.Release();
    // Frames keep running until the worker is done, so a late delivery would have its chance to
    // set called.
    while (net::InFlight() > 0) {
        net::WaitForFinished(100ms);
        Frames(1);
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(transfer->IsDone());
}

TEST(HostLookupTest, FindsTheLoopbackAddressOfLocalhostOffTheMainThread) {
    std::vector<std::string> found;
    auto lookup = net::LookUpIPv4("localhost", [&](const std::vector<std::string>& addresses) { found = addresses; });
    while (!lookup->IsDone()) {
        net::WaitForFinished(10s);
        // No frames run in this test, so finished work is handed to its callback by this call.
        net::DeliverFinished();
    }
    // Searches the list, since a name may have several addresses and their order is not fixed.
    EXPECT_NE(std::find(found.begin(), found.end(), "127.0.0.1"), found.end());
    EXPECT_FALSE(net::LocalHostName().empty());
}

} // namespace
