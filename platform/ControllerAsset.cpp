/*
 * Reads animation controllers from JSON into immutable, shared ControllerAsset objects and keeps
 * them in a process-wide cache keyed by file stem. Get and LoadAll go through LoadFile to
 * ParseInto; Parse enters at ParseInto directly and leaves the cache alone. There a JsonDocument
 * is parsed and a ControllerParser walks it, with Reader checking types and FieldPath saying where
 * a fault lies. Parameters are read before states, and states before transitions, because later
 * sections turn names into indexes of earlier ones. The first fault throws, so a half-read asset
 * never gets out; LoadAll turns such exceptions into a list of messages.
 */
#include "platform/ControllerAsset.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/JsonDocument.h"
#include "platform/Log.h"

#ifndef TB_ASSET_DIR
// A build may define this itself, but it must be a string literal: the initializer of `directory`
// joins it to "/controllers" by literal concatenation. The fallback is a relative path, so it
// resolves against the working directory.
#define TB_ASSET_DIR "assets"
#endif

namespace tb {

// Returns string literals, so the result never expires and can be appended straight into error
// messages. The "?" is reached only by a value outside the four enumerators.
const char* ParameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Read afresh by LoadAll and by each Get that misses the cache. Cache entries are keyed by stem
// alone, so after changing this, a name already loaded still gives the asset from the old
// directory until ClearCache or LoadAll replaces it.
std::string ControllerAssets::directory = TB_ASSET_DIR "/controllers";

namespace {

using Json = JsonValue;
// Not a real state: ReadStates refuses it as a name, and ReadTransitions turns it into a `from` of
// -1. Allowing a state of this name would make a transition's source ambiguous.
constexpr std::string_view kAnyState = "Any State";
// Beyond these a clip or a cross-fade would never end within a bout.
constexpr float kMaxSeconds = 3600.0f;
constexpr float kMaxStateSpeed = 100.0f;

// Keeps the head and the tail of a long text: a file nested a million deep, or a name a
// megabyte long, still makes a line one can read.
std::string Shorten(const std::string& text, size_t max) {
    // `max` must be at least the 5 bytes of the gap, or the unsigned subtraction below wraps. For
    // max 80, head is 75 / 2 = 37 and tail is 80 - 5 - 37 = 38, so the result is exactly 80 bytes;
    // the odd byte goes to the tail.
    if (text.size() <= max) return text;
    constexpr std::string_view kGap = " ... ";
    const size_t head = (max - kGap.size()) / 2;
    const size_t tail = max - kGap.size() - head;
    return text.substr(0, head) + std::string(kGap) + text.substr(text.size() - tail);
}

// Each part is cut on its own, so a very long path cannot crowd out the reason. With the two
// separators a message is at most 80 + 120 + 180 + 4 = 384 bytes.
std::runtime_error AssetError(const std::string& file, const std::string& path,
                              const std::string& what) {
    return std::runtime_error(Shorten(file, 80) + ": " + Shorten(path, 120) + ": " +
                              Shorten(what, 180));
}

// Default stream formatting gives up to six significant digits without trailing zeros, so a limit
// prints as "3600" where std::to_string would print "3600.000000".
std::string FormatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// --- Typed reading with field paths -----------------------------------------------------------

// Where a value sits in the document ("states[2].clip.length"), kept as a chain of parent links
// and spelled out only when an error names it: a clean file builds no path text at all. A path
// points at its parent, so it must not outlive it; extending a temporary is refused.
class FieldPath {
  public:
    FieldPath() = default;  // the document itself
    // The key is held as a view, not copied, so its characters must outlive the path as well.
    // Callers pass literals or names that live in the document.
    FieldPath Field(std::string_view key) const& { return FieldPath(this, key, 0); }
    FieldPath Item(size_t index) const& { return FieldPath(this, {}, index); }
    FieldPath Field(std::string_view) const&& = delete;
    FieldPath Item(size_t) const&& = delete;

    // The root adds no text, so an empty result means the path is the document itself.
    std::string Text() const {
        std::string out;
        Append(out);
        return out.empty() ? "(top level)" : out;
    }

