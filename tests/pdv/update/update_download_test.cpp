// The downloader against the stand-in's static files over loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "base/crypto/file_digest.h"
#include "base/time/glib_scheduler.h"
#include "core/exceptions/network_exception.h"
#include "core/net/soup_http_stream_client.h"
#include "pdv/update/unsafe_update_address.h"
#include "pdv/update/update_address.h"
#include "pdv/update/update_downloader.h"
#include "pdv/update/update_integrity_exception.h"
#include "tests/support/fixtures.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace update_download_test {
namespace {

namespace fs = std::filesystem;

// The static file server is keyed by this path without the "/static" prefix that manifest() puts
// in front for the URL. Its last segment must stay equal to the name in target().
constexpr const char* kImagePath = "/corvel-pdv/linux/corvel-pdv-3.22.0.AppImage";

// Creates or truncates the file but makes no directories, so the folder has to exist. The
// temporary stream closes at the end of the statement, so the bytes are on disk when this returns.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The fixed seed yields the same bytes on each run, so a failure can be repeated. Random content
// also makes a shifted or doubled chunk show up in the digest, which a constant fill would hide.
std::string randomImage(std::size_t size) {
  std::mt19937 engine(7);
  std::string bytes(size, '\0');
  for (auto& b : bytes) {
    b = static_cast<char>(engine() & 0xFF);
  }
  return bytes;
}

// Holds a server, a temporary home and a downloader per test. Declaration order matters: folder_
// is built from home_, so home_ must come first. The request log and progress_ collect over a
// whole test, so counts in the tests are running totals unless something clears them.
class UpdateDownloadTest : public ::testing::Test {
 protected:
  // The body runs after all members are initialised, so image_ is already filled here although it
  // is declared further down.
  UpdateDownloadTest() { server_.staticFiles().put(kImagePath, image_); }

  // Size and digest are computed from image_, so this manifest fits the served file. Tests of a
  // refusal change one field of the copy they get.
  UpdateManifest manifest() const {
    return UpdateManifest{.version = "3.22.0",
                          .url = server_.baseUrl() + "/static" + kImagePath,
                          .sha256 = sha256OfBytes(image_),
                          .sizeBytes = static_cast<std::int64_t>(image_.size())};
  }

  // Pumps the main loop until the task ends. A failure of the download is thrown out of this call,
  // which the EXPECT_THROW and catch blocks rely on.
  fs::path download(UpdateManifest manifest) {
    return test::runToCompletion(downloader_.download(
        std::move(manifest), [this](DownloadProgress p) { progress_.push_back(p); }));
  }

  const std::vector<standin::StaticFileRequest>& requests() {
    return server_.staticFiles().requests();
  }

  fs::path target() const { return folder_ / "corvel-pdv-3.22.0.AppImage"; }
  fs::path partial() const { return folder_ / "corvel-pdv-3.22.0.AppImage.partial"; }

  test::TempHome home_;
  standin::StandinServer server_;
  std::string image_ = randomImage(300000);
  fs::path folder_ = home_.path() / "support" / "updates";
  UpdateDownloader downloader_{
      std::make_shared<SoupHttpStreamClient>(std::make_shared<GlibScheduler>()),
      [this] { return folder_; }};
  std::vector<DownloadProgress> progress_;
};

TEST_F(UpdateDownloadTest, ResumesAnInterruptedDownloadVerifiesItAndReusesIt) {
  // The cut hits one request only: 100000 of 300000 bytes arrive now, and the next attempt gets
  // the rest without any reset here.
  server_.staticFiles().cutAfter(kImagePath, 100000);
  try {
    download(manifest());
    ADD_FAILURE() << "the cut connection must fail the first attempt";
  } catch (const NetworkException& e) {
    EXPECT_EQ(e.kind(), NetworkException::Kind::socket) << e.what();
  }
  // An assertion that stops the test, because file_size throws when the file is missing.
  ASSERT_TRUE(fs::exists(partial()));
  EXPECT_EQ(fs::file_size(partial()), 100000u) << "what arrived stays for the next attempt";
  EXPECT_FALSE(fs::exists(target()));
  // Cleared so that front() below is the first report of the resumed attempt.
  progress_.clear();

  const fs::path file = download(manifest());
  EXPECT_EQ(file, target());
  ASSERT_EQ(requests().size(), 2u);
  EXPECT_EQ(requests()[0].range, std::nullopt);
  // The partial file holds offsets 0 to 99999, so the range starts at its length, 100000.
  EXPECT_EQ(requests()[1].range, "bytes=100000-");
  ASSERT_FALSE(progress_.empty());
  // Progress counts the bytes already on disk: the first report is 100000 plus the first new
  // chunk, not the chunk alone.
  EXPECT_GT(progress_.front().received, 100000);
  EXPECT_EQ(progress_.back(), (DownloadProgress{300000, 300000}));
  EXPECT_EQ(test::readFile(file), image_);
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);

