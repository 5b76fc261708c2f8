#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pdv {

// A form field's value with its validity. `Derived` provides
// `static std::optional<Error> validator(const std::string&)`. A pure field
// (never edited) still has an error when its value is invalid, but does not
// show it (displayError).
template <class Derived, class Error>
class FormInput {
 public:
  static Derived pure(std::string value = {}) { return Derived(std::move(value), true); }
  static Derived dirty(std::string value = {}) { return Derived(std::move(value), false); }

  const std::string& value() const { return value_; }
  bool isPure() const { return pure_; }

  std::optional<Error> error() const { return Derived::validator(value_); }
  std::optional<Error> displayError() const { return pure_ ? std::nullopt : error(); }
  bool isValid() const { return !error().has_value(); }

 protected:
  FormInput(std::string value, bool pure) : value_(std::move(value)), pure_(pure) {}

 private:
  std::string value_;
  bool pure_;
};

}  // namespace pdv
