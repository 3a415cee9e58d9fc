#pragma once

#include <QImage>
#include <QString>

namespace lindenmere::testing {

// Saves `picture` as `name` in `folder`, making the folder first; false when either fails.
bool SaveScreenshot(const QImage& picture, const QString& folder, const QString& name);

// Keeps `picture` as `name` for a person to look at, when LINDENMERE_SCREENSHOT_DIR names a
// folder. False only when a picture was asked for and could not be saved, so a test may
// QVERIFY it whether or not anyone asked.
bool KeepScreenshot(const QImage& picture, const QString& name);

// Keeps a copy of the file at `path` as `name` beside the screenshots (a printed PDF, say), on
// the same terms as KeepScreenshot; an earlier copy of that name is replaced.
bool KeepBesideScreenshots(const QString& path, const QString& name);

}  // namespace lindenmere::testing
