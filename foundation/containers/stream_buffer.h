// StreamBuffer<T>: a fixed-capacity circular buffer with pushes and pops at both ends and
// indexed access from the front. A push into a full buffer overwrites the opposite end.
// Main thread only, no locks. A failing operation changes nothing.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova {

// Slots outside the elements hold T{} (a pop clears its slot), so T must be default-constructible.
template <class T>
class StreamBuffer {
  static_assert(!std::is_same_v<T, bool>, "the stretches are spans over the slots; std::vector<bool> has none");

 public:
  class Iterator;

  explicit StreamBuffer(int capacity) : StreamBuffer(capacity, {}) {}
  // The buffer holds items front to back.
  StreamBuffer(int capacity, std::vector<T> items) {
    if (capacity <= 0) throw platform::ArgumentException("buffer capacity error.", "capacity");
    if (items.size() > static_cast<std::size_t>(capacity)) {
      throw platform::ArgumentException("items count big than capacity", "items");
    }
    _size = static_cast<int>(items.size());
    _buffer = std::move(items);
    _buffer.resize(static_cast<std::size_t>(capacity));
    _start = 0;
    _end = _size == capacity ? 0 : _size;
  }

  int Capacity() const { return static_cast<int>(_buffer.size()); }
  int Size() const { return _size; }
  bool IsFull() const { return _size == Capacity(); }
  bool IsEmpty() const { return _size == 0; }

  // InvalidOperationException when empty.
  T& Front() { return const_cast<T&>(std::as_const(*this).Front()); }
  const T& Front() const {
    ThrowIfEmpty("Cannot access an empty buffer.");
    return At(_start);
  }
  T& Back() { return const_cast<T&>(std::as_const(*this).Back()); }
  const T& Back() const {
    ThrowIfEmpty("Cannot access an empty buffer.");
    return At((_end != 0 ? _end : Capacity()) - 1);
  }

  // Element `index` counted from the front; IndexOutOfRangeException outside 0 to Size - 1.
  T& operator[](int index) { return const_cast<T&>(std::as_const(*this)[index]); }
  const T& operator[](int index) const {
    if (IsEmpty()) {
      throw platform::IndexOutOfRangeException(fmt::format("Cannot access index {}. Buffer is empty", index));
    }
    if (index < 0 || index >= _size) {
      throw platform::IndexOutOfRangeException(fmt::format("Cannot access index {}. Buffer size is {}", index, _size));
    }
    return At(InternalIndex(index));
  }

  // A full buffer loses its front element.
  void PushBack(T item) {
    const bool wasFull = IsFull();
    At(_end) = std::move(item);
    Increment(_end);
    if (wasFull) {
      _start = _end;
    } else {
      ++_size;
    }
  }

  // A full buffer loses its back element.
  void PushFront(T item) {
    const bool wasFull = IsFull();
    Decrement(_start);
    At(_start) = std::move(item);
    if (wasFull) {
      _end = _start;
    } else {
      ++_size;
    }
  }

  // The pops return nothing: read Front or Back first. InvalidOperationException when empty.
  void PopBack() {
    ThrowIfEmpty("Cannot take elements from an empty buffer.");
    Decrement(_end);
    At(_end) = T{};
    --_size;
  }
  void PopFront() {
    ThrowIfEmpty("Cannot take elements from an empty buffer.");
    At(_start) = T{};
    Increment(_start);
    --_size;
  }

  // A new array of Size elements, front to back.
  std::vector<T> ToArray() const {
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(_size));
    result.insert(result.end(), ArrayOne().begin(), ArrayOne().end());
    result.insert(result.end(), ArrayTwo().begin(), ArrayTwo().end());
    return result;
  }

  // Front to back. An iterator takes the two stretches of slots when begin() is called and
  // does not follow later changes of the buffer's layout.
  Iterator begin() const { return Iterator(ArrayOne(), ArrayTwo(), 0); }
  Iterator end() const { return Iterator({}, {}, static_cast<std::size_t>(_size)); }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    reference operator*() const { return _position < _one.size() ? _one[_position] : _two[_position - _one.size()]; }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      ++_position;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++_position;
      return before;
    }
    // Iterators compare by position only: end() carries no stretches.
    friend bool operator==(const Iterator& a, const Iterator& b) { return a._position == b._position; }

   private:
    friend class StreamBuffer;
    Iterator(std::span<const T> one, std::span<const T> two, std::size_t position)
        : _one(one), _two(two), _position(position) {}

    std::span<const T> _one;
    std::span<const T> _two;
    std::size_t _position = 0;
  };

 private:
  void ThrowIfEmpty(const char* message) const {
    if (_size == 0) throw platform::InvalidOperationException(message);
  }

  void Increment(int& index) const {
    if (++index == Capacity()) index = 0;
  }
  void Decrement(int& index) const {
    if (index == 0) index = Capacity();
    --index;
  }

  int InternalIndex(int index) const { return index < Capacity() - _start ? _start + index : _start + index - Capacity(); }

  T& At(int slot) { return _buffer[static_cast<std::size_t>(slot)]; }
  const T& At(int slot) const { return _buffer[static_cast<std::size_t>(slot)]; }

  // The two stretches of slots that hold the elements, front part first.
  std::span<const T> ArrayOne() const {
    if (IsEmpty()) return {};
    const auto start = static_cast<std::size_t>(_start);
    if (_start < _end) return std::span<const T>(_buffer).subspan(start, static_cast<std::size_t>(_end - _start));
    return std::span<const T>(_buffer).subspan(start);
  }
  std::span<const T> ArrayTwo() const {
    if (IsEmpty() || _start < _end) return {};
    return std::span<const T>(_buffer).first(static_cast<std::size_t>(_end));
  }

  std::vector<T> _buffer;  // its length is the capacity, fixed at construction
  int _start = 0;          // slot of the front element
  int _end = 0;            // slot after the back element; _start == _end when empty or full
  int _size = 0;
};

}  // namespace kova
