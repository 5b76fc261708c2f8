// The print client banner with the fake print client in a temporary HOME
// and the release feed on the stand-in server: the update offered, a failed
// update, a retry that installs, and a computer without the client.
#include "pdv/pages/printing/print_client_status_banner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "core/config/app_config.h"
#include "core/providers/core_providers.h"
#include "pdv/printing/print_client_installer.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/install/release_archive_fixture.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace print_client_status_banner_test {
namespace {

using namespace std::chrono_literals;

// What must exist before the container: the HOME with the fake client, and
// the server that publishes its releases.
struct BannerWorld {
  test::FakePrintClient client_;
  standin::StandinServer server_;
  test::ReleasePublisher release_{server_, client_.home().path() / "scratch",
                                  "/corvel-print/linux-x64/appcast.xml",
                                  "/corvel-print/linux-x64/PrintClientConsole-1.9.1.zip", "1.9.1"};
};

class PrintClientStatusBannerTest : public BannerWorld, public test::WidgetFixture {
 protected:
  PrintClientStatusBannerTest()
      : WidgetFixture(
            {overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), ""))}) {}

  void offerUpdate() {
    client_.scenario({{"checkUpdate",
                       {{"stdout", R"({"current":"1.8.0","latest":"1.9.1","updateAvailable":true})"
                                   "\n"}}}});
  }
  void show() {
    banner_ = std::make_unique<PrintClientStatusBanner>(container_);
    banner_->set_valign(Gtk::ALIGN_START);
    showInWindow(*banner_, 720, 120);
  }
  bool showsWithin(PrintClientBannerKind kind) {
    const bool shown = test::pumpUntil([&] {
      settle();
      return banner_->strip().kind == kind;
    });
    if (!shown) {
      ADD_FAILURE() << "the banner shows \"" << banner_->strip().title << "\"";
    }
    return shown;
  }
  static std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::unique_ptr<PrintClientStatusBanner> banner_;
};

TEST_F(PrintClientStatusBannerTest, OffersTheUpdateAndRetriesAFailedOne) {
  offerUpdate();
  show();
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::update));
  EXPECT_EQ(banner_->strip().title, "Atualização do plugin disponível");
  EXPECT_EQ(banner_->strip().text, "Versão atual 1.8.0 → 1.9.1 disponível.");
  ASSERT_NE(banner_->actionButton(), nullptr);
  EXPECT_EQ(banner_->actionButton()->get_label(), "Atualizar agora");
  EXPECT_TRUE(unresolvedIcons(*banner_).empty());
  screenshot("print_client_banner_update");

  // An archive that does not match the feed's digest: the update fails.
  release_.publish({{"PrintClientConsole", "broken"}}, std::string(64, 'a'));
  pointAt(*banner_->actionButton(), 10, 10, true);
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::error));
  EXPECT_EQ(banner_->strip().title, "Falha ao atualizar o plugin");
  EXPECT_EQ(banner_->strip().text, "Checksum invalido: o download nao corresponde ao manifesto");
  ASSERT_NE(banner_->actionButton(), nullptr);
  EXPECT_EQ(banner_->actionButton()->get_label(), "Tentar novamente");
  screenshot("print_client_banner_failed_update");

  // The new release is a client with nothing newer to offer: after the
  // retry the banner checks again and shows it installed.
  release_.publish({{"PrintClientConsole", bytesOf(client_.binary())}});
  pointAt(*banner_->actionButton(), 10, 10, true);
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::installed));
  EXPECT_EQ(banner_->strip().title, "Plugin de impressão instalado");
  EXPECT_EQ(banner_->actionButton(), nullptr);
  screenshot("print_client_banner_installed");
}

TEST_F(PrintClientStatusBannerTest, EveryVisitChecksAgain) {
  offerUpdate();
  show();
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::update));
  const auto checks = [this] {
    int n = 0;
    for (const auto& call : client_.calls()) {
      n += call.at("mode") == "checkUpdate" ? 1 : 0;
    }
    return n;
  };
  const int before = checks();
  // Something else keeps the update check alive, so only the new visit
  // asks again.
  auto keep = container_.listen(printClientUpdateProvider,
                                [](const AsyncValue<std::optional<CheckUpdateResult>>&) {});
  banner_.reset();
  client_.scenario({});
  show();
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::installed));
  EXPECT_GT(checks(), before);
}

TEST_F(PrintClientStatusBannerTest, WithoutTheClientNothingIsOffered) {
  client_.uninstall();
  show();
  ASSERT_TRUE(showsWithin(PrintClientBannerKind::idle));
  EXPECT_EQ(banner_->strip().title, "Plugin de impressão não instalado");
  EXPECT_EQ(banner_->strip().text, "A impressão local precisa do plugin para funcionar.");
  EXPECT_EQ(banner_->actionButton(), nullptr);
  screenshot("print_client_banner_absent");
}

}  // namespace
}  // namespace print_client_status_banner_test
}  // namespace pdv
