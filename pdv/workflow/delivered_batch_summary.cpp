/*
 * Turns the result of a batch into Portuguese text and shows it as a toast. The text and its kind
 * are built apart from the display, so the wording can be had without a toast port.
 */
#include <string>
#include <string_view>

#include "pdv/workflow/delivered_batch_finisher.h"

namespace pdv {

namespace {

// The separator goes between parts only: no parts give an empty text, and one part comes back
// unchanged.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += parts[i];
  }
  return out;
}

}  // namespace

DeliveredBatchSummary DeliveredBatchFinisher::summary(int finished,
                                                      const std::vector<std::string>& attention) {
  // Only 1 takes the singular; zero reads "0 pedidos finalizados".
  const std::string count = finished == 1 ? std::string("1 pedido finalizado")
                                          : std::to_string(finished) + " pedidos finalizados";
  if (attention.empty()) {
    return {"success", count};
  }
  const std::string needing = attention.size() == 1
                                  ? std::string("1 precisa")
                                  : std::to_string(attention.size()) + " precisam";
  // With 2 finished and one entry "#12 (x)" the text is "2 pedidos finalizados · 1 precisa de
  // atenção: #12 (x)".
  return {"warning", count + " · " + needing + " de atenção: " + joined(attention, ", ")};
}

void DeliveredBatchFinisher::report(ToastPort& toasts, int finished,
                                    const std::vector<std::string>& attention) {
  const DeliveredBatchSummary text = summary(finished, attention);
  // Any attention entry makes the toast a warning, even when other orders were finished.
  if (text.kind == "success") {
    toasts.success(text.text);
  } else {
    toasts.warning(text.text);
  }
}

}  // namespace pdv
