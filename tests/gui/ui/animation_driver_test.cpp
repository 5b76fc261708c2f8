#include "ui/motion/animation_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/time/virtual_time.h"

namespace pdv {
namespace {

using namespace std::chrono_literals;

// A scheduler whose timers fire only when the test says, at the time it
// says: a loop busy with other work fires them late.
class LateScheduler final : public Scheduler {
 public:
  struct Pending : Timer::Control {
    TimePoint due;
    std::function<void()> fn;
    bool live = true;
    void cancel() override { live = false; }
    bool active() const override { return live; }
  };

  TimePoint now() const override { return now_; }
  Timer after(Duration delay, std::function<void()> fn) override {
    auto timer = std::make_shared<Pending>();
    timer->due = now_ + delay;
    timer->fn = std::move(fn);
    pending_.push_back(timer);
    return Timer(timer);
  }
  Timer every(Duration, std::function<void()>) override {
    ADD_FAILURE() << "the driver arms one frame at a time";
    return {};
  }

  // Fires the next live timer `late` after its time; false when none.
  bool fireLate(Duration late) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      auto timer = *it;
      if (!timer->live) {
        continue;
      }
      pending_.erase(it);
      now_ = timer->due + late;
      lastDelay_ = timer->due - firedAt_;
      firedAt_ = now_;
      timer->live = false;
      timer->fn();
      return true;
    }
    return false;
  }
  // How long after the previous firing the last timer was due.
  Duration lastDelay() const { return lastDelay_; }

 private:
  TimePoint now_{};
  TimePoint firedAt_{};
  Duration lastDelay_{};
  std::vector<std::shared_ptr<Pending>> pending_;
};

TEST(AnimationDriver, ARunTakesItsDurationHoweverLateItsFramesCome) {
  struct Case {
    std::chrono::milliseconds late;
    int maxFrames;
  };
  // On time: a frame each 16 ms. 100 ms late each: a handful of frames, and
  // the run still ends once its 400 ms have gone by, not 25 frames later.
  for (const Case& c : {Case{0ms, 26}, Case{100ms, 4}}) {
    LateScheduler scheduler;
    AnimationDriver driver(scheduler, 400ms);
    bool finished = false;
    driver.onFinished = [&] { finished = true; };
    driver.forward(0.0);
    const auto start = scheduler.now();
    int frames = 0;
    while (!finished && scheduler.fireLate(c.late)) {
      ++frames;
    }
    EXPECT_TRUE(finished);
    EXPECT_LE(frames, c.maxFrames) << c.late.count();
    EXPECT_GE(scheduler.now() - start, 400ms) << c.late.count();
    EXPECT_DOUBLE_EQ(driver.value(), 1.0);
    EXPECT_FALSE(driver.isAnimating());
  }
}

TEST(AnimationDriver, ABusyLoopGetsFewerFramesUntilTheyAreOnTimeAgain) {
  LateScheduler scheduler;
  AnimationDriver driver(scheduler, 1000ms);
  driver.repeat();
  // Each frame late by more than a frame: each next one comes later, down
  // to the slowest rate, which leaves the loop room between frames.
  std::vector<std::chrono::milliseconds> delays;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(scheduler.fireLate(40ms));
    delays.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.lastDelay()));
  }
  EXPECT_EQ(delays.front(), AnimationDriver::kFrame);
  EXPECT_GE(delays[1], 2 * 40ms);  // at least twice as long as it was late
  EXPECT_EQ(delays.back(), AnimationDriver::kSlowestFrame);
  // On time again: back to full speed within a few frames.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(scheduler.fireLate(0ms));
  }
  ASSERT_TRUE(scheduler.fireLate(0ms));
  EXPECT_EQ(scheduler.lastDelay(), AnimationDriver::kFrame);
  EXPECT_TRUE(driver.isAnimating());
  driver.stop();
  EXPECT_FALSE(scheduler.fireLate(0ms));
}

TEST(AnimationDriver, OnVirtualTimeItMovesByTheTimeGoneBy) {
  VirtualTime time;
  AnimationDriver driver(time, 400ms);
  std::vector<double> seen;
  driver.onChanged = [&] { seen.push_back(driver.value()); };
  driver.forward(0.0);
  time.advance(200ms);
  EXPECT_NEAR(driver.value(), 0.5, 0.041);  // within a frame of half way
  // Stopped inside a callback: no frame comes after it.
  driver.onChanged = [&] { driver.stop(); };
  time.advance(16ms);
  const double stoppedAt = driver.value();
  time.advance(1s);
  EXPECT_EQ(driver.value(), stoppedAt);
  EXPECT_FALSE(driver.isAnimating());
  driver.onChanged = nullptr;
  driver.animateTo(0.0);
  time.advance(1s);
  EXPECT_EQ(driver.value(), 0.0);
}

}  // namespace
}  // namespace pdv
