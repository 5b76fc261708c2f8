#pragma once
// BlockSettings as the probe prints and reads it: every field, the size and
// highlight by name, "text" null when absent.

#include <boost/json.hpp>

#include "core/printing/comanda_layout.h"

namespace pdv::probe {

inline boost::json::object blockSettingsJson(const BlockSettings& s) {
  boost::json::object out{
      {"show", s.show},           {"size", s.size.name()},      {"highlight", s.highlight.name()},
      {"bold", s.bold},           {"showUser", s.showUser},     {"showCnpj", s.showCnpj},
      {"showPhone", s.showPhone}, {"showThanks", s.showThanks}, {"showLabel", s.showLabel},
      {"showPlace", s.showPlace}};
  out["text"] = s.text ? boost::json::value(*s.text) : boost::json::value(nullptr);
  return out;
}

}  // namespace pdv::probe
