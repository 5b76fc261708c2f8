/*
 * Shows the settlement of one courier shift as a GTK box that draws what a CourierSettlementModel
 * holds. Input goes one way: a control hands its new value to the model, the model calls the
 * change callback, and onModelChanged compares structureKey() with the key of the widgets on
 * screen. A different key throws the body away and builds it again from the model; an equal key
 * just updates texts, visibility and sensitivity in place. The two paths share raw pointers to the
 * managed widgets that get updated, valid until the next rebuild, and a flag that stops handlers
 * from writing to the model while widgets are being made.
 */
#include "pdv/pages/couriers/courier_settlement_block.h"

#include "core/theme/app_palette.h"
#include "core/utils/currency_utils.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "ui/dialog/app_dialog.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// Labels start at the left edge and wrap, so long Portuguese sentences do not force the block
// wider. A caller that wants a right-aligned value resets xalign afterwards, as the value column
// of the confirmed view does.
Gtk::Label* settlementLabel(const std::string& text, std::initializer_list<const char*> classes) {
  Gtk::Label* label = boardLabel(text, classes);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// Passing nullopt hands over an empty style instead of skipping the call, so a label that changes
// on refresh goes through here for both outcomes, for instance when a difference of -500 cents
// becomes 0.
void settlementColour(Gtk::Label& label, std::optional<Argb> colour) {
  setWidgetStyle(label, colour ? "label { color: " + argbToCss(*colour) + "; }" : std::string());
}

std::string settlementDifferenceText(std::int64_t cents) {
  return "Diferença: " + settlementSigned(cents);
}

// The text is set before the caller connects signal_changed, so filling a new entry from the model
// is not reported back as typing. A maxLength of 0 or less leaves GTK's default, which is no
// limit.
Gtk::Entry* settlementEntry(const std::string& text, const std::string& name, int maxLength) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_text(text);
  entry->set_name(name);
  if (maxLength > 0) {
    entry->set_max_length(maxLength);
  }
  return entry;
}

}  // namespace

CourierSettlementBlock::CourierSettlementBlock(ProviderContainer& container, std::string shiftId,
                                               std::string courierName, bool ended)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      model_(std::make_unique<CourierSettlementModel>(container, std::move(shiftId),
                                                      std::move(courierName), ended)) {
  set_name("courier-settlement");
  pack_start(*settlementLabel("Acerto", {"title-medium", "bold"}), false, false);
  pack_start(body_, false, false);
  // Both callbacks are in place and the first body is built before start(), so a change reported
  // while the model starts already finds widgets and a shown key to compare with.
  model_->setOnChange([this] { onModelChanged(); });
  // The model asks its yes or no questions through this callback and so needs no widget of its
  // own; the dialog takes this block as its context.
  model_->setQuestion([this](std::string title, std::string message, std::string confirmLabel,
                             std::string cancelLabel) {
    return AppDialog::confirm(*this, std::move(title), std::move(message),
                              std::move(confirmLabel), std::move(cancelLabel));
  });
  rebuild();
  model_->start();
}

CourierSettlementBlock::~CourierSettlementBlock() {
  // The model's pending work checks its own lifetime; nothing may call
  // back into the widgets being destroyed.
  model_->setOnChange(nullptr);
}

// Chooses between the two ways of updating. Typing in the cash field alters nothing the key
// contains, so it ends in refresh() and the cursor stays put; adding a row lengthens the key and
// ends in rebuild(). A call that arrives during a build is dropped, because rebuild() finishes
// with a refresh that reads the model again.
void CourierSettlementBlock::onModelChanged() {
  if (building_) {
    return;
  }
  if (structureKey() != shownKey_) {
    rebuild();
  } else {
    refresh();
  }
}

