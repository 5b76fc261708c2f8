/*
 * Narrows the courier board to its pending pairings and a change signal. Reads and commands go
 * through the container to the current courier board, while a listener passes board states to
 * boardChanged, which emits only if the pairings differ from the last ones seen.
 */
#include "pdv/couriers/courier_pairing_board.h"

#include "pdv/couriers/courier_board.h"

namespace pdv {

namespace {

class LiveCourierPairingBoard final : public CourierPairingBoard {
 public:
  LiveCourierPairingBoard(ProviderContainer& container, std::vector<CourierPairing> current)
      : container_(container), last_(std::move(current)) {}

  void boardChanged(const CourierBoardState& board) {
    if (board.pendingPairings != last_) {
      // Stored before emitting, so a board change set off by a listener is compared with the
      // newest list.
      last_ = board.pendingPairings;
      changed_.emit(last_);
    }
  }

  std::vector<CourierPairing> pendingPairings() const override {
    return container_.read(courierBoardProvider).pendingPairings;
  }
  Signal<std::vector<CourierPairing>>& pendingPairingsChanged() override { return changed_; }
  void dropPairing(const std::string& id) override {
    container_.read(courierBoardProvider.notifier()).dropPairing(id);
  }
  void scheduleLoad() override { container_.read(courierBoardProvider.notifier()).scheduleLoad(); }

 private:
  ProviderContainer& container_;
  Signal<std::vector<CourierPairing>> changed_;
  // Starts as the list at creation, so a first board state with the same pairings emits nothing.
  std::vector<CourierPairing> last_;
};

}  // namespace

const Provider<std::shared_ptr<CourierPairingBoard>> courierPairingBoardProvider{
    "courierPairingBoardProvider", [](Ref& ref) -> std::shared_ptr<CourierPairingBoard> {
      // Read, not watched: watching would build a new object, with a new signal, on board changes
      // and strand those already listening.
      auto board = std::make_shared<LiveCourierPairingBoard>(
          ref.container(), ref.read(courierBoardProvider).pendingPairings);
      ref.listen(courierBoardProvider,
                 [board](const CourierBoardState& state) { board->boardChanged(state); });
      return board;
    }};

}  // namespace pdv
