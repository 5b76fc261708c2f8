#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pdv {

// Misuse of the provider container: a programming error, never shown to an
// operator. Builders' own exceptions are not wrapped; they reach readers as
// they were thrown.
class ProviderError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A provider depends on itself, directly or through others. chain() lists the
// providers from the first repeated one back to itself.
class ProviderCycleError : public ProviderError {
 public:
  explicit ProviderCycleError(std::vector<std::string> chain)
      : ProviderError(describe(chain)), chain_(std::move(chain)) {}

  const std::vector<std::string>& chain() const { return chain_; }

 private:
  static std::string describe(const std::vector<std::string>& chain) {
    std::string text = "Provider dependency cycle: ";
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (i > 0) {
        text += " -> ";
      }
      text += chain[i];
    }
    return text;
  }

  std::vector<std::string> chain_;
};

// A provider declared with mustOverride was read in a container that does
// not bind it.
class ProviderNotOverriddenError : public ProviderError {
 public:
  explicit ProviderNotOverriddenError(const std::string& providerName)
      : ProviderError(providerName +
                      " must be overridden: bind it in the ProviderContainer's overrides before "
                      "reading it") {}
};

}  // namespace pdv
