#pragma once
// The stand-in server as its own process, the way the run script starts it:
// `standin-server --demo --port 0 --token T`, with the demo user's password
// given through its setting (STANDIN_DEMO_PASSWORD).

#include <gio/gio.h>

#include <string>

#include "tests/e2e/support/child_scenario.h"

namespace pdv::test {

struct StandinProcessOptions {
  // 0 takes a free port; a restarted server takes its predecessor's, so the
  // terminal finds it where it was.
  int port = 0;
  // Every push the server receives is appended here (one JSON line each);
  // empty keeps none.
  std::string pushLog;
  // Every message sent and order linked through the demo inbox is appended
  // here (one JSON line each, standin --inbox-log); empty keeps none.
  std::string inboxLog = {};
  // The step of the demo's courier phones (standin --courier-phone-delay):
  // short, so a dispatched route is delivered and the shift ended while the
  // scenario awaits them.
  int courierPhoneDelaySeconds = 2;
};

class StandinProcess {
 public:
  // Starts the server and waits for the address it prints; throws when it
  // does not come up.
  StandinProcess(const std::string& token, const std::string& demoPassword,
                 const StandinProcessOptions& options = {});
  ~StandinProcess();
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // "http://127.0.0.1:<port>"
  const std::string& baseUrl() const { return baseUrl_; }
  int port() const;
  // The process id while it runs (a child scenario may stop the server
  // itself to lose the connection at a moment of its choosing).
  std::string processId() const;
  // Ends the server (SIGTERM) and waits for it; later calls do nothing.
  void stop();

 private:
  GSubprocess* process_ = nullptr;
  std::string baseUrl_;
};

// Runs the child scenario `name` against a fresh stand-in server process
// started with `token`, its demo accounts signing in with `password`.
ChildRun runDemoScenario(const std::string& name, const std::string& token,
                         const std::string& password);

}  // namespace pdv::test
