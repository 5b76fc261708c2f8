/*
 * Turns the block settings of one via into rows of chips and reports each choice to the owner.
 * update() rebuilds the rows from the settings it is given. A chip that is picked doesn't change
 * its own text: the choice goes out through the actions, and the new value shows once the owner
 * calls update() again. The message field is the exception, as it is built once and moved into the
 * new row each time. Its edits go out through messageEdited(), which ignores text that update()
 * sets itself.
 */
#include "pdv/pages/printing/comanda_options.h"

#include <algorithm>

#include "core/printing/printable_filter.h"
#include "core/printing/receipt_text.h"
#include "core/theme/app_palette.h"
#include "pdv/input/text_editing_value.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/forms/form_support.h"
#include "ui/widgets/flow_focus.h"

namespace pdv {

namespace {

// Used as the field's placeholder and also as its text when the settings hold none. An absent text
// and this exact text therefore count as the same in update().
constexpr const char* kDefaultMessage = "Obrigado, {nome}! Bom apetite :)";

// The printable filter as the entries' formatter.
class ComandaMessageFormatter final : public TextInputFormatter {
 public:
  // The filter works on its own value type with int offsets, so the old and new values are
  // converted on the way in and the result on the way out.
  TextEditingValue formatEditUpdate(const TextEditingValue& old,
                                    const TextEditingValue& next) const override {
    const TextEditValue out = PrintableFilter::formatEditUpdate(
        TextEditValue{old.text, static_cast<int>(old.selectionBase),
                      static_cast<int>(old.selectionExtent)},
        TextEditValue{next.text, static_cast<int>(next.selectionBase),
                      static_cast<int>(next.selectionExtent)});
    return TextEditingValue{out.text, out.selectionStart, out.selectionEnd};
  }
};

// A small tag gets the warning at any size, a reverse bar only at compact or normal size. A
// reverse bar at a larger size gives no warning.
bool comandaSmears(const BlockSettings& settings) {
  return settings.highlight == BlockHighlight::smallTag ||
         (settings.highlight == BlockHighlight::reverseBar &&
          (settings.size == BlockSize::compact || settings.size == BlockSize::normal));
}

// Label at the left (two fifths) and chips at the right when wide; label
// above the chips when narrow.
Gtk::Box* comandaOptionRow(const std::string& label, Gtk::Widget& chips, bool wide,
                           Gtk::Label*& labelOut) {
  auto* row = Gtk::make_managed<Gtk::Box>(
      wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, wide ? 12 : 6);
  row->set_margin_top(10);
  row->set_margin_bottom(10);
  row->set_margin_start(16);
  row->set_margin_end(16);
  auto* text = makeLabel(label, {"body-medium"});
  text->set_line_wrap(true);
  styleWidget(*text, "font-weight: 600;");
  // Hands the label back so that the caller can keep it for rowLabels().
  labelOut = text;
  if (wide) {
    row->set_homogeneous(false);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    // Five equal columns: the label spans 0 and 1, the chips 2 to 4. Without equal columns a long
    // label would shift the split from row to row.
    grid->set_column_homogeneous(true);
    grid->attach(*text, 0, 0, 2, 1);
    grid->attach(chips, 2, 0, 3, 1);
    text->set_valign(Gtk::ALIGN_START);
    row->pack_start(*grid, true, true);
  } else {
    row->pack_start(*text, false, false);
    row->pack_start(chips, false, false);
  }
  return row;
}

Gtk::FlowBox* comandaChipFlow(bool wide) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(*flow);
  flow->set_column_spacing(6);
  flow->set_row_spacing(6);
  flow->set_homogeneous(false);
  flow->set_min_children_per_line(1);
  // In the wide layout the chips have just three fifths of the row, so a line takes at most 3. In
  // the narrow one they have the full width and up to 6.
  flow->set_max_children_per_line(wide ? 3 : 6);
  // Filling its column: a flow box aligned to one side asks only for its
  // narrowest width and puts one chip on each line.
  flow->set_hexpand(true);
  flow->set_valign(Gtk::ALIGN_START);
  return flow;
}

}  // namespace

