/*
 * Runs the HTTP client against a real server on the loopback address and checks how each outcome
 * looks to the caller. The server listens on its own thread, while the test thread plays the
 * game's frame loop. Post or Send returns an operation, repeated polls carry it to its end, and
 * then its response is read. The test steers the slow route through one atomic flag. Further tests
 * cover certificate checks, which client is current, and when libcurl gets loaded.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "TestCertificate.h"
#include "engine/net/CurlLibrary.h"

namespace {

using namespace std::chrono_literals;

// A local server with one route per outcome the game must handle.
class LocalServer {
public:
    // Taking the base server type lets the same routes serve plain HTTP and TLS. They are
    // registered before the server listens, so no request can meet a half-filled table.
    explicit LocalServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        // Joining the content type and body in one reply lets a single comparison prove that both
        // arrived.
        server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_->Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such user", "text/plain");
        });
        server_->Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // This handler runs on a server thread, so the flag it watches is atomic. 500 waits of 10
        // ms make about five seconds, shorter than the ten that the pump helper allows.
        server_->Post("/late", [this](const httplib::Request&, httplib::Response& res) {
            // Answers once the test lets it, or gives up after a few seconds.
            for (int i = 0; i < 500 && !release_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late reply", "text/plain");
        });
        server_->Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/echo");
            res.set_content("see /echo", "text/plain");
        });
        server_->Post("/large", [](const httplib::Request&, httplib::Response& res) {
            // 2u << 20 is 2097152 bytes.
            res.set_content(std::string(2u << 20, 'x'), "text/plain");  // declares its length
        });
        server_->Post("/endless", [](const httplib::Request&, httplib::Response& res) {
            // Streams until the client hangs up.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                // The block has 16384 bytes. A failed write returns false, which ends the stream
                // once the client has gone.
                static const std::string block(16 << 10, 'y');
                return sink.write(block.data(), block.size());
            });
        });
        // Binding happens here, not on the thread, so the port chosen by the system is known
        // before a test builds an address from it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The wait that follows keeps the constructor from returning before the loop runs, so
        // neither the first request nor an early stop can come ahead of it.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // The order matters: a handler still waiting on the slow route is let go first, then the
        // loop is stopped, then the thread joined. Without the release the join could wait for
        // seconds, and an unjoined thread would end the process when destroyed.
        release_ = true;
        server_->stop();
        thread_.join();
    }
    void Release() { release_ = true; }
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> release_{false};
    std::thread thread_;
    int port_ = 0;
};

// Polls as a frame loop would until the exchange ends (bounded), counting the polls.
int PumpUntilDone(engine::HttpClient& client, const engine::HttpOperation& op) {
    int polls = 0;
    // Running out of time only ends the loop, so callers check IsDone themselves before reading
    // the response.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        ++polls;
        std::this_thread::sleep_for(1ms);
    }
    return polls;
}

// Binding to port 0 makes the system pick a free port, getsockname tells which, and closing gives
// it back. Nothing ever listens on it, so a connection there is refused.
int UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }
    // Declared before the client and therefore destroyed after it, so the client drops its
    // connections before the server stops.
    LocalServer server{std::make_unique<httplib::Server>()};
    engine::HttpClient client;
};

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    auto op = client.Post(Url("/echo"), R"({"user_id":"ab12cd34"})", {{"Content-Type", "application/json"}});
    EXPECT_FALSE(op.IsDone());  // nothing happens before the first poll
    PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Response().IsSuccess());
    EXPECT_EQ(op.Response().responseCode, 200);
    EXPECT_EQ(op.Response().body, R"(application/json|{"user_id":"ab12cd34"})");
    // A finished exchange no longer counts as in flight, even while the caller still holds its
    // operation.
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusesKeepCodeBodyAndStatusLine) {
    struct Case {
        const char* path;
        long code;
        const char* body;
        const char* statusLine;
    };
    const Case cases[] = {
        {"/missing", 404, "no such user", "HTTP/1.1 404 Not Found"},
        {"/broken", 500, "oops", "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        auto op = client.Post(Url(c.path), "{}");
        PumpUntilDone(client, op);
        ASSERT_TRUE(op.IsDone()) << c.path;
        const auto& r = op.Response();
        // The exchange itself worked, so this is an HTTP error and not a transfer failure: the
        // body keeps the server's text and the error field holds the status line.
        EXPECT_FALSE(r.IsSuccess()) << c.path;
        EXPECT_TRUE(r.IsHttpError()) << c.path;
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error, c.statusLine);
    }
}

// A redirect is not followed and is no success either: only 2xx is.
TEST_F(HttpClientTest, ARedirectIsNoSuccess) {
    auto op = client.Post(Url("/moved"), "{}");
    PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Response().IsSuccess());
    // The redirect target would have answered 200, so seeing 302 proves that it was never asked.
    EXPECT_EQ(op.Response().responseCode, 302);
    EXPECT_EQ(op.Response().error, "HTTP/1.1 302 Found");
}

// A reply over the request's limit fails the exchange, whether its length is declared up front
// or it simply never ends; the partial body is not kept.
TEST_F(HttpClientTest, AReplyOverItsLimitFailsTheExchange) {
    for (const char* path : {"/large", "/endless"}) {
        engine::HttpRequest request;
        request.url = Url(path);
        // 1u << 20 is 1048576, the number expected in the error text. The large reply declares
        // twice that. The endless one reaches it exactly after 64 blocks of 16384 bytes and goes
        // over with the next.
        request.maxReplyBytes = 1u << 20;
        auto op = client.Send(request);
        PumpUntilDone(client, op);
        ASSERT_TRUE(op.IsDone()) << path;
        EXPECT_FALSE(op.Response().transferCompleted) << path;
        EXPECT_TRUE(op.Response().body.empty()) << path;
        EXPECT_NE(op.Response().error.find("larger than 1048576 bytes"), std::string::npos) << op.Response().error;
    }
    engine::HttpRequest roomy;
    roomy.url = Url("/large");
    roomy.maxReplyBytes = 2u << 20;  // exactly the reply's size
    auto op = client.Send(roomy);
    PumpUntilDone(client, op);
    // The limit is inclusive: a body of exactly that many bytes still succeeds.
    EXPECT_TRUE(op.Response().IsSuccess()) << op.Response().error;
    EXPECT_EQ(op.Response().body.size(), 2u << 20);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransferFailure) {
    auto op = client.Post("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/get_user", "{}");
    PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Response().transferCompleted);
    // No reply came, so there is no status and the code stays 0.
    EXPECT_EQ(op.Response().responseCode, 0);
    // Leaving out the first letter matches both "Connect" and "connect", so the test does not hang
    // on the exact wording.
    EXPECT_NE(op.Response().error.find("onnect"), std::string::npos) << op.Response().error;
}

TEST_F(HttpClientTest, SilentServerHitsTheTimeoutWithoutBlockingPolls) {
    engine::HttpRequest request;
    request.url = Url("/late");
    // Far shorter than the five seconds for which the route can stay silent, so the timeout always
    // comes first.
    request.timeoutSeconds = 0.3f;
    auto op = client.Send(request);
    const int polls = PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Response().transferCompleted);
    EXPECT_NE(op.Response().error.find("timed out"), std::string::npos) << op.Response().error;
    // The frame loop kept running while the server said nothing.
    EXPECT_GT(polls, 10);
}

TEST_F(HttpClientTest, ReplyAfterReceiverDestroyedIsDropped) {
    auto receiver = std::make_unique<engine::Object>();
    int guardedCalls = 0;
    int plainCalls = 0;
    auto op = client.Post(Url("/late"), "{}");
    // This listener is tied to the receiver's lifetime, the next one to nothing. Putting both on
    // one operation shows that dropping the first does not disturb the second.
    op.OnComplete(receiver.get(), [&](const engine::HttpResponse&) { ++guardedCalls; });
    // Success adds 1 and failure 100, so a total of 1 can only mean one call with a good reply.
    op.OnComplete([&](const engine::HttpResponse& r) { plainCalls += r.IsSuccess() ? 1 : 100; });
    client.Poll();
    receiver.reset();  // the requester goes away before the reply
    // The reply is let go only after the receiver is destroyed, so it cannot arrive first.
    server.Release();
    PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Response().body, "late reply");
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(guardedCalls, 0);
}

TEST_F(HttpClientTest, ListenerAddedAfterCompletionRunsAtOnce) {
    auto op = client.Post(Url("/echo"), "x");
    PumpUntilDone(client, op);
    engine::Object receiver;
    std::string seen;
    // No poll follows, so the text can only be there if the listener ran inside this call.
    op.OnComplete(&receiver, [&](const engine::HttpResponse& r) { seen = r.body; });
    EXPECT_TRUE(seen.ends_with("|x")) << seen;
}

TEST_F(HttpClientTest, OnlyWebSchemesAreSpoken) {
    // libcurl can read local files itself, so the client has to restrict the schemes. The empty
    // body shows that no file content came through.
    auto op = client.Post("file:///etc/hostname", "");
    PumpUntilDone(client, op);
    ASSERT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Response().transferCompleted);
    EXPECT_TRUE(op.Response().body.empty());
}

TEST(HttpsClientTest, CertificatesAreVerified) {
    const auto folder = std::filesystem::temp_directory_path() / ("eggfield-net-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The files have to exist before the TLS server below is constructed, since it loads them by
    // path.
    const auto cert = TestCertificate::Create(folder.string());
    LocalServer server{std::make_unique<httplib::SSLServer>(cert.certPath.c_str(), cert.keyPath.c_str())};
    engine::HttpClient client;
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/echo";

    // Unknown issuer: refused.
    auto untrusted = client.Post(url, "secret");
    PumpUntilDone(client, untrusted);
    ASSERT_TRUE(untrusted.IsDone());
    EXPECT_FALSE(untrusted.Response().transferCompleted);
    EXPECT_NE(untrusted.Response().error.find("certificate"), std::string::npos) << untrusted.Response().error;

    // The same server with its certificate trusted.
    engine::HttpRequest request;
    request.url = url;
    request.body = "secret";
    // The certificate is self-signed and so its own issuer, which is why the same file can serve
    // as the authority. It is set on this one request.
    request.caInfoPath = cert.certPath;
    auto trusted = client.Send(request);
    PumpUntilDone(client, trusted);
    ASSERT_TRUE(trusted.IsDone());
    EXPECT_TRUE(trusted.Response().IsSuccess()) << trusted.Response().error;
    EXPECT_TRUE(trusted.Response().body.ends_with("|secret")) << trusted.Response().body;
    std::filesystem::remove_all(folder);
}

TEST(HttpClientLifetimeTest, CurrentFollowsTheNewestLiveClient) {
    // Remembered instead of assumed to be null, so the test holds whether or not another client is
    // alive.
    engine::HttpClient* before = engine::HttpClient::Current();
    {
        engine::HttpClient a;
        EXPECT_EQ(engine::HttpClient::Current(), &a);
        {
            engine::HttpClient b;
            EXPECT_EQ(engine::HttpClient::Current(), &b);
        }
        // Destroying the newer client makes the older one current again, so clients nest like
        // scopes.
        EXPECT_EQ(engine::HttpClient::Current(), &a);
    }
    EXPECT_EQ(engine::HttpClient::Current(), before);
}

}  // namespace

// libcurl is loaded by the first exchange, not by making, polling or destroying a client: run in
// a fresh process of its own, since any earlier exchange of this one has loaded it already.
TEST(HttpClientLoadingTest, TheLibraryLoadsWithTheFirstExchange) {
    // In this style the child starts the test program anew instead of going on from a fork, so it
    // does not inherit a libcurl that earlier tests have loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, one bit per check: 1 and 2 for loading too early, 4
    // for not being loaded right after Post, 8 for an exchange that did not end in a connection
    // failure. An exit code of 6 would mean that the checks for 2 and 4 both failed.
    EXPECT_EXIT(
        {
            int failed = 0;
            {
                engine::HttpClient idle;
                idle.Poll();
            }
            failed |= engine::CurlLibrary::Loaded() ? 1 : 0;
            engine::HttpClient client;
            client.Poll();
            failed |= engine::CurlLibrary::Loaded() ? 2 : 0;
            auto op = client.Post("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/get_user", "{}");
            failed |= engine::CurlLibrary::Loaded() ? 0 : 4;
            PumpUntilDone(client, op);
            failed |= op.IsDone() && !op.Response().transferCompleted && op.Response().error.find("onnect") != std::string::npos ? 0 : 8;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}
