#include "platform/ControllerAsset.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/Log.h"

#ifndef TB_ASSET_DIR
#define TB_ASSET_DIR "assets"
#endif

namespace tb {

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

std::string ControllerAssets::directory = TB_ASSET_DIR "/controllers";

namespace {

using Json = nlohmann::json;
constexpr std::string_view kAnyState = "Any State";
// Beyond these a clip or a cross-fade would never end within a bout.
constexpr float kMaxSeconds = 3600.0f;
constexpr float kMaxStateSpeed = 100.0f;

// Keeps the head and the tail of a long text: a file nested a million deep, or a name a
// megabyte long, still makes a line one can read.
std::string Shorten(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    constexpr std::string_view kGap = " ... ";
    const size_t head = (max - kGap.size()) / 2;
    const size_t tail = max - kGap.size() - head;
    return text.substr(0, head) + std::string(kGap) + text.substr(text.size() - tail);
}

std::runtime_error AssetError(const std::string& file, const std::string& path,
                              const std::string& what) {
    return std::runtime_error(Shorten(file, 80) + ": " + Shorten(path, 120) + ": " +
                              Shorten(what, 180));
}

std::string FormatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// --- Syntax errors with the field they happened in -------------------------------------------

// Walks the text once without building anything, to say in which field a syntax error (a
// truncated file, a stray comma) sits; nlohmann only reports the byte position.
class PathTracker : public nlohmann::json_sax<Json> {
  public:
    std::string error;
    std::string errorPath;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        frames_.back().key = k;
        frames_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        errorPath = Path();
        error = ex.what();
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        if (auto pos = error.find("] "); pos != std::string::npos) error.erase(0, pos + 2);
        return false;
    }

  private:
    struct Frame {
        bool array = false;
        size_t count = 0;  // elements finished so far (arrays)
        std::string key;
        bool hasKey = false;
    };
    bool Value() {
        if (frames_.empty()) return true;
        Frame& f = frames_.back();
        if (f.array)
            ++f.count;
        else
            f.hasKey = false;  // the member is complete; an error now belongs to the object
        return true;
    }
    bool Open(bool array) {
        Frame f;
        f.array = array;
        frames_.push_back(std::move(f));
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) {
            if (f.array) {
                p += "[" + std::to_string(f.count) + "]";
            } else if (f.hasKey) {
                if (!p.empty()) p += ".";
                p += f.key;
            }
        }
        return p.empty() ? "(top level)" : p;
    }
    std::vector<Frame> frames_;
};

// --- Typed reading with field paths -----------------------------------------------------------

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw AssetError(file_, path, what);
    }

    static std::string Field(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Item(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    const Json& Require(const Json& obj, const std::string& path, std::string_view key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(Field(path, key), "missing required field");
        return *it;
    }
    const Json* Optional(const Json& obj, std::string_view key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    const Json& Object(const Json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "expected an object");
        return v;
    }
    const Json& Array(const Json& v, const std::string& path) const {
        if (!v.is_array()) Fail(path, "expected an array");
        return v;
    }
    std::string String(const Json& v, const std::string& path) const {
        if (!v.is_string()) Fail(path, "expected a string");
        return v.get<std::string>();
    }
    float Number(const Json& v, const std::string& path) const {
        if (!v.is_number()) Fail(path, "expected a number");
        // Converting a double beyond the float range is undefined, and infinity passes every
        // later check.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            Fail(path, FormatNumber(d) + " is out of range");
        return static_cast<float>(d);
    }
    int Integer(const Json& v, const std::string& path) const {
        if (!v.is_number_integer()) Fail(path, "expected an integer");
        if (v.is_number_unsigned()) {
            if (v.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
                Fail(path, "integer out of range");
            return static_cast<int>(v.get<unsigned long long>());
        }
        const auto n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) Fail(path, "integer out of range");
        return static_cast<int>(n);
    }
    bool Bool(const Json& v, const std::string& path) const {
        if (!v.is_boolean()) Fail(path, "expected true or false");
        return v.get<bool>();
    }
    Vector3 Vec3(const Json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3) Fail(path, "expected an array of 3 numbers");
        Vector3 out;
        for (int i = 0; i < 3; ++i)
            out[i] = Number(v[static_cast<size_t>(i)], Item(path, i));
        return out;
    }

    std::string RequireString(const Json& obj, const std::string& path,
                              std::string_view key) const {
        return String(Require(obj, path, key), Field(path, key));
    }
    float RequireNumber(const Json& obj, const std::string& path, std::string_view key) const {
        return Number(Require(obj, path, key), Field(path, key));
    }
    float OptNumber(const Json& obj, const std::string& path, std::string_view key,
                    float fallback) const {
        const Json* v = Optional(obj, key);
        return v ? Number(*v, Field(path, key)) : fallback;
    }
    bool OptBool(const Json& obj, const std::string& path, std::string_view key,
                 bool fallback) const {
        const Json* v = Optional(obj, key);
        return v ? Bool(*v, Field(path, key)) : fallback;
    }

  private:
    std::string file_;
};

