/*
 * Runs timers on simulated time: a heap of deadlines, counted from construction, is worked through
 * by advance(), which moves the clock to each deadline, fires the timer and lets the GLib main
 * context catch up. after() and every() only push entries; advanceToNextTimer() and
 * advanceUntilIdle() work out a distance and leave the firing to advance(). The state sits in an
 * Impl that timers reach through weak pointers, so a handle may outlive its VirtualTime.
 * Cancelling a queued timer marks it and adjusts counters; its entry goes when it surfaces or in a
 * compaction.
 */
#include "base/time/virtual_time.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/async/main_context.h"
#include "base/async/unhandled_error.h"
#include "base/time/system_clock.h"

namespace pdv {
namespace detail {

class VirtualTimer;

struct HeapEntry {
  Scheduler::Duration deadline;
  std::uint64_t sequence;
  std::shared_ptr<VirtualTimer> timer;
};

// Min-heap order: earliest deadline first, then scheduling order.
bool later(const HeapEntry& a, const HeapEntry& b) {
  // The standard heap functions keep the greatest element in front, so "later" has to count as
  // "less" for the earliest deadline to surface.
  if (a.deadline != b.deadline) {
    return a.deadline > b.deadline;
  }
  return a.sequence > b.sequence;
}

}  // namespace detail

using detail::HeapEntry;
using detail::later;
using detail::VirtualTimer;

struct VirtualTime::Impl {
  Duration elapsed{};
  UtcTime utcBase;
  const date::time_zone* zone = nullptr;
  std::vector<HeapEntry> heap;
  std::uint64_t nextSequence = 0;
  // Entries in the heap whose timer was cancelled; removed lazily, and all at
  // once when they become the majority, so cancel() stays O(1).
  std::size_t cancelledInHeap = 0;
  // Live one-shots only: cancelling one lowers this at once, though its entry stays queued.
  // advanceUntilIdle() loops on it.
  std::size_t oneShotsInHeap = 0;
  bool advancing = false;
  bool destroyed = false;

  void push(std::shared_ptr<VirtualTimer> timer, Duration deadline);
  void onCancelled(const VirtualTimer& timer);
  void dropCancelledTop();
  void compactIfWorthIt();
  HeapEntry pop();
  void fire(HeapEntry entry);
};

namespace detail {

class VirtualTimer final : public Timer::Control {
 public:
  VirtualTimer(std::weak_ptr<VirtualTime::Impl> owner, std::function<void()> fn,
               Scheduler::Duration period)
      : owner_(std::move(owner)), fn_(std::move(fn)), period_(period) {}

  void cancel() override {
    if (!active_) {
      return;
    }
    active_ = false;
    // False while the timer's own callback runs, since pop() cleared it; a cancel there must leave
    // the heap counters alone.
    if (inHeap_) {
      if (auto owner = owner_.lock()) {
        owner->onCancelled(*this);
      }
    }
  }
  bool active() const override { return active_; }

