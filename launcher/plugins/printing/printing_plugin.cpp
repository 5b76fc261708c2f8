// System printing through GTK's print back ends: the printer list and
// sending a ready document (PDF) to a printer.
#include <gtk/gtkunixprint.h>

#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// GTK calls this once for each printer it finds, and FALSE asks for the next one, so the whole
// list is walked. `user` is the array on the stack of handle, which is still there because the
// enumeration is run in its waiting form.
gboolean collectPrinter(GtkPrinter* printer, gpointer user) {
  auto* list = static_cast<boost::json::array*>(user);
  list->push_back(
      boost::json::object{{"name", gtk_printer_get_name(printer)},
                          {"isDefault", static_cast<bool>(gtk_printer_is_default(printer))},
                          {"acceptsPdf", static_cast<bool>(gtk_printer_accepts_pdf(printer))}});
  return FALSE;
}

// Carries one "printPdf" request from handle to the callbacks that run after handle has returned.
// It is heap-allocated and ends in destroyJob. `printer` is null until findPrinter matches a name,
// and then holds a reference of its own.
struct Job {
  EngineReplyFn reply;
  void* data;
  std::string printerName;
  std::string path;
  std::string title;
  GtkPrinter* printer = nullptr;
};

// Sends the one reply of a job that was handed to GTK. It leaves the Job alone, because GTK calls
// destroyJob for that afterwards.
void jobDone(GtkPrintJob*, gpointer user, const GError* error) {
  auto* job = static_cast<Job*>(user);
  if (error) {
    tovalin::replyError(job->reply, job->data, "print_failed", error->message);
  } else {
    tovalin::replyOk(job->reply, job->data, true);
  }
}

void destroyJob(gpointer user) {
  auto* job = static_cast<Job*>(user);
  if (job->printer) {
    g_object_unref(job->printer);
  }
  delete job;
}

// Compares names exactly and stops the enumeration with TRUE at the first match. The extra
// reference keeps the printer alive once the enumeration lets go of its own.
gboolean findPrinter(GtkPrinter* printer, gpointer user) {
  auto* job = static_cast<Job*>(user);
  if (job->printerName == gtk_printer_get_name(printer)) {
    job->printer = GTK_PRINTER(g_object_ref(printer));
    return TRUE;
  }
  return FALSE;
}

void handle(const char* method, const char* args, EngineReplyFn reply, void* data, void*) {
  if (std::strcmp(method, "listPrinters") == 0) {
    boost::json::array list;
    // The last argument makes the call wait until the enumeration has ended, so the list is
    // complete when it is sent.
    gtk_enumerate_printers(collectPrinter, &list, nullptr, TRUE);
    tovalin::replyOk(reply, data, list);
    return;
  }
  if (std::strcmp(method, "printPdf") == 0) {
    const auto object = tovalin::parseArgs(args);
    auto* job = new Job{reply, data, tovalin::stringArg(object, "printer"),
                        tovalin::stringArg(object, "path"), tovalin::stringArg(object, "title")};
    gtk_enumerate_printers(findPrinter, job, nullptr, TRUE);
    if (!job->printer) {
      // The reply goes first because its text reads the printer name out of the job that the next
      // line deletes.
      tovalin::replyError(reply, data, "no_printer", "Printer not found: " + job->printerName);
      destroyJob(job);
      return;
    }
    GtkPrintSettings* settings = gtk_print_settings_new();
    GtkPageSetup* page = gtk_page_setup_new();
    GtkPrintJob* printJob = gtk_print_job_new(
        job->title.empty() ? "Corvel PDV" : job->title.c_str(), job->printer, settings, page);
    // The print job holds its own references to the settings and the page setup, so the local ones
    // can go.
    g_object_unref(settings);
    g_object_unref(page);
    GError* error = nullptr;
    // The job has not been sent at this point, so neither jobDone nor destroyJob would be called
    // by GTK. This branch therefore replies and frees everything itself.
    if (!gtk_print_job_set_source_file(printJob, job->path.c_str(), &error)) {
      tovalin::replyError(reply, data, "print_failed", error ? error->message : "source");
      g_clear_error(&error);
      g_object_unref(printJob);
      destroyJob(job);
      return;
    }
    // From here GTK owns `job`: jobDone replies and destroyJob frees it, so it must not be used
    // after this call.
    gtk_print_job_send(printJob, jobDone, job, destroyJob);
    g_object_unref(printJob);
    return;
  }
  tovalin::replyNotImplemented(reply, data, method);
}

}  // namespace

PLUGIN_EXPORT void printing_plugin_register_with_registrar(EngineRegistrar* registrar) {
  engine_registrar_set_channel(registrar, "printing", handle, nullptr, nullptr);
}
