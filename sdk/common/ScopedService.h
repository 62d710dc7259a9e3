#pragma once

namespace sdk {

// Puts a service (a fake, usually) in place for one scope: Service::SetCurrent(&s), then
// Service::SetCurrent(nullptr) to return to the desktop form.
template <class Service>
class ScopedService {
public:
    explicit ScopedService(Service& service) { Service::SetCurrent(&service); }
    ~ScopedService() { Service::SetCurrent(nullptr); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
};

}  // namespace sdk
