#pragma once
// The fake print client (tools/fake-print-client) installed in a temporary
// HOME at the print client's path, with its scenario and its record of
// calls.

#include <boost/json.hpp>
#include <vector>

#include "tests/pdv/install/fake_companion_program.h"
#include "tests/support/build_paths.h"

namespace pdv::test {

class FakePrintClient : public FakeCompanionProgram {
 public:
  FakePrintClient()
      : FakeCompanionProgram("PrintClientConsole", pdv::test::fakePrintClientProgram()) {}

  // Every job answers with this behaviour (see tools/fake-print-client/main.cpp
  // for the scenario's form).
  void jobs(const boost::json::object& behaviour) const {
    scenario({{"jobs", {{"*", behaviour}}}});
  }
  std::vector<boost::json::object> jobCalls() const {
    std::vector<boost::json::object> out;
    for (auto& call : calls()) {
      if (call.at("mode") == "job") {
        out.push_back(std::move(call));
      }
    }
    return out;
  }
};

}  // namespace pdv::test
