#pragma once
// The queue of Bluetooth tickets: one card per job with its status and
// attempts, retry for a failed job and removal of any. Nothing fills the
// queue on the desktop, and the router never shows this page there.

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "pdv/printing/print_spooler_service.h"

namespace pdv {

class PrintSpoolerPage : public Gtk::Box {
 public:
  PrintSpoolerPage(ProviderContainer& container, bool withTopBar = true);

  // The cards' titles and subtitles, in queue order; empty when none.
  std::vector<std::pair<std::string, std::string>> cards() const;
  bool showsEmpty() const { return empty_ != nullptr; }
  // The buttons of the card at `index`.
  Gtk::Button* retryButton(std::size_t index);
  Gtk::Button* removeButton(std::size_t index);

 private:
  void show(const std::vector<PrintSpoolerJob>& jobs);

  std::shared_ptr<PrintSpoolerService> spooler_;
  Subscription jobs_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Widget* empty_ = nullptr;
  struct Card {
    std::string title;
    std::string subtitle;
    Gtk::Button* retry = nullptr;
    Gtk::Button* remove = nullptr;
  };
  std::vector<Card> cards_;
};

}  // namespace pdv
