#pragma once
// The career's per-mode settings keys and analytics events: mode 1 Easy, 2 Medium, 3 Hard.
namespace tb {

// Null fields for a mode outside 1 to 3.
struct ModeKeys {
    const char* levelNumber = nullptr;  // 0-based level last started in the mode
    const char* unlockLevel = nullptr;  // highest open level, 1-based
    const char* levelStartEvent = nullptr;
    const char* winEvent = nullptr;
    const char* failEvent = nullptr;
    // Winning level `opensNextModeAt` (0-based) of this mode sets `nextModeUnlock` to 1.
    const char* nextModeUnlock = nullptr;
    int opensNextModeAt = -1;
};

inline ModeKeys KeysOfMode(int mode) {
    switch (mode) {
        case 1:
            return {"E_LevelNumber",
                    "E_UnlockLevel",
                    "E_LevelStart",
                    "E_LevelWin",
                    "E_LevelFail",
                    "M_Unlock",
                    4};
        case 2:
            return {"M_LevelNumber",
                    "M_UnlockLevel",
                    "M_LevelStart",
                    "M_LevelWin",
                    "M_LevelFail",
                    "H_Unlock",
                    9};
        case 3:
            return {"H_LevelNumber", "H_UnlockLevel", "H_LevelStart", "H_LevelWin", "H_LevelFail"};
        default:
            return {};
    }
}

}  // namespace tb
