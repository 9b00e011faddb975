#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "export/csvparse.h"
#include "export/recordrows.h"
#include "export/recordwriter.h"
#include "vendor/vendortable.h"

namespace hw {
namespace {

std::string WriteTable(ExportFormat format, const std::vector<std::vector<ExportValue>>& rows,
                       const std::vector<std::string>& keys = {"name", "count", "on"}) {
  std::string out;
  CRecordWriter writer(format, keys, [&](const std::string& s) { out += s; });
  for (const auto& row : rows) writer.Write(row);
  writer.Finish();
  return out;
}

// Texts that break naive writers: separators, quotes, line breaks, Japanese, control bytes.
const std::vector<std::string> kHardTexts = {
    "plain", "a,b", "say \"hi\"", "two\nlines", "cr\r\nlf", "tab\there", "back\\slash",
    "営業部のプリンター", "bell\x07", "",
};

TEST(RecordWriter, CsvQuotesOnlyWhatNeedsItAndEndsLinesWithCrLf) {
  std::vector<std::vector<ExportValue>> rows;
  for (const std::string& text : kHardTexts)
    rows.push_back({TextValue(text), NumberValue(-3), FlagValue(true)});
  EXPECT_EQ(WriteTable(ExportFormat::Csv, rows),
            "name,count,on\r\n"
            "plain,-3,1\r\n\"a,b\",-3,1\r\n\"say \"\"hi\"\"\",-3,1\r\n\"two\nlines\",-3,1\r\n"
            "\"cr\r\nlf\",-3,1\r\ntab\there,-3,1\r\nback\\slash,-3,1\r\n"
            "営業部のプリンター,-3,1\r\nbell\x07,-3,1\r\n,-3,1\r\n");
  EXPECT_EQ(WriteTable(ExportFormat::Csv, {}), "name,count,on\r\n");
}

// Cells a spreadsheet would run as formulas (OWASP's CSV-injection rule) start with a quote;
// anything else, a negative number too, is written as it is.
TEST(RecordWriter, CsvCellsThatReadAsFormulasStartWithAQuote) {
  const struct {
    std::string cell, field;
  } cases[] = {
      {"=1+1", "'=1+1"},
      {"+x", "'+x"},
      {"-x", "'-x"},
      {"@x", "'@x"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"=HYPERLINK(\"http://h/\",\"a\")", "\"'=HYPERLINK(\"\"http://h/\"\",\"\"a\"\")\""},
      {"-", "'-"},
      {"-1+1", "'-1+1"},
      {"-3", "-3"},
      {"x=1", "x=1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.cell), c.field) << c.cell;
}

TEST(RecordWriter, JsonParsesBackToTheSameValuesInKeyOrder) {
  std::vector<std::vector<ExportValue>> rows;
  for (size_t i = 0; i < kHardTexts.size(); ++i)
    rows.push_back({TextValue(kHardTexts[i]), NumberValue(static_cast<int64_t>(i)), FlagValue(i % 2)});
  rows.push_back({TextValue("bad \xff\xfe utf-8"), NumberValue(0), FlagValue(false)});
  const std::string json = WriteTable(ExportFormat::Json, rows);
  QJsonParseError error;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
  const QJsonArray array = doc.array();
  ASSERT_EQ(array.size(), static_cast<int>(rows.size()));
  for (size_t i = 0; i < kHardTexts.size(); ++i) {
    const QJsonObject o = array[static_cast<int>(i)].toObject();
    EXPECT_EQ(o["name"].toString().toStdString(), kHardTexts[i]);
    EXPECT_EQ(o["count"].toInteger(), static_cast<qint64>(i));
    EXPECT_EQ(o["on"].toBool(), i % 2 == 1);
  }
  EXPECT_EQ(array.last()["name"].toString(), QString::fromUtf8("bad \uFFFD\uFFFD utf-8"));
  EXPECT_LT(json.find("\"name\""), json.find("\"count\""));  // the table's order, not sorted
  EXPECT_EQ(WriteTable(ExportFormat::Json, {}), "[]\n");
}

TEST(RecordWriter, TsvEscapesAndHasNoHeader) {
  EXPECT_EQ(WriteTable(ExportFormat::Tsv, {{TextValue("a\tb\\c\nd"), NumberValue(7), FlagValue(false)}}),
            "a\\tb\\\\c\\nd\t7\t0\n");
}

TEST(RecordWriter, FormatsByName) {
  EXPECT_EQ(ExportFormatNamed("csv"), ExportFormat::Csv);
  EXPECT_EQ(ExportFormatNamed("json"), ExportFormat::Json);
  EXPECT_EQ(ExportFormatNamed("tsv"), ExportFormat::Tsv);
  EXPECT_FALSE(ExportFormatNamed("JSON"));
  EXPECT_FALSE(ExportFormatNamed(""));
}

TEST(RecordRows, NodeRowCarriesMakerStateAndItems) {
  CVendorTable vendors;
  vendors.AddRegistryText("MA-L,001B21,\"Intel, Inc.\",x\n");
  CItemNode node;
  node.ipAddress = "10.77.0.9";
  node.macAddress = "00:1b:21:00:00:09";
  node.memo = "rack 4, \"left\"";
  node.hostName = "nas-2f.local";
  node.watchEnabled = 1;
  node.watchState = NodeState::Down;
  node.ResizeWatchItems(2);
  node.watchItems[0].port = 21;
  node.watchItems[1].port = 80;
  node.watchItems[1].enabled = 0;
  const std::vector<ExportValue> values = NodeExportValues(node, &vendors);
  ASSERT_EQ(values.size(), NodeExportKeys().size());
  std::map<std::string, ExportValue> byKey;
  for (size_t i = 0; i < values.size(); ++i) byKey[NodeExportKeys()[i]] = values[i];
  EXPECT_EQ(byKey["vendor"].text, "Intel, Inc.");
  EXPECT_EQ(byKey["state"].text, "down");
  EXPECT_EQ(byKey["watched"].json, "true");
  EXPECT_EQ(byKey["lastReply"].json, "null");
  EXPECT_EQ(byKey["items"].text, "21:1,80:0");
  EXPECT_EQ(byKey["hostName"].text, "nas-2f.local");
  EXPECT_EQ(byKey["items"].json, "[{\"port\": 21, \"enabled\": true}, {\"port\": 80, \"enabled\": false}]");
  node.macAddress = "02:1B:21:00:00:09";
  EXPECT_EQ(NodeExportValues(node, &vendors)[2].text, "ランダムMAC");
}

// Names, workgroups and memos that came from the LAN as formulas: the CSV cells start with a
// quote and read back as the quoted text; JSON keeps the texts as they are.
TEST(RecordRows, FormulaTextsOfNodesAreQuotedInCsvOnly) {
  const std::vector<std::string> formulas = {"=1+1", "+x", "-x", "@x", "\tx", "\rx"};
  const char* const keys[] = {"name", "workgroup", "memo"};
  std::vector<std::vector<ExportValue>> rows;
  for (const std::string& formula : formulas) {
    CItemNode node;
    node.ipAddress = "10.77.0." + std::to_string(rows.size() + 1);
    node.computerName = formula;
    node.workgroup = formula;
    node.memo = formula;
    rows.push_back(NodeExportValues(node, nullptr));
  }
  const std::vector<QStringList> csv =
      test::ParseCsv(QString::fromStdString(WriteTable(ExportFormat::Csv, rows, NodeExportKeys())));
  const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                      WriteTable(ExportFormat::Json, rows, NodeExportKeys())))
                              .array();
  ASSERT_EQ(csv.size(), formulas.size() + 1);
  ASSERT_EQ(json.size(), static_cast<int>(formulas.size()));
  for (size_t i = 0; i < formulas.size(); ++i) {
    const QString formula = QString::fromStdString(formulas[i]);
    for (const char* key : keys) {
      EXPECT_EQ(csv[i + 1][csv[0].indexOf(key)], "'" + formula) << key << " " << formulas[i];
      EXPECT_EQ(json[static_cast<int>(i)][key].toString(), formula) << key << " " << formulas[i];
    }
    EXPECT_EQ(csv[i + 1][0].toStdString(), "10.77.0." + std::to_string(i + 1));
  }
}

// The IPv6 addresses come last in every shape, so the older columns keep their places: one
// space-separated field in TSV and CSV, an array of strings in JSON.
TEST(RecordRows, Ipv6AddressesAreTheLastFieldInEveryShape) {
  struct Case {
    const char* what;
    std::string ipAddress;
    std::vector<std::string> addresses;
    std::string field;  // TSV and CSV
    std::string json;
  };
  const Case cases[] = {
      {"none", "10.77.0.1", {}, "", "[]"},
      {"one", "10.77.0.2", {"fe80::2"}, "fe80::2", "[\"fe80::2\"]"},
      {"several", "10.77.0.3", {"fe80::3", "fd77::3", "2001:db8::3"}, "fe80::3 fd77::3 2001:db8::3",
       "[\"fe80::3\", \"fd77::3\", \"2001:db8::3\"]"},
      {"IPv6 only", "", {"fe80::4"}, "fe80::4", "[\"fe80::4\"]"},
  };
  std::vector<std::vector<ExportValue>> rows;
  for (const Case& c : cases) {
    CItemNode node;
    node.ipAddress = c.ipAddress;
    node.ipv6Addresses = c.addresses;
    rows.push_back(NodeExportValues(node, nullptr));
  }
  const std::vector<std::string>& keys = NodeExportKeys();
  ASSERT_EQ(keys.back(), "ipv6");
  ASSERT_EQ(keys[keys.size() - 2], "hostName") << "the columns before it keep their places";
  const std::string tsv = WriteTable(ExportFormat::Tsv, rows, keys);
  const std::vector<QStringList> csv = test::ParseCsv(QString::fromStdString(WriteTable(ExportFormat::Csv, rows, keys)));
  const QJsonArray json =
      QJsonDocument::fromJson(QByteArray::fromStdString(WriteTable(ExportFormat::Json, rows, keys))).array();
  const QStringList tsvLines = QString::fromStdString(tsv).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(tsvLines.size(), static_cast<int>(std::size(cases)));
  ASSERT_EQ(csv.size(), std::size(cases) + 1);
  ASSERT_EQ(json.size(), static_cast<int>(std::size(cases)));
  EXPECT_EQ(csv[0].back(), "ipv6");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const QStringList tsvFields = tsvLines[static_cast<int>(i)].split('\t');
    EXPECT_EQ(tsvFields.size(), static_cast<int>(keys.size())) << c.what;
    EXPECT_EQ(tsvFields.back().toStdString(), c.field) << c.what;
    EXPECT_EQ(tsvFields.front().toStdString(), c.ipAddress) << c.what;
    EXPECT_EQ(csv[i + 1].back().toStdString(), c.field) << c.what;
    EXPECT_EQ(rows[i].back().json, c.json) << c.what;
    const QJsonArray addresses = json[static_cast<int>(i)].toObject()["ipv6"].toArray();
    ASSERT_EQ(addresses.size(), static_cast<int>(c.addresses.size())) << c.what;
    for (size_t a = 0; a < c.addresses.size(); ++a)
      EXPECT_EQ(addresses[static_cast<int>(a)].toString().toStdString(), c.addresses[a]) << c.what;
  }
}

}  // namespace
}  // namespace hw
