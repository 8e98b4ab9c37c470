#include "content/game_setup.hpp"

#include "content/config_values.hpp"
#include "content/content.hpp"
#include "content/icon_art.hpp"
#include "content/replay_checks.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "record/preference.hpp"

namespace kelvorin::content {
namespace {

using namespace platform;

void BuildLoadingStage() {
  ui::RectTransform* root = ui::CreateRect("CanvasLoading", nullptr);
  root->GetNode()->AddComponent<ui::Canvas>();

  ui::RectTransform* title = ui::CreateRect("Title", root->GetNode());
  title->SetSizeDelta({640.f, 120.f});
  title->SetAnchoredPosition({0.f, 160.f});
  ui::Text* text = title->GetNode()->AddComponent<ui::Text>();
  text->SetText("Kelvorin");
  text->FontSize = 72;
  text->Alignment = ui::TextAnchor::MiddleCenter;
  text->Color = core::Color::White();
  text->OutlineWidth = 3.f;
  text->RaycastTarget = false;
}

}  // namespace

void InstallGame(platform::app::Application& application, const ServicesBackEnd& services) {
  core::Stages::Register(LoadingStage, BuildLoadingStage);
  application.OnStart([] { InstallConfigValues(); });
  // The phone SDKs' answers are up before the first stage's services look for them.
  if (services) services(application);
  // The areas' stages and templates; the shell's loading stage replaces the one above.
  RegisterAll();
  RegisterReplayChecks();
  application.OnStart([] {
    render::Renderer::Instance().SetWindowIcon(DrawIcon(64));
    // The save folder is set by now; a first start stores the start record here.
    record::Preference::Instance();
    core::Stages::LoadNow(LoadingStage);
  });
}

}  // namespace kelvorin::content
