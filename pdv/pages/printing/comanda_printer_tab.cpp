/*
 * Builds the controls once and afterwards only changes their values. update copies a draft and its
 * actions in and sets every control from them, while user input goes the other way, from a
 * control's signal to the matching action. Nothing here edits draft_ in response to input, so the
 * texts follow a change only when update is called with a new draft. updating_ keeps the two
 * directions apart by silencing the combo, switch and slider handlers while update writes to them.
 */
#include "pdv/pages/printing/comanda_printer_tab.h"

#include <algorithm>
#include <cmath>

#include "core/printing/printer_charset.h"
#include "core/printing/printer_model_profile.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

struct ComandaCharsetEntry {
  const char* id;
  const char* label;
};

// The ids are both the combo's row ids and the values passed to the charset action. update selects
// a row by the id that PrinterCharset gives, and an id without a row here would leave the previous
// choice showing.
constexpr ComandaCharsetEntry kComandaCharsets[] = {{"cp850", "CP850 (padrão)"},
                                                    {"cp1252", "Windows-1252"},
                                                    {"cp860", "CP860 (Português)"},
                                                    {"ascii", "Sem acentos"}};

// The row is managed by its parent, but the buttons and the label are members of the tab and are
// only placed in it, so the tab can keep updating them.
Gtk::Box* comandaStepperRow(Gtk::Button& minus, Gtk::Label& text, Gtk::Button& plus,
                            const char* minusTip, const char* plusTip) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  minus.set_image_from_icon_name("list-remove-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(minus, minusTip);
  plus.set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(plus, plusTip);
  // Reserves room for the text so that the plus button does not shift under the pointer when, say,
  // "1 espaço" becomes "2 espaços".
  text.set_width_chars(12);
  text.set_justify(Gtk::JUSTIFY_CENTER);
  row->pack_start(minus, false, false);
  row->pack_start(text, false, false);
  row->pack_start(plus, false, false);
  return row;
}

Gtk::Label* comandaSmallText(const std::string& text) {
  return makeLabel(text, {"body-small", "pdv-outline-text"});
}

}  // namespace

