#include "pdv/input/phone_display.h"

#include "pdv/input/input_masks.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

std::string displayPhone(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const std::string national = InputMasks::nationalPhone(mask_edit::digitsOf(text));
  if (national.starts_with('0')) {
    return std::string(text);
  }
  if (national.size() == 11) {
    return InputMasks::applyPattern(national, "(##) #####-####");
  }
  if (national.size() == 10) {
    return InputMasks::applyPattern(national, "(##) ####-####");
  }
  return std::string(text);
}

}  // namespace pdv
