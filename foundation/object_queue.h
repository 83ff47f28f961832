// A first-in first-out queue of object pointers that also answers, in constant time, whether it holds a
// given object. It does not own the objects.
#pragma once

#include "foundation/exceptions.h"
#include "foundation/list_errors.h"

#include <cstddef>
#include <deque>
#include <unordered_map>

namespace tav {

template <typename T = void> class TExtObjectQueue {
public:
    void Push(T *obj) {
        FItems.push_back(obj);
        ++FCounts[obj];
    }
    // Removes and returns the longest-waiting object; EListError on an empty queue.
    T *Pop() {
        T *obj = Peek();
        FItems.pop_front();
        const auto it = FCounts.find(obj);
        if (--it->second == 0) FCounts.erase(it);
        return obj;
    }
    // The longest-waiting object, left in the queue; EListError on an empty queue.
    T *Peek() const {
        if (FItems.empty()) throw EListError(ListIndexErrorText(0, 0));
        return FItems.front();
    }
    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    // True when `obj` is anywhere in the queue (pointer identity).
    bool Contains(const T *obj) const { return FCounts.find(obj) != FCounts.end(); }

private:
    std::deque<T *> FItems;
    // How often each queued object is in FItems.
    std::unordered_map<const T *, std::size_t> FCounts;
};

} // namespace tav
