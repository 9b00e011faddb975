#pragma once
// A QCoreApplication for tests that post to the UI thread.
#include <QCoreApplication>
#include <memory>

namespace hw::test {

inline QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static auto* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                  : new QCoreApplication(argc, argv);
  return *app;
}

}  // namespace hw::test
