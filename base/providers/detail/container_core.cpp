/*
 * Keeps a graph of provider elements current: it builds them on demand, disposes them when
 * something they watch changes, and reports the outcome to listeners. A change marks elements
 * inside a batch and puts them in pending_; when the outermost batch ends, flush alternates
 * between rebuilding from pending_ and delivering from notifyQueue_ until both are empty. Reads go
 * through ensureFresh, and watch records the edges that later changes follow. Retired objects and
 * auto-dispose candidates wait for an idle callback on the GLib main loop, so part of the cleanup
 * runs after the operation that caused it.
 */
#include "base/providers/detail/container_core.h"

#include <glib.h>

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "base/async/unhandled_error.h"
#include "base/providers/ref.h"

namespace pdv::detail {

namespace {

// Min-heap on depth: a provider is rebuilt only after everything it depends on.
bool laterFirst(const auto& a, const auto& b) {
  // The standard heap functions put the largest element in front, so "greater" here brings up the
  // smallest depth. Equal depths leave in the order they were scheduled: (depth 1, sequence 9)
  // comes before (2, 4), and (2, 4) before (2, 5).
  return a.depth != b.depth ? a.depth > b.depth : a.sequence > b.sequence;
}

}  // namespace

ElementBase::ElementBase(ContainerCore& core, ProviderIdentity identity)
    : core_(&core), identity_(std::move(identity)) {}

ElementBase::~ElementBase() = default;

// A stored build error takes precedence over the value. Disposal clears both, which is the state
// the ProviderError reports.
const void* ElementBase::valueOrThrow() const {
  if (error_) {
    std::rethrow_exception(error_);
  }
  if (!value_) {
    throw ProviderError(name() + " has no value: it was disposed");
  }
  return value_.get();
}

ContainerCore::ContainerCore(ProviderContainer& owner, std::vector<Override> overrides)
    : owner_(&owner), thread_(std::this_thread::get_id()) {
  // One counter runs over both maps, so findOverride can compare an exact binding with a family
  // binding. Two bindings for the same target share a map slot, and the later one replaces the
  // earlier.
  std::size_t position = 0;
  for (auto& binding : overrides) {
    if (binding.wholeFamily()) {
      const void* origin = binding.target().origin();
      familyOverrides_.insert_or_assign(origin, std::pair{position, std::move(binding)});
    } else {
      // Copied out before the call below, because the order in which arguments are evaluated is
      // unspecified and the binding could already have been moved from.
      ProviderKey key = binding.target();
      exactOverrides_.insert_or_assign(std::move(key), std::pair{position, std::move(binding)});
    }
    ++position;
  }
}

ContainerCore::~ContainerCore() {
  // A destructor must not throw, so the first disposal error is reported instead. After an
  // explicit disposeAll this call returns null and does nothing.
  if (std::exception_ptr error = disposeAll()) {
    reportUnhandledTaskError(error);
  }
}

std::shared_ptr<ElementBase> ContainerCore::find(const ProviderKey& key) const {
  auto it = elements_.find(key);
  return it == elements_.end() ? nullptr : it->second;
}

// The binding with the higher position wins, whether exact or family: with an exact override at 0
// and a family override at 2, a key of that family gets the family one. Keys without an argument
// never consult the family overrides.
const Override* ContainerCore::findOverride(const ProviderKey& key) const {
  const std::pair<std::size_t, Override>* best = nullptr;
  if (auto it = exactOverrides_.find(key); it != exactOverrides_.end()) {
    best = &it->second;
  }
  if (key.arg() != nullptr) {
    if (auto it = familyOverrides_.find(key.origin()); it != familyOverrides_.end()) {
      if (best == nullptr || it->second.first > best->first) {
        best = &it->second;
      }
    }
  }
  return best == nullptr ? nullptr : &best->second;
}

void ContainerCore::insert(const std::shared_ptr<ElementBase>& element) {
  elements_.insert_or_assign(element->key(), element);
}

void ContainerCore::erase(ElementBase& element) {
  // Code that still holds the element sees from this flag that it has left the graph; ensureFresh,
  // deliver and publish then leave it alone.
  element.detached_ = true;
  retire(std::move(element.previous_));
  element.previous_.reset();
  element.hasPrevious_ = false;
  auto it = elements_.find(element.key());
  // Compared by address, so a different element stored under the same key stays in place.
  if (it != elements_.end() && it->second.get() == &element) {
    // Callers hold their own reference while they still use the element.
    elements_.erase(it);
  }
}

void ContainerCore::eraseIfUnused(ElementBase& element) {
  if (element.status_ == ElementBase::Status::unbuilt && !element.active() && !element.detached_) {
    erase(element);
  }
}

void ContainerCore::checkThread() const {
  if (std::this_thread::get_id() != thread_) {
    throw ProviderError("ProviderContainer used from a thread other than the one that owns it");
  }
}

void ContainerCore::checkUsable(const std::string& providerName) const {
  checkThread();
  if (disposed_) {
    throw ProviderError("ProviderContainer was disposed; cannot use " + providerName);
  }
}

void ContainerCore::requireCanChange(const ElementBase& target) const {
  checkThread();
  // Any build in progress blocks the change, not just one of the target. The message names the
  // innermost provider being built.
  if (!buildStack_.empty()) {
    throw ProviderError(target.name() + " cannot change while " + buildStack_.back()->name() +
                        " is being built");
  }
}

void ContainerCore::deferError(std::exception_ptr error) {
  // The first error is kept until the batch ends; later ones are dropped.
  if (!deferredError_) {
    deferredError_ = std::move(error);
  }
}

void ContainerCore::endBatch() {
  assert(batchDepth_ > 0);
  // Inner batches only count down, so their changes are propagated together with those of the
  // outermost one.
  if (--batchDepth_ > 0) {
    return;
  }
  flush();
  // retire and considerAutoDispose do not schedule the idle pass while a batch is open, so it is
  // done here for whatever they collected.
  if (!autoDisposeCandidates_.empty() || !retired_.empty()) {
    scheduleHousekeeping();
  }
  // Thrown last, so a failing callback cannot cut propagation short. The exchange empties the
  // slot, which keeps the error from surfacing again in the next batch.
  if (deferredError_) {
    std::rethrow_exception(std::exchange(deferredError_, nullptr));
  }
}

// Runs while an exception from the batch body is on its way out. The changes made before the throw
// are still propagated, but a deferred error is reported, since throwing a second one from a
// noexcept function would terminate the program.
void ContainerCore::abandonBatch() noexcept {
  assert(batchDepth_ > 0);
  if (--batchDepth_ > 0) {
    return;
  }
  flush();
  if (!autoDisposeCandidates_.empty() || !retired_.empty()) {
    scheduleHousekeeping();
  }
  if (deferredError_) {
    reportUnhandledTaskError(std::exchange(deferredError_, nullptr));
  }
}

void ContainerCore::batchFromMainLoop(const std::function<void()>& f) noexcept {
  try {
    batch(f);
  } catch (...) {
    reportUnhandledTaskError(std::current_exception());
  }
}

void ContainerCore::flush() {
  if (flushing_) {
    return;
  }
  flushing_ = true;
  // Holds the depth above zero during the loop, so a batch opened by a listener ends without
  // flushing. Its changes land in the two queues, and the loop picks them up after the current
  // round.
  ++batchDepth_;
  while (!pending_.empty() || !notifyQueue_.empty()) {
    processPending();
    if (!notifyQueue_.empty()) {
      deliverRound();
    }
  }
  --batchDepth_;
  flushing_ = false;
}

void ContainerCore::schedule(ElementBase& element) {
  // The same element can be queued more than once; processPending skips the entries that are out
  // of date. The shared pointer keeps the element alive while it waits.
  pending_.push_back({element.depth_, pendingSequence_++, element.shared_from_this()});
  std::push_heap(pending_.begin(), pending_.end(), laterFirst<PendingEntry, PendingEntry>);
}

void ContainerCore::processPending() {
  while (!pending_.empty()) {
    std::pop_heap(pending_.begin(), pending_.end(), laterFirst<PendingEntry, PendingEntry>);
    std::shared_ptr<ElementBase> element = std::move(pending_.back().element);
    pending_.pop_back();
    // An element may have been built since it was scheduled, for example because a provider
    // rebuilt earlier read it. Its entry then has nothing left to do.
    if (element->detached_ || element->status_ != ElementBase::Status::unbuilt) {
      continue;
    }
    // Elements nobody uses are not rebuilt but dropped, and the next read creates a new one. An
    // exception thrown by produce does not arrive in the catch below, because build stores it in
    // the element.
    if (element->active()) {
      try {
        ensureFresh(*element);
      } catch (...) {
        deferError(std::current_exception());
      }
    } else {
      eraseIfUnused(*element);
    }
  }
}

void ContainerCore::queueNotify(ElementBase& element) {
  if (!element.notifyQueued_) {
    element.notifyQueued_ = true;
    notifyQueue_.push_back(element.shared_from_this());
  }
}

// The queue is emptied into a local list first, so what listeners queue belongs to the next round.
// Each flag is cleared before its delivery for the same reason: the element can then be queued
// again from its own callbacks.
void ContainerCore::deliverRound() {
  std::vector<std::shared_ptr<ElementBase>> round = std::move(notifyQueue_);
  notifyQueue_.clear();
  std::stable_sort(round.begin(), round.end(),
                   [](const auto& a, const auto& b) { return a->depth_ < b->depth_; });
  for (auto& element : round) {
    element->notifyQueued_ = false;
    if (!element->detached_) {
      deliver(*element);
    }
  }
}

void ContainerCore::deliver(ElementBase& element) {
  // Taken before the early returns, so a forced notification covers one delivery and does not leak
  // into a later one.
  const bool force = std::exchange(element.forceNotify_, false);
  if (element.listeners_.empty()) {
    return;
  }
  // A listener called earlier in this round may have changed something upstream, so the element is
  // brought up to date before its value is handed out.
  if (element.status_ == ElementBase::Status::check) {
    try {
      ensureFresh(element);
    } catch (...) {
      deferError(std::current_exception());
    }
  }
  // Disposed in the meantime: its rebuild queues a new delivery.
  if (element.status_ != ElementBase::Status::clean) {
    return;
  }
  // Callbacks may add or remove listeners, which would invalidate an iteration over the member.
  // With the copy, an added listener waits for a later delivery, and a removed one is skipped
  // through its active flag.
  std::vector<std::shared_ptr<ListenerEntry>> listeners = element.listeners_;
  if (element.error_) {
    if (element.error_ == element.deliveredError_) {
      return;
    }
    std::exception_ptr error = element.error_;
    element.deliveredError_ = error;
    // Forgetting the last delivered value makes the next good value count as new even if it equals
    // the one before the error. The listener then receives a null previous pointer.
    element.delivered_.reset();
    for (auto& listener : listeners) {
      if (listener->active && listener->onError) {
        try {
          listener->onError(error);
        } catch (...) {
          deferError(std::current_exception());
        }
      }
    }
    return;
  }
  std::shared_ptr<const void> next = element.value_;
  std::shared_ptr<const void> previous = element.delivered_;
  // Compares with what listeners last received, not with the last stored value. If a state goes
  // from 5 to 6 and back to 5 within one batch, nobody is called.
  if (!force && previous && (previous == next || element.equalValues(previous.get(), next.get()))) {
    return;
  }
  // Recorded before the callbacks run. The local pointers keep both values alive even if a
  // listener replaces the state or removes the last listener.
  element.delivered_ = next;
  element.deliveredError_ = nullptr;
  for (auto& listener : listeners) {
    if (listener->active) {
      try {
        listener->onChange(previous.get(), next.get());
      } catch (...) {
        deferError(std::current_exception());
      }
    }
  }
}

void ContainerCore::ensureFresh(ElementBase& element) {
  using Status = ElementBase::Status;
  switch (element.status_) {
    case Status::clean:
      return;
    // Reaching an element that is still being built means it depends on itself. The chain starts
    // at its first occurrence in trace_ and ends with its name again: a trace of A, B, C and a
    // request for B gives B, C, B.
    case Status::building: {
      std::vector<std::string> chain;
      auto first = std::find(trace_.begin(), trace_.end(), &element);
      for (auto it = first; it != trace_.end(); ++it) {
        chain.push_back((*it)->name());
      }
      chain.push_back(element.name());
      throw ProviderCycleError(std::move(chain));
    }
    case Status::check: {
      // Rebuilding a dependency can dispose this element through propagateChange and empty its
      // dependency list, so the loop walks a copy, which also keeps the dependencies alive.
      std::vector<ElementBase::Dependency> dependencies = element.dependencies_;
      trace_.push_back(&element);
      try {
        for (auto& dependency : dependencies) {
          ensureFresh(*dependency.element);
          // A dependency whose value really changed has moved this element out of check. The
          // remaining old dependencies no longer matter, as the rebuild chooses its own.
          if (element.status_ != Status::check) {
            break;
          }
        }
      } catch (...) {
        trace_.pop_back();
        throw;
      }
      trace_.pop_back();
      // All dependencies came out unchanged, so the existing value still holds and no rebuild is
      // needed.
      if (element.status_ == Status::check) {
        element.status_ = Status::clean;
        return;
      }
      if (element.status_ != Status::unbuilt) {
        return;
      }
      break;
    }
    case Status::unbuilt:
      break;
  }
  if (element.detached_) {
    return;
  }
  build(element);
}

void ContainerCore::build(ElementBase& element) {
  using Status = ElementBase::Status;
  // Keeps the element alive through produce and the propagation after it, even if its map entry is
  // erased meanwhile.
  std::shared_ptr<ElementBase> self = element.shared_from_this();
  element.status_ = Status::building;
  // A new generation sets this state apart from earlier ones: addDisposer runs a callback at once
  // if it arrives with an old number.
  ++element.generation_;
  element.dirtiedWhileBuilding_ = false;
  buildStack_.push_back(&element);
  trace_.push_back(&element);
  std::shared_ptr<const void> value;
  std::exception_ptr error;
  {
    Ref ref(self, element.generation_);
    try {
      value = element.produce(ref);
    } catch (...) {
      // The error becomes the element's state and is rethrown to readers by valueOrThrow; build
      // itself goes on with its bookkeeping.
      error = std::current_exception();
    }
  }
  buildStack_.pop_back();
  trace_.pop_back();
  element.refreshing_ = false;
  element.status_ = Status::clean;
  element.value_ = std::move(value);
  element.error_ = error;

  const bool hadPrevious = std::exchange(element.hasPrevious_, false);
  std::shared_ptr<const void> previous = std::move(element.previous_);
  element.previous_.reset();
  // A rebuild that yields an equal value stops the change here: value dependents stay as they are
  // and listeners are not queued. A first build, an error, or a previous state without a value
  // counts as changed.
  bool valueChanged = true;
  if (!error && hadPrevious && previous &&
      (previous == element.value_ || element.equalValues(previous.get(), element.value_.get()))) {
    valueChanged = false;
  }
  retire(std::move(previous));
  // Dependents on the instance channel are told of each rebuild even when the value compares
  // equal. A first build has no previous state and does not signal that channel.
  const std::uint8_t channels = static_cast<std::uint8_t>(
      (valueChanged ? kValueChannel : 0) |
      (hadPrevious && element.hasInstanceChannel() ? kInstanceChannel : 0));
  if (channels != 0) {
    propagateChange(element, channels);
  }
  if (valueChanged && !element.listeners_.empty()) {
    queueNotify(element);
  }
  // The request came while the status was building, when markDirty could only set the flag. Now
  // that the status is clean, it can dispose and schedule the element.
  if (element.dirtiedWhileBuilding_) {
    element.dirtiedWhileBuilding_ = false;
    markDirty(element);
  }
  // Read without being listened to: kept until the main loop runs.
  considerAutoDispose(element);
}

void ContainerCore::propagateChange(ElementBase& element, std::uint8_t channels) {
  // Copied because markDirty makes each dependent remove itself from this very list through
  // clearDependencies.
  std::vector<ElementBase::Dependent> dependents = element.dependents_;
  for (auto& dependent : dependents) {
    if ((dependent.channels & channels) != 0) {
      markDirty(*dependent.element);
    }
  }
}

void ContainerCore::markDirty(ElementBase& element, bool refresh) {
  using Status = ElementBase::Status;
  if (element.status_ == Status::building) {
    element.dirtiedWhileBuilding_ = true;
    return;
  }
  if (element.status_ == Status::unbuilt) {
    return;
  }
  element.refreshing_ = refresh;
  disposeState(element);
  // Dependents are only put in doubt at this point. Whether they must be rebuilt is known once
  // this element has its new value and build has compared it.
  for (auto& dependent : element.dependents_) {
    markCheck(*dependent.element);
  }
  schedule(element);
}

void ContainerCore::markCheck(ElementBase& element) {
  // An element already in check has passed the mark on to its dependents, so stopping here also
  // avoids walking shared paths repeatedly.
  if (element.status_ != ElementBase::Status::clean) {
    return;
  }
  element.status_ = ElementBase::Status::check;
  for (auto& dependent : element.dependents_) {
    markCheck(*dependent.element);
  }
}

// Ends the current state but leaves the element, its dependents and its listeners in place for a
// rebuild. The old value is kept in previous_ for the comparison in build. The generation and
// status change before the disposers run, so a callback that marks this element dirty again
// returns at once, and a disposer added now runs immediately. Dependencies are released last, so
// callbacks can still use them.
void ContainerCore::disposeState(ElementBase& element) {
  using Status = ElementBase::Status;
  if (element.status_ == Status::unbuilt || element.status_ == Status::building) {
    return;
  }
  ++element.generation_;
  if (!element.hasPrevious_) {
    element.previous_ = element.value_;
    element.hasPrevious_ = true;
  }
  retire(std::move(element.value_));
  element.value_.reset();
  element.error_ = nullptr;
  element.status_ = Status::unbuilt;
  std::vector<std::function<void()>> disposers = std::move(element.disposers_);
  element.disposers_.clear();
  for (auto& disposer : disposers) {
    try {
      disposer();
    } catch (...) {
      deferError(std::current_exception());
    }
  }
  try {
    element.releaseState();
  } catch (...) {
    deferError(std::current_exception());
  }
  clearDependencies(element);
}

void ContainerCore::clearDependencies(ElementBase& element) {
  std::vector<ElementBase::Dependency> dependencies = std::move(element.dependencies_);
  element.dependencies_.clear();
  for (auto& dependency : dependencies) {
    auto& dependents = dependency.element->dependents_;
    std::erase_if(dependents, [&](const auto& d) { return d.element == &element; });
    // Losing this dependent may leave the dependency unused, which makes it a candidate for
    // automatic disposal.
    considerAutoDispose(*dependency.element);
  }
}

void ContainerCore::watch(ElementBase& dependent, ElementBase& dependency, std::uint8_t channels) {
  for (auto& existing : dependent.dependencies_) {
    if (existing.element.get() == &dependency) {
      // The channels are stored on both ends of the edge and must be widened together, since
      // propagateChange reads the copy in the dependency's list.
      existing.channels |= channels;
      for (auto& back : dependency.dependents_) {
        if (back.element == &dependent) {
          back.channels |= channels;
        }
      }
      return;
    }
  }
  std::vector<ElementBase*> path;
  // If the dependency already leads to the dependent, the new edge would close a loop. When A
  // starts to watch C while C watches B and B watches A, the error names A, C, B, A.
  if (findPath(dependency, dependent, path)) {
    std::vector<std::string> chain{dependent.name()};
    for (ElementBase* step : path) {
      chain.push_back(step->name());
    }
    throw ProviderCycleError(std::move(chain));
  }
  // The dependent owns its dependency, while the way back is a raw pointer. clearDependencies must
  // therefore remove that pointer before the dependent is destroyed.
  dependent.dependencies_.push_back({dependency.shared_from_this(), channels});
  dependency.dependents_.push_back({&dependent, channels});
  // Rebuild order relies on a dependent being deeper than what it watches: with a dependency at
  // depth 2, a dependent at 0 moves to 3, and raiseDepth lifts those above it as needed.
  if (dependent.depth_ <= dependency.depth_) {
    raiseDepth(dependent, dependency.depth_ + 1);
  }
}

// On success, path holds the steps from the start to the target inclusive; on failure it is left
// as it was passed in.
bool ContainerCore::findPath(ElementBase& from, ElementBase& to,
                             std::vector<ElementBase*>& path) const {
  path.push_back(&from);
  if (&from == &to) {
    return true;
  }
  // Every edge goes from a lower to a higher depth, so nothing at or below
  // the target's depth can lead to it.
  if (from.depth_ > to.depth_) {
    for (auto& dependency : from.dependencies_) {
      if (findPath(*dependency.element, to, path)) {
        return true;
      }
    }
  }
  path.pop_back();
  return false;
}

void ContainerCore::raiseDepth(ElementBase& element, int depth) {
  if (element.depth_ >= depth) {
    return;
  }
  element.depth_ = depth;
  for (auto& dependent : element.dependents_) {
    raiseDepth(*dependent.element, depth + 1);
  }
}

std::uint64_t ContainerCore::addListener(ElementBase& element,
                                         std::shared_ptr<ListenerEntry> entry) {
  checkThread();
  entry->id = nextListenerId_++;
  // The first listener starts from the current state, so it is called for later changes and not
  // for the value that already exists.
  if (element.listeners_.empty()) {
    element.delivered_ = element.value_;
    element.deliveredError_ = element.error_;
  }
  element.listeners_.push_back(std::move(entry));
  return element.listeners_.back()->id;
}

// An unknown id is ignored. The entry is made inactive before it is erased because deliver may be
// walking a copy of the list that still contains it.
void ContainerCore::removeListener(ElementBase& element, std::uint64_t id) {
  auto it = std::find_if(element.listeners_.begin(), element.listeners_.end(),
                         [id](const auto& entry) { return entry->id == id; });
  if (it == element.listeners_.end()) {
    return;
  }
  (*it)->active = false;
  element.listeners_.erase(it);
  if (element.listeners_.empty()) {
    element.delivered_.reset();
    element.deliveredError_ = nullptr;
    considerAutoDispose(element);
  }
}

void ContainerCore::addDisposer(ElementBase& element, std::uint64_t generation,
                                std::function<void()> fn) {
  const bool stateAlive = !element.detached_ && element.generation_ == generation &&
                          element.status_ != ElementBase::Status::unbuilt;
  if (!stateAlive) {
    // The state is already gone: release what the caller just acquired.
    fn();
    return;
  }
  element.disposers_.push_back(std::move(fn));
}

void ContainerCore::publish(ElementBase& element, std::shared_ptr<const void> value, Publish mode) {
  requireCanChange(element);
  // A result that arrives after the state was disposed is dropped silently. The thread and build
  // checks come first and throw even then.
  if (disposed_ || element.detached_ || !element.built()) {
    return;
  }
  batch([&] {
    // An equal value ends the publish unless the element holds an error, which a new value must
    // always clear. The element keeps its own disposers and dependencies; just its dependents are
    // marked for rebuilding.
    if (mode == Publish::compare && element.value_ && !element.error_ &&
        (element.value_ == value || element.equalValues(element.value_.get(), value.get()))) {
      return;
    }
    element.value_ = std::move(value);
    element.error_ = nullptr;
    propagateChange(element, kValueChannel);
    if (!element.listeners_.empty()) {
      if (mode == Publish::force) {
        element.forceNotify_ = true;
      }
      queueNotify(element);
    }
  });
}

void ContainerCore::invalidate(ElementBase& element) {
  requireCanChange(element);
  if (disposed_ || element.detached_) {
    return;
  }
  // Without listeners or dependents the element is erased from the map during the flush, which
  // could otherwise destroy it while it is in use here.
  std::shared_ptr<ElementBase> keep = element.shared_from_this();
  batch([&] { markDirty(element, true); });
}

void ContainerCore::invalidateFamily(const void* origin) {
  checkThread();
  if (disposed_) {
    return;
  }
  // Collected before anything is marked, since markDirty runs disposers and one that creates an
  // element would disturb an iteration over the map. The shared batch lets a dependent of several
  // members be rebuilt once.
  std::vector<std::shared_ptr<ElementBase>> members;
  for (auto& [key, element] : elements_) {
    if (key.origin() == origin) {
      members.push_back(element);
    }
  }
  if (members.empty()) {
    return;
  }
  requireCanChange(*members.front());
  batch([&] {
    for (auto& member : members) {
      markDirty(*member, true);
    }
  });
}

void ContainerCore::disposeScope(ProviderScope scope) {
  checkThread();
  if (disposed_) {
    return;
  }
  if (!buildStack_.empty()) {
    throw ProviderError("A provider scope cannot be disposed while " + buildStack_.back()->name() +
                        " is being built");
  }
  batch([&] {
    std::vector<std::shared_ptr<ElementBase>> doomed;
    std::unordered_set<ElementBase*> seen;
    for (auto& [key, element] : elements_) {
      if (element->options().scope != scope) {
        continue;
      }
      if (element->built()) {
        doomed.push_back(element);
        seen.insert(element.get());
      } else {
        // Awaiting a rebuild: nothing of the ending session is carried into it.
        element->refreshing_ = false;
      }
    }
    // Whatever depends on a disposed provider goes with it.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      for (auto& dependent : doomed[i]->dependents_) {
        if (dependent.element->built() && seen.insert(dependent.element).second) {
          doomed.push_back(dependent.element->shared_from_this());
        }
      }
    }
    // Dependents first, so an onDispose can still use what its provider used.
    std::stable_sort(doomed.begin(), doomed.end(),
                     [](const auto& a, const auto& b) { return a->depth_ > b->depth_; });
    for (auto& element : doomed) {
      element->refreshing_ = false;
      disposeState(*element);
    }
    // Scheduling instead of erasing leaves the choice to processPending: elements still in use are
    // rebuilt, the others are dropped.
    for (auto& element : doomed) {
      schedule(*element);
    }
  });
}

