/*
 * Checks which links may be handed to the desktop and which addresses are built from a phone
 * number, using launchers that open nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdv/workflow/local_whatsapp.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace local_whatsapp_link_test {
namespace {

TEST(LocalWhatsAppLinkTest, OnlyTheMessengerAndWebSchemesReachTheDesktop) {
  for (const char* allowed :
       {"whatsapp://send?phone=5516999990000", "https://wa.me/55169", "HTTPS://wa.me/1"}) {
    EXPECT_TRUE(localWhatsAppLinkAllowed(allowed)) << allowed;
  }
  // The scheme must be complete and exact apart from letter case: HTTPS passes above, while plain
  // http and the bare word without a colon do not.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "sh -c x", "",
                              "smb://host/share", "whatsapp", "http://wa.me/1"}) {
    EXPECT_FALSE(localWhatsAppLinkAllowed(refused)) << refused;
  }
  // The application's launcher refuses them without asking the desktop.
  LocalWhatsAppLauncher launcher = ProviderContainer().read(localWhatsAppLauncherProvider);
  EXPECT_FALSE(test::runToCompletion(launcher("file:///etc/passwd")));
}

TEST(LocalWhatsAppLinkTest, TheNumberIsOneEncodedValueOfBothAddresses) {
  std::vector<std::string> opened;
  // Answering false makes the opener go on to its second address, so both are recorded.
  LocalWhatsAppLauncher refusing = [&opened](std::string uri) {
    opened.push_back(uri);
    return ready(false);
  };
  EXPECT_FALSE(test::runToCompletion(openLocalWhatsApp(refusing, "55 11&text=oi/../x")));
  // The ampersand becomes %26, so "&text=" stays part of the number and adds no query parameter.
  EXPECT_EQ(opened, (std::vector<std::string>{"whatsapp://send?phone=55%2011%26text%3Doi%2F..%2Fx",
                                              "https://wa.me/55%2011%26text%3Doi%2F..%2Fx"}));
}

}  // namespace
}  // namespace local_whatsapp_link_test
}  // namespace pdv