// The identity becomes the widget's name, which is what ComandaOptions::chip() and chipsOf()
// search by. The current text is given apart from the options because the two can differ: a chip
// may read "Visível" while its option is called "Mostrar".
ComandaChoiceChip::ComandaChoiceChip(std::string identity, std::string title,
                                     std::string currentText, std::vector<Option> options,
                                     boost::json::value current, bool wide,
                                     std::function<void(const boost::json::value&)> onSelected)
    : title_(std::move(title)),
      currentText_(std::move(currentText)),
      options_(std::move(options)),
      current_(std::move(current)),
      onSelected_(std::move(onSelected)) {
  set_name(identity);
  set_tooltip_text(title_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* text = Gtk::make_managed<Gtk::Label>(currentText_);
  text->get_style_context()->add_class("label-large");
  row->pack_start(*text, false, false);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_MENU);
  row->pack_start(*arrow, false, false);
  add(*row);
  styleWidget(*this,
              std::string("border-radius: 8px; padding: 2px 8px; min-height: 0;") +
                  (wide ? "" : " background-color: " + argbToCss(AppPalette::accent, 8) + ";"));
  signal_clicked().connect([this] {
    if (Gtk::Menu* menu = openMenu()) {
      // The menu's top left corner is put at the chip's bottom left, so the list opens right below
      // it.
      menu->popup_at_widget(this, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    }
  });
}

std::vector<std::string> ComandaChoiceChip::optionLabels() const {
  std::vector<std::string> out;
  for (const Option& option : options_) {
    out.push_back(option.label);
  }
  return out;
}

// Calls the handler directly, without the menu and without the idle delay a click goes through.
// The first option with that label wins, and an unknown label does nothing.
void ComandaChoiceChip::pick(const std::string& label) {
  for (const Option& option : options_) {
    if (option.label == label) {
      // Choosing the current value again is passed on like any other.
      onSelected_(option.value);
      return;
    }
  }
}

Gtk::Menu* ComandaChoiceChip::openMenu() {
  // The chip owns the menu. Each call builds a fresh one and destroys the one before, so a pointer
  // from an earlier call must not be kept.
  menu_ = std::make_unique<Gtk::Menu>();
  menu_->attach_to_widget(*this);
  for (const Option& option : options_) {
    auto* item = Gtk::make_managed<Gtk::CheckMenuItem>(option.label);
    item->set_draw_as_radio(true);
    // Has to come before the handler is connected: changing the active flag emits activate, which
    // would report the current value as a new choice each time the menu opens.
    item->set_active(option.value == current_);
    item->set_size_request(-1, 48);
    const boost::json::value value = option.value;
    item->signal_activate().connect([this, value] {
      // After the menu closed: the chip may be rebuilt by the choice.
      Glib::signal_idle().connect_once([handler = onSelected_, value] { handler(value); });
    });
    menu_->append(*item);
  }
  menu_->show_all();
  return menu_.get();
}

// The via is reduced to one of two names, so a name such as "kitchen" ends up as "order". The list
// stays empty until the first update().
ComandaOptions::ComandaOptions(std::string via, ComandaOptionsActions actions)
    : via_(via == "production" ? "production" : "order"), actions_(std::move(actions)) {
  set_name("comanda-options-" + via_);
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(list_);
}

// The message box belongs to this object and not to its row, so it is taken out of the row before
// the members are destroyed.
ComandaOptions::~ComandaOptions() {
  if (messageBox_ && messageBox_->get_parent() != nullptr) {
    messageBox_->get_parent()->remove(*messageBox_);
  }
}

// Destroys and recreates the chips and labels, so pointers from chip() or chipsOf() are invalid
// after a call. The pointer from messageField() stays good.
void ComandaOptions::update(const ComandaBlocks& blocks, bool wide, bool compact) {
  // Taken out before the rows are destroyed, so the field with its text outlives them. It also
  // needs to be without a parent to be packed into the new row further down.
  if (messageBox_ && messageBox_->get_parent() != nullptr) {
    messageBox_->get_parent()->remove(*messageBox_);
  }
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);  // managed: removing it destroys it
  }
  // These lists hold bare pointers to the widgets just destroyed, or names from the last pass, and
  // are filled again below.
  rowLabels_.clear();
  chips_.clear();
  warnings_.clear();

  const auto addSeparator = [this] {
    list_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  };

  // The font of the whole via.
  {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* flow = comandaChipFlow(wide);
    auto* chip = Gtk::make_managed<ComandaChoiceChip>(
        "font", "Fonte", compact ? "Compacta" : "Normal",
        std::vector<ComandaChoiceChip::Option>{{false, "Normal"}, {true, "Compacta"}},
        boost::json::value(compact), wide, [this](const boost::json::value& value) {
          // A value that isn't a boolean counts as false, which is the normal font.
          actions_.font(value.is_bool() && value.get_bool());
        });
    chips_.push_back(chip);
    flow->add(*chip);
    column->pack_start(*flow, false, false);
    Gtk::Label* label = nullptr;
    auto* row = comandaOptionRow("Fonte", *column, wide, label);
    auto* note = makeLabel(
        "A compacta usa a letra estreita da impressora em toda a via. Alta e Grande continuam "
        "altas e grandes.",
        {"body-small", "pdv-outline-text"});
    note->set_margin_start(16);
    note->set_margin_end(16);
    note->set_margin_bottom(10);
    rowLabels_.emplace_back("font", label);
    list_.pack_start(*row, false, false);
    list_.pack_start(*note, false, false);
  }

  for (const ComandaBlockSpec& spec : ComandaCatalog::via(via_)) {
    addSeparator();
    // A block missing from the given settings is shown with the default BlockSettings. If a key
    // occurs twice, the later entry wins because the loop doesn't stop at the first.
    BlockSettings settings;
    for (const auto& [key, value] : blocks) {
      if (key == spec.key) {
        settings = value;
      }
    }
    const std::string block(spec.key);
    const std::string label(spec.label);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* flow = comandaChipFlow(wide);
    // Makes the handler for one key of this block. Block and key are copied into it, since it is
    // called long after this pass of the loop has ended.
    const auto onOption = [this, block](std::string key) {
      return [this, block, key](const boost::json::value& value) {
        actions_.option(block, key, value);
      };
    };
    for (const ComandaFlag& flag : spec.flags) {
      const std::string key(flag.key);
      const std::string title = label + " · " + std::string(flag.label);
      ComandaChoiceChip* chip = nullptr;
      // Visibility has its own wording and is read straight from the settings. The other flags are
      // read by key from the catalog and shown as "Sim" or "Não".
      if (key == "show") {
        chip = Gtk::make_managed<ComandaChoiceChip>(
            block + "." + key, title, settings.show ? "Visível" : "Oculto",
            std::vector<ComandaChoiceChip::Option>{{true, "Mostrar"}, {false, "Esconder"}},
            boost::json::value(settings.show), wide, onOption(key));
      } else {
        // Anything but a boolean true is shown as "Não".
        const boost::json::value current = ComandaCatalog::valueOf(settings, key);
        const bool on = current.is_bool() && current.get_bool();
        chip = Gtk::make_managed<ComandaChoiceChip>(
            block + "." + key, title, std::string(flag.label) + ": " + (on ? "Sim" : "Não"),
            std::vector<ComandaChoiceChip::Option>{{true, "Sim"}, {false, "Não"}},
            boost::json::value(on), wide, onOption(key));
      }
      chips_.push_back(chip);
      flow->add(*chip);
    }
    // A block with a single size offers no choice, so it gets no chip. The same holds for the
    // highlights below.
    if (spec.sizes.size() >= 2) {
      std::vector<ComandaChoiceChip::Option> options;
      for (BlockSize size : spec.sizes) {
        // The option carries the size's name as its value and shows its label. The name is what
        // goes out through the action and what is compared to check the current entry.
        options.push_back(
            {boost::json::value(std::string(size.name())), std::string(size.label())});
      }
      auto* chip = Gtk::make_managed<ComandaChoiceChip>(
          block + ".size", label + " · Tamanho", std::string(settings.size.label()),
          std::move(options), boost::json::value(std::string(settings.size.name())), wide,
          onOption("size"));
      chips_.push_back(chip);
      flow->add(*chip);
    }
    if (spec.highlights.size() >= 2) {
      std::vector<ComandaChoiceChip::Option> options;
      for (BlockHighlight highlight : spec.highlights) {
        options.push_back(
            {boost::json::value(std::string(highlight.name())), std::string(highlight.label())});
      }
      auto* chip = Gtk::make_managed<ComandaChoiceChip>(
          block + ".highlight", label + " · Destaque", std::string(settings.highlight.label()),
          std::move(options), boost::json::value(std::string(settings.highlight.name())), wide,
          onOption("highlight"));
      chips_.push_back(chip);
      flow->add(*chip);
    }
    column->pack_start(*flow, false, false);
    if (spec.acceptsText) {
      auto* note = makeLabel(
          "Sai no fim da via, só em entrega e retirada com o nome do cliente, no lugar de "
          "“Obrigado pela preferência!”.",
          {"body-small", "pdv-outline-text"});
      column->pack_start(*note, false, false);
      // The field is made when a block that accepts text first comes up; later updates reuse it
      // and change its text at most.
      if (!messageBox_) {
        messageBox_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        message_ = std::make_unique<Gtk::Entry>();
        message_->set_name("message.text");
        message_->set_max_length(kMessageLimit);
        message_->set_placeholder_text(kDefaultMessage);
        auto* caption = makeLabel("Texto da mensagem", {"body-small", "pdv-outline-text"});
        auto* help =
            makeLabel("{nome} vira o primeiro nome do cliente. Emoji não sai na impressora.",
                      {"body-small", "pdv-outline-text"});
        help->set_lines(3);
        messageCounter_.set_xalign(1);
        messageCounter_.get_style_context()->add_class("body-small");
        messageBox_->pack_start(*caption, false, false);
        messageBox_->pack_start(*message_, false, false);
        auto* foot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        foot->pack_start(*help, true, true);
        foot->pack_start(messageCounter_, false, false);
        messageBox_->pack_start(*foot, false, false);
        // Filled before the formatter and its callback are attached, so the starting text isn't
        // reported as an edit.
        message_->set_text(
            ReceiptText::printable(settings.text ? *settings.text : kDefaultMessage));
        attachFormatter(*message_, std::make_shared<ComandaMessageFormatter>(),
                        [this] { messageEdited(); });
      } else {
        const std::string given = settings.text ? *settings.text : kDefaultMessage;
        // Both sides are compared in their template form, so an update that merely brings back
        // what the operator just typed leaves the field alone. Setting the text again would move
        // the cursor while typing.
        if (ReceiptText::messageTemplate(given) !=
            ReceiptText::messageTemplate(std::string(message_->get_text()))) {
          // Setting the text runs messageEdited(), and the flag stops it from sending the owner's
          // own text back as a choice.
          settingMessage_ = true;
          message_->set_text(ReceiptText::printable(given));
          settingMessage_ = false;
        }
      }
      // Needed here because the first fill happens before the callback exists. The length is in
      // characters, not bytes, so "não" counts as 3 and reads "3/120".
      messageCounter_.set_text(std::to_string(message_->get_text_length()) + "/" +
                               std::to_string(kMessageLimit));
      // A hidden message keeps its text on view, but it can't be edited until the block is shown
      // again.
      message_->set_sensitive(settings.show);
      column->pack_start(*messageBox_, false, false);
    }
    // Judged from the settings given to this update, so the notice comes and goes as the owner
    // passes on new sizes and highlights.
    if (comandaSmears(settings)) {
      auto* warning =
          makeNotice("dialog-warning-symbolic", "Pode borrar em impressoras simples — teste antes.",
                     AppPalette::warning);
      warning->set_name(block + ".warning");
      column->pack_start(*warning, false, false);
      warnings_.push_back(block);
    }
    Gtk::Label* rowLabel = nullptr;
    list_.pack_start(*comandaOptionRow(label, *column, wide, rowLabel), false, false);
    rowLabels_.emplace_back(block, rowLabel);
  }
  list_.show_all();
}

