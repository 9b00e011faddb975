#include "history/historydatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "core/privatefile.h"

namespace hw {
namespace {

// The alarms whose detail is the MAC of the node they concern (the claimer's is the row's own).
// The query repeats this text so that SQLite takes the partial index below.
const QString kAlarmsNamingANode =
    "kind IN ('address-taken-over', 'flip-flop', 'gateway-claimed', 'own-address-claimed')";

const QString kSchema[] = {
    "PRAGMA journal_mode=WAL",
    // WAL with NORMAL loses nothing committed when the process dies; only a power cut may.
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, "
    "kind TEXT NOT NULL, address TEXT NOT NULL, mac TEXT NOT NULL, detail TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS events_mac_time ON events (mac, time)",
    "CREATE INDEX IF NOT EXISTS events_address_time ON events (address, time)",
    "CREATE INDEX IF NOT EXISTS events_time ON events (time)",
    "CREATE INDEX IF NOT EXISTS events_alarm_detail_time ON events (detail, time) WHERE " +
        kAlarmsNamingANode,
};

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QString("hw-history-%1").arg(++counter);
}

std::string Reason(const QSqlError& error) {
  QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  return text.isEmpty() ? std::string("unknown error") : text.toStdString();
}

QString Qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CHistoryDatabase::CHistoryDatabase(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), connection_(NextConnectionName()) {}

CHistoryDatabase::~CHistoryDatabase() {
  if (!QSqlDatabase::contains(connection_)) return;
  QSqlDatabase::database(connection_, false).close();
  QSqlDatabase::removeDatabase(connection_);
}

std::string CHistoryDatabase::Open() {
  if (!QSqlDatabase::isDriverAvailable("QSQLITE"))
    return "the SQLite driver of Qt SQL is missing (Debian package libqt6sql6-sqlite)";
  // SQLite gives its -wal and -shm files the database's mode, so the database is made private
  // first; journals an older version left with a wider mode are tightened too.
  for (const char* suffix : {"-wal", "-shm"}) MakeFilePrivate(path_ + suffix, false);
  if (!MakeFilePrivate(path_, true)) return path_ + ": " + std::system_category().message(errno);
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
  db.setDatabaseName(Qs(path_));
  db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
  if (!db.open()) return Reason(db.lastError());
  QSqlQuery query(db);
  for (const QString& statement : kSchema)
    if (!query.exec(statement)) {
      db.close();
      return Reason(query.lastError());
    }
  open_ = true;
  return {};
}

std::string CHistoryDatabase::OpenImmutable() {
  if (!QSqlDatabase::isDriverAvailable("QSQLITE"))
    return "the SQLite driver of Qt SQL is missing (Debian package libqt6sql6-sqlite)";
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
  // A URI, so that SQLite reads its immutable parameter; the path is percent-encoded in it.
  db.setDatabaseName(QUrl::fromLocalFile(Qs(path_)).toString(QUrl::FullyEncoded) + "?immutable=1");
  db.setConnectOptions("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");
  if (!db.open()) return Reason(db.lastError());
  open_ = true;
  return {};
}

std::string CHistoryDatabase::Append(const std::vector<HistoryEvent>& events) {
  if (!open_) return "not open";
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) return Reason(db.lastError());
  QSqlQuery query(db);
  query.prepare("INSERT INTO events (time, kind, address, mac, detail) VALUES (?, ?, ?, ?, ?)");
  for (const HistoryEvent& e : events) {
    query.addBindValue(QVariant::fromValue<qint64>(e.timeMs));
    query.addBindValue(QString::fromLatin1(KindName(e.kind).data(), KindName(e.kind).size()));
    query.addBindValue(Qs(e.address));
    query.addBindValue(Qs(e.mac));
    query.addBindValue(Qs(e.detail));
    if (!query.exec()) {
      std::string reason = Reason(query.lastError());
      db.rollback();
      return reason;
    }
  }
  if (!db.commit()) {
    std::string reason = Reason(db.lastError());
    db.rollback();
    return reason;
  }
  return {};
}

std::string CHistoryDatabase::Prune(int64_t beforeMs) {
  if (!open_) return "not open";
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.prepare("DELETE FROM events WHERE time < ?");
  query.addBindValue(QVariant::fromValue<qint64>(beforeMs));
  return query.exec() ? std::string() : Reason(query.lastError());
}

std::string CHistoryDatabase::Read(const HistoryQuery& q, std::vector<HistoryEvent>& events) {
  if (!open_) return "not open";
  QString sql = "SELECT time, kind, address, mac, detail FROM events WHERE time >= ?";
  QVariantList values{QVariant::fromValue<qint64>(q.sinceMs)};
  QStringList node;
  if (!q.mac.empty()) {
    node << "mac = ?" << "(" + kAlarmsNamingANode + " AND detail = ?)";
    values << Qs(q.mac) << Qs(q.mac);
  }
  if (!q.address.empty()) {
    node << "address = ?";
    values << Qs(q.address);
  }
  if (!node.isEmpty() && q.withWatchRows) node << "(mac = '' AND address = '')";
  if (!node.isEmpty()) sql += " AND (" + node.join(" OR ") + ")";
  sql += q.newestFirst ? " ORDER BY time DESC, id DESC" : " ORDER BY time, id";
  if (q.limit > 0) sql += QString(" LIMIT %1").arg(q.limit);
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  query.prepare(sql);
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) return Reason(query.lastError());
  events.clear();
  while (query.next()) {
    std::optional<HistoryEvent::Kind> kind = KindFromName(query.value(1).toString().toStdString());
    if (!kind) continue;  // written by a later version
    events.push_back({query.value(0).toLongLong(), *kind, query.value(2).toString().toStdString(),
                      query.value(3).toString().toStdString(), query.value(4).toString().toStdString()});
  }
  return query.lastError().isValid() ? Reason(query.lastError()) : std::string();
}

}  // namespace hw