// --- The controller document ------------------------------------------------------------------

class ControllerParser {
  public:
    ControllerParser(const Json& doc, std::string fileName) : doc_(doc), r_(fileName) {
        asset_.fileName = std::move(fileName);
        asset_.name = asset_.fileName;
        if (asset_.name.ends_with(".json")) asset_.name.resize(asset_.name.size() - 5);
        if (auto slash = asset_.name.find_last_of('/'); slash != std::string::npos)
            asset_.name.erase(0, slash + 1);
    }

    ControllerAsset Run() {
        r_.Object(doc_, "(top level)");
        ReadParameters();
        ReadStates();
        const std::string def = r_.RequireString(doc_, "", "defaultState");
        asset_.defaultState = asset_.FindState(def);
        if (asset_.defaultState < 0) r_.Fail("defaultState", "unknown state '" + def + "'");
        ReadTransitions();
        return std::move(asset_);
    }

  private:
    void ReadParameters() {
        const Json* list = r_.Optional(doc_, "parameters");
        if (!list) return;
        r_.Array(*list, "parameters");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = Reader::Item("parameters", i);
            const Json& p = r_.Object((*list)[i], path);
            ParameterDef def;
            def.name = r_.RequireString(p, path, "name");
            if (def.name.empty()) r_.Fail(Reader::Field(path, "name"), "must not be empty");
            if (asset_.FindParameter(def.name) >= 0)
                r_.Fail(Reader::Field(path, "name"), "duplicate parameter '" + def.name + "'");
            const std::string type = r_.RequireString(p, path, "type");
            const Json* dv = r_.Optional(p, "default");
            const std::string dpath = Reader::Field(path, "default");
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
                r_.Fail(Reader::Field(path, "type"),
                        "unknown type '" + type + "' (expected float, int, bool or trigger)");
            }
            asset_.parameters.push_back(std::move(def));
        }
    }

    int RequireParameter(const Json& obj, const std::string& path, std::string_view key) {
        const std::string name = r_.RequireString(obj, path, key);
        const int index = asset_.FindParameter(name);
        if (index < 0) r_.Fail(Reader::Field(path, key), "unknown parameter '" + name + "'");
        return index;
    }

    int RequireFloatParameter(const Json& obj, const std::string& path, std::string_view key) {
        const int index = RequireParameter(obj, path, key);
        const ParameterDef& p = asset_.parameters[static_cast<size_t>(index)];
        if (p.type != ParameterType::Float)
            r_.Fail(Reader::Field(path, key), "parameter '" + p.name + "' is " +
                                                  ParameterTypeName(p.type) + ", expected float");
        return index;
    }

    void ReadStates() {
        const Json& list = r_.Array(r_.Require(doc_, "", "states"), "states");
        if (list.empty()) r_.Fail("states", "at least one state is required");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = Reader::Item("states", i);
            const Json& s = r_.Object(list[i], path);
            StateDef state;
            state.name = r_.RequireString(s, path, "name");
            if (state.name.empty()) r_.Fail(Reader::Field(path, "name"), "must not be empty");
            if (state.name == kAnyState)
                r_.Fail(Reader::Field(path, "name"), "'Any State' is reserved");
            if (asset_.FindState(state.name) >= 0)
                r_.Fail(Reader::Field(path, "name"), "duplicate state '" + state.name + "'");
            state.speed = r_.OptNumber(s, path, "speed", 1.0f);
            if (state.speed < 0.0f) r_.Fail(Reader::Field(path, "speed"), "must not be negative");
            if (state.speed > kMaxStateSpeed)
                r_.Fail(Reader::Field(path, "speed"),
                        "must be at most " + FormatNumber(kMaxStateSpeed));
            ReadClip(r_.Require(s, path, "clip"), Reader::Field(path, "clip"), state);
            asset_.states.push_back(std::move(state));
        }
    }

    void ReadClip(const Json& c, const std::string& path, StateDef& state) {
        r_.Object(c, path);
        ClipData& clip = state.clip;
        const Json* name = r_.Optional(c, "name");
        clip.name = name ? r_.String(*name, Reader::Field(path, "name")) : state.name;
        clip.length = r_.RequireNumber(c, path, "length");
        if (!(clip.length > 0.0f))
            r_.Fail(Reader::Field(path, "length"),
                    "must be greater than 0 (got " + FormatNumber(clip.length) + ")");
        if (clip.length > kMaxSeconds)
            r_.Fail(Reader::Field(path, "length"),
                    "must be at most " + FormatNumber(kMaxSeconds) + " seconds");
        clip.frameRate = r_.OptNumber(c, path, "frameRate", 30.0f);
        if (!(clip.frameRate > 0.0f))
            r_.Fail(Reader::Field(path, "frameRate"), "must be greater than 0");
        clip.loop = r_.OptBool(c, path, "loop", false);
        if (const Json* e = r_.Optional(c, "events"))
            ReadEvents(*e, Reader::Field(path, "events"), clip);
        if (const Json* cv = r_.Optional(c, "curves"))
            ReadCurves(*cv, Reader::Field(path, "curves"), clip);
        if (const Json* rm = r_.Optional(c, "rootMotion"))
            ReadRootMotion(*rm, Reader::Field(path, "rootMotion"), clip);
        if (const Json* p = r_.Optional(c, "pose")) ReadPose(*p, Reader::Field(path, "pose"), clip);
    }

    void ReadEvents(const Json& list, const std::string& path, ClipData& clip) {
        r_.Array(list, path);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ep = Reader::Item(path, i);
            const Json& e = r_.Object(list[i], ep);
            ClipEvent ev;
            ev.time = r_.RequireNumber(e, ep, "time");
            if (ev.time < 0.0f || ev.time > clip.length)
                r_.Fail(Reader::Field(ep, "time"), FormatNumber(ev.time) +
                                                       " is outside the clip (0.." +
                                                       FormatNumber(clip.length) + ")");
            ev.event.name = r_.RequireString(e, ep, "name");
            if (ev.event.name.empty()) r_.Fail(Reader::Field(ep, "name"), "must not be empty");
            int arguments = 0;
            if (const Json* v = r_.Optional(e, "int")) {
                ev.event.intParameter = r_.Integer(*v, Reader::Field(ep, "int"));
                ++arguments;
            }
            if (const Json* v = r_.Optional(e, "float")) {
                ev.event.floatParameter = r_.Number(*v, Reader::Field(ep, "float"));
                ++arguments;
            }
            if (const Json* v = r_.Optional(e, "string")) {
                ev.event.stringParameter = r_.String(*v, Reader::Field(ep, "string"));
                ++arguments;
            }
            if (arguments > 1) r_.Fail(ep, "at most one of int, float and string");
            clip.events.push_back(std::move(ev));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    void ReadCurves(const Json& list, const std::string& path, ClipData& clip) {
        r_.Array(list, path);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string cp = Reader::Item(path, i);
            const Json& c = r_.Object(list[i], cp);
            ClipCurve curve;
            curve.parameterIndex = RequireFloatParameter(c, cp, "parameter");
            curve.parameter = asset_.parameters[static_cast<size_t>(curve.parameterIndex)].name;
            for (const ClipCurve& other : clip.curves)
                if (other.parameterIndex == curve.parameterIndex)
                    r_.Fail(Reader::Field(cp, "parameter"),
                            "parameter '" + curve.parameter + "' already has a curve here");
            const std::string kp = Reader::Field(cp, "keys");
            const Json& keys = r_.Array(r_.Require(c, cp, "keys"), kp);
            if (keys.empty()) r_.Fail(kp, "at least one key is required");
            for (size_t k = 0; k < keys.size(); ++k) {
                const std::string key = Reader::Item(kp, k);
                if (!keys[k].is_array() || keys[k].size() != 2)
                    r_.Fail(key, "expected [time, value]");
                const float t = r_.Number(keys[k][0], Reader::Item(key, 0));
                const float v = r_.Number(keys[k][1], Reader::Item(key, 1));
                if (t < 0.0f || t > clip.length)
                    r_.Fail(Reader::Item(key, 0), FormatNumber(t) + " is outside the clip (0.." +
                                                      FormatNumber(clip.length) + ")");
                if (!curve.keys.empty() && t < curve.keys.back().x)
                    r_.Fail(Reader::Item(key, 0), "keys must be in ascending time order");
                curve.keys.emplace_back(t, v);
            }
            clip.curves.push_back(std::move(curve));
            const int param = clip.curves.back().parameterIndex;
            if (std::find(asset_.curveParameters.begin(), asset_.curveParameters.end(), param) ==
                asset_.curveParameters.end())
                asset_.curveParameters.push_back(param);
        }
    }

    void ReadRootMotion(const Json& rm, const std::string& path, ClipData& clip) {
        r_.Object(rm, path);
        clip.rootMotion.velocity =
            r_.Vec3(r_.Require(rm, path, "velocity"), Reader::Field(path, "velocity"));
        static constexpr std::string_view kScale[3] = {"scaleX", "scaleY", "scaleZ"};
        for (int axis = 0; axis < 3; ++axis)
            if (r_.Optional(rm, kScale[axis]))
                clip.rootMotion.scaleParameter[static_cast<size_t>(axis)] =
                    RequireFloatParameter(rm, path, kScale[axis]);
    }

    void ReadPose(const Json& list, const std::string& path, ClipData& clip) {
        r_.Array(list, path);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string pp = Reader::Item(path, i);
            const Json& k = r_.Object(list[i], pp);
            PoseKey key;
            key.t = r_.RequireNumber(k, pp, "t");
            if (key.t < 0.0f || key.t > 1.0f)
                r_.Fail(Reader::Field(pp, "t"), FormatNumber(key.t) + " is outside 0..1");
            if (!clip.pose.empty() && key.t < clip.pose.back().t)
                r_.Fail(Reader::Field(pp, "t"), "keys must be in ascending order");
            if (const Json* joints = r_.Optional(k, "joints")) {
                const std::string jp = Reader::Field(pp, "joints");
                r_.Object(*joints, jp);
                for (const auto& [name, value] : joints->items()) {
                    Joint j;
                    if (!JointFromName(name, j))
                        r_.Fail(Reader::Field(jp, name), "unknown joint '" + name + "'");
                    key.pose[j] = r_.Vec3(value, Reader::Field(jp, name));
                }
            }
            if (const Json* v = r_.Optional(k, "pelvis"))
                key.pose.pelvisOffset = r_.Vec3(*v, Reader::Field(pp, "pelvis"));
            if (const Json* v = r_.Optional(k, "root"))
                key.pose.rootEuler = r_.Vec3(*v, Reader::Field(pp, "root"));
            clip.pose.push_back(key);
        }
    }

    void ReadTransitions() {
        const Json* list = r_.Optional(doc_, "transitions");
        if (!list) return;
        r_.Array(*list, "transitions");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = Reader::Item("transitions", i);
            const Json& t = r_.Object((*list)[i], path);
            TransitionDef def;
            const std::string from = r_.RequireString(t, path, "from");
            if (from == kAnyState) {
                def.from = -1;
            } else {
                def.from = asset_.FindState(from);
                if (def.from < 0)
                    r_.Fail(Reader::Field(path, "from"), "unknown state '" + from + "'");
            }
            const std::string to = r_.RequireString(t, path, "to");
            def.to = asset_.FindState(to);
            if (def.to < 0) r_.Fail(Reader::Field(path, "to"), "unknown state '" + to + "'");
            if (const Json* et = r_.Optional(t, "exitTime")) {
                def.hasExitTime = true;
                def.exitTime = r_.Number(*et, Reader::Field(path, "exitTime"));
                if (def.exitTime < 0.0f)
                    r_.Fail(Reader::Field(path, "exitTime"), "must not be negative");
            }
            def.duration = r_.OptNumber(t, path, "duration", 0.0f);
            if (def.duration < 0.0f)
                r_.Fail(Reader::Field(path, "duration"), "must not be negative");
            if (def.duration > kMaxSeconds)
                r_.Fail(Reader::Field(path, "duration"),
                        "must be at most " + FormatNumber(kMaxSeconds) + " seconds");
            def.canTransitionToSelf = r_.OptBool(t, path, "canTransitionToSelf", false);
            if (const Json* conds = r_.Optional(t, "conditions"))
                ReadConditions(*conds, Reader::Field(path, "conditions"), def);
            if (def.conditions.empty() && !def.hasExitTime)
                r_.Fail(path, "a transition needs conditions or an exit time");
            if (def.from < 0)
                asset_.anyStateTransitions.push_back(std::move(def));
            else
                asset_.states[static_cast<size_t>(def.from)].transitions.push_back(std::move(def));
        }
    }

    void ReadConditions(const Json& list, const std::string& path, TransitionDef& def) {
        r_.Array(list, path);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string cp = Reader::Item(path, i);
            const Json& c = r_.Object(list[i], cp);
            Condition cond;
            cond.parameterIndex = RequireParameter(c, cp, "parameter");
            const ParameterDef& p = asset_.parameters[static_cast<size_t>(cond.parameterIndex)];
            cond.parameter = p.name;
            const Json* modeJson = r_.Optional(c, "mode");
            const std::string mp = Reader::Field(cp, "mode");
            std::string mode;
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
            if (mode == "Greater") cond.mode = ConditionMode::Greater;
            if (mode == "Less") cond.mode = ConditionMode::Less;
            if (mode == "Equals") cond.mode = ConditionMode::Equals;
            if (mode == "NotEqual") cond.mode = ConditionMode::NotEqual;
            if (mode == "True") cond.mode = ConditionMode::True;
            if (mode == "False") cond.mode = ConditionMode::False;
            if (mode == "Set") cond.mode = ConditionMode::Set;
            if (p.type == ParameterType::Float || p.type == ParameterType::Int) {
                const std::string tp = Reader::Field(cp, "threshold");
                const Json& th = r_.Require(c, cp, "threshold");
                cond.threshold = p.type == ParameterType::Int
                                     ? static_cast<float>(r_.Integer(th, tp))
                                     : r_.Number(th, tp);
            }
            def.conditions.push_back(std::move(cond));
        }
    }

    const Json& doc_;
    Reader r_;
    ControllerAsset asset_;
};

