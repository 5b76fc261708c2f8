#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

namespace pdv {

// What a redirect, an exit guard and a page see of one navigation.
struct RouterState {
  // The requested location as given, query included ("/inbox?c=x").
  std::string uri;
  // Its normalised path ("/inbox").
  std::string path;
  // The part of the path this route matched ("/settings/printers/p1/layout").
  std::string matchedLocation;
  // The pattern of the matched route, parents included ("/settings/printers/:printerId/layout").
  std::string fullPath;
  std::map<std::string, std::string> pathParameters;
  std::map<std::string, std::string> queryParameters;
  // The value passed along with the navigation; empty when none.
  std::any extra;
  // Set when nothing matched or the redirects did not settle.
  std::optional<std::string> error;

  std::optional<std::string> pathParameter(const std::string& name) const {
    auto it = pathParameters.find(name);
    return it == pathParameters.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::optional<std::string> queryParameter(const std::string& name) const {
    auto it = queryParameters.find(name);
    return it == queryParameters.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

}  // namespace pdv