std::exception_ptr ContainerCore::disposeAll() noexcept {
  if (disposed_) {
    return nullptr;
  }
  // Set before any callback runs, so that publishing, retiring and idle scheduling do nothing from
  // here on. The raised batch depth below keeps batches opened by disposers from flushing.
  disposed_ = true;
  ++batchDepth_;
  std::vector<std::shared_ptr<ElementBase>> all;
  all.reserve(elements_.size());
  for (auto& [key, element] : elements_) {
    all.push_back(element);
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a->depth_ > b->depth_; });
  for (auto& element : all) {
    disposeState(*element);
  }
  // A second pass, so that all disposers have run before any links are cut. Elements can outlive
  // the container through references held elsewhere, and the flag and null core_ mark them as
  // orphaned.
  for (auto& element : all) {
    for (auto& listener : element->listeners_) {
      listener->active = false;
    }
    element->listeners_.clear();
    element->dependents_.clear();
    element->delivered_.reset();
    element->previous_.reset();
    element->detached_ = true;
    element->core_ = nullptr;
  }
  elements_.clear();
  pending_.clear();
  notifyQueue_.clear();
  autoDisposeCandidates_.clear();
  retired_.clear();
  // The idle source holds a raw pointer to this object and must not fire after it is gone.
  // Destroying detaches it from the main loop; the unref gives up the reference from its creation.
  if (housekeepingSource_ != nullptr) {
    g_source_destroy(housekeepingSource_);
    g_source_unref(housekeepingSource_);
    housekeepingSource_ = nullptr;
  }
  --batchDepth_;
  return std::exchange(deferredError_, nullptr);
}

