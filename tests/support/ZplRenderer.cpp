#include "support/ZplRenderer.h"

#include "support/ExternalTool.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace shelvix::test {

namespace ZplRenderer {

namespace {

const QString ScriptDir = QStringLiteral(SHELVIX_ZPL_DIR);

QString nodeProgram()
{
    // Debian names the program node; some older installations only nodejs.
    QString path = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    return path;
}

// The renderer's resolution in whole dots per millimetre: 203 dpi is 8, 300 dpi 12, 600 dpi 24.
int dotsPerMillimetre(int dpi)
{
    return qRound(dpi / 25.4);
}

} // namespace

bool available(QString& why)
{
    if (nodeProgram().isEmpty()) {
        why = QStringLiteral("Node is not installed: run scripts/install-deps");
        return false;
    }
    const QString package =
        ScriptDir + QStringLiteral("/node_modules/zpl-renderer-js/package.json");
    if (!QFileInfo::exists(package)) {
        why = QStringLiteral("the ZPL renderer is not installed in %1: run scripts/install-deps")
                  .arg(ScriptDir);
        return false;
    }
    return true;
}

QStringList render(const QString& zplFile, int dpi, const QString& outDir)
{
    // Images of an earlier render in the same folder would pass for labels of this one.
    QDir dir(outDir);
    for (const QString& stale : dir.entryList({QStringLiteral("label-*.png")}, QDir::Files))
        dir.remove(stale);
    bool ok = false;
    QString errors;
    ExternalTool::run(nodeProgram(),
                      {ScriptDir + QStringLiteral("/render.mjs"), zplFile, outDir,
                       QString::number(dotsPerMillimetre(dpi))},
                      &ok, &errors);
    EXPECT_TRUE(ok) << "rendering " << zplFile.toStdString()
                    << " failed: " << errors.trimmed().left(2000).toStdString();
    if (!ok)
        return {};
    QStringList labels;
    for (int label = 1; dir.exists(QStringLiteral("label-%1.png").arg(label)); ++label)
        labels.append(dir.filePath(QStringLiteral("label-%1.png").arg(label)));
    return labels;
}

} // namespace ZplRenderer

} // namespace shelvix::test
