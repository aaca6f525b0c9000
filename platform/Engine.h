#pragma once
// The engine core: owns the scene's objects, runs one frame at a time in a fixed order, and
// hosts the facility systems (physics, animation, user interface, tweens, audio).
//
// Order of one frame (Step):
//   1. input sampled, then systems' OnInputSampled (user-interface pointer delivery)
//   2. pending activations of a freshly loaded scene, then pending first steps
//   3. due physics steps: FixedUpdate, systems' PhysicsStep, then physics callbacks
//   4. Update
//   5. due delayed calls (earliest first), then due timed sequences
//   6. systems' AnimationUpdate (state machines, events, root motion, inverse kinematics)
//   7. LateUpdate
//   8. systems' PlatformUpdate (tweens, path followers)
//   9. systems' Draw (window build only)
//  10. deferred destroys, then a requested scene load (or reset)
//
// The object list is never changed under a walk: a scene load or reset asked for from inside a
// frame waits for its end, and objects cannot be created while a scene is torn down.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scheduler.h"

namespace tb {

// A facility with hooks at fixed points of the frame.
class System {
  public:
    virtual ~System() = default;
    // Runs after input sampling, before first steps.
    virtual void OnInputSampled() {}
    // Runs inside each physics step after the components' FixedUpdate.
    virtual void PhysicsStep() {}
    // Runs after delayed calls and timed sequences.
    virtual void AnimationUpdate() {}
    // Runs after LateUpdate.
    virtual void PlatformUpdate() {}
    // Runs last in the frame when a window draws.
    virtual void Draw() {}
    // Runs when the scene's objects are about to be destroyed for a scene load or reset.
    virtual void OnSceneUnload() {}
};

// An authored object that can be copied into the scene: builds a fresh hierarchy and returns
// its root.
struct Prefab {
    std::function<GameObject*()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void()>;

class Engine {
  public:
    static Engine& Get();

    // Destroys every object and pending call; keeps registered scenes. For tests and quitting.
    // Asked for from inside a frame, it happens at the end of that frame.
    void Reset();

    // Runs one frame; frameTime is unscaled seconds. Not from inside a frame. Without `draw`
    // the frame runs whole but the drawing systems skip it (a fast-forward shows its last frame).
    void Step(float frameTime, bool draw = true);

    // The clocks a scene's frames read: a bout watched back puts them where they stood when its
    // scene was built, so that its timers fall on the same frames.
    struct Clock {
        long frame = 0;
        double time = 0.0, unscaledTime = 0.0;
        float timeScale = 1.0f;
    };
    Clock SaveClock() const;
    void RestoreClock(const Clock& clock);

    // --- Objects ---------------------------------------------------------------------------
    // Throws std::logic_error while the scene is torn down or under a parent being destroyed.
    GameObject* CreateObject(const GameObjectDef& def = {});
    // Copies a template into the scene at a world pose.
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    // Destroys at the end of the frame (or of the frame in which `delay` scaled seconds pass).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // First active object with the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // First active object with the name, in creation order.
    GameObject* Find(std::string_view name) const;
    // Every object, active or not, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- Scenes ----------------------------------------------------------------------------
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    // Requests a load; it happens at the end of the current frame. Unknown names are logged.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Builds a scene right now (start-up and tests); activations run at the next frame. Asked
    // for from inside a frame, it waits for the end of that frame like LoadScene.
    void LoadSceneImmediate(std::string_view name);
    // Called with a scene's name just before its builder runs (the watch-back starts taping).
    std::function<void(std::string_view)> onSceneBuild;
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ActiveSceneBuildIndex() const;
    bool HasScene(std::string_view name) const;

    // --- Systems ---------------------------------------------------------------------------
    template <class S>
    S& GetSystem();
    template <class S>
    S* FindSystem() const;

