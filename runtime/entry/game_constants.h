// The game's shared vocabulary: layers and tags, effect parameter keys, input codes (the
// engine's key and button numbering) and the character constants with their action rules.
// Plain constants; nothing in the client reads them and the scripts have no binding for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kova {

// Layer numbers and tag texts of the kind GameObjectUtil's setters take. Those setters want a
// std::string for the tag, so a tag constant needs an explicit conversion there.
struct LayerAndTagConstant {
  // These are layer indices, not bit masks: Layer_UI is 5, while its mask would be 1 << 5 = 32.
  static constexpr int Layer_Default = 0, Layer_TransparentFX = 1, Layer_IgnoreRaycast = 2, Layer_3 = 3,
                       Layer_Water = 4, Layer_UI = 5, Layer_6 = 6, Layer_7 = 7, Layer_MAP = 8, Layer_UNIT = 9,
                       Layer_PLOT = 10, Layer_Effect_1 = 11, Layer_Effect_2 = 12;
  // A constant's name and its text can differ, as with Tag_Effect and "EffectLayer1", so use the
  // constant and do not rebuild the text from the name.
  static constexpr std::string_view Tag_Terrain = "Terrain", Tag_Player = "Player", Tag_Building = "Building",
                                    Tag_Effect = "EffectLayer1", Tag_Effect2 = "EffectLayer2", Tag_Trigger = "Trigger",
                                    Tag_GoldIcon = "GoldIcon";
};

// Parameter keys as text, with the numbered ways of controlling an effect. string_view comparison
// is case-sensitive, so "moveTime" and "movetime" are different keys.
struct SpecialEffectConstant {
  static constexpr std::string_view EFFECT_DELAY = "delay", EFFECT_LAST = "last", EFFECT_TIME = "time",
                                    EFFECT_SCALE = "scale", EFFECT_ROTATION = "rotation",
                                    EFFECT_MOVE_SPEED = "moveSpeed", EFFECT_MOVE_TIME = "moveTime",
                                    EFFECT_MOVE_POINT = "movePoint", EFFECT_MOVE_PATH = "movePath",
                                    EFFECT_MOVE_PATH_LOOP = "movePathLoop", EFFECT_MOVE_EASE = "moveEase",
                                    EFFECT_MOVE_ANGLE = "moveAngle", EFFECT_MOVE_DOTS = "moveDots",
                                    EFFECT_MOVE_AXIS = "moveAxis", EFFECT_CIRCLE_TIME = "circleTime";
  // A scoped enum does not convert to a number by itself: a Follow read from or written to data as
  // 2 needs a static_cast.
  enum class ControlType { Normal = 0, Move = 1, Follow = 2, PathMove = 3, UICircleMove = 4, CircleMove = 5, TailsmanMove = 6 };
};

// Letters, keypad digits and mouse buttons occupy separate ranges (97 to 122, 256 to 265, 323 to
// 325), so one int can hold a key or a button without a clash.
struct MouseKeyConst {
  // keyA + n is the n-th letter (lower-case codes 97 to 122); keyNum0 + n the keypad's digit n.
  static constexpr int keyA = 97, keyB = 98, keyC = 99, keyD = 100, keyE = 101, keyF = 102, keyG = 103, keyH = 104,
                       keyI = 105, keyJ = 106, keyK = 107, keyL = 108, keyM = 109, keyN = 110, keyO = 111, keyP = 112,
                       keyQ = 113, keyR = 114, keyS = 115, keyT = 116, keyU = 117, keyV = 118, keyW = 119, keyX = 120,
                       keyY = 121, keyZ = 122;
  // These are key codes, not characters: keyNum7 is 256 + 7 = 263, while the character '7' is 55.
  static constexpr int keyNum0 = 256, keyNum1 = 257, keyNum2 = 258, keyNum3 = 259, keyNum4 = 260, keyNum5 = 261,
                       keyNum6 = 262, keyNum7 = 263, keyNum8 = 264, keyNum9 = 265;
  // mouseLeft + n gives left, right and middle for n = 0, 1 and 2; right comes before middle.
  static constexpr int mouseLeft = 323, mouseRight = 324, mouseMiddle = 325;
};

