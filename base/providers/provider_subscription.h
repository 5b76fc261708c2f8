#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "base/providers/detail/element.h"

namespace pdv {

// Keeps a listener on a provider; destroying or cancelling it removes the
// listener. Safe to outlive the container (it then does nothing).
class [[nodiscard]] ProviderSubscription {
 public:
  ProviderSubscription() = default;
  ProviderSubscription(std::weak_ptr<detail::ElementBase> element, std::uint64_t id)
      : element_(std::move(element)), id_(id) {}
  ProviderSubscription(ProviderSubscription&& other) noexcept
      : element_(std::move(other.element_)), id_(std::exchange(other.id_, 0)) {}
  ProviderSubscription& operator=(ProviderSubscription&& other) noexcept {
    if (this != &other) {
      cancel();
      element_ = std::move(other.element_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ProviderSubscription(const ProviderSubscription&) = delete;
  ProviderSubscription& operator=(const ProviderSubscription&) = delete;
  ~ProviderSubscription() { cancel(); }

  void cancel() noexcept;
  bool active() const;

 private:
  std::weak_ptr<detail::ElementBase> element_;
  std::uint64_t id_ = 0;
};

}  // namespace pdv