// What needs new widgets when it changes; everything else is refreshed in
// place, so the field being typed in keeps its focus.
std::string CourierSettlementBlock::structureKey() const {
  const CourierSettlementModel& m = *model_;
  // For an idle, unpaid form with the breakdown open, no rain bonus and applied() at 2, the key is
  // the view's number followed by "--s-#2" and then one entry per adjustment row. A state that
  // decides which widgets exist, or that is read just once while building, has to be added here,
  // or the screen keeps showing the old one.
  std::string key = std::to_string(static_cast<int>(m.view()));
  key += m.busy() ? "b" : "-";
  key += m.alreadyPaid() ? "p" : "-";
  key += m.breakdownShown() ? "s" : "-";
  key += m.rainBonusCents() > 0 ? "r" : "-";
  // Another applied() number gives another key even when view, flags and rows are the same, so the
  // fields are then filled afresh from the model's texts.
  key += "#" + std::to_string(m.applied());
  // Just the kind and sign of a row count. Its value, km and note are left out on purpose of
  // keeping focus: including them would rebuild the form at each keystroke. The sign is included
  // because rowEditor writes it once into a button or label that refresh() never touches.
  for (const SettlementAdjustmentRow& row : m.rows()) {
    key += std::string(row.kind.name()) + (row.negative ? "-" : "+");
  }
  return key;
}

void CourierSettlementBlock::rebuild() {
  // Stays set until the new widgets are filled and shown, so that handlers already connected do
  // not mistake the filling for input by the user.
  building_ = true;
  for (Gtk::Widget* child : body_.get_children()) {
    // The buttons in here call the model, whose change callback can lead back to this rebuild
    // while a click is still being handled. The old widgets are therefore handed over for later
    // disposal and not deleted on the spot.
    discardWidgetLater(child);
  }
  // These point into the widgets just discarded. Each view sets the ones it builds and the rest
  // stay null, which refresh() tests for. rowErrors_ must be emptied too, since rowEditor appends
  // to it and entry i has to belong to row i.
  difference_ = nullptr;
  commentBox_ = nullptr;
  commentError_ = nullptr;
  rowErrors_.clear();
  total_ = nullptr;
  breakdown_ = nullptr;
  confirm_ = nullptr;
  // Taken before building, so the key describes the state the new widgets are made from.
  shownKey_ = structureKey();
  // There is no default case: a view value added to the model leaves the body empty until it gets
  // a case here.
  switch (model_->view()) {
    case CourierSettlementModel::View::notReady:
      body_.pack_start(*settlementLabel("Encerre o turno para acertar", {"body-medium"}), false,
                       false);
      break;
    case CourierSettlementModel::View::loadFailed: {
      body_.pack_start(
          *settlementLabel("Não foi possível carregar o acerto", {"body-medium"}), false, false);
      Gtk::Button* retry = makeButton("Tentar de novo", "pdv-text");
      retry->set_halign(Gtk::ALIGN_START);
      retry->set_name("settlement-retry");
      retry->signal_clicked().connect([this] { model_->load(); });
      body_.pack_start(*retry, false, false);
      break;
    }
    case CourierSettlementModel::View::loading: {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      spinner->set_size_request(24, 24);
      body_.pack_start(*spinner, false, false, 12);
      break;
    }
    case CourierSettlementModel::View::edit:
      buildEdit(body_);
      break;
    case CourierSettlementModel::View::confirmed:
      buildConfirmed(body_);
      break;
  }
  body_.show_all();
  // The order matters. GTK's show_all skips a widget marked no_show_all together with its
  // children, so the box is marked after its contents have been shown. From then on a show_all
  // from a parent cannot reveal it, and refresh() alone decides whether it is seen.
  if (commentBox_ != nullptr) {
    commentBox_->set_no_show_all(true);
  }
  building_ = false;
  // Fills in what the builders leave open: the visibility of the comment box, the errors of the
  // rows and whether the confirm button can be pressed.
  refresh();
}

void CourierSettlementBlock::refresh() {
  const CourierSettlementModel& m = *model_;
  // payTotal also sets total_ and breakdown_ in the confirmed view, where they show the stored
  // settlement. Without this return they would be overwritten with the totals of the form.
  if (m.view() != CourierSettlementModel::View::edit) {
    return;
  }
  if (difference_ != nullptr) {
    difference_->set_text(settlementDifferenceText(m.differenceCents()));
    settlementColour(*difference_,
                     m.differenceCents() != 0 ? std::optional<Argb>(AppPalette::error) : std::nullopt);
  }
  // The comment box is hidden rather than removed, so text already typed is still there if the
  // difference goes away and comes back.
  if (commentBox_ != nullptr) {
    commentBox_->set_visible(m.needsComment());
  }
  if (commentError_ != nullptr) {
    commentError_->set_text(m.commentOk() ? "" : "Escreva pelo menos 10 letras");
    commentError_->set_visible(!m.commentOk());
  }
  // Error label i belongs to row i because buildEdit creates the editors in index order. The
  // double bound keeps both lookups in range should the two lists differ in length.
  for (std::size_t i = 0; i < rowErrors_.size() && i < m.rows().size(); ++i) {
    const std::optional<std::string> error = m.rows()[i].error();
    rowErrors_[i]->set_text(error.value_or(""));
    rowErrors_[i]->set_visible(error.has_value());
  }
  if (total_ != nullptr) {
    total_->set_text(CurrencyUtils::format(m.totalCents()));
  }
  if (breakdown_ != nullptr) {
    breakdown_->set_text(m.breakdownText());
  }
  if (confirm_ != nullptr) {
    confirm_->set_sensitive(m.canConfirm());
  }
}

