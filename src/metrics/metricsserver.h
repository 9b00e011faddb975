#pragma once
// The scrape endpoint: GET /metrics over HTTP (Qt HTTP Server), answered on the thread that
// owns the server with the text its render function gives at that moment.
#include <QHostAddress>
#include <QHttpServer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

struct ListenAddress {
  QHostAddress host{QHostAddress::LocalHost};
  uint16_t port = 0;
};

// "PORT", ":PORT", "ADDRESS:PORT" or "[IPV6]:PORT", the address a literal one; 127.0.0.1 when
// none is given. None, with error naming what is wrong (a port outside 1..65535 names the
// range), for anything else.
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error);

// The address as ParseListenAddress reads it back ("127.0.0.1:9464", "[::1]:9464").
std::string ListenAddressText(const ListenAddress& address);

class CMetricsServer {
 public:
  explicit CMetricsServer(std::function<std::string()> render);
  CMetricsServer(const CMetricsServer&) = delete;
  CMetricsServer& operator=(const CMetricsServer&) = delete;

  // Starts listening; empty, or why it cannot ("address already in use").
  std::string Listen(const ListenAddress& address);
  // The port listened on (the one chosen when 0 was asked); 0 when not listening.
  uint16_t Port() const;

 private:
  std::function<std::string()> render_;
  QHttpServer http_;
};

}  // namespace hw
