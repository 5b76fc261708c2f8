/*
 * Extracts a displayable text from a raw server error. readable trims the input, parses it from
 * the first brace on and asks messageOf for a text, then runs that text through itself in case it
 * is wrapped JSON too. What stood before the brace comes back as a label. Input that does not
 * parse as an object is returned trimmed.
 */
#include "core/utils/readable_error_message.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <optional>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Server messages are wrapped a few times at most; anything deeper is
// treated as text, so hostile input cannot exhaust the stack.
constexpr int kMaxUnwrapDepth = 8;
constexpr int kMaxObjectDepth = 16;

// A blank string or a value of another type counts as absent, so messageOf goes on to its next
// key.
std::optional<std::string> nonBlankText(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  const auto& text = value->get_string();
  const std::string_view trimmed = trimUnicodeSpace(std::string_view(text.data(), text.size()));
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

std::optional<std::string> messageOf(const boost::json::object& object, int depth) {
  if (auto message = nonBlankText(object, "message")) {
    return message;
  }
  if (const auto* error = object.if_contains("error"); error != nullptr && error->is_object()) {
    // A nested error object decides on its own: the outer "detail" is not
    // consulted even when the nested object has no message.
    if (depth >= kMaxObjectDepth) {
      return std::nullopt;
    }
    return messageOf(error->get_object(), depth + 1);
  }
  // Reached only when "error" is not an object; a string there still ranks above "detail".
  if (auto error = nonBlankText(object, "error")) {
    return error;
  }
  return nonBlankText(object, "detail");
}

std::string channelLabel(std::string_view prefix) {
  std::string lower(prefix);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  if (lower == "ifood") {
    return "iFood";
  }
  if (lower == "queranafood" || lower == "querana_food") {
    return "Querana Food";
  }
  if (lower == "food99") {
    return "99Food";
  }
  // Case is ignored only for the comparison; an unknown prefix keeps its own spelling.
  return std::string(prefix);
}

std::string readable(std::string_view raw, std::string_view fallback, int depth) {
  const std::string_view trimmed = trimUnicodeSpace(raw);
  if (trimmed.empty()) {
    return std::string(fallback);
  }
  const auto brace = trimmed.find('{');
  if (brace == std::string_view::npos || depth >= kMaxUnwrapDepth) {
    return std::string(trimmed);
  }
  boost::system::error_code ec;
  boost::json::parse_options options;
  options.max_depth = 64;
  const boost::json::value parsed =
      boost::json::parse(trimmed.substr(brace), ec, boost::json::storage_ptr(), options);
  // Parsing covers everything from the brace to the end, so text after the closing brace is an
  // error and the whole input is shown as it came.
  if (ec || !parsed.is_object()) {
    return std::string(trimmed);
  }
  const auto found = messageOf(parsed.get_object(), 0);
  if (!found) {
    return std::string(fallback);
  }
  // The found text is its own fallback: if "message" holds {"code":1}, which has no message
  // inside, that text is shown instead of the generic one.
  const std::string message = readable(*found, *found, depth + 1);

  std::string_view prefix = trimUnicodeSpace(trimmed.substr(0, brace));
  // One colon is dropped, with the space around it, so "IFOOD : {…}" still compares as "ifood".
  if (!prefix.empty() && prefix.back() == ':') {
    prefix = trimUnicodeSpace(prefix.substr(0, prefix.size() - 1));
  }
  if (prefix.empty()) {
    return message;
  }
  return channelLabel(prefix) + ": " + message;
}

}  // namespace

std::string readableErrorMessage(std::string_view raw, std::string_view fallback) {
  try {
    return readable(raw, fallback, 0);
  } catch (...) {
    // Only allocation can fail here; the caller still gets a text.
    return std::string(fallback);
  }
}

}  // namespace pdv
