#pragma once
// A process-wide list of objects (textures, sounds) that the loading worker
// may change while the main thread walks it. Every access holds the list's
// own lock, and nothing is ever called out with the lock held: walkers take
// a copy (or a value read from each entry) and act on that afterwards.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class PointerRegistry {
 public:
  // Appends unless already listed.
  void Add(T* item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  // True when it was listed.
  bool Remove(T* item) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  bool Contains(T* item) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }
  std::size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
  }
  // A copy in listing order.
  std::vector<T*> Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
  }
  // Empties the list and gives what it held.
  std::vector<T*> TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(items_, {});
  }
  // read(item) for every entry, under the lock; read must only copy fields.
  template <class F>
  auto Read(F read) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<decltype(read(static_cast<T*>(nullptr)))> out;
    out.reserve(items_.size());
    for (T* item : items_) out.push_back(read(item));
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T*> items_;
};
