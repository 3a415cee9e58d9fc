/*
 * Test doubles for the program's services. Each ScriptedPrompts call and each scripted draw
 * records what was asked, then takes the front of its scripted list, with a fallback when the list
 * is empty. TestServices bundles the doubles with settings kept in an INI file inside its own
 * temporary folder.
 */
#include "support/test_services.h"

namespace lindenmere::testing {

PromptAnswer ScriptedPrompts::message(QWidget* parent, const QString& text, MessageIcon icon,
                                      PromptButtons buttons) {
    messages.append(Message{text, icon, buttons, parent});
    // onMessage runs before the answer is taken, so a callback that appends to answers decides the
    // answer to this very message.
    if (onMessage) {
        onMessage(messages.last());
    }
    if (!answers.isEmpty()) {
        return answers.takeFirst();
    }
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
}

std::optional<QString> ScriptedPrompts::openFileName(QWidget*, const FileDialogRequest& request) {
    openRequests.append(request);
    return openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompts::saveFileName(QWidget*, const FileDialogRequest& request) {
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
}

bool ScriptedPrompts::choosePrinter(QWidget*, QPrinter& printer, bool selectionOnly) {
    printerRequests.append(PrinterRequest{selectionOnly});
    // Without a printerAnswer the printer dialog counts as cancelled.
    return printerAnswer ? printerAnswer(printer) : false;
}

QStringList ScriptedPrompts::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages) {
        texts.append(m.text);
    }
    return texts;
}

QStringList RecordingWebOpener::openedAddresses() const {
    QStringList addresses;
    for (const QUrl& url : opened) {
        addresses.append(url.toString(QUrl::FullyEncoded));
    }
    return addresses;
}

int ScriptedRandomSource::between(int low, int high) {
    ranges.append(Range{low, high});
    return draws.isEmpty() ? RandomSource::between(low, high) : draws.takeFirst();
}

// Member order matters here. folder is declared before settings, so the temporary folder exists
// when the INI path is built inside it. services is declared last, so it only refers to members
// already constructed.
TestServices::TestServices()
    : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
      services{prompts, web, clock, random, settings, [this] { ++endRequests; }} {}

QString PageUrl(const QString& pageKey) {
    return QStringLiteral("https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=") + pageKey;
}

}  // namespace lindenmere::testing