struct Cache {
    std::vector<std::pair<std::string, std::shared_ptr<const ControllerAsset>>> entries;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string StemOf(std::string_view name) {
    std::string stem(name);
    if (stem.ends_with(".json")) stem.resize(stem.size() - 5);
    return stem;
}

std::shared_ptr<const ControllerAsset> LoadFile(const std::filesystem::path& path) {
    const std::string fileName = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(Shorten(fileName + ": cannot open " + path.string(), 400));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error(Shorten(fileName + ": cannot read " + path.string(), 400));
    return ControllerAssets::Parse(text.str(), fileName);
}

}  // namespace

// --- Asset lookups ----------------------------------------------------------------------------

int ControllerAsset::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int ControllerAsset::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

float ClipCurve::Sample(float clipSeconds) const {
    if (keys.empty()) return 0.0f;
    if (clipSeconds <= keys.front().x) return keys.front().y;
    if (clipSeconds >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector2 a = keys[i - 1];
        const Vector2 b = keys[i];
        if (clipSeconds > b.x) continue;
        const float span = b.x - a.x;
        return span > 0.0f ? a.y + (b.y - a.y) * (clipSeconds - a.x) / span : b.y;
    }
    return keys.back().y;
}

// --- Loading ----------------------------------------------------------------------------------

