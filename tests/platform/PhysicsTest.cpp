/*
 * Builds small scenes of boxes, spheres and capsules, steps the engine and reads back what the
 * physics did. Body puts a Collider and a ContactRecorder on a new object, and the recorder turns
 * callbacks into a text log, so a wrong order, a missing call and a repeated one all fail the same
 * comparison. Moves show in the logs after frames have run, disabling or deactivating sends its
 * exit at once, and casts and overlaps answer without a step. The floors have their top face at y
 * 0, so a resting shape's centre sits at half of its height.
 */
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Writes every physics callback its object receives as "enter:<other>", "exit:<other>",
// "contact:<other>".
class ContactRecorder : public Component {
  public:
    // Trigger and contact lines share one list, so their order relative to each other is kept.
    std::vector<std::string> log;
    std::vector<Collision> contacts;
    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter:" + other.gameObject->name);
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("exit:" + other.gameObject->name);
    }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("contact:" + c.gameObject->name);
        contacts.push_back(c);
    }
};

class PhysicsTest : public EngineFixture {
  protected:
    // Makes an object with a collider and a recorder but no Rigidbody; a test that wants a moving
    // body adds one to the returned object. The recorder is handed back only when asked for.
    GameObject* Body(std::string name, Vector3 position, ColliderDef def,
                     ContactRecorder** recorder = nullptr) {
        GameObject* o = Make({.name = std::move(name), .position = position});
        o->AddComponent<Collider>(def);
        auto* r = o->AddComponent<ContactRecorder>();
        if (recorder) *recorder = r;
        return o;
    }
};

using Calls = std::vector<std::string>;

// Which body moves a collider is looked up again whenever it can have changed: a body added
// or destroyed, or the collider's object moved under another parent. Each case sinks a box
// into the floor after the change and checks whether a body pushed it (and which) out.
struct BodyChangeCase {
    const char* name;
    bool holderPushed;  // the holder, with the box under it, lifted out of the floor
    bool ownerPushed;   // the other body lifted out
};

TEST_F(PhysicsTest, CollidersFollowTheBodyThatMovesThemAfterEveryChange) {
    for (const BodyChangeCase tc : {
             BodyChangeCase{"BodyAddedToTheHolder", true, false},
             BodyChangeCase{"HolderBodyDestroyed", false, false},
             BodyChangeCase{"BoxMovedUnderAnotherBody", false, true},
             BodyChangeCase{"BoxMovedOutFromUnderTheBody", false, false},
         }) {
        SCOPED_TRACE(tc.name);
        // Each case starts from an empty scene; pointers from the case before must not be used
        // after this.
        Engine::Get().Reset();
        Make({.name = "Floor", .position = {0, -1, 0}})
            ->AddComponent<Collider>(ColliderDef{.size = {20, 2, 20}});
        // A std::string makes the == tests below compare text, where two const char pointers would
        // compare addresses.
        const std::string name = tc.name;
        const bool holderStartsWithBody = name != "BodyAddedToTheHolder";
        GameObject* holder = Make({.name = "Holder", .position = {0, 3, 0}});
        if (holderStartsWithBody)
            holder->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        GameObject* box = Make({.name = "Box", .parent = holder});
        box->AddComponent<Collider>(ColliderDef{.size = {1, 1, 1}});
        GameObject* owner = Make({.name = "Owner", .position = {6, 3, 0}});
        owner->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        Frames(2);  // the first lookups are made

        if (name == "BodyAddedToTheHolder")
            holder->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        if (name == "HolderBodyDestroyed") Engine::Get().Destroy(holder->GetComponent<Rigidbody>());
        if (name == "BoxMovedUnderAnotherBody") box->SetParent(owner, false);
        if (name == "BoxMovedOutFromUnderTheBody") box->SetParent(nullptr, false);
        // A destroyed component goes at the end of a frame, so the holder's body must be given
        // this frame to vanish before the box is sunk.
        Frames(1);
        const float holderY = -0.2f, ownerY = -0.2f;  // each sinks the box 0.7 into the floor
        holder->SetPosition({0, holderY, 0});
        owner->SetPosition({6, ownerY, 0});
        // Without a parent the box no longer follows the holder, so it has to be sunk by itself.
        if (name == "BoxMovedOutFromUnderTheBody") box->SetPosition({0, holderY, 0});
        Frames(2);
        // The box is clear of the floor at y 0.5. A pushed object passes the limit of 0.3, and one
        // left alone stays at -0.2 because gravity is off or it has no body.
        EXPECT_EQ(holder->Position().y > holderY + 0.5f, tc.holderPushed);
        EXPECT_EQ(owner->Position().y > ownerY + 0.5f, tc.ownerPushed);
        if (name == "BoxMovedOutFromUnderTheBody") {
            EXPECT_NEAR(box->Position().y, holderY, 1e-4f);
        }
    }
}

