#pragma once
#include <string>

// A throw-away self-signed certificate for 127.0.0.1, written as PEM files into a folder.
struct TestCertificate {
    std::string certPath;
    std::string keyPath;
    static TestCertificate Create(const std::string& folder);
};
