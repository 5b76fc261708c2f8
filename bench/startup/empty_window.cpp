// The floor of a start-up: a GTK application that maps one empty 1280×800
// window and does nothing else.
#include <gtkmm.h>

int main(int argc, char** argv) {
  auto app = Gtk::Application::create(argc, argv, "com.corvel.pdv.bench.empty",
                                      Gio::APPLICATION_NON_UNIQUE);
  Gtk::Window window;
  window.set_default_size(1280, 800);
  window.set_title("empty");
  return app->run(window);
}
