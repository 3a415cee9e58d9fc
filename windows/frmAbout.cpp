#include "windows/frmAbout.h"

#include <QIcon>

#include "shell/services.h"
#include "shell/web_pages.h"
#include "ui_frmAbout.h"
#include "windows/focus_order.h"
#include "windows/link_label.h"
#include "windows/look.h"
#include "windows/program_caption.h"

namespace lindenmere {

frmAbout::frmAbout(Services& services, QWidget* parent)
    : QDialog(parent), services_(services), ui_(std::make_unique<Ui::frmAbout>()) {
    ui_->setupUi(this);
    setWindowTitle(ProgramCaption());
    ui_->Label2->setText(ProgramCaption());
    // A fixed dialog frame: a title and a close box, nothing to resize, minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(look::Px(6030), look::Px(3750));
    setWindowIcon(look::ProgramIcon());
    look::StyleByRole(*this);

    ui_->picIcon->setPixmap(look::ProgramIcon().pixmap(32));  // already decoded at start-up
    ui_->Label2->adjustSize();
    ui_->lblHomePage->setText(QStringLiteral("Click here to visit ") + kPublisherSite);
    // The site's full address is wider in this font than the link's designed width, which ends
    // at the window's right edge.
    look::NarrowToFit(*ui_->lblHomePage, ui_->lblHomePage->width());
    ui_->lblHomePage->adjustSize();
    ui_->lblCoBrand->adjustSize();

    ui_->cmdOK->setFocus();
    // The links can be reached with Tab too, after the other controls.
    const QList<QWidget*> links = {ui_->lblHomePage, ui_->lblCoBrand};
    ChainTabOrder(ui_->cmdOK, links);
    ShowFocusFrames(*this, links);

    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->lblHomePage, &LinkLabel::clicked, this, &frmAbout::lblHomePage_Click);
    connect(ui_->lblCoBrand, &LinkLabel::clicked, this, &frmAbout::lblCoBrand_Click);
    look::CentreOnScreen(*this);
}

frmAbout::~frmAbout() = default;

void frmAbout::lblHomePage_Click() {
    OpenWebPage(services_.web, QStringLiteral("home-page"));
}

void frmAbout::lblCoBrand_Click() {
    OpenWebPage(services_.web, QStringLiteral("fully-branded"));
}

}  // namespace lindenmere
