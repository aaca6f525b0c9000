#pragma once
// The browser build counts its heap allocations (every operator new), so the page can tell how
// many a frame made: a steady frame should make none.

namespace tb::web {

// Allocations since the program started.
long AllocationsSoFar();

}  // namespace tb::web
