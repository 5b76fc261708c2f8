/*
 * Folds order lines into display entries and compares two versions of an order. Lines sharing a
 * combo or divider code form one group, and a line carrying both counts as a combo throughout.
 * cartLines and cartLineCount must apply the same grouping, or the count would differ from the
 * list. Canceled lines are left out of the group quantities that orderEditRemovesItems compares,
 * but they still appear in the list and the count.
 */
#include "pdv/order/cart_line.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace pdv {

bool isNewLine(const OrderItem& line) {
  return line.statusCurrent == "new";
}

namespace {

bool isLive(const OrderItem& line) {
  return line.statusCurrent != "canceled";
}

// The value of the first line when it is present, not empty and the same in
// every line of the group.
template <typename Field>
std::optional<std::string> sharedValue(const std::vector<const OrderItem*>& group, Field field) {
  // front() on an empty group would be undefined, so that case leaves first.
  if (group.empty()) {
    return std::nullopt;
  }
  const std::optional<std::string>& first = field(*group.front());
  if (!first || first->empty()) {
    return std::nullopt;
  }
  for (const OrderItem* line : group) {
    if (field(*line) != first) {
      return std::nullopt;
    }
  }
  return first;
}

// Puts what all flavours share before their number: category "Pizza" and variation "Grande" on
// three lines give "Pizza Grande · 3 sabores". If the variations differ it is "Pizza · 3 sabores",
// and with nothing shared "3 sabores".
std::string dividedLabel(const std::vector<const OrderItem*>& group) {
  const std::string base =
      group.size() == 1 ? std::string("1 sabor") : std::to_string(group.size()) + " sabores";
  std::string shared;
  for (const auto& part :
       {sharedValue(
            group, [](const OrderItem& l) -> const auto& { return l.product.categoryName; }),
        sharedValue(
            group,
            [](const OrderItem& l) -> const auto& { return l.product.gridVariationName; })}) {
    if (part && !part->empty()) {
      shared += shared.empty() ? *part : " " + *part;
    }
  }
  return shared.empty() ? base : shared + " · " + base;
}

// The prefix keeps a combo and a divider with the same code apart: "combo:7" and "divider:7".
// Plain lines have no key.
std::optional<std::string> groupKey(const OrderItem& line) {
  if (line.combo) {
    return "combo:" + line.combo->code;
  }
  if (line.divider) {
    return "divider:" + line.divider->code;
  }
  return std::nullopt;
}

std::map<std::string, std::int64_t> groupQuantities(const std::vector<OrderItem>& lines) {
  std::map<std::string, std::int64_t> out;
  for (const OrderItem& line : lines) {
    if (!isLive(line)) {
      continue;
    }
    if (auto key = groupKey(line)) {
      // Takes the largest quantity instead of the sum, since each line repeats the quantity of its
      // group: three lines of 2 mean 2, not 6. A group with no live line gets no entry.
      auto [it, inserted] = out.try_emplace(*key, line.quantity);
      if (!inserted) {
        it->second = std::max(it->second, line.quantity);
      }
    }
  }
  return out;
}

}  // namespace

// Two passes keep the stored order within each half: with just the third of three lines new, the
// result is 2, 0, 1.
std::vector<std::size_t> newFirstIndexes(const std::vector<OrderItem>& lines) {
  std::vector<std::size_t> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isNewLine(lines[i])) {
      out.push_back(i);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isNewLine(lines[i])) {
      out.push_back(i);
    }
  }
  return out;
}

std::vector<CartLine> cartLines(const std::vector<OrderItem>& lines) {
  std::vector<CartLine> out;
  std::set<std::string> combos;
  std::set<std::string> dividers;
  for (std::size_t index : newFirstIndexes(lines)) {
    const OrderItem& line = lines[index];
    if (line.combo) {
      const std::string& code = line.combo->code;
      // The first line met stands for the whole combo and gives its name, quantity and unit. As
      // new lines come first, that is a new line whenever the combo has one.
      if (!combos.insert(code).second) {
        continue;
      }
      const bool anyNew = std::any_of(lines.begin(), lines.end(), [&](const OrderItem& l) {
        return l.combo && l.combo->code == code && isNewLine(l);
      });
      out.push_back({line.combo->name, line.quantity, line.unit(), anyNew});
    } else if (line.divider) {
      const std::string& code = line.divider->code;
      if (!dividers.insert(code).second) {
        continue;
      }
      std::vector<const OrderItem*> group;
      // Collects from the full list, since the label needs every flavour and not just the line
      // that opened the entry.
      for (const OrderItem& l : lines) {
        if (l.divider && l.divider->code == code) {
          group.push_back(&l);
        }
      }
      const bool anyNew =
          std::any_of(group.begin(), group.end(), [](const OrderItem* l) { return isNewLine(*l); });
      out.push_back({dividedLabel(group), line.quantity, line.unit(), anyNew});
    } else {
      out.push_back({line.product.displayName(), line.quantity, line.unit(), isNewLine(line)});
    }
  }
  return out;
}

std::int64_t cartLineCount(const std::vector<OrderItem>& lines) {
  // Sets count each code once: two lines of one combo, three of one divider and one plain line
  // make 1 + 1 + 1 = 3.
  std::set<std::string> combos;
  std::set<std::string> dividers;
  std::int64_t plain = 0;
  for (const OrderItem& line : lines) {
    if (line.combo) {
      combos.insert(line.combo->code);
    } else if (line.divider) {
      dividers.insert(line.divider->code);
    } else {
      ++plain;
    }
  }
  return static_cast<std::int64_t>(combos.size() + dividers.size()) + plain;
}

bool orderEditRemovesItems(const OrderModel& loaded, const OrderModel& draft) {
  const auto draftGroups = groupQuantities(draft.items);
  // Groups are compared by code, not by line id, because replacing a group in the draft gives its
  // lines fresh ids. A larger quantity or an added group is no removal.
  for (const auto& [key, quantity] : groupQuantities(loaded.items)) {
    auto it = draftGroups.find(key);
    if (it == draftGroups.end() || it->second < quantity) {
      return true;
    }
  }
  for (const OrderItem& line : loaded.items) {
    if (!isLive(line) || line.combo || line.divider) {
      continue;
    }
    // Plain lines have no code, so they are matched by id, which an in-place replacement keeps.
    auto it = std::find_if(draft.items.begin(), draft.items.end(),
                           [&](const OrderItem& l) { return l.id == line.id; });
    if (it == draft.items.end() || it->quantity < line.quantity) {
      return true;
    }
  }
  return false;
}

}  // namespace pdv
