#pragma once
// "Emissão de NFC-e": the fiscal signer's state and its button, this
// terminal's series and next number, the notes still waiting to go up and
// the emission mode the order finish applies. Only while the active store
// issues fiscal notes.

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/theme/app_palette.h"
#include "pdv/pages/settings/fiscal_cli_banner.h"
#include "pdv/settings/fiscal_card_texts.h"

namespace pdv {

class FiscalCard : public Gtk::Box {
 public:
  explicit FiscalCard(ProviderContainer& container);
  ~FiscalCard() override;

  // The texts of the card's visible labels.
  std::vector<std::string> shownTexts() const;
  Gtk::Widget* find(const std::string& name) const;
  FiscalCliStatusBanner& banner() { return *banner_; }
  FiscalCliHeaderAction& headerAction() { return *headerAction_; }

  // As a tap on the numbering tile; finishes when the dialog closed.
  Task<void> openNumbering();
  void openPending();
  void chooseMode(FiscalEmissionMode mode);

 private:
  static Task<void> runNumbering(FiscalCard* self, AliveToken::Guard alive);
  std::string watchState();
  void refresh(bool force = false);
  void buildTiles();
  Gtk::Button* tile(const std::string& name, const std::string& iconName, Argb colour,
                    const std::string& title, const std::string& text);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box tiles_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<FiscalCliStatusBanner> banner_;
  std::unique_ptr<FiscalCliHeaderAction> headerAction_;
  std::optional<std::string> shown_;
  // What the last watch saw.
  bool enabled_ = false;
  std::optional<FiscalNumberingPreferences> numbering_;
  FiscalEmissionMode mode_ = FiscalEmissionMode::confirm;
  FiscalPendingTileText pending_;
  bool rebuildQueued_ = false;
  AliveToken alive_;
};

}  // namespace pdv