ComandaPrinterTab::ComandaPrinterTab(const ComandaSettings& draft,
                                     ComandaPrinterTabActions actions) {
  set_name("comanda-printer-tab");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_margin_top(16);
  column_.set_margin_bottom(16);
  column_.set_margin_start(16);
  column_.set_margin_end(16);

  column_.pack_start(*makeLabel("Modelo da impressora", {"body-small", "pdv-outline-text"}), false,
                     false);
  model_.set_name("comanda-model");
  // The hint stands first and is shown while no known model is chosen.
  model_.append("", "Escolha o modelo");
  for (const PrinterModelProfile& profile : printerModelProfiles()) {
    model_.append(std::string(profile.id), std::string(profile.label));
  }
  // Lets a long model name be shortened with dots instead of widening the tab, which cannot scroll
  // sideways.
  if (auto* cell = dynamic_cast<Gtk::CellRendererText*>(model_.get_first_cell())) {
    cell->property_ellipsize() = Pango::ELLIPSIZE_END;
  }
  model_.set_tooltip_text("Escolha o modelo");
  model_.signal_changed().connect([this] {
    // The hint row has an empty id, so picking it reports nothing and the draft keeps its model.
    const std::string id = model_.get_active_id().raw();
    if (!updating_ && !id.empty() && actions_.model) {
      actions_.model(id);
    }
  });
  column_.pack_start(model_, false, false);

  column_.pack_start(*makeLabel("Tabela de caracteres", {"body-small", "pdv-outline-text"}), false,
                     false);
  charset_.set_name("comanda-charset");
  for (const ComandaCharsetEntry& entry : kComandaCharsets) {
    charset_.append(entry.id, entry.label);
  }
  charset_.signal_changed().connect([this] {
    const std::string id = charset_.get_active_id().raw();
    if (!updating_ && !id.empty() && actions_.charset) {
      actions_.charset(id);
    }
  });
  column_.pack_start(charset_, false, false);
  column_.pack_start(
      *comandaSmallText("Se os acentos saem trocados (por exemplo, SalmÒo no lugar de Salmão), "
                        "imprima o teste de acentos e escolha a tabela que saiu certa. Se "
                        "nenhuma sair, use Sem acentos."),
      false, false);
  charsetTest_ = makeButton("Imprimir teste de acentos", "pdv-outlined", "printer-symbolic");
  charsetTest_->set_name("comanda-charset-test");
  charsetTest_->set_halign(Gtk::ALIGN_START);
  charsetTest_->signal_clicked().connect([this] {
    if (actions_.charsetTest) {
      actions_.charsetTest();
    }
  });
  column_.pack_start(*charsetTest_, false, false);

  auto* colsCaption = makeLabel("Colunas por linha", {"title-small"});
  colsCaption->set_margin_top(12);
  column_.pack_start(*colsCaption, false, false);
  column_.pack_start(
      *comandaStepperRow(colsMinus_, colsText_, colsPlus_, "Menos colunas", "Mais colunas"), false,
      false);
  // The steppers send the wanted total, not a step: with 48 columns in the draft, minus sends 47.
  // They read draft_ at the click, so they follow the latest update. Unlike model, charset and
  // charsetTest, the actions for columns, margin, leaders and feed are called without a check and
  // must be set by the caller.
  colsMinus_.signal_clicked().connect([this] { actions_.cols(draft_.cols - 1); });
  colsPlus_.signal_clicked().connect([this] { actions_.cols(draft_.cols + 1); });
  compact_.set_xalign(0);
  compact_.set_line_wrap(true);
  compact_.get_style_context()->add_class("body-small");
  column_.pack_start(compact_, false, false);

  marginCaption_.set_xalign(0);
  marginCaption_.set_margin_top(12);
  marginCaption_.get_style_context()->add_class("title-small");
  column_.pack_start(marginCaption_, false, false);
  column_.pack_start(
      *comandaStepperRow(marginMinus_, marginText_, marginPlus_, "Menos margem", "Mais margem"),
      false, false);
  marginMinus_.signal_clicked().connect([this] { actions_.leftMargin(draft_.leftMargin - 1); });
  marginPlus_.signal_clicked().connect([this] { actions_.leftMargin(draft_.leftMargin + 1); });
  column_.pack_start(*comandaSmallText("Se a primeira letra das linhas sai cortada, aumente a "
                                       "margem. Cada espaço de margem tira uma coluna."),
                     false, false);

  auto* leaders = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  leaders->set_margin_top(12);
  auto* leaderTexts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  leaderTexts->pack_start(*makeLabel("Pontilhado entre nome e valor", {"title-small"}), false,
                          false);
  leaderTexts->pack_start(
      *comandaSmallText("Liga o nome ao preço com pontos (Subtotal ...... 25,00). Ajuda a ler "
                        "quando o papel sai torto."),
      false, false);
  leaders->pack_start(*leaderTexts, true, true);
  dotLeaders_.set_name("comanda-dot-leaders");
  dotLeaders_.set_valign(Gtk::ALIGN_CENTER);
  // The property's change signal also fires when update sets the switch from code, which is why
  // updating_ is tested.
  dotLeaders_.property_active().signal_changed().connect([this] {
    if (!updating_) {
      actions_.dotLeaders(dotLeaders_.get_active());
    }
  });
  leaders->pack_start(dotLeaders_, false, false);
  column_.pack_start(*leaders, false, false);

  feedText_.set_xalign(0);
  feedText_.set_margin_top(12);
  feedText_.get_style_context()->add_class("body-small");
  column_.pack_start(feedText_, false, false);
  feed_.set_name("comanda-feed");
  // Set before the handler is connected: the range lifts the slider from 0 to 3, and actions_ is
  // still empty at that point. The same limits appear in the marks below and in update's clamp,
  // and must change together.
  feed_.set_range(3, 10);
  feed_.set_increments(1, 1);
  feed_.set_digits(0);
  feed_.set_round_digits(0);
  for (int mark = 3; mark <= 10; ++mark) {
    feed_.add_mark(mark, Gtk::POS_BOTTOM, "");
  }
  feed_.signal_value_changed().connect([this] {
    if (!updating_) {
      // The slider holds a double; rounding to the nearest whole number keeps a value such as
      // 4.9999 from becoming 4.
      actions_.trailingFeed(static_cast<std::int64_t>(std::lround(feed_.get_value())));
    }
  });
  column_.pack_start(feed_, false, false);
  auto* note = makeLabel("Os modelos, fora os genéricos, ainda não foram conferidos no papel.",
                         {"body-small", "pdv-outline-text"});
  note->set_margin_top(12);
  column_.pack_start(*note, false, false);
  add(column_);
  // Runs last because it fills in every control and dereferences charsetTest_, which exists only
  // from here on.
  update(draft, std::move(actions));
  show_all();
}