  private:
    FieldPath(const FieldPath* parent, std::string_view key, size_t index)
        : parent_(parent), key_(key), index_(index) {}
    // Recurses to the root first, so the parts come out from the outside in. For states[2].clip
    // the root adds nothing, "states" gets no dot because the text is still empty, then "[2]"
    // follows, then ".clip".
    void Append(std::string& out) const {
        if (!parent_) return;
        parent_->Append(out);
        // Tests the pointer, not the length: Item passes a default string_view, whose pointer is
        // null, while a zero-length member name can still have a pointer and must not be printed
        // as an index.
        if (key_.data() == nullptr) {
            out += "[" + std::to_string(index_) + "]";
        } else {
            if (!out.empty()) out += ".";
            out += key_;
        }
    }
    const FieldPath* parent_ = nullptr;
    std::string_view key_;  // null for an array item
    size_t index_ = 0;
};

// Checks a value's JSON type before converting it and throws on a mismatch, so a call that returns
// has a usable value. It keeps nothing but the file name for messages; the caller supplies the
// path each time.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const FieldPath& path, const std::string& what) const {
        throw AssetError(file_, path.Text(), what);
    }

    // `path` is that of the enclosing object; the error names the absent member under it. The
    // reference returned points into the document and lives no longer than that does.
    const Json& Require(const Json& obj, const FieldPath& path, std::string_view key) const {
        auto it = obj.Find(key);
        if (!it) Fail(path.Field(key), "missing required field");
        return *it;
    }
    const Json* Optional(const Json& obj, std::string_view key) const { return obj.Find(key); }

    const Json& Object(const Json& v, const FieldPath& path) const {
        if (!v.IsObject()) Fail(path, "expected an object");
        return v;
    }
    const Json& Array(const Json& v, const FieldPath& path) const {
        if (!v.IsArray()) Fail(path, "expected an array");
        return v;
    }
    std::string String(const Json& v, const FieldPath& path) const {
        if (!v.IsString()) Fail(path, "expected a string");
        return std::string(v.Text());
    }
    float Number(const Json& v, const FieldPath& path) const {
        if (!v.IsNumber()) Fail(path, "expected a number");
        // Converting a double beyond the float range is undefined, and infinity passes every
        // later check.
        const double d = v.Double();
        // The finiteness test is needed beside the magnitude test, because NaN compares false with
        // everything and would slip past the second one. Later range checks rely on this and can
        // use plain comparisons.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            Fail(path, FormatNumber(d) + " is out of range");
        return static_cast<float>(d);
    }
    int Integer(const Json& v, const FieldPath& path) const {
        if (!v.IsInteger()) Fail(path, "expected an integer");
        // A value held as unsigned is compared in its own wide type before any narrowing:
        // 3000000000 is above 2147483647 and is refused rather than wrapping to a negative int.
        if (v.IsUnsigned()) {
            if (v.Uint() > static_cast<unsigned long long>(INT32_MAX))
                Fail(path, "integer out of range");
            return static_cast<int>(v.Uint());
        }
        const auto n = v.Int();
        if (n < INT32_MIN || n > INT32_MAX) Fail(path, "integer out of range");
        return static_cast<int>(n);
    }
    bool Bool(const Json& v, const FieldPath& path) const {
        if (!v.IsBool()) Fail(path, "expected true or false");
        return v.Bool();
    }
    // The length is checked first, so indexing stays within the array. A bad element is reported
    // by its own position, such as velocity[1], not as a fault of the whole vector.
    Vector3 Vec3(const Json& v, const FieldPath& path) const {
        if (!v.IsArray() || v.Size() != 3) Fail(path, "expected an array of 3 numbers");
        Vector3 out;
        for (int i = 0; i < 3; ++i)
            out[i] = Number(v[static_cast<size_t>(i)], path.Item(i));
        return out;
    }

    std::string RequireString(const Json& obj, const FieldPath& path, std::string_view key) const {
        return String(Require(obj, path, key), path.Field(key));
    }
    float RequireNumber(const Json& obj, const FieldPath& path, std::string_view key) const {
        return Number(Require(obj, path, key), path.Field(key));
    }
    // The fallback applies only when the member is absent. One that is present with the wrong type
    // still fails, so a mistyped value is not silently replaced by the default.
    float OptNumber(const Json& obj, const FieldPath& path, std::string_view key,
                    float fallback) const {
        const Json* v = Optional(obj, key);
        return v ? Number(*v, path.Field(key)) : fallback;
    }
    bool OptBool(const Json& obj, const FieldPath& path, std::string_view key,
                 bool fallback) const {
        const Json* v = Optional(obj, key);
        return v ? Bool(*v, path.Field(key)) : fallback;
    }

  private:
    std::string file_;
};

// --- The controller document ------------------------------------------------------------------

class ControllerParser {
  public:
    // `doc` is kept by reference and must outlive the parser. The reader takes its copy of the
    // file name in the initializer list, before the body moves the string away. From
    // "a/Hero.json", fileName stays whole, while name loses the extension and then everything up
    // to the last slash, leaving "Hero".
    ControllerParser(const Json& doc, std::string fileName) : doc_(doc), r_(fileName) {
        asset_.fileName = std::move(fileName);
        asset_.name = asset_.fileName;
        if (asset_.name.ends_with(".json")) asset_.name.resize(asset_.name.size() - 5);
        if (auto slash = asset_.name.find_last_of('/'); slash != std::string::npos)
            asset_.name.erase(0, slash + 1);
    }

