#pragma once
// The one way onto the application's (UI) thread: any thread appends to a locked batch, the
// first append wakes the UI thread once, and the UI thread runs the batch in order.
#include <functional>

namespace hw {

// Any thread: runs call on the application's thread after every call posted before it; without
// an application, at once. owner tags the call for DropPostedCalls (none: never dropped).
void PostCall(std::function<void()> call, const void* owner = nullptr);

// UI thread: runs every call posted so far and those they post, not only a wake's share; for a
// program about to end, so that no log line is left behind.
void FlushPostedCalls();

// UI thread: forgets owner's calls that have not run yet, before owner goes away.
void DropPostedCalls(const void* owner);

}  // namespace hw
