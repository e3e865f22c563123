/*
 * Lays out a program folder through Layout, which creates folders and files and gives each the
 * group and mode its Access asks for. create works in a fixed order: the folders first, then the
 * settings files, the alias file, the five report templates and the label table. Existing files
 * are never rewritten; they are listed as kept. When a group is given, kept files are settled
 * again, so a rerun with a group brings an earlier layout under that group. A failure throws and
 * leaves what was laid out before it.
 */
#include "tool/InitFolder.h"

#include "labels/table/LabelTableLayout.h"
#include "platform/data/DatabaseAlias.h"
#include "platform/data/UnsetPassword.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/io/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix {

namespace InitFolder {

namespace {

using platform::AppError;
using platform::WriteError;

// Who may do what with a path once it is laid out.
enum class Access
{
    Folder,        // the program writes files in it (a replaced file keeps the folder's group)
    ProgramWrites, // settings, templates and the label table the program changes
    ProgramReads,  // settings only the store's administrator changes
    Secret,        // the alias file with the database password
};

// Without a group, only the owner may write. With a group, it may also write the folders and the
// files the program changes and read the alias file. The folders get the set-group-ID bit, so
// files created in them take the folder's group. ProgramReads is 0644 either way.
mode_t modeOf(Access access, bool shared)
{
    switch (access) {
    case Access::Folder:
        return shared ? 02775 : 0755;
    case Access::ProgramWrites:
        return shared ? 0664 : 0644;
    case Access::ProgramReads:
        return 0644;
    case Access::Secret:
        return shared ? 0640 : 0600;
    }
    // Reached only for a value outside the enum, and gives the most restrictive mode.
    return 0600;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

class Layout
{
public:
    Layout(const QString& folder, const Options& options) : m_root(folder), m_options(options)
    {
        if (!m_options.group.isEmpty()) {
            // The group is resolved once, when the layout starts, so an unknown name fails before
            // anything is created.
            const struct group* entry = ::getgrnam(m_options.group.toLocal8Bit().constData());
            if (!entry)
                throw AppError(QStringLiteral("unknown group %1").arg(m_options.group));
            m_gid = entry->gr_gid;
        }
    }

    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }

    void folder(const QString& name)
    {
        // An empty name stands for the root itself.
        const QString target = name.isEmpty() ? m_root : path(name);
        if (!QDir().mkpath(target))
            throw WriteError::unableToWrite(target);
        // Without a group, the folder keeps the mode mkpath gave it.
        if (shared())
            settle(target, Access::Folder);
    }

    // Writes bytes as a new file name unless it exists; returns whether it was created.
    bool file(const QString& name, const QByteArray& bytes, Access access)
    {
        const QString target = path(name);
        // An existing file is not compared with bytes and is left as it is.
        if (QFileInfo::exists(target)) {
            m_result.kept.append(name);
            if (shared())
                settle(target, access);
            return false;
        }
        const QByteArray native = QFile::encodeName(target);
        // Created with its final mode, so the password is never readable by others.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              modeOf(access, false));
        // O_EXCL makes open fail if the file appeared after the exists check, and that is reported
        // as a write error instead of overwriting the file. The group-less mode used at creation
        // is replaced by the shared one in settle.
        if (fd < 0)
            throw WriteError::unableToWrite(target);
        // A short write and a failed fsync both count as failure; the descriptor is closed either
        // way before throwing.
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                             ::fsync(fd) == 0;
        ::close(fd);
        if (!written)
            throw WriteError::unableToWrite(target);
        m_result.created.append(name);
        // Called even without a group, so chmod sets the mode regardless of the umask applied at
        // creation.
        settle(target, access);
        return true;
    }

    // A file another writer makes (the label table, a template): made when missing, then settled.
    template <class Make> void madeFile(const QString& name, Access access, Make make)
    {
        const QString target = path(name);
        const bool exists = QFileInfo::exists(target);
        // make must create target. The file is settled afterwards, so whatever mode the writer
        // gave it is replaced.
        if (!exists)
            make(target);
        (exists ? m_result.kept : m_result.created).append(name);
        // As in file, a kept file is settled only when a group is given.
        if (!exists || shared())
            settle(target, access);
    }

    Result result() const { return m_result; }

    // Gives target the group and the mode its access asks for.
    void settle(const QString& target, Access access)
    {
        const QByteArray native = QFile::encodeName(target);
        // uid_t(-1) leaves the owner unchanged and changes only the group; chmod then sets the
        // mode after the chown.
        if (shared() && ::chown(native.constData(), uid_t(-1), m_gid) != 0)
            throw AppError(QStringLiteral("cannot give %1 to group %2: %3")
                               .arg(target, m_options.group, systemError(errno)));
        if (::chmod(native.constData(), modeOf(access, shared())) != 0)
            throw AppError(QStringLiteral("cannot set the permissions of %1: %2")
                               .arg(target, systemError(errno)));
    }

private:
    bool shared() const { return !m_options.group.isEmpty(); }

    QString m_root;
    Options m_options;
    gid_t m_gid = 0;
    Result m_result;
};

QByteArray registerIni()
{
    return "; The store this register belongs to: its code is written into new labels and\n"
           "; selects the labels shown.\n"
           "[STORE]\n"
           "DEFAULT_STORE=\n";
}

QByteArray handixIni()
{
    return "; TEMPLATE_FILE_PATH is the folder of the label table Shelvix.DB and the shelf\n"
           "; file Shelf.TXT. The program saves the last chosen label format, code kind and\n"
           "; description (positions from 0) here on every change.\n"
           "[GENERAL]\n"
           "DEFAULT_LABEL=0\n"
           "DEFAULT_SCANCODE=0\n"
           "DEFAULT_DESC=0\n";
}

QByteArray labelFormatsIni()
{
    return "; The names of label formats 1 to 5; a format with a name is offered in the\n"
           "; Label Format box.\n"
           "[LABEL_FORMAT]\n"
           "01=\n02=\n03=\n04=\n05=\n";
}

QByteArray aliasesIni()
{
    return QByteArray(
               "; The POS database the program reads. DRIVER: POSTGRESQL, MYSQL (MariaDB), ODBC\n"
               "; or SQLITE. DATABASE: the database name (SQLite: the file, relative to this\n"
               "; folder; ODBC: the data source). HOST and PORT: the server. The program logs\n"
               "; in as KZTDBA; PASSWORD is that user's password, and the program refuses to\n"
               "; connect until it is set. Keep this file readable by the operators only.\n"
               "[QuarvoApp]\n"
               "DRIVER=POSTGRESQL\n"
               "DATABASE=\n"
               "HOST=\n"
               "PORT=\n"
               "USER NAME=KZTDBA\n"
               "PASSWORD=") +
           platform::UnsetPassword::Placeholder +
           "\n"
           "OPTIONS=\n"
           "CONNECT TIMEOUT=5\n";
}

} // namespace

Result create(const QString& folder, const Options& options)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    Layout layout(root, options);
    layout.folder(QString());
    layout.folder(QStringLiteral("Labels"));
    layout.folder(QStringLiteral("Reports"));
    layout.folder(QStringLiteral("Reports/Misc"));

