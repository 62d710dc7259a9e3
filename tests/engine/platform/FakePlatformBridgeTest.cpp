/*
 * Drives the fake platform bridge and checks both its answers and its records. A test sets public
 * fields on the fake, calls through the reference from PlatformBridge::Current(), then reads the
 * fake's lists. ScopedCurrent puts the fake in place for one block.
 */
#include "engine/platform/FakePlatformBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(FakePlatformBridgeTest, AnswersAsScriptedAndRecords) {
    engine::FakePlatformBridge fake;
    engine::FakePlatformBridge::ScopedCurrent scope(fake);
    engine::PlatformBridge& bridge = engine::PlatformBridge::Current();
    ASSERT_EQ(&bridge, &fake);

    fake.secureDeviceId.reset();
    EXPECT_THROW(bridge.GetSecureDeviceId(), std::runtime_error);

    fake.vibratePermissionGranted = false;
    EXPECT_FALSE(bridge.IsPermissionGranted(engine::PlatformBridge::kVibratePermission));
    // Recorded although the permission is denied. The later call with 40 is dropped because
    // hasVibrator is false, which leaves just 300.
    bridge.Vibrate(300);
    fake.hasVibrator = false;
    bridge.Vibrate(40);
    EXPECT_EQ(fake.vibrations, (std::vector<std::int64_t>{300}));

    bridge.ShareText("hello", "Share via");
    fake.shareError = "no activity";
    EXPECT_THROW(bridge.ShareText("again", "Share via"), std::runtime_error);
    ASSERT_EQ(fake.shares.size(), 1u);
    EXPECT_EQ(fake.shares[0].chooserTitle, "Share via");

    EXPECT_FALSE(bridge.OpenUrl("intent://x"));
    EXPECT_TRUE(bridge.OpenStorePage());
    EXPECT_EQ(fake.refusedUrls, (std::vector<std::string>{"intent://x"}));
    EXPECT_EQ(fake.openedUrls, (std::vector<std::string>{"https://store.example/details?id=com.example.test"}));

    // 18000 seconds is 05:00 UTC; the offset of -3600 makes it 04:00 local.
    fake.utcNow = 3600 * 5;
    fake.utcOffsetSeconds = -3600;
    EXPECT_EQ(bridge.LocalNow().hour, 4);

    int notices = 0;
    auto lowMemory = bridge.lowMemory().Subscribe([&] { ++notices; });
    fake.RaiseLowMemory();
    EXPECT_EQ(notices, 1);
}

TEST(FakePlatformBridgeTest, ScopeRestoresTheDesktopBridge) {
    engine::PlatformBridge* desktop = &engine::PlatformBridge::Current();
    {
        // Declared before the scope, so it is destroyed after it and outlives its time as the
        // current bridge.
        engine::FakePlatformBridge fake;
        engine::FakePlatformBridge::ScopedCurrent scope(fake);
        EXPECT_NE(&engine::PlatformBridge::Current(), desktop);
    }
    EXPECT_EQ(&engine::PlatformBridge::Current(), desktop);
}

}  // namespace
