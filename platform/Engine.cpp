#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/UIRect.h"

namespace tb {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 16;  // a stall must not snowball into a spiral
constexpr double kStepEpsilon = 1e-7;

// Removes the one entry of `value`, looked for from the back: a scene is torn down in reverse
// creation order, so the entry is nearly always among the last.
template <class T>
void EraseLast(std::vector<T>& list, const T& value) {
    auto it = std::find(list.rbegin(), list.rend(), value);
    if (it != list.rend()) list.erase(std::next(it).base());
}

// --- Faults inside callbacks ------------------------------------------------------------------

constexpr double kFaultLinePeriod = 1.0;  // unscaled seconds between lines of one callback

struct FaultBudget {
    std::string type;
    std::string what;
    double lastLineAt;
    int heldBack;
};
std::vector<FaultBudget> faultBudgets;

const char* ObjectName(const Component* owner) {
    return owner && owner->gameObject ? owner->gameObject->name.c_str() : "?";
}

void ReportQuiet(const char* what, const Component* owner, const char* message) {
    Log::Debug("ENGINE: %s of %s on '%s' stopped: %s", what, owner ? owner->TypeName() : "?",
               ObjectName(owner), message);
}

void ReportLoud(const char* what, const Component* owner, const char* message) {
    const char* type = owner ? owner->TypeName() : "?";
    FaultBudget* budget = nullptr;
    for (auto& b : faultBudgets)
        if (b.type == type && b.what == what) budget = &b;
    const double now = Time::unscaledTime;
    if (budget && now >= budget->lastLineAt && now < budget->lastLineAt + kFaultLinePeriod) {
        ++budget->heldBack;
        return;
    }
    const int heldBack = budget ? budget->heldBack : 0;
    if (budget) {
        budget->lastLineAt = now;
        budget->heldBack = 0;
    } else {
        faultBudgets.push_back(FaultBudget{type, what, now, 0});
    }
    if (heldBack > 0)
        Log::Error("ENGINE: %s of %s on '%s' failed: %s (%d more since the last line)", what, type,
                   ObjectName(owner), message, heldBack);
    else
        Log::Error("ENGINE: %s of %s on '%s' failed: %s", what, type, ObjectName(owner), message);
}

}  // namespace

void ReportFault(const char* what, const Component* owner, const std::exception_ptr& error) {
    ++Log::caughtCount;
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        ReportQuiet(what, owner, e.what());
    } catch (const std::out_of_range& e) {
        ReportQuiet(what, owner, e.what());
    } catch (const std::exception& e) {
        ReportLoud(what, owner, e.what());
    } catch (...) {
        ReportLoud(what, owner, "unknown exception");
    }
}

// --- Engine ------------------------------------------------------------------------------------

// The first-step queue ping-pongs with RunStarts' batch: room for a sequence that makes a
// handful of objects, so making them queues their first steps without allocating.
Engine::Engine() {
    pendingStarts_.reserve(64);
    startBatch_.reserve(64);
}

Engine& Engine::Get() {
    // Never destroyed: components that outlive main must still find their engine.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::Reset() {
    if (Busy()) {
        Log::Warning("ENGINE: reset asked for inside a frame; it happens at the end of the frame");
        resetRequested_ = true;
        return;
    }
    ResetNow();
}

void Engine::ResetNow() {
    resetRequested_ = false;
    UnloadAll();
    systems_.clear();
    activeScene_.clear();
    activeBuildIndex_ = -1;
    requestedScene_ = nullptr;
    activationPending_ = false;
    quitRequested_ = false;
    physicsAccumulator_ = 0.0;
    frame_ = 0;
    onSceneBuild = nullptr;
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
    Time::timeScale = 1.0f;
    Time::time = 0.0;
    Time::unscaledTime = 0.0;
    Time::frameCount = 0;
    Time::inFixedStep = false;
    CanvasScaler::uiScale = 1.0f;
    Input::Reset();
    faultBudgets.clear();
}

GameObject* Engine::CreateObject(const GameObjectDef& def) {
    // Refused rather than left to a walk over objects that are going away.
    if (tearingDown_)
        throw std::logic_error("cannot create object '" + def.name +
                               "' while the scene is torn down");
    if (def.parent && def.parent->dying_)
        throw std::logic_error("cannot create object '" + def.name + "' under '" +
                               def.parent->name + "' while it is destroyed");
    auto owned = std::make_unique<GameObject>(def);
    GameObject* raw = owned.get();
    objects_.push_back(std::move(owned));
    if (auto named = byName_.find(raw->name); named != byName_.end())
        named->second.push_back(raw);
    else
        byName_.emplace(raw->name, std::vector<GameObject*>{raw});
    if (def.parent) {
        raw->parent_ = def.parent;
        def.parent->children_.push_back(raw);
    }
    return raw;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation,
                                GameObject* parent) {
    if (!prefab) throw MissingReference("empty object template");
    GameObject* root = prefab.build();
    if (!root) throw MissingReference("object template built nothing");
    if (parent) root->SetParent(parent, false);
    root->SetPosition(position);
    root->SetRotation(rotation);
    return root;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    object->destroyRequested_ = true;
    pendingDestroys_.emplace_back(object, Time::time + std::max(0.0f, delay));
}

