#pragma once
// What the NFC-e dialogs say: the question before an emission, the outcome
// of one, and the state of a document the order already has. Pure, so the
// dialogs only lay them out.

#include <optional>
#include <string>

#include "core/models/fiscal/fiscal_document_model.h"
#include "core/theme/app_palette.h"
#include "pdv/ports/fiscal_service.h"

namespace pdv {

inline constexpr Argb kFiscalGreen = 0xFF34D399;
inline constexpr Argb kFiscalAmber = 0xFFFBBF24;
inline constexpr Argb kFiscalRed = 0xFFF87171;
inline constexpr Argb kFiscalGrey = 0xFF9E9E9E;

struct FiscalPromptTexts {
  std::string title;
  std::string body;
};
// The question, without or with the order's refused attempt.
FiscalPromptTexts fiscalPromptTexts(const std::optional<FiscalDocumentModel>& previousAttempt);

struct FiscalResultView {
  std::string title;
  std::string detail;
  std::string iconName;
  Argb colour = kFiscalAmber;
};
// The result step of an emission that was not authorised.
FiscalResultView fiscalResultView(const FiscalEmissionResult& result);

enum class FiscalInfoStatus {
  authorized,
  contingency,
  canceled,
  denied,
  invalidated,
  discarded,
  rejected,
  duplicate,
  pending
};

struct FiscalInfoView {
  FiscalInfoStatus status = FiscalInfoStatus::pending;
  std::string title;
  std::string description;
  std::optional<std::string> actionLabel;
  std::string iconName;
  Argb tint = kFiscalAmber;
};
FiscalInfoView fiscalInfoView(const FiscalDocumentModel& document);

// Groups of four characters joined by single spaces.
std::string groupedAccessKey(const std::string& key);

}  // namespace pdv
