#pragma once
// The one capability the helper needs, and giving up every capability once it has served.
namespace hw::helper {

// True when CAP_NET_RAW is in this process's effective set.
bool HoldsNetRaw();

// Clears the effective, permitted and inheritable sets and forbids gaining privileges again
// (no set-uid or file capabilities through exec). False when the kernel refused.
bool DropAllCapabilities();

}  // namespace hw::helper
