/*
 * Checks that a coroutine waiting for an HTTP reply resumes once with it, and does not resume if
 * its component is destroyed first. A local server holds the reply until the test sets a flag, so
 * the test decides which comes first. Each engine step advances both the client and the routine.
 * Results go into the fixture, where they can be read after the component is gone.
 */
#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace {

using namespace std::chrono_literals;

struct Outcome {
    // A count, not a flag, so that resuming twice would be noticed.
    int resumed = 0;
    engine::HttpResponse response;
};

// Fetches in a routine, as the cloud save does.
class Requester : public engine::Component {
public:
    std::string url;
    Outcome* outcome = nullptr;
    // Runs during the first step, by which time the fixture has filled in the address and the
    // outcome pointer.
    void Start() override { StartCoroutine(Fetch()); }
    engine::Routine Fetch() {
        // Needs a live client, which the fixture adds before the scene. What follows the wait uses
        // this component's members, so it must not run after the component is destroyed.
        engine::HttpResponse r = co_await engine::HttpClient::Current()->Post(url, "{}");
        ++outcome->resumed;
        outcome->response = r;
    }
};

class HttpRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("{\"status\":\"ok\"}", "application/json");
        });
        // One request per connection, so stopping never waits for the client's idle connection.
        server.set_keep_alive_max_count(1);
        // The port has to be known before the scene loads, since the request address is built from
        // it.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
        engine.AddSystem<engine::HttpClient>();
        engine.LoadScene([this](engine::Scene& scene) {
            requester = scene.CreateGameObject("Requester")->AddComponent<Requester>();
            requester->url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
            requester->outcome = &outcome;
        });
    }
    void TearDown() override {
        // Freeing a waiting handler first keeps the stop and join from lasting up to five seconds.
        release = true;
        server.stop();
        thread.join();
    }
    // Frames until the client has nothing in flight (bounded).
    void RunUntilIdle() {
        auto* client = engine.GetSystem<engine::HttpClient>();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Steps at least once before looking at the count, so a request that has not been sent yet
        // is not mistaken for idleness.
        do {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        } while (client->InFlight() > 0 && std::chrono::steady_clock::now() < deadline);
        // One more frame gives the routine its turn after the client has finished.
        engine.Step(1.0 / 60.0);
    }

    httplib::Server server;
    std::atomic<bool> release{false};
    std::thread thread;
    int port = 0;
    engine::Engine engine;
    Requester* requester = nullptr;
    Outcome outcome;
};

TEST_F(HttpRoutineTest, RoutineResumesWithTheReply) {
    engine.Step(1.0 / 60.0);  // Start sends the request
    for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(outcome.resumed, 0);  // the frame loop goes on while the server holds the reply
    release = true;
    RunUntilIdle();
    EXPECT_EQ(outcome.resumed, 1);
    EXPECT_EQ(outcome.response.responseCode, 200);
    EXPECT_EQ(outcome.response.body, "{\"status\":\"ok\"}");
}

TEST_F(HttpRoutineTest, ReplyForADestroyedComponentIsNotRead) {
    engine.Step(1.0 / 60.0);
    // The raw pointer cannot tell that its target is gone; this handle turns false.
    engine::Ref<Requester> handle(requester);
    engine::Destroy(requester->gameObject());
    engine.Step(1.0 / 60.0);
    ASSERT_FALSE(handle);
    // Only now may the reply come, so it surely finds the component destroyed.
    release = true;
    RunUntilIdle();  // the reply still arrives and is dropped
    EXPECT_EQ(engine.GetSystem<engine::HttpClient>()->InFlight(), 0u);
    EXPECT_EQ(outcome.resumed, 0);
}

}  // namespace
