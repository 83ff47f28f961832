// The id of a code element within a build: a number made of the pool that handed the element out and its
// place in that pool's hand-out order. The same project hands out its elements in the same order in every
// run, so it gets the same ids; ids are unique among the elements of the pools. The output names items,
// pages and source anchors after it.
#pragma once

#include <cstdint>

namespace tav {

class TAbsElement;

// (pool number + 1) * 2^28 + place + 1; 0 for nil and for an element that no pool holds. Made for the
// output, after the parse: the address table it uses is made again whenever a pool grew. Thread-safe.
std::uint64_t ElementId(const TAbsElement *element);

} // namespace tav
