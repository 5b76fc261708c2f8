/*
 * Builds the choices of the number filter and tests conversations against them. Instances that
 * pass the store filter are grouped by phone, each group becomes one option with a readable label,
 * and the options are sorted by that label. The groups hold pointers into the caller's vector,
 * which is sound because the options copy what they need before the function returns.
 */
#include "core/inbox/inbox_number_options.h"

#include <algorithm>

#include "core/inbox/inbox_phone.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Without an active store every instance passes, and an instance that lists no stores counts as
// serving all of them.
bool servesStore(const InboxInstance& instance, const std::optional<std::string>& storeId) {
  return !storeId || instance.storeIds.empty() ||
         std::find(instance.storeIds.begin(), instance.storeIds.end(), *storeId) !=
             instance.storeIds.end();
}

// The group must not be empty, since its first instance supplies the key, the phone and the
// fallback label.
InboxNumberOption optionOf(const std::vector<const InboxInstance*>& group,
                           const InboxStoreName& storeName) {
  const InboxInstance& reference = *group.front();
  // Each store's name once, in first-seen order, joined as they come.
  std::vector<std::string> seen;
  std::string names;
  for (const InboxInstance* instance : group) {
    for (const std::string& id : instance->storeIds) {
      // An empty storeName function is allowed and yields no names; calling it unchecked would
      // throw std::bad_function_call.
      std::optional<std::string> name = storeName ? storeName(id) : std::nullopt;
      std::string trimmed(trimUnicodeSpace(name.value_or("")));
      // Compares names rather than ids, so two stores with the same trimmed name appear once.
      if (trimmed.empty() || std::find(seen.begin(), seen.end(), trimmed) != seen.end()) {
        continue;
      }
      names += (names.empty() ? "" : ", ") + trimmed;
      seen.push_back(std::move(trimmed));
    }
  }
  std::optional<std::string> phone;
  if (reference.storeAddress) {
    phone = inboxFormatPhone(*reference.storeAddress);
  }
  std::string label;
  if (!names.empty() && phone) {
    label = names + " · " + *phone;
  } else if (!names.empty()) {
    label = names;
  } else if (phone) {
    label = *phone;
  } else {
    label = reference.label();
  }
  // One active instance is enough to keep the suffix off. Stores "Centro" and "Norte" on
  // 5511900000000 with no active instance give "Centro, Norte · +55 (11) 90000-0000 (inativo)".
  if (std::none_of(group.begin(), group.end(), [](const auto* i) { return i->isActive; })) {
    label += " (inativo)";
  }
  InboxNumberOption option;
  option.key = reference.storeAddress.value_or(reference.instance);
  option.label = std::move(label);
  // Stays unformatted because matches() compares it exactly with the conversation's storeAddress.
  option.phone = reference.storeAddress;
  for (const InboxInstance* instance : group) {
    option.instances.insert(instance->instance);
  }
  return option;
}

}  // namespace

bool InboxNumberOption::matches(const InboxConversation& conversation) const {
  // Differing phones settle the answer as no, even if the conversation's instanceName is in the
  // set.
  if (phone && conversation.storeAddress) {
    return *phone == *conversation.storeAddress;
  }
  return conversation.instanceName && instances.contains(*conversation.instanceName);
}

std::vector<InboxNumberOption> inboxNumberOptions(const std::vector<InboxInstance>& instances,
                                                  const std::optional<std::string>& activeStoreId,
                                                  const InboxStoreName& storeName) {
  // Groups in first-seen order.
  std::vector<std::pair<std::string, std::vector<const InboxInstance*>>> groups;
  for (const InboxInstance& instance : instances) {
    if (!servesStore(instance, activeStoreId)) {
      continue;
    }
    // The prefix keeps an instance key from falling into the group of a phone with the same text.
    const std::string groupKey = instance.storeAddress.value_or("instance:" + instance.instance);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == groupKey; });
    if (group == groups.end()) {
      groups.emplace_back(groupKey, std::vector<const InboxInstance*>{});
      // emplace_back may reallocate and invalidate the iterator from find_if, so it is fetched
      // again.
      group = std::prev(groups.end());
    }
    group->second.push_back(&instance);
  }
  std::vector<InboxNumberOption> options;
  options.reserve(groups.size());
  for (const auto& [groupKey, group] : groups) {
    options.push_back(optionOf(group, storeName));
  }
  // Options with equal labels keep their first-seen order.
  std::stable_sort(options.begin(), options.end(),
                   [](const auto& a, const auto& b) { return a.label < b.label; });
  return options;
}

}  // namespace pdv