void ContainerCore::retire(std::shared_ptr<const void> object) {
  // Once the container is disposed there is no later idle pass, so the reference is simply
  // released when this call returns.
  if (!object || disposed_) {
    return;
  }
  retired_.push_back(std::move(object));
  if (batchDepth_ == 0) {
    scheduleHousekeeping();
  }
}

void ContainerCore::considerAutoDispose(ElementBase& element) {
  if (element.options().autoDispose && !element.active() && !element.detached_ && !disposed_) {
    // A weak pointer, so waiting here does not prolong the element's life. The conditions are
    // checked again in runHousekeeping, because a listener may have been added by then.
    autoDisposeCandidates_.push_back(element.weak_from_this());
    if (batchDepth_ == 0) {
      scheduleHousekeeping();
    }
  }
}

void ContainerCore::scheduleHousekeeping() {
  // At most one idle source is pending, however many objects and candidates are waiting for it.
  if (housekeepingSource_ != nullptr || disposed_) {
    return;
  }
  housekeepingSource_ = g_idle_source_new();
  g_source_set_priority(housekeepingSource_, G_PRIORITY_DEFAULT_IDLE);
  g_source_set_callback(housekeepingSource_, &ContainerCore::onHousekeepingIdle, this, nullptr);
  g_source_attach(housekeepingSource_, nullptr);
}

