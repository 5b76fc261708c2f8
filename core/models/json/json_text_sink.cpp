/*
 * Writes JSON text into a chain of equal-sized blocks that are borrowed from a source and given
 * back on truncation or destruction. Everything goes through put, which fills the last block from
 * next_ up to end_ and takes another when the two meet. Both pointers start out null and therefore
 * equal, so the first byte written takes the first block.
 */
#include "core/models/json/json_text_sink.h"

#include <array>
#include <boost/json/detail/format.hpp>
#include <boost/json/serializer.hpp>
#include <boost/json/value.hpp>
#include <cstring>
#include <new>

namespace pdv {

namespace {

class HeapBlocks final : public JsonTextBlocks {
 public:
  std::size_t blockSize() const override { return 64 * 1024; }
  void* take() override { return ::operator new(blockSize()); }
  void give(void* block) override { ::operator delete(block); }
};

// What the library's serializer writes for each byte of a string: 0 for the
// byte itself, 'u' for \u00XX, else the letter after the backslash.
constexpr std::array<char, 256> kEscapes = [] {
  // Bytes not set below keep 0 and are copied as they are, including those from 0x80 up that make
  // up UTF-8 sequences.
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) {
    table[c] = 'u';
  }
  // The short forms replace the 'u' the loop gave these control characters, so they must be set
  // after it.
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

template <typename T>
void serializeInto(JsonTextSink& sink, const T& value) {
  boost::json::serializer encoder;
  encoder.reset(&value);
  std::array<char, 4096> buffer;
  while (!encoder.done()) {
    // The piece read may lie in buffer, so put copies it before the next read reuses the space.
    sink.put(encoder.read(buffer.data(), buffer.size()));
  }
}

}  // namespace

JsonTextSink::JsonTextSink() : JsonTextSink(std::make_shared<HeapBlocks>()) {}

JsonTextSink::JsonTextSink(std::shared_ptr<JsonTextBlocks> blocks)
    : source_(std::move(blocks)), blockSize_(source_->blockSize()) {}

JsonTextSink::~JsonTextSink() {
  for (void* block : blocks_) {
    source_->give(block);
  }
}

void JsonTextSink::nextBlock() {
  // Room for the pointer is made before the block is taken, so push_back cannot throw and lose a
  // block that nothing else holds.
  if (blocks_.size() == blocks_.capacity()) {
    blocks_.reserve(blocks_.size() * 2 + 8);
  }
  void* block = source_->take();
  blocks_.push_back(block);
  next_ = static_cast<char*>(block);
  end_ = next_ + blockSize_;
}

void JsonTextSink::put(std::string_view text) {
  while (!text.empty()) {
    // A block is taken only when there is a byte to store, so the last block is never empty. With
    // 10 bytes left and 25 to write, 10 go here and 15 into the next one.
    if (next_ == end_) {
      nextBlock();
    }
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end_ - next_));
    std::memcpy(next_, text.data(), n);
    next_ += n;
    text.remove_prefix(n);
  }
}

void JsonTextSink::quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  put('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
    const char escape = kEscapes[static_cast<unsigned char>(text[i])];
    if (escape == 0) {
      continue;
    }
    // Plain bytes are copied as one run up to the escape: ab"c is put as ab, then the escaped
    // quote, then c.
    put(text.substr(run, i - run));
    run = i + 1;
    put('\\');
    if (escape == 'u') {
      const auto c = static_cast<unsigned char>(text[i]);
      const char digits[] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      put(std::string_view(digits, sizeof digits));
    } else {
      put(escape);
    }
  }
  put(text.substr(run));
  put('"');
}

void JsonTextSink::integer(std::int64_t value) {
  char digits[boost::json::detail::max_number_chars + 1];
  put(std::string_view(digits, boost::json::detail::format_int64(digits, value)));
}

void JsonTextSink::real(double value) {
  char digits[boost::json::detail::max_number_chars + 1];
  put(std::string_view(digits, boost::json::detail::format_double(digits, value)));
}

void JsonTextSink::boolean(bool value) {
  put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonTextSink::value(const boost::json::value& value) {
  serializeInto(*this, value);
}

void JsonTextSink::object(const boost::json::object& value) {
  serializeInto(*this, value);
}

std::size_t JsonTextSink::size() const {
  if (blocks_.empty()) {
    return 0;
  }
  // Two full blocks of 65536 bytes and 100 bytes in a third give 131172.
  return (blocks_.size() - 1) * blockSize_ +
         static_cast<std::size_t>(next_ - static_cast<char*>(blocks_.back()));
}

// Only shrinks; a size at or past the end changes nothing. With blocks of 65536 bytes, size 65536
// keeps one full block and 65537 keeps two, with one byte used in the second.
void JsonTextSink::truncate(std::size_t size) {
  if (size >= this->size()) {
    return;
  }
  // The block the size ends in stays, even when the size is its end.
  const std::size_t keep = size == 0 ? 0 : (size - 1) / blockSize_ + 1;
  while (blocks_.size() > keep) {
    source_->give(blocks_.back());
    blocks_.pop_back();
  }
  if (blocks_.empty()) {
    // Equal pointers make the next put take a fresh block.
    next_ = end_ = nullptr;
    return;
  }
  char* last = static_cast<char*>(blocks_.back());
  next_ = last + (size - (keep - 1) * blockSize_);
  end_ = last + blockSize_;
}

std::string JsonTextSink::str() const {
  std::string out;
  out.reserve(size());
  forEachPiece([&out](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace pdv
