#pragma once
// The store's NFC-e setup. The terminal interprets none of it; it keeps the
// block intact for the snapshot files and hands it to the local fiscal
// signer. Two values are secrets of the store, the CSC (`StoreNfce::csc`) and
// the technical responsible's CSRT (`StoreNfceTechResponsible::csrt`): they
// are plain only in memory and in the signer's request. Nothing may log them
// and every locally saved copy goes through StoreModel's storage form.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// Describes the certificate; the certificate and its password never travel
// in the store record.
struct StoreNfceCert {
  std::optional<std::string> filename;
  std::optional<std::string> serial;
  std::optional<UtcTime> expiresAt;

  static StoreNfceCert fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

// Fiscal classification of a line that is not a product (freight, service
// charge, payment fee).
struct StoreNfceRate {
  std::optional<std::int64_t> kind;
  std::optional<std::string> ncm;
  std::optional<std::int64_t> cfop;

  static StoreNfceRate fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct StoreNfceTechResponsible {
  bool enable = false;
  std::optional<std::string> cnpj;
  std::optional<std::string> contact;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> csrt;  // secret
  std::optional<std::string> idCsrt;

  static StoreNfceTechResponsible fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
  // toJson with the CSRT masked, for developer views.
  boost::json::object toDisplayJson() const;
};

struct StoreNfce {
  std::optional<std::string> environment;
  std::optional<std::string> version;
  std::optional<std::string> qrCodeVersion;
  std::optional<std::string> cIdToken;
  std::optional<std::string> csc;  // secret
  std::optional<bool> enableNewTaxations;
  StoreNfceCert cert;
  StoreNfceRate freight;
  std::optional<StoreNfceRate> service;
  StoreNfceRate paymentFee;
  std::optional<StoreNfceTechResponsible> techResponsible;

  static StoreNfce fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
  // toJson with the CSC and the CSRT masked, for developer views.
  boost::json::object toDisplayJson() const;
};

// What developer views show in place of a security code.
inline constexpr const char* kMaskedSecret = "********";

}  // namespace pdv
