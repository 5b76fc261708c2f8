/*
 * Draws the order preferences as rows of switches, chips and one drop-down, fed by the settings
 * document, the payment and category streams and the preferences of this device. watchState()
 * subscribes to these sources and folds them into one string; build() draws a spinner, an error or
 * the rows. Edits of the document go through runWrite() to the settings notifier, while device
 * preferences go through savePreference(), which then invalidates the provider they are read from.
 * Handlers capture the values they were drawn with, so an edit of one value in a group sends the
 * others along as they were shown.
 */
#include <boost/json/serialize.hpp>

#include "core/logging/logger.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/toggle_chip.h"

namespace pdv {

namespace {

// A stored boolean read through its provider: off while loading or failed.
bool watchedPreference(ProviderSubscriptionSet& watches, const Provider<bool>& provider) {
  return watchOr(watches, provider, false);
}

// Off in every state but a delivered value without an error: loading, a failed load and a watch
// that throws all give false, and so does a value that comes together with an error.
bool watchedFuturePreference(ProviderSubscriptionSet& watches,
                             const FutureProvider<bool>& provider) {
  try {
    const AsyncValue<bool>& value = watches.watch(provider);
    return value.hasValue() && !value.hasError() && value.value();
  } catch (const std::exception&) {
    return false;
  }
}

// Loading, a failed load and a throwing watch all end in allCopies, so the card has a mode to mark
// as chosen in each case.
PrintPromptMode watchedPromptMode(ProviderSubscriptionSet& watches) {
  try {
    const AsyncValue<PrintPromptMode>& value = watches.watch(printPromptModeProvider);
    if (value.hasValue() && !value.hasError()) {
      return value.value();
    }
  } catch (const std::exception&) {
  }
  return PrintPromptMode::allCopies;
}

std::vector<PaymentModel> watchedPayments(ProviderSubscriptionSet& watches) {
  std::vector<PaymentModel> active;
  for (const PaymentModel& payment :
       watchValueOr(watches, paymentsStreamProvider, std::vector<PaymentModel>{})) {
    // Inactive payments drop out here, which keeps them out of both the change key and the hold
    // chips.
    if (payment.isActive) {
      active.push_back(payment);
    }
  }
  return active;
}

std::vector<std::shared_ptr<CategoryModel>> watchedCategories(ProviderSubscriptionSet& watches) {
  return watchValueOr(watches, categoriesStreamProvider,
                      std::vector<std::shared_ptr<CategoryModel>>{});
}

bool containsId(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Gtk::Widget* chip(const std::string& name, const std::string& label, bool selected,
                  std::function<void(bool)> onSelected) {
  auto* toggle = Gtk::make_managed<ToggleChip>(label, selected, std::move(onSelected));
  toggle->set_name(name);
  return toggle;
}

Gtk::Widget* group(const std::string& caption, const std::vector<Gtk::Widget*>& chips,
                   int marginTop = 8) {
  auto* chipGroup = Gtk::make_managed<ChipGroup>(caption, chips);
  chipGroup->set_margin_top(marginTop);
  return chipGroup;
}

}  // namespace

OrderPreferencesCard::OrderPreferencesCard(ProviderContainer& container)
    : SettingsCard(container, "OrderPreferencesCard") {
  refresh();
}

// Builds a key that should differ whenever something on the card differs; reading through watches_
// subscribes to each source at the same time. A row that shows a new value needs that value in
// this key as well, or it could change while the key stays the same.
std::string OrderPreferencesCard::watchState() {
  std::string key;
  try {
    const AsyncValue<SettingsModel>& document = watches_.watch(settingsNotifierProvider);
    if (document.hasValue()) {
      // The whole document goes in, so a change in any field that toJson() writes alters the key,
      // even one that no row shows.
      key = boost::json::serialize(document.value().toJson());
    } else if (document.hasError()) {
      key = "error:" + document.errorMessage();
    } else {
      key = "loading";
    }
  } catch (const std::exception& error) {
    key = std::string("error:") + error.what();
  }
  // Each flag adds a part whether it is on or off, which keeps the positions fixed. With only the
  // first one on, the document is followed by "|confirm|-|-|" and then the name of the prompt
  // mode.
  key += watchedPreference(watches_, confirmBeforeFinishProvider) ? "|confirm" : "|-";
  key += watchedPreference(watches_, balconyFinishNowProvider) ? "|balcony" : "|-";
  key += watchedFuturePreference(watches_, askToPrintAfterOrderProvider) ? "|ask" : "|-";
  key += "|" + std::string(printPromptModeName(watchedPromptMode(watches_)));
  for (const PaymentModel& payment : watchedPayments(watches_)) {
    // Id and shown name both count, so renaming a payment changes the key just as adding or
    // removing one does.
    key += "|p:" + payment.id + "=" + payment.displayName();
  }
  for (const auto& category : watchedCategories(watches_)) {
    key += "|c:" + category->id + "=" + category->name;
  }
  return key;
}

void OrderPreferencesCard::build(Gtk::Box& column) {
  std::optional<SettingsModel> settings;
  std::string failure;
  try {
    const AsyncValue<SettingsModel>& document = watches_.watch(settingsNotifierProvider);
    // A value is taken before an error is looked at, so a document that is still available keeps
    // its rows even when an error comes with it. The boolean preferences go the other way and read
    // as off on an error.
    if (document.hasValue()) {
      settings = document.value();
    } else if (document.hasError()) {
      failure = document.errorMessage();
    }
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // An empty failure text is what tells loading from failed: with neither a document nor a message
  // the spinner is shown.
  if (!settings && failure.empty()) {
    auto* spinner = Gtk::make_managed<CorvelLoading>();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->start();
    column.pack_start(*spinner, false, false);
    return;
  }
  if (!settings) {
    auto* label = makeLabel("Erro ao carregar preferências: " + failure, {"body-small"});
    label->set_name("order-preferences-error");
    column.pack_start(*label, false, false);
    return;
  }
  buildRows(column, *settings);
}

// Writes first and invalidates only after that succeeded; a provider asked again before the write
// could deliver the old value once more. If `write` throws, the provider is left alone, `what`
// names the preference in the log and the operator gets a general message.
void OrderPreferencesCard::savePreference(const std::string& what, std::function<void()> write,
                                          const std::function<void()>& invalidate) {
  try {
    write();
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->error("{} not stored: {}", what, error.what());
    reportFailure("Não foi possível salvar a preferência.");
    return;
  }
  invalidate();
}

void OrderPreferencesCard::buildRows(Gtk::Box& column, const SettingsModel& settings) {
  // Looked up when a handler runs, not when the rows are drawn, so no handler keeps a notifier or
  // a service from an earlier moment. What the lambdas do keep is `this`, for container_.
  auto notifier = [this]() -> SettingsNotifier& {
    return container_.read(settingsNotifierProvider.notifier());
  };
  auto preferences = [this] { return container_.read(preferencesServiceProvider); };

  column.pack_start(*settingsRow("view-list-symbolic", "Preferências de pedidos",
                                 "Como o sistema reage ao recebimento e conclusão dos pedidos."),
                    false, false);
  column.pack_start(*settingsDivider(), false, false);

  // 1: automatic acceptance, with its print targets and holds.
  Gtk::Box* autoBelow = nullptr;
  // Print targets and holds are built only while automatic acceptance is on; otherwise the box
  // stays null and the row has nothing below it.
  if (settings.autoAcceptOrders) {
    autoBelow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // The notifier takes both print targets in one call, so each chip sends its own new state and
    // the other's state as drawn. With Pedido on and Produção off, pressing Produção sends (true,
    // true).
    const bool order = settings.autoAcceptPrintOrder;
    const bool production = settings.autoAcceptPrintProduction;
    autoBelow->pack_start(
        *group("OPÇÕES DE IMPRESSÃO",
               {chip("auto-print-order", "Pedido", order,
                     [this, notifier, production](bool on) {
                       runWrite("auto-accept print targets", [notifier, on, production] {
                         return notifier().setAutoAcceptPrintTargets(on, production);
                       });
                     }),
                chip("auto-print-production", "Produção", production,
                     [this, notifier, order](bool on) {
                       runWrite("auto-accept print targets", [notifier, on, order] {
                         return notifier().setAutoAcceptPrintTargets(order, on);
                       });
                     })}),
        false, false);
    // Copies on purpose: `settings` refers to a local of build(), which is gone by the time a chip
    // is pressed.
    const auto paymentIds = settings.autoAcceptHoldPaymentIds;
    const auto categoryIds = settings.autoAcceptHoldCategoryIds;
    std::vector<Gtk::Widget*> paymentChips;
    for (const PaymentModel& payment : watchedPayments(watches_)) {
      const std::string id = payment.id;
      // The chip's new on/off value is ignored. The next list is worked out from the list captured
      // at drawing time and this id, and the category list goes along unchanged.
      paymentChips.push_back(chip("hold-payment-" + id, payment.displayName(),
                                  containsId(paymentIds, id),
                                  [this, notifier, paymentIds, categoryIds, id](bool) {
                                    auto next = toggleHoldId(paymentIds, id);
                                    runWrite("auto-accept holds", [notifier, next, categoryIds] {
                                      // Categories come first and payments second. Both lists pass
                                      // through the same toggleHoldId(), so swapping them here
                                      // would still compile and would store payment ids as
                                      // categories.
                                      return notifier().setAutoAcceptHolds(categoryIds, next);
                                    });
                                  }));
    }
    // Without chips, as while the payments are still loading, the caption is left out too.
    if (!paymentChips.empty()) {
      autoBelow->pack_start(*group("PEDIR CONFIRMAÇÃO: PAGAMENTO", paymentChips), false, false);
    }
    std::vector<Gtk::Widget*> categoryChips;
    for (const auto& category : watchedCategories(watches_)) {
      const std::string id = category->id;
      // Mirror image of the payment chips: here the category list is toggled and the payment list
      // is passed on as drawn.
      categoryChips.push_back(chip("hold-category-" + id, category->name,
                                   containsId(categoryIds, id),
                                   [this, notifier, paymentIds, categoryIds, id](bool) {
                                     auto next = toggleHoldId(categoryIds, id);
                                     runWrite("auto-accept holds", [notifier, next, paymentIds] {
                                       return notifier().setAutoAcceptHolds(next, paymentIds);
                                     });
                                   }));
    }
    if (!categoryChips.empty()) {
      autoBelow->pack_start(*group("PEDIR CONFIRMAÇÃO: CATEGORIA", categoryChips), false, false);
    }
  }
  // Comes after its options because settingsRow() takes the finished box as an argument, although
  // the box appears below the switch.
  column.pack_start(
      *settingsRow("emblem-ok-symbolic", "Aceitar pedidos automaticamente", "Delivery e balcão.",
                   settingsSwitch("auto-accept", settings.autoAcceptOrders,
                                  [this, notifier](bool on) {
                                    // The inner lambda holds its own copies, so the write does not
                                    // depend on the switch that started it, which a redraw may
                                    // have destroyed by then.
                                    runWrite("auto-accept", [notifier, on] {
                                      return notifier().setAutoAcceptOrders(on);
                                    });
                                  }),
                   autoBelow),
      false, false);
  column.pack_start(*settingsDivider(), false, false);

  // 2: table orders.
  const AutoAcceptTableOrderSettings table =
      settings.autoAcceptTableOrders.value_or(AutoAcceptTableOrderSettings{});
  // Takes a complete block, so each table control copies the one drawn, changes a single field and
  // sends all of it. A document without such a block is drawn from the defaults, and the first
  // edit then sends a full block based on them. Handlers hold this lambda by value, since
  // buildRows() has returned when one of them runs.
  auto writeTable = [this, notifier](AutoAcceptTableOrderSettings next) {
    runWrite("table auto-accept",
             [notifier, next] { return notifier().setAutoAcceptTableOrders(next); });
  };
  Gtk::Widget* tableBelow = nullptr;
  if (table.enabled) {
    tableBelow =
        group("OPÇÕES DE IMPRESSÃO", {chip("table-print-order", "Pedido", table.printOrder,
                                           [writeTable, table](bool on) {
                                             // With Pedido off and Produção on, pressing Pedido
                                             // sends a block in which both are on and `enabled`
                                             // keeps its value.
                                             auto next = table;
                                             next.printOrder = on;
                                             writeTable(next);
                                           }),
                                      chip("table-print-production", "Produção",
                                           table.printProduction, [writeTable, table](bool on) {
                                             auto next = table;
                                             next.printProduction = on;
                                             writeTable(next);
                                           })});
  }
  column.pack_start(*settingsRow("x-office-calendar-symbolic", "Aceitar pedidos de mesa/comanda",
                                 "Mesa e comanda.",
                                 settingsSwitch("table-accept", table.enabled,
                                                [writeTable, table](bool on) {
                                                  auto next = table;
                                                  next.enabled = on;
                                                  writeTable(next);
                                                }),
                                 tableBelow),
                    false, false);
  column.pack_start(*settingsDivider(), false, false);

  // 3: items added to open orders.
  const bool addOrder = settings.additionPrintOrder;
  const bool addProduction = settings.additionPrintProduction;
  // This row has no switch: nullptr fills that place, and its chips are drawn in every case. As
  // with automatic acceptance, the notifier takes both targets at once, so each chip sends the
  // other's drawn state along.
  column.pack_start(
      *settingsRow("printer-symbolic", "Itens adicionados ao pedido",
                   "O que imprimir quando novos itens entram em um pedido já aberto.", nullptr,
                   group("OPÇÕES DE IMPRESSÃO",
                         {chip("addition-print-order", "Pedido", addOrder,
                               [this, notifier, addProduction](bool on) {
                                 runWrite("addition print targets", [notifier, on, addProduction] {
                                   return notifier().setAdditionPrintTargets(on, addProduction);
                                 });
                               }),
                          chip("addition-print-production", "Produção", addProduction,
                               [this, notifier, addOrder](bool on) {
                                 runWrite("addition print targets", [notifier, on, addOrder] {
                                   return notifier().setAdditionPrintTargets(addOrder, on);
                                 });
                               })})),
      false, false);
  column.pack_start(*settingsDivider(), false, false);

  // 4-6: the filter block; a document without one edits the defaults.
  const OrderFilterSettings filter = settings.filterSettings.value_or(OrderFilterSettings{});
  // Works like writeTable: the notifier gets a whole filter block, so a handler must start from
  // the drawn one or it would reset the fields it does not mean to touch.
  auto writeFilter = [this, notifier](OrderFilterSettings next) {
    runWrite("order filter", [notifier, next] { return notifier().setFilterSettings(next); });
  };
  // The member pointer selects the flag that a chip both shows and writes, so one lambda serves
  // the channel chips and the order type chips. For a chip bound to `table` while that flag is
  // off, a press sends the drawn block with `table` true and the rest unchanged.
  auto filterChip = [writeFilter, filter](const std::string& name, const std::string& label,
                                          bool OrderFilterSettings::*field) {
    return chip("filter-" + name, label, filter.*field, [writeFilter, filter, field](bool on) {
      auto next = filter;
      next.*field = on;
      writeFilter(next);
    });
  };
  Gtk::Box* filterBelow = nullptr;
  // Only the channel and type chips depend on this switch. Hiding completed orders and the start
  // of the day are drawn further down in either case, though they live in the same block.
  if (filter.enabled) {
    filterBelow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    filterBelow->pack_start(
        *group("CANAIS DE VENDA",
               {filterChip("pdv", "PDV", &OrderFilterSettings::pdv),
                filterChip("ecommerce", "Site", &OrderFilterSettings::ecommerce),
                filterChip("ifood", "iFood", &OrderFilterSettings::ifood),
                filterChip("querana", "Querana Food", &OrderFilterSettings::queranaFood),
                filterChip("food99", "99Food", &OrderFilterSettings::food99)}),
        false, false);
    filterBelow->pack_start(
        *group("TIPOS DE PEDIDO",
               {filterChip("balcony", "Retirada", &OrderFilterSettings::balcony),
                filterChip("delivery", "Entrega", &OrderFilterSettings::delivery),
                filterChip("table", "Mesa", &OrderFilterSettings::table),
                filterChip("command", "Comanda", &OrderFilterSettings::command)},
               16),
        false, false);
  }
  column.pack_start(
      *settingsRow("edit-find-symbolic", "Filtrar pedidos", "Exibir apenas pedidos selecionados.",
                   settingsSwitch("filter-enabled", filter.enabled,
                                  [writeFilter, filter](bool on) {
                                    // Switching the filter off sends the chosen channels and types
                                    // along unchanged, so the choice is not cleared by this edit.
                                    auto next = filter;
                                    next.enabled = on;
                                    writeFilter(next);
                                  }),
                   filterBelow),
      false, false);
  column.pack_start(*settingsDivider(), false, false);
  column.pack_start(
      *settingsRow("object-select-symbolic", "Ocultar pedidos concluídos",
                   "Oculta pedidos finalizados, cancelados, recusados ou estornados na visão de "
                   "lista.",
                   settingsSwitch("filter-hide-completed", filter.hideCompleted,
                                  [writeFilter, filter](bool on) {
                                    auto next = filter;
                                    next.hideCompleted = on;
                                    writeFilter(next);
                                  })),
      false, false);
  column.pack_start(*settingsDivider(), false, false);
  // The number handed over by the drop-down is stored as the hour without conversion, so the
  // labels, the selected entry and that number have to agree on which hour they stand for.
  auto* hours =
      settingsDropDown("filter-day-start", dayStartHourLabels(),
                       dayStartHourEntry(filter.dayStartHour), [writeFilter, filter](int hour) {
                         auto next = filter;
                         next.dayStartHour = hour;
                         writeFilter(next);
                       });
  // Keeps the drop-down from being stretched over the spare width of the row.
  hours->set_hexpand(false);
  column.pack_start(
      *settingsRow("alarm-symbolic", "Início do dia operacional",
                   "Pedidos finalizados antes desta hora contam para o dia operacional anterior.",
                   hours),
      false, false);
  column.pack_start(*settingsDivider(), false, false);

  // 7-9: preferences of this device.
  const bool confirm = watchedPreference(watches_, confirmBeforeFinishProvider);
  column.pack_start(
      *settingsRow(
          "dialog-warning-symbolic", "Confirmar antes de finalizar",
          "Pergunta antes de finalizar um pedido, no painel e na tela do pedido.",
          settingsSwitch("confirm-before-finish", confirm,
                         [this, preferences](bool on) {
                           // These switches bypass the settings notifier and write to the
                           // preferences service. The provider invalidated here must be the one
                           // the switch was read from, or the row would go on showing the old
                           // value.
                           savePreference(
                               "confirm before finish",
                               [preferences, on] { preferences()->saveConfirmBeforeFinish(on); },
                               [this] { container_.invalidate(confirmBeforeFinishProvider); });
                         })),
      false, false);
  column.pack_start(*settingsDivider(), false, false);
  const bool balcony = watchedPreference(watches_, balconyFinishNowProvider);
  column.pack_start(
      *settingsRow(
          "go-next-symbolic", "Balcão: finalizar na hora",
          "Em pedidos de retirada, o botão principal finaliza a venda na hora. Vale só "
          "neste aparelho.",
          settingsSwitch("balcony-finish-now", balcony,
                         [this, preferences](bool on) {
                           // Same order as above, with its own provider: store the flag, then have
                           // balconyFinishNowProvider read again.
                           savePreference(
                               "balcony finish now",
                               [preferences, on] { preferences()->saveBalconyFinishNow(on); },
                               [this] { container_.invalidate(balconyFinishNowProvider); });
                         })),
      false, false);
  column.pack_start(*settingsDivider(), false, false);
  const bool ask = watchedFuturePreference(watches_, askToPrintAfterOrderProvider);
  Gtk::Box* askBelow = nullptr;
  // The mode chips and their description appear only while asking is on. watchState() includes the
  // mode in both cases, so its key also changes with a mode that is not on screen.
  if (ask) {
    const PrintPromptMode mode = watchedPromptMode(watches_);
    askBelow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    std::vector<Gtk::Widget*> modes;
    for (const PrintPromptChoice& choice : printPromptChoices()) {
      // This name is used for the widget and is also what gets written raw as the stored
      // preference, so changing it changes the stored form too.
      const std::string name(printPromptModeName(choice.mode));
      // The chips act as a single choice: a chip is selected when its mode equals the current one,
      // and the handler ignores the on/off value. Pressing the chosen chip therefore stores the
      // same mode again and does not leave the card without one.
      modes.push_back(
          chip("prompt-mode-" + name, choice.label, choice.mode == mode,
               [this, preferences, name](bool) {
                 savePreference(
                     "print prompt mode",
                     [preferences, name] { preferences()->savePrintPromptModeRaw(name); },
                     [this] { container_.invalidate(printPromptModeProvider); });
               }));
    }
    askBelow->pack_start(*group("QUANDO PERGUNTAR", modes), false, false);
    // Describes the mode marked above, which is the allCopies fallback until the stored one has
    // loaded.
    auto* description = makeLabel(printPromptChoice(mode).description, {"body-small"});
    description->set_name("prompt-mode-description");
    styleWidget(*description, "color: " + argbToCss(AppPalette::mutedText) + ";");
    askBelow->pack_start(*description, false, false);
  }
  column.pack_start(
      *settingsRow(
          "document-properties-symbolic", "Perguntar antes de imprimir",
          "Mostra um popup após criar/aceitar um pedido.",
          settingsSwitch("ask-to-print", ask,
                         [this, preferences](bool on) {
                           // The provider behind this switch is a future, so after the
                           // invalidation the row may read as off until the new value has arrived.
                           savePreference(
                               "ask to print",
                               [preferences, on] { preferences()->saveAskToPrintAfterOrder(on); },
                               [this] { container_.invalidate(askToPrintAfterOrderProvider); });
                         }),
          askBelow),
      false, false);
}

}  // namespace pdv
