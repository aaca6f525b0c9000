#pragma once
// Animation controller assets: parameters, states with their clips, transitions and the
// default state. Loaded from JSON files in assets/controllers/<name>.json (format in
// assets/controllers/FORMAT.md), validated on load, then shared read-only by every Animator
// that uses them.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Pose.h"

namespace tb {

enum class ParameterType { Float, Int, Bool, Trigger };
// Name of a parameter type as written in controller files ("float", "int", "bool", "trigger").
const char* ParameterTypeName(ParameterType t);

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // also the initial state of a trigger (always false)
};

// An event at a clip time; `event` is delivered as it stands (name plus at most one argument).
struct ClipEvent {
    float time = 0.0f;  // seconds into the clip, 0..length
    AnimationEvent event;
};

// Drives a float parameter while its state plays; keys are (seconds into the clip, value),
// ascending in time, linear between keys and held beyond the first and last.
struct ClipCurve {
    std::string parameter;
    int parameterIndex = -1;
    std::vector<Vector2> keys;

    float Sample(float clipSeconds) const;
};

// Velocity in the object's own frame (units per second); each axis may be multiplied by a
// float parameter (index -1: unscaled).
struct RootMotion {
    Vector3 velocity{0.0f};
    std::array<int, 3> scaleParameter{-1, -1, -1};

    bool Moves() const { return velocity != Vector3(0.0f); }
};

struct ClipData {
    std::string name;  // defaults to the state's name
    float length = 1.0f;
    float frameRate = 30.0f;
    bool loop = false;
    std::vector<ClipEvent> events;  // ascending in time
    std::vector<ClipCurve> curves;
    RootMotion rootMotion;
    std::vector<PoseKey> pose;  // ascending in t
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False, Set };

struct Condition {
    std::string parameter;
    int parameterIndex = -1;
    ConditionMode mode = ConditionMode::Set;
    float threshold = 0.0f;  // compared as an integer for int parameters
};

struct TransitionDef {
    int from = -1;  // state index, or -1 for "Any State"
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;             // normalised time of the source state
    float duration = 0.0f;             // cross-fade seconds; 0 switches at once
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct StateDef {
    std::string name;
    float speed = 1.0f;
    ClipData clip;
    std::vector<TransitionDef> transitions;  // from this state, in authored order
};

struct ControllerAsset {
    std::string name;      // file name without ".json"
    std::string fileName;  // for messages
    std::vector<ParameterDef> parameters;
    std::vector<StateDef> states;
    int defaultState = 0;
    std::vector<TransitionDef> anyStateTransitions;  // in authored order
    std::vector<int> curveParameters;                // float parameters some state's curve drives

    int FindState(std::string_view stateName) const;          // -1 when absent
    int FindParameter(std::string_view parameterName) const;  // -1 when absent
};

class ControllerAssets {
  public:
    // Folder of the controller files; defaults to <assets>/controllers.
    static std::string directory;

    // Loads "<directory>/<name>.json" once and caches it. Throws std::runtime_error naming the
    // file and the field when the file is missing or malformed.
    static std::shared_ptr<const ControllerAsset> Get(std::string_view name);
    // Parses and validates controller text; `fileName` is used in messages and as the name.
    static std::shared_ptr<const ControllerAsset> Parse(std::string_view text,
                                                        std::string_view fileName);
    // Loads and validates every .json file in the directory (in name order), caching the good
    // ones; returns one message per failure (empty when all load).
    static std::vector<std::string> LoadAll();
    // Forgets cached assets (tests that point `directory` elsewhere).
    static void ClearCache();
};

}  // namespace tb