// Builds a title with an optional subtitle and a switch at the right. While the model is busy the
// whole row is greyed out, whatever `sensitive` says.
Gtk::Widget* CourierSettlementBlock::switchRow(const std::string& title,
                                               const std::string& subtitle, bool on,
                                               bool sensitive, const std::string& name,
                                               std::function<void(bool)> onChange) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->pack_start(*settlementLabel(title, {"body-large"}), false, false);
  if (!subtitle.empty()) {
    texts->pack_start(*settlementLabel(subtitle, {"body-small"}), false, false);
  }
  row->pack_start(*texts, true, true);
  auto* toggle = Gtk::make_managed<Gtk::Switch>();
  toggle->set_name(name);
  toggle->set_active(on);
  toggle->set_valign(Gtk::ALIGN_CENTER);
  row->set_sensitive(sensitive && !model_->busy());
  // Connected after set_active, so the initial state is not reported; onChange then receives the
  // switch's new position, whether it was moved by mouse or keyboard.
  toggle->property_active().signal_changed().connect(
      [this, toggle, onChange = std::move(onChange)] {
        if (!building_) {
          onChange(toggle->get_active());
        }
      });
  row->pack_start(*toggle, false, false);
  return row;
}

// Serves both the form and the confirmed view, so amount and breakdown text come from the caller:
// live figures in the first, stored ones in the second. It leaves total_ set, and breakdown_ as
// well when the breakdown is open, for refresh() to update.
Gtk::Widget* CourierSettlementBlock::payTotal(std::int64_t cents, const std::string& breakdown) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name("settlement-total");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->pack_start(*settlementLabel("A pagar ao motoboy", {"title-small"}), true, true);
  total_ = settlementLabel(CurrencyUtils::format(cents), {"title-medium", "bold"});
  line->pack_start(*total_, false, false);
  line->pack_start(*boardIcon(model_->breakdownShown() ? "pan-up-symbolic" : "pan-down-symbolic",
                              16),
                   false, false);
  button->add(*line);
  // Nothing is shown or hidden here. breakdownShown() is part of the structure key, so its change
  // rebuilds the body with the other arrow and with or without the breakdown line.
  button->signal_clicked().connect([this] { model_->toggleBreakdown(); });
  box->pack_start(*button, false, false);
  if (model_->breakdownShown()) {
    breakdown_ = settlementLabel(breakdown, {"body-small"});
    breakdown_->set_name("settlement-breakdown");
    box->pack_start(*breakdown_, false, false);
  }
  return box;
}