void Engine::Destroy(Component* component) {
    if (component && component->IsAlive()) pendingComponentDestroys_.push_back(component);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && o->IsAlive() && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    const auto named = byName_.find(name);
    if (named == byName_.end()) return nullptr;
    for (GameObject* o : named->second)
        if (o->ActiveInHierarchy()) return o;
    return nullptr;
}

// --- Activation --------------------------------------------------------------------------------

void Engine::OnComponentAttached(Component* c) {
    ++structureVersion_;
    c->serial_ = nextSerial_++;
    c->order_ = c->ExecutionOrder();
    auto insertSorted = [c](std::vector<Component*>& list) {
        auto pos = std::upper_bound(
            list.begin(), list.end(), c, [](const Component* a, const Component* b) {
                return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
            });
        list.insert(pos, c);
    };
    // While a scene goes as a whole its lists still hold the components freed so far (they are
    // emptied at its end), and whatever is added now goes with it.
    if (!tearingDown_) {
        if (c->hooks_ & Component::kFixedUpdateHook) insertSorted(fixedUpdates_);
        if (c->hooks_ & Component::kUpdateHook) insertSorted(updates_);
        if (c->hooks_ & Component::kLateUpdateHook) insertSorted(lateUpdates_);
    }
    if (!building_) SetActiveAndEnabled(c, c->enabled_ && c->gameObject->ActiveInHierarchy());
}

void Engine::OnActiveChanged(GameObject* root) {
    ++structureVersion_;
    if (!building_) RefreshActivation(root);
}

void Engine::OnEnabledChanged(Component* c) {
    ++structureVersion_;
    if (!building_ && !c->destroyed_)
        SetActiveAndEnabled(c, c->enabled_ && c->gameObject->ActiveInHierarchy());
}

void Engine::RefreshActivation(GameObject* object) {
    const bool active = object->ActiveInHierarchy();
    // Copy: a hook may add components or children while we walk.
    const size_t componentCount = object->components_.size();
    for (size_t i = 0; i < componentCount && i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroyed_) continue;
        if (!active) scheduler_.StopRoutines(c, {}, true);
        SetActiveAndEnabled(c, c->enabled_ && active);
    }
    const size_t childCount = object->children_.size();
    for (size_t i = 0; i < childCount && i < object->children_.size(); ++i)
        RefreshActivation(object->children_[i]);
}

void Engine::SetActiveAndEnabled(Component* c, bool on) {
    if (c->activeAndEnabled_ == on) return;
    c->activeAndEnabled_ = on;
    ++structureVersion_;  // the flag the structure's caches read
    if (on) {
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.push_back(c);
        }
        Guarded("activation", c, [c] { c->OnEnable(); });
    } else {
        Guarded("deactivation", c, [c] { c->OnDisable(); });
    }
}

void Engine::RunStarts() {
    // The batch's storage is kept between frames (a first step that runs starts again finds
    // it taken and makes its own).
    std::vector<Component*> batch;
    batch.swap(startBatch_);
    while (!pendingStarts_.empty()) {
        batch.swap(pendingStarts_);
        pendingStarts_.clear();
        // Serials are unique, so the order is total and sort needs no stable (allocating) pass.
        std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
        });
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->activeAndEnabled_) continue;
            c->started_ = true;
            ++startsRun_;
            Guarded("first step", c, [c] { c->Start(); });
        }
        batch.clear();
    }
    startBatch_.swap(batch);
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // By index: a hook may create a system (a prefab with a canvas, say) while we walk.
    for (size_t i = 0; i < systems_.size(); ++i)
        f(*systems_[i].second);
}

