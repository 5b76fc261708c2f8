#pragma once
// The text of each line ESC/POS bytes print, as the paper preview reads them.

#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"
#include "core/printing/escpos_projection.h"

namespace pdv::test {

inline std::vector<std::string> printedLines(ByteView bytes) {
  std::vector<std::string> out;
  for (const ProjectedLine& line : EscPosProjection::parse(bytes)) {
    if (const auto* text = std::get_if<ProjectedText>(&line)) {
      out.push_back(projectedText(*text));
    }
  }
  return out;
}

}  // namespace pdv::test
