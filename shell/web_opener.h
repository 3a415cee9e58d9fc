#pragma once

#include <QUrl>

namespace lindenmere {

// Hands an address to the desktop's default handler. Nobody waits for or checks the outcome: a
// missing browser must never disturb the program.
class WebOpener {
  public:
    virtual ~WebOpener() = default;
    virtual void open(const QUrl& address) = 0;
};

class DesktopWebOpener final : public WebOpener {
  public:
    void open(const QUrl& address) override;
};

}  // namespace lindenmere
