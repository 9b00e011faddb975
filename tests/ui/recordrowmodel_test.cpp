// A record's row, looked up by id, whatever order the rows were filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ui/recordrowmodel.h"

namespace hw::ui {
namespace {

class IdRows : public CRecordRowModel<CItemNode> {
 public:
  IdRows() : CRecordRowModel({{"id", 10, Qt::AlignLeft}}) {}

 protected:
  const CItemNode* Resolve(RecordId) const override { return nullptr; }
  QString CellText(const CItemNode&, int) const override { return {}; }
  QIcon CellIcon(const CItemNode&, const Row&, int) const override { return {}; }
};

// The first row holding the id, counting rows not yet inserted, as a walk finds it.
int WalkRowOf(const std::vector<RecordId>& rows, RecordId id) {
  auto it = std::find(rows.begin(), rows.end(), id);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

struct FillCase {
  const char* name;
  int outOfOrderPercent;  // appends that take a random id instead of the next one
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RowLookup : public ::testing::TestWithParam<FillCase> {};

TEST_P(RowLookup, FindsTheFirstRowAsAWalkDoes) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  IdRows model;
  std::vector<RecordId> expected;  // shown rows, then those waiting for insertion
  RecordId next = 1;
  for (int step = 0; step < 3000; ++step) {
    const int action = pick(100);
    if (action < 70) {
      const RecordId id = pick(100) < GetParam().outOfOrderPercent ? 1 + pick(static_cast<int>(next)) : next++;
      model.Append(id);
      expected.push_back(id);
    } else if (action < 85) {
      model.Flush();
    } else if (action < 98 && !expected.empty()) {
      std::vector<int> rows;
      for (int n = pick(4); n >= 0; --n) rows.push_back(pick(static_cast<int>(expected.size())));
      model.RemoveRows(rows);
      std::sort(rows.begin(), rows.end(), std::greater<>());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
      for (int row : rows) expected.erase(expected.begin() + row);
    } else {
      model.Clear();
      expected.clear();
    }
    for (RecordId id = 0; id <= next; id += 1 + pick(3))
      ASSERT_EQ(model.RowOf(id), WalkRowOf(expected, id)) << GetParam().name << " step " << step << " id " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Fills, RowLookup,
                         ::testing::Values(FillCase{"in id order", 0}, FillCase{"now and then out of order", 2},
                                           FillCase{"mostly out of order", 60}));

}  // namespace
}  // namespace hw::ui
