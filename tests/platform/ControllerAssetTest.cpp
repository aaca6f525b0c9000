// Controller files: what a good file turns into, and that every broken one is refused with a
// message naming the file and the field instead of crashing.
#include "platform/ControllerAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tb::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kGood = R"({
  "parameters": [ {"name": "X", "type": "float", "default": 0.5},
                  {"name": "Combo", "type": "int", "default": 3},
                  {"name": "Guard", "type": "bool", "default": true},
                  {"name": "Punch", "type": "trigger"},
                  {"name": "Attacking", "type": "float"} ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 2, "loop": true}},
    {"name": "Jab", "speed": 1.5, "clip": {"name": "jab_clip", "length": 0.6, "frameRate": 60,
      "events": [{"time": 0.3, "name": "Hit", "float": 2.5}, {"time": 0.1, "name": "Swish", "string": "fast"}],
      "curves": [{"parameter": "Attacking", "keys": [[0, 1], [0.6, 0]]}],
      "rootMotion": {"velocity": [0, 0, 1.2], "scaleX": "X"},
      "pose": [{"t": 0, "joints": {"rElbow": [10, 20, 30]}, "pelvis": [0, -0.1, 0], "root": [0, 45, 0]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Jab", "conditions": [{"parameter": "Punch"},
                                                 {"parameter": "Combo", "mode": "Greater", "threshold": 1}],
     "duration": 0.1},
    {"from": "Any State", "to": "Idle", "conditions": [{"parameter": "Guard", "mode": "False"}],
     "canTransitionToSelf": true},
    {"from": "Jab", "to": "Idle", "exitTime": 0.9, "duration": 0.2}
  ]
})";

// A parameter is found by its name, whatever buffer holds it: one buffer asked again with
// another name, or with a name the asset lacks, finds what it says now.
TEST(ControllerAssetTest, ParameterLookupFollowsTheNameNotWhereItIsKept) {
    auto a = ControllerAssets::Parse(kGood, "fighter.json");
    std::string asked = "Guard";
    struct Row {
        const char* name;
        int index;
    };
    // Indexes follow the order in the file: X 0, Combo 1, Guard 2, Punch 3, Attacking 4. "Guart"
    // has the length of "Guard" and differs in its last letter, so a lookup that compared only the
    // buffer's address and the length would wrongly answer 2. The repeated Guard rows ask an
    // unchanged question and then return to it after other names.
    for (const Row r : {Row{"Guard", 2}, Row{"Guard", 2}, Row{"Punch", 3}, Row{"Combo", 1},
                        Row{"Guart", -1}, Row{"X", 0}, Row{"Guard", 2}}) {
        asked.assign(r.name);  // the same buffer each time (short names stay inside it)
        EXPECT_EQ(a->FindParameter(asked), r.index) << r.name;
    }
}

