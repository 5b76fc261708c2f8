#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/providers/detail/element.h"
#include "base/providers/detail/provider_key.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"

typedef struct _GSource GSource;

namespace pdv {
class ProviderContainer;
}

namespace pdv::detail {

// The graph behind a ProviderContainer: elements by key, their dependency
// edges, the pending rebuilds and the listener deliveries.
//
// Propagation is synchronous. A change (a notifier's new state, an
// invalidation, an async result) disposes the direct dependents, marks the
// ones further down as "check", and at the end of the outermost operation
// rebuilds every element someone still listens to or depends on, lowest depth
// first, so each is built once per change however many paths lead to it.
// Listeners are called after the rebuilds, in depth order, and only for a
// value that differs from the one they were last given. A change made from a
// listener is queued and delivered when the current round ends. Reads pull:
// an element marked "check" first brings its dependencies up to date.
class ContainerCore {
 public:
  ContainerCore(ProviderContainer& owner, std::vector<Override> overrides);
  ~ContainerCore();
  ContainerCore(const ContainerCore&) = delete;
  ContainerCore& operator=(const ContainerCore&) = delete;

  ProviderContainer& owner() const { return *owner_; }
  bool disposed() const { return disposed_; }

  // The element of a provider, created (not built) on first use.
  template <class P>
  std::shared_ptr<typename P::ElementType> obtain(const P& provider) {
    checkUsable(provider.name());
    std::shared_ptr<ElementBase> element = find(provider.key());
    if (!element) {
      ProviderIdentity identity{provider.key(), provider.name(), provider.options()};
      const Override* binding = findOverride(identity.key);
      element = binding != nullptr ? binding->factory()(*this, std::move(identity))
                                   : provider.makeElement(*this, std::move(identity));
      insert(element);
    }
    return std::static_pointer_cast<typename P::ElementType>(element);
  }

  std::shared_ptr<ElementBase> find(const ProviderKey& key) const;

  // Runs f as one operation: what it changes is propagated, and the first
  // error a listener or an onDispose callback raised is rethrown, when the
  // outermost operation ends.
  template <class F>
  decltype(auto) batch(F&& f) {
    beginBatch();
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      try {
        f();
      } catch (...) {
        abandonBatch();
        throw;
      }
      endBatch();
    } else {
      decltype(auto) result = [&]() -> decltype(auto) {
        try {
          return f();
        } catch (...) {
          abandonBatch();
          throw;
        }
      }();
      endBatch();
      return result;
    }
  }

  // Same, from a main-loop callback, where nothing may be thrown: errors go
  // to the unhandled-error handler.
  void batchFromMainLoop(const std::function<void()>& f) noexcept;

  void ensureFresh(ElementBase& element);
  // Records that dependent (being built) watches dependency, which is fresh.
  void watch(ElementBase& dependent, ElementBase& dependency, std::uint8_t channels);
  std::uint64_t addListener(ElementBase& element, std::shared_ptr<ListenerEntry> entry);
  void removeListener(ElementBase& element, std::uint64_t id);
  void addDisposer(ElementBase& element, std::uint64_t generation, std::function<void()> fn);

  // A source element's value was replaced outside of a build: a notifier's
  // new state, an async result. `changed` skips the comparison the caller
  // already made; `force` delivers even an equal value (an object changed in
  // place).
  enum class Publish { compare, changed, force };
  void publish(ElementBase& element, std::shared_ptr<const void> value, Publish mode);
  void invalidate(ElementBase& element);
  void invalidateFamily(const void* origin);
  void disposeScope(ProviderScope scope);
  // Disposes everything; returns the first error an onDispose callback raised.
  std::exception_ptr disposeAll() noexcept;

  // Throws unless target may change now: not from another thread, not while
  // a provider is being built.
  void requireCanChange(const ElementBase& target) const;
  // Keeps a disposed state's object (a notifier, a replaced value) until the
  // next main-loop iteration, so that a method of that object which caused
  // its own disposal can still return safely.
  void retire(std::shared_ptr<const void> object);
  void checkThread() const;
  void checkUsable(const std::string& providerName) const;
  void deferError(std::exception_ptr error);

 private:
  struct PendingEntry {
    int depth;
    std::uint64_t sequence;
    std::shared_ptr<ElementBase> element;
  };

  const Override* findOverride(const ProviderKey& key) const;
  void insert(const std::shared_ptr<ElementBase>& element);
  void erase(ElementBase& element);
  void eraseIfUnused(ElementBase& element);

  void beginBatch() { ++batchDepth_; }
  void endBatch();
  void abandonBatch() noexcept;
  void flush();
  void processPending();
  void deliverRound();
  void deliver(ElementBase& element);

  void build(ElementBase& element);
  void disposeState(ElementBase& element);
  void clearDependencies(ElementBase& element);
  void markDirty(ElementBase& element, bool refresh = false);
  void markCheck(ElementBase& element);
  void schedule(ElementBase& element);
  void queueNotify(ElementBase& element);
  void propagateChange(ElementBase& element, std::uint8_t channels);
  void raiseDepth(ElementBase& element, int depth);
  bool findPath(ElementBase& from, ElementBase& to, std::vector<ElementBase*>& path) const;

  void considerAutoDispose(ElementBase& element);
  void scheduleHousekeeping();
  void runHousekeeping();
  static int onHousekeepingIdle(void* data);

  ProviderContainer* owner_;
  std::thread::id thread_;
  // Position in the override list with the binding: the later one wins.
  std::unordered_map<ProviderKey, std::pair<std::size_t, Override>, ProviderKeyHash>
      exactOverrides_;
  std::unordered_map<const void*, std::pair<std::size_t, Override>> familyOverrides_;
  std::unordered_map<ProviderKey, std::shared_ptr<ElementBase>, ProviderKeyHash> elements_;

  std::vector<ElementBase*> buildStack_;
  // Elements being built or brought up to date, innermost last: the chain a
  // cycle error names.
  std::vector<ElementBase*> trace_;
  std::vector<PendingEntry> pending_;
  std::uint64_t pendingSequence_ = 0;
  std::vector<std::shared_ptr<ElementBase>> notifyQueue_;
  std::vector<std::weak_ptr<ElementBase>> autoDisposeCandidates_;
  std::vector<std::shared_ptr<const void>> retired_;
  GSource* housekeepingSource_ = nullptr;
  int batchDepth_ = 0;
  bool flushing_ = false;
  bool disposed_ = false;
  std::uint64_t nextListenerId_ = 1;
  std::exception_ptr deferredError_;
};

}  // namespace pdv::detail
