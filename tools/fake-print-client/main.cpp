// fake-print-client: answers the print client's command lines for tests.
//
// It lives wherever a test copied it. Beside it:
//   calls.jsonl    one JSON line per call, appended before the call is acted
//                  out: {"pid", "cwd", "argv", "mode" ("version",
//                  "checkUpdate", "job" or "unknown"), and for jobs "type",
//                  "payload" (the decoded JSON, or null with "payloadError"),
//                  "dataFile" and "dataFileMode" (octal) for "--data-file"}
//   scenario.json  optional: {"version": B, "checkUpdate": B,
//                  "jobs": {"<type>" or "*": B}} where a behaviour B is
//                  {"exit": n, "stdout": text, "stderr": text,
//                   "outputBytes": n (that many "x" more on stdout),
//                   "hang": true (never ends), "ignoreTerm": true (a hang
//                   that SIGTERM does not end)}
// Without a scenario: "--version" prints "1.9.0", "--check-update" prints
// an answer without update, and every job exits with 0.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/encoding/base64.h"
#include "tools/fake_program_io.h"

namespace {

namespace json = boost::json;
using pdv::fake_program::appendLine;
using pdv::fake_program::behaviourText;
using pdv::fake_program::ownFolder;
using pdv::fake_program::readWholeFile;
using pdv::fake_program::writeAll;

json::object scenario(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "scenario.json";
  if (!std::filesystem::exists(file)) {
    return {};
  }
  json::value parsed = json::parse(readWholeFile(file));
  return parsed.is_object() ? parsed.get_object() : json::object{};
}

json::object behaviourFor(const json::object& scenario, const std::string& mode,
                          const std::string& type) {
  if (mode == "job") {
    const json::value* jobs = scenario.if_contains("jobs");
    if (jobs != nullptr && jobs->is_object()) {
      for (const std::string& key : {type, std::string("*")}) {
        if (const json::value* b = jobs->get_object().if_contains(key); b && b->is_object()) {
          return b->get_object();
        }
      }
    }
    return {};
  }
  if (const json::value* b = scenario.if_contains(mode); b && b->is_object()) {
    return b->get_object();
  }
  if (mode == "version") {
    return {{"stdout", "1.9.0\n"}};
  }
  if (mode == "checkUpdate") {
    return {{"stdout", "{\"current\":\"1.9.0\",\"latest\":\"1.9.0\",\"updateAvailable\":false}\n"}};
  }
  return {};
}

void decodePayload(const std::string& data, json::object& record) {
  const auto bytes = pdv::base64Decode(data);
  if (!bytes) {
    record["payload"] = nullptr;
    record["payloadError"] = "not Base64";
    return;
  }
  boost::system::error_code ec;
  json::value payload = json::parse(std::string(bytes->begin(), bytes->end()), ec);
  if (ec) {
    record["payload"] = nullptr;
    record["payloadError"] = "not JSON";
    return;
  }
  record["payload"] = std::move(payload);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = ownFolder();
  std::vector<std::string> args(argv + 1, argv + argc);

  json::object record;
  record["pid"] = static_cast<std::int64_t>(::getpid());
  record["cwd"] = std::filesystem::current_path().string();
  json::array argList;
  for (const std::string& arg : args) {
    argList.emplace_back(arg);
  }
  record["argv"] = std::move(argList);

  std::string mode = "unknown";
  std::string type;
  if (args.size() == 1 && args[0] == "--version") {
    mode = "version";
  } else if (args.size() == 1 && args[0] == "--check-update") {
    mode = "checkUpdate";
  } else if (args.size() == 4 && args[0] == "--type") {
    mode = "job";
    type = args[1];
    record["type"] = type;
    if (args[2] == "--data") {
      decodePayload(args[3], record);
    } else if (args[2] == "--data-file") {
      record["dataFile"] = args[3];
      struct stat info {};
      if (::lstat(args[3].c_str(), &info) == 0) {
        char mode_text[8];
        std::snprintf(mode_text, sizeof mode_text, "%o", info.st_mode & 0777);
        record["dataFileMode"] = mode_text;
      }
      decodePayload(readWholeFile(args[3]), record);
    }
  }
  record["mode"] = mode;

  json::object behaviour;
  try {
    behaviour = behaviourFor(scenario(folder), mode, type);
  } catch (const std::exception& error) {
    appendLine(folder / "calls.jsonl", json::serialize(record) + "\n");
    writeAll(2, std::string("fake-print-client: bad scenario: ") + error.what() + "\n");
    return 70;
  }
  const auto flag = [&behaviour](const char* key) {
    const json::value* value = behaviour.if_contains(key);
    return value != nullptr && value->is_bool() && value->get_bool();
  };
  // Before the record: once a test sees the call, SIGTERM is already
  // ignored.
  if (flag("hang") && flag("ignoreTerm")) {
    std::signal(SIGTERM, SIG_IGN);
  }
  appendLine(folder / "calls.jsonl", json::serialize(record) + "\n");
  writeAll(1, behaviourText(behaviour, "stdout"));
  if (const json::value* bytes = behaviour.if_contains("outputBytes"); bytes && bytes->is_int64()) {
    const std::string chunk(64 * 1024, 'x');
    for (std::int64_t left = bytes->get_int64(); left > 0;
         left -= static_cast<std::int64_t>(chunk.size())) {
      writeAll(1, chunk.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                      left, static_cast<std::int64_t>(chunk.size())))));
    }
  }
  writeAll(2, behaviourText(behaviour, "stderr"));
  if (flag("hang")) {
    for (;;) {
      ::pause();
    }
  }
  const json::value* code = behaviour.if_contains("exit");
  return code != nullptr && code->is_int64() ? static_cast<int>(code->get_int64()) : 0;
}