TEST(ControllerAssetTest, GoodFileTurnsIntoStatesTransitionsAndClipData) {
    auto a = ControllerAssets::Parse(kGood, "fighter.json");
    // The asset's name is the file name without its extension.
    EXPECT_EQ(a->name, "fighter");
    ASSERT_EQ(a->parameters.size(), 5u);
    EXPECT_EQ(a->parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(a->parameters[1].defaultInt, 3);
    EXPECT_TRUE(a->parameters[2].defaultBool);
    EXPECT_EQ(a->parameters[3].type, ParameterType::Trigger);
    // defaultState is kept as an index into states, hence the cast.
    EXPECT_EQ(a->states[static_cast<size_t>(a->defaultState)].name, "Idle");

    const StateDef& jab = a->states[1];
    EXPECT_EQ(jab.speed, 1.5f);
    EXPECT_EQ(jab.clip.name, "jab_clip");
    EXPECT_EQ(a->states[0].clip.name, "Idle");  // clip name defaults to the state's
    EXPECT_EQ(jab.clip.frameRate, 60.0f);
    ASSERT_EQ(jab.clip.events.size(), 2u);
    // The file writes Hit (0.3) before Swish (0.1), so index 0 here is the second one written.
    EXPECT_EQ(jab.clip.events[0].event.name, "Swish");  // sorted by time
    EXPECT_EQ(jab.clip.events[0].event.stringParameter, "fast");
    EXPECT_EQ(jab.clip.events[1].event.floatParameter, 2.5f);
    ASSERT_EQ(jab.clip.curves.size(), 1u);
    // Curves refer to their parameter by index; Attacking is the fifth parameter, so 4.
    EXPECT_EQ(jab.clip.curves[0].parameterIndex, 4);
    // The keys are (0, 1) and (0.6, 0). At 0.3 the curve is halfway between them, so 0.5; at 5.0,
    // past the last key, it holds that key's value, 0.
    EXPECT_FLOAT_EQ(jab.clip.curves[0].Sample(0.3f), 0.5f);
    EXPECT_EQ(jab.clip.curves[0].Sample(5.0f), 0.0f);
    EXPECT_EQ(a->curveParameters, std::vector<int>{4});
    EXPECT_EQ(jab.clip.rootMotion.velocity, Vector3(0, 0, 1.2f));
    // One parameter index for each axis, with -1 where the file names none. Only scaleX is given,
    // and its parameter X has index 0.
    EXPECT_EQ(jab.clip.rootMotion.scaleParameter, (std::array<int, 3>{0, -1, -1}));
    ASSERT_EQ(jab.clip.pose.size(), 1u);
    EXPECT_EQ(jab.clip.pose[0].pose[Joint::RElbow], Vector3(10, 20, 30));
    // A joint the pose does not mention stays at zero.
    EXPECT_EQ(jab.clip.pose[0].pose[Joint::Spine], Vector3(0));
    EXPECT_EQ(jab.clip.pose[0].pose.rootEuler, Vector3(0, 45, 0));

    // The file has one flat list of three transitions. Loading sorts them by source: one under
    // Idle, one under Jab, and the "Any State" one in its own list.
    ASSERT_EQ(a->states[0].transitions.size(), 1u);
    const TransitionDef& t = a->states[0].transitions[0];
    EXPECT_EQ(t.to, 1);
    ASSERT_EQ(t.conditions.size(), 2u);
    // The Punch condition gives no mode, and for a trigger that becomes Set.
    EXPECT_EQ(t.conditions[0].mode, ConditionMode::Set);
    EXPECT_EQ(t.conditions[1].mode, ConditionMode::Greater);
    // Having no exitTime in the file is recorded in its own flag, so an exit time of 0 need not
    // stand for "none".
    EXPECT_FALSE(t.hasExitTime);
    ASSERT_EQ(a->anyStateTransitions.size(), 1u);
    EXPECT_TRUE(a->anyStateTransitions[0].canTransitionToSelf);
    ASSERT_EQ(a->states[1].transitions.size(), 1u);
    EXPECT_TRUE(a->states[1].transitions[0].hasExitTime);
    EXPECT_EQ(a->states[1].transitions[0].exitTime, 0.9f);
}

// One broken file and the start of the message it must cause. The label also becomes the test's
// name, so it has to be unique and hold only letters, digits and underscores.
struct BadCase {
    const char* label;
    std::string text;
    const char* message;  // expected after "bad.json: "
};

// Replaces the first occurrence of `from` in the good file.
std::string Edit(const std::string& from, const std::string& to) {
    // Works on a copy, so the cases stay independent of each other. Since only the first match
    // changes, `from` must be long enough to hit the right place: `"length": 2` is Idle's clip and
    // `"length": 0.6` is Jab's.
    std::string s = kGood;
    const auto pos = s.find(from);
    // Without this check a stale search text would return the good file unchanged, and the case
    // would fail as "accepted" without saying why.
    if (pos == std::string::npos)
        ADD_FAILURE() << "fixture text lacks " << from;
    else
        s.replace(pos, from.size(), to);
    return s;
}

std::string CutBefore(const std::string& marker) {
    std::string s = kGood;
    // The marker itself is dropped. If it is not found, find returns npos and substr keeps the
    // whole text, so the file would parse and the case would fail as accepted.
    return s.substr(0, s.find(marker));
}

class ControllerAssetRejectTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ControllerAssetRejectTest, BrokenFileIsRejectedNamingFileAndField) {
    const BadCase& c = GetParam();
    try {
        ControllerAssets::Parse(c.text, "bad.json");
        // FAIL records the failure and returns from the test body; under the default settings it
        // does not throw, so the handler below does not see it.
        FAIL() << "accepted: " << c.label;
    } catch (const std::runtime_error& e) {
        // Only the start is compared, so a row may leave out the tail of a message, as
        // EventBeforeStart does with the clip's range.
        EXPECT_THAT(e.what(), StartsWith(std::string("bad.json: ") + c.message));
    }
}

