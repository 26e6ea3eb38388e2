#pragma once

// A byte buffer that, unlike std::string, leaves the bytes it grows by unset: the buffers of the
// rows and the lines, which the reader and the writer fill once, so they are not filled twice.
// Included by handlingdata.h and fileio.h.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace handling {

class bytebuffer {
public:
    bytebuffer() = default;
    bytebuffer(std::size_t size, char fill) {
        resize(size);
        std::memset(data(), fill, size);
    }
    bytebuffer(const bytebuffer& other) {
        resize(other.used);
        if (used != 0)
            std::memcpy(bytes.get(), other.bytes.get(), used);
    }
    bytebuffer(bytebuffer&& other) noexcept
        : bytes(std::move(other.bytes)), used(std::exchange(other.used, 0)),
          room(std::exchange(other.room, 0)) {}
    bytebuffer& operator=(const bytebuffer& other) {
        if (this != &other)
            *this = bytebuffer(other);
        return *this;
    }
    bytebuffer& operator=(bytebuffer&& other) noexcept {
        bytebuffer(std::move(other)).swap(*this);
        return *this;
    }
    ~bytebuffer() = default;

    // Never null, so an empty buffer may be passed to memchr and memcpy.
    char* data() { return bytes ? bytes.get() : &none; }
    const char* data() const { return bytes ? bytes.get() : &none; }
    std::size_t size() const { return used; }
    std::size_t capacity() const { return room; }
    std::string_view view() const { return {data(), used}; }
    // Whether text lies in the buffer, so that it must be copied before the buffer changes.
    bool holds(std::string_view text) const {
        return bytes && text.data() >= bytes.get() && text.data() < bytes.get() + used;
    }
    // Room for size bytes in all, so growing to them moves nothing.
    void reserve(std::size_t size) {
        if (size > room)
            regrow(size);
    }
    // Grows to size bytes, the new ones unset, keeping the old; or drops the bytes from size on.
    void resize(std::size_t size) {
        if (size > room)
            regrow(std::max(size, 2 * room));
        used = size;
    }
    void clear() { used = 0; }
    void assign(std::string_view text) {
        used = 0;
        append(text);
    }
    // text may lie in the buffer itself.
    void append(std::string_view text) {
        if (text.empty())
            return;
        const bool inside = holds(text);
        const std::size_t from = inside ? static_cast<std::size_t>(text.data() - bytes.get()) : 0;
        const std::size_t at = used;
        resize(used + text.size());
        std::memmove(bytes.get() + at, inside ? bytes.get() + from : text.data(), text.size());
    }
    // Writes text over the bytes from at; they must exist.
    void overwrite(std::size_t at, std::string_view text) {
        if (!text.empty())
            std::memmove(bytes.get() + at, text.data(), text.size());
    }
    void swap(bytebuffer& other) noexcept {
        std::swap(bytes, other.bytes);
        std::swap(used, other.used);
        std::swap(room, other.room);
    }

private:
    void regrow(std::size_t size) {
        std::unique_ptr<char[]> grown(new char[size]);
        if (used != 0)
            std::memcpy(grown.get(), bytes.get(), used);
        bytes = std::move(grown);
        room = size;
    }
    inline static char none = 0;
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t room = 0;
};

} // namespace handling