void ComandaPrinterTab::update(const ComandaSettings& draft, ComandaPrinterTabActions actions) {
  // The setters below emit their change signals at once. Without this flag, showing a draft would
  // be reported back through the actions as if the user had edited it.
  updating_ = true;
  draft_ = draft;
  actions_ = std::move(actions);
  // A draft with no model, or with an id that matches no profile, falls back to row 0, the hint.
  const PrinterModelProfile* profile = draft.model ? printerModelById(*draft.model) : nullptr;
  if (profile != nullptr) {
    model_.set_active_id(std::string(profile->id));
  } else {
    model_.set_active(0);
  }
  charset_.set_active_id(std::string(PrinterCharset::fromId(draft.charset).id()));
  charset_.set_sensitive(static_cast<bool>(actions_.charset));
  charsetTest_->set_sensitive(static_cast<bool>(actions_.charsetTest));

  colsText_.set_text(std::to_string(draft.cols) + " colunas");
  // Each button is disabled at its limit, so a click from inside the range never asks for fewer
  // than 24 or more than 64 columns.
  colsMinus_.set_sensitive(draft.cols > 24);
  colsPlus_.set_sensitive(draft.cols < 64);
  // Multiplied before dividing, since 4 / 3 alone would be 1 in whole numbers. 48 columns give 64
  // compact ones, and 50 give 66 with the remainder dropped.
  compact_.set_text("Fonte compacta: " + std::to_string(draft.cols * 4 / 3) +
                    " colunas. Se os valores quebram na linha de baixo, diminua; se a linha de "
                    "\"=\" do teste não chega ao fim do papel, aumente.");

  marginCaption_.set_text("Margem esquerda: " + std::to_string(draft.leftMargin));
  // Only exactly 1 takes the singular; 0 reads "0 espaços".
  marginText_.set_text(draft.leftMargin == 1 ? std::string("1 espaço")
                                             : std::to_string(draft.leftMargin) + " espaços");
  marginMinus_.set_sensitive(draft.leftMargin > 0);
  marginPlus_.set_sensitive(draft.leftMargin < 4);

  dotLeaders_.set_active(draft.dotLeaders);
  feedText_.set_text("Espaço final do ticket: " + std::to_string(draft.trailingFeed) +
                     (draft.trailingFeed == 1 ? " linha" : " linhas"));
  // The text above shows the stored value, while the slider stops at its ends: a feed of 1 reads
  // "1 linha" with the slider at 3. As updating_ is still set, that difference is not reported as
  // an edit.
  feed_.set_value(static_cast<double>(std::clamp<std::int64_t>(draft.trailingFeed, 3, 10)));
  updating_ = false;
}

}  // namespace pdv