    // --- Services for the platform layer ----------------------------------------------------
    // Runs a callback and stops any fault at it (see ReportFault).
    template <class F>
    void Guarded(const char* what, const Component* owner, F&& f);
    // Delayed calls and timed sequences.
    Scheduler& GetScheduler() { return scheduler_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Counters for tests and benchmarks.
    long FrameIndex() const { return frame_; }
    int PhysicsStepsLastFrame() const { return physicsStepsLastFrame_; }
    // Moves on whenever an object is switched on or off or re-parented, or a component is
    // added, enabled, disabled or destroyed, so a cache built from the hierarchy can tell it
    // is stale.
    unsigned long StructureVersion() const { return structureVersion_; }

    // Internal: used by Component and GameObject.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* root);
    void OnEnabledChanged(Component* c);

  private:
    Engine();
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    void RefreshActivation(GameObject* object);
    void SetActiveAndEnabled(Component* c, bool on);
    void RunStarts();
    void RunPhysicsSteps();
    void FinishFrame();
    void ResetNow();
    // Inside a frame, a scene build or a tear-down: the object list must not change under them.
    bool Busy() const { return inFrame_ || building_ || tearingDown_; }
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void UnloadAll();
    void BuildScene(const SceneEntry& entry);
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int index) const;
    // A phase list as its phase walks it (owner: ForEachComponent). `snapshot` is the list when
    // the walk was made and `live` the positions in it of the members that could run then (not
    // destroyed, started, active and enabled). Stale once the structure version or the count of
    // first steps moved: a member joins, leaves or changes one of those flags only with them.
    struct PhaseWalk {
        std::vector<Component*> snapshot;
        std::vector<size_t> live;
        unsigned long structure = ~0ul;
        unsigned long starts = ~0ul;
    };
    template <class F>
    void ForEachComponent(const std::vector<Component*>& list, PhaseWalk& walk, F&& f);
    template <class F>
    void ForEachSystem(F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The objects of each name, in creation order: kept by CreateObject and DestroyNow, and
    // never stale because a name is fixed at creation. Only looked up, never walked. Lists
    // emptied by destroys stay until the scene is unloaded, so effects made and destroyed
    // again and again allocate nothing here.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    // The components whose class overrides each per-frame hook, sorted by (order, serial):
    // kept by OnComponentAttached and DestroyComponentNow, so a phase visits only those.
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    PhaseWalk fixedWalk_, updateWalk_, lateWalk_;
    unsigned long startsRun_ = 0;  // first steps begun, for PhaseWalk
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;                               // RunStarts' reused storage
    std::vector<std::pair<Ref<GameObject>, double>> pendingDestroys_;  // due on the scaled clock
    std::vector<Ref<Component>> pendingComponentDestroys_;
    Scheduler scheduler_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    int activeBuildIndex_ = -1;
    const SceneEntry* requestedScene_ = nullptr;
    bool building_ = false;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    bool resetRequested_ = false;
    bool activationPending_ = false;
    bool quitRequested_ = false;
    double physicsAccumulator_ = 0.0;
    long frame_ = 0;
    unsigned long structureVersion_ = 0;
    long nextSerial_ = 1;
    int physicsStepsLastFrame_ = 0;
};

// Reports a fault stopped around one callback (`what`, "frame step" say) of `owner`. A missing
// reference or an index out of range is the step stopping where the game expects it may: a
// debug line. Anything else is a fault to see: an error line naming the component and the
// callback, at most one per second per callback, counting the ones held back.
void ReportFault(const char* what, const Component* owner, const std::exception_ptr& error);

template <class F>
void Engine::Guarded(const char* what, const Component* owner, F&& f) {
    try {
        f();
    } catch (...) {
        ReportFault(what, owner, std::current_exception());
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (T* t : o->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}

template <class S>
S& Engine::GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    auto owned = std::make_unique<S>();
    S* raw = owned.get();
    systems_.emplace_back(std::type_index(typeid(S)), std::move(owned));
    return *raw;
}

template <class S>
S* Engine::FindSystem() const {
    for (const auto& [type, sys] : systems_)
        if (type == std::type_index(typeid(S))) return static_cast<S*>(sys.get());
    return nullptr;
}

// Shorthands used throughout the game code.
inline GameObject* CreateObject(const GameObjectDef& def = {}) {
    return Engine::Get().CreateObject(def);
}
inline void Destroy(GameObject* object, float delay = 0.0f) {
    Engine::Get().Destroy(object, delay);
}

}  // namespace tb