template <class F>
void Engine::ForEachComponent(const std::vector<Component*>& list, PhaseWalk& walk, F&& f) {
    // The list only grows at sorted positions during the phase: walk a snapshot so that a
    // component added mid-phase waits for its first step.
    auto runs = [](const Component* c) {
        return !c->destroyed_ && c->started_ && c->activeAndEnabled_;
    };
    if (walk.structure != structureVersion_ || walk.starts != startsRun_) {
        walk.snapshot.assign(list.begin(), list.end());
        walk.live.clear();
        for (size_t i = 0; i < walk.snapshot.size(); ++i)
            if (runs(walk.snapshot[i])) walk.live.push_back(i);
        walk.structure = structureVersion_;
        walk.starts = startsRun_;
    }
    // While nothing moves only the live members can run. Once a step moves something (switches
    // a component on, say), the rest of the snapshot is walked member by member.
    size_t from = 0;
    for (const size_t i : walk.live) {
        if (walk.structure != structureVersion_ || walk.starts != startsRun_) break;
        from = i + 1;
        if (Component* c = walk.snapshot[i]; runs(c)) f(c);
    }
    if (walk.structure == structureVersion_ && walk.starts == startsRun_) return;
    for (size_t i = from; i < walk.snapshot.size(); ++i)
        if (Component* c = walk.snapshot[i]; runs(c)) f(c);
}

// --- Frame -------------------------------------------------------------------------------------

Engine::Clock Engine::SaveClock() const {
    return Clock{frame_, Time::time, Time::unscaledTime, Time::timeScale};
}

void Engine::RestoreClock(const Clock& clock) {
    frame_ = clock.frame;
    Time::frameCount = clock.frame;
    Time::time = clock.time;
    Time::unscaledTime = clock.unscaledTime;
    Time::timeScale = clock.timeScale;
}

void Engine::Step(float frameTime, bool draw) {
    if (inFrame_) {
        Log::Error("ENGINE: a frame was asked for from inside a frame; ignored");
        return;
    }
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    } scope(inFrame_);
    ++frame_;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = frameTime;
    Time::deltaTime = frameTime * Time::timeScale;
    Time::time += static_cast<double>(Time::deltaTime);
    Time::unscaledTime += static_cast<double>(frameTime);

    // 1. Input.
    Input::Sample();
    ForEachSystem([](System& s) { s.OnInputSampled(); });

    // 2. Activations of a freshly built scene, then first steps.
    if (activationPending_) {
        activationPending_ = false;
        std::vector<GameObject*> roots;
        for (const auto& o : objects_)
            if (o->parent_ == nullptr) roots.push_back(o.get());
        for (GameObject* r : roots)
            if (r->IsAlive()) RefreshActivation(r);
    }
    RunStarts();

    // 3. Physics.
    RunPhysicsSteps();

    // 4. Frame steps.
    ForEachComponent(updates_, updateWalk_,
                     [this](Component* c) { Guarded("frame step", c, [c] { c->Update(); }); });

    // 5. Delayed calls, then timed sequences.
    scheduler_.RunDue();

    // 6. Animation.
    ForEachSystem([](System& s) { s.AnimationUpdate(); });

    // 7. Late steps.
    ForEachComponent(lateUpdates_, lateWalk_,
                     [this](Component* c) { Guarded("late step", c, [c] { c->LateUpdate(); }); });

    // 8. Platform components, 9. drawing.
    ForEachSystem([](System& s) { s.PlatformUpdate(); });
    if (draw) ForEachSystem([](System& s) { s.Draw(); });

    // 10. End of frame.
    FinishFrame();
}

void Engine::RunPhysicsSteps() {
    physicsAccumulator_ += static_cast<double>(Time::deltaTime);
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + kStepEpsilon >= Time::fixedDeltaTime) {
        physicsAccumulator_ -= Time::fixedDeltaTime;
        if (steps == kMaxPhysicsStepsPerFrame) continue;  // drop the backlog after a stall
        ++steps;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        ForEachComponent(fixedUpdates_, fixedWalk_, [this](Component* c) {
            Guarded("physics step", c, [c] { c->FixedUpdate(); });
        });
        ForEachSystem([](System& s) { s.PhysicsStep(); });
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    Input::PhysicsPhaseDone(steps, Time::timeScale <= 0.0f);
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    physicsStepsLastFrame_ = steps;
}

// --- End of frame, destroy, scenes -------------------------------------------------------------