std::shared_ptr<const ControllerAsset> ControllerAssets::Parse(std::string_view text,
                                                               std::string_view fileName) {
    const std::string file(fileName);
    PathTracker tracker;
    if (!Json::sax_parse(text.begin(), text.end(), &tracker) || !tracker.error.empty()) {
        throw AssetError(file, tracker.errorPath, "malformed JSON (" + tracker.error + ")");
    }
    const Json doc = Json::parse(text.begin(), text.end());
    return std::make_shared<const ControllerAsset>(ControllerParser(doc, file).Run());
}

std::shared_ptr<const ControllerAsset> ControllerAssets::Get(std::string_view name) {
    const std::string stem = StemOf(name);
    Cache& cache = TheCache();
    for (const auto& [key, asset] : cache.entries)
        if (key == stem) return asset;
    auto asset = LoadFile(std::filesystem::path(directory) / (stem + ".json"));
    cache.entries.emplace_back(stem, asset);
    return asset;
}

std::vector<std::string> ControllerAssets::LoadAll() {
    std::vector<std::string> errors;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        errors.push_back("controllers: cannot list " + directory + ": " + ec.message());
        Log::Error("ANIM: %s", errors.back().c_str());
        return errors;
    }
    std::sort(files.begin(), files.end());
    Cache& cache = TheCache();
    for (const auto& path : files) {
        try {
            auto asset = LoadFile(path);
            const std::string stem = path.stem().string();
            auto it = std::find_if(cache.entries.begin(), cache.entries.end(),
                                   [&](const auto& e) { return e.first == stem; });
            if (it == cache.entries.end())
                cache.entries.emplace_back(stem, std::move(asset));
            else
                it->second = std::move(asset);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
            Log::Error("ANIM: %s", e.what());
        }
    }
    return errors;
}

void ControllerAssets::ClearCache() {
    TheCache().entries.clear();
}

}  // namespace tb
