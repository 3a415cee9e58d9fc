#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class frmFarewell;
}

namespace lindenmere {

struct Services;

// The last window of every run of the program: asks the user to support the publisher's web
// site, advertises the publisher's catalogue and carries the refer-a-friend form. Closing it in
// any way (Exit, the close box) finishes it, which ends the program.
class frmFarewell : public QDialog {
    Q_OBJECT

  public:
    explicit frmFarewell(Services& services, QWidget* parent = nullptr);
    ~frmFarewell() override;

    // The four support texts, one of which Label2 shows, drawn when the dialog is created.
    static QStringList supportTexts();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Check1_Click(bool checked);
    void lblGoToHome_Click();
    void cmdSubmit_Click();

    // The e-mail filter: true when the key is refused.
    bool refuseEmailKey(QWidget* box, const QKeyEvent& key);
    void updatePlaceholder(QWidget* box, bool gotFocus);
    // Clears the placeholder of the box that last got the focus, if it still shows it.
    void clearPlaceholder();
    QString textOf(const QWidget* box) const;
    void setTextOf(QWidget* box, const QString& text);

    Services& services_;
    std::unique_ptr<Ui::frmFarewell> ui_;
    QWidget* placeholderToClear_ = nullptr;  // a box that got the focus a moment ago
};

}  // namespace lindenmere
