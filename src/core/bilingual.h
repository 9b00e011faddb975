#pragma once
// Texts that reach the operator in the chosen language and, the same moment, the console's
// results, which read the same in every language: each is made in both forms at once.
#include <QCoreApplication>
#include <QString>
#include <string>

#include "core/translation.h"

namespace hw {

struct BilingualText {
  std::string shown;   // translated, for the window, stderr and the output log
  std::string source;  // the Japanese source, for stdout
};

// source is a literal marked QT_TRANSLATE_NOOP(context, ...); args fill %1, %2, ... in one
// pass, so that text in them is never taken for a placeholder.
template <typename... Args>
BilingualText Bilingual(const char* context, const char* source, const Args&... args) {
  auto fill = [&](const QString& text) {
    if constexpr (sizeof...(Args) == 0)
      return text.toStdString();
    else
      return text.arg(TrArg(args)...).toStdString();
  };
  return {fill(QCoreApplication::translate(context, source)), fill(QString::fromUtf8(source))};
}

}  // namespace hw
