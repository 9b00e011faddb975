#pragma once
// A temporary directory with a history database path in it, and reading it back.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "history/historydatabase.h"

namespace hw::test {

class HistoryDirTest : public ::testing::Test {
 protected:
  std::string DbPath() const { return dir_.filePath("history.db").toStdString(); }

  std::vector<HistoryEvent> ReadAll(const HistoryQuery& query = {}) {
    CHistoryDatabase db(DbPath());
    std::string error = db.Open();
    EXPECT_EQ(error, "");
    std::vector<HistoryEvent> events;
    EXPECT_EQ(db.Read(query, events), "");
    return events;
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace hw::test
