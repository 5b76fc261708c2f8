/*
 * Keeps the preferences as one JSON object in memory and answers reads from it without touching
 * the disk. A change copies the whole object, edits the copy and hands it to commit(), which
 * writes the file first and only then replaces the values in memory. The file is read once, when
 * the store is opened, so later edits to it by others go unseen and are overwritten by the next
 * change. Nothing here locks, so calls must stay on one thread.
 */
#include "core/store/preferences_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cerrno>
#include <system_error>

#include "core/store/atomic_file.h"

namespace pdv {

namespace {

std::string readWholeFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw std::filesystem::filesystem_error("cannot read preferences", file,
                                            std::error_code(errno, std::generic_category()));
  }
  std::string text;
  char chunk[8192];
  while (true) {
    // A read may return fewer bytes than asked for, so the loop goes on until it gets 0, the end
    // of the file, and appends just the n bytes received.
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) {
      break;
    }
    if (n < 0) {
      // A signal interrupted the call before any data arrived. That is no failure of the file, so
      // the read is tried again.
      if (errno == EINTR) {
        continue;
      }
      // Saved before close(), which may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw std::filesystem::filesystem_error("cannot read preferences", file,
                                              std::error_code(error, std::generic_category()));
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Being [[noreturn]] lets getInt() end with this call and no return statement.
[[noreturn]] void wrongType(std::string_view key, const char* expected) {
  throw PreferenceTypeError("Preference \"" + std::string(key) + "\" is not " + expected);
}

}  // namespace

PreferencesStore::PreferencesStore(std::optional<std::filesystem::path> file,
                                   boost::json::object values)
    : file_(std::move(file)), values_(std::move(values)) {}

std::shared_ptr<PreferencesStore> PreferencesStore::open(const std::filesystem::path& file) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  // A missing file sets no error here, but a path that cannot be examined does. Taking that for a
  // missing file would start an empty store, and its first change would then replace the real
  // preferences.
  if (ec) {
    throw std::filesystem::filesystem_error("cannot read preferences", file, ec);
  }
  // Nothing is created on disk yet; the file appears with the first committed change.
  if (!exists) {
    return std::shared_ptr<PreferencesStore>(new PreferencesStore(file, {}));
  }
  // An existing file of zero bytes is not valid JSON, so it is refused, unlike a missing one.
  return fromText(readWholeFile(file), file);
}

std::shared_ptr<PreferencesStore> PreferencesStore::fromText(
    std::string_view text, std::optional<std::filesystem::path> file) {
  boost::system::error_code parseError;
  boost::json::value parsed = boost::json::parse(text, parseError);
  if (parseError) {
    throw PreferencesFormatError("Preferences file is not valid JSON: " + parseError.message());
  }
  if (!parsed.is_object()) {
    throw PreferencesFormatError("Preferences file does not hold a JSON object");
  }
  // The constructor is private, which std::make_shared cannot reach, hence the plain new.
  return std::shared_ptr<PreferencesStore>(
      new PreferencesStore(std::move(file), std::move(parsed.get_object())));
}

std::shared_ptr<PreferencesStore> PreferencesStore::inMemory() {
  return std::shared_ptr<PreferencesStore>(new PreferencesStore(std::nullopt, {}));
}

std::optional<std::string> PreferencesStore::getString(std::string_view key) const {
  const auto* value = values_.if_contains(key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    wrongType(key, "a text");
  }
  return std::string(value->get_string());
}

std::optional<bool> PreferencesStore::getBool(std::string_view key) const {
  const auto* value = values_.if_contains(key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_bool()) {
    wrongType(key, "a boolean");
  }
  return value->get_bool();
}

std::optional<std::int64_t> PreferencesStore::getInt(std::string_view key) const {
  const auto* value = values_.if_contains(key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (value->is_int64()) {
    return value->get_int64();
  }
  // The parser yields an unsigned value only for numbers above the signed range:
  // 9223372036854775807 is read as signed, 9223372036854775808 as unsigned and ends in the error
  // below. The bound is checked before the cast so that no number turns negative. A stored 5.0 is
  // a double and is rejected too.
  if (value->is_uint64() && value->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value->get_uint64());
  }
  wrongType(key, "an integer");
}

void PreferencesStore::setString(std::string_view key, std::string_view value) {
  boost::json::object next = values_;
  // Adds the key or replaces its value whatever type it had, so a write also succeeds on an entry
  // that getString() would reject.
  next[key] = value;
  commit(std::move(next));
}

void PreferencesStore::setBool(std::string_view key, bool value) {
  boost::json::object next = values_;
  next[key] = value;
  commit(std::move(next));
}

void PreferencesStore::setInt(std::string_view key, std::int64_t value) {
  boost::json::object next = values_;
  next[key] = value;
  commit(std::move(next));
}

// If a key is listed twice, the later value wins.
void PreferencesStore::setInts(const std::vector<std::pair<std::string, std::int64_t>>& values) {
  boost::json::object next = values_;
  for (const auto& [key, value] : values) {
    next[key] = value;
  }
  commit(std::move(next));
}

void PreferencesStore::remove(std::string_view key) {
  // An absent key costs no file write.
  if (!values_.contains(key)) {
    return;
  }
  boost::json::object next = values_;
  next.erase(key);
  commit(std::move(next));
}

void PreferencesStore::removeAll(const std::vector<std::string>& keys) {
  boost::json::object next = values_;
  bool changed = false;
  for (const auto& key : keys) {
    // erase() must stand before the "||". The other way round, the first hit would short-circuit
    // the rest and leave the remaining keys in place.
    changed = next.erase(key) > 0 || changed;
  }
  if (changed) {
    commit(std::move(next));
  }
}

bool PreferencesStore::contains(std::string_view key) const {
  return values_.contains(key);
}

std::vector<std::string> PreferencesStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& entry : values_) {
    out.emplace_back(entry.key());
  }
  return out;
}

std::optional<bool> PreferencesStore::get(const BoolPreference& key) const {
  auto value = getBool(key.name);
  // This tests whether a value is stored, not what it is: a stored false wins over a default of
  // true.
  return value ? value : key.defaultValue;
}

std::optional<std::int64_t> PreferencesStore::get(const IntPreference& key) const {
  auto value = getInt(key.name);
  return value ? value : key.defaultValue;
}

std::optional<std::string> PreferencesStore::get(const TextPreference& key) const {
  if (auto value = getString(key.name)) {
    return value;
  }
  if (key.defaultValue) {
    return std::string(*key.defaultValue);
  }
  return std::nullopt;
}

// The order matters: if the write throws, values_ has not been touched and still matches the file.
// A store without a file only swaps the values.
void PreferencesStore::commit(boost::json::object next) {
  if (file_) {
    writeFileAtomically(*file_, boost::json::serialize(next));
  }
  values_ = std::move(next);
}

}  // namespace pdv
