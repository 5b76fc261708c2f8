#pragma once
// Stand-in for the shared money field until the display kit's lands: digits
// only, filled from the right as reais and centavos ("0,05", "12.345,67"),
// the caret kept at the end, the hint "0,00".

#include <gtkmm.h>

#include <functional>
#include <string>

namespace pdv {

class CurrencyTextField : public Gtk::Entry {
 public:
  CurrencyTextField();

  // Called after every edit with the new text.
  sigc::signal<void, std::string>& signalAmountChanged() { return changed_; }

 private:
  void reformat();
  void caretToEnd() { set_position(-1); }

  bool formatting_ = false;
  std::string previous_;
  sigc::signal<void, std::string> changed_;
};

}  // namespace pdv
