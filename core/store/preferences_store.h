#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store/preference_keys.h"

namespace pdv {

// The preferences file is not a JSON object: open() refuses it so start-up
// can move it aside.
class PreferencesFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored value does not have the type the reader asked for.
class PreferenceTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key-value preferences of the terminal: typed values (text, boolean,
// integer) in one JSON object, held in memory and written through to the
// file atomically on every change, so each write has reached the disk when
// the call returns. A failed write leaves both the file and the in-memory
// values as they were. Holds no secrets. UI thread.
class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Reads `file`; a missing file is an empty store. Throws
  // PreferencesFormatError when the content is not a JSON object, and
  // std::filesystem::filesystem_error when it cannot be read.
  static std::shared_ptr<PreferencesStore> open(const std::filesystem::path& file);
  // The same reading of a file's text already in memory; `file` is where
  // later changes are written (none: they stay in memory).
  static std::shared_ptr<PreferencesStore> fromText(
      std::string_view text, std::optional<std::filesystem::path> file = std::nullopt);
  // A store without a file, for tests and tools.
  static std::shared_ptr<PreferencesStore> inMemory();

  // Nothing when absent; PreferenceTypeError when stored with another type.
  std::optional<std::string> getString(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  std::optional<std::int64_t> getInt(std::string_view key) const;

  void setString(std::string_view key, std::string_view value);
  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, std::int64_t value);
  // Several integers in one write: all are stored, or none.
  void setInts(const std::vector<std::pair<std::string, std::int64_t>>& values);
  void remove(std::string_view key);
  // Several keys in one write.
  void removeAll(const std::vector<std::string>& keys);

  bool contains(std::string_view key) const;
  std::vector<std::string> keys() const;

  // The stored value, else the key's default.
  std::optional<bool> get(const BoolPreference& key) const;
  std::optional<std::int64_t> get(const IntPreference& key) const;
  std::optional<std::string> get(const TextPreference& key) const;

  const std::optional<std::filesystem::path>& file() const { return file_; }

 private:
  PreferencesStore(std::optional<std::filesystem::path> file, boost::json::object values);
  void commit(boost::json::object next);

  std::optional<std::filesystem::path> file_;
  boost::json::object values_;
};

}  // namespace pdv
