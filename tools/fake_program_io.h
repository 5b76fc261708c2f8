#pragma once
// What the fake companion programs (tools/fake-*) share: finding the folder
// they were copied to, reading files whole, writing all of a text to a
// descriptor, appending a record line, and reading a text of a scenario.

#include <fcntl.h>
#include <unistd.h>

#include <boost/json/object.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pdv::fake_program {

// The folder of the running program (where its scenario and records are).
inline std::filesystem::path ownFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stops quietly when the reader has gone: a fake never fails over output.
inline void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// One write in append mode, so lines of concurrent runs never interleave.
inline void appendLine(const std::filesystem::path& file, const std::string& line) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    return;
  }
  writeAll(fd, line);
  ::close(fd);
}

// A text of a behaviour; empty when missing or not a text.
inline std::string behaviourText(const boost::json::object& behaviour, const char* key) {
  const boost::json::value* value = behaviour.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

}  // namespace pdv::fake_program
