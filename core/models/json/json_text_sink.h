#pragma once
// Compact JSON text written piece by piece into blocks of memory, byte for
// byte what boost::json::serialize gives for the same values (its escapes,
// its numbers, no spaces). A large snapshot is written this way straight
// from its records: building the whole tree first and serialising it cost
// more than the serialisation itself.

#include <boost/json/fwd.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

// Where a sink's blocks come from and go back to; all of one size.
class JsonTextBlocks {
 public:
  virtual ~JsonTextBlocks() = default;
  virtual std::size_t blockSize() const = 0;
  virtual void* take() = 0;
  virtual void give(void* block) = 0;
};

class JsonTextSink {
 public:
  // Blocks of 64 KB from the heap.
  JsonTextSink();
  explicit JsonTextSink(std::shared_ptr<JsonTextBlocks> blocks);
  ~JsonTextSink();
  JsonTextSink(const JsonTextSink&) = delete;
  JsonTextSink& operator=(const JsonTextSink&) = delete;

  void put(char c) {
    if (next_ == end_) {
      nextBlock();
    }
    *next_++ = c;
  }
  void put(std::string_view text);

  // A JSON string: quoted, escaped as the library escapes.
  void quoted(std::string_view text);
  void integer(std::int64_t value);
  void real(double value);
  void boolean(bool value);
  // Any value, through the library's serializer.
  void value(const boost::json::value& value);
  void object(const boost::json::object& value);
  // An array of `values`, each written by `element(value)`.
  template <typename Values, typename Element>
  void array(const Values& values, Element&& element) {
    put('[');
    bool first = true;
    for (const auto& value : values) {
      if (!first) {
        put(',');
      }
      first = false;
      element(value);
    }
    put(']');
  }

  // Bytes written so far; truncate() goes back to such a size.
  std::size_t size() const;
  void truncate(std::size_t size);

  // The text in order, block by block.
  template <typename Piece>
  void forEachPiece(Piece&& piece) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const char* begin = static_cast<const char*>(blocks_[i]);
      const std::size_t used = i + 1 == blocks_.size()
                                   ? static_cast<std::size_t>(next_ - begin)
                                   : blockSize_;
      if (used > 0) {
        piece(std::string_view(begin, used));
      }
    }
  }
  std::string str() const;

 private:
  void nextBlock();

  std::shared_ptr<JsonTextBlocks> source_;
  std::size_t blockSize_;
  // Every block but the last is full.
  std::vector<void*> blocks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace pdv
