#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class CurlLibrary;

// HTTP on libcurl's multi interface. Nothing here blocks: Send only queues the exchange, and
// Poll (once a frame, at the start of the frame when the client is an engine system) moves every
// transfer on as far as it can without waiting and completes the finished ones on the calling
// (main) thread. Certificates and host names are always verified, only http and https are
// spoken, redirects are not followed, and no signals are used (safe beside threads).
// libcurl itself is loaded when the first exchange is sent (see CurlLibrary); a client that never
// sends never loads it.
class HttpClient : public EngineSystem {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game uses: the most recently created one that still exists.
    static HttpClient* Current();

    HttpOperation Send(HttpRequest request);
    HttpOperation Post(std::string url, std::string body,
                       std::vector<std::pair<std::string, std::string>> headers = {});

    void Poll();
    std::size_t InFlight() const { return transfers_.size(); }

    void OnFrameStart() override { Poll(); }

private:
    struct Transfer;
    // Loads the library and makes the transfers' group on first use; false with the reason.
    bool Ready(std::string& error);
    void Finish(void* easy, int curlCode);

    const CurlLibrary* curl_ = nullptr;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
    HttpClient* previous_ = nullptr;
};

}  // namespace engine
