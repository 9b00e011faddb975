// The watch's tray icon on both kinds of tray host: a StatusNotifierItem watcher on a private
// session bus, and an old-style (XEmbed) tray on a private X server. One binary, run once per
// host: HW_TEST_TRAY=sni or HW_TEST_TRAY=xembed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "discovery/eventpump.h"
#include "model/datatree.h"
#include "support/sessionbus.h"
#include "ui/historyview.h"
#include "ui/statusnotifieritem.h"
#include "ui/watchtray.h"

extern char** environ;

namespace hw::test {
namespace {

using namespace ui;
using namespace std::chrono_literals;

// What the host program could not do, when it could not start; empty when it runs.
std::string g_hostMissing;

QString Mode() { return qEnvironmentVariable("HW_TEST_TRAY"); }

// Two watched nodes, one answering, one down.
void AddNodes(CDataTree& tree) {
  for (auto [ip, state] : {std::pair{"10.77.0.2", NodeState::Up}, {"10.77.0.3", NodeState::Down}}) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->watchEnabled = 1;
    node->watchState = state;
    tree.AddNode(std::move(node));
  }
}

// A panel's watcher: keeps the items registered with it, by the name they gave.
class CFakeWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

 public:
  bool HostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }
  QStringList items;

 public slots:
  void RegisterStatusNotifierItem(const QString& service) { items << service; }
  void RegisterStatusNotifierHost(const QString&) {}
};

class TraySni : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Mode() != "sni") GTEST_SKIP() << "runs with HW_TEST_TRAY=sni";
    address_ = bus_.Start();
    ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon did not start";
    panel_ = QDBusConnection::connectToBus(address_, "hw-test-panel");
    ASSERT_TRUE(panel_.registerObject("/StatusNotifierWatcher", &watcher_, QDBusConnection::ExportAllContents));
    AddNodes(tree_);
  }
  void TearDown() override { QDBusConnection::disconnectFromBus("hw-test-panel"); }
  bool StartPanel() { return panel_.registerService(kSniWatcherService); }
  // Asks the item as a panel would, without blocking the item's own thread.
  QDBusMessage Ask(const QString& service, const QString& interface, const QString& method, QVariantList args) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, "/StatusNotifierItem", interface, method);
    call.setArguments(args);
    // The watcher's signal is what wakes this thread when the answer comes.
    QDBusPendingCallWatcher pending(panel_.asyncCall(call, 10000));
    bool answered = false;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
    EXPECT_TRUE(PumpUntil([&] { return answered; }, 15s)) << method.toStdString();
    return pending.reply();
  }

  CPrivateSessionBus bus_;
  QString address_;
  QDBusConnection panel_{""};
  CFakeWatcher watcher_;
  CDataTree tree_;
  QWidget window_;
};

TEST_F(TraySni, TheIconRegistersWithThePanelsWatcherWhenItComesAndShowsTheWatch) {
  CWatchTray tray(tree_, window_);
  tray.Show();
  EXPECT_EQ(tray.Item(), nullptr) << "no watcher yet";
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PumpUntil([&] { return watcher_.items.size() == 1; }, 15s)) << "the item did not register";
  ASSERT_NE(tray.Item(), nullptr);
  EXPECT_EQ(tray.Icon(), nullptr) << "one icon, not also an XEmbed one";
  const QString item = watcher_.items.front();

  QDBusMessage all = Ask(item, "org.freedesktop.DBus.Properties", "GetAll", {"org.kde.StatusNotifierItem"});
  ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
  const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().front());
  EXPECT_EQ(properties.value("Id").toString(), "hostwarden");
  EXPECT_EQ(properties.value("Title").toString(), "Hostwarden");
  EXPECT_EQ(properties.value("Status").toString(), "Active");
  const SniToolTip tip = qdbus_cast<SniToolTip>(properties.value("ToolTip"));
  EXPECT_EQ(tip.text, TrayToolTip({.up = 1, .down = 1}));
  const SniPixmaps icons = qdbus_cast<SniPixmaps>(properties.value("IconPixmap"));
  ASSERT_EQ(icons.size(), 1);
  ASSERT_EQ(icons[0].argb.size(), icons[0].width * icons[0].height * 4);
  // The middle pixel, as the interface carries it (A, R, G, B): a node is down.
  const int middle = (icons[0].height / 2 * icons[0].width + icons[0].width / 2) * 4;
  const QColor down = CAvailabilityBar::Color(Availability::Down);
  const char argb[] = {char(0xff), char(down.red()), char(down.green()), char(down.blue())};
  EXPECT_EQ(icons[0].argb.mid(middle, 4), QByteArray(argb, 4));

  // A click on the item brings the window up.
  ASSERT_FALSE(window_.isVisible());
  Ask(item, "org.kde.StatusNotifierItem", "Activate", {0, 0});
  EXPECT_TRUE(PumpUntil([&] { return window_.isVisible(); }, 15s));

  // Hidden, the item leaves the bus; the panel restarting is told of it again.
  tray.Hide();
  EXPECT_FALSE(panel_.interface()->isServiceRegistered(item));
  tray.Show();
  ASSERT_TRUE(panel_.unregisterService(kSniWatcherService));
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PumpUntil([&] { return watcher_.items.size() >= 3; }, 15s)) << watcher_.items.size();
}

