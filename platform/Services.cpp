/*
 * Puts ads, analytics, sharing and link opening behind implementations that can be swapped while
 * running. Each has one slot, filled with a default on first use; passing null to its setter
 * brings the default back. Commands to ads and analytics go through a front object that traces
 * them and forwards to the slot, while share and link opening use the slot's object directly.
 * Links finds the address for a key, notes the key and hands the address to the installed opener.
 * UseRecordingFakes and UseDesktop replace all four together.
 */
#include "platform/Services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Trace.h"

// POSIX leaves this declaration to the program. The link opener passes it on so that the child
// process inherits the environment.
extern char** environ;

namespace tb {

namespace {

// A static inside the function is built at the first call, so use during another file's static
// initialisation still finds a filled slot. The reference lets Set replace the content.
std::unique_ptr<Ads>& AdsSlot() {
    static std::unique_ptr<Ads> slot = std::make_unique<RecordingAds>();
    return slot;
}

std::unique_ptr<Analytics>& AnalyticsSlot() {
    static std::unique_ptr<Analytics> slot = std::make_unique<FileAnalytics>();
    return slot;
}

std::unique_ptr<Share>& ShareSlot() {
    static std::unique_ptr<Share> slot = std::make_unique<RecordingShare>();
    return slot;
}

std::unique_ptr<UrlOpener>& OpenerSlot() {
    static std::unique_ptr<UrlOpener> slot = std::make_unique<DesktopUrlOpener>();
    return slot;
}

std::filesystem::path& AnalyticsDir() {
    static std::filesystem::path dir;
    return dir;
}

std::vector<std::string>& OpenedKeys() {
    static std::vector<std::string> keys;
    return keys;
}

// Log lines stay one line whatever the player or a scene put into the text.
std::string Printable(std::string_view text) {
    std::string out(text);
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative there, count as below 0x20 and be blanked.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

nlohmann::json ToJson(const AnalyticsValue& v) {
    switch (v.kind()) {
        case AnalyticsValue::Kind::Text:
            return v.Text();
        case AnalyticsValue::Kind::Integer:
            return v.Integer();
        case AnalyticsValue::Kind::Number:
            return v.Number();
        case AnalyticsValue::Kind::Flag:
            return v.Flag();
    }
    // Reached only by a kind outside the enumerators; it becomes a JSON null.
    return nullptr;
}

const char* PositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

void TraceAds(const char* call) {
    if (Trace::IsOn()) Trace::Line("ads").Field("call", call);
}

// What the game calls, traced, then handed to the installed implementation; so the trace sees
// every call whichever implementation is in place.
class TracedAds final : public Ads {
  public:
    void Initialize() override {
        TraceAds("Initialize");
        AdsSlot()->Initialize();
    }
    // Queries are forwarded without a trace line; the trace holds commands only.
    bool IsInitialized() const override { return AdsSlot()->IsInitialized(); }
    void ShowBanner(BannerPosition position) override {
        if (Trace::IsOn())
            Trace::Line("ads")
                .Field("call", "ShowBanner")
                .Field("position", PositionName(position));
        AdsSlot()->ShowBanner(position);
    }
    void HideBanner() override {
        TraceAds("HideBanner");
        AdsSlot()->HideBanner();
    }
    void ShowInterstitial() override {
        TraceAds("ShowInterstitial");
        AdsSlot()->ShowInterstitial();
    }
    void ShowRewardedVideo(std::function<void()> onComplete) override {
        TraceAds("ShowRewardedVideo");
        AdsSlot()->ShowRewardedVideo(std::move(onComplete));
    }
    bool IsRewardedVideoReady() const override { return AdsSlot()->IsRewardedVideoReady(); }
};

class TracedAnalytics final : public Analytics {
  public:
    void CustomEvent(std::string_view name, const AnalyticsDict& values) override {
        if (Trace::IsOn()) {
            auto line = Trace::Line("analytics");
            // The event's own values go into a nested object, so a key such as "name" among them
            // does not collide with the event name. End closes it.
            line.Field("name", name).Object("values");
            for (const auto& [key, value] : values) {
                switch (value.kind()) {
                    case AnalyticsValue::Kind::Text:
                        line.Field(key, value.Text());
                        break;
                    case AnalyticsValue::Kind::Integer:
                        line.Field(key, value.Integer());
                        break;
                    case AnalyticsValue::Kind::Number:
                        line.Field(key, value.Number());
                        break;
                    case AnalyticsValue::Kind::Flag:
                        line.Field(key, value.Flag());
                        break;
                }
            }
            line.End();
        }
        // Holding back stops delivery only; the event is in the trace by now.
        if (Analytics::heldBack) return;
        AnalyticsSlot()->CustomEvent(name, values);
    }
};

}  // namespace

// --- Advertising -------------------------------------------------------------------------------

Ads& Ads::Get() {
    // The front stores no implementation and asks the slot on each call, so a reference from Get
    // stays usable after Set.
    static TracedAds front;
    return front;
}

void Ads::Set(std::unique_ptr<Ads> ads) {
    // The assignment destroys the previous implementation; raw pointers to it, such as those in
    // Services::Fakes, are invalid afterwards.
    AdsSlot() = ads ? std::move(ads) : std::make_unique<RecordingAds>();
}

void RecordingAds::Initialize() {
    calls.emplace_back("Initialize");
    initialized = true;
    Log::Debug("ADS: initialised (desktop build shows no advertisements)");
}

void RecordingAds::ShowBanner(BannerPosition position) {
    calls.emplace_back("ShowBanner");
    bannerShown = true;
    Log::Debug("ADS: banner at the %s (not shown)", PositionName(position));
}

void RecordingAds::HideBanner() {
    calls.emplace_back("HideBanner");
    bannerShown = false;
}

void RecordingAds::ShowInterstitial() {
    calls.emplace_back("ShowInterstitial");
    Log::Debug("ADS: interstitial (not shown)");
}

void RecordingAds::ShowRewardedVideo(std::function<void()> onComplete) {
    calls.emplace_back("ShowRewardedVideo");
    // With completeRewardedAtOnce off, the callback waits for CompletePendingReward. A second
    // video requested before then replaces the first callback, which is lost. With it on, the
    // callback runs before this method returns.
    if (!completeRewardedAtOnce) {
        pendingReward = std::move(onComplete);
        return;
    }
    Log::Debug("ADS: rewarded video (not shown) counts as watched");
    if (onComplete) onComplete();
}

void RecordingAds::CompletePendingReward() {
    // Taken out and cleared before it runs: the reward may request another video, whose callback
    // lands in pendingReward and must survive. The explicit null is needed because a moved-from
    // std::function has an unspecified content.
    auto reward = std::move(pendingReward);
    pendingReward = nullptr;
    if (reward) reward();
}

int RecordingAds::Count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// --- Analytics ---------------------------------------------------------------------------------

Analytics& Analytics::Get() {
    static TracedAnalytics front;
    return front;
}

void Analytics::Set(std::unique_ptr<Analytics> analytics) {
    AnalyticsSlot() = analytics ? std::move(analytics) : std::make_unique<FileAnalytics>();
}

void Analytics::SetDataDir(std::filesystem::path dir) {
    AnalyticsDir() = std::move(dir);
}

const std::filesystem::path& Analytics::DataDir() {
    return AnalyticsDir();
}

void FileAnalytics::CustomEvent(std::string_view name, const AnalyticsDict& values) {
    const auto& dir = AnalyticsDir();
    // The folder is empty until SetDataDir is called; events up to then are dropped with a debug
    // line.
    if (dir.empty()) {
        Log::Debug("ANALYTICS: event '%s' not recorded: no data folder set",
                   Printable(name).c_str());
        return;
    }
    nlohmann::json line;
    line["event"] = std::string(name);
    line["time"] = Time::unscaledTime;
    // Set to an object explicitly, so that an event without values is written with {} instead of
    // null.
    nlohmann::json& fields = line["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values)
        fields[key] = ToJson(value);
    // Invalid UTF-8 from a scene must not lose the event: replace it.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // The error is not looked at here: if the folder is missing, opening the file fails and the
    // check after the flush reports it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto path = dir / "analytics.jsonl";
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // dump was given an indent of -1, which keeps the object on one line, and JSON escapes line
    // breaks inside strings. Each event therefore takes exactly one line of the file.
    out << text << '\n';
    // Without the flush, a write error could first show when the stream closes, after the check
    // below.
    out.flush();
    if (!out)
        Log::Warning("ANALYTICS: could not append event '%s' to %s", Printable(name).c_str(),
                     path.string().c_str());
}

void RecordingAnalytics::CustomEvent(std::string_view name, const AnalyticsDict& values) {
    events.push_back(AnalyticsEvent{std::string(name), values});
}

int RecordingAnalytics::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [name](const AnalyticsEvent& e) { return e.name == name; }));
}

