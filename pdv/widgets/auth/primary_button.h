#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>

namespace pdv {

// The full-width filled button of the sign-in forms: its label with the
// violet glow while enabled; while busy disabled, without the glow, and a
// 20 × 20 ring in 0xFFFAFAFA instead of the label.
class PrimaryButton : public Gtk::Button {
 public:
  explicit PrimaryButton(const std::string& label);

  void setBusy(bool busy);
  bool busy() const { return busy_; }
  Gtk::Label& label() { return label_; }

 private:
  bool busy_ = false;
  Gtk::Stack face_;
  Gtk::Label label_;
  std::unique_ptr<Gtk::Spinner> ring_;
};

}  // namespace pdv
