// The shared dialogs' pure rules: picture decode size, dispute countdown
// words and reasons, fiscal refusal messages and pending-transmission time.

#include <chrono>
#include <optional>
#include <string>

#include "pdv/dispute/dispute_texts.h"
#include "pdv/fiscal/fiscal_dialog_texts.h"
#include "pdv/fiscal/fiscal_pending_texts.h"
#include "pdv/images/product_image_cache.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace json = boost::json;

// None of these entries reads a clock: the countdowns take the time left as an argument, so the
// same input can be asked for again.
void registerDialogEntries(ProbeRegistry& registry) {
  registry.addFunction("coverDecodeSize", [](std::int64_t width, std::int64_t height,
                                             std::int64_t targetWidth, std::int64_t targetHeight) {
    // Arguments arrive as 64-bit integers while PixelSize is filled with int sides, hence the
    // explicit casts. Each side has to fit an int, or the size worked on is not the one given.
    const PixelSize size =
        coverDecodeSize({static_cast<int>(width), static_cast<int>(height)},
                        {static_cast<int>(targetWidth), static_cast<int>(targetHeight)});
    return json::object{{"width", size.width}, {"height", size.height}};
  });
  registry.addFunction("ProductImageCache.fileName",
                       [](std::string url) { return ProductImageCache::fileNameFor(url); });
  registry.addFunction("translateDisputeReason", [](std::optional<std::string> code) {
    return translateDisputeReason(code);
  });
  // The time left is a plain count of milliseconds, so 90000 stands for one and a half minutes.
  registry.addFunction("_disputeRemainingInWords", [](std::int64_t milliseconds) {
    return disputeRemainingInWords(std::chrono::milliseconds(milliseconds));
  });
  // A null code is passed on as it is, so the message for a refusal without a code can be asked
  // for too.
  registry.addFunction("FiscalMessages.forRejectionCStat", [](std::optional<std::int64_t> cStat) {
    return FiscalMessages::forRejectionCStat(cStat);
  });
  registry.addFunction("_fiscalTimeLeft", [](std::int64_t milliseconds) {
    return fiscalTimeLeft(std::chrono::milliseconds(milliseconds));
  });
}

}  // namespace pdv::probe
