#pragma once
// What the pairing approval needs of the courier feature: whether the store
// uses the courier app, the board's pending pairing requests, and the
// decision sent to the courier service. The courier feature binds these;
// tests bind recording fakes.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/courier_pairing.h"

namespace pdv {

// A refused or failed call of the courier REST API. status 0 is a transport
// failure ("Tempo esgotado" on a time-out, "Sem conexão" otherwise).
class CourierAppException : public std::runtime_error {
 public:
  CourierAppException(int status, std::optional<std::string> code, std::string message)
      : std::runtime_error(message),
        status_(status),
        code_(std::move(code)),
        message_(std::move(message)) {}

  int status() const { return status_; }
  const std::optional<std::string>& code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  int status_;
  std::optional<std::string> code_;
  std::string message_;
};

class CourierAppService {
 public:
  virtual ~CourierAppService() = default;
  // The updated pairing; CourierAppException on any failure.
  virtual Task<CourierPairing> approvePairing(std::string id) = 0;
  virtual Task<CourierPairing> rejectPairing(std::string id) = 0;
};

// The courier board as the pairing prompt follows it.
class CourierBoardController {
 public:
  virtual ~CourierBoardController() = default;
  // The pairing requests not yet decided, in board order.
  virtual std::vector<CourierPairing> pendingPairings() const = 0;
  // Emitted after every change of pendingPairings.
  virtual Signal<std::vector<CourierPairing>>& pendingPairingsChanged() = 0;
  // Takes the pairing off the board at once; later events for it are ignored.
  virtual void dropPairing(const std::string& id) = 0;
  // Reloads the board soon (one load at a time).
  virtual void scheduleLoad() = 0;
};

extern const Provider<bool> courierAppEnabledProvider;
extern const Provider<std::shared_ptr<CourierAppService>> courierAppServiceProvider;
extern const Provider<std::shared_ptr<CourierBoardController>> courierBoardControllerProvider;

}  // namespace pdv
