#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What to send. The client keeps its own copy for the whole exchange.
struct HttpRequest {
    std::string method = "POST";
    std::string url;  // http or https only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Whole exchange, connecting included; 0 means no limit of our own.
    float timeoutSeconds = 30.0f;
    // The most reply body we take; a longer reply fails the exchange (a server that never stops
    // sending must not grow the game without end).
    std::size_t maxReplyBytes = 4u << 20;
    // Extra trusted certificate file (PEM), for a test server's own certificate. Empty: the
    // system's trust store. Certificates are always checked.
    std::string caInfoPath;
};

}  // namespace engine