    // Call once per parser: the finished asset is moved out at the end. The default state can be
    // looked up only after ReadStates, and ReadTransitions files each transition into a state that
    // must already exist.
    ControllerAsset Run() {
        r_.Object(doc_, root_);
        ReadParameters();
        ReadStates();
        const std::string def = r_.RequireString(doc_, root_, "defaultState");
        asset_.defaultState = asset_.FindState(def);
        if (asset_.defaultState < 0)
            r_.Fail(root_.Field("defaultState"), "unknown state '" + def + "'");
        ReadTransitions();
        return std::move(asset_);
    }

  private:
    // A missing list is allowed and leaves the controller without parameters. A parameter's
    // position here is the index that curves, root motion and conditions store, so the list must
    // not be reordered afterwards.
    void ReadParameters() {
        const Json* list = r_.Optional(doc_, "parameters");
        if (!list) return;
        const FieldPath listPath = root_.Field("parameters");
        r_.Array(*list, listPath);
        asset_.parameters.reserve(list->Size());
        for (size_t i = 0; i < list->Size(); ++i) {
            const FieldPath path = listPath.Item(i);
            const Json& p = r_.Object((*list)[i], path);
            ParameterDef def;
            def.name = r_.RequireString(p, path, "name");
            if (def.name.empty()) r_.Fail(path.Field("name"), "must not be empty");
            // The new entry is not in the list yet, so a hit can only be an earlier one, and the
            // error points at the second of the two.
            if (asset_.FindParameter(def.name) >= 0)
                r_.Fail(path.Field("name"), "duplicate parameter '" + def.name + "'");
            const std::string type = r_.RequireString(p, path, "type");
            const Json* dv = r_.Optional(p, "default");
            const FieldPath dpath = path.Field("default");
            if (type == "float") {
                def.type = ParameterType::Float;
                if (dv) def.defaultFloat = r_.Number(*dv, dpath);
            } else if (type == "int") {
                def.type = ParameterType::Int;
                if (dv) def.defaultInt = r_.Integer(*dv, dpath);
            } else if (type == "bool") {
                def.type = ParameterType::Bool;
                if (dv) def.defaultBool = r_.Bool(*dv, dpath);
            } else if (type == "trigger") {
                def.type = ParameterType::Trigger;
                if (dv) r_.Fail(dpath, "a trigger has no default");
            } else {
                r_.Fail(path.Field("type"),
                        "unknown type '" + type + "' (expected float, int, bool or trigger)");
            }
            asset_.parameters.push_back(std::move(def));
        }
    }

    // Turns a parameter name into its index. It searches the list ReadParameters has filled, so it
    // must not be called before that has finished.
    int RequireParameter(const Json& obj, const FieldPath& path, std::string_view key) {
        const std::string name = r_.RequireString(obj, path, key);
        const int index = asset_.FindParameter(name);
        if (index < 0) r_.Fail(path.Field(key), "unknown parameter '" + name + "'");
        return index;
    }

    // Used for curve targets and root motion scales, which work on float parameters only. The
    // check here spares later code from testing the type behind the stored index.
    int RequireFloatParameter(const Json& obj, const FieldPath& path, std::string_view key) {
        const int index = RequireParameter(obj, path, key);
        const ParameterDef& p = asset_.parameters[static_cast<size_t>(index)];
        if (p.type != ParameterType::Float)
            r_.Fail(path.Field(key), "parameter '" + p.name + "' is " + ParameterTypeName(p.type) +
                                         ", expected float");
        return index;
    }

    // The position of a state in the list is the index that defaultState and transitions refer to.
    // Each state is completed, clip included, before it is appended, so the duplicate check sees
    // only the states before it.
    void ReadStates() {
        const FieldPath listPath = root_.Field("states");
        const Json& list = r_.Array(r_.Require(doc_, root_, "states"), listPath);
        if (list.Empty()) r_.Fail(listPath, "at least one state is required");
        asset_.states.reserve(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) {
            const FieldPath path = listPath.Item(i);
            const Json& s = r_.Object(list[i], path);
            StateDef state;
            state.name = r_.RequireString(s, path, "name");
            if (state.name.empty()) r_.Fail(path.Field("name"), "must not be empty");
            if (state.name == kAnyState) r_.Fail(path.Field("name"), "'Any State' is reserved");
            if (asset_.FindState(state.name) >= 0)
                r_.Fail(path.Field("name"), "duplicate state '" + state.name + "'");
            state.speed = r_.OptNumber(s, path, "speed", 1.0f);
            // Zero passes, and so does exactly 100. NaN needs no test of its own because Number
            // has already refused it.
            if (state.speed < 0.0f) r_.Fail(path.Field("speed"), "must not be negative");
            if (state.speed > kMaxStateSpeed)
                r_.Fail(path.Field("speed"), "must be at most " + FormatNumber(kMaxStateSpeed));
            ReadClip(r_.Require(s, path, "clip"), path.Field("clip"), state);
            asset_.states.push_back(std::move(state));
        }
    }

