#pragma once
// The names the code shares with the authored animation controllers (assets/controllers/):
// parameters and layer-0 states. A controller asset must provide those its wearer uses.
namespace tb::anim {

// --- Fighter parameters -----------------------------------------------------------------------
inline constexpr const char* kX = "X";                      // float: forward speed
inline constexpr const char* kY = "Y";                      // float: sideways direction
inline constexpr const char* kPunch = "Punch";              // bool
inline constexpr const char* kKick = "Kick";                // bool
inline constexpr const char* kBlock = "Block";              // bool: guard held
inline constexpr const char* kDodge = "Dodge";              // bool: free to dodge
inline constexpr const char* kDodgeStep = "DodgeStep";      // trigger
inline constexpr const char* kStyle = "Style";              // float: which punch or kick
inline constexpr const char* kAttacking = "Attacking";      // float curve: non-zero mid-attack
inline constexpr const char* kBusy = "Busy";                // float curve: non-zero while occupied
inline constexpr const char* kHit = "Hit";                  // trigger: a blow landed
inline constexpr const char* kHitID = "HitID";              // float: which reaction
inline constexpr const char* kReset = "Reset";              // trigger: back to the stance
inline constexpr const char* kIntro = "Intro";              // trigger: opponent's intro pose
inline constexpr const char* kIntro2 = "Intro2";            // trigger: player's intro pose
inline constexpr const char* kPlayerTaunt = "PlayerTaunt";  // integer: 0 none, 1 to 3
inline constexpr const char* kEnemyTaunt = "EnemyTaunt";    // integer: 0 none, 1 to 3

// --- Fighter states ---------------------------------------------------------------------------
inline constexpr const char* kLocomotion = "Locomotion";  // the fighting stance
inline constexpr const char* kFall = "Fall";
inline constexpr const char* kGetUpSupine = "GetUpSupine";
inline constexpr const char* kGetUpProne = "GetUpProne";
inline constexpr const char* kPunchStatePrefix = "Punch";  // every punch state starts so
inline constexpr const char* kKickStatePrefix = "Kick";    // every kick state starts so

// --- Camera pivot ------------------------------------------------------------------------------
inline constexpr const char* kZoom = "Zoom";    // integer: 1 fight, 2 close
inline constexpr const char* kClose = "Close";  // float curve: 0 fight framing .. 1 close

// --- Combo models (the scripted sequences' controllers) -----------------------------------------
inline constexpr const char* kPlayerCombo = "playerCombo";    // bool: the attacker starts the move
inline constexpr const char* kEnemyCombo = "enemyCombo";      // bool: the victim starts its part
inline constexpr const char* kTaunt = "Taunt";                // integer: attacker's taunt 1 to 3
inline constexpr const char* kIsReachNear = "IsReachNear";    // bool: tag point reached
inline constexpr const char* kHammerAttack = "hammerAttack";  // integer: 1 close, 2 heavy swing
inline constexpr const char* kMoveBack = "MoveBack";          // bool: step back, heavy swing
inline constexpr const char* kIdle = "Idle";  // bool: round-end winner reached the loser
inline constexpr const char* kWin = "Win";    // bool: round-end winner's pose
inline constexpr const char* kLose = "Lose";  // bool: round-end loser's fall to the mat
// Combo hit states of a victim's controller.
inline constexpr const char* kHitJpbom = "JPBOM_Y";
inline constexpr const char* kHitFlank = "FLANK_Y";
inline constexpr const char* kHitHoldLali = "HOLD_LALI_Y";

// --- Spectators --------------------------------------------------------------------------------
inline constexpr const char* kClap = "Clap";            // bool
inline constexpr const char* kCelebrate = "Celebrate";  // bool
inline constexpr const char* kAnimID = "animID";        // float: which idle

}  // namespace tb::anim
