#pragma once

#include <optional>
#include <string>

namespace pdv::test {

// Sets (or, with nullopt, unsets) one environment variable for its lifetime
// and puts back what was there before, unset included.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

  static std::optional<std::string> get(const char* name);

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace pdv::test
