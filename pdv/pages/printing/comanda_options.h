#pragma once
// The block options of one via in the ticket layout editor: the font of the
// whole via, then one row per block in print order with choice chips for
// what the block offers, the closing message's text field and a warning
// where a highlight smears on simple printers. It keeps no state of its
// own: every choice goes out through the two actions.

#include <gtkmm.h>

#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/printing/comanda_catalog.h"

namespace pdv {

// One option of a block as a chip showing the current value; clicking it
// lists the options with the current one checked.
class ComandaChoiceChip : public Gtk::Button {
 public:
  struct Option {
    boost::json::value value;
    std::string label;
  };
  ComandaChoiceChip(std::string identity, std::string title, std::string currentText,
                    std::vector<Option> options, boost::json::value current, bool wide,
                    std::function<void(const boost::json::value&)> onSelected);

  const std::string& title() const { return title_; }
  const std::string& currentText() const { return currentText_; }
  std::vector<std::string> optionLabels() const;
  const boost::json::value& current() const { return current_; }
  // What picking the entry with that label does.
  void pick(const std::string& label);
  // The list of options, as a click opens it.
  Gtk::Menu* openMenu();

 private:
  std::string title_;
  std::string currentText_;
  std::vector<Option> options_;
  boost::json::value current_;
  std::function<void(const boost::json::value&)> onSelected_;
  std::unique_ptr<Gtk::Menu> menu_;
};

struct ComandaOptionsActions {
  std::function<void(bool compact)> font;
  std::function<void(const std::string& block, const std::string& key,
                     const boost::json::value& value)>
      option;
};

class ComandaOptions : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMessageLimit = 120;

  // Any via other than "production" is the customer copy.
  ComandaOptions(std::string via, ComandaOptionsActions actions);
  ~ComandaOptions() override;

  void update(const ComandaBlocks& blocks, bool wide, bool compact);

  const std::string& via() const { return via_; }
  // "Fonte", then the label of each block row.
  std::vector<std::string> rowLabels() const;
  // The chip with that identity ("font", "message.show", "title.size"...).
  ComandaChoiceChip* chip(const std::string& identity);
  // The chips of a block row, left to right.
  std::vector<ComandaChoiceChip*> chipsOf(const std::string& block);
  Gtk::Entry* messageField() { return message_.get(); }
  bool smearWarningShown(const std::string& block) const;

 private:
  void messageEdited();

  std::string via_;
  ComandaOptionsActions actions_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::pair<std::string, Gtk::Label*>> rowLabels_;
  std::vector<ComandaChoiceChip*> chips_;
  std::vector<std::string> warnings_;
  // Kept across updates so typing never loses the field.
  std::unique_ptr<Gtk::Box> messageBox_;
  std::unique_ptr<Gtk::Entry> message_;
  Gtk::Label messageCounter_;
  bool settingMessage_ = false;
};

}  // namespace pdv
