#pragma once

namespace kelvorin::gameplay {

/// The lucky wheel, which sits above the play field: the play controller spins it through this once the
/// wheel's video has been watched (PlayController::StartTurn). Provided by the wheel's file; it spins the
/// wheel of the scene (ui::TurnTable::Instance), and does nothing without one.
class LuckyWheel {
 public:
  virtual void StartTurn() const = 0;

 protected:
  ~LuckyWheel() = default;
};

}  // namespace kelvorin::gameplay
