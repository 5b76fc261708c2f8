/*
 * Saves customers through the sync queue and answers lookups over a tenant's active customers.
 * Paging, counting and the plain search share a cached name index that is rebuilt when the tenant
 * or the store revision changes, while the phone search and conversation matching scan the store
 * on each call. Address rekeying goes through the same save coroutine as an ordinary edit. Phone
 * numbers are reduced to digits first, then compared or completed with the Brazilian rules for
 * country code 55 and the mobile ninth digit.
 */
#include "core/repositories/customer_repository.h"

#include <glib.h>

#include <algorithm>

#include "core/sync/legacy_address_ids.h"
#include "core/sync/server_clock.h"
#include "core/utils/search_text.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

std::string digitsOf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out.push_back(c);
    }
  }
  return out;
}

// Drops country code 55 only at 12 or 13 digits: "5511987654321" becomes "11987654321". An
// 11-digit number starting with 55 is left alone, since there 55 is the area code.
std::string nationalForm(std::string digits) {
  if ((digits.size() == 12 || digits.size() == 13) && digits.starts_with("55")) {
    digits.erase(0, 2);
  }
  return digits;
}

bool isMobileLead(char c) {
  return c >= '6' && c <= '9';
}

// Stepping through characters with GLib needs valid UTF-8, so invalid text falls back to counting
// ASCII letters only. In valid text an accented letter counts as one.
std::size_t countLetters(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }));
  }
  std::size_t letters = 0;
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
    if (g_unichar_isalpha(g_utf8_get_char(p))) {
      ++letters;
    }
  }
  return letters;
}

}  // namespace

CustomerRepository::CustomerRepository(EntityStore<CustomerModel>& store,
                                       std::shared_ptr<SyncQueueService> queue,
                                       DataChangeNotifier& notifier)
    : BaseRepository(store, "CustomerRepository"), queue_(std::move(queue)), notifier_(notifier) {}

Task<std::shared_ptr<CustomerModel>> CustomerRepository::saveCustomer(CustomerModel customer) {
  return runSave(shared_from_this(), std::move(customer));
}

Task<std::shared_ptr<CustomerModel>> CustomerRepository::runSave(Self self,
                                                                 CustomerModel customer) {
  // Stamped before toJson, so the queued JSON and the stored record carry the same time.
  customer.updatedAt = ServerClock::now();
  Task<std::string> queued = self->queue_->enqueue(customer.toJson(), ResourceType::customers);
  co_await queued;
  auto stored = self->store_.upsert(std::move(customer));
  self->notifier_.notify(ResourceType::customers);
  co_return stored;
}

std::vector<CustomerRepository::Ptr> CustomerRepository::active(std::string_view tenantId) const {
  return store_.where([&](const CustomerModel& c) { return c.tenantId == tenantId && c.isActive; });
}

// Returns a reference to the one cached index, which a later call for another tenant or after a
// store change overwrites in place; callers should use it at once and not keep it. The cache is
// filled from a const method without a lock, so calls must not run concurrently.
const CustomerRepository::NameIndex& CustomerRepository::nameIndex(
    std::string_view tenantId) const {
  NameIndex& index = nameIndex_;
  if (index.built && index.tenantId == tenantId && index.revision == store_.revision()) {
    return index;
  }
  index.tenantId = std::string(tenantId);
  index.revision = store_.revision();
  index.byStore = active(tenantId);
  index.lowerNames.clear();
  index.lowerNames.reserve(index.byStore.size());
  for (const Ptr& c : index.byStore) {
    index.lowerNames.push_back(lowerText(c->name));
  }
  index.byName.resize(index.byStore.size());
  for (std::size_t i = 0; i < index.byName.size(); ++i) {
    index.byName[i] = i;
  }
  // Sorts positions instead of records, so byStore and lowerNames stay parallel. Lower-cased names
  // "bia", "ana" give byName 1, 0.
  std::stable_sort(
      index.byName.begin(), index.byName.end(),
      [&index](std::size_t a, std::size_t b) { return index.lowerNames[a] < index.lowerNames[b]; });
  index.built = true;
  return index;
}

// The offset counts customers, not pages: offset 30 starts at the 31st name, and one past the end
// gives an empty list.
std::vector<CustomerRepository::Ptr> CustomerRepository::getByTenantPaginated(
    std::string_view tenantId, std::size_t offset) const {
  const NameIndex& index = nameIndex(tenantId);
  std::vector<Ptr> out;
  for (std::size_t i = offset; i < index.byName.size() && out.size() < kPageSize; ++i) {
    out.push_back(index.byStore[index.byName[i]]);
  }
  return out;
}

std::size_t CustomerRepository::countByTenant(std::string_view tenantId) const {
  return nameIndex(tenantId).byStore.size();
}

