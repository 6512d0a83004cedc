// The local analytics service: events wait for "send now", then each is one
// JSON line in the data folder with its parameters in order and in kind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

// A file that does not exist gives an empty list, because reading from the unopened stream fails
// at once. The check before the first send relies on this.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary data folder, so lines from one test never add to the counts
  // of another.
  void SetUp() override { ASSERT_TRUE(DataFolder::Init(dir.path.string())); }
  test::TempDir dir;
};

TEST_F(AnalyticsServiceTest, SendingAppendsOneLinePerEventInOrder) {
  LocalAnalytics analytics;
  EventParams p;
  // Mixes text, integer and float on purpose: "12.2" and "True" must stay quoted, while 4 and 0.99
  // must be written as numbers.
  p.Add("level", "12.2").Add("location", 4).Add("price", 0.99f).Add("connection", "True");
  analytics.ReportEvent("level_finish", p);
  analytics.ReportEvent("ftue_complete", EventParams());
  EXPECT_TRUE(Lines(dir.File("analytics.jsonl")).empty()) << "nothing is written before the send";
  analytics.SendBufferedEvents();
  // Sent separately, so the third line also proves that a later send appends and does not
  // overwrite the first two.
  analytics.ReportEvent("checkpoints", EventParams().Add("points", "1.2.3"));
  analytics.SendBufferedEvents();

  const auto lines = Lines(dir.File("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  // The float must come out as 0.99; widened to a double and printed in full it would read
  // 0.9900000095367432.
  EXPECT_EQ(lines[0],
            R"({"event":"level_finish","params":{"level":"12.2","location":4,"price":0.99,"connection":"True"}})");
  EXPECT_EQ(lines[1], R"({"event":"ftue_complete","params":{}})");
  EXPECT_EQ(lines[2], R"({"event":"checkpoints","params":{"points":"1.2.3"}})");
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_TRUE(first["params"]["location"].is_number_integer());
  EXPECT_TRUE(first["params"]["price"].is_number_float());
  EXPECT_EQ(analytics.sent(), 3);
  EXPECT_EQ(analytics.buffered(), 0u);
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileKeepsTheEventsAndSaysSoOnce) {
  // The folder is missing, so every send in the loop fails and the buffer grows by one event each
  // time.
  LocalAnalytics analytics("no-such-folder/analytics.jsonl");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    analytics.ReportEvent("e", EventParams().Add("i", i));
    analytics.SendBufferedEvents();
  }
  EXPECT_EQ(analytics.buffered(), 3u) << "kept for a later send";
  int errors = 0;
  // The comparison adds 1 for an error and 0 otherwise; three failed sends must give a total of 1.
  for (auto& [level, m] : log.messages()) errors += level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  // Once the folder exists, the next send writes all of them.
  ASSERT_TRUE(Files::CreateDirectories(dir.File("no-such-folder")));
  // The same service recovers without a new event: this send alone writes the three that were
  // kept.
  analytics.SendBufferedEvents();
  EXPECT_EQ(Lines(dir.File("no-such-folder/analytics.jsonl")).size(), 3u);
}

TEST_F(AnalyticsServiceTest, WhatIsStillBufferedIsSentWhenTheServiceGoes) {
  {
    // No send is called here. The inner scope destroys the service, and that must write the event
    // before the file is read.
    LocalAnalytics analytics;
    analytics.ReportEvent("level_start", EventParams().Add("level", "1.1"));
  }
  EXPECT_EQ(Lines(dir.File("analytics.jsonl")).size(), 1u);
}

}  // namespace
}  // namespace kf
