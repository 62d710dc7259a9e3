#pragma once

namespace sdk {

// Which form of a service is in use: the one set (a fake, in tests), else the desktop form,
// created on first use.
template <class Interface, class Desktop>
class ServiceSlot {
public:
    static Interface& Get() {
        if (override_) return *override_;
        static Desktop desktop;
        return desktop;
    }
    // nullptr returns to the desktop form. The caller keeps the service alive while it is set.
    static void Set(Interface* service) { override_ = service; }

private:
    static inline Interface* override_ = nullptr;
};

}  // namespace sdk