    // The state's name must already be set, since a clip without a name takes it. Length has to be
    // read and checked before events and curves, because both test their times against it.
    void ReadClip(const Json& c, const FieldPath& path, StateDef& state) {
        r_.Object(c, path);
        ClipData& clip = state.clip;
        const Json* name = r_.Optional(c, "name");
        clip.name = name ? r_.String(*name, path.Field("name")) : state.name;
        clip.length = r_.RequireNumber(c, path, "length");
        if (!(clip.length > 0.0f))
            r_.Fail(path.Field("length"),
                    "must be greater than 0 (got " + FormatNumber(clip.length) + ")");
        if (clip.length > kMaxSeconds)
            r_.Fail(path.Field("length"),
                    "must be at most " + FormatNumber(kMaxSeconds) + " seconds");
        clip.frameRate = r_.OptNumber(c, path, "frameRate", 30.0f);
        if (!(clip.frameRate > 0.0f)) r_.Fail(path.Field("frameRate"), "must be greater than 0");
        clip.loop = r_.OptBool(c, path, "loop", false);
        if (const Json* e = r_.Optional(c, "events")) ReadEvents(*e, path.Field("events"), clip);
        if (const Json* cv = r_.Optional(c, "curves")) ReadCurves(*cv, path.Field("curves"), clip);
        if (const Json* rm = r_.Optional(c, "rootMotion"))
            ReadRootMotion(*rm, path.Field("rootMotion"), clip);
        if (const Json* p = r_.Optional(c, "pose")) ReadPose(*p, path.Field("pose"), clip);
    }

    // Accepts events in any order and sorts them at the end, unlike curve and pose keys, which
    // must be written in order. Both ends of the clip, 0 and its length, are valid times.
    void ReadEvents(const Json& list, const FieldPath& path, ClipData& clip) {
        r_.Array(list, path);
        clip.events.reserve(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) {
            const FieldPath ep = path.Item(i);
            const Json& e = r_.Object(list[i], ep);
            ClipEvent ev;
            ev.time = r_.RequireNumber(e, ep, "time");
            if (ev.time < 0.0f || ev.time > clip.length)
                r_.Fail(ep.Field("time"), FormatNumber(ev.time) + " is outside the clip (0.." +
                                              FormatNumber(clip.length) + ")");
            ev.event.name = r_.RequireString(e, ep, "name");
            if (ev.event.name.empty()) r_.Fail(ep.Field("name"), "must not be empty");
            // Counts the argument kinds that are present so that two in one event are refused.
            // None at all is fine and leaves the parameters at their initial values.
            int arguments = 0;
            if (const Json* v = r_.Optional(e, "int")) {
                ev.event.intParameter = r_.Integer(*v, ep.Field("int"));
                ++arguments;
            }
            if (const Json* v = r_.Optional(e, "float")) {
                ev.event.floatParameter = r_.Number(*v, ep.Field("float"));
                ++arguments;
            }
            if (const Json* v = r_.Optional(e, "string")) {
                ev.event.stringParameter = r_.String(*v, ep.Field("string"));
                ++arguments;
            }
            if (arguments > 1) r_.Fail(ep, "at most one of int, float and string");
            clip.events.push_back(std::move(ev));
        }
        // The sort is stable so that events at the same time keep their file order: A at 0.5, B at
        // 0.2 and C at 0.5 become B, A, C. A plain sort could swap A and C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    void ReadCurves(const Json& list, const FieldPath& path, ClipData& clip) {
        r_.Array(list, path);
        clip.curves.reserve(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) {
            const FieldPath cp = path.Item(i);
            const Json& c = r_.Object(list[i], cp);
            ClipCurve curve;
            curve.parameterIndex = RequireFloatParameter(c, cp, "parameter");
            curve.parameter = asset_.parameters[static_cast<size_t>(curve.parameterIndex)].name;
            // One curve per parameter within a clip, as two would compete for the same value.
            // Clips of other states may drive the same parameter.
            for (const ClipCurve& other : clip.curves)
                if (other.parameterIndex == curve.parameterIndex)
                    r_.Fail(cp.Field("parameter"),
                            "parameter '" + curve.parameter + "' already has a curve here");
            const FieldPath kp = cp.Field("keys");
            const Json& keys = r_.Array(r_.Require(c, cp, "keys"), kp);
            if (keys.Empty()) r_.Fail(kp, "at least one key is required");
            curve.keys.reserve(keys.Size());
            for (size_t k = 0; k < keys.Size(); ++k) {
                const FieldPath key = kp.Item(k);
                if (!keys[k].IsArray() || keys[k].Size() != 2)
                    r_.Fail(key, "expected [time, value]");
                const float t = r_.Number(keys[k][0], key.Item(0));
                const float v = r_.Number(keys[k][1], key.Item(1));
                if (t < 0.0f || t > clip.length)
                    r_.Fail(key.Item(0), FormatNumber(t) + " is outside the clip (0.." +
                                             FormatNumber(clip.length) + ")");
                // Only a step backwards is refused. Two keys may share a time, which makes the
                // value jump there; ClipCurve::Sample depends on this order and allows for the
                // equal times.
                if (!curve.keys.empty() && t < curve.keys.back().x)
                    r_.Fail(key.Item(0), "keys must be in ascending time order");
                curve.keys.emplace_back(t, v);
            }
            clip.curves.push_back(std::move(curve));
            // curveParameters gathers the indexes driven by a curve in any clip of the controller,
            // each once and in the order first met. The index is read from the stored curve
            // because the local one has been moved from.
            const int param = clip.curves.back().parameterIndex;
            if (std::find(asset_.curveParameters.begin(), asset_.curveParameters.end(), param) ==
                asset_.curveParameters.end())
                asset_.curveParameters.push_back(param);
        }
    }