// Builds the form from top to bottom out of the model's current texts and switches. The preview is
// dereferenced at once, so this may be called only when the model has one; rebuild() does so for
// the edit view.
void CourierSettlementBlock::buildEdit(Gtk::Box& into) {
  CourierSettlementModel& m = *model_;
  const SettlementPreview& preview = *m.preview();
  // Read once for the whole form. busy() is in the structure key, so the beginning and end of the
  // work rebuild the controls, and refresh() need not lock or unlock them.
  const bool busy = m.busy();

  CurrencyTextFieldOptions cashOptions;
  cashOptions.label = "Dinheiro entregue";
  cashOptions.helperText = "Esperado: " + CurrencyUtils::format(preview.summary.cashCents);
  cashOptions.readOnly = busy;
  cashOptions.asFormField = true;
  // This callback is already installed when setText fills the field below, unlike the plain
  // entries, which are filled before they are connected. The building_ test is what keeps that
  // filling out of the model.
  cashOptions.onChanged = [this](const std::string& text) {
    if (!building_) {
      model_->setCashText(text);
    }
  };
  auto* cash = Gtk::make_managed<CurrencyTextField>(cashOptions);
  cash->set_name("settlement-cash");
  cash->setText(m.cashText());
  into.pack_start(*cash, false, false);

  difference_ = settlementLabel(settlementDifferenceText(m.differenceCents()), {"body-medium"});
  difference_->set_name("settlement-difference");
  into.pack_start(*difference_, false, false);

  auto* comment = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  comment->pack_start(*settlementLabel("Comentário", {"label-large"}), false, false);
  Gtk::Entry* commentEntry = settlementEntry(m.commentText(), "settlement-comment", 500);
  commentEntry->set_sensitive(!busy);
  commentEntry->signal_changed().connect([this, commentEntry] {
    if (!building_) {
      model_->setCommentText(commentEntry->get_text());
    }
  });
  comment->pack_start(*commentEntry, false, false);
  comment->pack_start(*settlementLabel("Obrigatório: explique a diferença", {"body-small"}), false,
                      false);
  commentError_ = settlementLabel("", {"body-small"});
  settlementColour(*commentError_, AppPalette::error);
  comment->pack_start(*commentError_, false, false);
  commentBox_ = comment;
  into.pack_start(*comment, false, false);

  into.pack_start(*switchRow("Maquininha conferida",
                             CurrencyUtils::format(preview.summary.cardMachineCents),
                             m.cardChecked(), true, "settlement-card",
                             [this](bool on) { model_->setCardChecked(on); }),
                  false, false);
  // With a bonus of 0 the question is left out altogether. The key records whether the bonus is
  // above 0, so the row comes and goes through a rebuild.
  if (m.rainBonusCents() > 0) {
    into.pack_start(*switchRow("Choveu?", "Bônus " + CurrencyUtils::format(m.rainBonusCents()),
                               m.rained(), true, "settlement-rain",
                               [this](bool on) { model_->setRained(on); }),
                    false, false);
  }

  into.pack_start(*settlementLabel("Ajustes", {"title-small"}), false, false, 4);
  // Must run in index order, as each call appends its error label to rowErrors_.
  for (std::size_t i = 0; i < m.rows().size(); ++i) {
    into.pack_start(*rowEditor(i), false, false);
  }
  auto* adders = Gtk::make_managed<Gtk::FlowBox>();
  adders->set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(*adders);
  adders->set_max_children_per_line(4);
  const std::pair<const char*, SettlementAdjustmentKind> kinds[] = {
      {"+ Viagem extra", SettlementAdjustmentKind::extraTrip},
      {"\xE2\x88\x92 Vale", SettlementAdjustmentKind::advance},
      {"+ Bônus", SettlementAdjustmentKind::bonus},
      {"Outro", SettlementAdjustmentKind::other},
  };
  for (const auto& [label, kind] : kinds) {
    Gtk::Button* add = makeButton(label, "pdv-outlined");
    add->set_sensitive(!busy);
    // The init capture makes a copy of the kind: C++17 does not let a lambda capture a structured
    // binding by its name, and the array it refers to is gone when the button is clicked.
    add->signal_clicked().connect([this, kind = kind] { model_->addRow(kind); });
    adders->add(*add);
  }
  into.pack_start(*adders, false, false);

  into.pack_start(*payTotal(m.totalCents(), m.breakdownText()), false, false, 4);

  // Once the drawer has paid, the switch is drawn off and locked with the reason beneath it, even
  // if payFromDrawer() is true. The model's own value is not changed by this, because the switch
  // is set before its handler is connected.
  const bool paid = m.alreadyPaid();
  into.pack_start(
      *switchRow("Pagar agora pela gaveta",
                 paid ? "Já foi pago pela gaveta no acerto anterior. Acerte a diferença no caixa."
                      : "",
                 paid ? false : m.payFromDrawer(), !paid, "settlement-drawer",
                 [this](bool on) { model_->setPayFromDrawer(on); }),
      false, false);
  into.pack_start(*switchRow("Mandar pelo WhatsApp", "", m.sendWhatsapp(), true,
                             "settlement-whatsapp",
                             [this](bool on) { model_->setSendWhatsapp(on); }),
                  false, false);

  confirm_ = makeButton(busy ? "" : "Confirmar acerto", "pdv-filled");
  confirm_->set_name("settlement-confirm");
  // While busy the button carries a spinner instead of its text. always_show_image is needed since
  // GTK settings may hide images in buttons, and the accessible name still tells a screen reader
  // what the button is.
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    confirm_->set_image(*spinner);
    confirm_->set_always_show_image(true);
    setAccessibleName(*confirm_, "Confirmar acerto");
  }
  // A click handler cannot wait for a task, so it is detached; what comes of it reaches the block
  // through the model's change callback.
  confirm_->signal_clicked().connect([this] { model_->confirm().detach(); });
  into.pack_start(*confirm_, false, false, 4);
}

