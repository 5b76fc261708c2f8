/*
 * Prices a divided item and converts between its flavours and its order lines. Building reduces
 * each flavour to a unit value, splits the whole price over the lines, adds each line's part of
 * the shared complements and binds the lines with a common code. Taking a group apart relies on
 * the share mark set while building: marked complements are summed back to their whole price,
 * unmarked ones stay with their flavour. The unit price shown and the split use the same rule and
 * rounding, so a change to one needs the same change in the other.
 */
#include "pdv/compose/divider_assembly.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/sync/server_clock.h"
#include "core/utils/cents_math.h"
#include "pdv/compose/compose_money.h"

namespace pdv {

namespace {

// `whole` split into `n` parts: each rounded down, the remainder on the last,
// so the parts add up to the whole and none goes negative.
std::vector<std::int64_t> splitWithRemainderLast(std::int64_t whole, std::int64_t n) {
  // `n` must be at least 1. Splitting 100 into 3 gives 33, 33 and 34.
  std::vector<std::int64_t> out(static_cast<std::size_t>(n), compose::floorDiv(whole, n));
  out.back() = cents::sub(whole, cents::mul(n - 1, out.front()));
  return out;
}

// `p` must not be empty, which the caller ensures. Values 3000 and 2000 under the highest-price
// rule have a whole of 3000: the first share is 3000 * 3000 / 5000 = 1800 and the last takes 1200.
// Under the average rule, 1001 and 1000 have a whole of 1001, split into 500 and 501.
std::vector<std::int64_t> shares(const DividerModel& divider, const std::vector<std::int64_t>& p) {
  const auto n = static_cast<std::int64_t>(p.size());
  std::vector<std::int64_t> out(p.size(), 0);
  std::int64_t sum = 0;
  for (std::int64_t v : p) {
    sum = cents::add(sum, v);
  }
  // What the whole item costs before shared complements, as the panel shows
  // it; the shares below add up to exactly this.
  const std::int64_t whole = divider.maintainGreaterPrice ? *std::max_element(p.begin(), p.end())
                                                          : cents::mulDivRound(sum, 1, n);
  // The proportional split divides by the sum, so a sum of 0 has to leave before the loop.
  if (divider.maintainGreaterPrice && sum == 0) {
    return out;
  }
  std::int64_t given = 0;
  // Stops one short of the end; the last share is what remains of the whole, so it absorbs the
  // rounding of all the others.
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    out[i] = divider.maintainGreaterPrice ? compose::floorDiv(cents::mul(whole, p[i]), sum)
                                          : compose::floorDiv(p[i], n);
    given = cents::add(given, out[i]);
  }
  out.back() = cents::sub(whole, given);
  return out;
}

}  // namespace

// A line of 2 units totalling 1001 gives 501.
std::int64_t dividerFlavourPriceCents(const OrderItem& line) {
  if (line.quantity == 0) {
    return 0;
  }
  return cents::mulDivRound(line.totalPriceCents, 1, line.quantity);
}

std::int64_t dividerUnitPriceCents(const DividerModel& divider,
                                   const std::vector<std::optional<OrderItem>>& places,
                                   const std::vector<OrderComplement>& shared) {
  // This test has to come first: the code below dereferences each place and takes the maximum,
  // which needs at least one value.
  if (places.empty() ||
      std::any_of(places.begin(), places.end(), [](const auto& p) { return !p.has_value(); })) {
    return 0;
  }
  std::vector<std::int64_t> p;
  std::int64_t sum = 0;
  for (const std::optional<OrderItem>& place : places) {
    p.push_back(dividerFlavourPriceCents(*place));
    sum = cents::add(sum, p.back());
  }
  std::int64_t unit = divider.maintainGreaterPrice
                          ? *std::max_element(p.begin(), p.end())
                          : cents::mulDivRound(sum, 1, static_cast<std::int64_t>(p.size()));
  // Shared complements are added once per divided item, whatever the flavour count. Flavours of
  // 3000 and 2000 with a shared complement of 2 x 200 cost 3400 under the highest-price rule and
  // 2900 under the average.
  for (const OrderComplement& c : shared) {
    unit = cents::add(unit, cents::mul(c.priceCents, c.quantity));
  }
  return unit;
}

// Only the unit price is divided; the quantity stays whole on each line, so price times quantity
// still adds up over the lines. A count below 1 or an index outside the flavours gives an empty
// list, which also keeps the split and its indexing in range.
std::vector<OrderComplement> dividedSharedFor(const std::vector<OrderComplement>& shared,
                                              std::int64_t flavourCount, std::int64_t lineIndex) {
  std::vector<OrderComplement> out;
  if (flavourCount < 1 || lineIndex < 0 || lineIndex >= flavourCount) {
    return out;
  }
  for (const OrderComplement& c : shared) {
    OrderComplement copy;
    copy.id = c.id;
    copy.name = c.name;
    copy.quantity = c.quantity;
    copy.isUnique = c.isUnique;
    copy.priceCents =
        splitWithRemainderLast(c.priceCents, flavourCount)[static_cast<std::size_t>(lineIndex)];
    // The mark is what later tells this part from the flavour's own complements, both when the
    // whole price is recovered and when the slots are rebuilt.
    copy.isDividerShare = true;
    out.push_back(std::move(copy));
  }
  return out;
}