    void ReadRootMotion(const Json& rm, const FieldPath& path, ClipData& clip) {
        r_.Object(rm, path);
        clip.rootMotion.velocity =
            r_.Vec3(r_.Require(rm, path, "velocity"), path.Field("velocity"));
        static constexpr std::string_view kScale[3] = {"scaleX", "scaleY", "scaleZ"};
        // Each axis is optional on its own. One that is not given keeps the initial value of its
        // scaleParameter entry.
        for (int axis = 0; axis < 3; ++axis)
            if (r_.Optional(rm, kScale[axis]))
                clip.rootMotion.scaleParameter[static_cast<size_t>(axis)] =
                    RequireFloatParameter(rm, path, kScale[axis]);
    }

    // A pose key's joints, a joint written twice counting once with its last value. A clean
    // list (every shipped one) is read as written; one with a fault is read again in name
    // order, so that a file with several faults names the same one on every machine. A
    // document's values lie in the order they are written, so their addresses order a name's
    // repeats (a plain sort, no buffer). Both readings give a clean list the same pose.
    void ReadJoints(const Json& joints, const FieldPath& jp, Pose& pose) {
        // The quick reading writes straight into the pose. An unknown name breaks out and a bad
        // vector throws; either way the second reading decides. The exception is dropped on
        // purpose: if a joint is written twice and only the first value is malformed, the second
        // reading skips that one and the file is accepted.
        try {
            bool known = true;
            for (const Json* m : joints.Children()) {
                Joint j;
                if (!(known = JointFromName(m->Key(), j))) break;
                pose[j] = r_.Vec3(*m, jp.Field(m->Key()));
            }
            if (known) return;
        } catch (const std::runtime_error&) {
        }
        std::vector<const Json*>& members = members_;
        members.assign(joints.Children().begin(), joints.Children().end());
        // Sorting by name and then by address puts the last-written repeat at the end of its
        // group. std::less is used because the built-in < gives no guaranteed order for unrelated
        // pointers.
        std::sort(members.begin(), members.end(), [](const Json* a, const Json* b) {
            const int order = a->Key().compare(b->Key());
            return order != 0 ? order < 0 : std::less<const Json*>()(a, b);
        });
        for (size_t m = 0; m < members.size(); ++m) {
            const std::string_view name = members[m]->Key();
            // Skips a member while the next has the same name, so only the last of a group is
            // read. For A, A, B the first A is passed over, then the second A and B are stored
            // over whatever the quick reading left.
            if (m + 1 < members.size() && members[m + 1]->Key() == name) continue;
            Joint j;
            if (!JointFromName(name, j))
                r_.Fail(jp.Field(name), "unknown joint '" + std::string(name) + "'");
            pose[j] = r_.Vec3(*members[m], jp.Field(name));
        }
    }

