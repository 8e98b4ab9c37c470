// Every button a player can press, on every stage and in every dialog, as the content builds them: each one
// gives press feedback of a kind that fits its shape, and every button offering a video wears the turning
// ring. Dialogs and panels added later are covered as soon as their templates are registered.
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "content/button_effects_content.hpp"
#include "content/content.hpp"
#include "content/content_shell_fixture.hpp"
#include "content/game_setup.hpp"
#include "content/menus_art.hpp"
#include "content/play_stage_content.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/addition_button.hpp"
#include "ui/ad_button.hpp"
#include "ui/dialog_manager.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using presentation::AdditionButton;
using Type = AdditionButton::EFFECT_TYPE;

class ButtonFeedbackContentTest : public ContentShellTest {
 protected:
  static std::string PathOf(const core::Node* node) {
    std::string path = node->Name;
    for (const core::Node* p = node->Parent(); p; p = p->Parent()) path = p->Name + "/" + path;
    return path;
  }
  static bool ShowsVideo(const core::Node* node) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
      const auto* image = node->Child(i)->GetComponent<pui::Image>();
      if (image && image->Sprite && image->Sprite->Name() == content::menus_art::Video) return true;
      if (ShowsVideo(node->Child(i))) return true;
    }
    return false;
  }

  /// Checks every button in the scene, inactive ones included; returns how many there were.
  static int CheckButtons() {
    std::vector<pui::Button*> buttons;
    core::Scene::Instance().FindObjectsOfType(buttons, true);
    for (pui::Button* button : buttons) {
      const core::Node* node = button->GetNode();
      std::string path = PathOf(node);
      const auto* feedback = node->GetComponent<AdditionButton>();
      if (!feedback) {
        ADD_FAILURE() << path << " gives no press feedback";
        continue;
      }
      core::Vec2 size = node->GetComponent<pui::RectTransform>()->SizeDelta();
      bool round = size.x > 0.f && std::abs(size.x - size.y) < 1.f;
      if (feedback->EffectType == Type::CIRCLE) {
        EXPECT_TRUE(round) << path << " is not round but ripples as one";
      }
      if (feedback->EffectType == Type::RECTANGLE) {
        EXPECT_FALSE(round) << path << " is round but ripples square";
      }
      if (feedback->EffectType != Type::NOEFF) {
        EXPECT_TRUE(feedback->trigger) << path;
      }
      if (ShowsVideo(node)) {
        const auto* ad = node->GetComponent<ui::AdButton>();
        if (!ad) {
          ADD_FAILURE() << path << " offers a video without the ring";
          continue;
        }
        EXPECT_TRUE(ad->Load) << path;
        EXPECT_EQ(ad->Load->GetNode()->Name, "Load") << path;
      }
    }
    return (int)buttons.size();
  }
};

TEST_F(ButtonFeedbackContentTest, EveryButtonOfEveryStageAndDialogGivesFeedback) {
  ASSERT_TRUE(core::Stages::LoadNow(content::LoadingStage));
  Frame();  // the root, with the dialogs under it, stays for the stages that follow
  ui::DialogManager* dialogs = app::GameController::DialogManager.Get();
  ASSERT_NE(dialogs, nullptr);
  dialogs->Toast();
  dialogs->FeatureNotOpen();
  dialogs->DialogLevelClear();
  dialogs->DialogSecondChance();
  dialogs->DialogGameOver();
  dialogs->DialogShopCanon();
  dialogs->DialogIdleEarn();
  dialogs->DialogDailyReward();
  dialogs->DialogSetting();
  dialogs->DialogRateUs();
  dialogs->DialogDailyMission();
  int inDialogs = CheckButtons();
  EXPECT_GE(inDialogs, 12);

  ASSERT_TRUE(core::Stages::LoadNow(content::PlayStage));
  EXPECT_GE(CheckButtons(), inDialogs + 7);  // the menu's and everything the play stage holds
  ASSERT_TRUE(core::Stages::LoadNow("Main"));
  CheckButtons();
}

}  // namespace
}  // namespace kelvorin::testing
