// standin-server: the stand-in sync server for manual trials.
//
//   standin-server [--port N] [--fixtures DIR | --demo] [--token T]
//                  [--demo-password P] [--push-log FILE] [--inbox-log FILE]
//                  [--demo-fiscal] [--demo-print-client PROGRAM]
//                  [--demo-fiscal-cli PROGRAM] [--courier-phone-delay SECONDS]
//
// With --demo the demo store's remote calls are answered too (control
// numbers, manager PINs; see demo_dispatch.h), and orders can be made to
// arrive and couriers to deliver and end their shifts from outside
// (arrival_calls.h).
//
// With --demo the couriers' phones work on their own (courier_phones.h):
// a step after a route is dispatched its first stop is delivered, a step
// later the next, and a step after the last the courier ends the shift.
// --courier-phone-delay sets the step in seconds (30 by default; 0 does
// each at once).
//
// With --demo-password (or STANDIN_DEMO_PASSWORD in the environment) the
// sign-in REST API is served too, and the fixture's user signs in with
// that password. With --push-log as well, the sessions it opens are kept in
// "<stem>-sessions<extension>" beside the log and stay valid when the
// server starts again.
//
// With --push-log every push the server receives is appended to FILE as one
// JSON line (resource, event id, record) before it is confirmed, so a test
// can count what reached the server across restarts of the server itself;
// a server started on an existing log serves the rows it holds again.
// With --demo the courier service's own changes (shifts, routes, pairings,
// settlements, and the orders it sent out or reported delivered) go to
// "<stem>-couriers<extension>" beside it, and a server started again puts
// them back (push_log.h); without that file the demo's couriers start anew.
// The demo's WhatsApp inbox is kept the same way in "<stem>-inbox<extension>":
// the operators' replies and the customers' messages come back with it.
//
// With --inbox-log (and --demo) every message an operator sends through the
// demo inbox and every order linked to a conversation is appended to FILE
// as one JSON line (inbox_write_log.h).
// Every NFC-e the server issues ("fiscal-emit", "fiscal-contingency-build")
// is appended to the push log too, as {"resource": <the call's action>,
// "eventId", "data": <the note>}; a restarted server does not serve those.
//
// With --demo-fiscal (or STANDIN_DEMO_FISCAL=1 in the environment) the demo
// store issues NFC-e and the server holds its certificate (demo_fiscal.h).
//
// With --demo-print-client and --demo-fiscal-cli the release feeds of the
// two companion programs are served on the static files, each naming a zip
// archive of the given program (demo_release_feeds.h): the run script hands
// over the built fakes, so the demo installs its "plugin" and signer from
// the settings.
//
// A test or a trial makes the server push a phone print job or a courier
// board event with POST /standin/print-jobs and /standin/courier-events
// (push_requests.h).
//
// Prints the address it listens on as the first line of standard output
// ("http://127.0.0.1:<port>"), then serves until interrupted.

#include <glib-unix.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/standin-server/arrival_calls.h"
#include "tools/standin-server/courier_phones.h"
#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/demo_catalog.h"
#include "tools/standin-server/demo_day_orders.h"
#include "tools/standin-server/demo_dispatch.h"
#include "tools/standin-server/demo_fiscal.h"
#include "tools/standin-server/demo_folder.h"
#include "tools/standin-server/demo_release_feeds.h"
#include "tools/standin-server/inbox_write_log.h"
#include "tools/standin-server/map_tiles.h"
#include "tools/standin-server/push_log.h"
#include "tools/standin-server/push_requests.h"
#include "tools/standin-server/standin_auth.h"
#include "tools/standin-server/standin_server.h"

namespace {

void usage() {
  std::cerr << "usage: standin-server [--port N] [--fixtures DIR | --demo] [--token T] "
               "[--demo-password P] [--push-log FILE] [--inbox-log FILE] [--demo-fiscal] "
               "[--demo-print-client PROGRAM] [--demo-fiscal-cli PROGRAM] "
               "[--courier-phone-delay SECONDS]\n";
}

// The whole number `text` spells, within [0, most]; nothing otherwise.
std::optional<long> countOption(const std::string& text, long most) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > most) {
    return std::nullopt;
  }
  return value;
}

