// The window in English: the main window, its dialogs, the settings sheet and the message boxes
// the walk raises show no Japanese text but the data the profile holds.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "core/result.h"
#include "core/translation.h"
#include "ui/aboutdialog.h"
#include "ui/commands.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "ui/progresswindow.h"
#include "ui/serviceeditdialog.h"
#include "ui/servicelistdialog.h"
#include "ui/settingssheet.h"
#include "ui/watchitemselectdialog.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

// Kana, CJK ideographs and punctuation, full- and half-width forms.
const QRegularExpression kJapanese(
    QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF01}-\\x{FF9F}]"));

void AddItemTexts(const QAbstractItemModel* model, const QModelIndex& parent, QStringList& out) {
  for (int row = 0; row < model->rowCount(parent); ++row)
    for (int column = 0; column < model->columnCount(parent); ++column) {
      const QModelIndex index = model->index(row, column, parent);
      out << model->data(index, Qt::DisplayRole).toString() << model->data(index, Qt::ToolTipRole).toString();
      if (column == 0) AddItemTexts(model, index, out);
    }
}

void AddActionTexts(const QList<QAction*>& actions, QStringList& out) {
  for (QAction* a : actions) {
    out << a->text() << a->toolTip() << a->statusTip() << a->iconText();
    if (a->menu()) out << a->menu()->title(), AddActionTexts(a->menu()->actions(), out);
  }
}

// Every text a widget tree shows: titles, labels, buttons, tips, tabs, headers, cells, menus.
QStringList ShownTexts(QWidget* root) {
  QStringList out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    out << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis();
    AddActionTexts(w->actions(), out);
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->placeholderText();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) out << e->toPlainText() << e->placeholderText();
    if (auto* e = qobject_cast<QTextEdit*>(w)) out << e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i) << t->tabToolTip(i);
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      for (int c = 0; c < v->model()->columnCount(); ++c)
        out << v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
            << v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
      AddItemTexts(v->model(), {}, out);
    }
  }
  return out;
}

// The texts holding Japanese once the data (the sample profile's names) is taken out.
QStringList Japanese(const QStringList& texts) {
  static const QStringList kData = {QStringLiteral("ﾃｽﾄ"), QStringLiteral("日本語")};
  QStringList found;
  for (const QString& text : texts) {
    QString rest = text;
    for (const QString& data : kData) rest.remove(data);
    if (rest.contains(kJapanese)) found << text;
  }
  found.removeDuplicates();
  return found;
}

// Column headers whose section is narrower than their text.
QStringList CutHeaders(QWidget* root) {
  QStringList cut;
  for (QHeaderView* header : root->findChildren<QHeaderView*>()) {
    if (header->orientation() != Qt::Horizontal || !header->model()) continue;
    for (int c = 0; c < header->count(); ++c) {
      const QString text = header->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      if (!header->isSectionHidden(c) && header->sectionSize(c) < header->fontMetrics().horizontalAdvance(text))
        cut << text;
    }
  }
  return cut;
}

QStringList MessageTexts(const MessageScript& messages) {
  QStringList texts;
  for (const MessageRequest& r : messages.Shown())
    texts << QString::fromStdString(r.text) << QString::fromStdString(r.caption);
  return texts;
}

TEST(EnglishTexts, TheTranslationIsLoaded) {
  EXPECT_EQ(Tr("Columns", "ベンダー"), "Vendor");
  EXPECT_EQ(QString::fromStdString(ResultText(rc::ProfileWriteFailed)).contains(kJapanese), false);
}

TEST_F(FrameTest, TheWindowItsDialogsAndItsBoxesShowNoJapanese) {
  OpenAndScan();  // its result box, log lines and new nodes
  QStringList texts = ShownTexts(frame.get());
  QStringList cut = CutHeaders(frame.get());

  Settings quick = gds.GetSettings();
  quick.idleTime = 1;
  gds.SetSettings(quick);
  frame->RunCommand(cmd::Watch);
  ASSERT_TRUE(frame->WatchMode());
  // A cycle has run once a node is down: its strip lines, states and tooltips are shown.
  ASSERT_TRUE(PumpUntil([&] {
    for (int row = 0; row < frame->NodeList()->RowCount(); ++row)
      if (frame->NodeList()->StatusImageAt(row) == int(WatchStatus::Down)) return true;
    return false;
  }, 20000));
  texts << ShownTexts(frame.get()) << frame->StatusText() << frame->Strip()->Line1() << frame->Strip()->Line2();
  frame->RunCommand(cmd::Watch);
  texts << frame->OutputView()->LogText();

  frame->NodeList()->setCurrentIndex(frame->NodeList()->model()->index(0, 0));
  frame->RunCommand(cmd::DeleteNode);  // the question, answered no
  frame->RunCommand(cmd::AppExit);     // the question, cancelled

  CAboutDialog about(frame.get());
  texts << ShownTexts(&about);
  CProgressWindow progress(frame.get());
  texts << ShownTexts(&progress);

  CSettingsSheet sheet(Settings{}, nullptr);
  texts << ShownTexts(&sheet);
  sheet.Pages()->setCurrentIndex(1);
  sheet.findChild<QLineEdit*>("arpDelay")->setText("5");
  sheet.accept();  // the range box
  texts << ShownTexts(&sheet);

  CServiceListDialog services(tree, nullptr);
  texts << ShownTexts(&services);
  CServiceEditDialog editor(services, nullptr, nullptr);
  texts << ShownTexts(&editor);
  editor.TryAccept();  // no port: the input box
  services.List()->setCurrentItem(services.List()->topLevelItem(0));
  services.findChild<QPushButton*>("delete")->click();  // the question, answered no

  const RecordId node = tree.nodes.FindByKey("192.168.1.10")->recordId;
  CNodeDetailDialog detail(tree, node, nullptr);
  texts << ShownTexts(&detail);
  detail.findChild<QPlainTextEdit*>("memo")->setPlainText(QStringLiteral("\U0001F600"));
  detail.findChild<QPushButton*>("store")->click();  // a character the profile cannot hold

  CWatchItemSelectDialog select(tree, {80}, nullptr);
  texts << ShownTexts(&select);
  for (QWidget* dialog : std::initializer_list<QWidget*>{&services, &detail, &select}) cut << CutHeaders(dialog);
  EXPECT_TRUE(cut.isEmpty()) << "headers cut: " << cut.join(", ").toStdString();

  const QStringList boxes = MessageTexts(messages);
  EXPECT_GE(messages.Shown().size(), 6u) << boxes.join("\n").toStdString();
  texts << boxes;
  const QStringList japanese = Japanese(texts);
  EXPECT_TRUE(japanese.isEmpty()) << japanese.join("\n---\n").toStdString();
}

}  // namespace
}  // namespace hw::test