// An old-style tray: the owner of the _NET_SYSTEM_TRAY_S0 selection, which icons ask to dock
// with a client message.
class CFakeXEmbedTray {
 public:
  bool Start() {
    xcb_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(xcb_)) return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data;
    window_ = xcb_generate_id(xcb_);
    xcb_create_window(xcb_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");
    opcode_ = Atom("_NET_SYSTEM_TRAY_OPCODE");
    xcb_set_selection_owner(xcb_, window_, selection, XCB_CURRENT_TIME);
    // Tells icons already waiting that a tray is here.
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = Atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window_;
    xcb_send_event(xcb_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(xcb_, xcb_get_selection_owner(xcb_, selection), nullptr);
    const bool owned = owner && owner->owner == window_;
    free(owner);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    return owned;
  }
  ~CFakeXEmbedTray() {
    notifier_.reset();
    if (xcb_) xcb_disconnect(xcb_);
  }
  // The windows that asked to dock.
  std::vector<uint32_t> docked;

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
  }
  void Read() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
      auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      constexpr uint32_t kRequestDock = 0;
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == opcode_ &&
          message->data.data32[1] == kRequestDock)
        docked.push_back(message->data.data32[2]);
      free(event);
    }
  }

  xcb_connection_t* xcb_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t opcode_ = XCB_ATOM_NONE;
  std::unique_ptr<QSocketNotifier> notifier_;
};

TEST(TrayXEmbed, WithoutAWatcherTheIconDocksInTheOldStyleTray) {
  if (Mode() != "xembed") GTEST_SKIP() << "runs with HW_TEST_TRAY=xembed";
  if (!g_hostMissing.empty()) GTEST_SKIP() << g_hostMissing;
  CFakeXEmbedTray host;
  ASSERT_TRUE(host.Start()) << "the tray selection could not be owned";
  CDataTree tree;
  AddNodes(tree);
  QWidget window;
  CWatchTray tray(tree, window);
  tray.Show();
  ASSERT_NE(tray.Icon(), nullptr) << "Qt saw no tray";
  EXPECT_EQ(tray.Item(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return !host.docked.empty(); }, 15s)) << "no icon window asked to dock";
  EXPECT_EQ(tray.Icon()->toolTip(), TrayToolTip({.up = 1, .down = 1}));
}

// A private X server for the XEmbed run; it picks a free display and names it on a pipe.
class CPrivateXServer {
 public:
  std::string Start() {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "640x480x24", nullptr};
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      pid_ = 0;
      return "Xvfb could not be started (package xvfb)";
    }
    // The display number comes once the server listens; a server that fails closes the pipe.
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (display.empty()) return "Xvfb did not come up";
    setenv("DISPLAY", (":" + display).c_str(), 1);
    return {};
  }
  ~CPrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace
}  // namespace hw::test

int main(int argc, char** argv) {
  hw::test::CPrivateXServer x;
  if (hw::test::Mode() == "xembed") {
    hw::test::g_hostMissing = x.Start();
    qputenv("QT_QPA_PLATFORM", hw::test::g_hostMissing.empty() ? "xcb" : "offscreen");
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "tray_test.moc"
