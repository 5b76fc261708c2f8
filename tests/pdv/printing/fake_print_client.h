#pragma once
// The fake print client (tools/fake-print-client) installed in a temporary
// HOME at the print client's path, with its scenario and its record of
// calls.

#include <signal.h>

#include <boost/json.hpp>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "tests/support/temp_home.h"

namespace pdv::test {

class FakePrintClient {
 public:
  FakePrintClient() { install(); }

  std::filesystem::path folder() const {
    return home_.path() / ".local" / "share" / "Corvel" / "PrintClientConsole";
  }
  std::filesystem::path binary() const { return folder() / "PrintClientConsole"; }
  const TempHome& home() const { return home_; }

  void install() {
    std::filesystem::create_directories(folder());
    std::filesystem::copy_file(PDV_FAKE_PRINT_CLIENT_PATH, binary(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  void uninstall() { std::filesystem::remove(binary()); }

  // See tools/fake-print-client/main.cpp for the scenario's form.
  void scenario(const boost::json::object& scenario) const {
    std::ofstream(folder() / "scenario.json") << toJsonText(scenario);
  }
  // Every job answers with this behaviour.
  void jobs(const boost::json::object& behaviour) const {
    scenario({{"jobs", {{"*", behaviour}}}});
  }

  // The calls recorded so far, oldest first.
  std::vector<boost::json::object> calls() const {
    std::vector<boost::json::object> out;
    std::ifstream in(folder() / "calls.jsonl");
    for (std::string line; std::getline(in, line);) {
      out.push_back(parseJsonText(line).as_object());
    }
    return out;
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

  // The process of a recorded call no longer exists (it ended and was
  // reaped).
  static bool gone(const boost::json::object& call) {
    const auto pid = static_cast<pid_t>(call.at("pid").as_int64());
    return ::kill(pid, 0) != 0 && errno == ESRCH;
  }

 private:
  TempHome home_;
};

}  // namespace pdv::test
