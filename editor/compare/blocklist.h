#pragma once

// The comparison's entries in blocks: an entry that comes or goes in the middle of a list of
// several hundred thousand moves the entries of its block, not all those behind it. Included by
// the comparison's model and window.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace editor {

template <typename T> class blocklist {
public:
    // Entries a block holds when the list is made; one that grows to twice this is split.
    static constexpr std::size_t blocksize = 2048;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t k) const {
        const std::size_t b = blockof(k);
        return blocks[b][k - starts[b]];
    }
    T& operator[](std::size_t k) {
        const std::size_t b = blockof(k);
        return blocks[b][k - starts[b]];
    }
    void push_back(const T& e) {
        if (blocks.empty() || blocks.back().size() >= blocksize) {
            starts.push_back(count);
            blocks.emplace_back().reserve(blocksize);
        }
        blocks.back().push_back(e);
        ++count;
    }
    // Puts e at at (0 to size()), the entries from there on one further.
    void insert(std::size_t at, const T& e) {
        if (at == count) {
            push_back(e);
            return;
        }
        const std::size_t b = blockof(at);
        std::vector<T>& block = blocks[b];
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(at - starts[b]), e);
        ++count;
        for (std::size_t k = b + 1; k < starts.size(); ++k)
            ++starts[k];
        if (block.size() >= 2 * blocksize) {
            // Split in two halves.
            std::vector<T> back(block.begin() + blocksize, block.end());
            block.erase(block.begin() + blocksize, block.end());
            blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(back));
            starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(b + 1), starts[b] + blocksize);
        }
    }
    void erase(std::size_t at) {
        const std::size_t b = blockof(at);
        std::vector<T>& block = blocks[b];
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(at - starts[b]));
        --count;
        for (std::size_t k = b + 1; k < starts.size(); ++k)
            --starts[k];
        if (block.empty()) {
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(b));
            starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(b));
        }
    }

    // Random access by place; stepping on reads within the block it stands in.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const blocklist* list, std::size_t at) : list(list), at(at) {}
        reference operator*() const {
            if (at < from || at >= to) {
                block = list->blockof(at);
                from = list->starts[block];
                to = from + list->blocks[block].size();
            }
            return list->blocks[block][at - from];
        }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() {
            ++at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at;
            return was;
        }
        const_iterator& operator--() {
            --at;
            return *this;
        }
        const_iterator& operator+=(difference_type n) {
            at = static_cast<std::size_t>(static_cast<difference_type>(at) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at) - static_cast<difference_type>(b.at);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at == b.at; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.at != b.at; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.at < b.at; }

    private:
        const blocklist* list = nullptr;
        std::size_t at = 0;
        // The block last read, and the places it holds.
        mutable std::size_t block = 0, from = 0, to = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }

private:
    std::size_t blockof(std::size_t k) const {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), k) - starts.begin()) -
               1;
    }

    std::vector<std::vector<T>> blocks;
    std::vector<std::size_t> starts; // the place of each block's first entry
    std::size_t count = 0;
};

} // namespace editor
