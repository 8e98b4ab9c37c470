#pragma once

namespace kelvorin::ui {
class MenuUI;
}

namespace kelvorin::content {

/// The lucky wheel of the play stage on a canvas of its own (above the play panels, below the dialogs): the
/// wheel dialog "TurnTable", its prize window "TurnReward" and the counter "TurnCD"; and the menu's wheel
/// button "ButtonTurnTable" with its red dot "RedPoint". The wheel and its window close themselves when they
/// start. Without a menu the wheel has no entry point.
void BuildLuckyWheel(ui::MenuUI* menu);

}  // namespace kelvorin::content
