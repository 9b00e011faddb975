// The ping worker over stand-in programs: the read cut, the first chunk, start failures, a
// stop that kills the program and programs planted on PATH; and the command's states around it.
#include "operations/ping.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/globaldata.h"
#include "core/uiqueue.h"
#include "core/result.h"
#include "discovery/eventpump.h"
#include "operations/childprocess.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

struct Collected {
  std::vector<PingOutputEvent> events;
  std::string Text() const {
    std::string t;
    for (const PingOutputEvent& e : events) t += e.text;
    return t;
  }
};

int32_t RunProgram(const std::vector<std::string>& argv, Collected& out, CRunFlag& run) {
  return RunPingProgram(run, argv, [&out](PingOutputEvent e) { out.events.push_back(std::move(e)); });
}

TEST(PingProgramTest, TheCommandLineAsksTheSystemsPingForFourEchoesOfHalfASecond) {
  const std::string system = SystemProgramPath("ping");
  const std::string program = system.empty() ? "ping" : system;
  EXPECT_EQ(PingCommandLine("10.77.0.2"),
            (std::vector<std::string>{program, "-c", "4", "-W", "0.5", "--", "10.77.0.2"}));
  EXPECT_EQ(PingCommandLine("-fhostile")[6], "-fhostile");  // after "--": never an option
}

// Programs planted first on PATH: a name without a directory is taken from the system's
// directories or not at all.
TEST(PingProgramTest, ProgramsOnTheUsersPathAreNeverRun) {
  QTemporaryDir planted;
  ASSERT_TRUE(planted.isValid());
  const std::string dir = planted.path().toStdString();
  for (const char* name : {"ping", "hw-planted"}) {
    std::ofstream(dir + "/" + name) << "#!/bin/sh\ntouch " << dir << "/ran\n";
    std::filesystem::permissions(dir + "/" + name, std::filesystem::perms::owner_all);
  }
  const std::string formerPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir + ":" + formerPath).c_str(), 1);

  const std::string ping = SystemProgramPath("ping");
  EXPECT_TRUE(ping.empty() || ping.rfind(dir, 0) != 0) << ping;
  Collected out;
  CRunFlag run(1);
  EXPECT_EQ(RunProgram({"hw-planted"}, out, run), rc::PingExecFailed);
  // The system's ping, if there is one, only says which version it is.
  EXPECT_EQ(RunProgram({"ping", "-V"}, out, run), ping.empty() ? rc::PingExecFailed : 0);
  setenv("PATH", formerPath.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/ran"));
}

TEST(PingProgramTest, EveryChunkFromTheFirstIsShownWithStandardErrorJoined) {
  Collected out;
  CRunFlag run(1);
  EXPECT_EQ(RunProgram({"sh", "-c", "printf 'PING header\\n64 bytes\\n'; printf 'oops\\n' >&2"}, out, run), 0);
  ASSERT_FALSE(out.events.empty());
  EXPECT_TRUE(out.events[0].clear);
  EXPECT_EQ(out.Text(), "PING header\n64 bytes\noops\n");
}

TEST(PingProgramTest, OutputBeyondAHundredReadsIsCut) {
  Collected out;
  CRunFlag run(1);
  // 400,000 bytes need at least 196 reads of 2047 bytes.
  EXPECT_EQ(RunProgram({"sh", "-c", "head -c 400000 /dev/zero | tr '\\0' a"}, out, run), 0);
  std::string text = out.Text();
  EXPECT_EQ(out.events.size(), 102u);  // the clear, 100 chunks and the end
  EXPECT_LE(text.size(), 100u * kPingReadSize);
  EXPECT_EQ(text, std::string(text.size(), 'a'));
}

