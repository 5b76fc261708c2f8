#pragma once
// The printer tab of the ticket layout editor: model, code page and its
// test sheet, columns, left margin, dot leaders and the space fed after the
// ticket, as held in the editor's draft. Every control reports through an
// action; the editor clamps and stores.

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <string>

#include "pdv/printing/comanda_editor_notifier.h"

namespace pdv {

struct ComandaPrinterTabActions {
  std::function<void(const std::string&)> model;
  std::function<void(std::int64_t)> cols;
  std::function<void(std::int64_t)> trailingFeed;
  // Absent: the code-page choice is disabled.
  std::function<void(const std::string&)> charset;
  // Absent: "Imprimir teste de acentos" is disabled.
  std::function<void()> charsetTest;
  std::function<void(std::int64_t)> leftMargin;
  std::function<void(bool)> dotLeaders;
};

class ComandaPrinterTab : public Gtk::ScrolledWindow {
 public:
  ComandaPrinterTab(const ComandaSettings& draft, ComandaPrinterTabActions actions);

  // Shows another draft (and which actions are offered) in place, so a
  // control being used is never replaced under the pointer.
  void update(const ComandaSettings& draft, ComandaPrinterTabActions actions);

  Gtk::ComboBoxText& modelChoice() { return model_; }
  Gtk::ComboBoxText& charsetChoice() { return charset_; }
  Gtk::Button& charsetTestButton() { return *charsetTest_; }
  Gtk::Button& colsMinus() { return colsMinus_; }
  Gtk::Button& colsPlus() { return colsPlus_; }
  Gtk::Label& colsText() { return colsText_; }
  Gtk::Label& compactText() { return compact_; }
  Gtk::Button& marginMinus() { return marginMinus_; }
  Gtk::Button& marginPlus() { return marginPlus_; }
  Gtk::Label& marginCaption() { return marginCaption_; }
  Gtk::Label& marginText() { return marginText_; }
  Gtk::Switch& dotLeaders() { return dotLeaders_; }
  Gtk::Scale& feed() { return feed_; }
  Gtk::Label& feedText() { return feedText_; }

 private:
  ComandaPrinterTabActions actions_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::ComboBoxText model_;
  Gtk::ComboBoxText charset_;
  Gtk::Button* charsetTest_ = nullptr;
  Gtk::Button colsMinus_;
  Gtk::Button colsPlus_;
  Gtk::Label colsText_;
  Gtk::Label compact_;
  Gtk::Button marginMinus_;
  Gtk::Button marginPlus_;
  Gtk::Label marginCaption_;
  Gtk::Label marginText_;
  Gtk::Switch dotLeaders_;
  Gtk::Scale feed_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label feedText_;
  ComandaSettings draft_;
  bool updating_ = false;
};

}  // namespace pdv
