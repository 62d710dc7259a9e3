#pragma once
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace engine {

// libcurl, loaded by its fixed soname when the first exchange needs it rather than at the
// program's start: it brings about two dozen libraries of its own (TLS, Kerberos, LDAP, ...)
// that a session without cloud saves never uses, and each costs the dynamic linker time before
// main. Loaded once per process and never unloaded; curl_global_init runs right after loading.
class CurlLibrary {
public:
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;

    static constexpr const char* kSoname = "libcurl.so.4";

    // The library with every function found, or null with the reason in `error` (the same
    // reason on every later call).
    static const CurlLibrary* Get(std::string& error);
    // Whether this process has loaded it (tests: nothing loads it before the first exchange).
    static bool Loaded();
};

}  // namespace engine
