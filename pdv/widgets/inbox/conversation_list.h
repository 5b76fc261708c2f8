#pragma once
// The inbox's left panel: number filter, "Nova conversa", search, the
// three tabs and the tiles of the chosen tab that match the search. It
// presents the list state's view and writes the tab, search and number
// back into their providers.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/inbox/inbox_palette.h"
#include "pdv/inbox/inbox_controller.h"

namespace pdv {

class ConversationList : public Gtk::Box {
 public:
  ConversationList(ProviderContainer& container, std::optional<std::string> selectedId,
                   std::function<void(const std::string&)> onSelect,
                   std::function<void()> onNewConversation,
                   std::function<void()> onOpenIgnoredNumbers);

  void setSelectedId(std::optional<std::string> id);
  // The panel takes exactly this width (0: its content decides).
  void setPanelWidth(int width);

  Gtk::Entry& searchField() { return search_; }
  Gtk::ComboBoxText& numberFilter() { return numbers_; }
  // The ids of the tiles shown, top to bottom.
  const std::vector<std::string>& shownIds() const { return shownIds_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  // A row beside the thread asks for the width at its height.
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  void render();
  void renderNumbers(const InboxView& view);
  Gtk::Widget* tabButton(InboxListTab tab, const std::string& text, const std::string& key,
                         bool chosen, std::size_t count);
  Gtk::Widget* tile(const InboxConversation& conversation, UtcTime now,
                    const date::time_zone* zone, const InboxPalette& palette);
  Gtk::Widget* failureRow();
  void followSelection();

  ProviderContainer& container_;
  std::optional<std::string> selectedId_;
  std::function<void(const std::string&)> onSelect_;
  std::function<void()> onNewConversation_;
  std::function<void()> onOpenIgnoredNumbers_;
  ProviderSubscriptionSet watches_;

  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box numberSlot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::ComboBoxText numbers_;
  std::vector<std::optional<std::string>> numberKeys_;
  bool fillingNumbers_ = false;
  Gtk::Button newConversation_;
  Gtk::MenuButton menuButton_;
  Gtk::Menu menu_;
  Gtk::Entry search_;
  bool settingSearch_ = false;
  Gtk::Box tabs_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box failureSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  // Kept across redraws so the scroll position stays.
  Gtk::ScrolledWindow scroller_;
  Gtk::Box tiles_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::string> shownIds_;
  int panelWidth_ = 0;
  AliveToken alive_;
};

}  // namespace pdv
