/*
 * Fills a temporary folder as a program folder. It writes three INI files as raw bytes with CRLF
 * line ends, points the template path at Labels under the folder, and then adds a demo POS
 * database of settings.posItems items. labelFormats and generalExtra are appended unchanged, so
 * they must carry their own CRLFs.
 */
#include "support/ProgramFolder.h"

#include "support/TestFiles.h"
#include "tool/DemoFolder.h"

namespace shelvix::test {

ProgramFolder::ProgramFolder() : ProgramFolder(Settings{}) {}

ProgramFolder::ProgramFolder(const Settings& settings)
{
    const QString at = folder();
    TestFiles::write(at + "Register.ini",
                     "[STORE]\r\nDEFAULT_STORE=" + settings.store.toLatin1() + "\r\n");
    TestFiles::write(at + "Handix.ini", "[GENERAL]\r\nTEMPLATE_FILE_PATH=" + m_dir.path().toUtf8() +
                                            "/Labels\r\n" + settings.generalExtra);
    TestFiles::write(at + "Shelvix.ini", "[LABEL_FORMAT]\r\n" + settings.labelFormats);
    DemoFolder::createPosDatabase(m_dir.path(), settings.posItems);
}

} // namespace shelvix::test