// Builds the editor of one adjustment, with index below rows().size(). Handlers keep the position
// and not the row reference, which serves only while building. That works because adding or
// removing a row changes the key: after row 0 of three is removed, the former row 1 gets a new
// editor whose handlers say 0.
Gtk::Widget* CourierSettlementBlock::rowEditor(std::size_t index) {
  CourierSettlementModel& m = *model_;
  const SettlementAdjustmentRow& row = m.rows()[index];
  const bool busy = m.busy();
  const std::string n = std::to_string(index);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  box->set_name("adjustment-row-" + n);

  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* kind = settlementLabel(settlementAdjustmentLabel(row.kind), {"body-large"});
  kind->set_size_request(96, -1);
  first->pack_start(*kind, false, false);
  const std::string sign = row.negative ? "\xE2\x88\x92" : "+";
  // Only this kind lets the user choose between adding and deducting, so its sign is a button; for
  // the others it is a plain label.
  if (row.kind == SettlementAdjustmentKind::other) {
    Gtk::Button* flip = makeButton(sign, "pdv-outlined");
    flip->set_name("adjustment-sign-" + n);
    flip->set_sensitive(!busy);
    flip->signal_clicked().connect([this, index] { model_->flipRowSign(index); });
    first->pack_start(*flip, false, false);
  } else {
    first->pack_start(*settlementLabel(sign, {"title-medium"}), false, false);
  }
  CurrencyTextFieldOptions valueOptions;
  valueOptions.readOnly = busy;
  valueOptions.textAlign = 1.0F;
  valueOptions.dense = true;
  valueOptions.style = "body-large";
  valueOptions.onChanged = [this, index](const std::string& text) {
    if (!building_) {
      model_->setRowValue(index, text);
    }
  };
  auto* value = Gtk::make_managed<CurrencyTextField>(valueOptions);
  value->set_name("adjustment-value-" + n);
  value->setText(row.valueText);
  first->pack_start(*value, true, true);
  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->set_image(*boardIcon("window-close-symbolic", 16));
  remove->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*remove, "Remover ajuste");
  remove->set_sensitive(!busy);
  remove->signal_clicked().connect([this, index] { model_->removeRow(index); });
  first->pack_start(*remove, false, false);
  box->pack_start(*first, false, false);

  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (row.kind == SettlementAdjustmentKind::extraTrip) {
    auto* kmBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    kmBox->pack_start(*settlementLabel("Km", {"label-medium"}), false, false);
    Gtk::Entry* km = settlementEntry(row.kmText, "adjustment-km-" + n, 12);
    km->set_width_chars(6);
    km->set_sensitive(!busy);
    // Connected to run before GTK's own handler, so stopping the emission prevents the insertion.
    // A paste is taken or refused as a whole: "3,5" goes in, while "3.5" or "3 km" leaves the
    // field as it was. The text from the model was set earlier and does not pass through this
    // filter.
    km->signal_insert_text().connect(
        [km](const Glib::ustring& text, int*) {
          for (const gunichar c : text) {
            if (!(c >= '0' && c <= '9') && c != ',') {
              km->signal_insert_text().emission_stop();
              return;
            }
          }
        },
        false);
    km->signal_changed().connect([this, km, index] {
      if (!building_) {
        model_->setRowKm(index, km->get_text());
      }
    });
    kmBox->pack_start(*km, false, false);
    second->pack_start(*kmBox, false, false);
  }
  auto* noteBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  noteBox->pack_start(
      *settlementLabel(row.kind == SettlementAdjustmentKind::other ? "Motivo" : "Observação",
                       {"label-medium"}),
      false, false);
  Gtk::Entry* note = settlementEntry(row.noteText, "adjustment-note-" + n, 200);
  note->set_sensitive(!busy);
  note->signal_changed().connect([this, note, index] {
    if (!building_) {
      model_->setRowNote(index, note->get_text());
    }
  });
  noteBox->pack_start(*note, false, false);
  Gtk::Label* error = settlementLabel("", {"body-small"});
  error->set_name("adjustment-error-" + n);
  settlementColour(*error, AppPalette::error);
  // Can be marked straight away because the label has no children to show. It stays hidden through
  // the show_all in rebuild() until refresh() finds an error for this row.
  error->set_no_show_all(true);
  rowErrors_.push_back(error);
  noteBox->pack_start(*error, false, false);
  second->pack_start(*noteBox, true, true);
  box->pack_start(*second, false, false);
  return box;
}