TEST_F(PhysicsTest, ZoneSwitchedOnAfterIdleStepsIsSeenAtTheNextStep) {
    // A trigger zone over a resting ball starts off; it is switched on, off and on again after
    // idle stretches, by its own object, its parent or its collider's flag.
    for (const char* how : {"object", "parent", "collider"}) {
        SCOPED_TRACE(how);
        Engine::Get().Reset();
        const std::string by = how;
        GameObject* holder = Make({.name = "Holder"});
        ContactRecorder* ball = nullptr;
        Body("Ball", {0, 0, 0}, ColliderDef{.shape = ColliderShape::Sphere, .radius = 0.5f}, &ball)
            ->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        // A child of the holder, so that switching the holder off takes the zone with it.
        GameObject* zone = Make({.name = "Zone", .parent = holder});
        auto* collider =
            zone->AddComponent<Collider>(ColliderDef{.size = {2, 2, 2}, .isTrigger = true});
        auto set = [&](bool on) {
            if (by == "object") zone->SetActive(on);
            if (by == "parent") holder->SetActive(on);
            if (by == "collider") collider->SetEnabled(on);
        };
        set(false);
        // Nothing moves in these frames, so a step that skips work for a still scene must still
        // notice the later switch.
        Frames(5);
        EXPECT_TRUE(ball->log.empty());
        for (bool on : {true, false, true}) {
            set(on);
            Frames(5);
        }
        EXPECT_EQ(ball->log, (Calls{"enter:Zone", "exit:Zone", "enter:Zone"}));
    }
}

TEST_F(PhysicsTest, CollidersWithoutBodiesFollowTheirParentAndTheirOwnFields) {
    ContactRecorder* zoneLog = nullptr;
    Body("Zone", {0, 0, 0}, {.size = {2, 2, 2}, .isTrigger = true}, &zoneLog);
    GameObject* holder = Make({.name = "Holder", .position = {5, 0, 0}});
    GameObject* probe = Make({.name = "Probe", .parent = holder});
    auto* shape = probe->AddComponent<Collider>(ColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    Frames(3);
    EXPECT_TRUE(zoneLog->log.empty());
    holder->SetPosition({0, 0, 0});  // the parent moves, the probe's own pose does not
    Frames(3);
    EXPECT_EQ(zoneLog->log, Calls{"enter:Probe"});
    // The probe now spans 1.75 to 2.25 on x, past the zone's edge at 1.
    holder->SetPosition({2, 0, 0});
    Frames(3);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Probe", "exit:Probe"}));
    // Half of 3 is 1.5, so the probe spans 0.5 to 3.5 on x and overlaps the zone again; a shape
    // remembered from earlier steps would miss this.
    shape->size = {3, 3, 3};  // reaches back into the zone without moving
    Frames(3);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Probe", "exit:Probe", "enter:Probe"}));
}

struct ShapeCase {
    const char* name;
    ColliderDef mover;
};

class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TriggerPairTest, EntersOnceWhileInsideAndExitsOnceWhenMovedApart) {
    ContactRecorder *zoneLog = nullptr, *moverLog = nullptr;
    GameObject* zone = Body("Zone", {0, 0, 0}, {.size = {2, 2, 2}, .isTrigger = true}, &zoneLog);
    zone->SetEulerAngles({0, 30, 0});
    GameObject* mover = Body("Mover", {5, 0, 0}, GetParam().mover, &moverLog);

    Frames(5);
    EXPECT_TRUE(zoneLog->log.empty());

    mover->SetPosition({0.5f, 0, 0});
    // Half a second of overlap covers many steps, so an enter sent per step instead of per pair
    // would show up as repeats.
    Frames(30);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Mover"}));
    EXPECT_EQ(moverLog->log, (Calls{"enter:Zone"}));

