/*
 * Sets or unsets one environment variable and later puts back the state it read first; a variable
 * that was absent is removed again, not left empty.
 */
#include "tests/support/scoped_env.h"

#include <cstdlib>

namespace pdv::test {

namespace {

void assign(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

std::optional<std::string> ScopedEnv::get(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// previous_ is read through name_, so name_ must stay declared before it.
ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value)
    : name_(std::move(name)), previous_(get(name_.c_str())) {
  assign(name_, value);
}

ScopedEnv::~ScopedEnv() {
  assign(name_, previous_);
}

}  // namespace pdv::test
