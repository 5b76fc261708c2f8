// Message formatting on adversarial lines of up to 4,096 characters (the
// longest line that is formatted at all): nested span markers, "http://"
// repeated without blanks (every "h" starts a candidate address), addresses
// whose authorities all fail, lone markers that never close. Beside each,
// the floor: a bare scan of the same text. Each runs at 1,024 and 4,096
// characters; a formatter that is linear shows the same throughput (bytes
// per second) at both sizes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/inbox/whatsapp_text.h"

namespace {

std::string repeated(const std::string& unit, std::size_t length) {
  std::string out;
  while (out.size() < length) {
    out += unit;
  }
  out.resize(length);
  return out;
}

enum Pattern : int { kNested, kSchemes, kBadAuthorities, kLoneMarkers, kProse };

std::string line(int pattern, std::size_t length) {
  switch (pattern) {
    case kNested:
      // Openers of every kind whose closers sit far away, nested three deep.
      return repeated("*_~(", length / 2) + repeated("a)~_*", length - length / 2);
    case kSchemes:
      return repeated("http://", length);
    case kBadAuthorities:
      return repeated("http://a:bc", length);
    case kLoneMarkers:
      return repeated("(*a(_b(~c(`d", length);
    default:
      return repeated("Olá *Maria*, veja _o cardápio_ em https://exemplo.com.br/menu. ", length);
  }
}

const char* name(int pattern) {
  static const char* const kNames[] = {"nested markers", "http:// repeated", "failing authorities",
                                       "lone markers", "prose"};
  return kNames[pattern];
}

const pdv::InboxTextStyle kLink = [] {
  pdv::InboxTextStyle style;
  style.decoration = pdv::kDecorationUnderline;
  style.color = 0xFF5B3FD9;
  return style;
}();

void BM_WhatsAppSpans(benchmark::State& state) {
  const std::string text = line(static_cast<int>(state.range(0)), state.range(1));
  state.SetLabel(name(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto spans = pdv::whatsAppSpans(text, kLink, nullptr, {});
    benchmark::DoNotOptimize(spans);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

void BM_InboxLinkSegments(benchmark::State& state) {
  const std::string text = line(static_cast<int>(state.range(0)), state.range(1));
  state.SetLabel(name(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto segments = pdv::inboxLinkSegments(text);
    benchmark::DoNotOptimize(segments);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

// The floor: one pass over the text classifying every byte, which any
// formatter has to do at least.
void BM_BareScan(benchmark::State& state) {
  const std::string text = line(static_cast<int>(state.range(0)), state.range(1));
  state.SetLabel(name(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::size_t marks = 0;
    for (const char c : text) {
      marks += c == '*' || c == '_' || c == '~' || c == '`' || c == 'h' || c == ' ';
    }
    benchmark::DoNotOptimize(marks);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

void patterns(benchmark::internal::Benchmark* b) {
  for (int pattern = kNested; pattern <= kProse; ++pattern) {
    b->Args({pattern, 1024})->Args({pattern, 4096});
  }
}

BENCHMARK(BM_WhatsAppSpans)->Apply(patterns);
BENCHMARK(BM_InboxLinkSegments)->Apply(patterns);
BENCHMARK(BM_BareScan)->Apply(patterns);

}  // namespace
