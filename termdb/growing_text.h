// The decoded text as it grows: one thread decodes into a buffer while another reads what
// is decoded so far.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace termdb {

class GrowingText {
  public:
    // What the reading side sees at one moment: bytes [text, text + length) are decoded and
    // no longer change; finished says that no more will come.
    struct View {
        const char* text = nullptr;
        std::size_t capacity = 0;  // the buffer's size: the text never grows beyond it
        std::size_t length = 0;
        bool finished = false;
    };

    GrowingText() = default;
    GrowingText(const GrowingText&) = delete;
    GrowingText& operator=(const GrowingText&) = delete;
    // Frees a buffer left to it by keepUntilDestroyed.
    ~GrowingText();

    // Decoding side: the buffer is there (begin), length bytes are decoded (grew), and
    // decoding has ended, well or not (finish); after finish nothing more is told.
    void begin(const char* text, std::size_t capacity);
    void grew(std::size_t length);
    void finish();
    // A failed decode hands its buffer (from std::malloc) over rather than freeing it, since
    // the reading side may still be reading it; it is freed with this object.
    void keepUntilDestroyed(void* buffer);

    // Reading side: waits until more than have bytes are decoded or decoding has ended.
    View waitBeyond(std::size_t have);

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    View view_;
    void* kept_ = nullptr;
};

}  // namespace termdb
