// The layers of the code: each folder may include only its own files and those of the folders
// before it in kLayers, the core includes nothing of Qt, and nothing below the windows includes
// Qt Widgets. A wrong include compiles as long as the libraries happen to be linked, so it is
// caught here instead.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Lowest first: a layer uses only itself and the layers before it.
const QStringList kLayers = {
    QStringLiteral("core"),    QStringLiteral("content"), QStringLiteral("comparison"),
    QStringLiteral("storage"), QStringLiteral("shell"),   QStringLiteral("report"),
    QStringLiteral("windows"), QStringLiteral("app"),
};
const QString kCore = QStringLiteral("core");  // plain C++, without Qt
const QString kWindows = QStringLiteral("windows");

struct Include {
    int line;
    QString target;  // as written between the quotes or the angle brackets
    bool quoted;
};

QList<Include> IncludesOf(const QString& path) {
    static const QRegularExpression directive(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    QList<Include> includes;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QRegularExpressionMatch match = directive.match(QString::fromUtf8(file.readLine()));
        if (match.hasMatch()) {
            includes.append({number, match.captured(2), match.captured(1) == QLatin1String("\"")});
        }
    }
    return includes;
}

// The headers of Qt Widgets, as installed: <QLabel>, <QtWidgets/QLabel>, <qlabel.h>.
QSet<QString> WidgetsHeaders() {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    QSet<QString> headers;
    for (const QString& name : folder.entryList(QDir::Files)) {
        headers.insert(name);
        headers.insert(QStringLiteral("QtWidgets/") + name);
    }
    return headers;
}

// Every way the files of the project break the layering, one line each.
QStringList Violations(const QString& root) {
    const QSet<QString> widgets = WidgetsHeaders();
    if (widgets.size() < 100) {
        qFatal("Qt Widgets' headers were not found beside Qt's other headers");
    }
    QStringList violations;
    int filesRead = 0;
    for (int layer = 0; layer < kLayers.size(); ++layer) {
        const QString folder = kLayers[layer];
        QDirIterator files(root + QLatin1Char('/') + folder,
                           {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString shown = QDir(root).relativeFilePath(path);
            ++filesRead;
            for (const Include& include : IncludesOf(path)) {
                const QString where = QStringLiteral("%1:%2 includes %3")
                                          .arg(shown)
                                          .arg(include.line)
                                          .arg(include.target);
                if (!include.quoted) {
                    if (layer < kLayers.indexOf(kWindows) && widgets.contains(include.target)) {
                        violations.append(where + QStringLiteral(", a Qt Widgets header"));
                    } else if (folder == kCore && include.target.startsWith(QLatin1Char('Q'))) {
                        violations.append(where + QStringLiteral(", a Qt header"));
                    }
                    continue;
                }
                // Files made by the build: the forms' classes, for the windows only.
                if (include.target.startsWith(QLatin1String("ui_"))) {
                    if (folder != kWindows) {
                        violations.append(where + QStringLiteral(", a form outside windows/"));
                    }
                    continue;
                }
                const QString targetFolder = include.target.section(QLatin1Char('/'), 0, 0);
                const int targetLayer = kLayers.indexOf(targetFolder);
                if (!include.target.contains(QLatin1Char('/')) || targetLayer < 0) {
                    violations.append(where + QStringLiteral(", which is in no layer"));
                } else if (targetLayer > layer) {
                    violations.append(where + QStringLiteral(", a layer above ") + folder);
                }
            }
        }
    }
    if (filesRead < 50) {
        qFatal("only %d source files found below %s", filesRead, qPrintable(root));
    }
    return violations;
}

}  // namespace

class TestLayers : public QObject {
    Q_OBJECT

  private slots:
    void everyIncludePointsDown() {
        const QStringList violations = Violations(QStringLiteral(LINDENMERE_SOURCE_DIR));
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
