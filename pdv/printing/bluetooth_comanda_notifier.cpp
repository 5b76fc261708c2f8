/*
 * Keeps the Bluetooth printer's ticket settings and print style as notifier state, each backed by
 * one JSON text preference. build reads the preference and completes loaded_, which current()
 * waits for before it returns the state. Saving changes the state first and writes afterwards, so
 * after a failed write the views show a value that the store does not hold.
 */
#include "pdv/printing/bluetooth_comanda_notifier.h"

#include <spdlog/spdlog.h>

#include <boost/core/demangle.hpp>
#include <exception>
#include <typeinfo>

#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_service.h"

namespace pdv {

namespace {

std::string bluetoothErrorTypeName(const std::exception& error) {
  // typeid on the reference gives the type actually thrown, not std::exception. The log gets this
  // name and not the error's message.
  return boost::core::demangle(typeid(error).name());
}

PreferencesStore& bluetoothPreferences(Ref& ref) {
  return ref.read(preferencesServiceProvider)->store();
}

Task<void> bluetoothStoreText(Ref& ref, const TextPreference& key,
                              const boost::json::object& json) {
  // A throw while encoding or storing becomes a failed task, so the caller meets it when awaiting
  // and not at the call.
  try {
    bluetoothPreferences(ref).setString(key.name, toJsonText(json));
  } catch (const std::exception&) {
    return failed<void>(std::current_exception());
  }
  return ready();
}

}  // namespace

BluetoothComanda BluetoothComandaNotifier::build(Ref& ref) {
  // The preferences are in memory, so the first read ends here.
  BluetoothComanda comanda;
  try {
    const auto text = bluetoothPreferences(ref).get(PreferenceKeys::kBluetoothPrinterLayout);
    if (text) {
      const boost::json::value decoded = parseJsonText(*text);
      // Valid JSON of another type leaves the default settings, without a warning.
      if (decoded.is_object()) {
        comanda = BluetoothComanda::fromJson(decoded.get_object());
      }
    }
  } catch (const std::exception& error) {
    createLogger("BluetoothComanda")
        ->warn("Bluetooth comanda layout is unreadable: {}", bluetoothErrorTypeName(error));
    comanda = {};
  }
  // Reached after a failed read too; otherwise current() would go on waiting.
  loaded_.complete();
  return comanda;
}

Task<BluetoothComanda> BluetoothComandaNotifier::current() {
  // The state belongs to the notifier and is read after a suspension, hence the guard on the wait.
  co_await guarded(loaded_.wait(), aliveGuard());
  co_return state();
}

Task<void> BluetoothComandaNotifier::save(BluetoothComanda comanda) {
  // Encoded before the move below, which leaves comanda without dependable content.
  const boost::json::object json = comanda.toJson();
  setState(std::move(comanda));
  return bluetoothStoreText(ref(), PreferenceKeys::kBluetoothPrinterLayout, json);
}

Task<void> BluetoothComandaNotifier::forgetModelOnceLoaded(BluetoothComandaNotifier* self) {
  const AliveToken::Guard alive = self->aliveGuard();
  // Waiting for the first read matters: a save built from earlier state could overwrite the stored
  // layout.
  const BluetoothComanda stored = co_await guarded(self->current(), alive);
  // Starts from defaults, so whatever is not the layout, such as charset and left margin, is
  // dropped.
  BluetoothComanda layoutOnly;
  layoutOnly.layout = stored.layout;
  co_await guarded(self->save(std::move(layoutOnly)), alive);
}

Task<void> BluetoothComandaNotifier::forgetModel() {
  return forgetModelOnceLoaded(this);
}

Task<void> BluetoothComandaNotifier::pairedChanged(std::optional<std::string> address,
                                                   std::optional<std::string> previousAddress) {
  // An absent previous address differs from any real one, so a first pairing forgets the model
  // too. Unpairing, or the same address again, keeps the settings.
  if (address && address != previousAddress) {
    return forgetModel();
  }
  return ready();
}

std::optional<PrinterStyle> BluetoothPrinterStyleNotifier::build(Ref& ref) {
  std::optional<PrinterStyle> style;
  try {
    const auto text = bluetoothPreferences(ref).get(PreferenceKeys::kBluetoothPrinterStyle);
    if (text) {
      // as_object throws for JSON that is not an object, so here that case is logged, unlike in
      // the ticket settings.
      style = PrinterStyle::fromJson(parseJsonText(*text).as_object());
    }
  } catch (const std::exception& error) {
    createLogger("BluetoothComanda")
        ->warn("Bluetooth printer style is unreadable: {}", bluetoothErrorTypeName(error));
    style.reset();
  }
  loaded_.complete();
  return style;
}

Task<std::optional<PrinterStyle>> BluetoothPrinterStyleNotifier::current() {
  co_await guarded(loaded_.wait(), aliveGuard());
  co_return state();
}

Task<void> BluetoothPrinterStyleNotifier::setStyle(PrinterStyle style) {
  const boost::json::object json = style.toJson();
  setState(std::move(style));
  return bluetoothStoreText(ref(), PreferenceKeys::kBluetoothPrinterStyle, json);
}

const NotifierProvider<BluetoothComandaNotifier> bluetoothComandaProvider{
    "bluetoothComandaProvider"};
const NotifierProvider<BluetoothPrinterStyleNotifier> bluetoothPrinterStyleProvider{
    "bluetoothPrinterStyleProvider"};

}  // namespace pdv
