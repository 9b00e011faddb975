#pragma once
// The process's maker table: loaded once, on a thread of its own, the first time it is asked
// for, so that neither the window nor a scan waits on reading the registries.
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "vendor/vendortable.h"

namespace hw {

// A MAC's maker as exports and the console's results print it: kRandomMacText for a locally
// administered address, the registered holder, or empty (unknown, not a MAC, or the table not
// loaded yet). UTF-8.
inline constexpr const char* kRandomMacText = QT_TRANSLATE_NOOP("VendorRegistry", "ランダムMAC");
std::string MakerText(const CVendorTable* table, std::string_view macText);
// The same as the views show it: kRandomMacText translated.
std::string ShownMakerText(const CVendorTable* table, std::string_view macText);

class CVendorRegistry {
 public:
  explicit CVendorRegistry(std::string directory = kVendorRegistryDirectory);
  ~CVendorRegistry();  // joins the loader
  CVendorRegistry(const CVendorRegistry&) = delete;
  CVendorRegistry& operator=(const CVendorRegistry&) = delete;

  // Starts the load unless it has started; loaded runs on the loader thread once the table is
  // there (not when it already was).
  void StartLoading(std::function<void()> loaded = {});
  // The table, or null while it is loading or before it was asked for.
  const CVendorTable* Table() const { return table_.load(std::memory_order_acquire); }
  // The table, loading it on the calling thread's behalf and waiting for it.
  const CVendorTable& WaitForTable();

  // The registry every part of the process shares.
  static CVendorRegistry& Shared();

 private:
  const std::string directory_;
  std::once_flag started_;
  std::thread loader_;
  std::unique_ptr<CVendorTable> owned_;
  std::atomic<const CVendorTable*> table_{nullptr};
  std::mutex waitMutex_;
};

}  // namespace hw
