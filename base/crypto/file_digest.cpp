#include "base/crypto/file_digest.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "base/async/background.h"
#include "base/crypto/sha256_hasher.h"

namespace pdv {

namespace {

std::string hashFile(const std::filesystem::path& file) {
  const auto fail = [&](const char* what) {
    return std::filesystem::filesystem_error(what, file,
                                             std::error_code(errno, std::generic_category()));
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) {
    throw fail("cannot open file for hashing");
  }
  Sha256Hasher hasher;
  std::vector<std::uint8_t> buffer(256 * 1024);
  while (true) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (n > 0) {
      hasher.update(ByteView(buffer.data(), n));
    }
    if (n < buffer.size()) {
      if (std::ferror(in.get()) != 0) {
        throw fail("cannot read file for hashing");
      }
      break;
    }
  }
  return hasher.finishHex();
}

}  // namespace

Task<std::string> sha256OfFile(std::filesystem::path file) {
  return runInBackground(&hashFile, std::move(file));
}

std::string sha256OfBytes(ByteView bytes) {
  Sha256Hasher hasher;
  hasher.update(bytes);
  return hasher.finishHex();
}

}  // namespace pdv
