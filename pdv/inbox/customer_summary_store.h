#pragma once
// What the inbox knows of a conversation's customer: the server's summary of
// their history (cached per customer for 5 minutes, the last request
// winning), the local customer record that matches the contact, and a local
// order to open from the summary.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/async/task.h"
#include "base/async/value.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_model.h"
#include "core/models/inbox/customer_summary.h"
#include "core/models/order/order_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

// How long a summary counts as fresh, and how long a summary request may
// take on top of the remote call's own limit.
inline constexpr std::chrono::seconds kCustomerSummaryFreshness{300};
inline constexpr std::chrono::seconds kCustomerSummaryTimeLimit{8};

enum class CustomerSummaryStatus { loading, ready, failed };

struct CustomerSummaryEntry {
  CustomerSummaryStatus status = CustomerSummaryStatus::loading;
  // The request that made the entry.
  std::int64_t seq = 0;
  // Set when ready.
  std::optional<CustomerSummary> summary;
  std::optional<UtcTime> fetchedAt;

  // Ready, and fetched less than 5 minutes before `now`.
  bool isFresh(UtcTime now) const;

  friend bool operator==(const CustomerSummaryEntry&, const CustomerSummaryEntry&) = default;
};

using CustomerSummaryMap = std::map<std::string, CustomerSummaryEntry>;

class CustomerSummaryStore : public Notifier<CustomerSummaryMap> {
 public:
  CustomerSummaryMap build(Ref& ref) override;

  // Makes sure the customer's summary is loaded or loading: unless forced,
  // nothing happens while it loads or while it is fresh.
  void request(const std::string& customerId, bool force = false);
  // Forgets the customer's entry; a fetch still running then drops its
  // answer.
  void invalidate(const std::string& customerId);

 private:
  Task<void> fetch(std::string customerId);

  std::int64_t requests_ = 0;
};

// One of the inbox's session providers: empty with every session.
extern const NotifierProvider<CustomerSummaryStore> customerSummaryStoreProvider;

// The contact of a listed conversation: (customerPhone, customerLid); none
// while the conversation is not listed.
using InboxConversationContact =
    std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>>;
extern const ProviderFamily<Provider<InboxConversationContact>, std::string>
    inboxConversationContactProvider;

// The local customer of a conversation, matched by the contact's WhatsApp
// id or phone, read again after every change of the local customers; none
// when the conversation is not listed, no tenant is signed in or nobody
// matches.
extern const ProviderFamily<StreamProvider<std::shared_ptr<const CustomerModel>>, std::string>
    customerForConversationProvider;

// A local order by id (a copy), or none.
extern const ProviderFamily<FutureProvider<std::shared_ptr<const OrderModel>>, std::string>
    localOrderProvider;

}  // namespace pdv