// Updates the counter for every change, then reports the text in its template form, unless
// update() is the one setting it. The block and key are fixed, as there is one message field.
void ComandaOptions::messageEdited() {
  messageCounter_.set_text(std::to_string(message_->get_text_length()) + "/" +
                           std::to_string(kMessageLimit));
  if (settingMessage_) {
    return;
  }
  actions_.option(
      "message", "text",
      boost::json::value(ReceiptText::messageTemplate(std::string(message_->get_text()))));
}

std::vector<std::string> ComandaOptions::rowLabels() const {
  std::vector<std::string> out;
  for (const auto& [key, label] : rowLabels_) {
    out.push_back(label->get_text());
  }
  return out;
}

// Compares the full identity, such as "title.size", and gives null when the last update() made no
// such chip. That happens, for example, when the block has only one size.
ComandaChoiceChip* ComandaOptions::chip(const std::string& identity) {
  for (ComandaChoiceChip* chip : chips_) {
    if (chip->get_name() == identity) {
      return chip;
    }
  }
  return nullptr;
}

std::vector<ComandaChoiceChip*> ComandaOptions::chipsOf(const std::string& block) {
  std::vector<ComandaChoiceChip*> out;
  for (ComandaChoiceChip* chip : chips_) {
    const std::string name = chip->get_name();
    // A prefix test. The dot keeps a block from matching another whose key merely starts the same
    // way. The font chip has no dot in its name, so it belongs to no block here.
    if (name.rfind(block + ".", 0) == 0) {
      out.push_back(chip);
    }
  }
  return out;
}

// Answers for the last update(); before the first one it is false for any block.
bool ComandaOptions::smearWarningShown(const std::string& block) const {
  return std::find(warnings_.begin(), warnings_.end(), block) != warnings_.end();
}

}  // namespace pdv
