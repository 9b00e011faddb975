#pragma once
// Where frames come from and go to: the live capture library, or a fake in tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hw {

// One opened device.
class IFrameDevice {
 public:
  virtual ~IFrameDevice() = default;
  // Waits at most 500 ms for a frame: 1 with a frame (valid until the next call), 0 on time-out,
  // negative on error or end of input.
  virtual int Next(const uint8_t** data, size_t* length) = 0;
  // Sends one whole frame as it is; 0 on success, else the error text is in LastError.
  virtual int Send(const uint8_t* data, size_t length) = 0;
  virtual std::string LastError() const = 0;
  // Any thread: makes a pending or the next Next return 0 at once, so a stop need not wait
  // out the read time-out.
  virtual void Wake() {}
};

// Opens devices by name: snapshot 65536, 500 ms read time-out. The live opener starts the
// capture helper, which captures ARP and ICMPv6 frames only, never promiscuously, and sends
// nothing but ARP requests and the IPv6 neighbour probes from the interface's own addresses.
class IFrameDeviceOpener {
 public:
  virtual ~IFrameDeviceOpener() = default;
  // None on failure, with the library's error text in error.
  virtual std::unique_ptr<IFrameDevice> Open(const std::string& device, int promiscuous,
                                             std::string& error) = 0;
};

// The process-wide opener: the live capture library unless a test installed another.
IFrameDeviceOpener& FrameDevices();
// Installs an opener (not owned); null restores the live one.
void SetFrameDevices(IFrameDeviceOpener* opener);

}  // namespace hw
