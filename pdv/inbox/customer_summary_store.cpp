/*
 * Keeps one cached history summary per customer and supplies the local records shown beside it. A
 * request passes the freshness check and starts a detached fetch, which publishes a loading entry,
 * waits for the service or a timer, and writes the result only while its sequence number still
 * owns the entry. Every change copies the map, edits the copy and hands it to setState. The
 * providers below it go from a conversation id to its contact, from the contact to a local
 * customer, and from an order id to a local order.
 */
#include "pdv/inbox/customer_summary_store.h"

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/order_repository.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_service.h"

namespace pdv {

// The comparison is strict: a summary fetched at 12:00:00 is fresh at 12:04:59 and stale at
// 12:05:00. Testing fetchedAt first guards the dereference.
bool CustomerSummaryEntry::isFresh(UtcTime now) const {
  return status == CustomerSummaryStatus::ready && fetchedAt &&
         now - *fetchedAt < kCustomerSummaryFreshness;
}

CustomerSummaryMap CustomerSummaryStore::build(Ref&) {
  return {};
}

// A failed entry is neither loading nor fresh, so the next plain request tries again. A forced
// request starts a second fetch even beside a running one, and the newer fetch takes over the
// entry.
void CustomerSummaryStore::request(const std::string& customerId, bool force) {
  if (!force) {
    auto it = state().find(customerId);
    if (it != state().end() && (it->second.status == CustomerSummaryStatus::loading ||
                                it->second.isFresh(ref().read(inboxClockProvider).now()))) {
      return;
    }
  }
  fetch(customerId).detach();
}

void CustomerSummaryStore::invalidate(const std::string& customerId) {
  // Leaving early for an unknown customer avoids publishing an unchanged map.
  if (!state().contains(customerId)) {
    return;
  }
  CustomerSummaryMap next = state();
  next.erase(customerId);
  setState(std::move(next));
}

// The id is taken by value because the coroutine is detached and goes on after the caller's string
// may be gone.
Task<void> CustomerSummaryStore::fetch(std::string customerId) {
  // The counter is shared by all customers. If fetch 1 is running and a forced fetch 2 starts for
  // the same customer, the entry carries 2 and the answer of fetch 1 is dropped, even when it
  // arrives last.
  const std::int64_t seq = ++requests_;
  {
    CustomerSummaryMap next = state();
    // A new entry, not an edited one: the former summary is gone while the customer loads again.
    CustomerSummaryEntry loading;
    loading.seq = seq;
    next.insert_or_assign(customerId, std::move(loading));
    setState(std::move(next));
  }
  // Whichever ends first, the answer or the limit, settles the entry.
  Completer<std::optional<CustomerSummary>> outcome;
  Task<std::optional<CustomerSummary>> settled = outcome.task();
  try {
    std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
    service->customerSummary(customerId)
        .onComplete([outcome](TaskResult<CustomerSummary> answer) mutable {
          // An error becomes the same empty value the timer gives, so both end as a failed entry.
          outcome.complete(answer ? std::optional<CustomerSummary>(std::move(*answer))
                                  : std::nullopt);
        });
  } catch (const std::exception&) {
    // A throw while reading the service or starting the call settles the entry at once instead of
    // after the time limit.
    outcome.complete(std::nullopt);
  }
  Timer limit =
      ref().read(schedulerProvider)->after(kCustomerSummaryTimeLimit, [outcome]() mutable {
        outcome.complete(std::nullopt);
      });
  std::optional<CustomerSummary> summary = co_await guarded(std::move(settled), aliveGuard());
  limit.cancel();

  // The map may have changed during the wait, so the entry is looked up again: missing means
  // invalidated, another seq means a newer fetch owns it.
  auto current = state().find(customerId);
  if (current == state().end() || current->second.seq != seq) {
    co_return;
  }
  CustomerSummaryEntry entry;
  entry.seq = seq;
  entry.status = summary ? CustomerSummaryStatus::ready : CustomerSummaryStatus::failed;
  if (summary) {
    entry.summary = std::move(summary);
    // Freshness counts from the arrival of the answer, not from the request; a failed entry has no
    // time.
    entry.fetchedAt = ref().read(inboxClockProvider).now();
  }
  CustomerSummaryMap next = state();
  next.insert_or_assign(customerId, std::move(entry));
  setState(std::move(next));
}

const NotifierProvider<CustomerSummaryStore> customerSummaryStoreProvider{
    "customerSummaryStoreProvider"};

const ProviderFamily<Provider<InboxConversationContact>, std::string>
    inboxConversationContactProvider{
        "inboxConversationContactProvider",
        [](Ref& ref, const std::string& conversationId) -> InboxConversationContact {
          // Narrows the whole list to one contact, so that what watches it depends on the phone
          // and the id, not on previews or unread counts.
          const InboxState& list = ref.watch(inboxControllerProvider);
          auto it = list.conversations.find(conversationId);
          if (it == list.conversations.end()) {
            return std::nullopt;
          }
          return std::make_pair(it->second.customerPhone, it->second.customerLid);
        },
        {.autoDispose = true}};

const ProviderFamily<StreamProvider<std::shared_ptr<const CustomerModel>>, std::string>
    customerForConversationProvider{
        "customerForConversationProvider",
        [](Ref& ref, const std::string& conversationId)
            -> StreamSource<std::shared_ptr<const CustomerModel>> {
          using Found = std::shared_ptr<const CustomerModel>;
          const InboxConversationContact contact =
              ref.watch(inboxConversationContactProvider(conversationId));
          const std::optional<std::string> tenant = ref.watch(sessionTenantIdProvider);
          if (!contact || !tenant) {
            return StreamSource<Found>(std::make_shared<Value<Found>>(Found()));
          }
          auto customers = ref.watch(customerRepositoryProvider);
          auto bus = ref.watch(dataChangeNotifierProvider);
          // Plain copies: clang 14 (the fuzz build) cannot capture a
          // structured binding.
          const std::optional<std::string> phone = contact->first;
          const std::optional<std::string> lid = contact->second;
          return bus->readOnChange<Found>(
              ResourceType::customers, [customers, tenant, phone, lid]() -> Task<Found> {
                // The id goes first and the phone second, the reverse of their order in the
                // contact pair.
                auto found = customers->findForConversation(*tenant, lid, phone);
                return ready(found ? Found(std::make_shared<CustomerModel>(*found)) : Found());
              });
        },
        {.autoDispose = true}};

const ProviderFamily<FutureProvider<std::shared_ptr<const OrderModel>>, std::string>
    localOrderProvider{
        "localOrderProvider",
        [](Ref ref, std::string orderId) -> Task<std::shared_ptr<const OrderModel>> {
          auto orders = ref.watch(orderRepositoryProvider);
          auto order = orders->getById(orderId);
          co_return order ? std::shared_ptr<const OrderModel>(std::make_shared<OrderModel>(*order))
                          : nullptr;
        },
        {.autoDispose = true}};

}  // namespace pdv
