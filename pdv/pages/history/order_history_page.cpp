/*
 * Draws the order history state as a filter row above a body that holds a spinner, an error, an
 * empty message or a scrolled list of cards. The typed dates and search go through applyFilters to
 * the history's notifier, and nothing is redrawn at that point. The changed state comes back
 * through watches_ into refresh, which compares a text key of what should be shown with the one
 * last drawn, then does nothing, appends cards or builds the body again. Scrolling near the end
 * asks the notifier for more, which returns by the same path. listed_, moreRing_ and key_ describe
 * what is on screen and must change with it.
 */
#include "pdv/pages/history/order_history_page.h"

#include "core/logging/logger.h"
#include "core/theme/app_palette.h"
#include "core/utils/text_utils.h"
#include "pdv/history/order_history.h"
#include "pdv/input/input_masks.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/forms/form_support.h"
#include "ui/widgets/accessible_state.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

constexpr const char* kSearchHint = "Buscar por cliente, mesa ou #nº (ex.: #1,2,3)";

// If reading the router throws, the page logs a warning and stays as it is. `extra` travels with
// the location: a tapped card sends its order, the back button sends nothing.
void historyGo(ProviderContainer& container, const std::string& location, std::any extra = {}) {
  try {
    container.read(appRouterProvider)->go(location, std::move(extra)).detach();
  } catch (const std::exception& e) {
    createLogger("OrderHistory")->warn("No router to go to {}: {}", location, e.what());
  }
}

// The entry belongs to the caller, and the column and caption are managed by their parent. The
// input purpose is a hint to on-screen keyboards and filters nothing; the mask attached in the
// constructor does the formatting. The length of 10 is DD/MM/AAAA: eight digits and two slashes.
Gtk::Widget* historyDateInput(const std::string& caption, Gtk::Entry& entry) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*boardLabel(caption, {"label-small", "dim-label"}), Gtk::PACK_SHRINK);
  entry.set_placeholder_text("DD/MM/AAAA");
  entry.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  entry.set_max_length(10);
  entry.set_width_chars(10);
  entry.set_size_request(140, -1);
  column->pack_start(entry, Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

OrderHistoryPage::OrderHistoryPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("order-history-page");
  get_style_context()->add_class("pdv-page");
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_name("history-back");
  back->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*back, "Voltar");
  back->set_image(*boardIcon("go-previous-symbolic", 20));
  back->signal_clicked().connect([this] { historyGo(container_, "/dashboard"); });
  AppTopBarOptions bar;
  bar.titleText = "Histórico de pedidos";
  bar.leading = back;
  pack_start(*Gtk::manage(new AppTopBar(container_, std::move(bar))), Gtk::PACK_SHRINK);

  // A second visit shows the range and search last applied.
  const OrderHistoryState& state = container.read(orderHistoryProvider);
  from_.set_text(formatDateInput(state.range.start));
  to_.set_text(formatDateInput(state.range.end));
  search_.set_text(state.searchQuery);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_border_width(16);
  auto* range = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  range->set_name("history-date-range");
  range->set_valign(Gtk::ALIGN_END);
  range->pack_start(*historyDateInput("De", from_), Gtk::PACK_SHRINK);
  range->pack_start(*historyDateInput("Até", to_), Gtk::PACK_SHRINK);
  row->pack_start(*range, Gtk::PACK_SHRINK);
  from_.set_name("history-from");
  to_.set_name("history-to");
  for (Gtk::Entry* entry : {&from_, &to_}) {
    // The button has to follow the dates as they are typed, so the formatter's callback checks the
    // range again.
    attachFormatter(*entry, InputMasks::date(), [this] { refreshButton(); });
    entry->signal_activate().connect([this] { applyFilters(); });
  }
  search_.set_name("history-search");
  search_.set_placeholder_text(kSearchHint);
  nameFieldByHint(search_);
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_valign(Gtk::ALIGN_END);
  search_.signal_activate().connect([this] { applyFilters(); });
  row->pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
  apply_.set_name("history-apply");
  auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  label->pack_start(*boardIcon("edit-find-symbolic", 16), Gtk::PACK_SHRINK);
  label->pack_start(*boardLabel("Buscar", {"semibold"}), Gtk::PACK_SHRINK);
  apply_.add(*label);
  apply_.get_style_context()->add_class("suggested-action");
  apply_.set_valign(Gtk::ALIGN_END);
  apply_.signal_clicked().connect([this] { applyFilters(); });
  row->pack_start(apply_, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // The dates were filled in before their formatters were attached, so the button's first state is
  // worked out here.
  refreshButton();
  // Besides drawing the first body, this call is what starts watching the history and the theme;
  // without it later changes would not reach the page.
  refresh();
  show_all();
}

