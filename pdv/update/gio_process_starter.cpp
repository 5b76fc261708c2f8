#include <gio/gio.h>

#include <stdexcept>

#include "pdv/update/process_starter.h"

namespace pdv {

namespace {

class GioProcessStarter final : public ProcessStarter {
 public:
  void startDetached(const std::vector<std::string>& argv) override {
    std::vector<const gchar*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
      args.push_back(arg.c_str());
    }
    args.push_back(nullptr);
    GError* error = nullptr;
    // Standard input is /dev/null by default and the outputs are silenced; GIO does not wait for
    // it, and the subprocess object is only our handle, so dropping it leaves the program running.
    GSubprocess* child =
        g_subprocess_newv(args.data(),
                          static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                        G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                          &error);
    if (child == nullptr) {
      const std::string text = error != nullptr ? error->message : "unknown error";
      g_clear_error(&error);
      throw std::runtime_error("Could not start the installer: " + text);
    }
    g_object_unref(child);
  }
};

}  // namespace

std::shared_ptr<ProcessStarter> makeGioProcessStarter() {
  return std::make_shared<GioProcessStarter>();
}

}  // namespace pdv
