// The reading of the print client's answers, apart from running it: the
// fuzz build reads them without the process machinery.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <stdexcept>

#include "core/models/json/json_text.h"
#include "core/utils/text_utils.h"
#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

namespace {

// A missing key and an explicit null both count as no value; a value of another type throws and
// names the key.
std::optional<std::string> checkUpdateText(const boost::json::object& json, std::string_view key) {
  const boost::json::value* value = json.if_contains(key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    throw std::runtime_error("\"" + std::string(key) + "\" is not a text");
  }
  return std::string(value->get_string());
}

CheckUpdateResult readCheckUpdate(const std::string& line) {
  const boost::json::value json = parseJsonText(line);
  if (!json.is_object()) {
    throw std::runtime_error("the answer is not a JSON object");
  }
  const boost::json::object& object = json.get_object();
  CheckUpdateResult result;
  // An absent version becomes an empty string, which the banner takes as unknown and replaces with
  // the separately reported version.
  result.current = checkUpdateText(object, "current").value_or("");
  result.latest = checkUpdateText(object, "latest");
  if (const boost::json::value* flag = object.if_contains("updateAvailable");
      flag != nullptr && !flag->is_null()) {
    if (!flag->is_bool()) {
      throw std::runtime_error("\"updateAvailable\" is not a boolean");
    }
    result.updateAvailable = flag->get_bool();
  }
  return result;
}

}  // namespace

std::optional<CheckUpdateResult> readCheckUpdateOutput(std::string_view standardOutput) {
  std::optional<std::string_view> answer;
  std::size_t start = 0;
  // The bound includes the size itself, so text ending in a newline gets one last pass over an
  // empty line. substr accepts that position.
  while (start <= standardOutput.size()) {
    const std::size_t end = standardOutput.find('\n', start);
    const std::string_view line = trimUnicodeSpace(standardOutput.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // A later match replaces an earlier one. From "{}", "{"latest":"2.0"}" and "done" on three
    // lines, the second is kept. The size test also guards front() and back() against an empty
    // line.
    if (line.size() >= 2 && line.front() == '{' && line.back() == '}') {
      answer = line;
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  if (!answer) {
    return std::nullopt;
  }
  // Braces pick the line before anything is parsed, so a malformed last candidate throws instead
  // of falling back to an earlier one.
  return readCheckUpdate(std::string(*answer));
}

}  // namespace pdv
