#pragma once

#include <optional>
#include <string>

namespace pdv {

// The head of a printed document: the store's name, CNPJ and WhatsApp and
// the name of the user who prints; a text blank after trimming is absent.
struct ReceiptHeader {
  std::optional<std::string> storeName;
  std::optional<std::string> cnpj;
  std::optional<std::string> whatsapp;
  std::optional<std::string> userName;

  friend bool operator==(const ReceiptHeader&, const ReceiptHeader&) = default;
};

}  // namespace pdv
