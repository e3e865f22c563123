/*
 * Recognises the placeholder password. An alias still holding it becomes a DatabaseError naming
 * the alias, its file and the section to edit.
 */
#include "platform/data/UnsetPassword.h"

#include "platform/data/DatabaseAlias.h"
#include "platform/errors/AppError.h"

namespace shelvix::platform {

namespace UnsetPassword {

bool isPlaceholder(const QString& password)
{
    // Surrounding blanks are ignored, so the placeholder with spaces around it still counts as
    // unset.
    return password.trimmed() == QLatin1String(Placeholder);
}

void refusePlaceholder(const DatabaseAlias& alias)
{
    if (!isPlaceholder(alias.password))
        return;
    throw DatabaseError(QStringLiteral("Database alias %1: the password is not set yet. Edit %2 "
                                       "and replace PASSWORD=%3 in section [%1] with the POS "
                                       "database's password")
                            .arg(alias.name, alias.fileName, QLatin1String(Placeholder)));
}

} // namespace UnsetPassword

} // namespace shelvix::platform
