#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/detail/provider_key.h"
#include "base/providers/provider_options.h"

namespace pdv {
class Ref;
}

namespace pdv::detail {

class ContainerCore;

// What a provider declaration tells the container about one element.
struct ProviderIdentity {
  ProviderKey key;
  std::string name;
  ProviderOptions options;
};

// A dependent can follow an element's value, or the object a build hands out
// (a notifier), which is new on every build even when the state is equal.
enum Channel : std::uint8_t { kValueChannel = 1, kInstanceChannel = 2 };

struct ListenerEntry {
  std::function<void(const void* previous, const void* next)> onChange;
  std::function<void(std::exception_ptr)> onError;
  std::uint64_t id = 0;
  bool active = true;
};

// The state of one provider inside one container. The container core owns
// the graph logic; typed subclasses only know how to build a value and
// compare two of them.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
 public:
  // Out of line: every provider type's element would otherwise compile the
  // destruction of all the members below again, in every source.
  ElementBase(ContainerCore& core, ProviderIdentity identity);
  virtual ~ElementBase();
  ElementBase(const ElementBase&) = delete;
  ElementBase& operator=(const ElementBase&) = delete;

  const std::string& name() const { return identity_.name; }
  const ProviderKey& key() const { return identity_.key; }
  const ProviderOptions& options() const { return identity_.options; }
  // Null once the container is disposed.
  ContainerCore* core() const { return core_; }
  // Advances at every build and every disposal: a Ref or notifier of an
  // older generation belongs to a state that is gone.
  std::uint64_t generation() const { return generation_; }
  bool building() const { return status_ == Status::building; }
  bool built() const { return status_ == Status::clean || status_ == Status::check; }
  // Built, up to date and still in its container.
  bool current() const { return status_ == Status::clean && !detached_; }

  // The current value; rethrows what the builder threw.
  const void* valueOrThrow() const;

 protected:
  // Builds a new state and returns its value; throws what the builder threw.
  virtual std::shared_ptr<const void> produce(Ref& ref) = 0;
  virtual bool equalValues(const void* a, const void* b) const = 0;
  // Drops what the state holds besides its value (a notifier, a subscription).
  virtual void releaseState() {}
  virtual bool hasInstanceChannel() const { return false; }
  // Someone waits on this state (an awaited future): keep it and rebuild it
  // at once like a listened one.
  virtual bool hasWaiters() const { return false; }

  // During a build after an explicit invalidation (a refresh): the value
  // the state had, for async providers that keep showing it while they
  // load. Null for any other build.
  const void* refreshSource() const { return refreshing_ ? previous_.get() : nullptr; }

 private:
  friend class ContainerCore;

  enum class Status { unbuilt, building, check, clean };
  struct Dependency {
    std::shared_ptr<ElementBase> element;
    std::uint8_t channels;
  };
  struct Dependent {
    ElementBase* element;
    std::uint8_t channels;
  };

  bool active() const { return !listeners_.empty() || !dependents_.empty() || hasWaiters(); }

  ContainerCore* core_;
  ProviderIdentity identity_;
  Status status_ = Status::unbuilt;
  std::uint64_t generation_ = 0;
  int depth_ = 0;

  std::shared_ptr<const void> value_;
  std::exception_ptr error_;
  // The value dependents and listeners last knew, kept from disposal until
  // the rebuild, so that an equal rebuild changes nothing downstream.
  std::shared_ptr<const void> previous_;
  bool hasPrevious_ = false;
  // The value listeners were last given.
  std::shared_ptr<const void> delivered_;
  std::exception_ptr deliveredError_;
  bool notifyQueued_ = false;
  bool forceNotify_ = false;
  bool dirtiedWhileBuilding_ = false;
  bool refreshing_ = false;
  bool detached_ = false;

  std::vector<Dependency> dependencies_;
  std::vector<Dependent> dependents_;
  std::vector<std::shared_ptr<ListenerEntry>> listeners_;
  std::vector<std::function<void()>> disposers_;
};

}  // namespace pdv::detail