std::vector<OrderItem> buildDividedOrderItems(const DividerModel& divider, std::int64_t quantity,
                                              const std::vector<OrderComplement>& shared,
                                              const std::vector<OrderItem>& flavours,
                                              std::optional<UtcTime> now) {
  if (flavours.empty()) {
    return {};
  }
  const std::int64_t count = quantity < 1 ? 1 : quantity;
  // Generated once per call and written to each line, so two calls yield two separate groups.
  const std::string code = uuidV4();
  const auto n = static_cast<std::int64_t>(flavours.size());

  std::vector<std::int64_t> values;
  for (const OrderItem& flavour : flavours) {
    // Reduced to one unit, so the quantity a flavour line came with does not affect the split.
    values.push_back(dividerFlavourPriceCents(flavour));
  }
  const std::vector<std::int64_t> share = shares(divider, values);

  std::vector<OrderItem> lines;
  lines.reserve(flavours.size());
  for (std::size_t i = 0; i < flavours.size(); ++i) {
    const OrderItem& flavour = flavours[i];
    const UtcTime stamp = now ? *now : ServerClock::now();
    const std::vector<OrderComplement> sharedPart =
        dividedSharedFor(shared, n, static_cast<std::int64_t>(i));
    std::int64_t sharedAddon = 0;
    for (const OrderComplement& c : sharedPart) {
      sharedAddon = cents::add(sharedAddon, cents::mul(c.priceCents, c.quantity));
    }
    const std::int64_t total = cents::mul(count, cents::add(share[i], sharedAddon));
    OrderItem line(std::string(), flavour.product, count, total, total, stamp, stamp);
    line.enableServiceCharge = flavour.enableServiceCharge;
    line.observation = flavour.observation;
    line.compositions = flavour.compositions;
    line.compositionsGrouped = flavour.compositionsGrouped;
    line.questions = flavour.questions;
    // The flavour's own complements are carried over without adding to the total here; only the
    // shared parts were added on top of the share.
    std::vector<OrderComplement> complements =
        flavour.complements ? *flavour.complements : std::vector<OrderComplement>{};
    complements.insert(complements.end(), sharedPart.begin(), sharedPart.end());
    if (!complements.empty()) {
      line.complements = std::move(complements);
    }
    OrderDivider block;
    block.id = divider.id;
    block.code = code;
    // This is the number of flavours in the item, while the number of items sold is the line's own
    // quantity.
    block.quantity = n;
    block.maintainGreaterPrice = divider.maintainGreaterPrice;
    block.canComplementUnitItem = divider.canComplementUnitItem;
    line.divider = std::move(block);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The first line decides which complements exist and in what quantity; the other lines only
// contribute their prices. If the first line has no marked complements, the result is empty.
std::vector<OrderComplement> recoverSharedComplements(const std::vector<OrderItem>& lines) {
  std::vector<OrderComplement> out;
  if (lines.empty() || !lines.front().complements) {
    return out;
  }
  for (const OrderComplement& c : *lines.front().complements) {
    if (!c.isDividerShare) {
      continue;
    }
    // Each line carries its own part (the last one the remainder).
    OrderComplement whole = c;
    whole.priceCents = 0;
    for (const OrderItem& line : lines) {
      // A line without a matching share counts with the first line's part. When all three lines
      // carry theirs, 33, 33 and 34 add up to 100 again.
      std::int64_t part = c.priceCents;
      if (line.complements) {
        for (const OrderComplement& own : *line.complements) {
          if (own.isDividerShare && own.id == c.id) {
            part = own.priceCents;
            break;
          }
        }
      }
      whole.priceCents = cents::add(whole.priceCents, part);
    }
    // The result is a whole complement again, ready to be divided anew, so the mark has to go.
    whole.isDividerShare = false;
    out.push_back(std::move(whole));
  }
  return out;
}

// The value is rebuilt from its parts, because a line's stored total holds only its share of the
// whole item. A product at 2500 with a group item of 2 x 100 and an own complement of 300 gives
// 3000. Shared parts are left out of both the value and the complements.
std::vector<OrderItem> rebuildSlotsForEditing(const std::vector<OrderItem>& lines) {
  std::vector<OrderItem> out;
  out.reserve(lines.size());
  for (const OrderItem& line : lines) {
    std::int64_t value = line.product.priceCents;
    if (line.compositionsGrouped) {
      for (const OrderItemCompositionGrouped& group : *line.compositionsGrouped) {
        for (const OrderItemCompositionGroupedItem& item : group.items) {
          value = cents::add(value, cents::mul(item.quantity, item.priceCents));
        }
      }
    }
    std::vector<OrderComplement> own;
    if (line.complements) {
      for (const OrderComplement& c : *line.complements) {
        if (!c.isDividerShare) {
          own.push_back(c);
          value = cents::add(value, cents::mul(c.priceCents, c.quantity));
        }
      }
    }
    // Id and timestamps are kept, and with quantity 1 the total equals the unit value that
    // building reads. The divider block is not copied, so the slot no longer belongs to a group.
    OrderItem slot(line.id, line.product, 1, value, value, line.createdAt, line.updatedAt);
    slot.observation = line.observation;
    slot.enableServiceCharge = line.enableServiceCharge;
    slot.compositions = line.compositions;
    slot.compositionsGrouped = line.compositionsGrouped;
    slot.questions = line.questions;
    if (!own.empty()) {
      slot.complements = std::move(own);
    }
    out.push_back(std::move(slot));
  }
  return out;
}

}  // namespace pdv