int ContainerCore::onHousekeepingIdle(void* data) {
  auto* core = static_cast<ContainerCore*>(data);
  // Cleared before the pass runs, so that the batch inside it can schedule a new source. The main
  // loop removes the old one on the return value.
  g_source_unref(core->housekeepingSource_);
  core->housekeepingSource_ = nullptr;
  core->runHousekeeping();
  return G_SOURCE_REMOVE;
}

void ContainerCore::runHousekeeping() {
  // Inside an operation (a nested main loop): the end of that operation
  // schedules another pass.
  if (batchDepth_ > 0 || disposed_) {
    return;
  }
  // No batch is open here, so objects retired by earlier operations are let go. Those retired by
  // the disposals below wait for the next pass, which endBatch schedules.
  retired_.clear();
  batchFromMainLoop([this] {
    // Disposing an element can make its dependencies candidates in turn. The loop repeats until
    // none are left, so a chain of unused providers goes in one pass.
    while (!autoDisposeCandidates_.empty()) {
      std::vector<std::weak_ptr<ElementBase>> candidates = std::move(autoDisposeCandidates_);
      autoDisposeCandidates_.clear();
      for (auto& weak : candidates) {
        std::shared_ptr<ElementBase> element = weak.lock();
        if (!element || element->detached_ || element->active() || element->building()) {
          continue;
        }
        disposeState(*element);
        erase(*element);
      }
    }
  });
}

}  // namespace pdv::detail
