// The parts of the settings store that do not depend on where it keeps its file: the desktop's
// SQLite store and the browser's store both build with this.
#include <algorithm>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace tb {

int32_t SettingsStore::GetIndex(std::string_view key, size_t count) {
    const int32_t value = GetInt(key, 0);
    if (value >= 0 && static_cast<size_t>(value) < count) return value;
    if (reportedIndexKeys_.find(key) == reportedIndexKeys_.end()) {
        reportedIndexKeys_.emplace(key);
        Log::Warning("STORE: \"%.*s\" holds %d, outside 0..%zu; using 0",
                     static_cast<int>(std::min<size_t>(key.size(), 200)), key.data(), value,
                     count == 0 ? size_t{0} : count - 1);
    }
    return 0;
}

std::string SettingsStore::TakeSaveNotice() {
    if (problem_.empty() || noticeTaken_) return {};
    noticeTaken_ = true;
    return problem_;
}

void SettingsStore::BeginScratch(IntValues ints, TextValues texts) {
    if (!scratch_) scratch_ = std::make_unique<Saved>(Saved{std::move(ints_), std::move(texts_)});
    ints_ = std::move(ints);
    texts_ = std::move(texts);
}

void SettingsStore::EndScratch() {
    if (!scratch_) return;
    ints_ = std::move(scratch_->ints);
    texts_ = std::move(scratch_->texts);
    scratch_.reset();
}

}  // namespace tb
