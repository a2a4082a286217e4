/*
 * Calls the static BootServices entry points first with empty slots, then with a recording fake in
 * them. With no slot filled, actions do nothing and GetString answers an empty string; with the
 * fake, arguments and answers pass through unchanged.
 */
#include "foundation/boot_services.h"

#include <gtest/gtest.h>

#include "recording_boot_services.h"

namespace kova {
namespace {

TEST(BootServicesTest, EmptySlotsDoNothingAndFilledOnesAreCalled) {
  BootServices::Reset();
  BootServices::SendLose("10101", std::nullopt, "loseCode");
  BootServices::ShowAlert("msg", [] {}, {}, "ok", "no", true, platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(BootServices::GetString("GET_CHANNEL_ID", ""), "");
  {
    // The inner scope matters: the fake's destructor has to run before the final query.
    testing::RecordingBootServices boot;
    boot.sdkAnswer = "channel-7";
    EXPECT_EQ(BootServices::GetString("GET_CHANNEL_ID", ""), "channel-7");
    BootServices::SendLose("10101", platform::Json{{"k", 1}}, "other");
    ASSERT_EQ(boot.reports.size(), 1u);
    EXPECT_EQ(boot.reports[0].json, platform::Json({{"k", 1}}));
    EXPECT_EQ(boot.reports[0].type, "other");
    EXPECT_EQ(boot.queries, (std::vector<std::pair<std::string, std::string>>{{"GET_CHANNEL_ID", ""}}));
  }
  EXPECT_EQ(BootServices::GetString("GET_CHANNEL_ID", ""), "");  // the fake emptied the slots
}

}  // namespace
}  // namespace kova
