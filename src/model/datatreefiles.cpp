// Loading and saving the profile files of the store.
#include "model/datatree.h"
#include "model/defaultservices.h"
#include "model/profilereader.h"
#include "model/profilewriter.h"

namespace hw {

void CDataTree::NoteDamage(bool damaged, const std::string& path) {
  if (damaged) lastLoad.damagedFiles.push_back(path);
}

int32_t CDataTree::LoadNodes() {
  lastLoad.nodes = 0;
  ParsedFile<CItemNode> file;
  {
    // The file's bytes go before the nodes are filed, so that a large profile's peak does not
    // hold both.
    std::optional<std::string> bytes = ReadWholeFile(NodeFilePath());
    if (!bytes) return 0;
    file = ParseNodeFile(*bytes);
  }
  CItemWinGroup* newGroup;
  for (auto& node : file.records) AddNodeQuietly(std::move(node), &newGroup);
  lastLoad.nodes = static_cast<int32_t>(file.records.size());
  NoteDamage(file.damaged, NodeFilePath());
  Q_EMIT Reset();
  return 0;
}

int32_t CDataTree::LoadSegments() {
  lastLoad.segments = 0;
  std::optional<std::string> bytes = ReadWholeFile(SegmentFilePath());
  if (!bytes) return 0;
  ParsedFile<CItemIpSegment> file = ParseSegmentFile(*bytes);
  CItemIpSegment* kept;
  for (auto& segment : file.records)
    if (AddSegmentQuietly(std::move(segment), &kept)) ++lastLoad.segments;
  NoteDamage(file.damaged, SegmentFilePath());
  Q_EMIT Reset();
  return 0;
}

int32_t CDataTree::LoadServices() {
  lastLoad.services = 0;
  std::optional<std::string> bytes = ReadWholeFile(ServiceFilePath());
  if (!bytes) {
    LoadDefaultServices();
    return 0;
  }
  ParsedFile<CItemPScan> file = ParseServiceFile(*bytes);
  {
    std::lock_guard lock(mutex_);
    for (auto& service : file.records) services_.Add(std::move(service));
  }
  lastLoad.services = static_cast<int32_t>(file.records.size());
  NoteDamage(file.damaged, ServiceFilePath());
  return 0;
}

void CDataTree::LoadDefaultServices() {
  std::lock_guard lock(mutex_);
  for (const DefaultService& row : DefaultServices()) {
    auto service = std::make_unique<CItemPScan>();
    service->port = static_cast<int32_t>(row.port);
    service->scanEnabled = 1;
    service->serviceName = row.name;
    service->description = row.description;
    services_.Add(std::move(service));
  }
  lastLoad.services = static_cast<int32_t>(DefaultServices().size());
}

int32_t CDataTree::LoadAll() {
  lastLoad = {};
  LoadNodes();
  LoadSegments();
  LoadServices();
  return 0;
}

int32_t CDataTree::SaveNodes() {
  return SaveFileAtomically(NodeFilePath(), EncodeNodeFile(nodes_.Snapshot()));
}

int32_t CDataTree::SaveSegments() {
  return SaveFileAtomically(SegmentFilePath(), EncodeSegmentFile(segments_.Snapshot()));
}

int32_t CDataTree::SaveServices() {
  return SaveFileAtomically(ServiceFilePath(), EncodeServiceFile(services_.Snapshot()));
}

int32_t CDataTree::SaveAll() {
  int32_t nodesResult = SaveNodes();
  int32_t segmentsResult = SaveSegments();
  int32_t servicesResult = SaveServices();
  if (nodesResult != 0) return nodesResult;
  return segmentsResult != 0 ? segmentsResult : servicesResult;
}

}  // namespace hw
