#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

namespace pdv {

// A labelled text field of the sign-in forms: the caption, the entry with
// its leading icon, and the validation message under it (hidden until the
// form is submitted with a fault).
class FormField : public Gtk::Box {
 public:
  FormField(const std::string& label, const std::string& iconName);

  Gtk::Entry& entry() { return entry_; }
  Gtk::Label& caption() { return caption_; }
  Gtk::Label& errorLabel() { return error_; }
  std::string text() const { return entry_.get_text(); }
  void setError(const std::optional<std::string>& message);
  // A password entry: hidden text with an eye icon that shows and hides it
  // ("Mostrar senha" / "Ocultar senha").
  void makeSecret();

 private:
  void showSecret(bool shown);

  Gtk::Label caption_;
  Gtk::Entry entry_;
  Gtk::Label error_;
  bool secretShown_ = false;
};

}  // namespace pdv
