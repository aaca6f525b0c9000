#pragma once
// Outside services the front end calls: advertising, analytics, share and network state.
// The desktop build shows no advertisements, appends analytics events to a local file and
// prints shared text; tests swap in recorders with Services::UseRecordingFakes().
//
//   Ads::Get().ShowRewardedVideo([this] { GiveCoins(); });
//   Analytics::Get().CustomEvent("level_complete", {{"level", 3}, {"mode", "Easy"}});
//   Share::Text("Turnbuckle", Links::Address("share"));
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Links.h"

namespace tb {

// --- Advertising -------------------------------------------------------------------------------

enum class BannerPosition { Top, Bottom };

class Ads {
  public:
    virtual ~Ads() = default;
    static Ads& Get();
    // Installs an implementation (nullptr: back to the desktop one).
    static void Set(std::unique_ptr<Ads> ads);

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowBanner(BannerPosition position = BannerPosition::Top) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    // Calls onComplete when the player watched the video to its end.
    virtual void ShowRewardedVideo(std::function<void()> onComplete) = 0;
    virtual bool IsRewardedVideoReady() const = 0;
};

// Desktop: shows nothing and records the calls; a rewarded video completes at once so the
// game flow goes on.
class RecordingAds : public Ads {
  public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void ShowBanner(BannerPosition position = BannerPosition::Top) override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(std::function<void()> onComplete) override;
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    // Runs a held rewarded video's completion (when completeRewardedAtOnce is off).
    void CompletePendingReward();

    // Every call by name ("Initialize", "ShowBanner", ...), oldest first.
    std::vector<std::string> calls;
    bool initialized = false;
    bool bannerShown = false;
    bool rewardedReady = true;
    bool completeRewardedAtOnce = true;
    std::function<void()> pendingReward;
    int Count(std::string_view call) const;
};

// --- Analytics ---------------------------------------------------------------------------------

// A text, integer, number or flag in an event's dictionary.
class AnalyticsValue {
  public:
    enum class Kind { Text, Integer, Number, Flag };
    AnalyticsValue(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    AnalyticsValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : kind_(Kind::Text), text_(v) {}
    AnalyticsValue(int v) : kind_(Kind::Integer), integer_(v) {}
    AnalyticsValue(long v) : kind_(Kind::Integer), integer_(v) {}
    AnalyticsValue(long long v) : kind_(Kind::Integer), integer_(v) {}
    AnalyticsValue(float v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
    AnalyticsValue(double v) : kind_(Kind::Number), number_(v) {}
    AnalyticsValue(bool v) : kind_(Kind::Flag), integer_(v ? 1 : 0) {}

    Kind kind() const { return kind_; }
    const std::string& Text() const { return text_; }
    long long Integer() const { return integer_; }
    double Number() const {
        return kind_ == Kind::Number ? number_ : static_cast<double>(integer_);
    }
    bool Flag() const { return integer_ != 0; }
    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

  private:
    Kind kind_;
    std::string text_;
    long long integer_ = 0;
    double number_ = 0.0;
};

using AnalyticsDict = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsDict values;
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    static Analytics& Get();
    // Installs an implementation (nullptr: back to the local file one).
    static void Set(std::unique_ptr<Analytics> analytics);
    // Folder of analytics.jsonl; empty (the default): events are not written anywhere.
    static void SetDataDir(std::filesystem::path dir);
    static const std::filesystem::path& DataDir();

    // Records an event by name with its values.
    virtual void CustomEvent(std::string_view name, const AnalyticsDict& values = {}) = 0;

    // While set, Get() drops every event: a bout watched back did nothing new.
    static inline bool heldBack = false;
};

// Desktop: appends one JSON object per event as a line of <data dir>/analytics.jsonl.
class FileAnalytics : public Analytics {
  public:
    void CustomEvent(std::string_view name, const AnalyticsDict& values = {}) override;
};

// Tests: keeps the events in memory.
class RecordingAnalytics : public Analytics {
  public:
    void CustomEvent(std::string_view name, const AnalyticsDict& values = {}) override;
    std::vector<AnalyticsEvent> events;
    int Count(std::string_view name) const;
};

// --- Share -------------------------------------------------------------------------------------

class Share {
  public:
    virtual ~Share() = default;
    static Share& Get();
    static void Set(std::unique_ptr<Share> share);
    // Sends plain text with a subject through the platform's share facility.
    static void Text(std::string_view subject, std::string_view body) {
        Get().ShareText(subject, body);
    }

    virtual void ShareText(std::string_view subject, std::string_view body) = 0;
};

// Desktop and tests: records the text and logs a line; the text never reaches a shell.
class RecordingShare : public Share {
  public:
    void ShareText(std::string_view subject, std::string_view body) override;
    struct Entry {
        std::string subject;
        std::string body;
    };
    std::vector<Entry> shared;
};

// --- Network -----------------------------------------------------------------------------------

struct Network {
    // Whether the device can reach the internet; the desktop build says yes unless told not.
    static bool IsReachable() { return reachable; }
    static void SetReachable(bool on) { reachable = on; }
    static inline bool reachable = true;
};

// --- Opening addresses -------------------------------------------------------------------------

// Desktop: posix_spawnp("xdg-open", {"xdg-open", address}); no shell is involved.
class DesktopUrlOpener : public UrlOpener {
  public:
    bool OpenAddress(std::string_view address) override;
};

// Tests: records the addresses.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool OpenAddress(std::string_view address) override;
    std::vector<std::string> opened;
};

// --- Wiring ------------------------------------------------------------------------------------

struct Services {
    // Swaps every service for a recorder and returns them for inspection. Links stay
    // enabled so tests can see what would be opened through the recording opener.
    struct Fakes {
        RecordingAds* ads;
        RecordingAnalytics* analytics;
        RecordingShare* share;
        RecordingUrlOpener* opener;
    };
    static Fakes UseRecordingFakes();
    // Back to the desktop implementations (reachable network, links enabled).
    static void UseDesktop();
    static void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    static UrlOpener& Opener();
};

}  // namespace tb
