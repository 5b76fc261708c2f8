#pragma once
// A fake companion program (tools/fake-*) installed in a temporary HOME at
// its real program's path, "<root>/<name>/<name>", with its scenario and
// its record of calls.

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

class FakeCompanionProgram {
 public:
  FakeCompanionProgram(std::string name, std::filesystem::path built)
      : name_(std::move(name)), built_(std::move(built)) {
    install();
  }

  std::filesystem::path folder() const {
    return home_.path() / ".local" / "share" / "Corvel" / name_;
  }
  std::filesystem::path binary() const { return folder() / name_; }
  const TempHome& home() const { return home_; }

  void install() {
    std::filesystem::create_directories(folder());
    std::filesystem::copy_file(built_, binary(), std::filesystem::copy_options::overwrite_existing);
  }
  void uninstall() { std::filesystem::remove(binary()); }

  // The scenario file the fake reads beside itself.
  void scenario(const boost::json::object& scenario) const {
    std::ofstream(folder() / "scenario.json") << toJsonText(scenario);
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

  // The process of a recorded call no longer exists (it ended and was
  // reaped).
  static bool gone(const boost::json::object& call) {
    const auto pid = static_cast<pid_t>(call.at("pid").as_int64());
    return ::kill(pid, 0) != 0 && errno == ESRCH;
  }

 private:
  TempHome home_;
  std::string name_;
  std::filesystem::path built_;
};

}  // namespace pdv::test
