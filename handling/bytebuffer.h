#pragma once

// A byte buffer that, unlike std::string, leaves the bytes it grows by unset: the vehicle
// table's row buffer, which the reader fills once, so it is not filled twice. Included by
// handlingdata.h only.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace handling {

class bytebuffer {
public:
    bytebuffer() = default;
    bytebuffer(std::size_t size, char fill) {
        resize(size);
        std::memset(bytes.get(), fill, size);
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

    char* data() { return bytes.get(); }
    const char* data() const { return bytes.get(); }
    std::size_t size() const { return used; }
    // Grows to size bytes, the new ones unset, keeping the old; or drops the bytes from size on.
    void resize(std::size_t size) {
        if (size > room) {
            const std::size_t next = std::max(size, 2 * room);
            std::unique_ptr<char[]> grown(new char[next]);
            if (used != 0)
                std::memcpy(grown.get(), bytes.get(), used);
            bytes = std::move(grown);
            room = next;
        }
        used = size;
    }
    void swap(bytebuffer& other) noexcept {
        std::swap(bytes, other.bytes);
        std::swap(used, other.used);
        std::swap(room, other.room);
    }

private:
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t room = 0;
};

} // namespace handling
