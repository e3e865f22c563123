#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::test {

// Renders ZPL II back to PNG with a renderer we did not write: the npm package zpl-renderer-js,
// pinned in tests/zpl and installed there by scripts/install-deps, run under Node through
// tests/zpl/render.mjs. Nothing is downloaded at test time.
namespace ZplRenderer {

// Whether Node and the installed renderer are there; when not, why (for GTEST_SKIP).
bool available(QString& why);

// Renders every ^XA...^XZ label of zplFile at dpi (203, 300 or 600) into outDir and returns the
// PNG paths in label order, one per label, sized from the stream's ^PW and ^LL. A stream the
// renderer refuses fails the calling test with the renderer's message and gives no paths.
QStringList render(const QString& zplFile, int dpi, const QString& outDir);

} // namespace ZplRenderer

} // namespace shelvix::test