  // A finished file with the right digest is taken as it is.
  progress_.clear();
  EXPECT_EQ(download(manifest()), target());
  EXPECT_EQ(requests().size(), 2u) << "no request";
  EXPECT_TRUE(progress_.empty()) << "no progress";
}

TEST_F(UpdateDownloadTest, AWrongDigestDeletesTheFileAndNothingBecomesExecutable) {
  // Address and size still fit the image, so the digest alone causes the refusal.
  UpdateManifest wrong = manifest();
  wrong.sha256 = sha256OfBytes("something else");
  EXPECT_THROW(download(wrong), UpdateIntegrityException);
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_FALSE(fs::exists(target()));

  // The next attempt starts from nothing.
  download(manifest());
  // One request from the refused attempt and one from this. The second has no range because the
  // partial file was deleted.
  ASSERT_EQ(requests().size(), 2u);
  EXPECT_EQ(requests()[1].range, std::nullopt);
}

TEST_F(UpdateDownloadTest, RefusedStatuses) {
  // A partial file longer than the image: the range is refused (416), the
  // partial file deleted and the file fetched again from the start.
  UpdateManifest unsized = manifest();
  // Without a size the manifest cannot show that 400000 bytes are too many, so it is left to the
  // server to refuse the range.
  unsized.sizeBytes.reset();
  // No download has run yet in this test, so the folder is made by hand before writeFile needs it.
  fs::create_directories(folder_);
  writeFile(partial(), std::string(400000, 'x'));
  EXPECT_EQ(test::readFile(download(unsized)), image_);
  ASSERT_EQ(requests().size(), 2u);
  EXPECT_EQ(requests()[0].range, "bytes=400000-");
  EXPECT_EQ(requests()[1].range, std::nullopt);

  // Refused twice: the second status is the failure.
  fs::remove(target());
  writeFile(partial(), image_.substr(0, 1000));
  // Two refusals cover both tries: the one resumed at byte 1000 and the one from the start. That
  // takes the request total from 2 to 4.
  server_.staticFiles().refuse(kImagePath, 500, 2);
  try {
    download(manifest());
    ADD_FAILURE();
  } catch (const NetworkException& e) {
    EXPECT_EQ(e.kind(), NetworkException::Kind::httpProtocol);
    EXPECT_STREQ(e.what(), "Update download failed with status 500");
  }
  EXPECT_FALSE(fs::exists(partial()));
  EXPECT_EQ(requests().size(), 4u);

  // Not resumed: one refusal fails at once.
  server_.staticFiles().remove(kImagePath);
  try {
    download(manifest());
    ADD_FAILURE();
  } catch (const NetworkException& e) {
    EXPECT_STREQ(e.what(), "Update download failed with status 404");
  }
  EXPECT_EQ(requests().size(), 5u);
}