// Positions in the messages count from 0 in the order of the file, not of the loaded asset:
// events[0] is Hit even though sorting puts Swish first. Most rows change one place in the good
// file, so the fault to be named is known. The number rows sit at different limits: 1e300 fits a
// double but not a float, 1e400 does not fit a double and is refused by the JSON reader itself,
// and 2147483648 is one more than a 32-bit int holds.
INSTANTIATE_TEST_SUITE_P(
    ControllerAsset, ControllerAssetRejectTest,
    ::testing::Values(
        BadCase{"Empty", "", "(top level): malformed JSON"},
        BadCase{"TruncatedInClip", CutBefore("\"frameRate\": 60"),
                "states[1].clip: malformed JSON"},
        BadCase{"TruncatedInEvents", CutBefore("{\"time\": 0.1"),
                "states[1].clip.events[1]: malformed JSON"},
        BadCase{"TrailingComma", Edit("\"loop\": true}}", "\"loop\": true,}}"),
                "states[0].clip: malformed JSON"},
        BadCase{"NotAnObject", "[1, 2]", "(top level): expected an object"},
        BadCase{"MissingStates", R"({"defaultState": "Idle"})", "states: missing required field"},
        BadCase{"NoStates", R"({"defaultState": "Idle", "states": []})",
                "states: at least one state is required"},
        BadCase{"MissingLength", Edit("\"length\": 2, ", ""),
                "states[0].clip.length: missing required field"},
        BadCase{"LengthText", Edit("\"length\": 2", "\"length\": \"2\""),
                "states[0].clip.length: expected a number"},
        BadCase{"NegativeLength", Edit("\"length\": 0.6", "\"length\": -1"),
                "states[1].clip.length: must be greater than 0"},
        BadCase{"BadDefaultState", Edit("\"defaultState\": \"Idle\"", "\"defaultState\": \"Idel\""),
                "defaultState: unknown state 'Idel'"},
        BadCase{"DefaultStateNumber", Edit("\"defaultState\": \"Idle\"", "\"defaultState\": 0"),
                "defaultState: expected a string"},
        BadCase{"UnknownTarget", Edit("\"to\": \"Jab\"", "\"to\": \"Jabb\""),
                "transitions[0].to: unknown state 'Jabb'"},
        BadCase{"UnknownSource", Edit("\"from\": \"Jab\"", "\"from\": \"jab\""),
                "transitions[2].from: unknown state 'jab'"},
        BadCase{"UnknownConditionParameter",
                Edit("{\"parameter\": \"Punch\"}", "{\"parameter\": \"Kick\"}"),
                "transitions[0].conditions[0].parameter: unknown parameter 'Kick'"},
        BadCase{"ModeForWrongType", Edit("\"mode\": \"False\"", "\"mode\": \"Greater\""),
                "transitions[1].conditions[0].mode: mode 'Greater' does not apply"},
        BadCase{"MissingThreshold", Edit(", \"threshold\": 1", ""),
                "transitions[0].conditions[1].threshold: missing required field"},
        BadCase{"UnknownCurveParameter",
                Edit("{\"parameter\": \"Attacking\"", "{\"parameter\": \"Atacking\""),
                "states[1].clip.curves[0].parameter: unknown parameter 'Atacking'"},
        BadCase{"CurveOnNonFloat",
                Edit("{\"parameter\": \"Attacking\"", "{\"parameter\": \"Combo\""),
                "states[1].clip.curves[0].parameter: parameter 'Combo' is int"},
        BadCase{"UnknownScaleParameter", Edit("\"scaleX\": \"X\"", "\"scaleX\": \"Y\""),
                "states[1].clip.rootMotion.scaleX: unknown parameter 'Y'"},
        BadCase{"EventAfterEnd", Edit("{\"time\": 0.3", "{\"time\": 0.7"),
                "states[1].clip.events[0].time: 0.7 is outside the clip (0..0.6)"},
        BadCase{"EventBeforeStart", Edit("{\"time\": 0.3", "{\"time\": -0.1"),
                "states[1].clip.events[0].time: -0.1 is outside the clip"},
        BadCase{"EventTwoArguments", Edit("\"float\": 2.5", "\"float\": 2.5, \"int\": 1"),
                "states[1].clip.events[0]: at most one of int, float and string"},
        BadCase{"EventNameMissing", Edit("\"name\": \"Hit\", ", ""),
                "states[1].clip.events[0].name: missing required field"},
        BadCase{"UnknownJoint", Edit("\"rElbow\"", "\"rElbo\""),
                "states[1].clip.pose[0].joints.rElbo: unknown joint 'rElbo'"},
        // Of several faults the first in name order is named, wherever each is written.
        BadCase{"TwoUnknownJoints",
                Edit("{\"rElbow\": [10, 20, 30]}", "{\"zz\": [1, 2, 3], \"aa\": [1, 2, 3]}"),
                "states[1].clip.pose[0].joints.aa: unknown joint 'aa'"},
        BadCase{"UnknownJointAfterABrokenOne",
                Edit("{\"rElbow\": [10, 20, 30]}", "{\"spine\": [1], \"aa\": [1, 2, 3]}"),
                "states[1].clip.pose[0].joints.aa: unknown joint 'aa'"},
        BadCase{"ShortVector", Edit("[10, 20, 30]", "[10, 20]"),
                "states[1].clip.pose[0].joints.rElbow: expected an array of 3 numbers"},
        BadCase{"CurveKeyTimeNotANumber", Edit("[0.6, 0]", "[\"late\", 0]"),
                "states[1].clip.curves[0].keys[1][0]: expected a number"},
        BadCase{"CurveKeyNotAPair", Edit("[0.6, 0]", "[0.6]"),
                "states[1].clip.curves[0].keys[1]: expected [time, value]"},
        BadCase{"JointAngleNotANumber", Edit("[10, 20, 30]", "[10, 20, null]"),
                "states[1].clip.pose[0].joints.rElbow[2]: expected a number"},
        BadCase{"PoseTimeOutside", Edit("{\"t\": 0,", "{\"t\": 1.5,"),
                "states[1].clip.pose[0].t: 1.5 is outside 0..1"},
        BadCase{"UnknownParameterType", Edit("\"type\": \"int\"", "\"type\": \"integer\""),
                "parameters[1].type: unknown type 'integer'"},
        BadCase{"DuplicateState", Edit("{\"name\": \"Jab\"", "{\"name\": \"Idle\""),
                "states[1].name: duplicate state 'Idle'"},
        BadCase{"TransitionWithoutCause", Edit("\"exitTime\": 0.9, ", ""),
                "transitions[2]: a transition needs conditions or an exit time"},
        BadCase{"LoopNotBool", Edit("\"loop\": true", "\"loop\": 1"),
                "states[0].clip.loop: expected true or false"},
        // Numbers beyond what a float holds, or beyond what the game can play.
        BadCase{"LengthBeyondFloat", Edit("\"length\": 0.6", "\"length\": 1e300"),
                "states[1].clip.length: 1e+300 is out of range"},
        BadCase{"LengthBeyondDouble", Edit("\"length\": 0.6", "\"length\": 1e400"),
                "states[1].clip.length: malformed JSON (parse error at line 10, column 74: Number "
                "too big"},
        BadCase{"LengthOfDays", Edit("\"length\": 0.6", "\"length\": 100000"),
                "states[1].clip.length: must be at most 3600 seconds"},
        BadCase{"NegativeBeyondFloat", Edit("\"default\": 0.5", "\"default\": -3.5e38"),
                "parameters[0].default: -3.5e+38 is out of range"},
        BadCase{"ExitTimeBeyondFloat", Edit("\"exitTime\": 0.9", "\"exitTime\": 1e39"),
                "transitions[2].exitTime: 1e+39 is out of range"},
        BadCase{"VelocityBeyondFloat", Edit("[0, 0, 1.2]", "[0, 0, 1e39]"),
                "states[1].clip.rootMotion.velocity[2]: 1e+39 is out of range"},
        BadCase{"EventTimeBeyondFloat", Edit("{\"time\": 0.3", "{\"time\": 1e39"),
                "states[1].clip.events[0].time: 1e+39 is out of range"},
        BadCase{"DurationOfDays", Edit("\"duration\": 0.2", "\"duration\": 1e9"),
                "transitions[2].duration: must be at most 3600 seconds"},
        BadCase{"SpeedBeyondPlay", Edit("\"speed\": 1.5", "\"speed\": 1e30"),
                "states[1].speed: must be at most 100"},
        BadCase{"IntegerBeyondSigned", Edit("\"default\": 3", "\"default\": 18446744073709551615"),
                "parameters[1].default: integer out of range"},
        BadCase{"IntegerBeyondInt", Edit("\"default\": 3", "\"default\": 2147483648"),
                "parameters[1].default: integer out of range"}),
    [](const auto& info) { return info.param.label; });

