// Native file-selection dialogs (GtkFileChooserNative, which uses the
// desktop portal when there is one).
#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// Keeps the reply target while a dialog is open, since the handler returns before the user has
// chosen. Each dialog has its own, freed in responded.
struct Pending {
  EngineReplyFn reply;
  void* data;
};

void responded(GtkNativeDialog* dialog, gint response, gpointer user) {
  auto* pending = static_cast<Pending*>(user);
  // Stays null, answered as {"ok":null}, when the user cancels or the chosen file has no local
  // path.
  boost::json::value result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (path) {
      result = path;
      g_free(path);
    }
  }
  tovalin::replyOk(pending->reply, pending->data, result);
  delete pending;
  // Native dialogs are not widgets owned by GTK; this releases the reference from their creation.
  g_object_unref(dialog);
}

void handle(const char* method, const char* args, EngineReplyFn reply, void* data, void* user) {
  auto* registrar = static_cast<EngineRegistrar*>(user);
  const bool open = std::strcmp(method, "openFile") == 0;
  const bool save = std::strcmp(method, "getSavePath") == 0;
  if (!open && !save) {
    tovalin::replyNotImplemented(reply, data, method);
    return;
  }
  const auto object = tovalin::parseArgs(args);
  const std::string title = tovalin::stringArg(object, "title");
  // A null title or button label selects GTK's default, and a null parent is allowed.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.empty() ? nullptr : title.c_str(), tovalin::windowOf(registrar),
      open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  // Extensions come without a dot: "pdf" becomes "*.pdf". With no list or an empty one, no filter
  // is added and all files are offered.
  if (const auto* extensions = object.if_contains("acceptedExtensions");
      extensions && extensions->is_array() && !extensions->as_array().empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    for (const auto& extension : extensions->as_array()) {
      if (extension.is_string()) {
        const std::string pattern = "*." + std::string(extension.as_string());
        gtk_file_filter_add_pattern(filter, pattern.c_str());
      }
    }
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    const std::string name = tovalin::stringArg(object, "suggestedName");
    if (!name.empty()) {
      gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
    }
  }
  auto* pending = new Pending{reply, data};
  g_signal_connect(dialog, "response", G_CALLBACK(responded), pending);
  // Returns at once; the answer comes later from the main loop through responded.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

PLUGIN_EXPORT void file_selector_plugin_register_with_registrar(EngineRegistrar* registrar) {
  // The handler's data is a registrar reference, released by g_object_unref, so the parent window
  // can be looked up afresh for each dialog.
  engine_registrar_set_channel(registrar, "file_selector", handle, g_object_ref(registrar),
                               g_object_unref);
}