gboolean quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  pdv::standin::StandinOptions options;
  bool demo = false;
  std::optional<std::string> demoPassword = pdv::standin::StandinAuth::passwordFromEnvironment();
  std::optional<std::string> pushLog;
  std::optional<std::string> inboxLog;
  bool demoFiscal = pdv::standin::demoFiscalFromEnvironment();
  pdv::standin::DemoCompanionPrograms companions;
  std::optional<std::chrono::milliseconds> phoneStep;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--port") {
      const std::string text = next();
      const std::optional<long> port = countOption(text, 65535);
      if (!port) {
        std::cerr << "invalid port: " << text << "\n";
        return 2;
      }
      options.port = static_cast<std::uint16_t>(*port);
    } else if (arg == "--fixtures") {
      options.fixtures = next();
    } else if (arg == "--demo") {
      options.fixtures = pdv::standin::demoFolder();
      demo = true;
    } else if (arg == "--demo-password") {
      demoPassword = next();
    } else if (arg == "--demo-fiscal") {
      demoFiscal = true;
    } else if (arg == "--demo-print-client") {
      companions.printClient = next();
    } else if (arg == "--demo-fiscal-cli") {
      companions.fiscalCli = next();
    } else if (arg == "--push-log") {
      pushLog = next();
    } else if (arg == "--inbox-log") {
      inboxLog = next();
    } else if (arg == "--courier-phone-delay") {
      const std::string text = next();
      const std::optional<long> seconds = countOption(text, 86400);
      if (!seconds) {
        std::cerr << "invalid courier phone delay: " << text << "\n";
        return 2;
      }
      phoneStep = std::chrono::seconds(*seconds);
    } else if (arg == "--token") {
      options.token = next();
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }
  if (phoneStep && !demo) {
    std::cerr << "--courier-phone-delay needs --demo\n";
    return 2;
  }
  try {
    pdv::standin::StandinServer server(options);
    pdv::standin::installPushRequests(server);
    pdv::standin::DemoDispatch dispatch;
    if (demo) {
      dispatch = pdv::standin::installDemoDispatch(server);
      pdv::standin::installDemoDayOfOrders(server, pdv::standin::demoFolder());
      pdv::standin::serveDemoPictures(server, pdv::standin::demoFolder());
      pdv::standin::MapTiles::install(server);
      pdv::standin::installArrivalCalls(server, dispatch.couriers);
      if (inboxLog) {
        pdv::standin::logInboxWrites(server, dispatch.inbox, *inboxLog);
      }
    } else if (inboxLog) {
      std::cerr << "--inbox-log needs --demo\n";
      return 2;
    }
    if (demoFiscal) {
      pdv::standin::installDemoFiscal(server);
    }
    pdv::standin::publishDemoReleaseFeeds(server, companions);
    if (pushLog) {
      // A server started again on the log of an earlier run serves what
      // that run confirmed, as a real server keeps its data; the courier
      // service's changes come after, where no terminal changed an order
      // later.
      pdv::standin::replayPushLog(server, *pushLog);
      if (dispatch.couriers) {
        pdv::standin::keepCourierChanges(server, *dispatch.couriers, *pushLog);
      }
      // The operators' replies and the customers' messages too.
      if (dispatch.inbox) {
        pdv::standin::keepInboxChanges(*dispatch.inbox, *pushLog);
      }
      pdv::standin::logPushesTo(server, *pushLog);
    }
    std::shared_ptr<pdv::standin::CourierPhones> phones;
    if (dispatch.couriers) {
      dispatch.couriers->clockInDemoCrew();
      phones = pdv::standin::CourierPhones::install(
          server, dispatch.couriers, phoneStep.value_or(pdv::standin::CourierPhones::kDemoStep));
    }
    std::optional<pdv::standin::StandinAuth> auth;
    if (demoPassword) {
      pdv::standin::StandinAuthOptions options{.password = *demoPassword};
      if (pushLog) {
        options.sessionsFile = pdv::standin::sessionsFileBeside(*pushLog);
      }
      auth.emplace(server, std::move(options));
    }
    std::cout << server.baseUrl() << std::endl;
    std::cerr << "WebSocket: " << server.wsUrl() << "\n";
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGINT, &quit, loop);
    g_unix_signal_add(SIGTERM, &quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