// A joint written twice counts once, with its last value, even where an earlier one is broken.
TEST(ControllerAssetTest, JointWrittenTwiceKeepsItsLastValue) {
    // The spine entry stands between the two rElbow entries, so the cases also show that dropping
    // the earlier value leaves its neighbour alone.
    const struct {
        const char* name;
        const char* joints;
    } cases[] = {
        {"both good", R"({"rElbow": [1, 2, 3], "spine": [4, 5, 6], "rElbow": [10, 20, 30]})"},
        {"the first broken", R"({"rElbow": [1], "spine": [4, 5, 6], "rElbow": [10, 20, 30]})"},
        {"the first not a list", R"({"rElbow": "x", "spine": [4, 5, 6], "rElbow": [10, 20, 30]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces belong to the search text, so the whole joints object is swapped for the one
        // in the case.
        const auto a =
            ControllerAssets::Parse(Edit(R"({"rElbow": [10, 20, 30]})", c.joints), "twice.json");
        const Pose& pose = a->states[1].clip.pose[0].pose;
        EXPECT_EQ(pose[Joint::RElbow], Vector3(10, 20, 30));
        EXPECT_EQ(pose[Joint::Spine], Vector3(4, 5, 6));
        // No case writes this joint, so a value here would mean that one had landed in the wrong
        // slot.
        EXPECT_EQ(pose[Joint::LElbow], Vector3(0));
    }
}

TEST(ControllerAssetTest, ErrorMessagesStayShortWhateverTheFileHolds) {
    // Three ways a message could grow with its input: very deep nesting, which could also exhaust
    // the stack of a recursive reader, a million-letter state name that the message would quote,
    // and a million-digit number ending in a stray letter.
    const std::string deep(200'000, '[');
    const std::string longName(1'000'000, 'x');
    const std::string longJunk = "{\"states\": [" + std::string(1'000'000, '7') + "x";
    for (const std::string& text :
         {deep, Edit("\"defaultState\": \"Idle\"", "\"defaultState\": \"" + longName + "\""),
          longJunk}) {
        try {
            ControllerAssets::Parse(text, "bad.json");
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_THAT(message, StartsWith("bad.json: "));
            // The limit covers the whole message, file name and field included. On failure only
            // the first 200 characters are printed, to keep the test log readable.
            EXPECT_LE(message.size(), 400u) << message.substr(0, 200);
        }
    }
}

// Gives each test its own empty controller folder. The directory and the cache are static and
// shared with the other tests, so both are put back afterwards.
class ControllerAssetFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ControllerAssets::directory;
        // The process id and the test name keep runs that happen at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tb-controllers-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        ControllerAssets::directory = dir_.string();
        // Must follow the change of directory: a controller cached from another folder could
        // otherwise answer for a file of the same name written here.
        ControllerAssets::ClearCache();
    }
    void TearDown() override {
        ControllerAssets::directory = saved_;
        // Drops what was loaded from the temporary folder, so later tests read from the restored
        // directory.
        ControllerAssets::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so a Get or LoadAll right after it sees the full text.
        std::ofstream(dir_ / name) << text;
    }
    std::string saved_;
    std::filesystem::path dir_;
};

TEST_F(ControllerAssetFilesTest, GetLoadsOnceAndMissingFileIsNamed) {
    Write("fighter.json", kGood);
    auto first = ControllerAssets::Get("fighter");
    // The name with and without ".json" leads to the same cached asset, not to a second equal
    // copy.
    EXPECT_EQ(first, ControllerAssets::Get("fighter.json"));
    EXPECT_EQ(first->fileName, "fighter.json");
    try {
        ControllerAssets::Get("ghost");
        FAIL() << "missing file accepted";
    } catch (const std::runtime_error& e) {
        // The message names the file that was looked for, with the extension added, not the name
        // as it was asked.
        EXPECT_THAT(e.what(), StartsWith("ghost.json: cannot open"));
    }
}

TEST_F(ControllerAssetFilesTest, LoadAllReportsEachBrokenFileAndKeepsTheGoodOnes) {
    Write("a_good.json", kGood);
    // Leaves the top-level object unclosed, so this file fails as JSON, while the next one is
    // valid JSON that names a state it lacks. Both kinds of fault have to be reported in one run.
    Write("b_truncated.json", CutBefore("\"transitions\""));
    Write("c_bad_default.json", Edit("\"defaultState\": \"Idle\"", "\"defaultState\": \"Nope\""));
    // Not a .json file, so it must add no error; the count of 2 below depends on that.
    Write("notes.txt", "not a controller");
    const auto errors = ControllerAssets::LoadAll();
    ASSERT_EQ(errors.size(), 2u);
    // The errors come in file name order, b before c, so they can be checked by index.
    EXPECT_THAT(errors[0], StartsWith("b_truncated.json: "));
    EXPECT_THAT(errors[0], HasSubstr("malformed JSON"));
    EXPECT_THAT(errors[1], StartsWith("c_bad_default.json: defaultState: unknown state 'Nope'"));
    // The good file can still be fetched after its neighbours failed.
    EXPECT_EQ(ControllerAssets::Get("a_good")->states.size(), 2u);
}

TEST_F(ControllerAssetFilesTest, LoadAllOfAMissingFolderIsAnErrorNotACrash) {
    // This folder is never created. TearDown still removes dir_ and restores the saved directory.
    ControllerAssets::directory = (dir_ / "absent").string();
    const auto errors = ControllerAssets::LoadAll();
    // The missing folder is returned as one entry in the list; an exception leaving LoadAll would
    // fail the test.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("absent"));
}

// Uses no fixture, so the directory is the one the program starts with, and the test needs the
// shipped files to be reachable from there.
TEST(ControllerAssetShippedTest, EveryShippedControllerLoads) {
    // Clears the cache first, so the files are read again instead of being answered from earlier
    // loads.
    ControllerAssets::ClearCache();
    // Comparing with an empty list, rather than testing for emptiness, prints the messages of the
    // broken files when this fails.
    EXPECT_EQ(ControllerAssets::LoadAll(), std::vector<std::string>{});
    // Asks for one known controller, so a folder that holds no controllers cannot pass just by
    // giving no errors.
    EXPECT_NE(ControllerAssets::Get("example"), nullptr);
}

}  // namespace
}  // namespace tb::test
