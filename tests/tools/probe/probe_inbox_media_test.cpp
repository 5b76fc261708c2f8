// The inbox media rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_inbox_media_test {
namespace {

// Expected text here includes the JSON quotes and the final newline, unlike tables whose loop
// appends the newline.
struct InboxMediaProbeCase {
  std::vector<std::string> args;
  std::string out;
};

TEST(PdvProbeInboxMedia, NamesSizesAndDurations) {
  // Sizes in KB round up, so 1025 bytes are "2 KB". The clock never rolls over into hours: 3725
  // seconds are 62 minutes and 5 seconds. The content type decides the downloaded name, giving
  // media.ogg despite x.pdf. In the thumbnail row the \n is a JSON escape, so the rule receives a
  // real line break inside the base64 and must drop it.
  const std::vector<InboxMediaProbeCase> cases = {
      {{"call", "formatMediaBytes", "1048576"}, "\"1,0 MB\"\n"},
      {{"call", "formatMediaBytes", "1025"}, "\"2 KB\"\n"},
      {{"call", "MediaCache._fileName", R"("3EB0A1B2C3D4E5F60718")", R"(" Nota.PDF ")"},
       "\"3EB0A1B2C3D4E5F60718.pdf\"\n"},
      {{"call", "MediaCache._fileName", R"("abcdefg")"},
       "\"2fb5e13419fc89246865e7a324f476ec624e8740\"\n"},
      {{"call", "mediaFilenameFrom",
        R"({"content-disposition":"attachment; filename=x.pdf","content-type":"audio/ogg; codecs=opus"})"},
       "\"media.ogg\"\n"},
      {{"call", "mediaExtensionForMime", R"("audio/x-wav")"}, "\"wav\"\n"},
      {{"call", "isBlockedMediaType", R"("setup.exe")"}, "true\n"},
      {{"call", "isOpenableMediaPath", R"("/tmp/ABCDEFGH12")"}, "false\n"},
      {{"call", "MediaBubble._clock", "3725"}, "\"62:05\"\n"},
      {{"call", "MediaBubble._decodeThumbnail", R"("data:image/png;base64,aGVs\nbG8=")"},
       "\"aGVsbG8=\"\n"},
      {{"call", "MediaBubble._decodeThumbnail", R"("not base64!")"}, "null\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_inbox_media_test
}  // namespace pdv