// Returns the first 50 matches in store order, not by name. The name match ignores case but not
// accents; the phone is compared as written, punctuation included. An empty query matches every
// customer of the index.
std::vector<CustomerRepository::Ptr> CustomerRepository::search(std::string_view tenantId,
                                                                std::string_view query) const {
  const NameIndex& index = nameIndex(tenantId);
  const std::string needle = lowerText(query);
  std::vector<Ptr> out;
  for (std::size_t i = 0; i < index.byStore.size() && out.size() < kSearchLimit; ++i) {
    const Ptr& c = index.byStore[i];
    if (index.lowerNames[i].find(needle) != std::string::npos ||
        (c->phone && c->phone->find(query) != std::string::npos)) {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<CustomerRepository::Ptr> CustomerRepository::searchWithPhone(
    std::string_view tenantId, std::string_view query) const {
  const std::size_t letters = countLetters(query);
  const std::string digits = digitsOf(query);
  // Two letters or more search by name; no letters and at least three digits search by phone.
  // Anything else, such as "a" or "11", returns nothing.
  const bool byName = letters >= 2;
  const bool byPhone = letters == 0 && digits.size() >= 3;
  if (!byName && !byPhone) {
    return {};
  }
  // A query typed with the country code is also tried without it, so "5511987654321" finds a phone
  // stored as "(11) 98765-4321".
  std::vector<std::string> candidates{digits};
  if ((digits.size() == 12 || digits.size() == 13) && digits.starts_with("55")) {
    candidates.push_back(digits.substr(2));
  }
  const std::string needle = lowerText(removeDiacritics(trimUnicodeSpace(query)));
  struct Hit {
    std::string nameKey;
    std::string phoneDigits;
    Ptr customer;
  };
  std::vector<Hit> prefix;
  std::vector<Hit> inner;
  for (const Ptr& c : active(tenantId)) {
    // Customers without a digit in their phone are skipped even when searching by name.
    if (!c->phone) {
      continue;
    }
    std::string phoneDigits = digitsOf(*c->phone);
    if (phoneDigits.empty()) {
      continue;
    }
    std::string nameKey = lowerText(removeDiacritics(c->name));
    std::size_t position = std::string::npos;
    if (byName) {
      position = nameKey.find(needle);
    } else {
      for (const std::string& candidate : candidates) {
        // npos is the largest size_t, so the minimum keeps the earliest match and stays npos only
        // if no candidate was found.
        position = std::min(position, phoneDigits.find(candidate));
      }
    }
    if (position == std::string::npos) {
      continue;
    }
    (position == 0 ? prefix : inner).push_back({std::move(nameKey), std::move(phoneDigits), c});
  }
  auto byKey = [](const Hit& a, const Hit& b) {
    return a.nameKey != b.nameKey ? a.nameKey < b.nameKey : a.phoneDigits < b.phoneDigits;
  };
  // Each group is sorted by name and then phone digits before the limit is applied. Matches at the
  // very start fill the eight places first, and inner matches take what is left.
  std::stable_sort(prefix.begin(), prefix.end(), byKey);
  std::stable_sort(inner.begin(), inner.end(), byKey);
  std::vector<Ptr> out;
  for (const auto* group : {&prefix, &inner}) {
    for (const Hit& hit : *group) {
      if (out.size() < kPhoneSearchLimit) {
        out.push_back(hit.customer);
      }
    }
  }
  return out;
}

// Either a matching WhatsApp id or an equal phone key is enough, and the most recently updated
// match wins. An empty id or a phone without digits is treated as absent, so it cannot match
// customers who lack that value.
CustomerRepository::Ptr CustomerRepository::findForConversation(
    std::string_view tenantId, const std::optional<std::string>& whatsappId,
    const std::optional<std::string>& phone) const {
  const std::optional<std::string> lid =
      whatsappId && !whatsappId->empty() ? whatsappId : std::nullopt;
  const std::optional<std::string> wanted = phone ? phoneKey(*phone) : std::nullopt;
  if (!lid && !wanted) {
    return nullptr;
  }
  Ptr best;
  for (const Ptr& c : active(tenantId)) {
    const bool matches =
        (lid && c->whatsappLid == lid) || (wanted && c->phone && phoneKey(*c->phone) == wanted);
    if (matches && (!best || best->updatedAt < c->updatedAt)) {
      best = c;
    }
  }
  return best;
}

Task<void> CustomerRepository::rekeyLegacyAddresses(std::string customerId) {
  return runRekey(shared_from_this(), std::move(customerId));
}

Task<void> CustomerRepository::runRekey(Self self, std::string customerId) {
  const Ptr stored = self->store_.getById(customerId);
  if (!stored) {
    co_return;
  }
  // Ids are rewritten on a copy, so the stored customer keeps its old ids until the queue accepts
  // the save. With no legacy id nothing is queued or announced.
  CustomerModel customer = *stored;
  bool changed = false;
  for (auto& address : customer.addresses) {
    if (isLegacyAddressId(address.id)) {
      address.id = canonicalAddressId(address.id, customer.id);
      changed = true;
    }
  }
  if (!changed) {
    co_return;
  }
  Task<std::shared_ptr<CustomerModel>> saved = runSave(self, std::move(customer));
  co_await saved;
}

// Completes a 10-digit mobile number with its ninth digit: "1187654321" becomes "11987654321". A
// landline such as "1132654321" stays as it is, because its third digit is below 6.
std::string CustomerRepository::formPhone(std::string_view phone) {
  std::string digits = nationalForm(digitsOf(phone));
  if (digits.size() == 10 && isMobileLead(digits[2])) {
    digits.insert(2, "9");
  }
  return digits;
}

// Comparison key that makes both spellings of a mobile number equal by dropping the ninth digit:
// "11987654321" and "1187654321" both give "1187654321". Numbers of other lengths are compared by
// their digits, after any country code is removed.
std::optional<std::string> CustomerRepository::phoneKey(std::string_view phone) {
  std::string digits = nationalForm(digitsOf(phone));
  if (digits.empty()) {
    return std::nullopt;
  }
  if (digits.size() != 10 && digits.size() != 11) {
    return digits;
  }
  const std::string rest = digits.substr(2);
  if (rest.size() != 9) {
    return digits;
  }
  if (rest[0] == '9' && isMobileLead(rest[1])) {
    return digits.substr(0, 2) + rest.substr(1);
  }
  return digits;
}

}  // namespace pdv
