#pragma once

class QWidget;

namespace lindenmere {

class WebOpener;

// Connects the menu items and link labels of `window` that open one of the publisher's pages:
// the Help menu's pages and the banners, named alike in every window that has them.
void ConnectWebPages(QWidget& window, WebOpener& web);

}  // namespace lindenmere
