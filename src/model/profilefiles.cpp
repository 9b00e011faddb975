#include "model/profilefiles.h"

#include "model/datatree.h"
#include "model/defaultservices.h"
#include "model/profilereader.h"
#include "model/profilewriter.h"

namespace hw {

CProfileFiles::CProfileFiles(CDataTree& store, const std::string& directory) : store_(store) {
  SetDirectory(directory);
}

void CProfileFiles::SetDirectory(const std::string& directory) {
  directory_ = directory;
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::string CProfileFiles::NodeFilePath() const { return directory_ + kNodeFileName; }
std::string CProfileFiles::SegmentFilePath() const { return directory_ + kSegmentFileName; }
std::string CProfileFiles::ServiceFilePath() const { return directory_ + kServiceFileName; }

void CProfileFiles::NoteDamage(bool damaged, const std::string& path) {
  if (damaged) lastLoad.damagedFiles.push_back(path);
}

void CProfileFiles::LoadNodes() {
  lastLoad.nodes = 0;
  ParsedFile<CItemNode> file;
  {
    // The file's bytes go before the nodes are filed, so that a large profile's peak does not
    // hold both.
    std::optional<std::string> bytes = ReadWholeFile(NodeFilePath());
    if (!bytes) return;
    file = ParseNodeFile(*bytes);
  }
  lastLoad.nodes = store_.AddLoadedNodes(std::move(file.records));
  NoteDamage(file.damaged, NodeFilePath());
}

void CProfileFiles::LoadSegments() {
  lastLoad.segments = 0;
  std::optional<std::string> bytes = ReadWholeFile(SegmentFilePath());
  if (!bytes) return;
  ParsedFile<CItemIpSegment> file = ParseSegmentFile(*bytes);
  lastLoad.segments = store_.AddLoadedSegments(std::move(file.records));
  NoteDamage(file.damaged, SegmentFilePath());
}

void CProfileFiles::LoadServices() {
  lastLoad.services = 0;
  std::optional<std::string> bytes = ReadWholeFile(ServiceFilePath());
  if (!bytes) {
    LoadDefaultServices();
    return;
  }
  ParsedFile<CItemPScan> file = ParseServiceFile(*bytes);
  lastLoad.services = static_cast<int32_t>(file.records.size());
  store_.AddServices(std::move(file.records));
  NoteDamage(file.damaged, ServiceFilePath());
}

void CProfileFiles::LoadDefaultServices() {
  std::vector<std::unique_ptr<CItemPScan>> services = DefaultServiceRecords();
  lastLoad.services = static_cast<int32_t>(services.size());
  store_.AddServices(std::move(services));
}

void CProfileFiles::LoadAll() {
  lastLoad = {};
  LoadNodes();
  LoadSegments();
  LoadServices();
}

int32_t CProfileFiles::SaveNodes() {
  return SaveFileAtomically(NodeFilePath(), EncodeNodeFile(store_.nodes.Snapshot()));
}

int32_t CProfileFiles::SaveSegments() {
  return SaveFileAtomically(SegmentFilePath(), EncodeSegmentFile(store_.segments.Snapshot()));
}

int32_t CProfileFiles::SaveServices() {
  return SaveFileAtomically(ServiceFilePath(), EncodeServiceFile(store_.services.Snapshot()));
}

int32_t CProfileFiles::SaveAll() {
  int32_t nodesResult = SaveNodes();
  int32_t segmentsResult = SaveSegments();
  int32_t servicesResult = SaveServices();
  if (nodesResult != 0) return nodesResult;
  return segmentsResult != 0 ? segmentsResult : servicesResult;
}

}  // namespace hw