    // Register.ini and Shelvix.ini are ProgramReads, since only the store's administrator changes
    // them.
    layout.file(QStringLiteral("Register.ini"), registerIni(), Access::ProgramReads);
    const QString handix = layout.path(QStringLiteral("Handix.ini"));
    // TEMPLATE_FILE_PATH is written only into a newly created Handix.ini, so a rerun keeps a path
    // that has been changed since.
    if (layout.file(QStringLiteral("Handix.ini"), handixIni(), Access::ProgramWrites)) {
        // Written as the program writes settings, in the settings files' code page.
        platform::IniFile(handix).writeString(QStringLiteral("GENERAL"),
                                              QStringLiteral("TEMPLATE_FILE_PATH"),
                                              layout.path(QStringLiteral("Labels")));
        // Settled again after IniFile has written the file, so it ends with the group and mode of
        // ProgramWrites whatever the write did.
        layout.settle(handix, Access::ProgramWrites);
    }
    layout.file(QStringLiteral("Shelvix.ini"), labelFormatsIni(), Access::ProgramReads);
    // Report.ini is created empty, with the group and mode of a file the program writes.
    layout.file(QStringLiteral("Report.ini"), QByteArray(), Access::ProgramWrites);
    layout.file(QLatin1String(platform::DatabaseAlias::FileName), aliasesIni(), Access::Secret);

    // One built-in layout is made and written as the template of each of the five formats, each
    // under that format's document name.
    const report::ReportLayout builtIn = report::BuiltInLabelLayout::create();
    for (int format = 1; format <= 5; ++format)
        layout.madeFile(QStringLiteral("Reports/Misc/") +
                            report::DefaultTemplates::documentName(format) + QStringLiteral(".rtm"),
                        Access::ProgramWrites, [&](const QString& target) {
                            report::TemplateWriter::write(builtIn, target);
                        });
    // The label table file is the layout's table name with .DB, inside Labels.
    layout.madeFile(QStringLiteral("Labels/") + QLatin1String(labels::LabelTableLayout::TableName) +
                        QStringLiteral(".DB"),
                    Access::ProgramWrites,
                    [](const QString& target) { labels::LabelTableLayout::create(target); });
    // The created and kept lists are in the order the paths were laid out.
    return layout.result();
}

} // namespace InitFolder

} // namespace shelvix
