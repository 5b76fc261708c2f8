// The floor of a start-up: a GTK application that maps one empty 1280×800
// window and does nothing else. It has no work left after its first frame,
// so that frame is its complete screen; it marks it the way the launcher
// marks its own (ui/app/startup_mark.h).
#include <gtkmm.h>

#include "ui/app/startup_mark.h"

int main(int argc, char** argv) {
  auto app = Gtk::Application::create(argc, argv, "com.corvel.pdv.bench.empty",
                                      Gio::APPLICATION_NON_UNIQUE);
  Gtk::Window window;
  window.set_default_size(1280, 800);
  window.set_title("empty");
  pdv::markStartupCompleteAfterNextDraw(GTK_WIDGET(window.gobj()));
  return app->run(window);
}
