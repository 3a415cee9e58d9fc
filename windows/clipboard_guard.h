#pragma once

#include <QObject>
#include <functional>

class QTextEdit;

namespace lindenmere {

// Keeps text copied out of a text box from staying on the clipboard: any change of its text and
// any mouse activity over it empties the clipboard. A change while `quiet` says true leaves the
// clipboard alone, for an owner that empties it once after changing several boxes.
class ClipboardGuard final : public QObject {
  public:
    explicit ClipboardGuard(QTextEdit& box, std::function<bool()> quiet = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> quiet_;
};

// Empties the system clipboard.
void EmptyClipboard();

}  // namespace lindenmere