// The program's end comes last: its exit status (ping's 1 for no reply, 2 for a name that does
// not resolve), or 128 + the signal of a stop.
TEST(PingProgramTest, HowTheProgramEndedIsTheLastEvent) {
  struct Case {
    std::vector<std::string> argv;
    int status;
    std::chrono::milliseconds stopAfter;
  };
  const Case cases[] = {
      {{"sh", "-c", "echo reply"}, 0, {}},
      {{"sh", "-c", "exit 1"}, 1, {}},
      {{"sh", "-c", "echo unknown host >&2; exit 2"}, 2, {}},
      {{"sleep", "30"}, 128 + SIGKILL, 100ms},
  };
  for (const Case& c : cases) {
    Collected out;
    CRunFlag run(1);
    std::thread stopper([&run, &c] {
      if (c.stopAfter.count() == 0) return;
      std::this_thread::sleep_for(c.stopAfter);
      run.store(0);
    });
    EXPECT_EQ(RunProgram(c.argv, out, run), 0) << c.argv.back();
    stopper.join();
    ASSERT_FALSE(out.events.empty()) << c.argv.back();
    EXPECT_EQ(out.events.back().exitStatus, c.status) << c.argv.back();
  }
}

TEST(PingProgramTest, AProgramThatCannotStartIsReported) {
  Collected out;
  CRunFlag run(1);
  EXPECT_EQ(RunProgram({"/nonexistent/ping", "x"}, out, run), rc::PingExecFailed);
  EXPECT_TRUE(out.events.empty());
  EXPECT_EQ(RunProgram({}, out, run), rc::PingExecFailed);
}

TEST(PingProgramTest, AStopKillsTheProgram) {
  Collected out;
  CRunFlag run(1);
  auto start = std::chrono::steady_clock::now();
  std::thread stopper([&run] {
    std::this_thread::sleep_for(100ms);
    run.store(0);
  });
  EXPECT_EQ(RunProgram({"sleep", "30"}, out, run), 0);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(PingCommandTest, ThePingTellsItsStartItsOutputAndItsEnd) {
  test::App();
  CThreadManager threads;
  std::vector<std::string> told;  // the signals in order, output as text
  {
    CPing ping(threads);
    QObject::connect(&ping, &CPing::Started, [&] { told.push_back("started"); });
    QObject::connect(&ping, &CPing::OutputCleared, [&] { told.push_back("cleared"); });
    QObject::connect(&ping, &CPing::OutputAppended, [&](const std::string& text) { told.push_back(text); });
    QObject::connect(&ping, &CPing::Finished, [&](int32_t r) { told.push_back("finished " + std::to_string(r)); });
    ping.SetCommandLine([](const std::string& ip) {
      return std::vector<std::string>{"sh", "-c", "sleep 0.2; echo reply from \"$0\"", ip};
    });
    ASSERT_EQ(ping.StartPing("10.77.0.9"), 0);
    EXPECT_EQ(told, std::vector<std::string>{"started"});
    EXPECT_TRUE(ping.Running());
    EXPECT_EQ(ping.StartPing("10.77.0.10"), 0);  // one at a time
    ASSERT_TRUE(test::PumpUntil([&told] { return told.back().starts_with("finished"); }));
    EXPECT_EQ(told, (std::vector<std::string>{"started", "cleared", "reply from 10.77.0.9\n", "finished 0"}));
    EXPECT_EQ(ping.ProgramStatus(), 0);
    EXPECT_FALSE(ping.Running());

    // Closing while a ping runs does not wait for the program's own end, and what its worker
    // queued meanwhile (its end) is forgotten with it.
    ping.SetCommandLine([](const std::string&) { return std::vector<std::string>{"sleep", "30"}; });
    ASSERT_EQ(ping.StartPing("10.77.0.9"), 0);
    ASSERT_TRUE(test::PumpUntil([&told] { return told.back() == "cleared"; }));
  }
  EXPECT_FALSE(threads.PingExists());
  FlushPostedCalls();
  EXPECT_EQ(told.back(), "cleared");
}

}  // namespace
}  // namespace hw
