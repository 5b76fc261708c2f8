#pragma once
// The fiscal signer on the NFC-e card: a strip that tells in one state what
// the signer is doing, with the one action that fits, and the header button
// that installs it or looks for a newer version. All install state lives in
// the installer notifier, so leaving and coming back during an install
// shows its progress again.

#include <gtkmm.h>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/settings/fiscal_card_texts.h"

namespace pdv {

// Back to idle (unless an install runs) and the status and the version
// lookup asked again.
void verifyFiscalCli(ProviderContainer& container);
// Installs (or updates) the signer and tells the outcome while `alive`.
Task<void> installFiscalCli(ProviderContainer& container, AliveToken::Guard alive);
// Looks up the latest version and tells what it found while `alive`.
Task<void> checkFiscalCliUpdate(ProviderContainer& container, AliveToken::Guard alive);

class FiscalCliStatusBanner : public Gtk::Box {
 public:
  explicit FiscalCliStatusBanner(ProviderContainer& container);

  const FiscalCliBannerStrip& strip() const { return strip_; }
  // None without an action.
  Gtk::Button* actionButton() { return action_; }

 private:
  FiscalCliBannerInputs watchInputs();
  void rebuild();
  void checkAgainAfterFirstFrame();
  void runAction();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  FiscalCliBannerStrip strip_;
  bool shownOnce_ = false;
  Gtk::Widget* current_ = nullptr;
  Gtk::Button* action_ = nullptr;
  AliveToken alive_;
};

class FiscalCliHeaderAction : public Gtk::Box {
 public:
  explicit FiscalCliHeaderAction(ProviderContainer& container);

  Gtk::Button& button() { return button_; }
  const FiscalCliHeaderButton& shown() const { return shown_; }

 private:
  void rebuild();
  void pressed();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Button button_;
  FiscalCliHeaderButton shown_;
  AliveToken alive_;
};

}  // namespace pdv
