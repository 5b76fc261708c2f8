#pragma once
// "Adicionar motoboy do app": asks the courier service for a pairing, shows
// its QR code with a countdown, asks every 3 s how the pairing stands and
// hands a phone that claimed it over to the store's approval question.

#include <gtkmm.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/time/timer.h"
#include "core/models/courier_service/courier_pairing.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

// The QR code of `payload`, black on white with a quiet margin; a new
// payload draws a new code.
class CourierQrCode : public Gtk::DrawingArea {
 public:
  CourierQrCode();
  void setPayload(const std::string& payload);
  const std::string& payload() const { return payload_; }
  // The modules of the code, row by row (true: dark); empty without one.
  const std::vector<std::vector<bool>>& modules() const { return modules_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string payload_;
  std::vector<std::vector<bool>> modules_;
};

class AddCourierQrDialog : public DialogRoot {
 public:
  static constexpr std::chrono::seconds kCountdownPeriod{1};
  static constexpr std::chrono::seconds kPollPeriod{3};

  // Finishes when the dialog has closed.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container);

  explicit AddCourierQrDialog(ProviderContainer& container);
  ~AddCourierQrDialog() override;

  // Asks for a new pairing (on opening, "Tentar de novo", "Gerar outro").
  void createPairing();

  const std::optional<CourierPairing>& pairing() const { return pairing_; }
  const std::optional<std::string>& errorText() const { return error_; }
  bool loading() const { return loading_; }
  std::chrono::milliseconds timeLeft() const { return timeLeft_; }
  bool handled() const { return handled_; }
  bool polling() const { return poll_.active(); }
  CourierQrCode* qrCode() { return qr_; }
  // The button of the error or the expired view; none otherwise.
  Gtk::Button* againButton() { return again_; }

 private:
  static Task<void> runCreate(AddCourierQrDialog* self, DialogGuard guard);
  static Task<void> runCheck(AddCourierQrDialog* self, DialogGuard guard, std::string pairingId);
  void stopTimers();
  void tick();
  void rebuild();

  Gtk::Box* content_ = nullptr;
  Gtk::Label* countdownLabel_ = nullptr;
  std::optional<CourierPairing> pairing_;
  std::optional<std::string> error_;
  bool loading_ = true;
  std::chrono::milliseconds timeLeft_{0};
  bool handled_ = false;
  Timer countdown_;
  Timer poll_;
  CourierQrCode* qr_ = nullptr;
  Gtk::Button* again_ = nullptr;
  // Left by a new pairing: an answer for an older one is dropped.
  int generation_ = 0;
};

}  // namespace pdv
