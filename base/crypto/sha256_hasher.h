#pragma once

#include <memory>
#include <string>

#include "base/bytes.h"

struct evp_md_ctx_st;

namespace pdv {

// Incremental SHA-256 for data read in chunks. finish() returns the digest of
// everything fed so far and leaves the hasher ready for a new message. Movable
// so it can travel to a worker thread; not shareable between threads.
class Sha256Hasher {
 public:
  Sha256Hasher();
  Sha256Hasher(Sha256Hasher&&) noexcept;
  Sha256Hasher& operator=(Sha256Hasher&&) noexcept;
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;
  ~Sha256Hasher();

  void update(ByteView data);
  Bytes finish();
  std::string finishHex();

 private:
  struct ContextDeleter {
    void operator()(evp_md_ctx_st* ctx) const;
  };
  void restart();

  std::unique_ptr<evp_md_ctx_st, ContextDeleter> ctx_;
};

}  // namespace pdv
