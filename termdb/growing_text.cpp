/*
 * Passes decoding progress to a waiting reader through one View that both sides touch only under
 * mutex_; each change is followed by a notify.
 */
#include "growing_text.h"

#include <cstdlib>

namespace termdb {

GrowingText::~GrowingText() {
    std::free(kept_);
}

void GrowingText::begin(const char* text, std::size_t capacity) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        view_.text = text;
        view_.capacity = capacity;
    }
    changed_.notify_all();
}

void GrowingText::grew(std::size_t length) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        view_.length = length;
    }
    changed_.notify_all();
}

void GrowingText::finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        view_.finished = true;
    }
    changed_.notify_all();
}

void GrowingText::keepUntilDestroyed(void* buffer) {
    kept_ = buffer;
}

GrowingText::View GrowingText::waitBeyond(std::size_t have) {
    std::unique_lock<std::mutex> lock(mutex_);
    // With have = 100, a length of 100 keeps waiting and 101 returns; without the finished test, a
    // reader holding the whole text would never wake.
    changed_.wait(lock, [this, have] { return view_.length > have || view_.finished; });
    return view_;
}

}  // namespace termdb
