#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pdv {

// Starts an outside program detached from the application: no standard
// input or output connected, outliving the application. Returns once the
// program has started; a program that cannot be started throws.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  virtual void startDetached(const std::vector<std::string>& argv) = 0;
};

// GIO's subprocess launcher, with every standard stream set to /dev/null.
std::shared_ptr<ProcessStarter> makeGioProcessStarter();

}  // namespace pdv
