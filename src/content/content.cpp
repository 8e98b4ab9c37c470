/*
 * Runs the register function of each of the eight content areas, one after another in a fixed
 * order. A new area is registered only once its header and its call are added here.
 */
#include "content/content.hpp"

#include "content/combat_content.hpp"
#include "content/daily_content.hpp"
#include "content/field_content.hpp"
#include "content/menus_content.hpp"
#include "content/play_stage_content.hpp"
#include "content/presentation_content.hpp"
#include "content/shell_content.hpp"
#include "content/shop_content.hpp"

namespace kelvorin::content {

void RegisterAll() {
  RegisterShellContent();
  RegisterMenusContent();
  RegisterDailyContent();
  RegisterPresentationContent();
  RegisterFieldContent();
  RegisterCombatContent();
  RegisterShopContent();
  RegisterPlayStageContent();
}

}  // namespace kelvorin::content