void Engine::FinishFrame() {
    if (!pendingComponentDestroys_.empty()) {
        std::vector<Ref<Component>> doomed;
        doomed.swap(pendingComponentDestroys_);
        for (const Ref<Component>& ref : doomed) {
            Component* c = ref.Get();  // missing when requested twice or its object went first
            if (!c || c->destroyed_) continue;
            GameObject* owner = c->gameObject;
            DestroyComponentNow(c);
            std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
        }
    }
    if (!pendingDestroys_.empty()) {
        std::vector<std::pair<Ref<GameObject>, double>> due;
        for (auto it = pendingDestroys_.begin(); it != pendingDestroys_.end();) {
            if (it->second <= Time::time + kStepEpsilon) {
                due.emplace_back(it->first, it->second);
                it = pendingDestroys_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [ref, t] : due)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
    // Finished or stopped routines: their frames are suspended now, so freeing is safe.
    scheduler_.FreeStopped();

    if (resetRequested_) {
        ResetNow();
        return;
    }
    if (requestedScene_) {
        const SceneEntry* entry = requestedScene_;
        requestedScene_ = nullptr;
        UnloadAll();
        BuildScene(*entry);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    ++structureVersion_;
    if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        Guarded("deactivation", c, [c] { c->OnDisable(); });
    }
    Guarded("destroy", c, [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    scheduler_.Forget(c);
    // A scene going as a whole empties these lists once at its end (UnloadAll); no phase walks
    // them meanwhile. Otherwise a component is only in the lists of the hooks it overrides.
    if (tearingDown_) return;
    if (c->hooks_ & Component::kFixedUpdateHook) EraseLast(fixedUpdates_, c);
    if (c->hooks_ & Component::kUpdateHook) EraseLast(updates_, c);
    if (c->hooks_ & Component::kLateUpdateHook) EraseLast(lateUpdates_, c);
    std::erase(pendingStarts_, c);
}

void Engine::DestroyNow(GameObject* object) {
    ++structureVersion_;
    object->dying_ = true;
    // Children first, so a parent's destroy hook still sees a consistent subtree.
    while (!object->children_.empty())
        DestroyNow(object->children_.back());
    // By index: a destroy hook may add a component here, which then goes too.
    for (size_t i = 0; i < object->components_.size(); ++i)
        DestroyComponentNow(object->components_[i].get());
    if (object->parent_) {
        EraseLast(object->parent_->children_, object);  // the last child when its parent goes
        object->parent_ = nullptr;
    }
    scheduler_.FreeStopped(object);
    if (auto named = byName_.find(object->name); named != byName_.end())
        EraseLast(named->second, object);  // an emptied list stays for the next of its name
    auto it = std::find_if(objects_.rbegin(), objects_.rend(),
                           [object](const auto& p) { return p.get() == object; });
    if (it != objects_.rend()) objects_.erase(std::next(it).base());
}

void Engine::UnloadAll() {
    ForEachSystem([](System& s) { s.OnSceneUnload(); });
    const bool wasTearingDown = tearingDown_;
    tearingDown_ = true;
    // Destroy roots in reverse creation order; children go with their roots.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if ((*it)->parent_ == nullptr) {
                root = it->get();
                break;
            }
        if (!root) root = objects_.back().get();
        DestroyNow(root);
    }
    tearingDown_ = wasTearingDown;
    byName_.clear();
    scheduler_.Clear();
    pendingStarts_.clear();
    pendingDestroys_.clear();
    pendingComponentDestroys_.clear();
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    ++structureVersion_;
    physicsAccumulator_ = 0.0;
}

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.buildIndex = buildIndex;
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back(SceneEntry{std::move(name), buildIndex, std::move(builder)});
}

const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const Engine::SceneEntry* Engine::FindScene(int index) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

bool Engine::HasScene(std::string_view name) const {
    return FindScene(name) != nullptr;
}

int Engine::ActiveSceneBuildIndex() const {
    return activeBuildIndex_;
}

void Engine::LoadScene(std::string_view name) {
    if (const SceneEntry* s = FindScene(name))
        requestedScene_ = s;
    else
        Log::Error("SCENE: no scene named '%.*s'", static_cast<int>(name.size()), name.data());
}

void Engine::LoadScene(int buildIndex) {
    if (const SceneEntry* s = FindScene(buildIndex))
        requestedScene_ = s;
    else
        Log::Error("SCENE: no scene with build index %d", buildIndex);
}

void Engine::LoadSceneImmediate(std::string_view name) {
    const SceneEntry* s = FindScene(name);
    if (!s) {
        Log::Error("SCENE: no scene named '%.*s'", static_cast<int>(name.size()), name.data());
        return;
    }
    if (Busy()) {
        Log::Warning("SCENE: '%s' asked for inside a frame; it loads at the end of the frame",
                     s->name.c_str());
        requestedScene_ = s;
        return;
    }
    UnloadAll();
    BuildScene(*s);
}

void Engine::BuildScene(const SceneEntry& entry) {
    // Copy what we need first: a builder may register scenes and move the entry.
    const std::string name = entry.name;
    const int index = entry.buildIndex;
    const SceneBuilder builder = entry.builder;
    if (onSceneBuild) onSceneBuild(name);
    building_ = true;
    try {
        builder();
    } catch (const std::exception& e) {
        Log::Error("SCENE: building '%s' failed: %s", name.c_str(), e.what());
    }
    building_ = false;
    activeScene_ = name;
    activeBuildIndex_ = index;
    activationPending_ = true;
    if (Trace::IsOn()) Trace::Line("scene").Field("name", name).Field("index", index);
}

}  // namespace tb