// --- Share -------------------------------------------------------------------------------------

Share& Share::Get() {
    // There is no front here: the reference is to the implementation itself and dangles after the
    // next Set, so fetch it anew for each use.
    return *ShareSlot();
}

void Share::Set(std::unique_ptr<Share> share) {
    ShareSlot() = share ? std::move(share) : std::make_unique<RecordingShare>();
}

void RecordingShare::ShareText(std::string_view subject, std::string_view body) {
    // The entry keeps the text unchanged; only the log line goes through Printable.
    shared.push_back(Entry{std::string(subject), std::string(body)});
    Log::Info("SHARE: \"%s\": %s", Printable(subject).c_str(), Printable(body).c_str());
}

// --- Links -------------------------------------------------------------------------------------

bool Links::enabled = true;

std::string_view Links::Address(std::string_view key) {
    for (const auto& entry : kLinkTable)
        if (entry.key == key) return entry.address;
    // An unknown key yields an empty view, and Open treats an empty address in the table the same
    // way.
    return {};
}

bool Links::Open(std::string_view key) {
    const std::string_view address = Address(key);
    if (address.empty()) {
        Log::Warning("LINKS: no address for key '%s'; nothing opened", Printable(key).c_str());
        return false;
    }
    // Noted after the lookup but before the `enabled` test, so Opened lists known keys even while
    // opening is off, when this method returns false.
    OpenedKeys().emplace_back(key);
    if (!enabled) {
        // A string_view need not end in a zero byte, so its length is passed along.
        Log::Info("LINKS: opening is off; would open %.*s", static_cast<int>(address.size()),
                  address.data());
        return false;
    }
    return Services::Opener().OpenAddress(address);
}

