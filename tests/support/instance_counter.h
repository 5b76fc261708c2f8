#pragma once

namespace pdv::test {

// Counts live tokens, to prove that coroutine frames, callbacks and their
// captures are destroyed on every path. Tokens are copyable; each copy counts.
class InstanceCounter {
 public:
  class Token {
   public:
    explicit Token(int* live) : live_(live) { ++*live_; }
    Token(const Token& other) : live_(other.live_) { ++*live_; }
    Token& operator=(const Token&) = delete;
    ~Token() { --*live_; }

   private:
    int* live_;
  };

  InstanceCounter() = default;
  InstanceCounter(const InstanceCounter&) = delete;
  InstanceCounter& operator=(const InstanceCounter&) = delete;

  Token track() { return Token(&live_); }
  int live() const { return live_; }

 private:
  int live_ = 0;
};

}  // namespace pdv::test
