// fake-fiscal-cli: answers the fiscal signer's command lines for tests.
//
// It lives wherever a test copied it. Beside it:
//   calls.jsonl    one JSON line per call: {"pid", "cwd", "argv", "mode"
//                  ("emit", "health", "version" or "unknown"), and for
//                  "emit" the "input" it read (text) and "inputBytes"}. A
//                  call is recorded once its input is read, before it
//                  answers; with "readInput" "never" or "last", before it
//                  reads.
//   scenario.json  optional: {"emit": B, "health": B, "version": B} where a
//                  behaviour B is {"exit": n, "stdout": text, "stderr":
//                  text, "stderrBytes": n (that many "e" more on standard
//                  error), "readInput": "first" (default) | "last" (after
//                  writing its outputs) | "never" (exits without reading),
//                  "hang": true (never ends)}
// Without a scenario: "--type nfce" answers a signed reply, "--version"
// prints "2.3.1", "--health" prints "assinador pronto" and exits 0.

#include <fcntl.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fake_program_io.h"

namespace {

namespace json = boost::json;
using pdv::fake_program::appendLine;
using pdv::fake_program::behaviourText;
using pdv::fake_program::ownFolder;
using pdv::fake_program::readWholeFile;
using pdv::fake_program::writeAll;

constexpr const char* kSignedReply =
    "{\"outcome\":\"signed\",\"document\":{\"status\":\"100\",\"xml_base64\":"
    "\"PE5GZT48L05GZT4=\"},\"message\":\"Autorizado o uso da NFC-e\"}\n";

json::object behaviourOf(const std::filesystem::path& folder, const std::string& mode) {
  const std::filesystem::path file = folder / "scenario.json";
  if (std::filesystem::exists(file)) {
    json::value parsed = json::parse(readWholeFile(file));
    if (const json::value* b = parsed.is_object() ? parsed.get_object().if_contains(mode) : nullptr;
        b != nullptr && b->is_object()) {
      return b->get_object();
    }
  }
  if (mode == "emit") {
    return {{"stdout", kSignedReply}};
  }
  if (mode == "version") {
    return {{"stdout", "2.3.1\n"}};
  }
  if (mode == "health") {
    return {{"stdout", "assinador pronto\n"}};
  }
  return {{"stderr", "argumentos desconhecidos\n"}, {"exit", 64}};
}

void appendCall(const std::filesystem::path& folder, const json::object& record) {
  appendLine(folder / "calls.jsonl", json::serialize(record) + "\n");
}

std::string readStandardInput() {
  std::string input;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) {
      return input;
    }
    input.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = ownFolder();
  const std::vector<std::string> args(argv + 1, argv + argc);

  json::object record;
  record["pid"] = static_cast<std::int64_t>(::getpid());
  record["cwd"] = std::filesystem::current_path().string();
  json::array argList;
  for (const std::string& arg : args) {
    argList.emplace_back(arg);
  }
  record["argv"] = std::move(argList);
  std::string mode = "unknown";
  if (args == std::vector<std::string>{"--type", "nfce"}) {
    mode = "emit";
  } else if (args == std::vector<std::string>{"--health"}) {
    mode = "health";
  } else if (args == std::vector<std::string>{"--version"}) {
    mode = "version";
  }
  record["mode"] = mode;

  json::object behaviour;
  try {
    behaviour = behaviourOf(folder, mode);
  } catch (const std::exception& error) {
    appendCall(folder, record);
    writeAll(2, std::string("fake-fiscal-cli: bad scenario: ") + error.what() + "\n");
    return 70;
  }
  const std::string readInput =
      mode == "emit" ? behaviourText(behaviour, "readInput") : std::string("never");
  const auto takeInput = [&record] {
    const std::string input = readStandardInput();
    record["input"] = input;
    record["inputBytes"] = static_cast<std::int64_t>(input.size());
  };
  if (readInput.empty() || readInput == "first") {
    takeInput();
  }
  if (readInput != "last") {
    appendCall(folder, record);
  }

  writeAll(1, behaviourText(behaviour, "stdout"));
  writeAll(2, behaviourText(behaviour, "stderr"));
  if (const json::value* bytes = behaviour.if_contains("stderrBytes");
      bytes != nullptr && bytes->is_int64()) {
    const std::string chunk(64 * 1024, 'e');
    for (std::int64_t left = bytes->get_int64(); left > 0;
         left -= static_cast<std::int64_t>(chunk.size())) {
      writeAll(2, chunk.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                      left, static_cast<std::int64_t>(chunk.size())))));
    }
  }
  if (readInput == "last") {
    takeInput();
    appendCall(folder, record);
  }
  if (const json::value* hang = behaviour.if_contains("hang");
      hang != nullptr && hang->is_bool() && hang->get_bool()) {
    for (;;) {
      ::pause();
    }
  }
  const json::value* code = behaviour.if_contains("exit");
  return code != nullptr && code->is_int64() ? static_cast<int>(code->get_int64()) : 0;
}