const std::vector<std::string>& Links::Opened() {
    return OpenedKeys();
}

void Links::ClearOpened() {
    OpenedKeys().clear();
}

#ifdef __EMSCRIPTEN__
// 'noopener' denies the new page a reference to the game's window.
EM_JS(void, tb_open_tab, (const char* address),
      { window.open(UTF8ToString(address), '_blank', 'noopener'); });
#endif

bool DesktopUrlOpener::OpenAddress(std::string_view address) {
    // Only web pages: the table holds nothing else, and the opener would run anything.
    if (!address.starts_with("https://")) {
        Log::Warning("LINKS: refusing to open '%s': not an https address",
                     Printable(address).c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser build: a new tab.
    const std::string argument(address);
    // The string copy supplies the terminating zero that UTF8ToString looks for. The result of
    // window.open is not passed back, so the true below means only that a tab was requested.
    tb_open_tab(argument.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::string argument(address);
    // argv takes pointers to mutable char, hence the non-const strings. No shell takes part, so
    // the address arrives as one argument and needs no quoting.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH. Failure comes back as the returned error number, not through
    // errno, which is why rc goes into the message.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("LINKS: could not start xdg-open for %s: %s", argument.c_str(),
                     std::generic_category().message(rc).c_str());
        return false;
    }
    // Reap the opener when it ends so it leaves no zombie; the game does not wait for it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means that xdg-open was started; its exit status is discarded by the waiting thread.
    return true;
#endif
}

bool RecordingUrlOpener::OpenAddress(std::string_view address) {
    opened.emplace_back(address);
    return true;
}

// --- Wiring ------------------------------------------------------------------------------------

Services::Fakes Services::UseRecordingFakes() {
    auto ads = std::make_unique<RecordingAds>();
    auto analytics = std::make_unique<RecordingAnalytics>();
    auto share = std::make_unique<RecordingShare>();
    auto opener = std::make_unique<RecordingUrlOpener>();
    // The raw pointers are taken before the moves below empty the unique_ptrs. They stay valid
    // until the matching slot is set again.
    Fakes fakes{ads.get(), analytics.get(), share.get(), opener.get()};
    Ads::Set(std::move(ads));
    Analytics::Set(std::move(analytics));
    Share::Set(std::move(share));
    SetUrlOpener(std::move(opener));
    // These switches and the list of opened keys are static and would otherwise carry over from
    // earlier use. Analytics::heldBack and the data folder are left as they are.
    Network::reachable = true;
    Links::enabled = true;
    Links::ClearOpened();
    return fakes;
}

void Services::UseDesktop() {
    Ads::Set(nullptr);
    Analytics::Set(nullptr);
    Share::Set(nullptr);
    SetUrlOpener(nullptr);
    Network::reachable = true;
    // Unlike UseRecordingFakes, this keeps the list of opened keys.
    Links::enabled = true;
}

void Services::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    OpenerSlot() = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

// Refers to the installed object itself, so do not keep it across SetUrlOpener.
UrlOpener& Services::Opener() {
    return *OpenerSlot();
}

}  // namespace tb
