#pragma once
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
    // Extra trusted certificate file (PEM), for a test server's own certificate. Empty: the
    // system's trust store. Certificates are always checked.
    std::string caInfoPath;
};

}  // namespace engine
