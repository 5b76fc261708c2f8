#pragma once
// Which control the checkout's main button shows for an order and what
// each of its parts starts: the decision tables of save, finish, accept,
// release, start of preparation, ready and dispatch.

#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"

namespace pdv {

enum class SubmitAction {
  none,
  save,
  finish,
  accept,
  acceptItems,
  releaseSchedule,
  startPreparation,
  ready,
  dispatch,
};

struct SubmitPart {
  std::string label;
  std::string icon;  // a symbolic icon name
  SubmitAction action = SubmitAction::none;
  friend bool operator==(const SubmitPart&, const SubmitPart&) = default;
};

enum class SubmitLayout {
  nothing,
  single,  // one filled button across the width
  pair,    // "Salvar" outlined, the right part filled or split
  split,   // one split button across the width
};

struct SubmitControl {
  SubmitLayout layout = SubmitLayout::nothing;
  // The single button, the split button's main part, or the pair's right
  // part.
  SubmitPart main;
  // The split menu (single and filled parts have none).
  std::vector<SubmitPart> menu;
  // Pair only: the right part is a split button rather than a plain one.
  bool rightIsSplit = false;
  // "Aguardando pagamento": shown, never enabled.
  bool alwaysDisabled = false;
  friend bool operator==(const SubmitControl&, const SubmitControl&) = default;
};

struct SubmitInputs {
  bool tracker = false;    // orderTrackerEnabled for the order and store
  bool finishNow = false;  // the counter's "finish at once" preference
};

SubmitControl submitControlFor(const OrderModel& order, const SubmitInputs& inputs);

// The payment confirmed elsewhere that the button follows: a saved order
// with an online payment carrying a transaction and a status.
bool tracksOnlinePayment(const OrderModel& order);

// "Pedido #12 movido para pronto!" and the other transition toasts.
std::string movedOrderMessage(const std::string& control, bool toReady);

}  // namespace pdv
