// Bluetooth printing: the desktop build has no Bluetooth printer support and
// answers only which platform it runs on.
#include <sys/utsname.h>

#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

void handle(const char* method, const char*, EngineReplyFn reply, void* data, void*) {
  if (std::strcmp(method, "getPlatformVersion") == 0) {
    struct utsname info;
    std::string version = "Linux";
    if (uname(&info) == 0) {
      version += " ";
      version += info.release;
    }
    tovalin::replyOk(reply, data, boost::json::value(version));
    return;
  }
  tovalin::replyNotImplemented(reply, data, method);
}

}  // namespace

PLUGIN_EXPORT void bluetooth_print_plugin_register_with_registrar(EngineRegistrar* registrar) {
  engine_registrar_set_channel(registrar, "bluetooth_print", handle, nullptr, nullptr);
}
