#pragma once
// Texts from the network or the profile (banners, names, memos, addresses) are shown as the
// characters they are, never read as HTML: a LAN host answering with an <img> tag must not make
// the window open a file.
#include <QString>

namespace hw::ui {

// A tooltip that shows text literally. Qt renders a tooltip as rich text whenever
// Qt::mightBeRichText says so; such a text comes back escaped in a paragraph that keeps its
// spaces and line breaks, any other text as it is, so ordinary tooltips look as before.
QString PlainToolTip(const QString& text);

}  // namespace hw::ui