OrderHistoryPage::~OrderHistoryPage() = default;

// Clickable while historyDraftRange can make a range of the two texts, the same test applyFilters
// makes.
void OrderHistoryPage::refreshButton() {
  apply_.set_sensitive(historyDraftRange(from_.get_text().raw(), to_.get_text().raw()).has_value());
}

// Enter in a field arrives here even while the button is insensitive, so the range is tested again
// and a bad one is dropped silently. The search is trimmed first: "  ana " is applied as "ana".
void OrderHistoryPage::applyFilters() {
  const auto range = historyDraftRange(from_.get_text().raw(), to_.get_text().raw());
  if (!range) {
    return;
  }
  container_.read(orderHistoryProvider.notifier())
      .applyFilters(*range, std::string(trimUnicodeSpace(search_.get_text().raw())));
}

void OrderHistoryPage::refresh() {
  const OrderHistoryState& state = watches_.watch(orderHistoryProvider);
  // The key sums up what the body would show. In the dark theme, with more to load, the search
  // "ana" and orders 7 and 8, it ends up as "dark|more|ana|7,8,"; while loading it is
  // "dark|loading".
  std::string key;
  if (state.isLoading) {
    key = "loading";
  } else if (state.error) {
    key = "error|" + *state.error;
  } else {
    // Loading more and having more give the same mark, because both show the ring. When a further
    // page starts loading the key therefore stays equal and the list is left alone.
    key = std::string(state.isLoadingMore || state.hasMore ? "more|" : "|") + state.searchQuery +
          "|";
    for (const auto& order : state.orders) {
      key += order->id + ",";
    }
  }
  // The cards' colours are their own styles: a change of theme builds the
  // list again, or the light cards stay under the dark theme's light text.
  const std::string theme =
      brightnessOf(watches_.watch(themeModeProvider)) == Brightness::dark ? "dark|" : "light|";
  // On the first run key_ is empty and starts with neither theme, so this counts as a change and
  // leads to a full build.
  const bool themeChanged = !key_.starts_with(theme);
  key = theme + key;
  if (key == key_) {
    return;
  }
  key_ = key;
  // A further page is appended to the list in place, so the reading
  // position stays where it is.
  if (!themeChanged && list_ != nullptr && !state.isLoading && !state.error &&
      state.orders.size() >= listed_.size() && !listed_.empty() &&
      std::equal(listed_.begin(), listed_.end(), state.orders.begin(),
                 [](const std::string& id, const auto& order) { return order->id == id; })) {
    // Here the ids on screen are a prefix of the new ones: [7, 8] shown and [7, 8, 9] arriving
    // adds card 9 alone. The size test has to come before the comparison, which reads as many new
    // orders as there are listed ones. The ring goes first so that the new cards do not land below
    // it, and appendMoreRow puts a new one at the end if there is still more.
    if (moreRing_ != nullptr) {
      list_->remove(*moreRing_);
      delete moreRing_;
      moreRing_ = nullptr;
    }
    for (std::size_t i = listed_.size(); i < state.orders.size(); ++i) {
      appendCard(*state.orders[i]);
    }
    appendMoreRow(state);
    list_->show_all();
    return;
  }
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
    delete child;
  }
  // These pointed into the body just deleted. onScrolled and scrollToEnd take a null scroller_ to
  // mean that no list is shown, and appendCard adds to listed_, so old ids left there would count
  // as cards on screen.
  scroller_ = nullptr;
  list_ = nullptr;
  moreRing_ = nullptr;
  listed_.clear();
  bodyState_.clear();
  moreRow_ = false;
  if (state.isLoading) {
    auto* loading = Gtk::make_managed<CorvelLoading>();
    loading->set_halign(Gtk::ALIGN_CENTER);
    loading->set_valign(Gtk::ALIGN_CENTER);
    loading->start();
    body_.pack_start(*loading, Gtk::PACK_EXPAND_WIDGET);
  } else if (state.error) {
    bodyState_ = "Erro ao carregar histórico";
    body_.pack_start(*Gtk::make_managed<EmptyState>("dialog-error-symbolic", bodyState_,
                                                    *state.error, 64),
                     Gtk::PACK_EXPAND_WIDGET);
  } else if (state.orders.empty()) {
    // An empty result is worded by its cause: without a search the period has no orders, with one
    // nothing matched.
    bodyState_ = state.searchQuery.empty() ? "Nenhum pedido no período selecionado"
                                           : "Nenhum pedido encontrado";
    body_.pack_start(*Gtk::make_managed<EmptyState>("document-open-recent-symbolic", bodyState_,
                                                    std::nullopt, 64),
                     Gtk::PACK_EXPAND_WIDGET);
  } else {
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_name("history-list");
    scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    list_->set_margin_start(16);
    list_->set_margin_end(16);
    list_->set_margin_top(8);
    list_->set_margin_bottom(8);
    for (const auto& order : state.orders) {
      appendCard(*order);
    }
    appendMoreRow(state);
    scroller_->add(*list_);
    scroller_->get_vadjustment()->signal_value_changed().connect([this] { onScrolled(); });
    body_.pack_start(*scroller_, Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
}

// Adds the card and its id together, so listed_ keeps the order of the cards, which the prefix
// test in refresh relies on.
void OrderHistoryPage::appendCard(const OrderModel& order) {
  listed_.push_back(order.id);
  OrderCardOptions options;
  options.showStatusStripe = true;
  options.showCompletedDate = true;
  // The closure holds its own copy of the order, as the card can outlast the state it was built
  // from.
  options.onTap = [this, order] { historyGo(container_, PdvRoutes::order(order.id), order); };
  list_->pack_start(*Gtk::make_managed<OrderCard>(container_, order, std::move(options)),
                    Gtk::PACK_SHRINK);
}

// Both callers clear moreRing_ beforehand, so returning early leaves it null. The ring stands at
// the foot as soon as there is more to load, before the loading itself begins.
void OrderHistoryPage::appendMoreRow(const OrderHistoryState& state) {
  moreRow_ = state.isLoadingMore || state.hasMore;
  if (!moreRow_) {
    return;
  }
  auto* ring = Gtk::make_managed<InlineLoadingIcon>(24);
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_margin_top(16);
  ring->set_margin_bottom(16);
  ring->start();
  moreRing_ = ring;
  list_->pack_start(*ring, Gtk::PACK_SHRINK);
}

void OrderHistoryPage::onScrolled() {
  if (scroller_ == nullptr) {
    return;
  }
  const auto adjustment = scroller_->get_vadjustment();
  // The largest value the scroll can take. With 3000 px of content in a 600 px view it is 2400, so
  // more is asked for from 2200 on.
  const double maxExtent = adjustment->get_upper() - adjustment->get_page_size();
  const OrderHistoryState& state = container_.read(orderHistoryProvider);
  // The idle call is tied to the page by track_obj, so it is dropped if the page is destroyed
  // before it runs.
  if (adjustment->get_value() >= maxExtent - 200 && state.hasMore && !state.isLoadingMore) {
    // Not inside the scroll signal: loading rebuilds the list that scrolls.
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this] { container_.read(orderHistoryProvider.notifier()).loadMore(); }, *this));
  }
}

void OrderHistoryPage::scrollToEnd() {
  if (scroller_ == nullptr) {
    return;
  }
  const auto adjustment = scroller_->get_vadjustment();
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  // set_value signals only when the value differs, so the rule is run directly for a list that
  // already stands at its end.
  onScrolled();
}

}  // namespace pdv
