#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"

namespace pdv {

// Shown to a signed-in user without any store: "Sair" ends the session
// (stored credentials kept) and the gate returns to the sign-in screen.
class NoStoresScreen : public Gtk::Box {
 public:
  explicit NoStoresScreen(ProviderContainer& container);
  Gtk::Button& exitButton() { return exit_; }

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Image icon_;
  Gtk::Label title_{"Sem acesso a lojas"};
  Gtk::Label text_{"Entre em contato com o administrador."};
  Gtk::Button exit_{"Sair"};
};

}  // namespace pdv
