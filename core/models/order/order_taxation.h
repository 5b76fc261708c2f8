#pragma once
// Fiscal snapshot of a complement as the server sends it. The terminal only
// carries it to the fiscal code, so every key is optional and nothing here is
// interpreted.

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

// The rate pair shared by the IBS state and municipal parts and the CBS; the
// three blocks share this writer.
struct OrderTaxationRate {
  std::optional<double> aliquot;
  std::optional<double> reduction;

  boost::json::object toJson() const;

 protected:
  static void readInto(OrderTaxationRate& out, const boost::json::object& json,
                       std::string_view recordType);
};

struct OrderTaxationIbsUf : OrderTaxationRate {
  static OrderTaxationIbsUf fromJson(const boost::json::object& json);
};

struct OrderTaxationIbsMun : OrderTaxationRate {
  static OrderTaxationIbsMun fromJson(const boost::json::object& json);
};

struct OrderTaxationCbs : OrderTaxationRate {
  static OrderTaxationCbs fromJson(const boost::json::object& json);
};

struct OrderTaxationIbs {
  std::optional<OrderTaxationIbsUf> uf;
  std::optional<OrderTaxationIbsMun> mun;

  static OrderTaxationIbs fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct OrderTaxation {
  std::optional<std::string> ncm;
  std::optional<double> ibptFederal;
  std::optional<double> ibptState;
  std::optional<std::string> cest;
  std::optional<std::string> cfop;
  std::optional<std::string> origin;
  std::optional<std::string> icmsCst;
  std::optional<double> icmsAliquot;
  std::optional<double> reduction;
  std::optional<std::string> pisCofinsCst;
  std::optional<double> pisAliquot;
  std::optional<double> cofinsAliquot;
  std::optional<std::string> cst;
  std::optional<std::string> cClassTrib;
  std::optional<OrderTaxationIbs> ibs;
  std::optional<OrderTaxationCbs> cbs;

  static OrderTaxation fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
