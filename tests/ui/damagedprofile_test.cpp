// A damaged node.hwd: the window says once in "出力" which file it was and what was kept, and
// the exit question warns before a save writes over it.
#include <QDir>
#include <QFile>

#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

struct DamageCase {
  const char* what;
  std::function<void(const QString& path)> damage;
  size_t kept;       // nodes listed afterwards
  const char* said;  // what the log line says of it
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamagedProfileTest : public FrameTest, public ::testing::WithParamInterface<DamageCase> {};

std::vector<QString> LinesWith(const QString& text, const QString& part) {
  std::vector<QString> lines;
  for (const QString& line : text.split('\n'))
    if (line.contains(part)) lines.push_back(line);
  return lines;
}

TEST_P(DamagedProfileTest, TheWindowSaysSoOnceAndTheExitQuestionWarns) {
  const DamageCase& c = GetParam();
  const QString path = QString::fromStdString(Path("node.hwd"));
  c.damage(path);
  OpenFrame();
  frame->show();
  EXPECT_EQ(ListedAddresses().size(), c.kept);

  EXPECT_TRUE(frame->OutputVisible());
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabOutput);
  const std::vector<QString> lines = LinesWith(frame->OutputView()->LogText(), path);
  ASSERT_EQ(lines.size(), 1u) << frame->OutputView()->LogText().toStdString();
  EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.said))) << lines[0].toStdString();

  messages.Answer(MessageAnswer::Cancel);
  frame->close();
  ASSERT_EQ(messages.Shown().size(), 1u);
  const QString question = QString::fromStdString(messages.Shown()[0].text);
  EXPECT_TRUE(question.startsWith("データを保存して終了しますか？")) << question.toStdString();
  EXPECT_EQ(LinesWith(question, path).size(), 1u) << question.toStdString();
  EXPECT_TRUE(question.contains("上書き")) << question.toStdString();
  EXPECT_EQ(LinesWith(frame->OutputView()->LogText(), path).size(), 1u) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedProfileTest,
    ::testing::Values(
        DamageCase{"cut short inside its last node",
                   [](const QString& path) {
                     QFile file(path);
                     ASSERT_TRUE(file.resize(file.size() - 5));
                   },
                   3, "切れる前のノード 3 件"},
        DamageCase{"unreadable: a folder where the file should be",
                   [](const QString& path) {
                     ASSERT_TRUE(QFile::remove(path));
                     ASSERT_TRUE(QDir().mkdir(path));
                   },
                   0, "読み込めません"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.index == 0 ? "CutShort" : "Unreadable"; });

TEST_F(FrameTest, AnIntactProfileIsNotReportedAsDamaged) {
  OpenFrame();
  EXPECT_FALSE(frame->OutputView()->LogText().contains(QString::fromStdString(Path("node.hwd"))));
  EXPECT_FALSE(frame->OutputVisible());
}

}  // namespace
}  // namespace hw::test
