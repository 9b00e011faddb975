// With a translation installed, the texts the operator reads change language while what the
// console's results, exports and files carry stays the Japanese source.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/result.h"
#include "discovery/sweepplan.h"
#include "export/recordrows.h"
#include "operations/portscan.h"
#include "vendor/vendorregistry.h"

namespace hw {
namespace {

// Answers every text with its context in brackets before it, placeholders kept.
class CBracketTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    return QString("[%1] %2").arg(QString::fromUtf8(context), QString::fromUtf8(source));
  }
};

class BilingualTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QCoreApplication::installTranslator(&translator_)); }
  void TearDown() override { QCoreApplication::removeTranslator(&translator_); }

  int argc_ = 1;
  char name_[16] = "bilingual_test";
  char* argv_[1] = {name_};
  QCoreApplication app_{argc_, argv_};
  CBracketTranslator translator_;
};

InterfacePair Pair(const std::string& adapter, const std::string& address, const std::string& netmask) {
  return {.deviceName = adapter, .adapterName = adapter, .deviceAddress = address, .deviceNetmask = netmask};
}

// The refusals also go to stdout as the scan's result rows; data holding "%1" stays as it is.
TEST_F(BilingualTest, SweepRefusalsComeInBothForms) {
  struct Case {
    std::optional<InterfacePair> pair;
    std::string source;
  } cases[] = {
      {std::nullopt, "ネットワークインターフェースが選択されていません。"},
      {Pair("eth%1%2", "", ""), "インターフェース eth%1%2 にはIPv4アドレスがないため、スキャンできません。"},
      {Pair("scan0", "10.77.3.4", "255.254.0.0"),
       "セグメント 10.77.3.4/255.254.0.0 は大きすぎます (ホスト 131070 件)。スキャンできるのは 65534 ホスト (/16) までです。"},
      {Pair("scan0", "10.77.3.4", "255.255.255.255"), "セグメント 10.77.3.4/255.255.255.255 にはスキャンするホストがありません。"},
  };
  for (const Case& c : cases) {
    SweepSetup setup = PlanSweep(c.pair, 15);
    EXPECT_EQ(setup.refusalSource, c.source);
    EXPECT_EQ(setup.refusal, "[SweepPlan] " + c.source);
  }
}

// The node list, the export and the console print the category and maker in Japanese; the
// window shows them translated.
TEST_F(BilingualTest, NodeTypeAndMakerStayJapaneseWhereTheyArePrinted) {
  CItemNode node;
  node.ipAddress = "10.77.0.9";
  node.macAddress = "02:1B:21:00:00:09";
  node.nodeType = NodeType::Server;
  const std::vector<std::string>& keys = NodeExportKeys();
  const std::vector<ExportValue> values = NodeExportValues(node, nullptr);
  auto value = [&](const std::string& key) {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return values[i].text;
    return std::string("no key ") + key;
  };
  EXPECT_EQ(value("type"), "サーバー");
  EXPECT_EQ(value("vendor"), "ランダムMAC");
  EXPECT_EQ(ShownNodeTypeName(NodeType::Server), "[Records] サーバー");
  EXPECT_EQ(ShownNodeTypeName(static_cast<NodeType>(42)), "[Records] 不明なノードタイプ");
  EXPECT_EQ(ShownMakerText(nullptr, "02:1B:21:00:00:09"), "[VendorRegistry] ランダムMAC");
  EXPECT_EQ(ShownMakerText(nullptr, "00:1B:21:00:00:09"), "");  // the table not loaded: no maker
}

// The port scan prints its rows on stdout and shows them in a list.
TEST_F(BilingualTest, UnknownPortDescriptionComesInBothForms) {
  CDataTreeT<CItemPScan> services;
  PortScanRow row = MakePortScanRow(services, TcpCheckResult{.connected = 1, .resultClass = 1, .port = 8443});
  EXPECT_EQ(Cp932ToUtf8(row.descriptionSource), "このポート番号に対する情報がありません");
  EXPECT_EQ(Cp932ToUtf8(row.description), "[PortScan] このポート番号に対する情報がありません");
}

// Result messages go to the output log, stderr and boxes only.
TEST_F(BilingualTest, ResultMessagesAreTranslated) {
  EXPECT_EQ(ResultText(rc::Ok), "[Result] 正常終了");
  EXPECT_EQ(ResultText(rc::ProfileWriteFailed + 1),
            "[Result] エラーコードに対するメッセージが見つかりません\r\n Err: 80100002");
}

// A failure recorded before the translation was installed (at start) is boxed in the language
// of the moment the box is shown.
TEST_F(BilingualTest, AResultRecordedBeforeTheTranslationIsShownTranslated) {
  CGlobalDataStorage gds;
  QCoreApplication::removeTranslator(&translator_);
  RecordResult(rc::ProfileWriteFailed, "node.hwd");
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator_));
  EXPECT_EQ(ResultBoxText(), "[Result] プロファイルファイルの書き込みに失敗しました\r\n\r\nDescription:\r\n  node.hwd");
}

}  // namespace
}  // namespace hw