    // Pose times run from 0 to 1, not in seconds as events and curve keys do. Each key starts from
    // a fresh PoseKey, so joints, pelvis or root left out take their initial values and are not
    // carried over from the key before. Equal times are allowed.
    void ReadPose(const Json& list, const FieldPath& path, ClipData& clip) {
        r_.Array(list, path);
        clip.pose.reserve(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) {
            const FieldPath pp = path.Item(i);
            const Json& k = r_.Object(list[i], pp);
            PoseKey key;
            key.t = r_.RequireNumber(k, pp, "t");
            if (key.t < 0.0f || key.t > 1.0f)
                r_.Fail(pp.Field("t"), FormatNumber(key.t) + " is outside 0..1");
            if (!clip.pose.empty() && key.t < clip.pose.back().t)
                r_.Fail(pp.Field("t"), "keys must be in ascending order");
            if (const Json* joints = r_.Optional(k, "joints")) {
                const FieldPath jp = pp.Field("joints");
                r_.Object(*joints, jp);
                ReadJoints(*joints, jp, key.pose);
            }
            if (const Json* v = r_.Optional(k, "pelvis"))
                key.pose.pelvisOffset = r_.Vec3(*v, pp.Field("pelvis"));
            if (const Json* v = r_.Optional(k, "root"))
                key.pose.rootEuler = r_.Vec3(*v, pp.Field("root"));
            clip.pose.push_back(key);
        }
    }

    void ReadTransitions() {
        const Json* list = r_.Optional(doc_, "transitions");
        if (!list) return;
        const FieldPath listPath = root_.Field("transitions");
        r_.Array(*list, listPath);
        for (size_t i = 0; i < list->Size(); ++i) {
            const FieldPath path = listPath.Item(i);
            const Json& t = r_.Object((*list)[i], path);
            TransitionDef def;
            const std::string from = r_.RequireString(t, path, "from");
            // The reserved name is tested before the lookup, because FindState would also return
            // -1 for it and the transition would be reported as having an unknown state.
            if (from == kAnyState) {
                def.from = -1;
            } else {
                def.from = asset_.FindState(from);
                if (def.from < 0) r_.Fail(path.Field("from"), "unknown state '" + from + "'");
            }
            const std::string to = r_.RequireString(t, path, "to");
            def.to = asset_.FindState(to);
            if (def.to < 0) r_.Fail(path.Field("to"), "unknown state '" + to + "'");
            // A separate flag records that an exit time was given, so that 0 differs from none.
            // Values above 1 are accepted; only negative ones are refused.
            if (const Json* et = r_.Optional(t, "exitTime")) {
                def.hasExitTime = true;
                def.exitTime = r_.Number(*et, path.Field("exitTime"));
                if (def.exitTime < 0.0f) r_.Fail(path.Field("exitTime"), "must not be negative");
            }
            def.duration = r_.OptNumber(t, path, "duration", 0.0f);
            if (def.duration < 0.0f) r_.Fail(path.Field("duration"), "must not be negative");
            if (def.duration > kMaxSeconds)
                r_.Fail(path.Field("duration"),
                        "must be at most " + FormatNumber(kMaxSeconds) + " seconds");
            def.canTransitionToSelf = r_.OptBool(t, path, "canTransitionToSelf", false);
            if (const Json* conds = r_.Optional(t, "conditions"))
                ReadConditions(*conds, path.Field("conditions"), def);
            // With neither conditions nor an exit time, nothing would hold the transition back. An
            // empty conditions array counts as none, which is why the test looks at the parsed
            // list and not at the member's presence.
            if (def.conditions.empty() && !def.hasExitTime)
                r_.Fail(path, "a transition needs conditions or an exit time");
            // Transitions stay in file order within each list. ReadStates is done by now, so the
            // index found above still names the same state.
            if (def.from < 0)
                asset_.anyStateTransitions.push_back(std::move(def));
            else
                asset_.states[static_cast<size_t>(def.from)].transitions.push_back(std::move(def));
        }
    }

