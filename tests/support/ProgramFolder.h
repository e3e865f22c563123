#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace shelvix::test {

// A program folder in a temporary folder, as the desktop program and shelvix-tool find it beside
// their executable: Register.ini with the default store, Handix.ini whose template folder is
// Labels/ inside it, Shelvix.ini with the given label formats, and a demo POS database of the
// given number of items with its alias file.
class ProgramFolder
{
public:
    struct Settings
    {
        QString store = QStringLiteral("0001");
        // Lines of [LABEL_FORMAT], e.g. "01=Shelf".
        QByteArray labelFormats = "01=Shelf\r\n02=Promotion\r\n03=Peg\r\n";
        // Further lines of Handix.ini's [GENERAL], e.g. "DEFAULT_LABEL=1".
        QByteArray generalExtra;
        int posItems = 20;
    };

    ProgramFolder();
    explicit ProgramFolder(const Settings& settings);

    // The folder without a separator at the end, as QTemporaryDir gives it.
    QString path() const { return m_dir.path(); }
    // The folder ending in a separator, as the program folder is written.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

} // namespace shelvix::test
