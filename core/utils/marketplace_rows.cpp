/*
 * Builds labelled amount rows from the order blocks of three marketplaces. The row builders work
 * alike: an absent list adds nothing, amounts that are absent or below 1 cent are skipped, and the
 * stored order is kept. Each takes its labels from a matching label function, which can also be
 * called alone.
 */
#include "core/utils/marketplace_rows.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Sponsor names carry accents ("Loja São João"); ASCII-only lowering would
// leave them mixed-case.
std::string lowerCase(std::string_view text) {
  // g_utf8_strdown needs valid UTF-8. Validation with a length also refuses embedded NUL bytes, so
  // reading the result as a C string below loses nothing.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    const std::unique_ptr<gchar, decltype(&g_free)> lowered(
        g_utf8_strdown(text.data(), static_cast<gssize>(text.size())), &g_free);
    return std::string(lowered.get());
  }
  std::string out(text);
  // Fallback for invalid text: only A to Z change, whatever the locale, and other bytes pass
  // through as they are.
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

// Absent and blank texts both come out empty, so callers need one test. The result is a view, so
// the text must outlive it.
std::string_view trimmed(const std::optional<std::string>& text) {
  return text ? trimUnicodeSpace(*text) : std::string_view();
}

}  // namespace

std::string MarketplaceRows::food99FeeLabel(std::string_view kind) {
  if (kind == "service") {
    return "Taxa de serviço 99";
  }
  if (kind == "small_order") {
    return "Taxa de pedido mínimo 99";
  }
  if (kind == "tip") {
    return "Gorjeta";
  }
  if (kind == "meal_top_up") {
    return "Complemento de valor mínimo 99";
  }
  return "Taxa adicional 99";
}

std::vector<MarketplaceRow> MarketplaceRows::food99FeeRows(const OrderFood99& block) {
  std::vector<MarketplaceRow> rows;
  if (block.additionalFees) {
    for (const OrderFood99Fee& fee : *block.additionalFees) {
      if (fee.amountCents >= 1) {
        rows.push_back({food99FeeLabel(fee.kind), fee.amountCents});
      }
    }
  }
  // The total stands in only when no itemised row was added. Fees of 300 and 200 with a total of
  // 500 give two rows and no third, so nothing is counted twice.
  if (rows.empty() && block.totalAdditionalFeeCents.value_or(0) >= 1) {
    rows.push_back({"Taxa adicional 99", *block.totalAdditionalFeeCents});
  }
  return rows;
}

std::optional<std::string> MarketplaceRows::food99DeliveryTypeLabel(
    std::optional<std::int64_t> type) {
  // An absent type and an unknown one give the same empty result.
  if (!type) {
    return std::nullopt;
  }
  switch (*type) {
    case OrderFood99::kDeliveryPickup:
      return "Retirada";
    case OrderFood99::kDeliveryByMarketplace:
      return "Entrega pela 99";
    case OrderFood99::kDeliveryByStore:
      return "Entrega própria";
    default:
      return std::nullopt;
  }
}

std::string MarketplaceRows::ifoodSponsorshipLabel(const std::optional<std::string>& name) {
  const std::string_view n = trimmed(name);
  return n.empty() ? std::string("Desconto") : "Desconto " + lowerCase(n);
}

std::vector<MarketplaceRow> MarketplaceRows::ifoodDiscountRows(const OrderIfood& block) {
  std::vector<MarketplaceRow> rows;
  if (!block.benefits) {
    return rows;
  }
  for (const OrderBenefit& benefit : *block.benefits) {
    if (!benefit.sponsorships) {
      continue;
    }
    for (const OrderSponsorship& s : *benefit.sponsorships) {
      // Passing this test proves the amount is present, so the dereference below is valid.
      if (s.amountCents.value_or(0) >= 1) {
        rows.push_back({ifoodSponsorshipLabel(s.name), *s.amountCents});
      }
    }
  }
  return rows;
}

std::string MarketplaceRows::queranaFoodCouponLabel(const OrderQueranaFoodCoupon& coupon) {
  const std::string_view name = trimmed(coupon.name);
  // Stays empty for a provider other than the two below, which leaves it out of the label.
  std::string_view provider;
  if (coupon.provider == "store") {
    provider = "loja";
  } else if (coupon.provider == "marketplace") {
    provider = "querana food";
  }
  // The name "PROMO10" from "store" gives "Desconto PROMO10 (loja)"; without a name it is
  // "Desconto loja". Unlike the iFood sponsor, the name keeps its case.
  std::string label = "Desconto";
  if (!name.empty()) {
    label.append(" ").append(name);
    if (!provider.empty()) {
      label.append(" (").append(provider).append(")");
    }
  } else if (!provider.empty()) {
    label.append(" ").append(provider);
  }
  return label;
}

std::vector<MarketplaceRow> MarketplaceRows::queranaFoodDiscountRows(
    const OrderQueranaFood& block) {
  std::vector<MarketplaceRow> rows;
  if (!block.coupons) {
    return rows;
  }
  for (const OrderQueranaFoodCoupon& coupon : *block.coupons) {
    if (coupon.discountCents.value_or(0) >= 1) {
      rows.push_back({queranaFoodCouponLabel(coupon), *coupon.discountCents});
    }
  }
  return rows;
}

}  // namespace pdv
