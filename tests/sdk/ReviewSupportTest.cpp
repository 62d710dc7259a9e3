/*
 * Runs the review clients and the support desks, desktop and fake, on the fixture's frame loop.
 * Review calls come back as tasks, so a test either awaits them or steps the time by hand. Support
 * desk calls answer directly and are judged by their return value, by an exception or by the
 * addresses the fake platform was told to open. The settings and the current support desk are
 * shared by the whole process, so a test that changes them puts them back at its end.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/platform/AppSettings.h"
#include "sdk/review/DesktopReviewClient.h"
#include "sdk/review/FakeReviewClient.h"
#include "sdk/supportdesk/DesktopSupportDesk.h"
#include "sdk/supportdesk/FakeSupportDesk.h"

namespace {

class ReviewSupportTest : public SdkFixture {};

TEST_F(ReviewSupportTest, DesktopReviewEndsAtOnceWithoutACard) {
    sdk::DesktopReviewClient review;
    auto request = Await(review.RequestReviewFlow());
    ASSERT_EQ(request.Result().error, sdk::ReviewErrorCode::NoError);
    ASSERT_TRUE(request.Result().info);
    EXPECT_EQ(Await(review.LaunchReviewFlow(*request.Result().info)).Result(), sdk::ReviewErrorCode::NoError);
    // Launching takes the info that a request handed out; 999 came from no request and is refused.
    EXPECT_EQ(Await(review.LaunchReviewFlow(sdk::ReviewInfo{999})).Result(), sdk::ReviewErrorCode::InvalidRequest);
}

TEST_F(ReviewSupportTest, FakeReviewAnswersAsScripted) {
    sdk::FakeReviewClient review;
    review.requestAnswer = sdk::ScriptedAnswer::Failure("");
    review.requestError = sdk::ReviewErrorCode::StoreNotFound;
    auto request = Await(review.RequestReviewFlow());
    EXPECT_EQ(sdk::ReviewErrorCodeName(request.Result().error), "StoreNotFound");
    EXPECT_FALSE(request.Result().info);

    review.launchAnswer = sdk::ScriptedAnswer::Success(1.5);
    auto launch = review.LaunchReviewFlow({});
    // 1.4 s stays short of the scripted 1.5 s and the next 0.2 s passes it, so the two steps
    // bracket the delay with room for whole frames.
    Seconds(1.4);
    EXPECT_FALSE(launch.IsCompleted());
    Seconds(0.2);
    EXPECT_EQ(launch.Result(), sdk::ReviewErrorCode::NoError);
    EXPECT_EQ(review.requests, 1);
    EXPECT_EQ(review.launches, 1);
}

TEST_F(ReviewSupportTest, DesktopSupportDeskNeedsItsAccountAndOpensItsPages) {
    engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
        {"supportDesk", {{"faqAddress", "https://help.example/faq"}, {"conversationAddress", "https://help.example/contact"}}}}));
    sdk::DesktopSupportDesk desk;
    EXPECT_FALSE(desk.Login({{"userId", "ab12cd34"}}));  // not installed
    EXPECT_THROW(desk.Install("", "help.example", {{"apiKey", std::string("k")}}), std::runtime_error);
    EXPECT_THROW(desk.Install("platform", "help.example", {{"enableLogging", true}}), std::runtime_error);
    // Neither failed Install may leave the desk half installed, so this call has to open nothing.
    desk.ShowFAQs({});
    EXPECT_TRUE(platform.openedUrls.empty());

    desk.Install("platform", "help.example", {{"enableLogging", true}, {"apiKey", std::string("k")}});
    // Being installed is not enough: a name without a userId is still refused.
    EXPECT_FALSE(desk.Login({{"userName", "Player_"}}));
    EXPECT_TRUE(desk.Login({{"userId", "ab12cd34"}, {"userName", "Player_ab12cd34"}}));
    EXPECT_EQ(desk.User().at("userName"), "Player_ab12cd34");
    desk.ShowFAQs({});
    desk.ShowConversation({});
    EXPECT_EQ(platform.openedUrls, (std::vector<std::string>{"https://help.example/faq", "https://help.example/contact"}));
    engine::AppSettings::Reload();
}

TEST_F(ReviewSupportTest, SupportDeskInstanceCanBeAFakeOrNone) {
    sdk::FakeSupportDesk fake;
    sdk::SupportDesk::SetCurrent(&fake);
    EXPECT_EQ(sdk::SupportDesk::Instance(), &fake);
    fake.installError = "no network";
    EXPECT_THROW(fake.Install("p", "d", {}), std::runtime_error);
    fake.loginResult = false;
    EXPECT_FALSE(sdk::SupportDesk::Instance()->Login({{"userId", "x"}}));
    // The fake records a login even when it is scripted to refuse it.
    EXPECT_EQ(fake.logins.size(), 1u);
    sdk::SupportDesk::SetUnavailable();
    EXPECT_EQ(sdk::SupportDesk::Instance(), nullptr);
    // Null here does not mean "no desk", as SetUnavailable does: Instance() then gives a desk
    // other than the fake. It also drops the pointer to the fake before the fake leaves scope.
    sdk::SupportDesk::SetCurrent(nullptr);
    EXPECT_NE(sdk::SupportDesk::Instance(), nullptr);
    EXPECT_NE(sdk::SupportDesk::Instance(), &fake);
}

}  // namespace