// Character constants and the rules that pick between action names. Each group of numbers is a
// space of its own and reuses small values: 1 is HeroSexMan, StateNormal and CAMP_FRIEND alike, so
// a value means nothing without its group.
struct Avatar3DConstant {
  static constexpr int HeroSexMan = 1, HeroSexWoman = 2;
  static constexpr int Category_1 = 1, Category_2 = 2, Category_3 = 3, Category_4 = 4;
  static constexpr std::string_view BODY = "body", RIGHT_WEAPON = "right_weapon", LEFT_WEAPON = "left_weapon",
                                    WING = "wing", MOUNT = "mount";
  // The start of each constant's name tells which part it belongs to; the text does not. "M_P_W_R"
  // is a body point and "M_P_W_1" a wing point, so a test for the prefix "M_P_W" cannot tell them
  // apart. The weapon effect points also end differently, in _1 on the right and _2 on the left.
  static constexpr std::string_view BODY_PointBip01 = "Bip01", BODY_PointWeaponR = "M_P_W_R",
                                    BODY_PointWeaponL = "M_P_W_L", BODY_PointHead = "M_P_H", BODY_PointCHEST = "M_P_C",
                                    BODY_PointWing = "M_P_B", RIGHT_WEAPON_WeaponR = "M_W_R",
                                    RIGHT_WEAPON_WeaponEffectR = "M_W_R_1", LEFT_WEAPON_WeaponL = "M_W_L",
                                    LEFT_WEAPON_WeaponEffectL = "M_W_L_2", WING_WingB = "M_P_W",
                                    WING_WingB_1 = "M_P_W_1", WING_WingB_2 = "M_P_W_2", WING_WingB_3 = "M_P_W_3",
                                    WING_WingB_4 = "M_P_W_4", WING_WingB_5 = "M_P_W_5", MOUNT_B = "M_P_M",
                                    MOUNT_B_1 = "M_P_M_1", MOUNT_B_2 = "M_P_M_2", MOUNT_B_3 = "M_P_M_3",
                                    MOUNT_B_4 = "M_P_M_4", MOUNT_B_5 = "M_P_M_5", MOUNT_B_6 = "M_P_M_6",
                                    MOUNT_B_7 = "M_P_M_7", MOUNT_B_8 = "M_P_M_8", MOUNT_B_9 = "M_P_M_9",
                                    MOUNT_B_10 = "M_P_M_10";
  // StateDie, StateDied and StateDiePlaying are 3, 8 and 9, so no range test selects just these.
  // No state is 0, so a zeroed field matches none of them.
  static constexpr int StateNormal = 1, StateRun = 2, StateDie = 3, StateFight = 4, StateHurt = 5, StateRemove = 6,
                       StateJumpMap = 7, StateDied = 8, StateDiePlaying = 9;
  // A different scale from the State values above: normal is 0 here but 1 there, and die is 100
  // against 3. Going from one to the other takes a mapping, not a cast.
  static constexpr int ServerStateNormal = 0, ServerStateDie = 100, ServerStateStand = 1100, ServerStateSit = 1101,
                       ServerStateDouble = 1102, ServerStateHit = 1103, ServerStateKiss = 1104,
                       ServerStateLabiao = 1200;
  // Mounted names cannot be built by putting "Mount_" before the plain name: "Stand1" pairs with
  // "Mount_Idle1". ChangeActWhenOnMount therefore maps each action explicitly.
  static constexpr std::string_view ACT_STAND = "Stand1", ACT_STAND2 = "Stand2", ACT_STAND3 = "Stand3",
                                    ACT_WALK = "Walk1", ACT_RUN = "Run1", ACT_ATTACK1 = "Attack1",
                                    ACT_ATTACK2 = "Attack2", ACT_ATTACK3 = "Attack3", ACT_SKILL1 = "Skill1",
                                    ACT_SKILL2 = "Skill2", ACT_SKILL3 = "Skill3", ACT_SKILL4 = "Skill4",
                                    ACT_HURT = "Hurt1", ACT_HURT2 = "Hurt2", ACT_HURT3 = "Hurt3", ACT_DIE = "Die1",
                                    ACT_BIGSKILL1 = "BigSkill1", ACT_BIGSKILL2 = "BigSkill2",
                                    ACT_BIGSKILL3 = "BigSkill3", ACT_MOUNT_STAND1 = "Mount_Idle1",
                                    ACT_MOUNT_RUN1 = "Mount_Run1", ACT_MOUNT_HURT1 = "Mount_Hurt1",
                                    ACT_TITLE = "Base Layer.";
  static constexpr int CAMP_FRIEND = 1, CAMP_ENEMY = 2;
  // The numbers are labels, not a ranking: a test for at least RARITY_BOSS (3) would also take in
  // neutral, friend and trigger monsters (4 to 6).
  static constexpr int RARITY_SMALL_MONSTER = 1, RARITY_ELITE_MONSTER = 2, RARITY_BOSS = 3,
                       RARITY_NEUTRAL_MONSTER = 4, RARITY_FRIEND_MONSTER = 5, RARITY_TRIGGER_MONSTER = 6;
  // The values 1 and 4 have no name here, so do not loop over the modes as if they were a dense
  // range.
  static constexpr int PK_MODE_PEACE = 0, PK_MODE_GOODANDEVIL = 2, PK_MODE_ALLIANCE = 3, PK_MODE_ALL = 5,
                       PK_MODE_CAMP = 6;
  // Runs from 0 to 9 and then jumps to 100, 200 and 300, so it suits a map or a switch better than
  // an array index.
  static constexpr int SCENETYPE_ALL = 0, SCENETYPE_ROLE = 1, SCENETYPE_MONSTER = 2, SCENETYPE_PET = 3,
                       SCENETYPE_COLLECT = 4, SCENETYPE_NPC = 5, SCENETYPE_TRAP = 6, SCENETYPE_DROPTHING = 7,
                       SCENETYPE_jUMPPOINT = 8, SCENETYPE_SCENETHING = 9, SCENETYPE_UI_UNIT = 100,
                       SCENETYPE_PLOT_UNIT = 200, SCENETYPE_SKILL_EDITOR_UNIT = 300;

  // "Run1", "Stand1" and "Hurt1" become their mounted forms; anything else stays.
  static std::string ChangeActWhenOnMount(std::string_view originalAct);
  // The same, only when mountId is not 0.
  static std::string ChangeAct(std::string_view act, int mountId);
  // The action contains "Attack" or "Skill".
  static bool IsFightAct(std::string_view act);
};

}  // namespace kova
