/*
 * Compile-time table of path strings that serve as lookup keys, grouped into nested structs that
 * are used as scopes and hold no state. The compiler checks a constant's name but not its text, so
 * a mistyped template path surfaces only at run time, as the nullptr from
 * BaseController::InstantiatePrefab.
 */
#pragma once

namespace kelvorin::base {

/// Resource paths of the shared templates and sounds, without extension.
struct DATA_RESOURCES {
  /// Templates, instantiated by path.
  struct PREFAB {
    // A prefix, not a template: it keeps its trailing slash so a relative name can be appended
    // directly, as "Prefabs/" + "Effect/TextCoin" gives TEXT_COIN.
    static constexpr const char* BASE = "Prefabs/";
    static constexpr const char* BALL = "Prefabs/Components/Ball";
    static constexpr const char* COIN = "Prefabs/Components/Coin";
    static constexpr const char* EFFECT_BASE = "Prefabs/Effect/";
    static constexpr const char* CIRCLE_BUTTON_EFFECT = "Prefabs/Effect/CircleButtonEff";
    static constexpr const char* REC_BUTTON_EFFECT = "Prefabs/Effect/RecButtonEff";
    static constexpr const char* TEXT_COIN = "Prefabs/Effect/TextCoin";
  };
  /// Sounds, played by path through the audio controller.
  struct AUDIO {
    // Prefix of the effect sounds only; the two background paths lie one folder higher and cannot
    // be built from it.
    static constexpr const char* BASE = "Audios/Effect/";
    static constexpr const char* BACKGROUND = "Audios/background";
    static constexpr const char* BACKGROUND2 = "Audios/background2";
    static constexpr const char* EFFECT_CLICK = "Audios/Effect/button_click_04";
    // The number is part of the name and zero-padded, so a path built from an index needs "01",
    // not "1".
    static constexpr const char* BALL_BREAK1 = "Audios/Effect/ball_break_01";
    static constexpr const char* BALL_BREAK2 = "Audios/Effect/ball_break_02";
    static constexpr const char* BOSS = "Audios/Effect/monster";
    static constexpr const char* GUN_FIRE = "Audios/Effect/gun_fire";
    static constexpr const char* REWARD = "Audios/Effect/reward";
    static constexpr const char* BOSS_DIE = "Audios/Effect/boss_die";
    static constexpr const char* BOMB = "Audios/Effect/bomb";
    static constexpr const char* ROCKET = "Audios/Effect/rocket";
    static constexpr const char* COIN_FLY = "Audios/Effect/coin_fly";
    static constexpr const char* SUCCESS = "Audios/Effect/success";
    static constexpr const char* LEVEL_UP = "Audios/Effect/levelup";
    static constexpr const char* COIN_COLLECT = "Audios/Effect/coin_collect";
    static constexpr const char* APPEAR = "Audios/Effect/appear";
  };
};

}  // namespace kelvorin::base