    // Needs the parameter's type to judge the rest of a condition: it selects the default mode,
    // the modes allowed and whether a threshold is required.
    void ReadConditions(const Json& list, const FieldPath& path, TransitionDef& def) {
        r_.Array(list, path);
        for (size_t i = 0; i < list.Size(); ++i) {
            const FieldPath cp = path.Item(i);
            const Json& c = r_.Object(list[i], cp);
            Condition cond;
            cond.parameterIndex = RequireParameter(c, cp, "parameter");
            const ParameterDef& p = asset_.parameters[static_cast<size_t>(cond.parameterIndex)];
            cond.parameter = p.name;
            const Json* modeJson = r_.Optional(c, "mode");
            const FieldPath mp = cp.Field("mode");
            std::string mode;
            // The mode may be left out only where the type suggests one: Set for a trigger, True
            // for a bool. Numbers have no natural default, so there it is an error.
            if (modeJson) {
                mode = r_.String(*modeJson, mp);
            } else if (p.type == ParameterType::Trigger) {
                mode = "Set";
            } else if (p.type == ParameterType::Bool) {
                mode = "True";
            } else {
                r_.Fail(mp, "missing required field");
            }
            bool ok = false;
            // Pairs each type with the modes that make sense for it. Floats get no Equals or
            // NotEqual, so "Equals" on a float parameter fails here while the same text on an int
            // passes.
            switch (p.type) {
                case ParameterType::Float:
                    ok = mode == "Greater" || mode == "Less";
                    break;
                case ParameterType::Int:
                    ok = mode == "Greater" || mode == "Less" || mode == "Equals" ||
                         mode == "NotEqual";
                    break;
                case ParameterType::Bool:
                    ok = mode == "True" || mode == "False";
                    break;
                case ParameterType::Trigger:
                    ok = mode == "Set";
                    break;
            }
            if (!ok)
                r_.Fail(mp, "mode '" + mode + "' does not apply to " + ParameterTypeName(p.type) +
                                " parameter '" + p.name + "'");
            // The text has passed the check above, so exactly one of these lines matches and
            // cond.mode is always set.
            if (mode == "Greater") cond.mode = ConditionMode::Greater;
            if (mode == "Less") cond.mode = ConditionMode::Less;
            if (mode == "Equals") cond.mode = ConditionMode::Equals;
            if (mode == "NotEqual") cond.mode = ConditionMode::NotEqual;
            if (mode == "True") cond.mode = ConditionMode::True;
            if (mode == "False") cond.mode = ConditionMode::False;
            if (mode == "Set") cond.mode = ConditionMode::Set;
            // Int thresholds go through Integer, so they face its type and range checks, and are
            // then stored as float in the field both types share.
            if (p.type == ParameterType::Float || p.type == ParameterType::Int) {
                const FieldPath tp = cp.Field("threshold");
                const Json& th = r_.Require(c, cp, "threshold");
                cond.threshold = p.type == ParameterType::Int
                                     ? static_cast<float>(r_.Integer(th, tp))
                                     : r_.Number(th, tp);
            }
            def.conditions.push_back(std::move(cond));
        }
    }

    const Json& doc_;
    // The paths built while parsing hang from this member by pointer, so it has to stay at one
    // address for as long as the parser runs.
    const FieldPath root_;
    Reader r_;
    ControllerAsset asset_;
    std::vector<const Json*> members_;  // a pose key's joints, sorted; reused from key to key
};

// Pairs of file stem and asset, searched from front to back. Both Get and LoadAll look for a stem
// before adding it, which keeps the stems unique.
struct Cache {
    std::vector<std::pair<std::string, std::shared_ptr<const ControllerAsset>>> entries;
};
// A function-local static is built on first use, so the cache is ready even for a call made while
// other globals are still being initialized.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Lets "Hero" and "Hero.json" share one cache entry and one file. The suffix must match exactly,
// including its case.
std::string StemOf(std::string_view name) {
    std::string stem(name);
    if (stem.ends_with(".json")) stem.resize(stem.size() - 5);
    return stem;
}

// Shared by Parse and LoadFile. The document may be reused or destroyed as soon as this returns,
// so an asset must hold copies of its strings and never views into the document.
std::shared_ptr<const ControllerAsset> ParseInto(JsonDocument& doc, std::string_view text,
                                                 std::string_view fileName) {
    const std::string file(fileName);
    if (!doc.Parse(text))
        throw AssetError(
            file, doc.ErrorPath(),
            doc.Error().empty() ? "malformed JSON" : "malformed JSON (" + doc.Error() + ")");
    return std::make_shared<const ControllerAsset>(ControllerParser(doc.Root(), file).Run());
}

// Scratch space handed from file to file, so that loading many reuses its arrays.
struct LoadBuffers {
    std::string text;
    JsonDocument doc;
};

std::shared_ptr<const ControllerAsset> LoadFile(const std::filesystem::path& path,
                                                LoadBuffers& buffers) {
    const std::string fileName = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(Shorten(fileName + ": cannot open " + path.string(), 400));
    std::string& text = buffers.text;
    text.clear();
    char chunk[16384];
    // The last read usually comes up short and sets the fail state, yet its bytes still count,
    // hence the gcount test. A file of 40000 bytes arrives as 16384, 16384 and 7232; the next read
    // yields 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    // Reaching the end also sets the eof and fail bits, so only bad() tells a real read error from
    // a normal finish. Without this test a truncated text would go on to the parser.
    if (in.bad())
        throw std::runtime_error(Shorten(fileName + ": cannot read " + path.string(), 400));
    return ParseInto(buffers.doc, text, fileName);
}

}  // namespace

