#include "metrics/metricsserver.h"

#include <QHttpServerResponse>
#include <QTcpServer>
#include <charconv>

#include "metrics/metricstext.h"

namespace hw {

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error) {
  ListenAddress out;
  std::string_view host;
  std::string_view port = text;
  if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
      if (host.find(':') == std::string_view::npos) host = "-";  // brackets hold IPv6 only
    } else if (host.find(':') != std::string_view::npos) {
      error = "an IPv6 address needs brackets: [ADDRESS]:PORT";
      return std::nullopt;
    }
  }
  if (!host.empty() && !out.host.setAddress(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())))) {
    error = "\"" + std::string(host) + "\" is no IP address";
    return std::nullopt;
  }
  long value = -1;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
    error = "the port must be 1..65535";
    return std::nullopt;
  }
  out.port = static_cast<uint16_t>(value);
  return out;
}

std::string ListenAddressText(const ListenAddress& address) {
  const std::string host = address.host.toString().toStdString();
  const bool v6 = address.host.protocol() == QAbstractSocket::IPv6Protocol;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(address.port);
}

CMetricsServer::CMetricsServer(std::function<std::string()> render) : render_(std::move(render)) {
  http_.route("/metrics", QHttpServerRequest::Method::Get, [this] {
    std::string text = render_();
    return QHttpServerResponse(QByteArray(kMetricsContentType), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  });
}

std::string CMetricsServer::Listen(const ListenAddress& address) {
  // Our own socket first: the HTTP server's listen() tells no reason when it fails.
  auto tcp = std::make_unique<QTcpServer>();
  if (!tcp->listen(address.host, address.port)) return tcp->errorString().toLower().toStdString();
  http_.bind(tcp.release());  // the server takes it as its child
  return {};
}

uint16_t CMetricsServer::Port() const {
  const QList<QTcpServer*> servers = http_.servers();
  return servers.isEmpty() ? 0 : servers.front()->serverPort();
}

}  // namespace hw
