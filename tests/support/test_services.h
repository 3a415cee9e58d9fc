#pragma once

#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <optional>

#include "shell/services.h"

namespace lindenmere::testing {

// Answers for the person at the screen and records every question asked.
class ScriptedPrompts final : public Prompts {
  public:
    struct Message {
        QString text;
        MessageIcon icon;
        PromptButtons buttons;
        QWidget* parent;
    };
    struct PrinterRequest {
        bool selectionOnly;
    };

    PromptAnswer message(QWidget* parent, const QString& text, MessageIcon icon,
                         PromptButtons buttons) override;
    std::optional<QString> openFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionOnly) override;

    // Recorded calls.
    QList<Message> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    QList<PrinterRequest> printerRequests;

    // Scripted answers, taken front first; when empty: Ok (No for Yes/No), and a cancelled dialog.
    QList<PromptAnswer> answers;
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    // Sets up the printer (for instance PDF output to a file) and says whether the user printed.
    std::function<bool(QPrinter&)> printerAnswer;
    // Runs while a message is "on screen", before it is answered.
    std::function<void(const Message&)> onMessage;

    QStringList messageTexts() const;
};

class RecordingWebOpener final : public WebOpener {
  public:
    void open(const QUrl& address) override { opened.append(address); }
    QStringList openedAddresses() const;
    QList<QUrl> opened;
};

class FixedClock final : public Clock {
  public:
    QDateTime now() const override { return value; }
    QDateTime value = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
};

// The program's random source with draws a test decides. Each draw records the range asked for
// and returns the next scripted number as it is; with none left it draws as the program's own
// source does, from its seed.
class ScriptedRandomSource final : public RandomSource {
  public:
    struct Range {
        int low;
        int high;
        bool operator==(const Range&) const = default;
    };

    int between(int low, int high) override;

    QList<int> draws;
    QList<Range> ranges;
};

// A complete set of services with nothing reaching a person, a browser or the user's settings.
struct TestServices {
    TestServices();

    ScriptedPrompts prompts;
    RecordingWebOpener web;
    FixedClock clock;
    ScriptedRandomSource random;
    QTemporaryDir folder;
    QSettings settings;
    int endRequests = 0;
    Services services;
};

// The address the publisher's page for `pageKey` has, written out here rather than taken from
// the program, so that a test comparing against it notices a wrong site, folder or script.
QString PageUrl(const QString& pageKey);

}  // namespace lindenmere::testing