// Draws the stored settlement as read-only lines, taking its amounts from there and not from the
// form. Both the preview and its settlement must be present, as they are dereferenced without a
// test.
void CourierSettlementBlock::buildConfirmed(Gtk::Box& into) {
  const SettlementPreview& preview = *model_->preview();
  const CourierSettlement& s = *preview.settlement;
  std::string decided = "Acertado às " + settlementTime(s.decidedAt, courierZone(container_));
  // A missing name and an empty one are treated alike: the sentence then ends after the time. The
  // test also makes the dereference below valid.
  if (!s.decidedByName.value_or("").empty()) {
    decided += " por " + *s.decidedByName;
  }
  into.pack_start(*settlementLabel(decided, {"body-medium"}), false, false);
  const auto line = [&into](const std::string& label, const std::string& value) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*settlementLabel(label, {"body-medium"}), true, true);
    Gtk::Label* shown = settlementLabel(value, {"body-medium"});
    shown->set_xalign(1);
    row->pack_start(*shown, false, false);
    into.pack_start(*row, false, false);
  };
  line("Dinheiro entregue", CurrencyUtils::format(s.cashReceivedCents));
  Gtk::Label* difference = settlementLabel(settlementDifferenceText(s.cashDifferenceCents),
                                           {"body-medium"});
  settlementColour(*difference, s.cashDifferenceCents != 0 ? std::optional<Argb>(AppPalette::error)
                                                           : std::nullopt);
  into.pack_start(*difference, false, false);
  line("Maquininha conferida", s.cardChecked ? "Sim" : "Não");
  // Rain gets a line only when it applied, whereas the card machine check is stated either way.
  if (s.rained) {
    line("Choveu", "Sim");
  }
  for (const SettlementAdjustment& adjustment : s.adjustments) {
    std::string label = settlementAdjustmentLabel(adjustment.kind);
    if (adjustment.note && !adjustment.note->empty()) {
      label += " \xC2\xB7 " + *adjustment.note;
    }
    line(label, settlementSigned(adjustment.cents));
  }
  if (!s.comment.value_or("").empty()) {
    into.pack_start(*settlementLabel("Comentário: " + *s.comment, {"body-small"}), false, false);
  }
  // The per-delivery figure is the one value here taken from the preview's breakdown; the other
  // figures and the rule come from the settlement itself.
  into.pack_start(*payTotal(s.totalPayCents,
                            settlementBreakdownLine(s.adjustmentsCents, s.dailyCents,
                                                    s.deliveriesPayCents,
                                                    preview.breakdown.perDelivery, s.rainCents,
                                                    s.rule)),
                  false, false, 4);
  if (s.paidFromDrawer) {
    into.pack_start(*settlementLabel("Pago pela gaveta", {"body-small"}), false, false);
  }
  Gtk::Button* reopen = makeButton("Reabrir", "pdv-outlined");
  reopen->set_name("settlement-reopen");
  reopen->set_halign(Gtk::ALIGN_START);
  reopen->set_sensitive(!model_->busy());
  // Detached like the confirmation. When the model then reports another view, the key changes and
  // rebuild() replaces these lines.
  reopen->signal_clicked().connect([this] { model_->reopen().detach(); });
  into.pack_start(*reopen, false, false, 4);
}

}  // namespace pdv
