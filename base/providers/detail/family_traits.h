#pragma once

#include <memory>
#include <string>

#include "base/providers/provider_options.h"

namespace pdv::detail {

// What a family declaration keeps: each member is built from it.
template <class Builder>
struct FamilyDefinition {
  std::string name;
  ProviderOptions options;
  Builder builder;
};

// How a provider kind makes family members and whole-family overrides;
// specialised next to each kind.
template <class Kind, class Arg>
struct FamilyTraits;

}  // namespace pdv::detail
