#include "vendor/vendorregistry.h"

#include "core/translation.h"

namespace hw {

std::string MakerText(const CVendorTable* table, std::string_view macText) {
  std::optional<uint64_t> mac = ParseMac48(macText);
  if (!mac) return {};
  if (IsLocallyAdministered(*mac)) return kRandomMacText;
  return table ? std::string(table->Lookup(*mac)) : std::string();
}

std::string ShownMakerText(const CVendorTable* table, std::string_view macText) {
  std::optional<uint64_t> mac = ParseMac48(macText);
  if (mac && IsLocallyAdministered(*mac)) return Tr("VendorRegistry", kRandomMacText).toStdString();
  return MakerText(table, macText);
}

CVendorRegistry::CVendorRegistry(std::string directory) : directory_(std::move(directory)) {}

CVendorRegistry::~CVendorRegistry() {
  if (loader_.joinable()) loader_.join();
}

void CVendorRegistry::StartLoading(std::function<void()> loaded) {
  std::call_once(started_, [&] {
    loader_ = std::thread([this, loaded = std::move(loaded)] {
      owned_ = std::make_unique<CVendorTable>(CVendorTable::Load(directory_));
      table_.store(owned_.get(), std::memory_order_release);
      if (loaded) loaded();
    });
  });
}

const CVendorTable& CVendorRegistry::WaitForTable() {
  StartLoading();
  std::lock_guard lock(waitMutex_);  // one joiner; later callers find it joined
  if (loader_.joinable()) loader_.join();
  return *Table();
}

CVendorRegistry& CVendorRegistry::Shared() {
  static CVendorRegistry registry;
  return registry;
}

}  // namespace hw