// --- Asset lookups ----------------------------------------------------------------------------

int ControllerAsset::FindState(std::string_view stateName) const {
    // Returns the position in `states`, or -1 when there is no match. In a transition's `from`, -1
    // means any state, so callers must check the result before storing it. The comparison is exact
    // and case-sensitive.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Also used while the list is still being filled, to spot duplicates, so it must work on a partly
// built asset.
int ControllerAsset::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Interpolates linearly between keys and holds the first or last value outside them; an empty
// curve gives 0. Keys must be in ascending time order, as ReadCurves ensures.
float ClipCurve::Sample(float clipSeconds) const {
    if (keys.empty()) return 0.0f;
    if (clipSeconds <= keys.front().x) return keys.front().y;
    if (clipSeconds >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector2 a = keys[i - 1];
        const Vector2 b = keys[i];
        // Stops at the first pair whose end is not before the time. With keys (0,0), (1,10),
        // (1,20), (2,30), time 1 gives 10, the value before the jump, while 1.5 skips two pairs
        // and gives 20 + 10 * 0.5 / 1 = 25.
        if (clipSeconds > b.x) continue;
        const float span = b.x - a.x;
        // The span is tested because two keys may share a time, and dividing by their zero
        // distance must be avoided.
        return span > 0.0f ? a.y + (b.y - a.y) * (clipSeconds - a.x) / span : b.y;
    }
    return keys.back().y;
}

// --- Loading ----------------------------------------------------------------------------------

std::shared_ptr<const ControllerAsset> ControllerAssets::Parse(std::string_view text,
                                                               std::string_view fileName) {
    // Nothing is cached here, so parsing the same text twice gives two separate assets. The file
    // name serves only for the asset's names and for error messages; no file is opened.
    JsonDocument doc;
    return ParseInto(doc, text, fileName);
}

// A hit returns without touching the disk. On a miss, a load error is thrown before anything is
// stored, so a failed name is not remembered and the next call tries the file again.
std::shared_ptr<const ControllerAsset> ControllerAssets::Get(std::string_view name) {
    const std::string stem = StemOf(name);
    Cache& cache = TheCache();
    for (const auto& [key, asset] : cache.entries)
        if (key == stem) return asset;
    LoadBuffers buffers;
    auto asset = LoadFile(std::filesystem::path(directory) / (stem + ".json"), buffers);
    cache.entries.emplace_back(stem, asset);
    return asset;
}

std::vector<std::string> ControllerAssets::LoadAll() {
    std::vector<std::string> errors;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code forms keep a missing or unreadable directory from throwing; the loop ends as
    // soon as ec is set. Subdirectories are not entered.
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A listing that fails partway is dropped whole: files found so far are not loaded, and the
    // cache stays as it was.
    if (ec) {
        errors.push_back("controllers: cannot list " + directory + ": " + ec.message());
        Log::Error("ANIM: %s", errors.back().c_str());
        return errors;
    }
    // Directory order is unspecified, so sorting makes the load order and the order of reported
    // errors repeatable.
    std::sort(files.begin(), files.end());
    Cache& cache = TheCache();
    LoadBuffers buffers;
    for (const auto& path : files) {
        try {
            auto asset = LoadFile(path, buffers);
            const std::string stem = path.stem().string();
            // An existing entry is replaced, so this also serves as a reload. Whoever holds the
            // old shared_ptr keeps the old asset. LoadFile throws before this point, so a file
            // that no longer parses leaves its previous entry in place.
            auto it = std::find_if(cache.entries.begin(), cache.entries.end(),
                                   [&](const auto& e) { return e.first == stem; });
            if (it == cache.entries.end())
                cache.entries.emplace_back(stem, std::move(asset));
            else
                it->second = std::move(asset);
        } catch (const std::exception& e) {
            // One bad file does not stop the others. The message is both logged and returned, and
            // an empty result means that every file found was loaded.
            errors.emplace_back(e.what());
            Log::Error("ANIM: %s", e.what());
        }
    }
    return errors;
}

// Drops only the cache's own references: assets still held elsewhere live on, and the next Get
// reads the file again and returns a different object.
void ControllerAssets::ClearCache() {
    TheCache().entries.clear();
}

}  // namespace tb
