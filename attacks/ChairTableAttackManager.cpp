/*
 * Carries a furniture attack from the pick-up to the blow. Animation events swap the prop on the
 * floor for a model in the hands, then for a thrown copy kept in gm; Update pushes that copy at
 * the victim until Strike deals the damage and a delayed call restores normal speed. The attacker
 * and the prop are not stored here but read from ComboManager at each step, so its near flags must
 * hold until the release and chairTablePerson until the strike.
 */
#include "attacks/ChairTableAttackManager.h"

#include <cmath>

#include "attacks/ChairTarget.h"
#include "attacks/ComboManager.h"
#include "bout/HitReaction.h"
#include "bout/VFXManager.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "state/HealthManagerAccordingLevel.h"

namespace tb {

namespace {

enum class Prop { None, Chair, Stair, Table };

// The attacker's prop: its flags read chair, stairs, table; the first one set decides.
Prop PropInUse(const ComboManager& combos) {
    // A name other than "Player", an empty one included, reads the opponent's flags.
    const bool player = combos.chairTablePerson == "Player";
    const bool chair = player ? combos.isChairNear : combos.isChairNear_Enemy;
    const bool stair = player ? combos.isStairNear : combos.isStairNear_Enemy;
    const bool table = player ? combos.isTableNear : combos.isTableNear_Enemy;
    if (chair) return Prop::Chair;
    if (stair) return Prop::Stair;
    if (table) return Prop::Table;
    return Prop::None;
}

Rigidbody& BodyOf(GameObject& copy) {
    Rigidbody* body = copy.GetComponent<Rigidbody>();
    if (!body) throw MissingReference("FURNITURE: thrown copy " + copy.name + " has no Rigidbody");
    return *body;
}

// The point on the victim's combo model at which thrown props aim.
GameObject& TargetPoint(const ComboManager& combos) {
    // VictimCombo throws unless chairTablePerson names a side, so this works only while a
    // furniture attack has its attacker recorded.
    const Ref<GameObject> victim = combos.VictimCombo(combos.chairTablePerson);
    ChairTarget* target = victim->GetComponent<ChairTarget>();
    if (!target) throw MissingReference("FURNITURE: " + victim->name + " has no ChairTarget");
    return *target->chairTarget;
}

}  // namespace

ChairTableAttackManager::ChairTableAttackManager() {
    OnAnimationEvent("OnChairPickUp", [this](const AnimationEvent&) { OnChairPickUp(); });
    OnAnimationEvent("ChairPicked", [this](const AnimationEvent&) { ChairPicked(); });
    OnAnimationEvent("InitializingObject", [this](const AnimationEvent&) { InitializingObject(); });
}

void ChairTableAttackManager::Start() {
    Chair1->SetActive(false);
    Chair2->SetActive(false);
    Table1->SetActive(false);
    Table2->SetActive(false);
    Stair1->SetActive(false);
    Stair2->SetActive(false);
    isChairMoving = false;
}

// The prop on the floor goes off in the same step as the one in hand comes on, so it is not seen
// twice. ComboManager::OnAttackComplete puts the floor props back.
void ChairTableAttackManager::OnChairPickUp() {
    ComboManager& combos = *ComboManager::cm_Instance;
    switch (PropInUse(combos)) {
        case Prop::Chair:
            Chair1->SetActive(true);
            combos.chairOnGround->SetActive(false);
            break;
        case Prop::Stair:
            Stair1->SetActive(true);
            combos.stairOnGround->SetActive(false);
            break;
        case Prop::Table:
            Table1->SetActive(true);
            combos.tableOnGround->SetActive(false);
            break;
        case Prop::None:
            break;
    }
}

void ChairTableAttackManager::ChairPicked() {
    ComboManager& combos = *ComboManager::cm_Instance;
    switch (PropInUse(combos)) {
        case Prop::Chair:
            Chair1->SetActive(false);
            Chair2->SetActive(true);
            break;
        case Prop::Stair:
            Stair1->SetActive(false);
            Stair2->SetActive(true);
            break;
        case Prop::Table:
            Table1->SetActive(false);
            Table2->SetActive(true);
            break;
        case Prop::None:
            break;
    }
    // Turns the attacker to where the victim is now; this happens even when no prop flag is set.
    gameObject->LookAt(combos.VictimCombo(combos.chairTablePerson)->Position());
}

void ChairTableAttackManager::InitializingObject() {
    ComboManager& combos = *ComboManager::cm_Instance;
    const Prop prop = PropInUse(combos);
    // Nothing in hand, nothing to throw: a copy that was never made cannot be steered.
    if (prop == Prop::None) return;
    // Prop::None has already returned, so the last branch can only mean the table.
    GameObject& inHand = prop == Prop::Chair ? *Chair2 : prop == Prop::Stair ? *Stair2 : *Table2;
    const Prefab& copy = prop == Prop::Chair   ? throwingObjChairPrefab
                         : prop == Prop::Stair ? throwingObjStairPrefab
                                               : throwingObjTablePrefab;
    inHand.SetActive(false);
    isChairMoving = true;
    gameObject->LookAt(combos.VictimCombo(combos.chairTablePerson)->Position());
    // The copy starts from the hand prop's own position and rotation, which remain readable after
    // that prop is switched off.
    gm = Engine::Get().Instantiate(copy, inHand.Position(), inHand.Rotation());
}

void ChairTableAttackManager::Update() {
    if (!isChairMoving) return;
    const ComboManager& combos = *ComboManager::cm_Instance;
    GameObject& target = TargetPoint(combos);
    GameObject& copy = *gm;
    copy.LookAt(target.Position());
    // The force acts along the copy's own axes, so LookAt has to come first: it points the forward
    // axis at the target's present place, and the push then corrects the flight on each frame.
    BodyOf(copy).AddRelativeForce({0.0f, 0.0f, kThrowForce});
    // The test is strict: at 0.39 the copy strikes, at exactly 0.4 it flies on for another frame.
    if (Distance(copy.Position(), target.Position()) < kStrikeDistance) Strike(target);
}

void ChairTableAttackManager::Strike(GameObject& target) {
    ComboManager& combos = *ComboManager::cm_Instance;
    if (slowMotion) Time::timeScale = 0.5f;
    // Cleared early, so that Update deals one strike for each throw.
    isChairMoving = false;
    ComboManager::ControllerOf(combos.VictimCombo(combos.chairTablePerson))
        .SetBool("IsChairHit", true);
    vfx = Engine::Get().Instantiate(VFXManager::vfx_Instance->c_Attack, target.Position(),
                                    target.Rotation());
    GameObject& copy = *gm;
    // Chairs and tables are replaced by a broken version and their copy is hidden. A stair has
    // none, so its copy stays visible and drops.
    if (copy.CompareTag("Chair") || copy.CompareTag("Table")) {
        const Prefab& broken = copy.CompareTag("Chair") ? brokerChair : iRonStandBrokable;
        b_Chair = Engine::Get().Instantiate(broken, copy.Position(), copy.Rotation());
        copy.SetActive(false);
    }
    Rigidbody& body = BodyOf(copy);
    // Without clearing both velocities the copy would carry its flight speed on past the victim;
    // with them at zero, gravity makes it fall from the point of impact.
    body.velocity = Vec3::zero;
    body.angularVelocity = Vec3::zero;
    body.useGravity = true;
    // The copy flew through whatever stood in its way; from here on it lands like any body.
    for (Collider* collider : copy.GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(true);
    // The damage goes to the victim's fighting model, although it is the combo model that is on
    // show during the attack.
    HitReaction* hits = combos.VictimFighter(combos.chairTablePerson)->GetComponent<HitReaction>();
    if (!hits) throw MissingReference("FURNITURE: the victim's fighting model has no HitReaction");
    hits->TakeDamage(HealthManagerAccordingLevel::h_Instance->chairPowerLess);
    if (combos.chairTablePerson == "Player")
        Invoke("WaitForFallDown", 2.0f, [this] { WaitForFallDown(); });
    else
        Invoke("WaitForFallDown2", 2.0f, [this] { WaitForFallDown2(); });
}

void ChairTableAttackManager::WaitForFallDown2() {
    Time::timeScale = 1.0f;
}

void ChairTableAttackManager::WaitForFallDown() {
    Time::timeScale = 1.0f;
    const ComboManager& combos = *ComboManager::cm_Instance;
    // The copy's tag tells which prop was thrown, because ComboManager may have cleared its near
    // flags by now.
    const GameObject& copy = *gm;
    // The last branch is a temporary, so the whole expression yields a Ref by value; binding it to
    // a const reference keeps it alive to the end of the function.
    const Ref<GameObject>& ground = copy.CompareTag("Chair")   ? combos.chairOnGround
                                    : copy.CompareTag("Stair") ? combos.stairOnGround
                                    : copy.CompareTag("Table") ? combos.tableOnGround
                                                               : Ref<GameObject>{};
    if (ground == nullptr) return;
    // A broken chair or table leaves its copy hidden where it struck, in mid-air: the prop
    // stands on the floor under that place, upright, turned the way the copy flew.
    const Vector3 at = copy.Position();
    const Vector3 forward = copy.Forward();
    GameObject& prop = *ground;
    // Takes x and z from the copy but keeps the floor prop's own height, so it does not hang where
    // the copy was hidden.
    prop.SetPosition({at.x, prop.Position().y, at.z});
    // Only the heading is kept: a forward of (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90,
    // while pitch and roll are dropped.
    prop.SetEulerAngles({0.0f, glm::degrees(std::atan2(forward.x, forward.z)), 0.0f});
}

}  // namespace tb
