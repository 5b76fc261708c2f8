#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "pdv/chrome/chrome_status_texts.h"
#include "pdv/shell/status_dot.h"

namespace pdv {

// A dot and a label for the sync connection: syncing (a turning ring, blue),
// offline mode (amber), online (green) or offline (red).
class ConnectionIndicator : public Gtk::Box {
 public:
  explicit ConnectionIndicator(ConnectionIndicatorSize size = ConnectionIndicatorSize::small);

  void update(bool isConnected, bool isSyncing, bool isOfflineMode);

  Gtk::Label& label() { return label_; }
  StatusDot& dot() { return dot_; }

 private:
  ConnectionIndicatorSize size_;
  StatusDot dot_;
  Gtk::Label label_;
};

// The sync connection in the top bar; a tap opens the terminal status sheet.
class SyncStatusIndicator : public Gtk::Button {
 public:
  SyncStatusIndicator(ProviderContainer& container,
                      ConnectionIndicatorSize size = ConnectionIndicatorSize::small);

  ConnectionIndicator& indicator() { return indicator_; }

 private:
  void refresh();

  ProviderContainer& container_;
  ConnectionIndicator indicator_;
  ProviderSubscriptionSet watches_;
};

// Shown only while queued fiscal records need attention: an icon and the
// number of them, amber or, when any is critical, red. A tap opens the
// pending fiscal transmissions dialog.
class FiscalAlertIndicator : public Gtk::Button {
 public:
  explicit FiscalAlertIndicator(ProviderContainer& container);

  Gtk::Image& icon() { return icon_; }
  Gtk::Label& badge() { return badge_; }

 private:
  void refresh();

  ProviderContainer& container_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Image icon_;
  Gtk::Label badge_;
  ProviderSubscriptionSet watches_;
};

// The store's open/closed summary as a pill in the tone's colour; a tap
// opens the store status dialog. Hidden without a store status.
class StoreStatusIndicator : public Gtk::Button {
 public:
  explicit StoreStatusIndicator(ProviderContainer& container);

  Gtk::Label& label() { return label_; }
  StatusDot& dot() { return dot_; }

 private:
  void refresh();

  ProviderContainer& container_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 6};
  StatusDot dot_{8};
  Gtk::Label label_;
  ProviderSubscriptionSet watches_;
};

}  // namespace pdv