    mover->SetPosition({0, 0, 6});
    Frames(5);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Mover", "exit:Mover"}));
    EXPECT_EQ(moverLog->log, (Calls{"enter:Zone", "exit:Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, TriggerPairTest,
    ::testing::Values(ShapeCase{"Box", {.shape = ColliderShape::Box, .size = {0.5f, 0.5f, 0.5f}}},
                      ShapeCase{"Sphere", {.shape = ColliderShape::Sphere, .radius = 0.3f}},
                      ShapeCase{"Capsule",
                                {.shape = ColliderShape::Capsule, .radius = 0.3f, .height = 1.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

// One way of taking a collider out of play and, if there is one, of bringing it back. The lambdas
// in the table capture nothing, which is what lets them convert to these plain function pointers.
struct SwitchOffCase {
    const char* name;
    void (*switchOff)(GameObject* mover);
    void (*switchOn)(GameObject* mover);  // nullptr: cannot come back
};

class TriggerSwitchOffTest : public PhysicsTest,
                             public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(TriggerSwitchOffTest, InsideColliderSwitchedOffExitsOnceAndReentersWhenBack) {
    ContactRecorder* zoneLog = nullptr;
    Body("Zone", {0, 0, 0}, {.size = {4, 4, 4}, .isTrigger = true}, &zoneLog);
    GameObject* mover = Body("Mover", {0, 0, 0}, {.shape = ColliderShape::Sphere});
    Frames(3);
    ASSERT_EQ(zoneLog->log, (Calls{"enter:Mover"}));

    GetParam().switchOff(mover);
    // Checked before any further frame runs: disabling and deactivating must send the exit at
    // once. The destroy case steps a frame of its own for this.
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Mover", "exit:Mover"}));
    Frames(5);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Mover", "exit:Mover"}));

    // After the destroy case mover points to a dead object, so nothing below may run.
    if (!GetParam().switchOn) return;
    GetParam().switchOn(mover);
    Frames(3);
    EXPECT_EQ(zoneLog->log, (Calls{"enter:Mover", "exit:Mover", "enter:Mover"}));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsSwitchOff, TriggerSwitchOffTest,
    ::testing::Values(SwitchOffCase{
                          "DisableCollider",
                          [](GameObject* m) { m->GetComponent<Collider>()->SetEnabled(false); },
                          [](GameObject* m) { m->GetComponent<Collider>()->SetEnabled(true); }},
                      SwitchOffCase{"DeactivateObject", [](GameObject* m) { m->SetActive(false); },
                                    [](GameObject* m) { m->SetActive(true); }},
                      SwitchOffCase{"DestroyObject",
                                    [](GameObject* m) {
                                        Destroy(m);
                                        Engine::Get().Step(
                                            1.0f / 60.0f);  // destruction happens at frame end
                                    },
                                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ExitDuringDeactivationReachesOnlyTheObjectStillActive) {
    ContactRecorder *zoneLog = nullptr, *moverLog = nullptr;
    Body("Zone", {0, 0, 0}, {.size = {4, 4, 4}, .isTrigger = true}, &zoneLog);
    GameObject* mover = Body("Mover", {0, 0, 0}, {.shape = ColliderShape::Sphere}, &moverLog);
    Frames(2);
    mover->SetActive(false);
    EXPECT_EQ(zoneLog->log.back(), "exit:Mover");
    // The mover is already off when the exit goes out, so its own recorder hears nothing while the
    // zone's does.
    EXPECT_EQ(moverLog->log, (Calls{"enter:Zone"}));
}

TEST_F(PhysicsTest, FallingBodyRestsOnFloorAndBothGetOneContactBegin) {
    ContactRecorder *floorLog = nullptr, *crateLog = nullptr;
    Body("Floor", {0, -0.5f, 0}, {.size = {10, 1, 10}}, &floorLog);
    GameObject* crate = Body("Crate", {0, 3, 0}, {.size = {1, 1, 1}}, &crateLog);
    auto* body = crate->AddComponent<Rigidbody>();

    Advance(3.0f);

    EXPECT_NEAR(crate->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.25f);
    EXPECT_EQ(floorLog->log, (Calls{"contact:Crate"}));
    EXPECT_EQ(crateLog->log, (Calls{"contact:Floor"}));
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    // A collision describes the other side: the floor is told of the crate's body, and the crate's
    // downward speed comes out negative.
    EXPECT_EQ(floorLog->contacts[0].rigidbody, body);
    EXPECT_LT(floorLog->contacts[0].relativeVelocity.y, -3.0f);  // the crate came down fast
    EXPECT_GT(crateLog->contacts[0].normal.y, 0.9f);             // pushed up, out of the floor
}

// One body is older than the floor and one younger, so contact handling must not depend on which
// of the pair was made first.
TEST_F(PhysicsTest, BodiesMadeBeforeAndAfterTheFloorBothRestOnIt) {
    GameObject* early = Body("Early", {-2, 3, 0}, {.size = {1, 1, 1}});
    early->AddComponent<Rigidbody>();
    Body("Floor", {0, -0.5f, 0}, {.size = {10, 1, 10}});
    GameObject* late = Body("Late", {2, 3, 0}, {.size = {1, 1, 1}});
    late->AddComponent<Rigidbody>();
    Advance(3.0f);
    EXPECT_NEAR(early->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(late->Position().y, 0.5f, 0.01f);
}

// Zones without bodies keep their touching pairs between steps while a body moves among them;
// the kept pairs and the body's must stay in one order, or every step would end and begin
// them again.
TEST_F(PhysicsTest, ZonesTouchingEachOtherAndABodyEnterOnceAndExitWhenMoved) {
    ContactRecorder *aLog = nullptr, *moverLog = nullptr;
    Body("ZoneA", {0, 0, 0}, {.size = {4, 4, 4}, .isTrigger = true}, &aLog);
    Body("ZoneB", {1, 0, 0}, {.size = {4, 4, 4}, .isTrigger = true});
    GameObject* mover = Body("Mover", {0, 0, 0.5f}, {.size = {1, 1, 1}}, &moverLog);
    mover->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    // Made after the mover, so in creation order the body's pairs fall between those of zones that
    // have no body.
    GameObject* zoneC = Body("ZoneC", {-1, 0, 0}, {.size = {4, 4, 4}, .isTrigger = true});

    Frames(10);
    EXPECT_EQ(aLog->log, (Calls{"enter:ZoneB", "enter:Mover", "enter:ZoneC"}));
    // Small shifts that keep the mover inside the zones; a pair dropped and found again would add
    // exit and enter lines to the logs.
    for (float z : {0.2f, -0.3f, 0.4f}) {
        mover->SetPosition({0, 0, z});
        Frames(3);
    }
    EXPECT_EQ(aLog->log, (Calls{"enter:ZoneB", "enter:Mover", "enter:ZoneC"}));
    EXPECT_EQ(moverLog->log, (Calls{"enter:ZoneA", "enter:ZoneB", "enter:ZoneC"}));

    zoneC->SetPosition({-20, 0, 0});
    Frames(3);
    EXPECT_EQ(aLog->log, (Calls{"enter:ZoneB", "enter:Mover", "enter:ZoneC", "exit:ZoneC"}));
    // ZoneA and ZoneB still overlap, so the mover's exit is the one new line.
    mover->SetPosition({0, 0, 20});
    Frames(3);
    EXPECT_EQ(aLog->log,
              (Calls{"enter:ZoneB", "enter:Mover", "enter:ZoneC", "exit:ZoneC", "exit:Mover"}));
}

// A prop dropped from y 2 and the height its centre should have after three seconds. Resting
// shapes end at half of their height: 0.5 for the box, 0.25 for the sphere and 1 for the capsule,
// whose height of 2 includes the round ends. Kinematic and weightless props stay at 2.
struct RestCase {
    const char* name;
    ColliderDef shape;
    RigidbodyDef body;
    float expectedY;
};

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTest, EndsAtExpectedHeight) {
    Body("Floor", {0, -0.5f, 0}, {.size = {10, 1, 10}});
    GameObject* prop = Body("Prop", {0, 2, 0}, GetParam().shape);
    prop->AddComponent<Rigidbody>(GetParam().body);
    Advance(3.0f);
    EXPECT_NEAR(prop->Position().y, GetParam().expectedY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsBodies, RestingTest,
    ::testing::Values(
        RestCase{"Box", {.size = {1, 1, 1}}, {}, 0.5f},
        RestCase{"Sphere", {.shape = ColliderShape::Sphere, .radius = 0.25f}, {}, 0.25f},
        RestCase{
            "Capsule", {.shape = ColliderShape::Capsule, .radius = 0.3f, .height = 2}, {}, 1.0f},
        RestCase{"Kinematic", {.size = {1, 1, 1}}, {.isKinematic = true}, 2.0f},
        RestCase{"NoGravity", {.size = {1, 1, 1}}, {.useGravity = false}, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RelativeForceFollowsTheBodysFacing) {
    // A turn of 90 degrees about y points the object's own z axis along world x, so the push must
    // show up in velocity.x.
    GameObject* chair = Make({.name = "Chair", .euler = {0, 90, 0}});
    auto* body = chair->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    body->AddRelativeForce({0, 0, 35});  // 35 N on 1 kg for one 0.02 s step
    // Stepping by fixedDeltaTime runs one physics step: 35 / 1 * 0.02 = 0.7 m/s. A second step
    // with the force still on would give 1.4.
    Engine::Get().Step(Time::fixedDeltaTime);
    EXPECT_NEAR(body->velocity.x, 0.7f, 1e-4f);
    EXPECT_NEAR(body->velocity.z, 0.0f, 1e-4f);

    // Cleared so that any speed after the next step could only come from a force still stored.
    body->velocity = Vector3(0.0f);
    Engine::Get().Step(Time::fixedDeltaTime);
    EXPECT_EQ(body->velocity, Vector3(0.0f));  // the force lasted one step
}

// --- Casts -------------------------------------------------------------------------------------

struct CastCase {
    const char* name;
    Vector3 direction;
    const char* onlyLayer;  // nullptr: every layer
    bool hit;
    // How far the cast box travels before it touches, which is less than the distance between the
    // centres.
    float distance;
    const char* collider;
};

class BoxCastTest : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetName(8, "Ring");
        // Layer 9 gets a name but no object, so a mask made from it filters out everything in this
        // scene.
        LayerMask::SetName(9, "Crowd");
        // Near's front face is at z 4.5, so the cast box with half-size 0.5 stops after 4.0. Far,
        // behind it, would give 7.0 and must not be picked.
        Make({.name = "Near", .layer = 8, .position = {0, 0, 5}})->AddComponent<Collider>();
        Make({.name = "Far", .layer = 8, .position = {0, 0, 8}})
            ->AddComponent<Collider>(ColliderDef{.size = {3, 3, 1}});
        // Along negative x the cast stops after 6 - 1 - 0.5 = 4.5.
        Make({.name = "Ball", .layer = 8, .position = {-6, 0, 0}})
            ->AddComponent<Collider>(ColliderDef{.shape = ColliderShape::Sphere, .radius = 1});
        Make({.name = "Post", .layer = 8, .position = {0, -6, 0}, .euler = {0, 0, 45}})
            ->AddComponent<Collider>();
    }
};

TEST_P(BoxCastTest, ReportsNearestHitDistance) {
    const CastCase& c = GetParam();
    const int mask = c.onlyLayer ? LayerMask::GetMask({c.onlyLayer}) : LayerMask::Everything;
    RaycastHit hit;
    const bool found = Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, c.direction, hit,
                                        IdentityRotation(), 20.0f, mask);
    ASSERT_EQ(found, c.hit);
    if (!c.hit) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject->name, c.collider);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsCasts, BoxCastTest,
    ::testing::Values(
        CastCase{"StraightAhead", {0, 0, 1}, nullptr, true, 4.0f, "Near"},
        CastCase{"Miss", {1, 0, 0}, nullptr, false, 0, ""},
        CastCase{"MaskExcludesLayer", {0, 0, 1}, "Crowd", false, 0, ""},
        CastCase{"MaskIncludesLayer", {0, 0, 1}, "Ring", true, 4.0f, "Near"},
        CastCase{"Sphere", {-1, 0, 0}, nullptr, true, 4.5f, "Ball"},
        // A cube turned 45 degrees shows its edge: 6 - 0.5*sqrt(2) - 0.5.
        CastCase{"TurnedBoxEdge", {0, -1, 0}, nullptr, true, 6.0f - 0.70710678f - 0.5f, "Post"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CastsSkipCollidersTheyStartInsideAndStopAtMaxDistance) {
    Make({.name = "Focus"})->AddComponent<Collider>(ColliderDef{.size = {1, 2, 1}});
    Make({.name = "Wall", .position = {0, 0, 5}})->AddComponent<Collider>();
    RaycastHit hit;
    // The box has no depth along z, so it travels right up to the wall's face at 4.5.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.2f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject->name, "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // The direction has length 2, yet the distance is 4.5 and not 2.25: it is measured in world
    // units, not in multiples of the vector.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
}

TEST_F(PhysicsTest, CastsIgnoreInactiveColliders) {
    GameObject* wall = Make({.name = "Wall", .position = {0, 0, 5}});
    wall->AddComponent<Collider>();
    wall->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
    Make({.name = "A", .position = {1, 0, 0}})->AddComponent<Collider>();
    Make({.name = "B", .position = {5, 0, 0}})->AddComponent<Collider>();
    Make({.name = "C", .position = {0, 1.2f, 0}})
        ->AddComponent<Collider>(ColliderDef{.shape = ColliderShape::Sphere, .radius = 0.5f});
    // A's near face is 0.5 away and C reaches down to 0.7, both within the radius of 1; B begins
    // at 4.5.
    const auto found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject->name, "A");
    EXPECT_EQ(found[1]->gameObject->name, "C");
}

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    LayerMask::SetName(10, "Props");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Props"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(10), "Props");
    // 40 is past the 32 bits of an int mask; the answer is an empty name and not a failure.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit. Its index of -1 must be skipped, as shifting by a negative
    // count is undefined. The result is 1 + 1024 = 1025.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Props", "NoSuchLayer"}), (1 << 0) | (1 << 10));
}

}  // namespace
}  // namespace tb::test
