#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>
#include <chrono>
#include <future>

#include "shell/file_handoff.h"

namespace lindenmere::testing {

// Hands `path` over from a thread of its own, as a later start would, while this thread's event
// loop serves the other end; the hand-over's answer. It ends: the hand-over waits at most
// `patience` for each answer.
inline HandoffResult HandOverMeanwhile(const QString& socketPath, const QByteArray& path,
                                       std::chrono::milliseconds patience) {
    std::future<HandoffResult> answer = std::async(
        std::launch::async, [=] { return HandFileToRunningCopy(socketPath, path, patience); });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QTest::qWait(10);
    }
    return answer.get();
}

}  // namespace lindenmere::testing