// A link planted at the partial file's name never takes the image's bytes,
// nor is it continued: a symbolic one fails the download (left for
// inspection), another name of an outside file gives way to a download of
// its own from the start. The file outside keeps its bytes either way.
TEST_F(UpdateDownloadTest, ALinkAtThePartialFilesNameIsNeverWrittenThrough) {
  const fs::path outside = home_.path() / "outside.bin";
  // Request total at the end of the previous round. Each kind of link must add exactly one to it.
  std::size_t asked = 0;
  for (const test::PlantedLink link : test::kPlantedLinks) {
    SCOPED_TRACE(test::plantedLinkName(link));
    // The hard link round leaves a finished image that a later round would reuse without a
    // request. Removing a missing file is no error, so the first round passes too.
    fs::remove(target());
    test::plantLink(link, outside, partial());
    if (link == test::PlantedLink::hard) {
      EXPECT_EQ(test::readFile(download(manifest())), image_);
      ASSERT_EQ(requests().size(), asked + 1);
      EXPECT_EQ(requests().back().range, std::nullopt) << "not a partial file of ours";
    } else {
      EXPECT_THROW(download(manifest()), fs::filesystem_error);
      EXPECT_TRUE(fs::is_symlink(partial()));
      EXPECT_FALSE(fs::exists(target()));
      ASSERT_EQ(requests().size(), asked + 1);
      EXPECT_EQ(requests().back().range, std::nullopt) << "not a partial file of ours";
    }
    asked = requests().size();
    EXPECT_TRUE(test::outsideUntouched(link, outside));
    // Clears the symbolic link that the failed download leaves, so the next one can be planted.
    // This removes the link, not the file it points to.
    fs::remove(partial());
  }
}

TEST_F(UpdateDownloadTest, TheFileNameAndTheAddressAreChecked) {
  struct NameCase {
    const char* url;
    const char* name;
  };
  // The last path segment is used only when it is a plain file name; an empty one, "..", or one
  // with percent escapes gives way to a name made from the version. The query is dropped first, so
  // "x.AppImage?name=../../evil" yields "x.AppImage".
  const NameCase names[] = {
      {"https://h/corvel-pdv/linux/Corvel_PDV-3.22.0.AppImage", "Corvel_PDV-3.22.0.AppImage"},
      {"https://h/corvel-pdv/linux/", "corvel-pdv-3.22.0.AppImage"},
      {"https://h/a/..", "corvel-pdv-3.22.0.AppImage"},
      {"https://h/a/%2E%2E%2Fetc%2Fpasswd", "corvel-pdv-3.22.0.AppImage"},
      {"https://h/a/b%20c.AppImage", "corvel-pdv-3.22.0.AppImage"},
      {"https://h/x.AppImage?name=../../evil", "x.AppImage"},
      {"not an address", "corvel-pdv-3.22.0.AppImage"},
  };
  for (const auto& c : names) {
    EXPECT_EQ(updateFileName(c.url, "3.22.0"), c.name) << c.url;
  }
  // Here the version would bring path separators into the name, so a fixed name without it is
  // used.
  EXPECT_EQ(updateFileName("https://h/", "../../x"), "corvel-pdv-update.AppImage");

  struct AddressCase {
    const char* url;
    bool allowed;
  };
  // Plain http passes only for loopback hosts. The host is compared as a whole:
  // "127.0.0.1.evil.com" begins like a loopback address but is refused.
  const AddressCase addresses[] = {
      {"https://static.corvel.com.br/corvel-pdv/linux/manifest.json", true},
      {"http://static.corvel.com.br/corvel-pdv/linux/manifest.json", false},
      {"http://127.0.0.1:8080/static/x", true},
      {"http://localhost/x", true},
      {"http://[::1]:80/x", true},
      {"http://127.0.0.1.evil.com/x", false},
      {"http://128.0.0.1/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///tmp/x", false},
      {"https:///x", false},
      {"", false},
  };
  for (const auto& c : addresses) {
    EXPECT_EQ(isAllowedUpdateAddress(c.url), c.allowed) << c.url;
  }

  // Digest and size still match the image, so only the address can make this download throw.
  UpdateManifest plain = manifest();
  plain.url = "http://static.corvel.com.br/corvel-pdv/linux/x.AppImage";
  EXPECT_THROW(download(plain), UnsafeUpdateAddress);
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace update_download_test
}  // namespace pdv
