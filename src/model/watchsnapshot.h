#pragma once
// The watch's view of the store: copies of the watched nodes for its thread, and the run-time
// state it keeps in the live nodes. Each runs under the store's lock, safe on a worker thread.
#include <memory>
#include <string>
#include <vector>

#include "model/records.h"

namespace hw {

class CDataTree;

// Copies of the watched nodes, each with its live record's id so the watch can report by it.
std::vector<std::unique_ptr<CItemNode>> SnapshotWatchedNodes(const CDataTree& store);
// Every node's state and its items' states back to unknown, its miss count full.
void ResetWatchState(CDataTree& store);
// Counts each watched node's misses down; the addresses of those whose count ran out now.
std::vector<std::string> CountDownMisses(CDataTree& store);

}  // namespace hw
