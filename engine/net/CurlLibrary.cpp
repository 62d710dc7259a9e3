/*
 * Opens libcurl at run time and fills a table of function pointers for its callers. The first Get
 * runs Load, and the outcome, good or bad, is kept for the rest of the process, so a failed load
 * is not tried again. g_loaded is separate from that outcome: it turns true once the library is
 * opened, even if a symbol or the initialisation then fails.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine {

namespace {

struct Loading {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

std::atomic<bool> g_loaded{false};

template <typename F>
bool Find(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(::dlsym(handle, name));
    // Only the first missing name is kept, so later misses do not overwrite it.
    if (!slot && error.empty()) error = std::string(CurlLibrary::kSoname) + " has no " + name;
    return slot != nullptr;
}

Loading Load() {
    Loading l;
    // A fixed soname, looked up the system's way; never a path from settings or input.
    void* handle = ::dlopen(CurlLibrary::kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        l.error = std::string("the HTTP library ") + CurlLibrary::kSoname + " could not be loaded" + (why ? std::string(": ") + why : "");
        return l;
    }
    g_loaded = true;
    CurlLibrary& c = l.library;
    bool all = Find(handle, "curl_easy_init", c.easy_init, l.error);
    // The &= form still runs the lookup after an earlier miss, where && would skip it.
    all &= Find(handle, "curl_easy_setopt", c.easy_setopt, l.error);
    all &= Find(handle, "curl_easy_getinfo", c.easy_getinfo, l.error);
    all &= Find(handle, "curl_easy_cleanup", c.easy_cleanup, l.error);
    all &= Find(handle, "curl_easy_strerror", c.easy_strerror, l.error);
    all &= Find(handle, "curl_slist_append", c.slist_append, l.error);
    all &= Find(handle, "curl_slist_free_all", c.slist_free_all, l.error);
    all &= Find(handle, "curl_multi_init", c.multi_init, l.error);
    all &= Find(handle, "curl_multi_add_handle", c.multi_add_handle, l.error);
    all &= Find(handle, "curl_multi_remove_handle", c.multi_remove_handle, l.error);
    all &= Find(handle, "curl_multi_perform", c.multi_perform, l.error);
    all &= Find(handle, "curl_multi_info_read", c.multi_info_read, l.error);
    all &= Find(handle, "curl_multi_cleanup", c.multi_cleanup, l.error);
    // Kept out of the table because it is called just once, here, before a caller can reach any
    // other curl function.
    decltype(&curl_global_init) globalInit = nullptr;
    all &= Find(handle, "curl_global_init", globalInit, l.error);
    if (!all) return l;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string("the HTTP library ") + CurlLibrary::kSoname + " could not be initialised";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::once_flag once;
    static Loading loading;
    // Threads that arrive during the first load wait here until loading is filled; afterwards it
    // is only read.
    std::call_once(once, [] { loading = Load(); });
    if (!loading.ok) {
        error = loading.error;
        return nullptr;
    }
    return &loading.library;
}

bool CurlLibrary::Loaded() { return g_loaded; }

}  // namespace engine
