/*
 * Carries HTTP exchanges from request to reply: Send sets up a curl handle and adds it to the
 * multi group, Poll drives the group and gathers what has finished, and Finish turns a result into
 * an HttpResponse for the operation's shared state. transfers_ owns an exchange from the end of
 * Send until Finish or the destructor takes it out. curl_ and multi_ are set together by the first
 * successful Ready, which the destructor relies on. There are no locks, so calls on one client
 * must not overlap across threads.
 */
#include "engine/net/HttpClient.h"

#include <cstring>

#include "engine/net/CurlLibrary.h"

namespace engine {

namespace {

// Newest client; older ones are reached through previous_.
HttpClient* g_current = nullptr;

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

// One exchange and what curl points into while it runs. Curl holds this object's address for its
// callbacks, so it must stay in one place; moving the unique_ptr that owns it is fine.
struct HttpClient::Transfer {
    explicit Transfer(const CurlLibrary& c) : curl(c) {}
    const CurlLibrary& curl;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;  // keeps the body alive while curl reads it
    std::string body;
    std::string statusLine;
    std::string callbackError;  // why a callback stopped the transfer
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::shared_ptr<HttpOperation::State> state;

    ~Transfer() {
        // The handle goes first because it still refers to the header list. It must already have
        // left the multi group.
        if (easy) curl.easy_cleanup(easy);
        if (headers) curl.slist_free_all(headers);
    }

    // libcurl callbacks are C: nothing may be thrown through them. Returning fewer bytes than
    // given stops the transfer with a write error, and callbackError says why.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // Catches replies that declare no length. With a limit of 4194304 and 4194000 bytes
        // stored, a chunk of 304 still fits and one of 305 stops the transfer.
        if (t->body.size() + n > t->request.maxReplyBytes) {
            t->callbackError = "the reply is larger than " + std::to_string(t->request.maxReplyBytes) + " bytes";
            return 0;
        }
        try {
            t->body.append(data, n);
        } catch (...) {
            t->callbackError = "the reply could not be stored";
            return 0;
        }
        return n;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) noexcept {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        try {
            // Every new status line (after a 100 Continue, say) replaces the last one.
            if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) t->statusLine = Trim(std::string(data, n));
        } catch (...) {
            t->callbackError = "the reply's headers could not be stored";
            return 0;
        }
        return n;
    }
};

HttpClient::HttpClient() {
    previous_ = g_current;
    g_current = this;
}

HttpClient::~HttpClient() {
    // Unfinished exchanges are abandoned; nobody is called back after the client is gone.
    if (curl_) {
        // Handles must leave the group before they are cleaned up, and the group goes last. The
        // abandoned operations never become done.
        for (auto& [easy, transfer] : transfers_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        transfers_.clear();
        curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    }
    if (g_current == this) g_current = previous_;
}

HttpClient* HttpClient::Current() { return g_current; }

HttpOperation HttpClient::Post(std::string url, std::string body,
                               std::vector<std::pair<std::string, std::string>> headers) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return Send(std::move(request));
}

bool HttpClient::Ready(std::string& error) {
    // multi_ is set only on success, so after a failure the next Send tries again.
    if (multi_) return true;
    const CurlLibrary* c = CurlLibrary::Get(error);
    if (!c) return false;
    multi_ = c->multi_init();
    if (!multi_) {
        error = "could not create the HTTP transfers' group";
        return false;
    }
    curl_ = c;
    return true;
}

// The returned operation is valid even on failure: it is then already done and carries the error,
// so a listener added to it runs at once.
HttpOperation HttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<HttpOperation::State>();
    HttpOperation op(state);
    if (std::string error; !Ready(error)) {
        state->Complete({false, 0, {}, error});
        return op;
    }
    const CurlLibrary& curl = *curl_;
    auto t = std::make_unique<Transfer>(curl);
    // Moved before any pointer is taken, since the options below refer to this copy rather than to
    // the parameter.
    t->request = std::move(request);
    t->state = state;
    t->easy = curl.easy_init();
    if (!t->easy) {
        state->Complete({false, 0, {}, "could not create an HTTP transfer"});
        return op;
    }
    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    curl.easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caInfoPath.empty()) curl.easy_setopt(e, CURLOPT_CAINFO, r.caInfoPath.c_str());
    // A declared length over the limit fails before any of the body comes.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    // Zero or less leaves curl's default, which is no overall limit; 30 seconds becomes 30000 ms.
    if (r.timeoutSeconds > 0) {
        curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0f));
    }
    if (r.method == "POST") {
        curl.easy_setopt(e, CURLOPT_POST, 1L);
        // Curl keeps this pointer without copying the bytes, so the body must stay unchanged until
        // the transfer is freed. The explicit size lets it contain zero bytes.
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else if (r.method == "GET") {
        curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        // Replaces only the method word; a body is sent with it only if POSTFIELDS is set too.
        curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl.easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
    }
    for (const auto& [name, value] : r.headers) {
        t->headers = curl.slist_append(t->headers, (name + ": " + value).c_str());
    }
    // curl would otherwise send "Expect: 100-continue" for larger bodies and wait for it.
    t->headers = curl.slist_append(t->headers, "Expect:");
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);

    // On failure t still owns the handle and the headers, and frees them on return.
    if (curl.multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        state->Complete({false, 0, {}, "could not start the HTTP transfer"});
        return op;
    }
    // Keyed by the curl handle, which is how a finished message is matched to its transfer.
    transfers_.emplace(e, std::move(t));
    return op;
}

void HttpClient::Poll() {
    // Also covers a client that has never sent, whose curl_ and multi_ are still null.
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_->multi_perform(multi, &running);
    int queued = 0;
    // Collect first: completions may start new exchanges on this client.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    while (CURLMsg* msg = curl_->multi_info_read(multi, &queued)) {
        // The message belongs to curl and does not outlive the handle's removal in Finish, so its
        // values are copied out.
        if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto [easy, code] : finished) Finish(easy, code);
}

void HttpClient::Finish(void* easyHandle, int curlCode) {
    auto it = transfers_.find(easyHandle);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);

    HttpResponse response;
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        long status = 0;
        curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        response.transferCompleted = true;
        response.responseCode = status;
        response.body = std::move(t->body);
        // A reply with a 404 status is a completed transfer; its error is the status line, or
        // "HTTP 404" if none was stored.
        if (!response.IsSuccess()) response.error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
    } else if (!t->callbackError.empty()) {
        response.error = t->callbackError;
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the reply is larger than " + std::to_string(t->request.maxReplyBytes) + " bytes";
    } else {
        response.error = t->errorBuffer[0] ? t->errorBuffer : curl_->easy_strerror(code);
    }
    auto state = t->state;
    // The curl handle and buffers are freed before the listeners run, so a listener can call Send
    // again or read InFlight without meeting this exchange.
    t.reset();
    state->Complete(std::move(response));
}

}  // namespace engine
