#pragma once
#include <string>

namespace sdk {

// Why a consent step failed.
struct FormError {
    int errorCode = 0;
    std::string message;
};

}  // namespace sdk