  bool periodic() const { return period_ > Scheduler::Duration::zero(); }
  Scheduler::Duration period() const { return period_; }
  bool inHeap() const { return inHeap_; }
  void setInHeap(bool inHeap) { inHeap_ = inHeap; }
  void deactivate() { active_ = false; }
  // Destroys the callback and what it captured, for timers that will never
  // run (their scheduler is gone).
  void dropCallback() {
    active_ = false;
    inHeap_ = false;
    // Moved to a local so that fn_ is already empty when the captures are destroyed on return.
    auto fn = std::move(fn_);
    fn_ = nullptr;
  }
  void run() {
    try {
      fn_();
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
  }

 private:
  // Weak because the heap owns the timers; a strong pointer back would form a cycle.
  std::weak_ptr<VirtualTime::Impl> owner_;
  std::function<void()> fn_;
  Scheduler::Duration period_;
  bool active_ = true;
  bool inHeap_ = false;
};

}  // namespace detail

void VirtualTime::Impl::push(std::shared_ptr<VirtualTimer> timer, Duration deadline) {
  timer->setInHeap(true);
  if (!timer->periodic()) {
    ++oneShotsInHeap;
  }
  heap.push_back(HeapEntry{deadline, nextSequence++, std::move(timer)});
  std::push_heap(heap.begin(), heap.end(), later);
}

void VirtualTime::Impl::onCancelled(const VirtualTimer& timer) {
  ++cancelledInHeap;
  if (!timer.periodic()) {
    --oneShotsInHeap;
  }
  compactIfWorthIt();
}

void VirtualTime::Impl::compactIfWorthIt() {
  // With 64 cancelled, a heap of 128 is compacted (128 < 128 is false) but one of 129 waits.
  if (cancelledInHeap < 64 || cancelledInHeap * 2 < heap.size()) {
    return;
  }
  std::erase_if(heap, [](const HeapEntry& entry) {
    if (entry.timer->active()) {
      return false;
    }
    entry.timer->setInHeap(false);
    return true;
  });
  // Erasing breaks the heap order; the kept sequence numbers preserve the order of ties.
  std::make_heap(heap.begin(), heap.end(), later);
  cancelledInHeap = 0;
}

HeapEntry VirtualTime::Impl::pop() {
  std::pop_heap(heap.begin(), heap.end(), later);
  HeapEntry entry = std::move(heap.back());
  heap.pop_back();
  entry.timer->setInHeap(false);
  return entry;
}

void VirtualTime::Impl::dropCancelledTop() {
  while (!heap.empty() && !heap.front().timer->active()) {
    pop();
    // Only this counter changes: onCancelled() already took a cancelled one-shot out of
    // oneShotsInHeap.
    --cancelledInHeap;
  }
}

// Owning the entry keeps the timer alive even if its callback drops the last handle. A one-shot is
// deactivated before it runs, so cancelling it from inside does nothing.
void VirtualTime::Impl::fire(HeapEntry entry) {
  auto& timer = entry.timer;
  if (!timer->periodic()) {
    --oneShotsInHeap;
    timer->deactivate();
  }
  timer->run();
  // Re-armed from its own deadline, not from when it ran, so periods do not
  // drift; cancelled inside its callback means never again.
  if (timer->periodic() && timer->active()) {
    push(std::move(timer), entry.deadline + timer->period());
  }
}

VirtualTime::VirtualTime(UtcTime startUtc) : impl_(std::make_shared<Impl>()) {
  impl_->utcBase = startUtc;
}

VirtualTime::~VirtualTime() {
  impl_->destroyed = true;
  auto heap = std::move(impl_->heap);
  impl_->heap.clear();
  impl_->cancelledInHeap = 0;
  impl_->oneShotsInHeap = 0;
  // Unhook every timer before any callback is destroyed: a destructor in a
  // capture may cancel another of these timers.
  for (auto& entry : heap) {
    entry.timer->deactivate();
    entry.timer->setInHeap(false);
  }
  for (auto& entry : heap) {
    entry.timer->dropCallback();
  }
}

Timer VirtualTime::after(Duration delay, std::function<void()> fn) {
  auto timer = std::make_shared<VirtualTimer>(impl_, std::move(fn), Duration::zero());
  // A zero delay is due at the current time, yet fires only once advance() or runDue() gets to it.
  impl_->push(timer, impl_->elapsed + std::max(delay, Duration::zero()));
  return Timer(std::move(timer));
}

Timer VirtualTime::every(Duration period, std::function<void()> fn) {
  if (period <= Duration::zero()) {
    throw std::invalid_argument("VirtualTime::every: period must be positive");
  }
  auto timer = std::make_shared<VirtualTimer>(impl_, std::move(fn), period);
  impl_->push(timer, impl_->elapsed + period);
  return Timer(std::move(timer));
}

Clock::UtcTime VirtualTime::nowUtc() const {
  return impl_->utcBase + std::chrono::duration_cast<UtcTime::duration>(impl_->elapsed);
}

Clock::MonotonicTime VirtualTime::monotonic() const {
  return MonotonicTime{} + impl_->elapsed;
}

const date::time_zone* VirtualTime::localZone() const {
  // Resolved once and kept, so later TZ changes go unnoticed; setLocalZone(nullptr) makes the next
  // call resolve again.
  if (!impl_->zone) {
    impl_->zone = SystemClock::resolveLocalZone();
  }
  return impl_->zone;
}

void VirtualTime::setLocalZone(const date::time_zone* zone) {
  impl_->zone = zone;
}

void VirtualTime::setNowUtc(UtcTime now) {
  // Solves nowUtc() for the base: with 2 h elapsed, setting 12:00 stores 10:00.
  impl_->utcBase = now - std::chrono::duration_cast<UtcTime::duration>(impl_->elapsed);
}

Scheduler::Duration VirtualTime::elapsed() const {
  return impl_->elapsed;
}

void VirtualTime::advance(Duration duration) {
  Impl& impl = *impl_;
  if (impl.advancing) {
    throw std::logic_error("VirtualTime::advance called from a timer callback");
  }
  // Keeps the state alive if a callback destroys this VirtualTime.
  auto keep = impl_;
  impl.advancing = true;
  // Clears the flag on every way out, exceptions included. Declared after `keep`, it is destroyed
  // first, while the flag still exists.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{impl.advancing};

  const Duration target = impl.elapsed + std::max(duration, Duration::zero());
  // Continuations that are already ready run before the clock moves, so timers they schedule count
  // from the old time and can still fire in this window.
  drainMainContext();
  while (true) {
    impl.dropCancelledTop();
    // A deadline equal to the target still fires. Advancing 25 min from zero with a 10 min period
    // fires at 10 and 20, leaves 30 queued and ends at 25.
    if (impl.heap.empty() || impl.heap.front().deadline > target) {
      break;
    }
    HeapEntry entry = impl.pop();
    impl.elapsed = std::max(impl.elapsed, entry.deadline);
    impl.fire(std::move(entry));
    drainMainContext();
    // The VirtualTime itself may be gone by now, so from here on only `impl`, held by `keep`, may
    // be used.
    if (impl.destroyed) {
      return;
    }
  }
  impl.elapsed = target;
  // These continuations see the target time; a zero-delay timer they add waits for the next
  // advance.
  drainMainContext();
}

bool VirtualTime::advanceToNextTimer() {
  drainMainContext();
  auto wait = timeUntilNextTimer();
  if (!wait) {
    return false;
  }
  advance(*wait);
  return true;
}

bool VirtualTime::advanceUntilIdle(Duration limit) {
  const Duration end = impl_->elapsed + std::max(limit, Duration::zero());
  drainMainContext();
  // A positive count guarantees a live entry, so the heap cannot be empty after the cancelled top
  // is dropped. With only periodic timers the loop is skipped and the clock stays put.
  while (impl_->oneShotsInHeap > 0) {
    impl_->dropCancelledTop();
    const Duration next = impl_->heap.front().deadline;
    if (next > end) {
      // Uses up the rest of the limit: with 1 h allowed and a one-shot due at 90 min, the clock
      // stops at 60 min and the result is false, unless work drained on the way cancels that
      // timer.
      advance(end - impl_->elapsed);
      return impl_->oneShotsInHeap == 0;
    }
    advance(next - impl_->elapsed);
  }
  return true;
}

std::optional<Scheduler::Duration> VirtualTime::timeUntilNextTimer() const {
  impl_->dropCancelledTop();
  if (impl_->heap.empty()) {
    return std::nullopt;
  }
  return std::max(impl_->heap.front().deadline - impl_->elapsed, Duration::zero());
}

std::size_t VirtualTime::pendingTimers() const {
  return impl_->heap.size() - impl_->cancelledInHeap;
}

}  // namespace pdv
