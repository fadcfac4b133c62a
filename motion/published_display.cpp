// PublishedDisplay: the ring of plot records and the newest-value slots.
#include "motion/published_display.h"

#include <algorithm>
#include <cstring>

#include "core/millimetre_text.h"

namespace vorlath {

// Never waits: when the ring is full, this record is lost and only counted, while the older
// records already in the ring are kept.
void PublishedDisplay::toolAtSteps(int32_t xSteps, int32_t ySteps, int32_t zSteps) {
    if (!plots_.tryPush(PlotRecord{xSteps, ySteps, zSteps})) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
    }
}

void PublishedText::publish(std::string_view text) {
    const std::size_t length = std::min(text.size(), kMillimetreTextCapacity);
    // Only one thread publishes, so a relaxed read of its own counter is enough. The store that
    // follows makes the sequence odd, which marks a write in progress.
    const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    // The release fence keeps the odd sequence ahead of the length and word stores. A reader that
    // sees any new word then also sees a changed sequence.
    std::atomic_thread_fence(std::memory_order_release);
    length_.store(static_cast<uint32_t>(length), std::memory_order_relaxed);
    // The text is packed eight bytes to a word. For a length of 13, word 0 takes 8 bytes and word
    // 1 takes 5, with its other 3 bytes left zero.
    for (std::size_t w = 0; w * 8 < length; ++w) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + w * 8, std::min<std::size_t>(8, length - w * 8));
        words_[w].store(word, std::memory_order_relaxed);
    }
    // The even value, two above the start, publishes the finished text.
    sequence_.store(sequence + 2, std::memory_order_release);
}

bool PublishedText::takeIfChanged(std::string& out) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        if (before == seen_) return false;
        // An odd sequence means the writer is mid-write, so this attempt is skipped.
        if (before & 1u) continue;
        const std::size_t length = length_.load(std::memory_order_relaxed);
        char buffer[kWords * 8];
        for (std::size_t w = 0; w * 8 < length; ++w) {
            const uint64_t word = words_[w].load(std::memory_order_relaxed);
            std::memcpy(buffer + w * 8, &word, 8);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        // A sequence that moved during the copy means the words may mix two texts, so the copy is
        // thrown away and the loop tries again.
        if (sequence_.load(std::memory_order_relaxed) != before) continue;
        out.assign(buffer, length);
        seen_ = before;
        return true;
    }
    return false;
}

void PublishedValue::publish(double value) {
    value_.store(value, std::memory_order_relaxed);
    // The value is stored before the version, so a reader that acquires the new version reads at
    // least that value.
    version_.fetch_add(1, std::memory_order_release);
}

bool PublishedValue::takeIfChanged(double& out) {
    const uint32_t version = version_.load(std::memory_order_acquire);
    if (version == seen_) return false;
    seen_ = version;
    out = value_.load(std::memory_order_relaxed);
    return true;
}

void PublishedLine::publish(std::string_view text) {
    publish(std::make_shared<const std::string>(text));
}

void PublishedLine::publish(std::shared_ptr<const std::string> text) {
    {
        std::lock_guard lock(mutex_);
        text_.swap(text);
        ++version_;
    }
    // `text` now holds the old one: a line of megabytes is given back outside the lock.
}

// Only the pointer is copied under the lock; the text itself stays shared.
bool PublishedLine::takeIfChanged(std::shared_ptr<const std::string>& out) {
    std::lock_guard lock(mutex_);
    if (version_ == seen_) return false;
    seen_ = version_;
    out = text_;
    return true;
}

}  // namespace vorlath
