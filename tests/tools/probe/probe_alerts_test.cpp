// The order alerts' pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_alerts_test {
namespace {

using test::runProbeChild;

TEST(PdvProbeAlerts, TheSoundOfAnOptionIdFallsBackToTheDefaultThenTheFirst) {
  // The default sound stands second on purpose: were it first, falling back to the default and
  // falling back to the first entry would give the same answer.
  const std::string list =
      R"([{"file":"a.mp3","name":"A"},{"file":"corvel-classic.mp3","name":"Clássico"}])";
  struct Case {
    std::string options;
    std::string optionId;
    std::string out;
  };
  // The order of choice is the entry with the asked id, then corvel-classic.mp3, then the first
  // entry. An empty list is no failure: it prints null with status 0.
  const Case cases[] = {
      {list, R"("a.mp3")", R"({"file":"a.mp3","name":"A","asset":"assets/sounds/a.mp3"})"},
      {list, R"("gone.mp3")",
       R"({"file":"corvel-classic.mp3","name":"Clássico","asset":"assets/sounds/corvel-classic.mp3"})"},
      {R"([{"file":"b.mp3","name":"B"}])", R"("gone.mp3")",
       R"({"file":"b.mp3","name":"B","asset":"assets/sounds/b.mp3"})"},
      {"[]", R"("a.mp3")", "null"},
  };
  for (const Case& c : cases) {
    const auto outcome =
        runProbeChild({"call", "resolveAudioNotificationOption", c.options, c.optionId});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.out + "\n") << c.optionId;
  }
  // The entry matches the asked id but lacks a name, so the list is rejected with status 3, and
  // the error code is printed on out.
  const auto bad = runProbeChild(
      {"call", "resolveAudioNotificationOption", R"([{"file":"a.mp3"}])", R"("a.mp3")"});
  EXPECT_EQ(bad.status, 3);
  EXPECT_NE(bad.out.find("INVALID_SOUND_LIST"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace probe_alerts_test
}  // namespace pdv
