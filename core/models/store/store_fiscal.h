#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/models/store/store_nfce.h"

namespace pdv {

// Tax identity of the store and its NFC-e setup.
struct StoreFiscal {
  std::string regime;
  std::optional<std::string> cnpj;
  std::optional<std::string> ie;
  std::string noteType = "none";  // "none": no fiscal notes; anything else turns NFC-e on
  bool autoSendXmlToAccounting = false;
  std::optional<std::string> accountingEmail;
  std::optional<std::string> defaultTaxProfileId;
  StoreNfce nfce;

  static StoreFiscal fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
  // toJson with the NFC-e security codes masked, for developer views.
  boost::json::object toDisplayJson() const;

  bool issuesNotes() const { return noteType != "none"; }
};

}  // namespace pdv
