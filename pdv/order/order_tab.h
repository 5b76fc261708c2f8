#pragma once

#include <optional>
#include <string>

namespace pdv {

// The WhatsApp conversation an order tab was opened from.
struct InboxLink {
  std::string conversationId;
  std::string title;  // the conversation's title, or "Cliente"

  friend bool operator==(const InboxLink&, const InboxLink&) = default;
};

// One tab of the order editor. Its id is also the key of its draft.
struct OrderTab {
  std::string id;
  std::optional<std::string> orderId;  // absent for a new order
  std::string label;                   // "Novo Pedido" or "Pedido #<control>"
  std::optional<std::string> origin;   // where to go back after a save
  std::optional<InboxLink> inboxLink;

  static constexpr const char* kNewLabel = "Novo Pedido";
  static std::string labelFor(const std::string& control) { return "Pedido #" + control; }

  // "/orders/new/<id>" for a new order, "/orders/<order id>" otherwise.
  std::string routeLocation() const {
    return orderId ? "/orders/" + *orderId : "/orders/new/" + id;
  }

  friend bool operator==(const OrderTab&, const OrderTab&) = default;
};

}  // namespace pdv
